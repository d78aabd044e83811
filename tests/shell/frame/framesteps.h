#pragma once

#include "support/testinstall.h"

#include <QString>
#include <memory>

class w_qorvi_back;
class w_qorvi_cyxxgl;
class w_qorvi_main;

// The steps by which the end-to-end tests reach a window as a user does: start, sign in, open from the menu.
namespace framesteps {

// Every library's window classes registered as the program's start registers them, a fresh installation made
// the running one, and the page names and the seller's name set; null (the failure reported) when the
// installation cannot be made or activated.
std::unique_ptr<testinstall::TestInstall> startInstallation();

// Types the id and password into the real sign-in window and presses 确定; the frame it opens, or null.
w_qorvi_main *signIn(const QString &id, const QString &password);

// 常用信息管理 from the frame's menu: the window it opens, shown, or null.
w_qorvi_cyxxgl *openCommonInformation(w_qorvi_main *frame);

// The frame's background sheet with the status bar, or null.
w_qorvi_back *backOf(w_qorvi_main *frame);

} // namespace framesteps
