#include "framesteps.h"

#include "globals/globals.h"
#include "outside/w_qorvi_cyxxgl.h"
#include "runtime/dw/control.h"
#include "runtime/ui/application.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/messagebox.h"
#include "runtime/ui/toolbar.h"
#include "runtime/ui/tooltip.h"
#include "shell/windows/w_qorvi_back.h"
#include "shell/windows/w_qorvi_main.h"
#include "shell/windows/w_qorvi_welcome.h"
#include "support/screenshot.h"
#include "support/testinstall.h"
#include "support/typing.h"

#include <QApplication>
#include <QDir>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolBar>

// From the sign-in window to a working frame, as a user gets there. With QORVI_SCREENSHOT_DIR set,
// pictures of the sign-in tip, the status bar and the common-information window are saved there (the frame's
// is taken under a window manager, in tst_frame_wm).
class tst_frame_signin : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void signInToTheFrame();

private:
    std::unique_ptr<testinstall::TestInstall> m_install;
    QString m_shots;
};

void tst_frame_signin::initTestCase()
{
    m_shots = screenshot::folder();
    m_install = framesteps::startInstallation();
    QVERIFY(m_install);
    QVERIFY(m_install->addUser("admin", QStringLiteral("管理员"), "secret1", "1"));
}

void tst_frame_signin::signInToTheFrame()
{
    rt::ScriptedPrompter prompter;
    bool typed = false;
    QTimer::singleShot(0, this, [&] {
        auto *welcome = qobject_cast<w_qorvi_welcome *>(rt::openWindows("w_qorvi_welcome").value(0));
        QVERIFY(welcome);
        QApplication::setActiveWindow(welcome);
        QVERIFY(QTest::qWaitForWindowActive(welcome));
        // The tip of the user id field, as the mouse rests on it; under an X server without a compositing
        // manager the balloon is opaque.
        gs_tooltip = QStringLiteral("1");
        const QPoint over(20, welcome->sle_userid->height() / 2);
        QMouseEvent move(QEvent::MouseMove, over, welcome->sle_userid->mapToGlobal(over), Qt::NoButton, Qt::NoButton,
            Qt::NoModifier);
        QApplication::sendEvent(welcome->sle_userid, &move);
        rt::Tooltip *tip = welcome->iuo_tooltip.hwndtt();
        QTRY_VERIFY(tip->isTipVisible());
        QCOMPARE(tip->visibleText(), QStringLiteral("请输入用户ID！"));
        QVERIFY(screenshot::shoot(welcome, m_shots, "signin-tip.png", welcome->frameGeometry().adjusted(-8, -8, 8, 8)));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(welcome->sle_userid, &leave);
        welcome->sle_userid->setFocus();
        typing::type(welcome->sle_userid, "admin");
        welcome->sle_password->setFocus();
        typing::type(welcome->sle_password, "secret1");
        QTest::qWait(50);
        typed = true;
        QTest::mouseClick(welcome->cb_ok, Qt::LeftButton);
    });
    QCOMPARE(rt::open("w_qorvi_welcome"), 1);
    QVERIFY(typed);
    QCOMPARE(prompter.boxes.size(), 0);

    w_qorvi_main *frame = w_qorvi_main::instance();
    QVERIFY(frame);
    QVERIFY(rt::openWindows("w_qorvi_welcome").isEmpty());
    QTRY_VERIFY(frame->isMaximized());
    QCOMPARE(frame->menuBar()->actions().size(), 6);
    QCOMPARE(rt::toolbarOf(frame, 1)->actions().size(), 16);
    QCOMPARE(gs_yh_mc, QStringLiteral("管理员"));

    w_qorvi_back *back = framesteps::backOf(frame);
    QVERIFY(back);
    rt::dw::Control *bar = back->dw_status_bar;
    QCOMPARE(bar->getItemString(1, "user"), QStringLiteral("    操作员：管理员"));
    QCOMPARE(bar->getItemString(1, "department"), QStringLiteral("    单位：甲乙汽车销售有限公司"));
    // The clock ticks.
    const QString first = bar->getItemString(1, "systime");
    QTRY_VERIFY_WITH_TIMEOUT(bar->getItemString(1, "systime") != first, 2500);
    QVERIFY(bar->isVisible());
    QVERIFY(screenshot::shoot(
        frame, m_shots, "status-bar.png", QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size()).adjusted(0, -6, 0, 0)));

    // The common-information window, as an administrator sees it.
    w_qorvi_cyxxgl *cyxxgl = framesteps::openCommonInformation(frame);
    QVERIFY(cyxxgl);
    QVERIFY(cyxxgl->cb_yhgl->isEnabled() && cyxxgl->cb_rzgl->isEnabled());
    QVERIFY(screenshot::shoot(cyxxgl, m_shots, "cyxxgl.png"));

    rt::endApplication();
}

QTEST_MAIN(tst_frame_signin)
#include "tst_frame_signin.moc"
