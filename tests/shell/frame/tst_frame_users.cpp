#include "framesteps.h"

#include "globals/globals.h"
#include "outside/w_qorvi_cyxxgl.h"
#include "runtime/dw/control.h"
#include "runtime/ui/application.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/menu.h"
#include "runtime/ui/messagebox.h"
#include "shared/functions/f_cipher_des.h"
#include "shell/windows/w_qorvi_back.h"
#include "shell/windows/w_qorvi_main.h"
#include "support/screenshot.h"
#include "support/testinstall.h"
#include "support/typing.h"
#include "windows/users/w_xtgl_yhxx.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTest>

// From the sign-in window through 常用信息管理 to 用户管理, a user added there with keys and clicks, and then
// that user signing in. With QORVI_SCREENSHOT_DIR set, pictures of the user list and of the filled entry form
// are saved there.
class tst_frame_users : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void addAUserAndSignInWithIt();
    void exitEndsTheApplication_data();
    void exitEndsTheApplication();

private:
    QWidget *editorOf(w_xtgl_yhxx *w, const char *column);
    void key(Qt::Key k);
    std::unique_ptr<testinstall::TestInstall> m_install;
    QString m_shots; // absolute: the installation becomes the current directory
};

void tst_frame_users::initTestCase()
{
    m_shots = screenshot::folder();
    m_install = framesteps::startInstallation();
    QVERIFY(m_install);
    QVERIFY(m_install->addUser("admin", QStringLiteral("管理员"), "secret1", "1", "1", 10, 5));
    QVERIFY(m_install->addUser("kpy01", QStringLiteral("李开票"), "k01", "2", "0", 20, 7));
}

QWidget *tst_frame_users::editorOf(w_xtgl_yhxx *w, const char *column)
{
    const QRect r = w->dw_show->objectRect(QLatin1String(column), 1);
    return w->dw_show->viewport()->childAt(r.center());
}

void tst_frame_users::key(Qt::Key k)
{
    typing::press(k);
    QCoreApplication::processEvents(); // synthesised keystrokes arrive after the handler
}

