/*
 * Drives the user administration window with simulated clicks and keystrokes and compares what it
 * lists, stores, logs and asks with what is expected. Before a test, init builds a new
 * installation with four users, sets the globals of a signed-in "admin" and hooks in the prompter
 * that answers the boxes. A test then prepares the database, calls openWindow() itself and queues
 * an answer ahead of the action that raises a box. The helpers read tables over connections of
 * their own, so they see what was really written and not what the window still holds.
 */
#include "globals/globals.h"
#include "runtime/dw/control.h"
#include "runtime/ui/application.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/messagebox.h"
#include "runtime/ui/tooltip.h"
#include "runtime/ui/units.h"
#include "runtime/ui/window.h"
#include "shared/functions/f_cipher_des.h"
#include "shared/objects/uo_tooltip.h"
#include "support/testenv.h"
#include "support/testinstall.h"
#include "support/testpgserver.h"
#include "support/typing.h"
#include "windows/kit/w_public_show.h"
#include "windows/registry.h"
#include "windows/users/w_xtgl_yhxx.h"
#include "windows/users/w_xtgl_yhxx_sfyz.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QtTest>

using testinstall::TestInstall;

namespace {

// One QTYHXX row as stored() reads it back. Its members stand in another order than the columns of
// that SELECT, which names each target itself, so either can be rearranged without the other.
struct Row
{
    QString id, name, lx, isenter;
    qint32 fpsyzs = 0, bssyts = 0;
    // Normally enciphered. f_cipher_des deciphers its argument in place, so the tests copy this
    // into a local string first and compare the copy with the plain password.
    QString kl; // as stored
};

// One QTXTRZGL row. The tests expect a save to leave one entry: cz_lx "05" when it succeeds and
// "09" when it fails, with cz_ym the window's title, cz_bm the table and cz_jg the result in
// words.
struct LogEntry
{
    QString yh_id, yh_lx, cz_lx, cz_ym, cz_bm, cz_jg;
};

} // namespace

// User administration on a fresh installation, signed in as the administrator "admin"; every box answered by the
// scripted prompter.
class tst_w_xtgl_yhxx : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestInstall> inst;
    // The runtime is given the raw pointer while ownership stays here. That is why cleanup calls
    // setPrompter(nullptr); the object itself lives on until the next init replaces it.
    std::unique_ptr<rt::ScriptedPrompter> prompter;
    // Becomes null by itself when the window is deleted, so cleanup leaves alone a window that a
    // test has already closed and deleted, as saveAcrossALostServer does.
    QPointer<w_xtgl_yhxx> w;

    // Gives the globals the state a real sign-in would leave, reading the user's row through
    // sqlca. The row has to exist already, so init calls this after addUser. A failed QCOMPARE
    // returns from this helper and not from its caller, and the globals then keep their former
    // values.
    void signIn(const QString &id, const QString &password)
    {
        QString mc, kl, lx, enter;
        qint32 fp = 0, bs = 0;
        QCOMPARE(sqlca.selectInto(QStringLiteral("SELECT YH_MC, YH_KL, YH_LX, ISENTER, FPSYZS, BSSYTS FROM QTYHXX "
                                                 "WHERE YH_ID = ?"),
                     { id }, { &mc, &kl, &lx, &enter, &fp, &bs }),
            0);
        gs_yh_id = id;
        gs_yh_mc = mc;
        gs_yh_kl = password; // the sign-in leaves the deciphered password
        gs_yh_lx = lx;
        gs_isenter = enter;
        gl_fpsyzs = fp;
        gl_kpzzsjts = bs;
    }

    // Left to each test instead of being done in init, so that users can be added, triggers
    // created or tables emptied before the window loads its list for the first time.
    void openWindow()
    {
        rt::Window *opened = nullptr;
        QCOMPARE(rt::open(QStringLiteral("w_xtgl_yhxx"), nullptr, &opened), 1);
        w = qobject_cast<w_xtgl_yhxx *>(opened);
        QVERIFY(w);
        // Qt reports no focus widget while no window of the application is active, so the focus
        // checks and the keystrokes sent to the focused widget need the window active before the
        // test goes on.
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
    }

    // Ids in the order shown on screen, rows counted from 1. headerSort relies on this order being
    // the displayed one.
    QStringList listedIds() const
    {
        QStringList ids;
        for (long r = 1; r <= w->dw_show->rowCount(); ++r)
            ids << w->dw_show->getItemString(r, QStringLiteral("yh_id"));
        return ids;
    }
    // Looks up a fixed list of ids one at a time, because selectInto fetches a single row. The
    // result follows the order of that candidate list and not the order of the table: "boss" comes
    // after the clerks here, while listedIds() has it second.
    QStringList storedIds() const
    {
        QStringList ids;
        rt::Transaction t;
        inst->db().connect(t);
        qint64 n = 0;
        t.selectInto(QStringLiteral("SELECT count(*) FROM QTYHXX"), {}, { &n });
        QString id;
        for (const char *candidate : { "admin", "clerk1", "clerk2", "boss", "new1", "u1", "u2", "u3", "kb" }) {
            if (t.selectInto(
                    QStringLiteral("SELECT YH_ID FROM QTYHXX WHERE YH_ID = ?"), { QString(candidate) }, { &id })
                == 0)
                ids << id;
        }
        // An id missing from the candidates still shows up as a difference. With a row "u9" beside
        // the four users, n is 5 and ids holds 4, so "(5 rows)" is appended and the comparison
        // fails. A new test id therefore belongs in the list above.
        if (ids.size() != n)
            ids << QStringLiteral("(%1 rows)").arg(n);
        return ids;
    }
    // False when no row was found or the query failed, for selectInto returns 0 for a row it has
    // read. The caller must not look at the contents of row in that case.
    bool stored(const QString &id, Row *row) const
    {
        rt::Transaction t;
        inst->db().connect(t);
        return t.selectInto(QStringLiteral("SELECT YH_ID, YH_MC, YH_KL, YH_LX, ISENTER, FPSYZS, BSSYTS FROM QTYHXX "
                                           "WHERE YH_ID = ?"),
                   { id }, { &row->id, &row->name, &row->kl, &row->lx, &row->isenter, &row->fpsyzs, &row->bssyts })
            == 0;
    }
    // Fetches the entries one by one through OFFSET, since selectInto delivers a single row.
    // RZ_JSQ orders entries whose RZ_SJ is equal, which keeps the offsets steady and lets the
    // tests take last() as the newest entry.
    QList<LogEntry> logEntries() const
    {
        rt::Transaction t;
        inst->db().connect(t);
        QList<LogEntry> entries;
        qint64 n = 0;
        t.selectInto(QStringLiteral("SELECT count(*) FROM QTXTRZGL"), {}, { &n });
        for (qint64 i = 0; i < n; ++i) {
            LogEntry e;
            t.selectInto(QStringLiteral("SELECT YH_ID, YH_LX, CZ_LX, CZ_YM, CZ_BM, CZ_JG FROM QTXTRZGL "
                                        "ORDER BY RZ_SJ, RZ_JSQ LIMIT 1 OFFSET ?"),
                { i }, { &e.yh_id, &e.yh_lx, &e.cz_lx, &e.cz_ym, &e.cz_bm, &e.cz_jg });
            entries << e;
        }
        return entries;
    }
    // Each box as "caption/text", for example "提示信息/是否增加？", in the order shown. The list grows
    // over the whole test, so a test either looks at last() or empties the prompter's boxes before
    // the step it wants to see alone.
    QStringList boxTexts() const
    {
        QStringList t;
        for (const rt::BoxRequest &b : prompter->boxes)
            t << b.caption + QLatin1Char('/') + b.text;
        return t;
    }
    // The boxes shown, each as its icon's letter (E exclamation, S stop sign, I information, Q question) and its
    // text up to the first comma.
    QStringList boxIconsShown() const
    {
        QStringList shown;
        for (const rt::BoxRequest &b : prompter->boxes) {
            // Q is also what any icon not named here comes out as.
            const char *letter = b.icon == rt::Icon::Exclamation ? "E"
                : b.icon == rt::Icon::StopSign                   ? "S"
                : b.icon == rt::Icon::Information                ? "I"
                                                                 : "Q";
            // The separator is the full-width comma. "用户ＩＤ：admin 是当登陆前用户，不能被删除！" with a stop sign
            // becomes "S 用户ＩＤ：admin 是当登陆前用户", and a text without that comma stays whole.
            shown << QLatin1String(letter) + u' ' + b.text.section(u'，', 0, 0);
        }
        return shown;
    }
    // Centre of a cell in the coordinates of the viewport, which is the widget that gets the
    // simulated mouse events.
    QPoint cell(long row, const char *column = "yh_id") const
    {
        return w->dw_show->objectRect(QLatin1String(column), row).center();
    }
    void click(long row, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::mouseClick(w->dw_show->viewport(), Qt::LeftButton, mods, cell(row));
    }
    // Selected rows in ascending order, whatever the order in which they were clicked.
    QList<long> selectedRows() const
    {
        QList<long> rows;
        for (long r = 1; r <= w->dw_show->rowCount(); ++r)
            if (w->dw_show->isSelected(r))
                rows << r;
        return rows;
    }
    // Finds the input widget lying at the middle of a column's rectangle in row 1. The result is
    // null or another kind of widget where the field takes no input, which is how the tests
    // recognise a protected 用户ＩＤ. It has to be asked for again after the form changes, as the
    // widgets may be others by then.
    QWidget *editorOf(const char *column) const
    {
        const QRect r = w->dw_show->objectRect(QLatin1String(column), 1);
        return w->dw_show->viewport()->childAt(r.center());
    }
    // Fills the entry form as a user would, field by field.
    void typeInto(const char *column, const QString &text)
    {
        QWidget *e = editorOf(column);
        QVERIFY2(e, column);
        // A dialog that has just closed goes first, as it does once the event loop runs.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::setActiveWindow(w);
        e->setFocus();
        // Any other editor, such as a drop-down, gets the focus and no text; the tests choose its
        // entry themselves.
        if (auto *line = qobject_cast<QLineEdit *>(e)) {
            line->selectAll();
            // The old text goes by a keystroke, so the form sees an edit of the kind a user makes.
            // Setting the text from code would pass by the handling that enables 保存 and enforces
            // the length limits.
            typing::press(line, Qt::Key_Delete);
            typing::type(line, text);
        }
    }
    // Saves and answers: Yes to the question, OK to whatever follows.
    void save()
    {
        // The single answer 1 serves for the question as well as for the notice or error after it.
        // The handler is called directly, without a mouse event on the button, so whether 保存 is
        // enabled is something the tests have to check separately.
        prompter->answer(1);
        w->cb_save_clicked();
    }

