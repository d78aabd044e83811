/*
 * Drives the sign-in window with keys and clicks and checks its layout, the id check, sign-in,
 * refusals, the change-password mode and its behaviour when the database fails. Before each test
 * init resets the runtime and the globals, makes a fresh installation and adds five users; cleanup
 * takes it all down again. The tests open the window through openWelcome, fill it with enter, and
 * read the result from three places: the message boxes caught by a ScriptedPrompter, the gs_ and
 * gl_ globals, and the recorded open requests. A prompter has to exist before the step that may
 * show a box.
 */
#include "globals/globals.h"
#include "runtime/text/gbk.h"
#include "runtime/ui/application.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/keyboard.h"
#include "runtime/ui/messagebox.h"
#include "runtime/ui/tooltip.h"
#include "runtime/ui/units.h"
#include "runtime/ui/window.h"
#include "shared/functions/f_cipher_des.h"
#include "shared/functions/f_cipher_enc.h"
#include "shell/windows/registry.h"
#include "shell/windows/w_qorvi_welcome.h"
#include "support/testenv.h"
#include "support/testinstall.h"
#include "support/testpgserver.h"
#include "support/typing.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace {

using typing::type;

// Sends the key to whatever has the focus instead of a named control, so a test that uses it also
// proves where the focus went. A failed QVERIFY here leaves this helper but not the test that
// called it.
void key(Qt::Key k)
{
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, k);
}

// One row of QTYHXX before enciphering: password is the plain text. nullPassword stores NULL in
// YH_KL, which is a different case from an empty password.
struct User
{
    QString id, name, password, type, isenter;
    int fpsyzs, bssyts;
    bool nullPassword = false;
};

} // namespace