void tst_frame_users::addAUserAndSignInWithIt()
{
    rt::ScriptedPrompter prompter;
    w_qorvi_main *frame = framesteps::signIn(QStringLiteral("admin"), QStringLiteral("secret1"));
    QVERIFY(frame);
    QCOMPARE(prompter.shown(), QStringList());
    QCOMPARE(gs_yh_id, QStringLiteral("admin"));

    w_qorvi_cyxxgl *cyxxgl = framesteps::openCommonInformation(frame);
    QVERIFY(cyxxgl);
    QTest::mouseClick(cyxxgl->cb_yhgl, Qt::LeftButton);
    auto *users = qobject_cast<w_xtgl_yhxx *>(rt::openWindows("w_xtgl_yhxx").value(0));
    QVERIFY(users);
    QApplication::setActiveWindow(users);
    QVERIFY(QTest::qWaitForWindowActive(users));
    QCOMPARE(users->gb_show->title(), QStringLiteral("数量：2"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(users->cb_exit));
    QVERIFY(screenshot::shoot(users, m_shots, "users-list.png"));

    // 增加, answered Yes; the form is filled from the keyboard, Enter moving on as the administrator wants it.
    prompter.answer(1);
    QTest::mouseClick(users->cb_add, Qt::LeftButton);
    QCOMPARE(prompter.shown().last(), QStringLiteral("提示信息 / 是否增加？"));
    QCOMPARE(QApplication::focusWidget(), editorOf(users, "yh_id"));
    typing::type(QStringLiteral("zhang3"));
    key(Qt::Key_Return);
    typing::type(QStringLiteral("张三"));
    key(Qt::Key_Return);
    typing::type(QStringLiteral("pw88"));
    key(Qt::Key_Return);
    // 开票员 chosen from the drop-down with the mouse.
    auto *type = qobject_cast<QComboBox *>(QApplication::focusWidget());
    QVERIFY(type);
    QCOMPARE(type, editorOf(users, "yh_lx"));
    QTest::mouseClick(type, Qt::LeftButton);
    QTRY_VERIFY(type->view()->isVisible());
    const QModelIndex clerk = type->model()->index(1, 0);
    QCOMPARE(clerk.data().toString(), QStringLiteral("开票员"));
    // The list ignores a release that comes too soon after it opened, as from the click that opened it.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    const QPoint at = type->view()->visualRect(clerk).center();
    QTest::mouseMove(type->view()->viewport(), at);
    QTest::mouseClick(type->view()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTRY_VERIFY(!type->view()->isVisible());
    QCOMPARE(type->currentText(), QStringLiteral("开票员"));
    key(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), editorOf(users, "isenter"));
    key(Qt::Key_Return);
    auto *fpsyzs = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(fpsyzs);
    fpsyzs->selectAll();
    typing::type(QStringLiteral("15"));
    key(Qt::Key_Return);
    auto *bssyts = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(bssyts);
    bssyts->selectAll();
    typing::type(QStringLiteral("6"));
    QVERIFY(users->cb_save->isEnabled());
    QVERIFY(screenshot::shoot(users, m_shots, "users-form.png"));

    // 保存: the question answered Yes, the success acknowledged.
    prompter.answer(1);
    QTest::mouseClick(users->cb_save, Qt::LeftButton);
    QCOMPARE(prompter.shown().mid(1),
        (QStringList { QStringLiteral("提示信息 / 是否保存？"), QStringLiteral("提示信息 / 数据保存成功！") }));
    QVERIFY(!users->cb_save->isEnabled());
    QString kl, lx, isenter, mc;
    qint32 fp = 0, bs = 0;
    QCOMPARE(sqlca.selectInto(QStringLiteral("SELECT YH_MC, YH_KL, YH_LX, ISENTER, FPSYZS, BSSYTS FROM QTYHXX "
                                             "WHERE YH_ID = ?"),
                 { QStringLiteral("zhang3") }, { &mc, &kl, &lx, &isenter, &fp, &bs }),
        0);
    QCOMPARE(mc, QStringLiteral("张三"));
    QCOMPARE(lx, QStringLiteral("2"));
    QCOMPARE(isenter, QStringLiteral("1"));
    QCOMPARE(fp, 15);
    QCOMPARE(bs, 6);
    QVERIFY(kl != QStringLiteral("pw88"));

    // 返回 lists the new user with the others.
    QTest::mouseClick(users->cb_back, Qt::LeftButton);
    QCOMPARE(users->gb_show->title(), QStringLiteral("数量：3"));

    // The program ends and starts again; the new user signs in through the sign-in window.
    rt::endApplication();
    QTRY_VERIFY(rt::openWindows("w_qorvi_main").isEmpty());
    rt::resetApplication();
    prompter.clear();
    frame = framesteps::signIn(QStringLiteral("zhang3"), QStringLiteral("pw88"));
    QVERIFY(frame);
    QCOMPARE(prompter.shown(), QStringList());
    QCOMPARE(gs_yh_id, QStringLiteral("zhang3"));
    QCOMPARE(gs_yh_mc, QStringLiteral("张三"));
    QCOMPARE(gs_yh_lx, QStringLiteral("2"));
    QCOMPARE(gl_fpsyzs, 15L);
    w_qorvi_back *back = framesteps::backOf(frame);
    QVERIFY(back);
    QTRY_COMPARE(back->dw_status_bar->getItemString(1, "user"), QStringLiteral("    操作员：张三"));

    // An invoice clerk finds 用户管理 closed to him.
    cyxxgl = framesteps::openCommonInformation(frame);
    QVERIFY(cyxxgl);
    QVERIFY(!cyxxgl->cb_yhgl->isEnabled());
    // Nor does the button open it if it was left enabled, as for a user whose type changed after it opened.
    cyxxgl->cb_yhgl->setEnabled(true);
    QTest::mouseClick(cyxxgl->cb_yhgl, Qt::LeftButton);
    QVERIFY(rt::openWindows("w_xtgl_yhxx").isEmpty());

    rt::endApplication();
}

void tst_frame_users::exitEndsTheApplication_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("退出") << false;
    QTest::newRow("close box") << true;
}

// 退出 answered Yes with windows open that are no sheets: each closes with the frame without a question of its
// own, and the run ends, so nothing is left that could still write to the database.
void tst_frame_users::exitEndsTheApplication()
{
    QFETCH(bool, closeBox);
    rt::resetApplication();
    rt::ScriptedPrompter prompter;
    w_qorvi_main *frame = framesteps::signIn(QStringLiteral("admin"), QStringLiteral("secret1"));
    QVERIFY(frame);
    rt::Menu *menu = rt::menuOf(frame);
    w_qorvi_cyxxgl *cyxxgl = framesteps::openCommonInformation(frame);
    QVERIFY(cyxxgl);
    QTest::mouseClick(cyxxgl->cb_yhgl, Qt::LeftButton);
    QPointer<w_xtgl_yhxx> users = qobject_cast<w_xtgl_yhxx *>(rt::openWindows("w_xtgl_yhxx").value(0));
    QVERIFY(users);
    menu->findChild<rt::MenuItem *>("m_关于")->menuAction()->trigger();
    QCOMPARE(rt::openWindows("w_qorvi_about").size(), 1);
    QVERIFY(gb_exit);

    prompter.clear();
    prompter.answer(1);
    if (closeBox)
        QVERIFY(frame->close());
    else
        menu->findChild<rt::MenuItem *>("m_退出")->menuAction()->trigger();
    QCOMPARE(prompter.shown(), QStringList { QStringLiteral("确认 / 是否退出本系统？") });
    QVERIFY(rt::isEnding());
    QCOMPARE(rt::openWindows(), QList<rt::Window *>());
    QVERIFY(!gb_exit);
    QCOMPARE(rt::exec(), 0); // the program's main loop does not run on
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!users);
}

QTEST_MAIN(tst_frame_users)
#include "tst_frame_users.moc"
