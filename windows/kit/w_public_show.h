#pragma once

#include "runtime/ui/window.h"

namespace rt {
class StaticText;
}

// The please-wait popup: one line, "正在处理数据请稍等！", shown while a long database or file step runs on
// the user-interface thread. It takes no input and cannot be closed by the user; the script that showed it
// hides it. Callers reach the one popup through its global window variable, showPopup() and hidePopup().
class w_public_show : public rt::Window
{
    Q_OBJECT
public:
    w_public_show();

    // Open through the global variable: shows the popup, fully drawn, and returns at once. A second show
    // while it is shown brings the same popup to the front.
    static void showPopup();
    // Close through the global variable: the popup and its text go; nothing happens when none is shown.
    static void hidePopup();
    // The popup on screen, or nullptr.
    static w_public_show *shown();

    void create() override;
    long closequery() override;

    rt::StaticText *st_1 = nullptr;

private:
    bool m_hiding = false;
};
