/*
 * Runs the operation log window against a fresh test installation: querying, selecting, sorting,
 * deleting, saving, backing up to a text file and restoring from it. init() builds the
 * installation and signs in through the globals; a test then stores entries, opens the window and
 * drives it by handlers, mouse events or typed keys. Answers to boxes and folder dialogs are
 * queued in the prompter before the action that asks for them, and the recorded boxes are read
 * afterwards. Stored entries are compared as export text read over a separate connection.
 */
#include "globals/globals.h"
#include "runtime/dw/control.h"
#include "runtime/files/path.h"
#include "runtime/text/gbk.h"
#include "runtime/ui/application.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/messagebox.h"
#include "runtime/ui/tooltip.h"
#include "runtime/ui/units.h"
#include "runtime/ui/window.h"
#include "shared/objects/uo_tooltip.h"
#include "support/latefifo.h"
#include "support/screenshot.h"
#include "support/testenv.h"
#include "support/testinstall.h"
#include "support/typing.h"
#include "windows/kit/w_public_show.h"
#include "windows/oplog/w_xtgl_rzgl.h"
#include "windows/registry.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using testinstall::TestInstall;

namespace {

// One row of the log table. The members follow the column order of the INSERT in add(), so a
// braced list reads like the stored row.
struct Entry
{
    QString sj; // "yyyy-MM-dd HH:mm:ss.zzz"
    qint64 jsq;
    QString id, lx, cz, ym, bm, jg;
};

// The text has to match the whole pattern: without the milliseconds the result is an invalid
// QDateTime.
QDateTime at(const QString &text)
{
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

} // namespace

// The operation log on a fresh installation, signed in as the administrator "admin"; every box and folder
// dialog answered by the scripted prompter.
class tst_w_xtgl_rzgl : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestInstall> inst;
    std::unique_ptr<rt::ScriptedPrompter> prompter;
    std::unique_ptr<QTemporaryDir> folder;
    // A QPointer turns null when the window is destroyed, so cleanup() can tell whether there is
    // still a window to close.
    QPointer<w_xtgl_rzgl> w;

    // Tells the PostgreSQL back-end from the other one, for tests whose triggers or constraints
    // need different SQL.
    bool pg() const { return testenv::backend() == QLatin1String("pg"); }