class tst_welcome : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<testinstall::TestInstall> m_install;
    // Becomes null by itself when the window is deleted. The tests wait for that with
    // QTRY_VERIFY(!w) to learn that a sign-in has closed the window.
    QPointer<w_qorvi_welcome> w;

    // Returns YH_KL as the table holds it, still enciphered, so that a test can compare it before
    // and after a click or decipher it itself.
    QString storedPassword(const QString &id)
    {
        QString kl;
        sqlca.selectInto(QStringLiteral("SELECT YH_KL FROM QTYHXX WHERE YH_ID = ?"), { id }, { &kl });
        return kl;
    }

    void addUser(const User &u)
    {
        // Left unset for nullPassword, so that the insert gets a null value and not an empty
        // string.
        QVariant kl;
        if (!u.nullPassword) {
            QString enc = u.password;
            // An empty password is stored as it is. Any other is replaced in place by its
            // enciphered form, which needs the key of the active installation.
            if (!enc.isEmpty())
                QVERIFY(f_cipher_enc(enc));
            kl = enc;
        }
        QCOMPARE(sqlca.exec(QStringLiteral("INSERT INTO QTYHXX (YH_ID, YH_MC, YH_KL, YH_LX, ISENTER, FPSYZS, BSSYTS) "
                                           "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     { u.id, u.name, kl, u.type, u.isenter, u.fpsyzs, u.bssyts }),
            0);
    }

    // Opens the sign-in window as a plain window, so that the test drives it while it is open.
    void openWelcome()
    {
        // The class name ending in _t is the one initTestCase registers with kind Main. With it
        // rt::open returns while the window is still open; the ordinary name opens a modal window
        // and would hold the test until that closes.
        rt::Window *opened = nullptr;
        QCOMPARE(rt::open(QStringLiteral("w_qorvi_welcome_t"), nullptr, &opened), 1);
        w = qobject_cast<w_qorvi_welcome *>(opened);
        QVERIFY(w);
        QApplication::setActiveWindow(w);
        // Without an active window QApplication::focusWidget() is null, and key() as well as the
        // focus checks would fail.
        QVERIFY(QTest::qWaitForWindowActive(w));
        QTRY_COMPARE(QApplication::focusWidget(), w->sle_userid);
    }

    // Types an id and leaves the field, then types a password.
    void enter(const QString &id, const QString &password)
    {
        // selectAll makes the typed text replace what the field held, so enter can be called again
        // on the same window, as serverLostAndBack does.
        w->sle_userid->setFocus();
        w->sle_userid->selectAll();
        type(id);
        w->sle_password->setFocus(); // leaving the id field checks it
        w->sle_password->selectAll();
        type(password);
    }

    // Looks for the main window's name among the recorded requests, not for a window on the
    // screen. init clears the record, so a hit belongs to the current test.
    bool mainRequested() const
    {
        for (const rt::OpenRequest &r : rt::openRequests())
            if (r.className == QLatin1String("w_qorvi_main"))
                return true;
        return false;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The real classes come first: keyboardOnlySignIn opens w_qorvi_welcome under its own
        // name, while the other tests use the plain variant registered below.
        qorvi_shell::registerClasses();
        QVERIFY(rt::hasWindowClass(QStringLiteral("w_qorvi_welcome")));
        rt::registerWindowClass(QStringLiteral("w_qorvi_welcome_t"), [] {
            auto *window = new w_qorvi_welcome;
            window->setKind(rt::WindowKind::Main);
            return window;
        });
    }

    void init()
    {
        // The order matters: old runtime state and globals go first, then the installation is made
        // and activated, and only then can addUser reach the database and encipher with the key.
        rt::resetApplication();
        rt::clearOpenRequests();
        resetGlobals();
        m_install = std::make_unique<testinstall::TestInstall>();
        TESTINSTALL_VERIFY(*m_install);
        QCOMPARE(m_install->activate(), 0);
        // The rows cover the cases of validation: an ordinary user, a Chinese password with a
        // blank inside, an empty password, a NULL one, and a user without a name, who is refused
        // even with the right password.
        addUser({ "admin", "管理员", "secret1", "1", "1", 12, 7 });
        addUser({ "clerk", "开票员甲", "口令 ab", "2", "0", 30, 15 });
        addUser({ "nopwd", "无口令", "", "2", "1", 5, 5 });
        addUser({ "nullpwd", "空口令", "", "2", "1", 5, 5, true });
        addUser({ "noname", "", "abc", "2", "1", 5, 5 });
    }

    void cleanup()
    {
        // A test that ends without a sign-in leaves the window open. It is closed while the
        // database is still connected; the connection goes next and the installation last.
        if (w) {
            w->ib_close = true;
            w->closeWindow();
        }
        QCoreApplication::processEvents();
        sqlca.disconnect();
        m_install.reset();
    }

    // The 17 controls where the design puts them, with their tab orders, visibility and fonts.
    void layout_data()
    {
        // Each row gives the place in design units, not pixels. The new-password fields share the
        // rectangles of the id and password fields, for example (1125, 516, 549, 80) for both
        // sle_newpwd1 and sle_userid, so visibility alone decides which of the two a user sees.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("units");
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tag");
        QTest::newRow("sle_newpwd2") << "sle_newpwd2" << QRect(1125, 724, 549, 80) << 60 << false << ""
                                     << "重复新口令！";
        QTest::newRow("sle_newpwd1") << "sle_newpwd1" << QRect(1125, 516, 549, 80) << 40 << false << ""
                                     << "请输入新口令！";
        QTest::newRow("st_newpwd2") << "st_newpwd2" << QRect(887, 636, 489, 72) << 0 << false << "再输入新口令："
                                    << "";
        QTest::newRow("st_newpwd1") << "st_newpwd1" << QRect(887, 432, 489, 72) << 0 << false << "请输入新口令："
                                    << "";
        QTest::newRow("cb_cancel") << "cb_cancel" << QRect(1481, 888, 293, 100) << 90 << true << "取消[&C]"
                                   << "退出系统";
        QTest::newRow("cb_ok") << "cb_ok" << QRect(1170, 888, 293, 100) << 70 << true << "确定[&O]"
                               << "进入系统！";
        QTest::newRow("cb_modify") << "cb_modify" << QRect(859, 888, 293, 100) << 80 << true << "更改[&M]"
                                   << "修改用户口令！";
        QTest::newRow("sle_password") << "sle_password" << QRect(1125, 724, 549, 80) << 50 << true << ""
                                      << "请输入用户口令！";
        QTest::newRow("sle_userid") << "sle_userid" << QRect(1125, 516, 549, 80) << 30 << true << ""
                                    << "请输入用户ID！";
        QTest::newRow("st_password") << "st_password" << QRect(887, 632, 315, 72) << 0 << true << "口  令："
                                     << "";
        QTest::newRow("st_userid") << "st_userid" << QRect(887, 428, 315, 72) << 0 << true << "用户ID："
                                   << "";
        QTest::newRow("st_3") << "st_3" << QRect(1102, 308, 457, 72) << 0 << true << "开票软件"
                              << "";
        QTest::newRow("st_2") << "st_2" << QRect(841, 204, 965, 72) << 0 << true << "甲式凭单"
                              << "";
        QTest::newRow("st_1") << "st_1" << QRect(1102, 104, 457, 72) << 0 << true << "欢迎进入"
                              << "";
        QTest::newRow("p_1") << "p_1" << QRect(50, 88, 718, 936) << 0 << true << ""
                             << "";
        QTest::newRow("gb_picture") << "gb_picture" << QRect(37, 40, 741, 1000) << 10 << true << ""
                                    << "";
        QTest::newRow("gb_login") << "gb_login" << QRect(786, 40, 1061, 996) << 20 << true << ""
                                  << "";
    }
    void layout()
    {
        QFETCH(QString, name);
        QFETCH(QRect, units);
        QFETCH(int, tab);
        QFETCH(bool, visible);
        QFETCH(QString, text);
        QFETCH(QString, tag);
        openWelcome();
        auto *c = w->findChild<QWidget *>(name);
        QVERIFY(c);
        // The design units go through the runtime's own conversion, so the check holds for
        // whatever scale that conversion uses.
        QCOMPARE(c->geometry(), rt::units::toPixels(units.x(), units.y(), units.width(), units.height()));
        QCOMPARE(rt::tabOrderOf(c), tab);
        QCOMPARE(c->isVisible(), visible);
        QCOMPARE(rt::tagOf(c), tag);
        // Qt's own tooltip has to stay empty, because the texts are shown through iuo_tooltip;
        // windowDesign checks them there.
        QVERIFY(c->toolTip().isEmpty());
        if (auto *b = qobject_cast<QPushButton *>(c)) {
            QCOMPARE(b->text(), text);
            QCOMPARE(b->font().family(), rt::fontFamily(QStringLiteral("宋体")));
            QCOMPARE(b->font().pointSize(), 10);
        } else if (auto *s = qobject_cast<QLabel *>(c); s && name.startsWith(QLatin1String("st_"))) {
            QCOMPARE(s->text(), text);
            // The banner labels st_1, st_2 and st_3 have names of four characters, while the
            // others, such as st_userid, are longer. A new label with a four-character name would
            // be checked as banner text.
            if (name.size() == 4) { // the banner
                QCOMPARE(s->font().family(), rt::fontFamily(QStringLiteral("楷体_GB2312")));
                QCOMPARE(s->font().pointSize(), 14);
                QVERIFY(s->font().bold());
                QCOMPARE(s->palette().color(QPalette::WindowText), QColor(128, 0, 0));
            } else {
                QCOMPARE(s->font().family(), rt::fontFamily(QStringLiteral("宋体")));
                QCOMPARE(s->font().pointSize(), 11);
            }
        } else if (auto *e = qobject_cast<rt::SingleLineEdit *>(c)) {
            QCOMPARE(e->font().family(), rt::fontFamily(QStringLiteral("宋体")));
            QCOMPARE(e->font().pointSize(), 11);
            // Compares two truth values: the echo must be Password for the three password fields
            // and must not be for sle_userid.
            QCOMPARE(e->echoMode() == QLineEdit::Password, name != QLatin1String("sle_userid"));
            QCOMPARE(e->limit(), name.startsWith(QLatin1String("sle_newpwd")) ? 0 : 20);
        }
        if (name == QLatin1String("p_1")) {
            auto *p = static_cast<rt::Picture *>(c);
            QCOMPARE(p->pictureName(), QStringLiteral(".\\image\\welcome.jpg"));
        }
    }

    void windowDesign()
    {
        openWelcome();
        QCOMPARE(w->designWidth(), 1897);
        QCOMPARE(w->designHeight(), 1080);
        QVERIFY(!w->cb_ok->isEnabled());
        QVERIFY(!w->cb_modify->isEnabled());
        QCOMPARE(w->ii_in_count, qint16(0));
        QVERIFY(!w->ib_modify);
        QCOMPARE(w->iuo_tooltip.hwndtt()->toolCount(), 7);
        const QList<QWidget *> tools { w->sle_userid, w->sle_password, w->sle_newpwd1, w->sle_newpwd2, w->cb_ok,
            w->cb_modify, w->cb_cancel };
        // Tools are numbered from 1 in the order of this list, so sle_userid is tool 1 and
        // cb_cancel is tool 7. Each text must equal the control's tag.
        for (int i = 0; i < tools.size(); ++i)
            QCOMPARE(w->iuo_tooltip.hwndtt()->toolText(tools[i], i + 1), rt::tagOf(tools[i]));
    }

    void idCheck_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("enabled");
        // Blanks around the id are trimmed before the look-up, but a tab is not, and upper and
        // lower case differ: "  admin  " is found, while "admin" with a tab after it and "ADMIN"
        // are not.
        QTest::newRow("known") << "admin" << true;
        QTest::newRow("blanks around") << "  admin  " << true;
        QTest::newRow("unknown") << "nobody" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("case differs") << "ADMIN" << false;
        QTest::newRow("tab is no blank") << "admin\t" << false;
    }
    // Leaving the id field enables 确定 and 更改 for an existing id only.
    void idCheck()
    {
        QFETCH(QString, id);
        QFETCH(bool, enabled);
        rt::ScriptedPrompter prompter;
        // The empty row puts in a single blank, which trims to nothing, so the check is run on an
        // id without content.
        openWelcome();
        // An edit takes no control character from the keyboard: such ids are put in directly.
        if (id.isEmpty() || id.contains(QLatin1Char('\t')))
            w->sle_userid->setText(id.isEmpty() ? QStringLiteral(" ") : id);
        else
            type(id);
        // Down moves to the password field, and leaving the id field runs the check. Both buttons
        // are disabled when the window opens, so for an unknown id they simply have to stay so,
        // without a message box.
        key(Qt::Key_Down);
        QTRY_COMPARE(QApplication::focusWidget(), w->sle_password);
        QCOMPARE(w->cb_ok->isEnabled(), enabled);
        QCOMPARE(w->cb_modify->isEnabled(), enabled);
        QVERIFY(prompter.boxes.isEmpty());
    }

    // Keyboard only: the id, Down, the password, Down to 确定, Enter; also in the modal window start-up opens.
    void keyboardOnlySignIn_data()
    {
        QTest::addColumn<bool>("modal");
        QTest::newRow("plain window") << false;
        QTest::newRow("modal, as start-up opens it") << true;
    }
    void keyboardOnlySignIn()
    {
        QFETCH(bool, modal);
        rt::ScriptedPrompter prompter;
        // Set at the very end of drive. A failed check inside the lambda returns from the lambda
        // alone, so this flag tells the test body whether every step was reached.
        bool driven = false;
        auto drive = [&] {
            QTRY_COMPARE(QApplication::focusWidget(), w->sle_userid);
            type(QStringLiteral("admin"));
            key(Qt::Key_Down);
            QTRY_COMPARE(QApplication::focusWidget(), w->sle_password);
            type(QStringLiteral("secret1"));
            key(Qt::Key_Down);
            QTRY_COMPARE(QApplication::focusWidget(), w->cb_ok);
            key(Qt::Key_Return);
            driven = true;
        };
        if (!modal) {
            openWelcome();
            drive();
        } else {
            // A drive that fails must not leave the modal loop running.
            QTimer rescue;
            // Closes the window after 10 seconds if drive returned early. Without it rt::open
            // would go on waiting and the whole test run would hang.
            rescue.setSingleShot(true);
            connect(&rescue, &QTimer::timeout, this, [this] {
                if (w) {
                    w->ib_close = true;
                    w->closeWindow();
                }
            });
            // Queued before rt::open because that call does not return until the modal window is
            // closed; the timer fires inside its event loop, when the window is there to be
            // driven.
            QTimer::singleShot(0, this, [&] {
                // value(0) gives null when no such window is open, which the next check catches,
                // whereas indexing an empty list would not be allowed.
                w = qobject_cast<w_qorvi_welcome *>(rt::openWindows(QStringLiteral("w_qorvi_welcome")).value(0));
                QVERIFY(w);
                QCOMPARE(w->kind(), rt::WindowKind::Response);
                QApplication::setActiveWindow(w);
                QVERIFY(QTest::qWaitForWindowActive(w));
                rescue.start(10000);
                drive();
            });
            QCOMPARE(rt::open(QStringLiteral("w_qorvi_welcome")), 1);
        }
        QVERIFY(driven);
        // The window may be deleted a little after it closes, so this waits for the pointer to
        // become null.
        QTRY_VERIFY(!w);
        QVERIFY(prompter.boxes.isEmpty());
        QVERIFY(mainRequested());
        QCOMPARE(gs_yh_id, QStringLiteral("admin"));
        QVERIFY(!rt::isEnding());
    }

    // A successful sign-in sets the user's globals (the password in plain text), opens the frame by name
    // and closes the window without ending the application.
    void signInSetsGlobals_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("password");
        // Kept apart from the id column because the globals take the trimmed id: " clerk " is
        // typed, but gs_yh_id must be "clerk". The password is not trimmed or changed.
        QTest::addColumn<QString>("storedId");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("isenter");
        QTest::addColumn<int>("fpsyzs");
        QTest::addColumn<int>("bssyts");
        QTest::newRow("admin") << "admin"
                               << "secret1"
                               << "admin"
                               << "管理员"
                               << "1"
                               << "1" << 12 << 7;
        QTest::newRow("trimmed id, password with blank") << " clerk "
                                                         << "口令 ab"
                                                         << "clerk"
                                                         << "开票员甲"
                                                         << "2"
                                                         << "0" << 30 << 15;
        QTest::newRow("empty stored password") << "nopwd"
                                               << ""
                                               << "nopwd"
                                               << "无口令"
                                               << "2"
                                               << "1" << 5 << 5;
        QTest::newRow("null stored password") << "nullpwd"
                                              << ""
                                              << "nullpwd"
                                              << "空口令"
                                              << "2"
                                              << "1" << 5 << 5;
    }
    void signInSetsGlobals()
    {
        QFETCH(QString, id);
        QFETCH(QString, password);
        rt::ScriptedPrompter prompter;
        // Set to true first, so that the false expected at the end proves that the sign-in cleared
        // it.
        gb_response = true;
        openWelcome();
        enter(id, password);
        QVERIFY(w->cb_ok->isEnabled());
        QTest::mouseClick(w->cb_ok, Qt::LeftButton);
        QVERIFY(prompter.boxes.isEmpty());
        QTRY_VERIFY(!w);
        QVERIFY(mainRequested());
        QVERIFY(!rt::isEnding());
        QTEST(gs_yh_id, "storedId");
        QTEST(gs_yh_mc, "name");
        QCOMPARE(gs_yh_kl, password);
        QTEST(gs_yh_lx, "type");
        QTEST(gs_isenter, "isenter");
        // QTEST needs the same type as the data column, hence the conversion to int. FPSYZS
        // arrives in gl_fpsyzs and BSSYTS in gl_kpzzsjts, so admin gives 12 and 7.
        QTEST(int(gl_fpsyzs), "fpsyzs");
        QTEST(int(gl_kpzzsjts), "bssyts");
        QVERIFY(!gb_response);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("password");
        QTest::newRow("wrong password") << "admin"
                                        << "secret2";
        // The blank inside the stored password counts: "口令 ab" was stored, so "口令ab" is refused.
        QTest::newRow("password trimmed is wrong") << "clerk"
                                                   << "口令ab";
        QTest::newRow("empty field for a password") << "admin"
                                                    << "";
        QTest::newRow("a password for an empty one") << "nopwd"
                                                     << "x";
        QTest::newRow("a password for a null one") << "nullpwd"
                                                   << "x";
        // Here the password is right and the refusal comes from the empty YH_MC alone.
        QTest::newRow("empty user name") << "noname"
                                         << "abc";
    }
    // Three refusals show the notice; the fourth ends the application without a word.
    void refusals()
    {
        QFETCH(QString, id);
        QFETCH(QString, password);
        rt::ScriptedPrompter prompter;
        openWelcome();
        enter(id, password);
        w->cb_ok->setEnabled(true); // the id check may have disabled it (no such row); validation still refuses
        // Each of the three clicks adds exactly one box and puts the focus back on the id field.
        // The fields keep their text, so the same entry is refused again every time.
        for (int i = 1; i <= 3; ++i) {
            QTest::mouseClick(w->cb_ok, Qt::LeftButton);
            QCOMPARE(prompter.boxes.size(), i);
            QCOMPARE(prompter.boxes.last().caption, QStringLiteral("提示信息"));
            QCOMPARE(prompter.boxes.last().text, QStringLiteral("用户名和用户口令不正确，请重新输入！"));
            QCOMPARE(prompter.boxes.last().icon, rt::Icon::Exclamation);
            QCOMPARE(prompter.boxes.last().buttons, rt::Buttons::OK);
            QCOMPARE(QApplication::focusWidget(), w->sle_userid);
            QVERIFY(!rt::isEnding());
        }
        QCOMPARE(gs_yh_id, QStringLiteral(""));
        // The fourth refusal adds no box, so the count stays at three and the application is
        // ending instead.
        QTest::mouseClick(w->cb_ok, Qt::LeftButton);
        QCOMPARE(prompter.boxes.size(), 3);
        QVERIFY(rt::isEnding());
        QVERIFY(!mainRequested());
    }

    // Refused requests for the change-password mode do not count towards the four.
    void refusedModifyDoesNotCount()
    {
        rt::ScriptedPrompter prompter;
        openWelcome();
        enter(QStringLiteral("admin"), QStringLiteral("wrong"));
        // Five clicks are more than the four refusals that would end the application, yet
        // ii_in_count must still be 0 afterwards.
        for (int i = 0; i < 5; ++i)
            QTest::mouseClick(w->cb_modify, Qt::LeftButton);
        QCOMPARE(prompter.boxes.size(), 5);
        QCOMPARE(prompter.boxes[0].caption, QStringLiteral("错误信息"));
        QCOMPARE(prompter.boxes[0].text, QStringLiteral("您的用户名或口令不正确,无权修改口令！"));
        QCOMPARE(prompter.boxes[0].icon, rt::Icon::StopSign);
        QCOMPARE(w->ii_in_count, qint16(0));
        QVERIFY(!w->ib_modify);
        // Now the counted refusals start from zero: three clicks add three boxes to the five
        // above, and the fourth ends the application silently, which leaves eight.
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(w->cb_ok, Qt::LeftButton);
        QVERIFY(!rt::isEnding());
        QTest::mouseClick(w->cb_ok, Qt::LeftButton);
        QVERIFY(rt::isEnding());
        QCOMPARE(prompter.boxes.size(), 8);
    }

    // The change-password mode: the new fields where the id and password stood, the Enter chain, and two
    // different passwords storing nothing.
    void newPasswordsDiffer()
    {
        rt::ScriptedPrompter prompter;
        openWelcome();
        enter(QStringLiteral("admin"), QStringLiteral("secret1"));
        // Read before the mode is entered, so that the comparison at the end shows that the
        // mismatch wrote nothing to the table.
        const QString before = storedPassword(QStringLiteral("admin"));
        QTest::mouseClick(w->cb_modify, Qt::LeftButton);
        QVERIFY(prompter.boxes.isEmpty());
        QVERIFY(w->ib_modify);
        QVERIFY(!w->cb_modify->isEnabled());
        QCOMPARE(gs_yh_id, QStringLiteral("admin")); // validation already set the globals
        for (QWidget *hidden :
            std::initializer_list<QWidget *> { w->st_userid, w->sle_userid, w->st_password, w->sle_password })
            QVERIFY(!hidden->isVisible());
        for (QWidget *shown :
            std::initializer_list<QWidget *> { w->st_newpwd1, w->sle_newpwd1, w->st_newpwd2, w->sle_newpwd2 })
            QVERIFY(shown->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), w->sle_newpwd1);
        type(QStringLiteral("new1"));
        // Return moves from the first new field to the second and from there to cb_ok, where a
        // third Return presses the button and starts the comparison of "new1" with "new2".
        key(Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), w->sle_newpwd2);
        type(QStringLiteral("new2"));
        key(Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), w->cb_ok);
        key(Qt::Key_Return);
        QCOMPARE(prompter.boxes.size(), 1);
        QCOMPARE(prompter.boxes[0].caption, QStringLiteral("提示信息"));
        QCOMPARE(prompter.boxes[0].text, QStringLiteral("两次新口令输入不一致！"));
        QCOMPARE(prompter.boxes[0].icon, rt::Icon::Exclamation);
        // After the message the user starts again at the first new field, still in the
        // change-password mode. The mismatch is not counted as a refused sign-in either, as the
        // checks below show.
        QCOMPARE(QApplication::focusWidget(), w->sle_newpwd1);
        QCOMPARE(storedPassword(QStringLiteral("admin")), before);
        QCOMPARE(w->ii_in_count, qint16(0));
        QVERIFY(w->ib_modify);
        QVERIFY(w);
    }

    void newPasswordStored_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("fresh");
        QTest::newRow("ascii") << "admin"
                               << "secret1"
                               << "Neu-2026";
        QTest::newRow("trimmed id, Chinese") << "  clerk"
                                             << "口令 ab"
                                             << "新口令六字";
        QTest::newRow("empty new password") << "admin"
                                            << "secret1"
                                            << "";
        // Thirteen bytes is the longest new password accepted; newPasswordRefused tries fourteen.
        // The user's old password is empty, so this also covers entering the mode with an empty
        // field.
        QTest::newRow("13 bytes") << "nopwd"
                                  << ""
                                  << "1234567890abc";
    }
    // Two equal new passwords store the enciphered form and sign in with it in the same click.
    void newPasswordStored()
    {
        QFETCH(QString, id);
        QFETCH(QString, old);
        QFETCH(QString, fresh);
        rt::ScriptedPrompter prompter;
        openWelcome();
        enter(id, old);
        QTest::mouseClick(w->cb_modify, Qt::LeftButton);
        QVERIFY(w->ib_modify);
        // No setFocus is needed here, since entering the mode puts the focus on sle_newpwd1. The
        // second field has to be given the focus explicitly.
        type(fresh);
        w->sle_newpwd2->setFocus();
        type(fresh);
        QTest::mouseClick(w->cb_ok, Qt::LeftButton);
        QVERIFY(prompter.boxes.isEmpty());
        QTRY_VERIFY(!w);
        QVERIFY(mainRequested());
        QCOMPARE(gs_yh_kl, fresh);
        // The table holds "clerk" while the row typed "  clerk", so the id is trimmed for the
        // look-up with the same kind of trimming the window applies.
        QString stored = storedPassword(rt::gbk::trim(id));
        // Even an empty new password is stored as enciphered text, unlike the empty value that
        // addUser writes for nopwd. That is why the comparison with the plain text below leaves
        // the empty row out.
        QVERIFY(!stored.isEmpty());
        if (!fresh.isEmpty())
            QVERIFY(stored != fresh);
        QVERIFY(rt::gbk::length(stored) <= 20);
        // Deciphers in place, so the checks on the enciphered form have to come before it.
        // Afterwards stored must be the plain text again.
        QVERIFY(f_cipher_des(stored));
        QCOMPARE(stored, fresh);
    }

    void newPasswordRefused_data()
    {
        QTest::addColumn<QString>("fresh");
        QTest::addColumn<bool>("keyFile");
        QTest::addColumn<QString>("reason");
        // In GBK each Chinese character takes two bytes: five of them and "abcd" make 14, one more
        // than the limit of 13 that the message names. Counted in characters the text would have
        // only nine.
        QTest::newRow("14 bytes") << "口令太长了abcd" << true << "13个字节";
        QTest::newRow("a character GBK lacks") << "ab😀" << true << "不能保存的字符";
        QTest::newRow("no key file") << "Neu-2026" << false << "密钥文件";
    }
    // A new password the cipher does not take stores nothing, keeps the mode and the counter, and says why.
    void newPasswordRefused()
    {
        QFETCH(QString, fresh);
        QFETCH(bool, keyFile);
        QFETCH(QString, reason);
        rt::ScriptedPrompter prompter;
        openWelcome();
        enter(QStringLiteral("admin"), QStringLiteral("secret1"));
        const QString before = storedPassword(QStringLiteral("admin"));
        QTest::mouseClick(w->cb_modify, Qt::LeftButton);
        QVERIFY(w->ib_modify);
        // The key file goes only after the mode has been entered, so that the refusal comes from
        // enciphering the new password and not from checking the old one.
        if (!keyFile)
            QVERIFY(QFile::remove(QDir(m_install->dir()).filePath(QStringLiteral("ini/qorvi.key"))));
        // An edit takes no character beyond the keyboard's from typing: such texts are put in directly.
        w->sle_newpwd1->setText(fresh);
        w->sle_newpwd2->setText(fresh);
        QTest::mouseClick(w->cb_ok, Qt::LeftButton);
        QCOMPARE(prompter.boxes.size(), 1);
        QVERIFY2(prompter.boxes[0].text.contains(reason), qPrintable(prompter.boxes[0].text));
        QCOMPARE(storedPassword(QStringLiteral("admin")), before);
        QVERIFY(w);
        QVERIFY(w->ib_modify);
        // Entering the mode disabled this button; a refusal by the cipher enables it again,
        // although the mode stays on.
        QVERIFY(w->cb_modify->isEnabled());
        QCOMPARE(w->ii_in_count, qint16(0));
        QVERIFY(!mainRequested());
        QVERIFY(!rt::isEnding());
    }

    // A failing statement shows the database's text; in validation it counts as a refusal.
    void databaseFailure()
    {
        rt::ScriptedPrompter prompter;
        openWelcome();
        enter(QStringLiteral("admin"), QStringLiteral("secret1"));
        QVERIFY(w->cb_ok->isEnabled());
        // The table is renamed after the id check has passed and enabled the buttons, so the first
        // statement to fail is the one validation runs on the click.
        QCOMPARE(sqlca.exec(QStringLiteral("ALTER TABLE QTYHXX RENAME TO QTYHXX_GONE")), 0);
        QTest::mouseClick(w->cb_ok, Qt::LeftButton);
        // One click gives two boxes: first the database's error, then the ordinary refusal, which
        // raises ii_in_count to 1.
        QCOMPARE(prompter.boxes.size(), 2);
        QCOMPARE(prompter.boxes[0].caption, QStringLiteral("错误信息"));
        QVERIFY(prompter.boxes[0].text.startsWith(QStringLiteral("用户数据库出错！")));
        // A text longer than the fixed opening shows that the database's own words follow it,
        // without tying the test to their wording, which differs between databases.
        QVERIFY(prompter.boxes[0].text.size() > QStringLiteral("用户数据库出错！").size());
        QCOMPARE(prompter.boxes[0].icon, rt::Icon::StopSign);
        QCOMPARE(prompter.boxes[1].text, QStringLiteral("用户名和用户口令不正确，请重新输入！"));
        QCOMPARE(w->ii_in_count, qint16(1));

        // The id check fails the same way and leaves both buttons disabled.
        w->sle_userid->setFocus();
        // Changes the id so that leaving the field checks it again. That adds one box, the third,
        // and no refusal notice, because the id check does not validate a password.
        type(QStringLiteral("x"));
        w->sle_password->setFocus();
        QCOMPARE(prompter.boxes.size(), 3);
        QVERIFY(prompter.boxes[2].text.startsWith(QStringLiteral("用户数据库出错！")));
        QVERIFY(!w->cb_ok->isEnabled());
        QVERIFY(!w->cb_modify->isEnabled());
        QCOMPARE(sqlca.exec(QStringLiteral("ALTER TABLE QTYHXX_GONE RENAME TO QTYHXX")), 0);
    }

    // The server stops: the sign-in says so in the database's words, with no empty code brackets after them.
    // Once it runs again the next sign-in connects again and goes through, without a restart of the program.
    void serverLostAndBack()
    {
        if (testenv::backend() != QLatin1String("pg"))
            QSKIP("a database file is never lost");
        // A server for this test alone, which it can stop and start. The installation made by init
        // is therefore given up and a new one made, and admin has to be added again because the
        // new table does not have the users of init.
        testpgserver::OwnServer server;
        OWNSERVER_REQUIRE(server);
        sqlca.disconnect();
        m_install = std::make_unique<testinstall::TestInstall>();
        TESTINSTALL_VERIFY(*m_install);
        QCOMPARE(m_install->activate(), 0);
        addUser({ "admin", "管理员", "secret1", "1", "1", 12, 7 });
        rt::ScriptedPrompter prompter;
        openWelcome();
        // Stopped after the window is open, so the first thing to meet the lost server is the id
        // check inside enter. It shows one box and leaves cb_ok disabled.
        QVERIFY2(server.pause(), qPrintable(server.errorText()));
        enter(QStringLiteral("admin"), QStringLiteral("secret1"));
        QCOMPARE(prompter.boxes.size(), 1);
        const rt::BoxRequest box = prompter.boxes[0];
        QCOMPARE(box.caption, QStringLiteral("错误信息"));
        QVERIFY(box.text.startsWith(QStringLiteral("用户数据库出错！")));
        QVERIFY(box.text.size() > QStringLiteral("用户数据库出错！").size());
        QVERIFY2(!box.text.endsWith(QLatin1String("()")), qPrintable(box.text));
        QVERIFY(!w->cb_ok->isEnabled());

        QVERIFY2(server.resume(), qPrintable(server.errorText()));
        // Entering the id again repeats the check, and this is where the connection comes back.
        // The box count stays at one through the whole sign-in.
        enter(QStringLiteral("admin"), QStringLiteral("secret1"));
        QVERIFY(w->cb_ok->isEnabled());
        QTest::mouseClick(w->cb_ok, Qt::LeftButton);
        QCOMPARE(prompter.boxes.size(), 1);
        QTRY_VERIFY(!w);
        QVERIFY(mainRequested());
        QCOMPARE(gs_yh_id, QStringLiteral("admin"));

        // Everything on the server goes before the server does.
        rt::endApplication();
        // Objects given to deleteLater are otherwise deleted when control returns to an event
        // loop. Sending these events now deletes them while the connection and the server still
        // exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        sqlca.disconnect();
        // server is a local variable and ends with this function, before cleanup runs, so the
        // installation cannot wait for cleanup. By then m_install is empty and resetting it again
        // does nothing.
        m_install.reset();
    }

    // A stored password this key did not make never matches.
    void foreignStoredPassword()
    {
        // Puts the plain text into the column, and the same "secret1" is typed below. A plain
        // comparison would match, so the refusal shows that the stored value has to be a proper
        // enciphered one.
        QCOMPARE(sqlca.exec(QStringLiteral("UPDATE QTYHXX SET YH_KL = ? WHERE YH_ID = ?"),
                     { QStringLiteral("secret1"), QStringLiteral("admin") }),
            0);
        rt::ScriptedPrompter prompter;
        openWelcome();
        enter(QStringLiteral("admin"), QStringLiteral("secret1"));
        QTest::mouseClick(w->cb_ok, Qt::LeftButton);
        // Checked before the members are used, because a sign-in that wrongly succeeded would have
        // closed the window and could have left w null.
        QVERIFY(w);
        QCOMPARE(w->ii_in_count, qint16(1));
        QCOMPARE(prompter.boxes.last().text, QStringLiteral("用户名和用户口令不正确，请重新输入！"));
        QVERIFY(!mainRequested());
    }

    void waysOut_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("cancel button") << "cancel";
        QTest::newRow("cancel by keyboard") << "cancel key";
        QTest::newRow("close") << "close";
    }
    // Every way out before a sign-in ends the application, without a message.
    void waysOut()
    {
        QFETCH(QString, how);
        rt::ScriptedPrompter prompter;
        openWelcome();
        if (how == QLatin1String("cancel")) {
            QTest::mouseClick(w->cb_cancel, Qt::LeftButton);
        } else if (how == QLatin1String("cancel key")) {
            w->cb_cancel->setFocus();
            key(Qt::Key_Return);
        } else {
            // The close that a window's own close button triggers, as opposed to closeWindow,
            // which cleanup calls after setting ib_close.
            w->close();
        }
        // Ending is what separates these ways out from a sign-in, which closes the window too but
        // leaves isEnding false and requests the main window.
        QVERIFY(rt::isEnding());
        QVERIFY(prompter.boxes.isEmpty());
        QVERIFY(!mainRequested());
    }
};

// Makes a full QApplication, which the windows and the focus checks need.
QTEST_MAIN(tst_welcome)
#include "tst_welcome.moc"