private Q_SLOTS:
    // Windows are opened by their class name, as in openWindow(), so the classes are registered
    // once before the first test.
    void initTestCase() { veldapages::registerClasses(); }

    // The order matters: globals are reset before the installation is set up, the users must be
    // stored before signIn can read admin's row, and the prompter has to be in place before a
    // window can ask anything.
    void init()
    {
        rt::resetApplication();
        resetGlobals();
        inst = std::make_unique<TestInstall>();
        TESTINSTALL_VERIFY(*inst);
        QCOMPARE(inst->activate(), 0);
        // The arguments are id, name, plain password, type (1 管理员, 2 开票员), Enter setting (1 代替, 0
        // 不代替), invoice threshold and day threshold. The window lists by id, so admin is row 1,
        // boss row 2, clerk1 row 3 and clerk2 row 4; the tests click on these numbers, and another
        // user or id here would shift them.
        QVERIFY(inst->addUser("admin", "管理员甲", "adm1", "1", "1", 10, 5));
        // The one user with an empty password.
        QVERIFY(inst->addUser("boss", "老板", "", "1", "0", 20, 3));
        QVERIFY(inst->addUser("clerk1", "开票员一", "c1", "2", "1", 30, 7));
        QVERIFY(inst->addUser("clerk2", "开票员二", "c2", "2", "0", 40, 9));
        signIn(QStringLiteral("admin"), QStringLiteral("adm1"));
        prompter = std::make_unique<rt::ScriptedPrompter>();
        rt::setPrompter(prompter.get());
        gb_exit = false;
    }

    // Takes things down in the reverse of their dependence: the window first, while prompter,
    // connection and tables still exist for whatever it does on closing, then the prompter's hook,
    // then the connection, and last the installation it was connected to.
    void cleanup()
    {
        if (w) {
            gb_exit = false;
            w->closeWindow();
            delete w;
        }
        rt::setPrompter(nullptr);
        sqlca.disconnect();
        inst.reset();
    }

    void openListsAllUsers()
    {
        openWindow();
        QCOMPARE(listedIds(), (QStringList { "admin", "boss", "clerk1", "clerk2" }));
        QCOMPARE(w->gb_show->title(), QStringLiteral("数量：4"));
        QCOMPARE(w->windowTitle(), QStringLiteral("用户管理"));
        QVERIFY(w->rb_all->isChecked());
        // keyboardOnlyAdd counts its key presses from this starting point.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->cb_exit));
        QVERIFY(
            w->cb_select->isEnabled() && w->cb_add->isEnabled() && w->cb_del->isEnabled() && w->cb_modify->isEnabled());
        QVERIFY(!w->cb_save->isEnabled());
        QVERIFY(w->cb_exit->isVisible());
        QVERIFY(!w->cb_back->isVisible());
        QVERIFY(!w->st_cover->isVisible());
        // The sort direction at the start. headerSort follows it to 2 and back to 1 as the headers
        // are clicked.
        QCOMPARE(w->ii_sorttype, 1);
        // The password is retrieved but never shown.
        QCOMPARE(w->dw_show->describe(QStringLiteral("yh_kl.Visible")), QStringLiteral("0"));
        QCOMPARE(w->dw_show->describe(QStringLiteral("yh_kl_t.Visible")), QStringLiteral("0"));
        // The list shows words for the stored codes: admin's type "1" reads 管理员, clerk1's Enter
        // setting "1" reads 代替 and clerk2's "0" reads 不代替.
        QCOMPARE(w->dw_show->displayText(1, QStringLiteral("yh_lx")), QStringLiteral("管理员"));
        QCOMPARE(w->dw_show->displayText(3, QStringLiteral("isenter")), QStringLiteral("代替"));
        QCOMPARE(w->dw_show->displayText(4, QStringLiteral("isenter")), QStringLiteral("不代替"));
        QCOMPARE(prompter->boxes.size(), 0);
    }

    void typeFilter_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("clerks") << "rb_normal" << QStringList { "clerk1", "clerk2" };
        QTest::newRow("administrators") << "rb_admin" << QStringList { "admin", "boss" };
        QTest::newRow("all") << "rb_all" << QStringList { "admin", "boss", "clerk1", "clerk2" };
    }
    void typeFilter()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, ids);
        // A user whose type is neither 1 nor 2, with most columns null. He must turn up under 全部
        // alone, where the count becomes 5, and his nulls must not disturb the loading.
        QVERIFY(inst->exec(QStringLiteral("INSERT INTO QTYHXX (YH_ID, YH_MC, YH_LX) VALUES ('u9', 'x', '9')")) == 0);
        if (button == QLatin1String("rb_all"))
            ids << QStringLiteral("u9");
        openWindow();
        auto *rb = qobject_cast<QRadioButton *>(rt::control(w, button));
        QVERIFY(rb);
        // The window opens with rb_all checked. Going to the clerks first makes the click under
        // test bring back the full list instead of finding it already there.
        if (button == QLatin1String("rb_all"))
            QTest::mouseClick(w->rb_normal, Qt::LeftButton);
        QTest::mouseClick(rb, Qt::LeftButton);
        QCOMPARE(listedIds(), ids);
        QCOMPARE(w->gb_show->title(), QStringLiteral("数量：%1").arg(ids.size()));
    }

    void emptyAndRefusedList()
    {
        // Removes admin's own row too. Opening has to manage without it, because the signed-in
        // user is known from the globals.
        QCOMPARE(inst->exec(QStringLiteral("DELETE FROM QTYHXX")), 0);
        openWindow();
        QCOMPARE(w->gb_show->title(), QStringLiteral("数量：0"));
        QVERIFY(!w->cb_select->isEnabled() && !w->cb_del->isEnabled() && !w->cb_modify->isEnabled());
        QVERIFY(w->cb_add->isEnabled() && w->rb_all->isEnabled());

        // The query refused by the database: -1, no box; the please-wait popup stands while the list loads.
        QCOMPARE(inst->exec(QStringLiteral("DROP TABLE QTYHXX")), 0);
        // Keeps the window's own handler and wraps it. The popup is gone again once the click
        // returns, so the moment of the error is where the test can see it, while the window's
        // handler still decides the answer.
        const auto suppress = w->dw_show->onDbError;
        bool popupWhileLoading = false;
        long answered = 0;
        w->dw_show->onDbError = [&](long code, const QString &text, const QString &sql, rt::dw::Buffer b, long row) {
            popupWhileLoading = w_public_show_open();
            answered = suppress(code, text, sql, b, row);
            return answered;
        };
        QTest::mouseClick(w->rb_admin, Qt::LeftButton);
        QVERIFY(popupWhileLoading);
        // The window's handler answers 1, and no box appears for the refused query.
        QCOMPARE(answered, 1L);
        QCOMPARE(w->gb_show->title(), QStringLiteral("数量：-1"));
        QVERIFY(!w->cb_select->isEnabled() && !w->cb_del->isEnabled() && !w->cb_modify->isEnabled());
        QCOMPARE(prompter->boxes.size(), 0);
        QVERIFY(!w_public_show_open());
    }

    void addUserWithDefaults()
    {
        openWindow();
        // Answer 2 is No and 1 is Yes in these questions.
        prompter->answer(2);
        w->cb_add_clicked();
        QCOMPARE(w->dw_show->dataObject(), QStringLiteral("d_xtgl_yhxx_show")); // No changes nothing

        prompter->answer(1);
        QTest::mouseClick(w->cb_add, Qt::LeftButton);
        QCOMPARE(boxTexts().last(), QStringLiteral("提示信息/是否增加？"));
        QCOMPARE(w->dw_show->dataObject(), QStringLiteral("d_xtgl_yhxx_register"));
        QCOMPARE(w->dw_show->rowCount(), 1L);
        // The values a new row starts with: empty id, type 1, Enter setting 1 and both thresholds
        // 1. They matter to the save below, which stores the ones never touched.
        QCOMPARE(w->dw_show->getItemString(1, QStringLiteral("yh_id")), QStringLiteral(""));
        QCOMPARE(w->dw_show->displayText(1, QStringLiteral("yh_lx")), QStringLiteral("管理员"));
        QCOMPARE(w->dw_show->displayText(1, QStringLiteral("isenter")), QStringLiteral("代替"));
        QCOMPARE(w->dw_show->getItemNumber(1, QStringLiteral("fpsyzs")), 1.0);
        QCOMPARE(w->dw_show->getItemNumber(1, QStringLiteral("bssyts")), 1.0);
        QCOMPARE(w->gb_show->title(), QStringLiteral("数量：1"));
        QVERIFY(!w->cb_save->isEnabled());
        QVERIFY(w->st_cover->isVisible() && w->cb_back->isVisible() && !w->cb_exit->isVisible());
        QVERIFY(!w->rb_all->isEnabled());
        // ib_save marks a form that holds a user not yet stored, whose id must be looked up for
        // duplicates on saving. It is cleared by the successful save and by 返回, and 修改 leaves it
        // off.
        QVERIFY(w->ib_save && w->ib_click && w->ib_modify);

        typeInto("yh_id", QStringLiteral("  new1 "));
        QVERIFY(w->cb_save->isEnabled());
        typeInto("yh_mc", QStringLiteral("新用户"));
        // Six bytes in GBK, four letters and one two-byte character, so it fits the limit of 8 and
        // takes a Chinese character through the cipher and back.
        typeInto("yh_kl", QStringLiteral("pass口"));
        save();
        QCOMPARE(boxTexts().last(), QStringLiteral("提示信息/数据保存成功！"));
        QVERIFY(!w->cb_save->isEnabled());

        Row r;
        QVERIFY(stored(QStringLiteral("new1"), &r)); // stored as it was checked: without the blanks
        QCOMPARE(r.name, QStringLiteral("新用户"));
        QCOMPARE(r.lx, QStringLiteral("1"));
        QCOMPARE(r.isenter, QStringLiteral("1"));
        QCOMPARE(r.fpsyzs, 1);
        QCOMPARE(r.bssyts, 1);
        QVERIFY(r.kl != QStringLiteral("pass口"));
        QString plain = r.kl;
        QVERIFY(f_cipher_des(plain));
        QCOMPARE(plain, QStringLiteral("pass口"));
        // The form keeps the plain text; the stored key cannot be changed by a later save.
        QCOMPARE(w->dw_show->getItemString(1, QStringLiteral("yh_kl")), QStringLiteral("pass口"));
        // Tab order 0 and no border are the marks of a field that takes no input. With the key
        // fixed, the next save is an update of this same row.
        QCOMPARE(w->dw_show->describe(QStringLiteral("yh_id.TabSequence")), QStringLiteral("0"));
        QCOMPARE(w->dw_show->describe(QStringLiteral("yh_id.Border")), QStringLiteral("0"));
        QVERIFY(!qobject_cast<QLineEdit *>(editorOf("yh_id")));
        QVERIFY(!w->ib_save);

        const QList<LogEntry> log = logEntries();
        QCOMPARE(log.size(), 1);
        QCOMPARE(log[0].yh_id, QStringLiteral("admin"));
        QCOMPARE(log[0].yh_lx, QStringLiteral("1"));
        QCOMPARE(log[0].cz_lx, QStringLiteral("05"));
        QCOMPARE(log[0].cz_ym, QStringLiteral("用户管理"));
        QCOMPARE(log[0].cz_bm, QStringLiteral("QTYHXX"));
        QCOMPARE(log[0].cz_jg, QStringLiteral("用户信息更改成功！"));

        // A second save of the same form updates the row just stored, without a second id check.
        typeInto("yh_mc", QStringLiteral("改名"));
        save();
        QVERIFY(stored(QStringLiteral("new1"), &r));
        QCOMPARE(r.name, QStringLiteral("改名"));
        // The save enciphers what the form holds. Had the first save left the enciphered text
        // there, this one would have enciphered it twice, and a single deciphering would not give
        // "pass口" back.
        plain = r.kl;
        QVERIFY(f_cipher_des(plain));
        QCOMPARE(plain, QStringLiteral("pass口"));
        QCOMPARE(logEntries().size(), 2);

        // Back lists every user again.
        QTest::mouseClick(w->cb_back, Qt::LeftButton);
        QCOMPARE(listedIds(), (QStringList { "admin", "boss", "clerk1", "clerk2", "new1" }));
        QVERIFY(!w->ib_click && !w->ib_modify && !w->ib_save);
    }

    // An invalid QVariant stands for null. Some rows carry two faults, and the expected text then
    // shows which of them is reported.
    void checkRefusals_data()
    {
        QTest::addColumn<QVariant>("id");
        QTest::addColumn<QVariant>("name");
        QTest::addColumn<QVariant>("lx");
        QTest::addColumn<QVariant>("isenter");
        QTest::addColumn<QVariant>("fpsyzs");
        QTest::addColumn<QVariant>("bssyts");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("column");

        const QVariant ok1 = QStringLiteral("1");
        QTest::newRow("empty id") << QVariant("") << QVariant("n") << ok1 << ok1 << QVariant(5) << QVariant(5)
                                  << "用户ＩＤ不能为空！"
                                  << "yh_id";
        QTest::newRow("blank id") << QVariant("   ") << QVariant("n") << ok1 << ok1 << QVariant(5) << QVariant(5)
                                  << "用户ＩＤ不能为空！"
                                  << "yh_id";
        // Name and type are both missing, and the name is the one complained about: its check
        // comes before that of the type.
        QTest::newRow("blank name and no type") << QVariant("x1") << QVariant("  ") << QVariant() << ok1 << QVariant(5)
                                                << QVariant(5) << "用户名称不能为空！"
                                                << "yh_mc";
        // Ordinary blanks do not count as a name, but the full-width blank U+3000 does. The name
        // passes, and the missing type is the next thing refused.
        QTest::newRow("full-width blank is a name") << QVariant("x1") << QVariant("　") << QVariant() << ok1
                                                    << QVariant(5) << QVariant(5) << "用户类型不能为空！"
                                                    << "yh_lx";
        QTest::newRow("unknown type") << QVariant("x1") << QVariant("n") << QVariant("3") << ok1 << QVariant(5)
                                      << QVariant(5) << "用户类型不能为空！"
                                      << "yh_lx";
        QTest::newRow("no enter setting") << QVariant("x1") << QVariant("n") << ok1 << QVariant() << QVariant(5)
                                          << QVariant(5) << "选择是否用回车键代替Tab键！"
                                          << "isenter";
        QTest::newRow("invoices 0") << QVariant("x1") << QVariant("n") << ok1 << ok1 << QVariant(0) << QVariant(5)
                                    << "发票剩余张数为１－９９的数！"
                                    << "fpsyzs";
        QTest::newRow("invoices empty") << QVariant("x1") << QVariant("n") << ok1 << ok1 << QVariant() << QVariant(5)
                                        << "发票剩余张数为１－９９的数！"
                                        << "fpsyzs";
        // Above 0 and still refused, because the value has to reach 1.
        QTest::newRow("invoices 0.5") << QVariant("x1") << QVariant("n") << ok1 << ok1 << QVariant(0.5) << QVariant(5)
                                      << "发票剩余张数为１－９９的数！"
                                      << "fpsyzs";
        QTest::newRow("invoices 100") << QVariant("x1") << QVariant("n") << ok1 << ok1 << QVariant(100) << QVariant(5)
                                      << "发票剩余张数为１－９９的数！"
                                      << "fpsyzs";
        // The invoices stand at 99.5 and the complaint is about the days, so a fraction above 99
        // is not what gets reported here, whereas 100 in the row above is refused.
        QTest::newRow("days 0") << QVariant("x1") << QVariant("n") << ok1 << ok1 << QVariant(99.5) << QVariant(0)
                                << "报税剩余天数为１－９９的数！"
                                << "bssyts";
        QTest::newRow("days huge") << QVariant("x1") << QVariant("n") << ok1 << ok1 << QVariant(99) << QVariant(1e9)
                                   << "报税剩余天数为１－９９的数！"
                                   << "bssyts";
        // The id is compared and quoted without its blanks. The thresholds 1 and 99 are the two
        // ends of the allowed range; the corrected save at the end of checkRefusals() goes through
        // with them, which shows that both ends are accepted.
        QTest::newRow("duplicate id with blanks") << QVariant("  clerk1 ") << QVariant("n") << ok1 << ok1 << QVariant(1)
                                                  << QVariant(99) << "用户ＩＤ为：clerk1 在数据库中已经存在，请修改！"
                                                  << "yh_id";
    }
    void checkRefusals()
    {
        QFETCH(QVariant, id);
        QFETCH(QVariant, name);
        QFETCH(QVariant, lx);
        QFETCH(QVariant, isenter);
        QFETCH(QVariant, fpsyzs);
        QFETCH(QVariant, bssyts);
        QFETCH(QString, text);
        QFETCH(QString, column);

        openWindow();
        prompter->answer(1);
        w->cb_add_clicked();
        rt::dw::Control *dw = w->dw_show;
        // Null goes into the text columns as a typed null string. The two thresholds below are
        // handed over just as they come, null included.
        dw->setItem(1, QStringLiteral("yh_id"), id.isValid() ? id : QVariant(QMetaType::fromType<QString>()));
        dw->setItem(1, QStringLiteral("yh_mc"), name.isValid() ? name : QVariant(QMetaType::fromType<QString>()));
        dw->setItem(1, QStringLiteral("yh_lx"), lx.isValid() ? lx : QVariant(QMetaType::fromType<QString>()));
        dw->setItem(
            1, QStringLiteral("isenter"), isenter.isValid() ? isenter : QVariant(QMetaType::fromType<QString>()));
        dw->setItem(1, QStringLiteral("fpsyzs"), fpsyzs);
        dw->setItem(1, QStringLiteral("bssyts"), bssyts);
        // The values came in by setItem and not by typing, so the button is switched on here.
        // Finding it still enabled after the refusal then means that the refusal did not turn it
        // off.
        w->cb_save->setEnabled(true);
        const QStringList before = storedIds();
        // Drops the 增加 question, so that the comparison below sees exactly the save question and
        // the one error.
        prompter->boxes.clear();
        save();
        QCOMPARE(
            boxTexts(), (QStringList { QStringLiteral("提示信息/是否保存？"), QStringLiteral("错误信息/") + text }));
        QCOMPARE(prompter->boxes.last().icon, rt::Icon::StopSign);
        // The refusal also moves the form to the column at fault, so that the user can correct it
        // at once.
        QCOMPARE(dw->getColumnName(), column);
        QVERIFY(w->cb_save->isEnabled());
        QCOMPARE(storedIds(), before);
        QCOMPARE(logEntries().size(), 0);
        // True for the duplicate row alone, as the other refusals of an id do not name clerk1.
        // ib_save must survive the refusal, otherwise the corrected id would be stored without
        // being looked up.
        if (column == QLatin1String("yh_id") && text.contains(QLatin1String("clerk1"))) {
            // Corrected, the id is looked up again and passes.
            QVERIFY(w->ib_save);
            dw->setItem(1, QStringLiteral("yh_id"), QStringLiteral("u1"));
            save();
            QCOMPARE(boxTexts().last(), QStringLiteral("提示信息/数据保存成功！"));
            QVERIFY(storedIds().contains(QStringLiteral("u1")));
        }
    }

    void saveQuestionAnsweredNo()
    {
        openWindow();
        prompter->answer(1);
        w->cb_add_clicked();
        w->dw_show->setItem(1, QStringLiteral("yh_id"), QStringLiteral("u1"));
        w->cb_save->setEnabled(true);
        prompter->answer(2);
        w->cb_save_clicked();
        // The 增加 question and the save question, with nothing after the No: no check, no notice
        // and no log entry.
        QCOMPARE(prompter->boxes.size(), 2);
        QVERIFY(w->cb_save->isEnabled());
        QVERIFY(!storedIds().contains(QStringLiteral("u1")));
        QCOMPARE(logEntries().size(), 0);
    }

    void modifyAnotherUser()
    {
        openWindow();
        click(3); // clerk1
        prompter->answer(1);
        QTest::mouseClick(w->cb_modify, Qt::LeftButton);
        QCOMPARE(boxTexts(), QStringList { QStringLiteral("提示信息/是否修改？") }); // no re-check for another user
        QCOMPARE(w->dw_show->dataObject(), QStringLiteral("d_xtgl_yhxx_register"));
        QCOMPARE(w->dw_show->getItemString(1, QStringLiteral("yh_id")), QStringLiteral("clerk1"));
        // The form holds the password deciphered, while the table keeps it enciphered.
        QCOMPARE(w->dw_show->getItemString(1, QStringLiteral("yh_kl")), QStringLiteral("c1"));
        QCOMPARE(w->dw_show->describe(QStringLiteral("yh_id.TabSequence")), QStringLiteral("0"));
        QCOMPARE(w->dw_show->describe(QStringLiteral("yh_id.Border")), QStringLiteral("0"));
        // The type of another user may be changed. In modifyOwnRecord the same field is locked.
        QVERIFY(w->dw_show->describe(QStringLiteral("yh_lx.TabSequence")) != QLatin1String("0"));
        QCOMPARE(QApplication::focusWidget(), editorOf("yh_mc")); // input starts at the first field that takes it
        QVERIFY(!w->cb_save->isEnabled());
        QVERIFY(!w->ib_save && w->ib_modify);

        typeInto("yh_mc", QStringLiteral("开票员甲"));
        QVERIFY(w->cb_save->isEnabled());
        save();
        QCOMPARE(boxTexts().last(), QStringLiteral("提示信息/数据保存成功！"));
        Row r;
        QVERIFY(stored(QStringLiteral("clerk1"), &r));
        QCOMPARE(r.name, QStringLiteral("开票员甲"));
        QString plain = r.kl;
        QVERIFY(f_cipher_des(plain));
        QCOMPARE(plain, QStringLiteral("c1")); // untouched password written back enciphered
        // The signed-in user's globals are read again all the same.
        QCOMPARE(gs_yh_id, QStringLiteral("admin"));
        QCOMPARE(gs_yh_kl, QStringLiteral("adm1"));
        QCOMPARE(gs_yh_mc, QStringLiteral("管理员甲"));
    }

    void modifySeveralSelectedRefused()
    {
        openWindow();
        click(2);
        click(4, Qt::ControlModifier);
        prompter->answer(1);
        w->cb_modify_clicked();
        // The number of selected rows is looked at after the question has been answered, and the
        // refusal leaves selection and list as they were.
        QCOMPARE(boxTexts(), (QStringList { "提示信息/是否修改？", "提示信息/请选择一条记录进行修改！" }));
        QCOMPARE(selectedRows(), (QList<long> { 2, 4 }));
        QCOMPARE(w->dw_show->dataObject(), QStringLiteral("d_xtgl_yhxx_show"));
    }

    void modifyOwnRecord_data()
    {
        QTest::addColumn<QStringList>("tries");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("right password") << QStringList { "adm1" } << true;
        QTest::newRow("second try") << QStringList { "x", "adm1" } << true;
        // The last try differs from "adm1" in case alone and counts as wrong. After the third
        // failure the form is not loaded.
        QTest::newRow("three wrong") << QStringList { "a", "b", "ADM1" } << false;
    }
    void modifyOwnRecord()
    {
        QFETCH(QStringList, tries);
        QFETCH(bool, loaded);
        openWindow();
        // Current without being selected. 修改 falls back on the current row and selects it, which
        // is what the branch for the refused password finds afterwards.
        QVERIFY(w->dw_show->setRow(1) == 1); // admin, nothing selected
        // Queued before the click because the password dialog keeps cb_modify_clicked() from
        // returning until it has closed. The timer fires in the dialog's own event loop, where the
        // dialog exists and can be filled in.
        QTimer::singleShot(0, this, [tries] {
            auto *dlg = qobject_cast<w_xtgl_yhxx_sfyz *>(rt::openWindows(QStringLiteral("w_xtgl_yhxx_sfyz")).value(0));
            QVERIFY(dlg);
            // The right password, or the third wrong one, closes the dialog inside the loop and
            // may delete it as well. The guard turns null in that case, and isClosed() covers a
            // dialog closed but not yet deleted.
            QPointer<w_xtgl_yhxx_sfyz> guard(dlg);
            for (const QString &t : tries) {
                if (!guard || guard->isClosed())
                    break;
                dlg->sle_password->setText(t);
                QTest::mouseClick(dlg->cb_affirm, Qt::LeftButton);
            }
        });
        prompter->answer(1);
        w->cb_modify_clicked();
        if (!loaded) {
            QCOMPARE(selectedRows(), QList<long> { 1 }); // selected for the question, and left so
            QCOMPARE(w->dw_show->dataObject(), QStringLiteral("d_xtgl_yhxx_show"));
            QCOMPARE(w->cb_select->text(), QStringLiteral("取消[&C]"));
            return;
        }
        QCOMPARE(w->dw_show->dataObject(), QStringLiteral("d_xtgl_yhxx_register"));
        // The user's own type is locked along with his id, so he cannot change his own rights
        // here.
        QCOMPARE(w->dw_show->describe(QStringLiteral("yh_lx.TabSequence")), QStringLiteral("0"));
        QCOMPARE(w->dw_show->describe(QStringLiteral("yh_id.TabSequence")), QStringLiteral("0"));

        // His name and Enter setting change; after the save the globals follow.
        typeInto("yh_mc", QStringLiteral("管理员乙"));
        auto *isenter = qobject_cast<QComboBox *>(editorOf("isenter"));
        QVERIFY(isenter);
        isenter->setFocus();
        // 不代替, chosen from the list with the mouse
        isenter->setCurrentIndex(1);
        // QComboBox emits activated for a choice by the user and not for setCurrentIndex(), so the
        // signal is sent by hand to let the form notice the edit.
        Q_EMIT isenter->activated(1);
        QCOMPARE(isenter->currentText(), QStringLiteral("不代替"));
        save();
        QCOMPARE(gs_yh_mc, QStringLiteral("管理员乙"));
        QCOMPARE(gs_isenter, QStringLiteral("0"));
        QCOMPARE(gs_yh_kl, QStringLiteral("adm1"));

        // A new form afterwards is as designed again: 用户ＩＤ and 用户类型 take input.
        QTest::mouseClick(w->cb_back, Qt::LeftButton);
        prompter->answer(1);
        w->cb_add_clicked();
        // The locks set for the own record must not stick to the next form. Both fields have their
        // designed tab numbers, 10 and 40, and their borders back.
        QCOMPARE(w->dw_show->describe(QStringLiteral("yh_id.TabSequence")), QStringLiteral("10"));
        QCOMPARE(w->dw_show->describe(QStringLiteral("yh_lx.TabSequence")), QStringLiteral("40"));
        QVERIFY(w->dw_show->describe(QStringLiteral("yh_id.Border")) != QLatin1String("0"));
        QVERIFY(w->dw_show->describe(QStringLiteral("yh_lx.Border")) != QLatin1String("0"));
        QVERIFY(qobject_cast<QLineEdit *>(editorOf("yh_id")));
        QVERIFY(qobject_cast<QComboBox *>(editorOf("yh_lx")));
    }

    void deleteSelectedUsers()
    {
        openWindow();
        click(2);
        click(4, Qt::ControlModifier); // boss and clerk2
        QCOMPARE(w->cb_select->text(), QStringLiteral("取消[&C]"));
        prompter->answer(1);
        QTest::mouseClick(w->cb_del, Qt::LeftButton);
        // Several selected rows are asked about as 所选记录; a single one is asked about as 当前记录.
        QCOMPARE(boxTexts().last(), QStringLiteral("提示信息/是否删除所选记录？"));
        // The rows leave the list and wait in its deletion buffer until 保存 is pressed.
        QCOMPARE(listedIds(), (QStringList { "admin", "clerk1" }));
        QCOMPARE(w->gb_show->title(), QStringLiteral("数量：2"));
        QCOMPARE(w->cb_select->text(), QStringLiteral("全选[&A]"));
        QVERIFY(w->cb_save->isEnabled());
        QCOMPARE(storedIds().size(), 4); // nothing written before the save

        // The save examines the current row and writes the deletions.
        w->dw_show->setRow(1);
        save();
        QCOMPARE(boxTexts().last(), QStringLiteral("提示信息/数据保存成功！"));
        QCOMPARE(storedIds(), (QStringList { "admin", "clerk1" }));
        QCOMPARE(logEntries().last().cz_lx, QStringLiteral("05"));
        QVERIFY(!w->cb_save->isEnabled());
        QCOMPARE(listedIds(), (QStringList { "admin", "clerk1" }));
    }

    void deleteNoClearsSelection()
    {
        openWindow();
        click(2);
        // Selects row 3 alone: a plain click sets il_currow to 0, and Shift without a starting row
        // selects just the row clicked. selectionRules goes through this step by step.
        click(3, Qt::ShiftModifier);
        prompter->answer(2);
        w->cb_del_clicked();
        QCOMPARE(selectedRows(), QList<long> {});
        QCOMPARE(w->cb_select->text(), QStringLiteral("全选[&A]"));
        QCOMPARE(w->il_currow, 0L);
        QCOMPARE(listedIds().size(), 4);
    }

    // A selection that includes the signed-in user is refused as a whole: none of the other three
    // is deleted, and all four rows stay selected.
    void signedInUserNeverDeleted()
    {
        openWindow();
        QTest::mouseClick(w->cb_select, Qt::LeftButton); // every row, admin among them
        prompter->answer(1);
        w->cb_del_clicked();
        QCOMPARE(boxTexts(),
            (QStringList { "提示信息/是否删除所选记录？", "错误信息/用户ＩＤ：admin 是当登陆前用户，不能被删除！" }));
        QCOMPARE(listedIds().size(), 4);
        QCOMPARE(selectedRows().size(), 4);
        QVERIFY(!w->cb_save->isEnabled());

        // Double-click on another row deletes that row alone.
        prompter->answer(1);
        // The first press of the double-click is a plain click, which replaces the selection of
        // four by clerk1. The deletion therefore no longer touches admin, and the question is the
        // one for a single row.
        QTest::mouseDClick(w->dw_show->viewport(), Qt::LeftButton, Qt::NoModifier, cell(3));
        QCOMPARE(boxTexts().last(), QStringLiteral("提示信息/是否删除当前记录？"));
        QCOMPARE(listedIds(), (QStringList { "admin", "boss", "clerk2" }));
    }

    void failedSaveChangesNothing()
    {
        // The database refuses the second of two deletions: neither is written.
        const bool pg = testenv_backend_is_pg();
        if (pg) {
            // RETURN OLD lets the other deletions proceed. A BEFORE trigger that returned null
            // would skip them without an error, and clerk1 would then remain for the wrong reason.
            QCOMPARE(inst->exec(QStringLiteral(
                         "CREATE FUNCTION keep_clerk2() RETURNS trigger AS $$ BEGIN IF OLD.YH_ID = 'clerk2' THEN "
                         "RAISE EXCEPTION 'clerk2 stays'; END IF; RETURN OLD; END $$ LANGUAGE plpgsql")),
                0);
            QCOMPARE(inst->exec(QStringLiteral("CREATE TRIGGER keep_clerk2 BEFORE DELETE ON QTYHXX FOR EACH ROW "
                                               "EXECUTE FUNCTION keep_clerk2()")),
                0);
        } else {
            QCOMPARE(inst->exec(QStringLiteral("CREATE TRIGGER keep_clerk2 BEFORE DELETE ON QTYHXX WHEN OLD.YH_ID = "
                                               "'clerk2' BEGIN SELECT RAISE(ABORT, 'clerk2 stays'); END")),
                0);
        }
        openWindow();
        click(3);
        click(4, Qt::ControlModifier);
        prompter->answer(1);
        w->cb_del_clicked();
        QCOMPARE(listedIds(), (QStringList { "admin", "boss" }));
        w->dw_show->setRow(1);
        save();
        QCOMPARE(boxTexts().last(), QStringLiteral("提示信息/保存数据失败！"));
        QCOMPARE(prompter->boxes.last().icon, rt::Icon::StopSign);
        // The trigger has nothing against deleting clerk1, so finding him still stored shows that
        // the two deletions succeed or fail together.
        QCOMPARE(storedIds(), (QStringList { "admin", "clerk1", "clerk2", "boss" }));
        QVERIFY(w->cb_save->isEnabled());
        QCOMPARE(w->dw_show->deletedCount(), 2L); // kept for another attempt
        // The entry with "09" is there although the deletions were undone, so the failure is
        // logged in such a way that it does not vanish with them.
        const LogEntry e = logEntries().last();
        QCOMPARE(e.yh_id, QStringLiteral("admin"));
        QCOMPARE(e.yh_lx, QStringLiteral("1"));
        QCOMPARE(e.cz_lx, QStringLiteral("09"));
        QCOMPARE(e.cz_ym, QStringLiteral("用户管理"));
        QCOMPARE(e.cz_bm, QStringLiteral("QTYHXX"));
        QCOMPARE(e.cz_jg, QStringLiteral("用户信息更改失败！"));
        QVERIFY(!w_public_show_open());
    }

    // Another workstation deletes one of two users deleted here before the save: both are gone, and that is done.
    void deletionOfAUserGoneMeanwhile()
    {
        openWindow();
        click(3);
        click(4, Qt::ControlModifier);
        prompter->answer(1);
        w->cb_del_clicked();
        QCOMPARE(listedIds(), (QStringList { "admin", "boss" }));
        // The DELETE for clerk2 will now find no row. The save must take that as done and not as a
        // failure, and must empty the deletion buffer.
        QCOMPARE(inst->exec(QStringLiteral("DELETE FROM QTYHXX WHERE YH_ID = 'clerk2'")), 0);
        w->dw_show->setRow(1);
        save();
        QCOMPARE(boxTexts().last(), QStringLiteral("提示信息/数据保存成功！"));
        QCOMPARE(storedIds(), (QStringList { "admin", "boss" }));
        QCOMPARE(logEntries().last().cz_lx, QStringLiteral("05"));
        QVERIFY(!w->cb_save->isEnabled());
        QCOMPARE(w->dw_show->deletedCount(), 0L);
    }

    // The server stops and starts again between two saves: the second save connects again and lands. While it
    // is down a save fails with its message after one attempt to reach it, and keeps the change; the same save
    // lands once it is back.
    void saveAcrossALostServer()
    {
        if (!testenv_backend_is_pg())
            QSKIP("a database file is never lost");
        // A server of the test's own, so that stopping it disturbs no other test. As a local
        // variable it ends with this function, which is why the window, the connection and the
        // installation are all given up at the bottom instead of in cleanup.
        testpgserver::OwnServer server;
        OWNSERVER_REQUIRE(server);
        sqlca.disconnect();
        // Replaces the installation made by init with one created while the test's own server is
        // up. It starts without users, so they are added and signed in again.
        inst = std::make_unique<TestInstall>();
        TESTINSTALL_VERIFY(*inst);
        QCOMPARE(inst->activate(), 0);
        QVERIFY(inst->addUser("admin", "管理员甲", "adm1", "1", "1", 10, 5));
        QVERIFY(inst->addUser("boss", "老板", "", "1", "0", 20, 3));
        QVERIFY(inst->addUser("clerk1", "开票员一", "c1", "2", "1", 30, 7));
        QVERIFY(inst->addUser("clerk2", "开票员二", "c2", "2", "0", 40, 9));
        signIn(QStringLiteral("admin"), QStringLiteral("adm1"));
        openWindow();
        // One deletion and its save. setRow(1) makes admin the current row, which the save
        // examines, and admin's row passes the checks.
        const auto deleteAndSave = [&](long row) {
            click(row);
            prompter->answer(1);
            w->cb_del_clicked();
            w->dw_show->setRow(1);
            save();
        };
        // Rows move up after each deletion: row 3 is clerk1 now and clerk2 the next time, and the
        // row 2 deleted later is boss.
        deleteAndSave(3);
        QCOMPARE(boxTexts().last(), QStringLiteral("提示信息/数据保存成功！"));

        // A stop and a start straight after each other end the connection sqlca holds without
        // sqlca having noticed, so the next save meets a dead connection.
        QVERIFY2(server.pause(), qPrintable(server.errorText()));
        QVERIFY2(server.resume(), qPrintable(server.errorText()));
        deleteAndSave(3);
        QCOMPARE(boxTexts().last(), QStringLiteral("提示信息/数据保存成功！"));
        QCOMPARE(storedIds(), (QStringList { "admin", "boss" }));
        QCOMPARE(logEntries().last().cz_lx, QStringLiteral("05"));

        QVERIFY2(server.pause(), qPrintable(server.errorText()));
        // The count before the save. A rise of exactly 1 shows that the save neither gives up
        // without trying nor goes on retrying while the user waits.
        const long attempts = sqlca.connectAttempts();
        deleteAndSave(2);
        QCOMPARE(boxTexts().last(), QStringLiteral("提示信息/保存数据失败！"));
        QCOMPARE(sqlca.connectAttempts(), attempts + 1);
        QCOMPARE(w->dw_show->deletedCount(), 1L);
        QVERIFY2(server.resume(), qPrintable(server.errorText()));
        // storedIds() makes a connection of its own, so the server has to be running again before
        // it can be asked.
        QCOMPARE(storedIds(), (QStringList { "admin", "boss" }));
        // No row is selected or deleted again: the pending deletion of boss is still in the
        // buffer, and saving is all it takes.
        save();
        QCOMPARE(boxTexts().last(), QStringLiteral("提示信息/数据保存成功！"));
        QCOMPARE(storedIds(), QStringList { "admin" });
        QCOMPARE(listedIds(), QStringList { "admin" });

        // Everything on the server goes before the server does.
        gb_exit = false;
        w->closeWindow();
        // Sets the QPointer to null, so cleanup skips the window.
        delete w;
        sqlca.disconnect();
        inst.reset();
    }

    void failedFormSaveKeepsPlainPassword()
    {
        openWindow();
        click(3);
        prompter->answer(1);
        w->cb_modify_clicked();
        typeInto("yh_kl", QStringLiteral("neu"));
        // Another workstation removes the user meanwhile, and the table refuses the update.
        QCOMPARE(inst->exec(QStringLiteral("DROP TABLE QTYHXX")), 0);
        save();
        QCOMPARE(boxTexts().last(), QStringLiteral("提示信息/保存数据失败！"));
        // The password is enciphered for writing, and the form must show the plain text again
        // after the failure. A further save would otherwise encipher the enciphered text.
        QCOMPARE(w->dw_show->getItemString(1, QStringLiteral("yh_kl")), QStringLiteral("neu"));
        QVERIFY(w->cb_save->isEnabled());
    }

    // A password GBK cannot hold cannot be enciphered; the save says so instead of ending without a word.
    void passwordGbkCannotHold()
    {
        openWindow();
        click(3);
        prompter->answer(1);
        w->cb_modify_clicked();
        // The typed "c" makes an ordinary edit of the password and enables 保存; the value the
        // cipher refuses is then put in its place.
        typeInto("yh_kl", QStringLiteral("c"));
        // Typing refuses the emoji, so it comes the other way into the form.
        w->dw_show->setItem(1, QStringLiteral("yh_kl"), QStringLiteral("c\U0001F600"));
        const QList<LogEntry> before = logEntries();
        Row was;
        QVERIFY(stored(QStringLiteral("clerk1"), &was));
        save();
        QCOMPARE(boxTexts().last(), QStringLiteral("提示信息/用户口令含有不能保存的字符，数据没有保存，请重新输入！"));
        QCOMPARE(prompter->boxes.last().icon, rt::Icon::Exclamation);
        Row now;
        QVERIFY(stored(QStringLiteral("clerk1"), &now));
        QCOMPARE(now.kl, was.kl);
        // No new log entry, not even one for a failure: the save stops at the enciphering, before
        // it turns to the table.
        QCOMPARE(logEntries().size(), before.size());
        QVERIFY(!w_public_show_open());
        QVERIFY(w->cb_save->isEnabled());
        QCOMPARE(w->dw_show->getColumnName(), QStringLiteral("yh_kl"));
    }

    void selectionRules()
    {
        for (const char *id : { "u1", "u2", "u3", "kb" })
            QVERIFY(inst->addUser(id, "x", "p", "2"));
        openWindow(); // admin boss clerk1 clerk2 kb u1 u2 u3
        // il_currow is the row from which a Shift click spans, and 0 means there is none. The
        // plain click on 3 leaves it at 0, so Shift on 7 selects 7 alone and makes 7 the start;
        // Shift on 2 then spans 2 to 7.
        click(3);
        click(7, Qt::ShiftModifier);
        QCOMPARE(selectedRows(), QList<long> { 7 });
        QCOMPARE(w->il_currow, 7L);
        QVERIFY(w->ib_clicked);
        click(2, Qt::ShiftModifier);
        QCOMPARE(selectedRows(), (QList<long> { 2, 3, 4, 5, 6, 7 }));
        QCOMPARE(w->cb_select->text(), QStringLiteral("取消[&C]"));
        // Ctrl turns a single row over and leaves the rest: 4 drops out of 2 to 7.
        click(4, Qt::ControlModifier);
        QCOMPARE(selectedRows(), (QList<long> { 2, 3, 5, 6, 7 }));
        click(5);
        QCOMPARE(selectedRows(), QList<long> { 5 });
        QCOMPARE(w->il_currow, 0L);
        QVERIFY(!w->ib_clicked);
        // Ctrl on the one selected row leaves nothing selected, and the button offers 全选 again.
        // Row 5 still becomes the start for a later Shift click.
        click(5, Qt::ControlModifier);
        QCOMPARE(selectedRows(), QList<long> {});
        QCOMPARE(w->cb_select->text(), QStringLiteral("全选[&A]"));
        QCOMPARE(w->il_currow, 5L);

        // Selecting all sets the start to the last row, 8, so Shift on 2 gives 2 to 8 and drops
        // row 1. The second click on the button clears the selection and the start.
        QTest::mouseClick(w->cb_select, Qt::LeftButton);
        QCOMPARE(selectedRows().size(), 8);
        QCOMPARE(w->il_currow, 8L);
        click(2, Qt::ShiftModifier);
        QCOMPARE(selectedRows(), (QList<long> { 2, 3, 4, 5, 6, 7, 8 }));
        QTest::mouseClick(w->cb_select, Qt::LeftButton);
        QCOMPARE(selectedRows(), QList<long> {});
        QCOMPARE(w->il_currow, 0L);
    }

    void headerSort()
    {
        openWindow();
        // Row 0 asks for the rectangle of an object in the header, which belongs to no data row.
        const QPoint header = w->dw_show->objectRect(QStringLiteral("yh_mc_t"), 0).center();
        click(2);
        QTest::mousePress(w->dw_show->viewport(), Qt::LeftButton, Qt::NoModifier, header);
        QCOMPARE(w->is_clickedtitle, QStringLiteral("yh_mc_t"));
        // Border 5 is the pressed look and 6 the normal one. The press just marks the header; the
        // sorting and the turn of ii_sorttype have happened by the time the button is released.
        QCOMPARE(w->dw_show->describe(QStringLiteral("yh_mc_t.Border")), QStringLiteral("5"));
        QTest::mouseRelease(w->dw_show->viewport(), Qt::LeftButton, Qt::NoModifier, header);
        QCOMPARE(w->is_clickedtitle, QStringLiteral(""));
        QCOMPARE(w->dw_show->describe(QStringLiteral("yh_mc_t.Border")), QStringLiteral("6"));
        QCOMPARE(w->ii_sorttype, 2);
        const QStringList ascending = listedIds();
        QTest::mouseClick(w->dw_show->viewport(), Qt::LeftButton, Qt::NoModifier, header);
        QStringList descending = listedIds();
        // The four names differ from one another, so no ties can blur the comparison and one order
        // has to be the exact reverse of the other.
        std::reverse(descending.begin(), descending.end());
        QCOMPARE(descending, ascending);
        QCOMPARE(w->ii_sorttype, 1);
        // The serial numbers follow the order shown.
        QCOMPARE(w->dw_show->displayText(1, QStringLiteral("compute_serial")), QStringLiteral("1"));
        // A press on 序号 shows it pressed and orders nothing, yet the direction turns all the same.
        const QStringList before = listedIds();
        const QPoint serial = w->dw_show->objectRect(QStringLiteral("t_serial"), 0).center();
        QTest::mousePress(w->dw_show->viewport(), Qt::LeftButton, Qt::NoModifier, serial);
        QCOMPARE(w->dw_show->describe(QStringLiteral("t_serial.Border")), QStringLiteral("5"));
        QTest::mouseRelease(w->dw_show->viewport(), Qt::LeftButton, Qt::NoModifier, serial);
        QCOMPARE(w->dw_show->describe(QStringLiteral("t_serial.Border")), QStringLiteral("6"));
        QCOMPARE(listedIds(), before);
        QCOMPARE(w->ii_sorttype, 2);
    }

    void keyboardOnlyAdd()
    {
        openWindow();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->cb_exit));
        auto key = [](Qt::Key k) {
            typing::press(k);
            QCoreApplication::processEvents(); // the synthesised keystrokes arrive after the handler
        };
        // Left steps backwards through the buttons, and three steps from 退出 reach 增加.
        for (int i = 0; i < 3; ++i)
            key(Qt::Key_Left);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->cb_add));
        prompter->answer(1);
        key(Qt::Key_Return);
        QCOMPARE(w->dw_show->dataObject(), QStringLiteral("d_xtgl_yhxx_register"));
        QVERIFY(QApplication::focusWidget() == editorOf("yh_id"));
        typing::type(QStringLiteral("kb"));
        key(Qt::Key_Return);
        QVERIFY(QApplication::focusWidget() == editorOf("yh_mc"));
        typing::type(QStringLiteral("键盘"));
        key(Qt::Key_Return);
        typing::type(QStringLiteral("k1"));
        // Leaves the password field. The form's order is id, name, password, type, Enter setting,
        // invoices and days, so the two presses of Return further down pass the invoices and
        // arrive at the days.
        key(Qt::Key_Return);
        QVERIFY(QApplication::focusWidget() == editorOf("yh_lx"));
        key(Qt::Key_Down); // Down moves on like Tab
        QVERIFY(QApplication::focusWidget() == editorOf("isenter"));
        key(Qt::Key_Return);
        key(Qt::Key_Return);
        QVERIFY(QApplication::focusWidget() == editorOf("bssyts"));
        // Out of the form the next stop is 保存: the buttons under the cover take no focus.
        key(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->cb_save));
        prompter->answer(1);
        key(Qt::Key_Return);
        QCOMPARE(boxTexts().last(), QStringLiteral("提示信息/数据保存成功！"));
        Row r;
        QVERIFY(stored(QStringLiteral("kb"), &r));
        QCOMPARE(r.name, QStringLiteral("键盘"));
        QString plain = r.kl;
        QVERIFY(f_cipher_des(plain));
        QCOMPARE(plain, QStringLiteral("k1"));

        // With the signed-in user's Enter setting off, Enter stays in the field.
        gs_isenter = QStringLiteral("0");
        editorOf("yh_mc")->setFocus();
        key(Qt::Key_Return);
        QVERIFY(QApplication::focusWidget() == editorOf("yh_mc"));
    }

    // Tab goes round the buttons in browse mode; the radio buttons (tab number 0) are no stops, also after a
    // trip through the entry form has enabled them again.
    void tabPassesTheRadioButtons()
    {
        openWindow();
        auto round = [this] {
            QList<QWidget *> visited;
            w->cb_exit->setFocus();
            // One full round has six stops, the list and five buttons. Eight presses go two
            // further and show that the round closes: the list and 全选 come up a second time.
            for (int i = 0; i < 8; ++i) {
                typing::press(Qt::Key_Tab);
                visited << QApplication::focusWidget();
            }
            return visited;
        };
        const QList<QWidget *> expected
            = { w->dw_show, w->cb_select, w->cb_add, w->cb_del, w->cb_modify, w->cb_exit, w->dw_show, w->cb_select };
        QCOMPARE(round(), expected);
        prompter->answer(1);
        w->cb_add_clicked();
        w->cb_back_clicked();
        QVERIFY(w->rb_all->isEnabled());
        QCOMPARE(round(), expected);
    }

    // From the form's last field Tab goes on to 保存, and Shift+Tab from its first field back to 返回.
    void tabLeavesTheForm()
    {
        openWindow();
        prompter->answer(1);
        w->cb_add_clicked();
        typeInto("bssyts", QStringLiteral("7"));
        QVERIFY(w->cb_save->isEnabled());
        typing::press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->cb_save));
        // No acceptText() is called here: leaving the field by Tab has put the typed text into the
        // row.
        QCOMPARE(w->dw_show->getItemString(1, QStringLiteral("bssyts")), QStringLiteral("7"));
        editorOf("yh_id")->setFocus();
        typing::press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->cb_back));
    }

    // The entry form's limits as typed: ids and names 20 bytes, the password 8, the thresholds two digits.
    void formLimits_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // Ten letters, ten digits and an x make 21 bytes, and the last one is dropped.
        QTest::newRow("id, 21st byte") << "yh_id"
                                       << "abcdefghij0123456789x"
                                       << "abcdefghij0123456789";
        // The limit counts GBK bytes. Eleven characters would take 22, so ten of them, 20 bytes,
        // are kept.
        QTest::newRow("name, Chinese past 20 bytes") << "yh_mc"
                                                     << "一二三四五六七八九十甲"
                                                     << "一二三四五六七八九十";
        QTest::newRow("password, ninth character") << "yh_kl"
                                                   << "123456789"
                                                   << "12345678";
        // Five characters would take 10 bytes; four fill the 8 exactly.
        QTest::newRow("password, Chinese by bytes") << "yh_kl"
                                                    << "口令口令口"
                                                    << "口令口令";
        QTest::newRow("invoices, third digit") << "fpsyzs"
                                               << "123"
                                               << "12";
        // Letters are passed over one by one without ending the input, so the digit between them
        // is still taken.
        QTest::newRow("days, letters") << "bssyts"
                                       << "a7b"
                                       << "7";
        // What GBK cannot hold never reaches the form: an id or name like that would reach the table as '?'.
        QTest::newRow("id, emoji") << "yh_id"
                                   << "ad\U0001F600m"
                                   << "adm";
        QTest::newRow("name, Hangul") << "yh_mc"
                                      << "老\uAC00板"
                                      << "老板";
        QTest::newRow("password, emoji") << "yh_kl"
                                         << "c\U0001F600"
                                         << "c";
    }
    void formLimits()
    {
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        openWindow();
        prompter->answer(1);
        w->cb_add_clicked();
        QVERIFY(!w->cb_save->isEnabled());
        typeInto(column.toLatin1().constData(), typed);
        // First the text as it stands in the field, then, after acceptText(), the value in the
        // row. A limit that worked in one place and not in the other would show here.
        QCOMPARE(w->dw_show->getText(), kept);
        QVERIFY(w->cb_save->isEnabled()); // any keystroke in the form enables 保存
        QCOMPARE(w->dw_show->acceptText(), 1);
        QCOMPARE(w->dw_show->getItemString(1, column), kept);
    }

    // Choosing from a drop-down with the mouse is an edit too.
    void choiceEnablesSave_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("stored");
        // The index counts from 0, so 1 is the second entry. A new form starts with both columns
        // at "1", which makes this a real change in either case.
        QTest::newRow("type 开票员") << "yh_lx" << 1 << "2";
        QTest::newRow("Enter 不代替") << "isenter" << 1 << "0";
    }
    void choiceEnablesSave()
    {
        QFETCH(QString, column);
        QFETCH(int, index);
        QFETCH(QString, stored);
        openWindow();
        prompter->answer(1);
        w->cb_add_clicked();
        auto *combo = qobject_cast<QComboBox *>(editorOf(column.toLatin1().constData()));
        QVERIFY(combo);
        combo->setFocus();
        combo->setCurrentIndex(index);
        Q_EMIT combo->activated(index);
        QVERIFY(w->cb_save->isEnabled());
        QCOMPARE(w->dw_show->acceptText(), 1);
        QCOMPARE(w->dw_show->getItemString(1, column), stored);
    }

    // Enter in the form acts as Tab unless the signed-in user's setting holds another value than "1".
    void enterInTheForm_data()
    {
        QTest::addColumn<QString>("isenter");
        QTest::addColumn<QString>("after");
        QTest::newRow("代替") << "1"
                              << "yh_kl";
        QTest::newRow("不代替") << "0"
                                << "yh_mc";
        // A null string. It counts like "1", so a user without a setting has Enter moving on.
        QTest::newRow("no value") << QString() << "yh_kl";
    }
    void enterInTheForm()
    {
        QFETCH(QString, isenter);
        QFETCH(QString, after);
        openWindow();
        prompter->answer(1);
        w->cb_add_clicked();
        gs_isenter = isenter;
        typeInto("yh_mc", QStringLiteral("名"));
        typing::press(Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), editorOf(after.toLatin1().constData()));
    }

    // After every save the signed-in user's row is read again, whichever rows the save wrote; a row that is
    // gone leaves his globals as they were; an empty stored password is the empty password, as at the sign-in.
    void readBackAfterEverySave_data()
    {
        QTest::addColumn<QString>("elsewhere");
        QTest::newRow("row changed") << "UPDATE QTYHXX SET YH_MC = '外面改名', ISENTER = '0', FPSYZS = 44, BSSYTS = 22 "
                                        "WHERE YH_ID = 'admin'";
        QTest::newRow("row gone") << "DELETE FROM QTYHXX WHERE YH_ID = 'admin'";
        QTest::newRow("password empty") << "UPDATE QTYHXX SET YH_KL = '' WHERE YH_ID = 'admin'";
    }
    void readBackAfterEverySave()
    {
        QFETCH(QString, elsewhere);
        openWindow();
        click(3); // clerk1
        prompter->answer(1);
        w->cb_modify_clicked();
        // Another workstation changes the signed-in user's row meanwhile.
        QCOMPARE(inst->exec(elsewhere), 0);
        // A value that matches neither the form nor the table. Afterwards it tells whether the
        // password was read back ("adm1" or empty) or left alone ("stale").
        gs_yh_kl = QStringLiteral("stale");
        typeInto("yh_mc", QStringLiteral("开票员甲"));
        save();
        QCOMPARE(boxTexts().last(), QStringLiteral("提示信息/数据保存成功！"));
        QCOMPARE(gs_yh_id, QStringLiteral("admin"));
        QCOMPARE(gs_yh_lx, QStringLiteral("1"));
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        // The save itself writes clerk1, so whatever changes here comes from reading admin's row
        // again. FPSYZS goes to gl_fpsyzs and BSSYTS to gl_kpzzsjts.
        if (tag == QLatin1String("row changed")) {
            QCOMPARE(gs_yh_mc, QStringLiteral("外面改名"));
            QCOMPARE(gs_isenter, QStringLiteral("0"));
            QCOMPARE(gl_fpsyzs, 44);
            QCOMPARE(gl_kpzzsjts, 22);
            QCOMPARE(gs_yh_kl, QStringLiteral("adm1")); // deciphered
        } else if (tag == QLatin1String("row gone")) {
            QCOMPARE(gs_yh_mc, QStringLiteral("管理员甲"));
            QCOMPARE(gs_isenter, QStringLiteral("1"));
            QCOMPARE(gl_fpsyzs, 10);
            QCOMPARE(gs_yh_kl, QStringLiteral("stale"));
        } else {
            // The rest of the row is unchanged, and the empty password is taken over as it is
            // instead of being treated as text that does not decipher.
            QCOMPARE(gs_yh_mc, QStringLiteral("管理员甲"));
            QCOMPARE(gs_yh_kl, QStringLiteral(""));
        }
    }

    // A stored password that does not decipher stays in the form as stored and is never shown; left alone it is
    // written back as it was, and a password typed over it is stored enciphered like any other.
    void undecipherablePassword_data()
    {
        QTest::addColumn<QString>("typed");
        // A null string means that the password field is not touched, and isNull() below picks
        // that case out.
        QTest::newRow("left alone") << QString();
        QTest::newRow("typed over") << "neu1";
    }
    void undecipherablePassword()
    {
        QFETCH(QString, typed);
        // Inserted directly, because addUser() would encipher the password. As u1 sorts behind
        // clerk2, the new user is row 5.
        QVERIFY(inst->exec(QStringLiteral("INSERT INTO QTYHXX (YH_ID, YH_MC, YH_KL, YH_LX, ISENTER, FPSYZS, BSSYTS) "
                                          "VALUES ('u1', '旧用户', 'foreign', '2', '1', 5, 5)"))
            == 0);
        openWindow();
        click(5); // u1
        prompter->answer(1);
        w->cb_modify_clicked();
        QCOMPARE(w->dw_show->dataObject(), QStringLiteral("d_xtgl_yhxx_register"));
        QCOMPARE(boxTexts(), QStringList { QStringLiteral("提示信息/是否修改？") });
        QVERIFY(!w->ib_modify);
        auto *kl = qobject_cast<QLineEdit *>(editorOf("yh_kl"));
        QVERIFY(kl);
        // text() returns the true content of a line edit even where its echo mode hides it. The
        // asterisks are therefore what the editor holds, and the stored text is not in it.
        QCOMPARE(kl->text(), QStringLiteral("*********"));
        typeInto("yh_mc", QStringLiteral("新名"));
        if (!typed.isNull())
            typeInto("yh_kl", typed);
        save();
        QCOMPARE(boxTexts().last(), QStringLiteral("提示信息/数据保存成功！"));
        Row r;
        QVERIFY(stored(QStringLiteral("u1"), &r));
        QCOMPARE(r.name, QStringLiteral("新名"));
        if (typed.isNull()) {
            // Exactly the stored text: it was neither enciphered a second time nor replaced by the
            // asterisks on display.
            QCOMPARE(r.kl, QStringLiteral("foreign"));
        } else {
            QVERIFY(r.kl != typed);
            QString plain = r.kl;
            QVERIFY(f_cipher_des(plain));
            QCOMPARE(plain, typed);
            QCOMPARE(w->dw_show->getItemString(1, QStringLiteral("yh_kl")), typed);
        }
    }

    // Whatever reloads or replaces the list drops its pending deletions without a question.
    void reloadDropsPendingDeletions()
    {
        openWindow();
        click(4); // clerk2
        prompter->answer(1);
        w->cb_del_clicked();
        QVERIFY(w->cb_save->isEnabled());
        QTest::mouseClick(w->rb_normal, Qt::LeftButton);
        // clerk2 is back because his deletion was never written, and the reload reads the table
        // afresh.
        QCOMPARE(listedIds(), (QStringList { "clerk1", "clerk2" }));
        QCOMPARE(w->dw_show->deletedCount(), 0L);
        QVERIFY(!w->cb_save->isEnabled());

        // 增加 then 返回 leaves no new user pending: a save of deletions runs no id check.
        prompter->answer(1);
        w->cb_add_clicked();
        QTest::mouseClick(w->cb_back, Qt::LeftButton);
        QVERIFY(w->rb_all->isChecked());
        QVERIFY(!w->ib_save);
        click(3); // clerk1
        prompter->answer(1);
        w->cb_del_clicked();
        // Empties the record of boxes, so that the comparison sees the save alone.
        prompter->clear();
        save();
        QCOMPARE(boxTexts(), (QStringList { "提示信息/是否保存？", "提示信息/数据保存成功！" }));
        QCOMPARE(storedIds(), (QStringList { "admin", "clerk2", "boss" }));
    }

    // Every listed row deleted: nothing left to examine, and the save writes the deletions.
    void everyListedRowDeleted()
    {
        openWindow();
        // Showing the clerks only keeps admin out of the selection. With him in the list,
        // selecting all would have the deletion refused.
        QTest::mouseClick(w->rb_normal, Qt::LeftButton);
        QTest::mouseClick(w->cb_select, Qt::LeftButton);
        prompter->answer(1);
        QTest::mouseClick(w->cb_del, Qt::LeftButton);
        QCOMPARE(w->gb_show->title(), QStringLiteral("数量：0"));
        QVERIFY(!w->cb_select->isEnabled() && !w->cb_del->isEnabled());
        QVERIFY(w->cb_save->isEnabled());
        // No setRow() this time, there being no row left to make current. The save has to skip the
        // checks on the current row and still write the deletion buffer.
        save();
        QCOMPARE(boxTexts().last(), QStringLiteral("提示信息/数据保存成功！"));
        QCOMPARE(storedIds(), (QStringList { "admin", "boss" }));
        QCOMPARE(logEntries().last().cz_lx, QStringLiteral("05"));
        QVERIFY(!w->cb_save->isEnabled());
    }

    // Eleven tips, in the order the window registers them, each with the control's tag.
    void tooltipsRegistered()
    {
        openWindow();
        rt::Tooltip *tips = w->iuo_tooltip->hwndtt();
        QVERIFY(tips);
        const QList<QPair<QString, QString>> expected = { { "dw_show", "用户信息！" },
            { "rb_admin", "查询权限为管理员的用户信息！" }, { "rb_normal", "查询权限为开票员的用户信息！" },
            { "rb_all", "查询全部用户信息！" }, { "cb_select", "选择用户信息！" }, { "cb_add", "增加用户信息！" },
            { "cb_del", "删除用户信息！" }, { "cb_modify", "修改用户信息！" }, { "cb_save", "保存用户信息！" },
            { "cb_back", "返回用户管理！" }, { "cb_exit", "退出用户管理！" } };
        QCOMPARE(tips->toolCount(), int(expected.size()));
        // Each tip is found by its control together with its number, counted from 1 in order of
        // registration. A tip moved in the window's code fails here even if its text is right.
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(tips->toolText(rt::control(w, expected[i].first), i + 1), expected[i].second);
    }

    // With one row selected and another current, the selected one is loaded.
    void modifyLoadsTheSelectedRow()
    {
        openWindow();
        click(3); // clerk1 selected
        // Moves the current row without touching the selection, so the two differ when 修改 is
        // pressed.
        QCOMPARE(w->dw_show->setRow(4), 1);
        prompter->answer(1);
        w->cb_modify_clicked();
        QCOMPARE(w->dw_show->getItemString(1, QStringLiteral("yh_id")), QStringLiteral("clerk1"));
    }

    // The user removed by another workstation before 修改: an empty form that can save nothing, and the count
    // says so.
    void modifyUserGoneMeanwhile()
    {
        openWindow();
        click(3);
        QCOMPARE(inst->exec(QStringLiteral("DELETE FROM QTYHXX WHERE YH_ID = 'clerk1'")), 0);
        prompter->answer(1);
        w->cb_modify_clicked();
        QCOMPARE(w->dw_show->dataObject(), QStringLiteral("d_xtgl_yhxx_register"));
        QCOMPARE(w->dw_show->rowCount(), 0L);
        QCOMPARE(w->gb_show->title(), QStringLiteral("数量：0"));
        QVERIFY(!w->cb_save->isEnabled());
        QVERIFY(!w->ib_modify);
        QVERIFY(w->cb_back->isVisible());
        // Enabled by force to show that the save handler itself stops on the empty form: the
        // question is the last box, with neither a notice nor a log entry after it.
        w->cb_save->setEnabled(true);
        save();
        QCOMPARE(boxTexts().last(), QStringLiteral("提示信息/是否保存？"));
        QCOMPARE(logEntries().size(), 0);
    }

    void placement()
    {
        // Supplies a display of 4000 by 3000 units, so the window's position does not depend on
        // the machine. The conversion to whole pixels rounds, and the tolerance of 5 units below
        // allows for it.
        rt::setDisplayReader([](int *width, int *height) {
            *width = rt::units::toPixelsX(4000);
            *height = rt::units::toPixelsY(3000);
            return true;
        });
        openWindow();
        // The reader is set for the whole program and would otherwise reach later tests. A failed
        // check in openWindow() returns from that helper only, so this line is still executed.
        rt::setDisplayReader(nullptr);
        QVERIFY(qAbs(w->xUnits() - 314) <= 5);
        QVERIFY(qAbs(w->yUnits() - 90) <= 5);
    }

    void noDisplayEnvironment()
    {
        rt::setDisplayReader([](int *, int *) { return false; });
        // The window still opens and becomes active, as openWindow() checks. What is left out is
        // the work after the failed query: no users are loaded and no tooltips registered.
        openWindow();
        rt::setDisplayReader(nullptr);
        QCOMPARE(boxTexts(), QStringList { QStringLiteral("出错信息/不能得到环境参数！") });
        QCOMPARE(w->dw_show->rowCount(), 0L);
        QCOMPARE(w->iuo_tooltip->hwndtt()->toolCount(), 0);
    }

    // Notices and questions with the exclamation icon, errors with the stop sign.
    void boxIcons_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("add") << "add" << QStringList { "E 是否增加？" };
        QTest::newRow("modify several") << "several" << QStringList { "E 是否修改？", "E 请选择一条记录进行修改！" };
        QTest::newRow("delete") << "delete" << QStringList { "E 是否删除当前记录？" };
        QTest::newRow("the signed-in user")
            << "self" << QStringList { "E 是否删除所选记录？", "S 用户ＩＤ：admin 是当登陆前用户" };
        QTest::newRow("save") << "save" << QStringList { "E 是否修改？", "E 是否保存？", "E 数据保存成功！" };
        QTest::newRow("failed save") << "failed" << QStringList { "E 是否修改？", "E 是否保存？", "S 保存数据失败！" };
    }
    void boxIcons()
    {
        QFETCH(QString, action);
        QFETCH(QStringList, shown);
        openWindow();
        prompter->answer(1);
        if (action == QLatin1String("add")) {
            w->cb_add_clicked();
        } else if (action == QLatin1String("several")) {
            click(2);
            click(4, Qt::ControlModifier);
            w->cb_modify_clicked();
        } else if (action == QLatin1String("delete")) {
            click(3);
            w->cb_del_clicked();
        } else if (action == QLatin1String("self")) {
            w->cb_select_clicked();
            w->cb_del_clicked();
        } else {
            // Shared by "save" and "failed". The table is dropped after the form has loaded, so
            // the loading succeeds and the save is the step that meets the error.
            click(3);
            w->cb_modify_clicked();
            typeInto("yh_mc", QStringLiteral("开票员甲"));
            if (action == QLatin1String("failed"))
                QCOMPARE(inst->exec(QStringLiteral("DROP TABLE QTYHXX")), 0);
            save();
        }
        QCOMPARE(boxIconsShown(), shown);
    }

    // A password set up longer than the form's 8 bytes can be shortened by Backspace, and is saved so.
    void longPasswordShortened()
    {
        QVERIFY(inst->addUser("u1", "长口令", "0123456789ab", "2", "0", 10, 5));
        openWindow();
        // indexOf() counts from 0 and rows from 1. A missing id gives -1 and so row 0, which the
        // next check catches.
        const long row = listedIds().indexOf(QStringLiteral("u1")) + 1;
        QVERIFY(row > 0);
        click(row);
        prompter->answer(1);
        w->cb_modify_clicked();
        // Loading does not cut the password: the limit of 8 applies to typing, and all 12
        // characters are in the form.
        QCOMPARE(w->dw_show->getItemString(1, QStringLiteral("yh_kl")), QStringLiteral("0123456789ab"));
        auto *kl = qobject_cast<QLineEdit *>(editorOf("yh_kl"));
        QVERIFY(kl);
        kl->setFocus();
        // Puts the cursor at the end and drops any selection, so that each Backspace removes one
        // character instead of the whole text.
        kl->end(false);
        // Four off twelve leaves the 8 the limit allows, so the "8" typed next is refused and the
        // text stays as it is.
        for (int i = 0; i < 4; ++i)
            typing::press(kl, Qt::Key_Backspace);
        QCOMPARE(w->dw_show->getText(), QStringLiteral("01234567"));
        typing::type(kl, QStringLiteral("8"));
        QCOMPARE(w->dw_show->getText(), QStringLiteral("01234567"));
        QVERIFY(w->cb_save->isEnabled());
        save();
        QCOMPARE(boxTexts().last(), QStringLiteral("提示信息/数据保存成功！"));
        Row r;
        QVERIFY(stored(QStringLiteral("u1"), &r));
        QString plain = r.kl;
        QVERIFY(f_cipher_des(plain));
        QCOMPARE(plain, QStringLiteral("01234567"));
    }

private:
    // Declared under plain private and not among the private slots, because QtTest runs each
    // private slot without arguments as a test.
    static bool w_public_show_open();
    static bool testenv_backend_is_pg();
};

bool tst_w_xtgl_yhxx::w_public_show_open()
{
    return w_public_show::shown() != nullptr;
}

bool tst_w_xtgl_yhxx::testenv_backend_is_pg()
{
    return testenv::backend() == QLatin1String("pg");
}

// Supplies main() with a QApplication. The class with Q_OBJECT is defined in a source file and not
// in a header, so the output of moc has to be included after it.
QTEST_MAIN(tst_w_xtgl_yhxx)
#include "tst_w_xtgl_yhxx.moc"