    // Stores the entry by direct SQL, past the window, so it leaves no log entry of its own.
    void add(const Entry &e)
    {
        QCOMPARE(inst->exec(QStringLiteral("INSERT INTO QTXTRZGL (RZ_SJ, RZ_JSQ, YH_ID, YH_LX, CZ_LX, CZ_YM, CZ_BM, "
                                           "CZ_JG) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                     { at(e.sj), e.jsq, e.id, e.lx, e.cz, e.ym, e.bm, e.jg }),
            0);
    }
    // A small log of 2020: two users whose ids share "adm", both types, several operations.
    void addFixture()
    {
        for (const Entry &e : fixture())
            add(e);
    }
    static QList<Entry> fixture()
    {
        return {
            { "2020-03-01 00:00:00.000", 1, "admin", "1", "01", "登录", "QTYHXX", "登陆成功" },
            { "2020-03-05 12:00:00.000", 2, "admin", "1", "05", "用户管理", "QTYHXX", "用户信息更改成功！" },
            { "2020-03-05 12:00:00.000", 3, "kpy01", "2", "03", "发票开具", "QTFPXX", "开具成功" },
            { "2020-03-10 23:59:59.999", 4, "sysadm", "1", "09", "日志管理", "QTXTRZGL", "日志记录删除失败！" },
            { "2020-03-11 00:00:00.000", 5, "Admin", "1", "02", "退出", "QTYHXX", "退出成功" },
            // Without a user id: no pattern lists it.
            { "2020-03-12 00:00:00.000", 6, QString(), "1", "09", "开票", "QTFPXX", "无用户" },
        };
    }
    // The whole table as the list reads it, in its order: every value in the export's text form.
    QByteArray table(const QString &from = "1900-01-01 00:00:00.000", const QString &to = "2999-12-31 23:59:59.999",
        const QString &pattern = "%")
    {
        // Reads through the window's own data object, so the text can be compared byte for byte
        // with exportText() of the window's list.
        rt::dw::Control dw;
        dw.setDataObject(QStringLiteral("d_xtgl_rzgl"));
        rt::Transaction t;
        inst->db().connect(t);
        dw.setTransObject(&t);
        // "0" and "00" stand for every user type and every operation. The pattern "%" matches any
        // user id except null, so the fixture's sixth entry is missing and a full fixture gives
        // five lines.
        dw.retrieve({ at(from), at(to), pattern, QStringLiteral("0"), QStringLiteral("00") });
        return dw.exportText();
    }
    // The bounds enclose the year of the fixture. Entries that the window logs while a test runs
    // carry the current time and fall outside, so they do not disturb a before and after
    // comparison.
    QByteArray fixtureTable() { return table("2020-01-01 00:00:00.000", "2020-12-31 23:59:59.999"); }
    // Lists what the window itself has logged, oldest first, as "code result", for instance "06
    // 日志记录删除成功！". The limit at the end of 2020 leaves the fixture out.
    QStringList logCodes()
    {
        rt::Transaction t;
        inst->db().connect(t);
        QStringList codes;
        qint64 n = 0;
        t.selectInto(
            QStringLiteral("SELECT count(*) FROM QTXTRZGL WHERE RZ_SJ > ?"), { at("2020-12-31 23:59:59.999") }, { &n });
        // selectInto fills variables from a single row, so the entries are fetched one by one by
        // offset. The order by time and counter keeps the offsets stable between the calls.
        for (qint64 i = 0; i < n; ++i) {
            QString code, result;
            t.selectInto(QStringLiteral("SELECT CZ_LX, CZ_JG FROM QTXTRZGL WHERE RZ_SJ > ? ORDER BY RZ_SJ, RZ_JSQ "
                                        "LIMIT 1 OFFSET ?"),
                { at("2020-12-31 23:59:59.999"), i }, { &code, &result });
            codes << code + QLatin1Char(' ') + result;
        }
        return codes;
    }
    void openWindow()
    {
        rt::Window *opened = nullptr;
        // Opens the window by its class name, which works because initTestCase() has registered
        // the classes.
        QCOMPARE(rt::open(QStringLiteral("w_xtgl_rzgl"), nullptr, &opened), 1);
        w = qobject_cast<w_xtgl_rzgl *>(opened);
        QVERIFY(w);
        // Several tests check or use the keyboard focus, which needs an active window.
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
    }
    // Writes the form's items directly, past its editors. A null QVariant leaves a field without a
    // value; what is not passed becomes user admin, every type and every operation.
    void setQuery(const QVariant &from, const QVariant &to, const QVariant &id = QString("admin"),
        const QVariant &lx = QString("0"), const QVariant &cz = QString("00"))
    {
        w->dw_query->setItem(1, QStringLiteral("qtxtrzgl_rz_sj"), from);
        w->dw_query->setItem(1, QStringLiteral("qtxtrzgl_rz_sj_1"), to);
        w->dw_query->setItem(1, QStringLiteral("qtxtrzgl_yh_id"), id);
        w->dw_query->setItem(1, QStringLiteral("qtxtrzgl_yh_lx"), lx);
        w->dw_query->setItem(1, QStringLiteral("qtxtrzgl_cz_lx"), cz);
    }
    // Queries the whole fixture year for every user.
    void queryAll()
    {
        // The empty id lists every user. The end is given as midnight of 31 December, yet the
        // query covers that whole day, as the "one day" case of queryFilters shows.
        setQuery(QDateTime(QDate(2020, 1, 1), QTime(0, 0)), QDateTime(QDate(2020, 12, 31), QTime(0, 0)), QString(""));
        // Queued before the handler runs, because the question is asked and answered inside the
        // call.
        prompter->answer(1);
        w->cb_query_clicked();
    }
    // The fixture's counters differ from each other, so this list names both the rows shown and
    // their order.
    QList<qint64> counters() const
    {
        QList<qint64> c;
        for (long r = 1; r <= w->dw_show->rowCount(); ++r)
            c << qint64(w->dw_show->getItemNumber(r, QStringLiteral("rz_jsq")));
        return c;
    }
    // getSelectedRow(r) finds the next selected row after r, so the walk starts from 0 and ends
    // when 0 comes back.
    QList<long> selectedRows() const
    {
        QList<long> rows;
        for (long r = w->dw_show->getSelectedRow(0); r > 0; r = w->dw_show->getSelectedRow(r))
            rows << r;
        return rows;
    }
    // Clicks the middle of the row's yh_id cell; rows count from 1.
    void click(long row, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        const QPoint p = w->dw_show->objectRect(QStringLiteral("yh_id"), row).center();
        QTest::mouseClick(w->dw_show->viewport(), Qt::LeftButton, mods, p);
    }
    // Row 0 addresses the header, where a click sorts the list and does not select.
    void clickHeader(const char *name)
    {
        const QPoint p = w->dw_show->objectRect(QLatin1String(name), 0).center();
        QTest::mouseClick(w->dw_show->viewport(), Qt::LeftButton, Qt::NoModifier, p);
    }
    void save()
    {
        prompter->answer(1);
        w->cb_save_clicked();
    }
    // Back-up and restore both use this fixed file name and ask only for the folder.
    QString backupPath() const { return folder->path() + QStringLiteral("/系统日志.txt"); }
    // Two answers are needed, in the order in which they are asked for: Yes to the question, then
    // the folder.
    void backup()
    {
        prompter->answer(1);
        prompter->answerFolder(1, QDir::toNativeSeparators(folder->path()));
        w->cb_backup_clicked();
    }
    // The same two answers as in backup(); the folder is the one that backup() or writeBackup()
    // has filled.
    void restoreFromFolder()
    {
        prompter->answer(1);
        prompter->answerFolder(1, QDir::toNativeSeparators(folder->path()));
        w->cb_restore_clicked();
    }
    // Writes raw bytes without any conversion, so a test can supply content that is not valid GBK.
    // The file closes at the end of the function, so the window then reads it complete.
    void writeBackup(const QByteArray &bytes)
    {
        QFile f(backupPath());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(bytes), bytes.size());
    }
    // Finds the editor by the position of its column, as the child widget under the middle of the
    // column's rectangle. In a combo box that child can be the inner line edit; the step up to the
    // parent then returns the combo box itself. The result is null where no editor lies there.
    QWidget *queryField(const char *column) const
    {
        const QRect r = w->dw_query->objectRect(QLatin1String(column), 1);
        QWidget *e = w->dw_query->viewport()->childAt(r.center());
        if (e && qobject_cast<QComboBox *>(e->parentWidget()))
            e = e->parentWidget();
        return e;
    }
    // The pointer onto the middle of an object of the query form, into its editor where it has one. Sent
    // through the window: moving the real pointer reaches an X display's windows only some time later.
    void moveOverQuery(const QString &object)
    {
        const QRect r = w->dw_query->objectRect(object, 1);
        QWidget *target = w->dw_query->viewport();
        QWidget *top = target->window();
        QTest::mouseMove(top->windowHandle(), target->mapTo(top, r.center()));
        QCoreApplication::processEvents();
    }
    // The boxes shown, each as its icon's letter (E exclamation, S stop sign, I information, Q question) and its
    // text up to the first comma.
    QStringList boxIconsShown() const
    {
        QStringList shown;
        for (const rt::BoxRequest &b : prompter->boxes) {
            const char *letter = b.icon == rt::Icon::Exclamation ? "E"
                : b.icon == rt::Icon::StopSign                   ? "S"
                : b.icon == rt::Icon::Information                ? "I"
                                                                 : "Q";
            // An Exclamation box with "系统日志.txt 导入失败，空文件 ！" becomes "E 系统日志.txt 导入失败". The cut at
            // the full-width comma keeps the changing reason out of the comparison.
            shown << QLatin1String(letter) + u' ' + b.text.section(u'，', 0, 0);
        }
        return shown;
    }
    QWidget *focus() const { return QApplication::focusWidget(); }
    // The focus usually sits on an editor inside the form, so a widget below dw_query counts as
    // well.
    bool focusInQuery() const { return focus() && (focus() == w->dw_query || w->dw_query->isAncestorOf(focus())); }
    // The state after a restore that failed: the list is empty, no deletion is pending, the count
    // is 0, and the buttons that need rows or changes are off.
    void verifyRestoredEmpty()
    {
        QCOMPARE(w->dw_show->rowCount(), 0L);
        QCOMPARE(w->dw_show->deletedCount(), 0L);
        QCOMPARE(w->st_result->text(), QStringLiteral("0"));
        for (QWidget *b : std::initializer_list<QWidget *> { w->cb_select, w->cb_del, w->cb_save, w->cb_backup })
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
    }

private Q_SLOTS:
    // Once for the whole run: rt::open() finds the window class by name.
    void initTestCase() { veldapages::registerClasses(); }

    void init()
    {
        // The runtime and the globals outlive a single test, so both go back to their starting
        // state before the installation is built.
        rt::resetApplication();
        resetGlobals();
        inst = std::make_unique<TestInstall>();
        TESTINSTALL_VERIFY(*inst);
        QCOMPARE(inst->activate(), 0);
        QVERIFY(inst->addUser("admin", "管理员甲", "adm1", "1", "1", 10, 5));
        QVERIFY(inst->addUser("kpy01", "李开票", "k01", "2", "0", 20, 7));
        // The sign-in is set directly in the globals. gs_yh_id reappears as the default user in
        // the query form, and gs_isenter "1" lets Enter move between the fields.
        gs_yh_id = QStringLiteral("admin");
        gs_yh_lx = QStringLiteral("1");
        gs_isenter = QStringLiteral("1");
        prompter = std::make_unique<rt::ScriptedPrompter>();
        folder = std::make_unique<QTemporaryDir>();
        gb_exit = false;
    }

    void cleanup()
    {
        // The clock is set through a static function, so a fixed date would otherwise stay in
        // force for the following tests.
        w_xtgl_rzgl::setClock(nullptr);
        if (w) {
            gb_exit = false;
            // The window goes first, while its connection and its installation still exist; the
            // connection is then closed before the installation is removed.
            w->closeWindow();
            delete w;
        }
        prompter.reset();
        sqlca.disconnect();
        inst.reset();
    }

    // The start date is the first day of the current month, so the rows take the first month, the
    // last month, and a day on which start and end coincide.
    void openDefaults_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("first");
        QTest::newRow("January") << QDate(2027, 1, 19) << "2027-01-01";
        QTest::newRow("first day of a month") << QDate(2026, 8, 1) << "2026-08-01";
        QTest::newRow("December") << QDate(2026, 12, 31) << "2026-12-01";
    }
    void openDefaults()
    {
        QFETCH(QDate, today);
        QFETCH(QString, first);
        // The date is captured by value: cleanup() takes the clock away only after this function
        // and its locals are gone.
        w_xtgl_rzgl::setClock([today] { return today; });
        openWindow();
        QCOMPARE(w->windowTitle(), QStringLiteral("日志管理"));
        rt::dw::Control *q = w->dw_query;
        QCOMPARE(q->rowCount(), 1L);
        // With today at 2027-01-19 the form opens with 2027-01-01 to 2027-01-19, both at midnight.
        QCOMPARE(q->getItemDateTime(1, QStringLiteral("qtxtrzgl_rz_sj")),
            QDateTime(QDate::fromString(first, Qt::ISODate), QTime(0, 0)));
        QCOMPARE(q->getItemDateTime(1, QStringLiteral("qtxtrzgl_rz_sj_1")), QDateTime(today, QTime(0, 0)));
        QCOMPARE(q->getItemString(1, QStringLiteral("qtxtrzgl_yh_id")), QStringLiteral("admin"));
        QCOMPARE(q->getItemString(1, QStringLiteral("qtxtrzgl_yh_lx")), QStringLiteral("0"));
        QCOMPARE(q->getItemString(1, QStringLiteral("qtxtrzgl_cz_lx")), QStringLiteral("00"));
        // The item holds the code "0", while the form shows the text that belongs to it.
        QCOMPARE(q->displayText(1, QStringLiteral("qtxtrzgl_yh_lx")), QStringLiteral("全  部"));
        // The item holds a date and time, but its editor shows the date alone.
        QCOMPARE(qobject_cast<QLineEdit *>(queryField("qtxtrzgl_rz_sj"))->text(), first);
        QCOMPARE(w->st_result->text(), QStringLiteral("0"));
        QCOMPARE(w->dw_show->rowCount(), 0L);
        for (QWidget *b : std::initializer_list<QWidget *> { w->cb_select, w->cb_del, w->cb_save, w->cb_backup })
            QVERIFY(!b->isEnabled());
        for (QWidget *b : std::initializer_list<QWidget *> { w->cb_query, w->cb_restore, w->cb_exit })
            QVERIFY(b->isEnabled());
        QVERIFY(focusInQuery());
        QCOMPARE(w->ii_sorttype, qint16(1));
        // One tip for each of the ten controls in the table below.
        QCOMPARE(w->iuo_tooltip->hwndtt()->toolCount(), 10);
        // The query form is registered first and so has id 1. Its tip is the one that later
        // changes with the column under the pointer.
        QCOMPARE(w->ii_id_query, 1);
        // Each control's tag is its tip, registered in this order.
        const QList<std::pair<const char *, QString>> tips = {
            { "dw_query", "请输入查询条件！" },
            { "dw_show", "查询结果（双击删除当前记录）！" },
            { "st_result", "查询操作日志结果条数！" },
            { "cb_query", "查询操作日志！" },
            { "cb_select", "选择日志记录！" },
            { "cb_del", "删除日志记录！" },
            { "cb_save", "保存日志！" },
            { "cb_backup", "备份日志！" },
            { "cb_restore", "恢复日志！" },
            { "cb_exit", "退出日志管理！" },
        };
        // Tip ids count from 1 and the table from 0, so id 1 belongs to tips[0], the query form.
        for (int id = 1; id <= int(tips.size()); ++id)
            QCOMPARE(w->iuo_tooltip->hwndtt()->toolText(rt::control(w, QLatin1String(tips[id - 1].first)), id),
                tips[id - 1].second);
        QCOMPARE(prompter->boxes.size(), 0);
        // The tab sequence: the list is reached by the mouse only.
        QList<QWidget *> chain;
        for (const char *name :
            { "dw_query", "cb_query", "cb_select", "cb_del", "cb_save", "cb_backup", "cb_restore", "cb_exit" })
            chain << rt::control(w, QLatin1String(name));
        // Each control must come strictly later than the one before it, which is enough to fix the
        // sequence without fixing the numbers.
        for (int i = 1; i < chain.size(); ++i)
            QVERIFY(rt::tabOrderOf(chain[i - 1]) < rt::tabOrderOf(chain[i]));
        QCOMPARE(rt::tabOrderOf(w->dw_show), 0);
    }

