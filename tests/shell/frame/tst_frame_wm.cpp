#include "framesteps.h"

#include "globals/globals.h"
#include "outside/w_qorvi_cyxxgl.h"
#include "runtime/ui/application.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/menu.h"
#include "runtime/ui/messagebox.h"
#include "shell/windows/w_qorvi_main.h"
#include "support/screenshot.h"
#include "support/testinstall.h"
#include "support/wmdisplay.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>

// The frame and the windows opened from it as a user sees them: on an X display of the test's own, under
// openbox, and on the bare server, where nobody maximizes the frame. With QORVI_SCREENSHOT_DIR set, a picture
// of the frame under the window manager is saved there.
class tst_frame_wm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void frameOpensMaximized();
    void windowsOfCommonInformationStayInFront();
    void aSecondPressBringsTheOpenWindowForward();
    void cleanupTestCase();

private:
    void press(const char *item);
    // Answers the real message box the application shows next with its first button.
    void answerNextBox();
    std::unique_ptr<testinstall::TestInstall> m_install;
    QString m_shots;
    w_qorvi_main *m_frame = nullptr;
};

void tst_frame_wm::initTestCase()
{
    QVERIFY(wmdisplay::current());
    m_shots = screenshot::folder();
    m_install = framesteps::startInstallation();
    QVERIFY(m_install);
    QVERIFY(m_install->addUser("admin", QStringLiteral("管理员"), "secret1", "1"));
    m_frame = framesteps::signIn("admin", "secret1");
    QVERIFY(m_frame);
    QVERIFY(QTest::qWaitForWindowExposed(m_frame));
}

void tst_frame_wm::cleanupTestCase()
{
    rt::endApplication();
}

void tst_frame_wm::press(const char *item)
{
    rt::menuOf(m_frame)->findChild<rt::MenuItem *>(QString::fromUtf8(item))->menuAction()->trigger();
}

void tst_frame_wm::answerNextBox()
{
    QTimer::singleShot(0, this, [] {
        QTRY_VERIFY(qobject_cast<QMessageBox *>(QApplication::activeModalWidget()));
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(QTest::qWaitForWindowExposed(box));
        box->buttons().first()->click();
    });
}

void tst_frame_wm::frameOpensMaximized()
{
    const QRect screen = m_frame->screen()->geometry();
    if (!wmdisplay::current()->hasManager()) {
        // Nobody maximizes: the frame fills the screen by itself.
        QTRY_COMPARE(m_frame->geometry(), m_frame->screen()->availableGeometry());
        QVERIFY(m_frame->isMaximized());
        return;
    }
    QWindow *frame = m_frame->windowHandle();
    QTRY_VERIFY(wmdisplay::netWmState(frame).contains("_NET_WM_STATE_MAXIMIZED_VERT"));
    QVERIFY(wmdisplay::netWmState(frame).contains("_NET_WM_STATE_MAXIMIZED_HORZ"));
    // Whatever the frame does after opening does not undo the manager's maximizing.
    QTest::qWait(500);
    QVERIFY(wmdisplay::netWmState(frame).contains("_NET_WM_STATE_MAXIMIZED_VERT"));
    // The title bar with the title and the boxes is on the screen, above the client area.
    const QRect decorated = wmdisplay::frameOnScreen(frame);
    QVERIFY2(screen.contains(decorated),
        qPrintable(QStringLiteral("frame at %1,%2 %3x%4")
                       .arg(decorated.x())
                       .arg(decorated.y())
                       .arg(decorated.width())
                       .arg(decorated.height())));
    QVERIFY(m_frame->mapToGlobal(QPoint(0, 0)).y() > decorated.top());
    QCOMPARE(decorated.width(), screen.width());
    QCOMPARE(m_frame->windowTitle(), QStringLiteral("甲式凭单开票软件"));
    QVERIFY(screenshot::shoot(m_frame, m_shots, "frame.png"));
}

void tst_frame_wm::windowsOfCommonInformationStayInFront()
{
    if (!wmdisplay::current()->hasManager())
        QSKIP("stacking is the window manager's");
    w_qorvi_cyxxgl *cyxxgl = framesteps::openCommonInformation(m_frame);
    QVERIFY(cyxxgl);
    QTest::mouseClick(cyxxgl->cb_yhgl, Qt::LeftButton);
    QTest::mouseClick(cyxxgl->cb_rzgl, Qt::LeftButton);
    QList<rt::Window *> windows { cyxxgl, rt::openWindows("w_xtgl_yhxx").value(0),
        rt::openWindows("w_xtgl_rzgl").value(0) };
    for (rt::Window *w : windows) {
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(wmdisplay::transientFor(w->windowHandle()), quint32(m_frame->winId()));
    }
    // A message box, then the user turns to the frame: the windows stay where they can be seen.
    answerNextBox();
    rt::messageBox(QStringLiteral("提示"), QStringLiteral("通知"), rt::Icon::Exclamation, rt::Buttons::OK);
    for (rt::Window *w : windows)
        QVERIFY2(wmdisplay::settlesAbove(w->windowHandle(), m_frame->windowHandle()), qPrintable(w->className()));
    m_frame->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), m_frame);
    for (rt::Window *w : windows)
        QVERIFY2(wmdisplay::settlesAbove(w->windowHandle(), m_frame->windowHandle()), qPrintable(w->className()));
}

void tst_frame_wm::aSecondPressBringsTheOpenWindowForward()
{
    if (!wmdisplay::current()->hasManager())
        QSKIP("stacking is the window manager's");
    w_qorvi_cyxxgl *cyxxgl = framesteps::openCommonInformation(m_frame);
    QVERIFY(cyxxgl);
    QTest::mouseClick(cyxxgl->cb_yhgl, Qt::LeftButton);
    rt::Window *users = rt::openWindows("w_xtgl_yhxx").value(0);
    QVERIFY(users && QTest::qWaitForWindowExposed(users));
    QVERIFY(wmdisplay::settlesAbove(users->windowHandle(), cyxxgl->windowHandle()));

    m_frame->activateWindow();
    QTest::qWait(200);
    press("m_常用信息管理");
    QCOMPARE(rt::openWindows("w_qorvi_cyxxgl"), QList<rt::Window *> { cyxxgl });
    QTRY_COMPARE(QApplication::activeWindow(), cyxxgl);
    QVERIFY(wmdisplay::settlesAbove(cyxxgl->windowHandle(), users->windowHandle()));

    QTest::mouseClick(cyxxgl->cb_yhgl, Qt::LeftButton);
    QCOMPARE(rt::openWindows("w_xtgl_yhxx"), QList<rt::Window *> { users });
    QTRY_COMPARE(QApplication::activeWindow(), users);
    QVERIFY(wmdisplay::settlesAbove(users->windowHandle(), cyxxgl->windowHandle()));
}

WMDISPLAY_TEST_MAIN(tst_frame_wm)
#include "tst_frame_wm.moc"
