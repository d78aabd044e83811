#include "framesteps.h"

#include "globals/globals.h"
#include "outside/registry.h"
#include "outside/w_qorvi_cyxxgl.h"
#include "runtime/ui/application.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/menu.h"
#include "shell/app/qorvi.h"
#include "shell/windows/registry.h"
#include "shell/windows/w_qorvi_back.h"
#include "shell/windows/w_qorvi_main.h"
#include "shell/windows/w_qorvi_welcome.h"
#include "support/typing.h"
#include "windows/registry.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>

namespace framesteps {

std::unique_ptr<testinstall::TestInstall> startInstallation()
{
    veldapages::registerClasses();
    outside::registerClasses();
    qorvi_shell::registerClasses();
    auto install = std::make_unique<testinstall::TestInstall>();
    if (!QTest::qVerify(install->isValid(), "install->isValid()", qPrintable(install->errorText()), __FILE__, __LINE__)
        || !QTest::qVerify(install->activate() == 0, "install->activate() == 0", "", __FILE__, __LINE__))
        return nullptr;
    qorvi::wf_setup_pagename();
    gs_xhdw_mc = QStringLiteral("甲乙汽车销售有限公司");
    return install;
}

w_qorvi_main *signIn(const QString &id, const QString &password)
{
    bool typed = false;
    // The sign-in window is modal: it is filled in from the event loop its opening runs.
    QTimer::singleShot(0, qApp, [&] {
        auto *welcome = qobject_cast<w_qorvi_welcome *>(rt::openWindows("w_qorvi_welcome").value(0));
        QVERIFY(welcome);
        QApplication::setActiveWindow(welcome);
        QVERIFY(QTest::qWaitForWindowActive(welcome));
        welcome->sle_userid->setFocus();
        typing::type(welcome->sle_userid, id);
        welcome->sle_password->setFocus();
        typing::type(welcome->sle_password, password);
        typed = true;
        QTest::mouseClick(welcome->cb_ok, Qt::LeftButton);
    });
    rt::open("w_qorvi_welcome");
    return typed ? w_qorvi_main::instance() : nullptr;
}

w_qorvi_cyxxgl *openCommonInformation(w_qorvi_main *frame)
{
    rt::menuOf(frame)->findChild<rt::MenuItem *>("m_常用信息管理")->menuAction()->trigger();
    auto *cyxxgl = qobject_cast<w_qorvi_cyxxgl *>(rt::openWindows("w_qorvi_cyxxgl").value(0));
    return cyxxgl && QTest::qWaitForWindowExposed(cyxxgl) ? cyxxgl : nullptr;
}

w_qorvi_back *backOf(w_qorvi_main *frame)
{
    for (rt::Window *w : frame->sheets())
        if (auto *back = qobject_cast<w_qorvi_back *>(w))
            return back;
    return nullptr;
}

} // namespace framesteps