    void queryFilters_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("lx");
        QTest::addColumn<QString>("cz");
        QTest::addColumn<QList<qint64>>("listed");
        // Newest first; entries of one time stamp, the higher counter first.
        QTest::newRow("every entry") << ""
                                     << ""
                                     << ""
                                     << "0"
                                     << "00" << QList<qint64> { 5, 4, 3, 2, 1 };
        // Entry 1 lies exactly on the first midnight and entry 4 on 23:59:59.999 of the last day;
        // both belong to the range. Entry 5, one millisecond after entry 4, does not.
        QTest::newRow("midnight and the last millisecond of the range") << "2020-03-01"
                                                                        << "2020-03-10"
                                                                        << ""
                                                                        << "0"
                                                                        << "00" << QList<qint64> { 4, 3, 2, 1 };
        // Start and end are the same date, yet the two entries at noon are listed: the end date
        // covers its whole day. They share one time stamp, so counter 3 stands before 2.
        QTest::newRow("one day") << "2020-03-05"
                                 << "2020-03-05"
                                 << ""
                                 << "0"
                                 << "00" << QList<qint64> { 3, 2 };
        // The blanks go first, leaving "adm". It is contained in admin (2 and 1) and sysadm (4),
        // but not in "Admin" (5), whose capital letter counts.
        QTest::newRow("ids containing, blanks trimmed; case counts") << ""
                                                                     << ""
                                                                     << "  adm "
                                                                     << "0"
                                                                     << "00" << QList<qint64> { 4, 2, 1 };
        // "_" matches any one character, so "d_i" finds the "dmi" in admin and Admin. sysadm ends
        // after "dm" and is not listed.
        QTest::newRow("pattern characters keep their meaning") << ""
                                                               << ""
                                                               << "d_i"
                                                               << "0"
                                                               << "00" << QList<qint64> { 5, 2, 1 };
        // The backslash must not act as an escape character: as plain text it occurs in none of
        // the ids, so the list is empty and the query does not fail.
        QTest::newRow("a backslash is itself") << ""
                                               << ""
                                               << "\\"
                                               << "0"
                                               << "00" << QList<qint64> {};
        QTest::newRow("clerks") << ""
                                << ""
                                << ""
                                << "2"
                                << "00" << QList<qint64> { 3 };
        QTest::newRow("one operation") << ""
                                       << ""
                                       << ""
                                       << "0"
                                       << "09" << QList<qint64> { 4 };
        // queryFilters() turns the empty type and operation into null items, which must list the
        // same entries as "0" and "00".
        QTest::newRow("null types list all") << ""
                                             << ""
                                             << ""
                                             << ""
                                             << "" << QList<qint64> { 5, 4, 3, 2, 1 };
        QTest::newRow("nothing matches") << "2020-04-01"
                                         << "2020-12-31"
                                         << ""
                                         << "0"
                                         << "00" << QList<qint64> {};
    }
    void queryFilters()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, id);
        QFETCH(QString, lx);
        QFETCH(QString, cz);
        QFETCH(QList<qint64>, listed);
        addFixture();
        openWindow();
        // An empty text stands for a date field without a value, which leaves that side of the
        // range open.
        auto date = [](const QString &d) {
            return d.isEmpty() ? QVariant() : QVariant(QDateTime(QDate::fromString(d, Qt::ISODate), QTime(0, 0)));
        };
        setQuery(date(from), date(to), id, lx.isEmpty() ? QVariant() : QVariant(lx),
            cz.isEmpty() ? QVariant() : QVariant(cz));
        prompter->answer(1);
        // A real mouse click, so the button's connection to its handler is covered too.
        QTest::mouseClick(w->cb_query, Qt::LeftButton);
        // The question is the only box, also when nothing matches.
        QCOMPARE(prompter->shown(), QStringList { QStringLiteral("提示信息 / 是否查询？") });
        QCOMPARE(counters(), listed);
        QCOMPARE(w->st_result->text(), QString::number(listed.size()));
        for (QWidget *b : std::initializer_list<QWidget *> { w->cb_select, w->cb_del, w->cb_backup })
            QCOMPARE(b->isEnabled(), !listed.isEmpty());
        // A fresh list has no change to write, so the save button stays off.
        QVERIFY(!w->cb_save->isEnabled());
        // The trimmed id is written back into the form: "  adm " reads "adm" after the query.
        QCOMPARE(w->dw_query->getItemString(1, QStringLiteral("qtxtrzgl_yh_id")), rt::gbk::trim(id));
        // The empty dates stay empty in the form.
        QCOMPARE(w->dw_query->getItem(1, QStringLiteral("qtxtrzgl_rz_sj")).isNull(), from.isEmpty());
        QVERIFY(!w_public_show::shown());
    }

    void queryRefusedOrFailed()
    {
        addFixture();
        openWindow();
        queryAll();
        QCOMPARE(w->st_result->text(), QStringLiteral("5"));
        // Selects all rows first, so that the refused queries below have a selection, a current
        // row and a caption that they must leave alone.
        QTest::mouseClick(w->cb_select, Qt::LeftButton);
        QCOMPARE(w->cb_select->text(), QStringLiteral("取消[&C]"));

        // No: only the focus moves.
        w->cb_exit->setFocus();
        prompter->answer(2);
        w->cb_query_clicked();
        QVERIFY(focusInQuery());
        QCOMPARE(w->st_result->text(), QStringLiteral("5"));

        // The start after the end: the box, the start date current, nothing else changed.
        setQuery(QDateTime(QDate(2020, 3, 2), QTime(0, 0)), QDateTime(QDate(2020, 3, 1), QTime(0, 0)));
        // Moves the current column away from the start date, so that finding it there afterwards
        // is the work of the refusal.
        w->dw_query->setColumn(QStringLiteral("qtxtrzgl_cz_lx"));
        prompter->clear();
        prompter->answer(1);
        w->cb_query_clicked();
        QCOMPARE(prompter->shown(),
            (QStringList { QStringLiteral("提示信息 / 是否查询？"),
                QStringLiteral("错误信息 / 开票起始日期晚于开票终止日期！") }));
        QCOMPARE(prompter->boxes.last().icon, rt::Icon::StopSign);
        QCOMPARE(w->dw_query->getColumnName(), QStringLiteral("qtxtrzgl_rz_sj"));
        QCOMPARE(focus(), queryField("qtxtrzgl_rz_sj"));
        QCOMPARE(w->dw_show->rowCount(), 5L);
        QCOMPARE(selectedRows().size(), 5);
        QCOMPARE(w->il_currow, 5L);
        // An empty start counts as 1950-01-01.
        setQuery(QVariant(), QDateTime(QDate(1949, 12, 31), QTime(0, 0)));
        // The end, 1949-12-31, is one day before the date that an empty start counts as, so the
        // range is reversed.
        prompter->clear();
        prompter->answer(1);
        w->cb_query_clicked();
        QCOMPARE(prompter->shown().last(), QStringLiteral("错误信息 / 开票起始日期晚于开票终止日期！"));

        // A retrieval the database refuses: -1, no box, the buttons off, the selection state cleared.
        QCOMPARE(inst->exec(QStringLiteral("DROP TABLE QTXTRZGL")), 0);
        setQuery(QVariant(), QVariant(), QString(""));
        prompter->clear();
        prompter->answer(1);
        w->cb_query_clicked();
        QCOMPARE(prompter->shown(), QStringList { QStringLiteral("提示信息 / 是否查询？") });
        // The field shows the return value of the retrieval, which is -1 on failure, and not a
        // number of rows.
        QCOMPARE(w->st_result->text(), QStringLiteral("-1"));
        QCOMPARE(w->cb_select->text(), QStringLiteral("全选[&A]"));
        QCOMPARE(w->il_currow, 0L);
        QVERIFY(!w->ib_clicked);
        for (QWidget *b : std::initializer_list<QWidget *> { w->cb_select, w->cb_del, w->cb_backup })
            QVERIFY(!b->isEnabled());
        QVERIFY(!w_public_show::shown());
    }

    void selection()
    {
        addFixture();
        openWindow();
        // An empty list: the button moves the focus and changes nothing else.
        w->cb_exit->setFocus();
        w->cb_select_clicked();
        QVERIFY(focusInQuery());
        QCOMPARE(w->cb_select->text(), QStringLiteral("全选[&A]"));
        QCOMPARE(w->il_currow, 0L);

        queryAll();
        // A plain click selects its row but sets no anchor: il_currow stays 0. The Shift+click on
        // row 4 therefore finds nothing to extend from, selects row 4 alone and makes it the
        // anchor.
        click(1);
        click(4, Qt::ShiftModifier);
        QCOMPARE(selectedRows(), QList<long> { 4 });
        QCOMPARE(w->il_currow, 4L);
        // Now the anchor is 4, so the range runs upward from 4 to 2.
        click(2, Qt::ShiftModifier);
        QCOMPARE(selectedRows(), (QList<long> { 2, 3, 4 }));
        // Ctrl toggles the one row and leaves the others, which takes 3 out of 2, 3, 4.
        click(3, Qt::ControlModifier);
        QCOMPARE(selectedRows(), (QList<long> { 2, 4 }));
        QCOMPARE(w->cb_select->text(), QStringLiteral("取消[&C]"));
        // A plain click replaces the selection and drops the anchor and ib_clicked. The next
        // Shift+click would again start from nothing.
        click(5);
        QCOMPARE(selectedRows(), QList<long> { 5 });
        QCOMPARE(w->il_currow, 0L);
        QVERIFY(!w->ib_clicked);

        // 取消 deselects everything and moves the focus to the query form first.
        w->cb_exit->setFocus();
        // The caption still reads 取消 from the earlier clicks, so this press deselects; the one
        // after it finds 全选 and selects all.
        QTest::mouseClick(w->cb_select, Qt::LeftButton);
        QCOMPARE(selectedRows(), QList<long> {});
        QCOMPARE(w->cb_select->text(), QStringLiteral("全选[&A]"));
        QVERIFY(focusInQuery());
        QTest::mouseClick(w->cb_select, Qt::LeftButton);
        QCOMPARE(selectedRows().size(), 5);
        // Selecting everything leaves the last row as the current one.
        QCOMPARE(w->il_currow, 5L);
        QVERIFY(w->ib_clicked);

        // A header press keeps the selection; 序号 orders nothing but turns the direction.
        const QList<qint64> before = counters();
        // The header has no column behind it, so the rows stay, but the direction goes from 1 to 2
        // and the next header sorts descending.
        clickHeader("t_serial");
        QCOMPARE(counters(), before);
        QCOMPARE(w->ii_sorttype, qint16(2));
        QCOMPARE(selectedRows().size(), 5);
        QCOMPARE(w->is_clickedtitle, QStringLiteral(""));
        QCOMPARE(w->dw_show->describe(QStringLiteral("t_serial.Border")), QStringLiteral("6"));
        // From 5 4 3 2 1 the ids sort to sysadm (4), kpy01 (3), admin (2 and 1, still in that
        // order) and Admin (5), because "A" has a smaller byte value than "a".
        clickHeader("yh_id_t"); // descending now, by bytes: "Admin" last; equal ids keep their order
        QCOMPARE(counters(), (QList<qint64> { 4, 3, 2, 1, 5 }));
        QCOMPARE(w->ii_sorttype, qint16(1));
    }

    void deleteAndSave()
    {
        addFixture();
        openWindow();
        queryAll(); // 5 4 3 2 1
        // Nothing selected: the current row is asked about.
        w->dw_show->setRow(2);
        w->cb_exit->setFocus();
        prompter->answer(1);
        QTest::mouseClick(w->cb_del, Qt::LeftButton);
        QCOMPARE(prompter->shown().last(), QStringLiteral("提示信息 / 是否删除当前记录？"));
        QCOMPARE(counters(), (QList<qint64> { 5, 3, 2, 1 }));
        QCOMPARE(w->st_result->text(), QStringLiteral("4"));
        QVERIFY(focusInQuery());
        QVERIFY(w->cb_save->isEnabled());

        // A double-click deletes its row alone, whatever was selected.
        click(1);
        click(3, Qt::ControlModifier);
        prompter->answer(1);
        QTest::mouseDClick(w->dw_show->viewport(), Qt::LeftButton, Qt::NoModifier,
            w->dw_show->objectRect(QStringLiteral("yh_id"), 4).center());
        QCOMPARE(prompter->shown().last(), QStringLiteral("提示信息 / 是否删除当前记录？"));
        QCOMPARE(counters(), (QList<qint64> { 5, 3, 2 }));

        // Several, answered No: nothing removed, nothing selected.
        QTest::mouseClick(w->cb_select, Qt::LeftButton);
        // The answer No also clears the selection and sets the caption back, so a second press on
        // delete would ask about the current row.
        prompter->answer(2);
        w->cb_del_clicked();
        QCOMPARE(prompter->shown().last(), QStringLiteral("提示信息 / 是否删除所选记录？"));
        QCOMPARE(counters().size(), 3);
        QCOMPARE(selectedRows(), QList<long> {});
        QCOMPARE(w->cb_select->text(), QStringLiteral("全选[&A]"));
        // The export has one line per entry: the table still holds five, while the list is down to
        // three.
        QCOMPARE(fixtureTable().count('\n'), 5); // nothing written before the save

        prompter->clear();
        save();
        QCOMPARE(prompter->shown(),
            (QStringList { QStringLiteral("提示信息 / 是否保存？"), QStringLiteral("提示信息 / 数据保存成功！") }));
        QCOMPARE(fixtureTable().count('\n'), 3);
        // Two deletions, one save, one log entry: the log records the save and not each row.
        QCOMPARE(logCodes(), QStringList { QStringLiteral("06 日志记录删除成功！") });
        QVERIFY(!w->cb_save->isEnabled());
        QCOMPARE(counters(), (QList<qint64> { 5, 3, 2 }));

        // A query drops unsaved deletions; a save then writes nothing and still reports success.
        click(1);
        prompter->answer(1);
        w->cb_del_clicked();
        queryAll();
        QCOMPARE(counters(), (QList<qint64> { 5, 3, 2 }));
        // The button stays on after the query even though no deletion is pending any more, so the
        // save below has nothing to write.
        QVERIFY(w->cb_save->isEnabled());
        prompter->clear();
        save();
        QCOMPARE(prompter->shown().last(), QStringLiteral("提示信息 / 数据保存成功！"));
        QCOMPARE(fixtureTable().count('\n'), 3);
        QCOMPARE(logCodes().last(), QStringLiteral("06 日志记录删除成功！"));

        // Every row deleted: the buttons that need rows go off.
        QTest::mouseClick(w->cb_select, Qt::LeftButton);
        prompter->answer(1);
        w->cb_del_clicked();
        QCOMPARE(w->st_result->text(), QStringLiteral("0"));
        for (QWidget *b : std::initializer_list<QWidget *> { w->cb_select, w->cb_del, w->cb_backup })
            QVERIFY(!b->isEnabled());
        // The deletions still have to be written, so save is the one button of the group that
        // stays on with an empty list.
        QVERIFY(w->cb_save->isEnabled());
    }

    void failedSaveDeletesNothing()
    {
        addFixture();
        // The database refuses one of the two deletions: neither is written.
        if (pg()) {
            // The trigger raises an error for counter 3 alone. For the others it returns OLD,
            // since a BEFORE DELETE trigger that returned null would silently skip the row.
            QCOMPARE(inst->exec(QStringLiteral(
                         "CREATE FUNCTION keep_three() RETURNS trigger AS $$ BEGIN IF OLD.RZ_JSQ = 3 THEN "
                         "RAISE EXCEPTION 'stays'; END IF; RETURN OLD; END $$ LANGUAGE plpgsql")),
                0);
            QCOMPARE(inst->exec(QStringLiteral("CREATE TRIGGER keep_three BEFORE DELETE ON QTXTRZGL FOR EACH ROW "
                                               "EXECUTE FUNCTION keep_three()")),
                0);
        } else {
            // The same rule in SQLite's form: the WHEN clause picks counter 3, and RAISE(ABORT)
            // makes the statement fail.
            QCOMPARE(inst->exec(QStringLiteral("CREATE TRIGGER keep_three BEFORE DELETE ON QTXTRZGL WHEN OLD.RZ_JSQ "
                                               "= 3 BEGIN SELECT RAISE(ABORT, 'stays'); END")),
                0);
        }
        openWindow();
        queryAll();
        // Rows 2 and 3 hold counters 4 and 3. The database would accept the first and refuses the
        // second, so the test shows whether both are undone together.
        click(2);
        click(3, Qt::ControlModifier); // counters 4 and 3
        prompter->answer(1);
        w->cb_del_clicked();
        // Taken after the rows left the list but before the save, so it still holds all five
        // entries.
        const QByteArray before = fixtureTable();
        prompter->clear();
        save();
        QCOMPARE(prompter->shown().last(), QStringLiteral("出错信息 / 保存数据失败！"));
        QCOMPARE(prompter->boxes.last().icon, rt::Icon::StopSign);
        QCOMPARE(fixtureTable(), before);
        // The failure itself is logged although the deletions were rolled back, so that entry has
        // to be written outside the undone work.
        QCOMPARE(logCodes(), QStringList { QStringLiteral("09 日志记录删除失败！") });
        QVERIFY(w->cb_save->isEnabled());
        // Both deletions stay pending and the button stays on, so the user can try the save again.
        QCOMPARE(w->dw_show->deletedCount(), 2L);
        QVERIFY(!w_public_show::shown());
    }

    void backupOfASortedList()
    {
        addFixture();
        openWindow();
        queryAll();
        // By operation code the entries read 01 (1), 02 (5), 03 (3), 05 (2) and 09 (4).
        clickHeader("cz_lx_t"); // ascending by operation: 01 02 03 05 09
        QCOMPARE(counters(), (QList<qint64> { 1, 5, 3, 2, 4 }));
        // Row 3 of the sorted list is counter 3. It is deleted but not saved, so the file must
        // leave it out while the table still has it.
        click(3);
        prompter->answer(1);
        w->cb_del_clicked(); // counter 3 pending
        // An older file lies in the way, so the comparison below also shows that it is replaced
        // and not added to.
        writeBackup("an older back-up\n");
        prompter->clear();
        backup();
        QCOMPARE(prompter->shown(),
            (QStringList { QStringLiteral("提示信息 / 是否备份？"), QStringLiteral("提示信息 / 备份成功！") }));
        QCOMPARE(prompter->folderTitles, QStringList { QStringLiteral("请选择要备份的路径") });
        QFile f(backupPath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The file follows the order on the screen, with tabs between the fields and a line feed
        // after each entry. Milliseconds are written where there are some: entry 4 keeps .999, the
        // others end at the seconds.
        QCOMPARE(rt::gbk::decode(bytes),
            QStringLiteral("2020-03-01 00:00:00\t1\tadmin\t1\t01\t登录\tQTYHXX\t登陆成功\n"
                           "2020-03-11 00:00:00\t5\tAdmin\t1\t02\t退出\tQTYHXX\t退出成功\n"
                           "2020-03-05 12:00:00\t2\tadmin\t1\t05\t用户管理\tQTYHXX\t用户信息更改成功！\n"
                           "2020-03-10 23:59:59.999\t4\tsysadm\t1\t09\t日志管理\tQTXTRZGL\t日志记录删除失败！\n"));
        QCOMPARE(logCodes(), QStringList {}); // a back-up logs nothing
        QVERIFY(w->cb_save->isEnabled());

        // A back-up that fails leaves the earlier file whole: a text GBK cannot hold is refused before writing.
        add({ "2020-06-01 00:00:00.000", 6, "admin", "1", "01", "页", "表", QStringLiteral("笑😀") });
        queryAll();
        prompter->clear();
        backup();
        QCOMPARE(prompter->shown().last(), QStringLiteral("错误信息 / 备份失败！请重试！"));
        QCOMPARE(prompter->boxes.last().icon, rt::Icon::StopSign);
        QFile again(backupPath());
        QVERIFY(again.open(QIODevice::ReadOnly));
        // Compared byte for byte with the first back-up, so an empty or half-written file would be
        // noticed.
        QCOMPARE(again.readAll(), bytes);
        // A folder that is not there.
        prompter->clear();
        prompter->answer(1);
        // The prompter names a folder that was never created, so the file cannot be opened for
        // writing.
        prompter->answerFolder(1, folder->path() + QStringLiteral("/none"));
        w->cb_backup_clicked();
        QCOMPARE(prompter->shown().last(), QStringLiteral("错误信息 / 备份失败！请重试！"));
        // A cancelled dialog, or a blank folder: nothing, no box.
        for (const QString &answer : { QString(), QStringLiteral("   ") }) {
            prompter->clear();
            prompter->answer(1);
            // A null answer stands for the cancelled dialog, which returns 0. The blank one is
            // confirmed with 1 but names no folder.
            prompter->answerFolder(answer.isNull() ? 0 : 1, answer);
            w->cb_backup_clicked();
            QCOMPARE(prompter->shown(), QStringList { QStringLiteral("提示信息 / 是否备份？") });
        }
    }

    void restoreFile_data()
    {
        QTest::addColumn<int>("keptBefore"); // fixture entries still stored when the restore runs
        QTest::addColumn<int>("runs");
        QTest::newRow("into an empty log") << 0 << 1;
        // Two entries are still stored when the file with all five comes in, so the restore has to
        // cope with entries that exist already.
        QTest::newRow("into a log that holds part of it") << 2 << 1;
        QTest::newRow("twice in a row") << 5 << 2;
    }
    void restoreFile()
    {
        QFETCH(int, keptBefore);
        QFETCH(int, runs);
        addFixture();
        openWindow();
        queryAll();
        backup();
        // The expected table is the one behind the back-up. It has five lines, as the entry
        // without a user id is neither listed nor written to the file.
        const QByteArray whole = fixtureTable();
        // Counters up to keptBefore survive: 0 empties the log, 2 keeps entries 1 and 2, and 5
        // keeps all that the file contains.
        QCOMPARE(inst->exec(QStringLiteral("DELETE FROM QTXTRZGL WHERE RZ_JSQ > ?"), { qint64(keptBefore) }), 0);
        // Unsaved deletions in the list are dropped, never written.
        click(1);
        prompter->answer(1);
        w->cb_del_clicked();
        QVERIFY(w->cb_save->isEnabled());
        // The caption is the restore's to leave: 取消 stays, with no row selected, and cancels at the next press.
        QTest::mouseClick(w->cb_select, Qt::LeftButton);
        QCOMPARE(w->cb_select->text(), QStringLiteral("取消[&C]"));
        for (int run = 0; run < runs; ++run) {
            prompter->clear();
            restoreFromFolder();
            QCOMPARE(prompter->shown(),
                (QStringList { QStringLiteral("提示信息 / 是否恢复？"), QStringLiteral("提示信息 / 数据恢复成功！") }));
            QCOMPARE(prompter->folderTitles.last(), QStringLiteral("请选择要恢复数据的路径"));
            // Equal after the second run too: entries that are stored already are not doubled.
            QCOMPARE(fixtureTable(), whole);
        }
        // One entry for each run, with the same text.
        QCOMPARE(logCodes(), QStringList(runs, QStringLiteral("08 日志记录恢复成功！")));
        // The restore's own entries are numbered after every counter it stored (1 to 5), on either database.
        {
            // A scope of its own, so that this extra connection ends before the window goes on
            // working.
            rt::Transaction t;
            inst->db().connect(t);
            qint64 lowest = 0;
            QCOMPARE(t.selectInto(QStringLiteral("SELECT MIN(RZ_JSQ) FROM QTXTRZGL WHERE RZ_SJ > ?"),
                         { at("2020-12-31 23:59:59.999") }, { &lowest }),
                0);
            // The lowest counter among the new entries has to be above 5. A number already used by
            // a restored entry would mean that the numbering had not taken the restored counters
            // into account.
            QVERIFY2(lowest > 5, qPrintable(QString::number(lowest)));
        }
        // The window's list shows the restored table in the same order as a fresh retrieval.
        QCOMPARE(w->dw_show->exportText(), whole);
        QCOMPARE(w->st_result->text(), QStringLiteral("5"));
        QCOMPARE(w->dw_show->deletedCount(), 0L);
        // The rows came in through an import, but they are stored already, so they must not count
        // as new or changed. A later save would otherwise insert them again.
        QCOMPARE(w->dw_show->modifiedCount(), 0L);
        QVERIFY(w->cb_select->isEnabled() && w->cb_del->isEnabled() && w->cb_backup->isEnabled());
        QVERIFY(!w->cb_save->isEnabled());
        QVERIFY(!w_public_show::shown());
        QCOMPARE(w->cb_select->text(), QStringLiteral("取消[&C]"));
        QCOMPARE(selectedRows(), QList<long> {});
        QCOMPARE(w->il_currow, 0L);
        // With 取消 as the caption the press cancels: nothing was selected, so just the caption
        // changes back.
        w->cb_select_clicked();
        QCOMPARE(w->cb_select->text(), QStringLiteral("全选[&A]"));
        QCOMPARE(selectedRows(), QList<long> {});

        // The restored rows carry no change: deleting two and saving deletes exactly those.
        w->dw_show->selectRow(1, true);
        w->dw_show->selectRow(2, true);
        prompter->answer(1);
        w->cb_del_clicked();
        save();
        // Five entries less the two deleted.
        QCOMPARE(fixtureTable().count('\n'), 3);
    }

    void restoreRefusedByTheTable()
    {
        addFixture();
        openWindow();
        // An entry the table refuses by a rule of its own, alike on both back-ends: the import takes it.
        QCOMPARE(inst->exec(pg() ? QStringLiteral("ALTER TABLE QTXTRZGL ADD CONSTRAINT QTXTRZGL_REFUSED "
                                                  "CHECK (CZ_JG <> 'refused')")
                                 : QStringLiteral("CREATE TRIGGER QTXTRZGL_REFUSED BEFORE INSERT ON QTXTRZGL "
                                                  "WHEN NEW.CZ_JG = 'refused' "
                                                  "BEGIN SELECT RAISE(ABORT, 'QTXTRZGL takes no such entry'); END")),
            0);
        // Both lines have a valid form, so the import accepts them and the refusal comes from the
        // database at the second entry. The first must then not remain stored either.
        writeBackup(
            "2020-05-01 10:00:00\t7\tadmin\t1\t01\ta\tb\tc\n2020-05-01 10:00:01\t8\tadmin\t1\t01\ta\tb\trefused\n");
        const QByteArray before = fixtureTable();
        restoreFromFolder();
        // The question, then the failure with the database's text: no second box of the list's own.
        QCOMPARE(prompter->shown().size(), 2);
        QCOMPARE(prompter->shown().first(), QStringLiteral("提示信息 / 是否恢复？"));
        QVERIFY(prompter->shown().last().startsWith(QStringLiteral("出错信息 / 数据恢复失败！\n")));
        // Longer than the bare message, so some text from the database follows the line break.
        QVERIFY(prompter->shown().last().size() > QStringLiteral("出错信息 / 数据恢复失败！\n").size());
        QCOMPARE(prompter->boxes.last().icon, rt::Icon::StopSign);
        // A restore that fails in the database is logged, unlike a file that the import turns
        // down.
        QCOMPARE(logCodes(), QStringList { QStringLiteral("09 日志记录恢复失败！") });
        QCOMPARE(fixtureTable(), before);
        verifyRestoredEmpty();
        QVERIFY(!w_public_show::shown());
    }

    void badBackupFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        // Many cases put this valid line in front of the faulty one. The refusal must then drop
        // the whole file, valid entry included.
        const QByteArray good = "2020-05-01 10:00:00\t7\tadmin\t1\t01\ta\tb\tc\n";
        // Each reason is the one the import's refusal code stands for.
        QTest::newRow("missing: -5") << "missing" << QByteArray() << "不能打开文件";
        QTest::newRow("empty: -2") << "file" << QByteArray() << "空文件";
        QTest::newRow("a directory in its place: -5") << "directory" << QByteArray() << "不能打开文件";
        QTest::newRow("no read permission: -5") << "unreadable" << good << "不能打开文件";
        // Opening a FIFO for reading waits for a writer, so the window has to recognise it before
        // it blocks.
        QTest::newRow("a FIFO in its place: -5") << "fifo" << QByteArray() << "不能打开文件";
        // The link leads to /dev/zero, which never ends; reading until the end of the file would
        // not return.
        QTest::newRow("a link to a device: -5") << "device" << QByteArray() << "不能打开文件";
        QTest::newRow("wrong field count: -10")
            << "file" << QByteArray("2020-05-01 10:00:00\t7\tadmin\n") << "指定的文件不是本系统支持的文件";
        QTest::newRow("a date that does not exist: -4")
            << "file" << good + "2020-02-30 10:00:00\t8\tadmin\t1\t01\ta\tb\tc\n"
            << "输入无效";
        // Twenty nines are more than the largest signed 64-bit number, 9223372036854775807.
        QTest::newRow("a counter that overflows: -4")
            << "file" << QByteArray("2020-05-01 10:00:00\t99999999999999999999\tadmin\t1\t01\ta\tb\tc\n") << "输入无效";
        // The fourth field is the user type, one character wide, and "12" has two.
        QTest::newRow("a text over its width: -4")
            << "file" << QByteArray("2020-05-01 10:00:00\t7\tadmin\t12\t01\ta\tb\tc\n") << "输入无效";
        QTest::newRow("bytes that are not GBK: -8")
            << "file" << QByteArray("2020-05-01 10:00:00\t7\tadmin\t1\t01\t\xff\xfe\tb\tc\n")
            << "指定的文件不是文本文件";
        // The text is put together from pieces because a single C string literal would end at the
        // NUL byte.
        QTest::newRow("NUL bytes: -8") << "file"
                                       << QByteArray("2020-05-01 10:00:00\t7\tad") + '\0' + "min\t1\t01\ta\tb\tc\n"
                                       << "指定的文件不是文本文件";
        // With CR in place of its line feed, the first entry runs into the second. They form one
        // line of 15 fields where 8 are expected, hence the field count error and not a date
        // error.
        QTest::newRow("CR-only line ends: -10")
            << "file" << QByteArray(good).replace('\n', '\r') + good << "指定的文件不是本系统支持的文件";
        QTest::newRow("a byte-order mark: -10")
            << "file" << QByteArray("\xef\xbb\xbf") + good << "指定的文件不是本系统支持的文件";
        // What a back-up writes, re-saved by an editor as UTF-8: its Chinese would mostly read as other GBK text.
        const QString chinese = QStringLiteral("2020-05-01 10:00:00\t7\tadmin\t1\t01\t登录\tQTYHXX\t登陆成功\n");
        // The valid first line is plain ASCII and reads the same in both encodings; the Chinese of
        // the second line gives the file away.
        QTest::newRow("re-saved as UTF-8: -8") << "file" << good + chinese.toUtf8() << "指定的文件不是文本文件";
        // GB18030 reads A2E3 as the euro sign, which no back-up can write again.
        QTest::newRow("a code outside the GBK table: -8")
            << "file" << good + "2020-05-01 10:00:01\t8\tadmin\t1\t01\ta\tb\t\xa2\xe3\n"
            << "指定的文件不是文本文件";
        // The empty line stands between two valid entries, so it cannot pass as the end of the
        // file.
        QTest::newRow("an empty line between entries: -10")
            << "file" << good + "\n2020-05-01 10:00:01\t8\tadmin\t1\t01\ta\tb\tc\n"
            << "指定的文件不是本系统支持的文件";
        // Keys never null: the table would number the entry anew at each restore, or refuse it.
        QTest::newRow("a null counter: -4") << "file" << good + "2020-05-01 10:00:01\t\\N\tadmin\t1\t01\ta\tb\tc\n"
                                            << "输入无效";
        QTest::newRow("a null time: -4") << "file" << good + "\\N\t8\tadmin\t1\t01\ta\tb\tc\n"
                                         << "输入无效";
        // Forms the back-up never writes, each of which the lenient readers used to take as some value.
        for (const char *time : { "2020-05-01T10:00:01", "2020-05-01 10:00", "2020-05-01 10:00:01.9999",
                 "2020-05-01 10:00:01.000", "2020-05-01" })
            QTest::newRow(qPrintable(QStringLiteral("time %1: -4").arg(QLatin1String(time))))
                << "file" << good + time + "\t8\tadmin\t1\t01\ta\tb\tc\n"
                << "输入无效";
        // The counter has to be written in its plain decimal form. 9007199254740993 is 2^53 + 1,
        // which a double cannot hold: a reader that went through floating point would store
        // 9007199254740992 without an error.
        for (const char *counter :
            { "+8", "08", " 8", "8.0", "+9007199254740993", "9007199254740993.0", "9.007199254740993e15", "1,234" })
            QTest::newRow(qPrintable(QStringLiteral("counter %1: -4").arg(QLatin1String(counter))))
                << "file" << good + "2020-05-01 10:00:01\t" + counter + "\tadmin\t1\t01\ta\tb\tc\n"
                << "输入无效";
    }
    void badBackupFiles()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        addFixture();
        openWindow();
        queryAll();
        // Leaves a deletion pending, so that verifyRestoredEmpty() can show that the failed
        // restore dropped it with the list.
        click(1);
        prompter->answer(1);
        w->cb_del_clicked();
        // The other kinds, "missing" among them, write no file here.
        if (kind == QLatin1String("file") || kind == QLatin1String("unreadable"))
            writeBackup(bytes);
        if (kind == QLatin1String("directory"))
            QVERIFY(QDir(folder->path()).mkdir(QStringLiteral("系统日志.txt")));
        // Declared outside the if, so that the FIFO lasts until the restore has run.
        std::unique_ptr<testsupport::LateFifo> fifo;
        if (kind == QLatin1String("fifo"))
            fifo = std::make_unique<testsupport::LateFifo>(backupPath());
        if (kind == QLatin1String("device"))
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), backupPath()));
        if (kind == QLatin1String("unreadable")) {
            // Permission bits do not stop root from reading, so the refusal could not be observed.
            if (::geteuid() == 0)
                QSKIP("root reads every file");
            QFile::setPermissions(backupPath(), QFile::WriteOwner);
        }
        // Read over the whole range of dates and not just 2020, so an entry logged by the restore
        // would show up as well.
        const QByteArray before = table();
        prompter->clear();
        QElapsedTimer timer;
        timer.start();
        restoreFromFolder();
        // The limit catches a restore that waits for the FIFO's writer or keeps reading from the
        // device.
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
        // The box is made up of the file name, the reason for the import's code and a closing
        // mark, for example "系统日志.txt 导入失败，空文件 ！".
        QCOMPARE(prompter->shown(),
            (QStringList { QStringLiteral("提示信息 / 是否恢复？"),
                QStringLiteral("提示信息 / 系统日志.txt 导入失败，") + reason + QStringLiteral(" ！") }));
        QCOMPARE(prompter->boxes.last().icon, rt::Icon::Exclamation);
        QCOMPARE(table(), before);
        // A file that is turned down never reaches the table and leaves no log entry.
        QCOMPARE(logCodes(), QStringList());
        verifyRestoredEmpty();
        QVERIFY(!w_public_show::shown());
    }

    void importReasons_data()
    {
        // These codes are passed straight to the static function, without a file that would bring
        // them about. -11 and -12 have no reason, so the text is empty.
        QTest::addColumn<long>("code");
        QTest::addColumn<QString>("reason");
        QTest::newRow("0") << 0L << "数据行太多";
        QTest::newRow("-1") << -1L << "没有数据行";
        QTest::newRow("-6") << -6L << "不能关闭文件";
        QTest::newRow("-9") << -9L << "用户取消了数据装入过程";
        QTest::newRow("-11") << -11L << "";
        QTest::newRow("below the table") << -12L << "";
    }
    void importReasons()
    {
        QFETCH(long, code);
        QFETCH(QString, reason);
        QCOMPARE(w_xtgl_rzgl::importReason(code), reason);
    }

    void restoreAnsweredNoOrCancelled()
    {
        addFixture();
        openWindow();
        queryAll();
        for (int variant = 0; variant < 3; ++variant) {
            prompter->clear();
            // Variant 0 answers No to the question. Variants 1 and 2 answer Yes, then cancel the
            // folder dialog or confirm a blank folder.
            prompter->answer(variant == 0 ? 2 : 1);
            if (variant == 1)
                prompter->answerFolder(0);
            if (variant == 2)
                prompter->answerFolder(1, QStringLiteral("  "));
            w->cb_exit->setFocus();
            w->cb_restore_clicked();
            QVERIFY(focusInQuery());
            QCOMPARE(prompter->shown(), QStringList { QStringLiteral("提示信息 / 是否恢复？") });
            // The list and its count stay as they were: they are cleared by a restore that goes
            // ahead, not by the question.
            QCOMPARE(w->dw_show->rowCount(), 5L);
            QCOMPARE(w->st_result->text(), QStringLiteral("5"));
            QVERIFY(w->cb_backup->isEnabled());
        }
    }

    // Every question of the window: the notice icon, Yes and No with No the default, and No abandons it.
    void questionsDefaultToNo_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("question");
        QTest::newRow("query") << "query"
                               << "是否查询？";
        QTest::newRow("delete the current row") << "delete"
                                                << "是否删除当前记录？";
        QTest::newRow("delete the selected rows") << "delete all"
                                                  << "是否删除所选记录？";
        QTest::newRow("save") << "save"
                              << "是否保存？";
        QTest::newRow("back-up") << "backup"
                                 << "是否备份？";
        QTest::newRow("restore") << "restore"
                                 << "是否恢复？";
    }
    void questionsDefaultToNo()
    {
        QFETCH(QString, action);
        QFETCH(QString, question);
        addFixture();
        openWindow();
        queryAll();
        // The single delete asks about the current row, so there has to be one.
        w->dw_show->setRow(2);
        // With rows selected, the same button asks about the selected records and not the current
        // one.
        if (action == QLatin1String("delete all"))
            w->cb_select_clicked();
        const QByteArray before = fixtureTable();
        prompter->clear();
        // 2 is the second button, No; each action must end with it.
        prompter->answer(2);
        // The handlers are called directly. The save button is off after a plain query and would
        // ignore a mouse click, yet its question can be checked this way.
        if (action == QLatin1String("query"))
            w->cb_query_clicked();
        else if (action.startsWith(QLatin1String("delete")))
            w->cb_del_clicked();
        else if (action == QLatin1String("save"))
            w->cb_save_clicked();
        else if (action == QLatin1String("backup"))
            w->cb_backup_clicked();
        else
            w->cb_restore_clicked();
        QCOMPARE(prompter->shown(), QStringList { QStringLiteral("提示信息 / ") + question });
        const rt::BoxRequest &box = prompter->boxes.first();
        QCOMPARE(box.icon, rt::Icon::Exclamation);
        QCOMPARE(box.buttons, rt::Buttons::YesNo);
        QCOMPARE(box.defaultButton, 2);
        // The folder dialog comes after a Yes, so none may have been opened.
        QVERIFY(prompter->folderTitles.isEmpty());
        QCOMPARE(w->dw_show->rowCount(), 5L);
        QCOMPARE(w->dw_show->deletedCount(), 0L);
        QCOMPARE(fixtureTable(), before);
        QVERIFY(!QFile::exists(backupPath()));
        QVERIFY(!w_public_show::shown());
    }

    void roundTripOfManyEntries()
    {
        // Texts the file form must carry: tabs, line breaks, backslashes, "\N" as text, Chinese; milliseconds.
        const QStringList texts
            = { QStringLiteral("a\tb"), QStringLiteral("两行\n第二行"), QStringLiteral("C:\\日志\\"),
                  QStringLiteral("\\N"), QStringLiteral("回车\r"), QStringLiteral("普通的结果") };
        {
            // Fills the table through the data window over sqlca, in a scope of its own so that
            // the 100000 rows are freed before the window loads its own.
            rt::dw::Control dw;
            dw.setDataObject(QStringLiteral("d_xtgl_rzgl"));
            dw.setTransObject(&sqlca);
            const QDateTime base(QDate(2020, 2, 1), QTime(8, 0));
            // Steps of 7919 ms spread the entries from 1 February 08:00 to 10 February, inside the
            // year that fixtureTable() reads, with changing milliseconds.
            for (int i = 0; i < 100000; ++i) {
                const long r = dw.insertRow(0);
                // The columns are addressed by number, in the order of the list: time, counter,
                // user id, user type, operation, and then the three texts.
                dw.setItem(r, 1, base.addMSecs(qint64(i) * 7919));
                dw.setItem(r, 2, qint64(1000000 + i));
                // Every third entry gets an id with Chinese characters and a backslash: row 0
                // becomes 用户\0 and row 3 becomes 用户\3.
                dw.setItem(r, 3, i % 3 ? QStringLiteral("admin") : QStringLiteral("用户\\%1").arg(i % 97));
                dw.setItem(r, 4, QString::number(1 + i % 2));
                dw.setItem(r, 5, QStringLiteral("0%1").arg(1 + i % 9));
                // The three text columns take neighbouring samples from the list, so each sample
                // turns up in each of these columns.
                dw.setItem(r, 6, texts[i % texts.size()]);
                // Every fifth entry has a null here, which must come back as null and not be mixed
                // up with the sample text "\N".
                dw.setItem(r, 7, i % 5 ? QVariant(texts[(i + 1) % texts.size()]) : QVariant());
                dw.setItem(r, 8, texts[(i + 2) % texts.size()] + QString::number(i));
            }
            QCOMPARE(dw.update(), 1);
        }
        const QByteArray written = fixtureTable();
        QCOMPARE(written.count('\n') >= 100000, true);
        openWindow();
        queryAll();
        QCOMPARE(w->st_result->text(), QStringLiteral("100000"));
        QCOMPARE(w->dw_show->exportText(), written);
        backup();
        QCOMPARE(prompter->shown().last(), QStringLiteral("提示信息 / 备份成功！"));
        // Empties the table, so that what is compared at the end can come from the file alone.
        QCOMPARE(inst->exec(QStringLiteral("DELETE FROM QTXTRZGL")), 0);
        prompter->clear();
        restoreFromFolder();
        QCOMPARE(prompter->shown().last(), QStringLiteral("提示信息 / 数据恢复成功！"));
        QCOMPARE(w->st_result->text(), QStringLiteral("100000"));
        // Byte for byte the text from before the back-up, over all rows and columns.
        QCOMPARE(fixtureTable(), written);
    }

    void enterChain_data()
    {
        QTest::addColumn<QString>("isenter");
        QTest::addColumn<bool>("moves");
        QTest::newRow("on") << "1" << true;
        // A null setting, as with a user who has none stored, must behave like "1".
        QTest::newRow("no value counts as on") << QString() << true;
        QTest::newRow("off") << "0" << false;
    }
    void enterChain()
    {
        QFETCH(QString, isenter);
        QFETCH(bool, moves);
        gs_isenter = isenter;
        openWindow();
        // The editors in the order in which Enter should visit them.
        const QList<QWidget *> fields = { queryField("qtxtrzgl_rz_sj"), queryField("qtxtrzgl_rz_sj_1"),
            queryField("qtxtrzgl_yh_id"), queryField("qtxtrzgl_yh_lx"), queryField("qtxtrzgl_cz_lx") };
        fields[0]->setFocus();
        for (int i = 1; i <= fields.size(); ++i) {
            typing::press(Qt::Key_Return);
            QCoreApplication::processEvents();
            // With the setting off, the focus stays on the first field. With it on, press i leads
            // to fields[i], and the fifth press leads from the last field to the query button.
            QWidget *expected = !moves ? fields[0] : i < fields.size() ? fields[i] : w->cb_query;
            // A combo box may hand the focus to its inner line edit, so a widget inside the
            // expected one counts too.
            QVERIFY2(
                focus() == expected || (expected && expected->isAncestorOf(focus())), qPrintable(QString::number(i)));
        }
        QCOMPARE(prompter->boxes.size(), 0); // Enter on the last field only moves to the button
        if (moves) {
            // The next Enter presses the focused button.
            prompter->answer(2);
            // This Enter lands on the button, and the question proves that it was pressed. The No
            // queued above ends the query there.
            typing::press(Qt::Key_Return);
            QCoreApplication::processEvents();
            QCOMPARE(prompter->shown(), QStringList { QStringLiteral("提示信息 / 是否查询？") });
        }
        // The arrow keys move between the fields whatever the Enter setting.
        fields[1]->setFocus();
        typing::press(Qt::Key_Down);
        QCoreApplication::processEvents();
        QVERIFY(focus() == fields[2] || fields[2]->isAncestorOf(focus()));
    }

    void columnTips()
    {
        openWindow();
        rt::Tooltip *tip = w->iuo_tooltip->hwndtt();
        // Shortens the calls below; the pointer work is done by moveOverQuery().
        auto move = [&](const QString &object) { moveOverQuery(object); };
        QCOMPARE(tip->toolText(w->dw_query, w->ii_id_query), QStringLiteral("请输入查询条件！"));
        move(QStringLiteral("qtxtrzgl_rz_sj"));
        QCOMPARE(w->is_colname, QStringLiteral("qtxtrzgl_rz_sj"));
        QCOMPARE(tip->toolText(w->dw_query, w->ii_id_query), QStringLiteral("请输入操作的起始日期！"));
        // A QRect made from two points includes both corners, hence the - 1. Position and size are
        // converted to pixels separately and then added, since converting the sum could round
        // differently.
        const QRect expected(QPoint(rt::units::toPixelsX(512), rt::units::toPixelsY(44)),
            QPoint(rt::units::toPixelsX(512) + rt::units::toPixelsX(800) - 1,
                rt::units::toPixelsY(44) + rt::units::toPixelsY(56) - 1));
        QCOMPARE(tip->toolRect(w->dw_query, w->ii_id_query), expected);
        // Over a label nothing changes.
        move(QStringLiteral("qtxtrzgl_yh_id_t"));
        QCOMPARE(w->is_colname, QStringLiteral("qtxtrzgl_rz_sj"));
        move(QStringLiteral("qtxtrzgl_yh_id"));
        QCOMPARE(tip->toolText(w->dw_query, w->ii_id_query), QStringLiteral("请输入用户ＩＤ，长度为０－２０个字符！"));
        // Tips off: nothing follows the pointer.
        gs_tooltip = QStringLiteral("0");
        move(QStringLiteral("qtxtrzgl_cz_lx"));
        // The pointer is over the operation type, but with the tips off the recorded column is
        // still the user id.
        QCOMPARE(w->is_colname, QStringLiteral("qtxtrzgl_yh_id"));
        gs_tooltip = QStringLiteral("1");
        // The pointer already rests on qtxtrzgl_cz_lx. Going to its label and back gives a fresh
        // move onto the column now that tips are on again.
        move(QStringLiteral("qtxtrzgl_cz_lx_t"));
        move(QStringLiteral("qtxtrzgl_cz_lx"));
        QCOMPARE(tip->toolText(w->dw_query, w->ii_id_query), QStringLiteral("请选择操作类型！"));
    }

    // A tag of 6 bytes or less names the column but moves no tip; the length counts bytes, not characters.
    void shortColumnTags_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("shown");
        QTest::newRow("three Chinese characters, 6 bytes") << "三个字" << false;
        QTest::newRow("four Chinese characters, 8 bytes") << "四个字符" << true;
        QTest::newRow("6 letters") << "abcdef" << false;
        QTest::newRow("7 letters") << "abcdefg" << true;
    }
    void shortColumnTags()
    {
        QFETCH(QString, tag);
        QFETCH(bool, shown);
        openWindow();
        // modify() returns an empty text on success, so this line also guards the test's own
        // set-up.
        QCOMPARE(w->dw_query->modify(QStringLiteral("qtxtrzgl_yh_id.Tag='%1'").arg(tag)), QString());
        rt::Tooltip *tip = w->iuo_tooltip->hwndtt();
        // Starts from a column with a long tag, so the tip has a known text and place that the
        // short tag must leave alone.
        moveOverQuery(QStringLiteral("qtxtrzgl_rz_sj"));
        const QRect startRect = tip->toolRect(w->dw_query, w->ii_id_query);
        moveOverQuery(QStringLiteral("qtxtrzgl_yh_id"));
        // The column is recorded in each case; just the tip depends on the length of the tag.
        QCOMPARE(w->is_colname, QStringLiteral("qtxtrzgl_yh_id"));
        QCOMPARE(tip->toolText(w->dw_query, w->ii_id_query), shown ? tag : QStringLiteral("请输入操作的起始日期！"));
        QCOMPARE(tip->toolRect(w->dw_query, w->ii_id_query) == startRect, !shown);
    }

    void placement_data()
    {
        QTest::addColumn<int>("screenWidth");
        QTest::addColumn<int>("screenHeight");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        // The second row's free width of -101 on a screen of 3270 makes the window 3371 units
        // wide. Here 4000 - 3371 leaves 629, and half of that, 314.5, is cut to 314.
        QTest::newRow("room to spare") << 4000 << 3000 << 314 << 90;
        // A free width of -101 units: -50.5 is cut toward zero, not down.
        QTest::newRow("narrower than the window") << 3270 << 2100 << -50 << 0;
    }
    void placement()
    {
        QFETCH(int, screenWidth);
        QFETCH(int, screenHeight);
        QFETCH(int, x);
        QFETCH(int, y);
        // The reader reports pixels, while the test table is in units. It has to be in place
        // before the window opens, because the position is set at the opening.
        rt::setDisplayReader([=](int *width, int *height) {
            *width = rt::units::toPixelsX(screenWidth);
            *height = rt::units::toPixelsY(screenHeight);
            return true;
        });
        openWindow();
        rt::setDisplayReader(nullptr);
        // Units go to whole pixels and back on the way, so the position may be off by a few units.
        QVERIFY2(qAbs(w->xUnits() - x) <= 5, qPrintable(QString::number(w->xUnits())));
        QVERIFY2(qAbs(w->yUnits() - y) <= 5, qPrintable(QString::number(w->yUnits())));
    }

    void noDisplayEnvironment()
    {
        // false tells the window that the display size is not available.
        rt::setDisplayReader([](int *, int *) { return false; });
        openWindow();
        // The reader is shared by the whole application, so the replacement goes as soon as the
        // window is open.
        rt::setDisplayReader(nullptr);
        // The window stays as designed: every button enabled, no tip, the form without its row.
        QCOMPARE(prompter->shown(), QStringList { QStringLiteral("出错信息 / 不能得到环境参数！") });
        QCOMPARE(w->iuo_tooltip->hwndtt()->toolCount(), 0);
        QCOMPARE(w->dw_query->rowCount(), 0L);
        QCOMPARE(w->st_result->text(), QString());
        QVERIFY(w->cb_del->isEnabled() && w->cb_save->isEnabled() && w->cb_backup->isEnabled());
        // A query without the form's row ends at once.
        w->cb_query_clicked();
        // Still the one box from the opening: the query did not even ask its question.
        QCOMPARE(prompter->boxes.size(), 1);
    }

    void userDropDown()
    {
        openWindow();
        auto *combo = qobject_cast<QComboBox *>(queryField("qtxtrzgl_yh_id"));
        QVERIFY(combo);
        combo->setFocus();
        // The two users that init() added.
        QCOMPARE(combo->count(), 2);
        QStringList lines;
        for (int i = 0; i < combo->count(); ++i)
            lines << combo->itemText(i) + QLatin1Char('=') + combo->itemData(i).toString();
        // The order inside the drop-down is not what is checked. Sorted by character code, 李
        // (U+674E) comes before 管 (U+7BA1).
        lines.sort();
        // The name filled to 22 bytes, then the id.
        QCOMPARE(lines,
            (QStringList { QStringLiteral("李开票                kpy01=kpy01"),
                QStringLiteral("管理员甲              admin=admin") }));
    }

    // Notices and questions with the exclamation icon, errors with the stop sign.
    void boxIcons_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("query") << "query" << QStringList { "E 是否查询？" };
        QTest::newRow("dates reversed") << "reversed"
                                        << QStringList { "E 是否查询？", "S 开票起始日期晚于开票终止日期！" };
        QTest::newRow("delete and save") << "delete"
                                         << QStringList { "E 是否查询？", "E 是否删除当前记录？", "E 是否保存？",
                                                "E 数据保存成功！" };
        QTest::newRow("backup and restore")
            << "backup"
            << QStringList { "E 是否查询？", "E 是否备份？", "E 备份成功！", "E 是否恢复？", "E 数据恢复成功！" };
        // No query comes before this one, so the restore question is the first box.
        QTest::newRow("a file that is no back-up")
            << "badfile" << QStringList { "E 是否恢复？", "E 系统日志.txt 导入失败" };
    }
    void boxIcons()
    {
        QFETCH(QString, action);
        QFETCH(QStringList, shown);
        addFixture();
        openWindow();
        // "badfile" and "reversed" bring their own steps. The remaining actions start from a full
        // query, whose question heads their lists.
        if (action == QLatin1String("badfile")) {
            writeBackup("no back-up\n");
            restoreFromFolder();
        } else if (action == QLatin1String("reversed")) {
            setQuery(QDateTime(QDate(2020, 3, 2), QTime(0, 0)), QDateTime(QDate(2020, 3, 1), QTime(0, 0)));
            prompter->answer(1);
            w->cb_query_clicked();
        } else {
            queryAll();
        }
        // Goes on from the query above: "delete" removes a row and saves, "backup" writes the file
        // and reads it back, and "query" ends here.
        if (action == QLatin1String("delete")) {
            click(1);
            prompter->answer(1);
            w->cb_del_clicked();
            save();
        } else if (action == QLatin1String("backup")) {
            backup();
            restoreFromFolder();
        }
        QCOMPARE(boxIconsShown(), shown);
    }

    // The dates are typed as digits into their places; a day that does not exist is refused with the field's box.
    void datesTypedAsDigits()
    {
        addFixture();
        openWindow();
        auto *from = qobject_cast<QLineEdit *>(queryField("qtxtrzgl_rz_sj"));
        auto *to = qobject_cast<QLineEdit *>(queryField("qtxtrzgl_rz_sj_1"));
        QVERIFY(from && to);
        from->setFocus();
        from->selectAll();
        // The separators are fixed places of the field, so eight digits fill year, month and day.
        typing::type(QStringLiteral("20200201"));
        QCOMPARE(from->displayText(), QStringLiteral("2020-02-01"));
        // Leaving the field is what moves the typed date into the form's item.
        typing::press(Qt::Key_Tab);
        QCOMPARE(focus(), to);
        QCOMPARE(w->dw_query->getItemDateTime(1, QStringLiteral("qtxtrzgl_rz_sj")),
            QDateTime(QDate(2020, 2, 1), QTime(0, 0)));
        QVERIFY(prompter->boxes.isEmpty());

        to->selectAll();
        // 2020 is a leap year, so February has a 29th but no 30th.
        typing::type(QStringLiteral("20200230"));
        typing::press(Qt::Key_Tab);
        QCOMPARE(prompter->shown(), QStringList { QStringLiteral("提示信息 / 输入的值“2020-02-30”无效！") });
        QCOMPARE(boxIconsShown(), QStringList { QStringLiteral("E 输入的值“2020-02-30”无效！") });
        // The focus comes back to the refused field from the event loop, so the check waits for
        // it.
        QTRY_COMPARE(focus(), to);
        // The day emptied and typed again: its second place stays blank until it is typed.
        to->setSelection(8, 2);
        typing::press(Qt::Key_Delete);
        typing::type(QStringLiteral("2"));
        QCOMPARE(to->displayText(), QStringLiteral("2020-02-2 "));
        // Taken while the day is half typed, with a margin of 8 pixels around the window's frame.
        QVERIFY(screenshot::shoot(w, screenshot::folder(), QStringLiteral("oplog-query-dates.png"),
            w->frameGeometry().adjusted(-8, -8, 8, 8)));
        typing::type(QStringLiteral("9"));
        QCOMPARE(to->displayText(), QStringLiteral("2020-02-29"));
        prompter->clear();
        prompter->answer(1);
        // The focus has not left the field, so the query itself has to take in the date that is
        // still being edited; the item below shows that it does.
        w->cb_query_clicked();
        QCOMPARE(prompter->shown(), QStringList { QStringLiteral("提示信息 / 是否查询？") });
        QCOMPARE(w->dw_query->getItemDateTime(1, QStringLiteral("qtxtrzgl_rz_sj_1")),
            QDateTime(QDate(2020, 2, 29), QTime(0, 0)));
    }
};

QTEST_MAIN(tst_w_xtgl_rzgl)
#include "tst_w_xtgl_rzgl.moc"
