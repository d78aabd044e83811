/*
 * Runs a Control against a live test database through one rt::Transaction that is connected once
 * and kept for the whole run. Each case starts from two emptied tables, adds its own rows, and
 * retrieves or imports them into a Control, whose buffers it may then edit and write back with
 * update. What landed is checked outside the Control, by tableIds or a plain query, or by a fresh
 * retrieve, so a buffer that only looks right does not pass. Return codes, reported errors and
 * item statuses are checked beside the data, since callers steer by them.
 */
#include "fixtures.h"

#include "runtime/dw/control.h"
#include "runtime/dw/sqlitereader.h"
#include "runtime/sql/transaction.h"
#include "support/testdb.h"
#include "support/testenv.h"
#include "support/typing.h"

#include <QComboBox>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QtTest>

#include <dlfcn.h>

using namespace rt::dw;
using testdb::TestDb;

class tst_dwlayer : public QObject
{
    Q_OBJECT

private:
    // Declared before m_t, so the transaction is destroyed first and the database it is connected
    // to afterwards.
    std::unique_ptr<TestDb> m_db;
    rt::Transaction m_t;

    // The values are bound, so ids and names may hold quotes, tabs or SQL text. By default a
    // failing QCOMPARE in here returns from this helper only: the case is marked failed, but its
    // remaining lines still run.
    void addUser(const QString &id, const QString &name, const QString &type, int fpsyzs = 10)
    {
        QCOMPARE(m_t.exec("INSERT INTO QTYHXX (YH_ID, YH_MC, YH_KL, YH_LX, ISENTER, FPSYZS, BSSYTS) "
                          "VALUES (?, ?, ?, ?, '1', ?, 5)",
                     { id, name, QStringLiteral("k"), type, fpsyzs }),
            0);
    }
    // Reads the user table past the Control, as "id=name" entries in id order, so one comparison
    // shows missing, surplus and changed rows together.
    QStringList tableIds()
    {
        QStringList ids;
        QSqlQuery q(m_t.database());
        q.exec("SELECT YH_ID, YH_MC FROM QTYHXX ORDER BY YH_ID");
        while (q.next())
            ids << q.value(0).toString() + u'=' + q.value(1).toString();
        return ids;
    }
    // A control on the user list that records the database errors it is told of.
    struct Users
    {
        Control dw;
        QStringList errors;
        Users(rt::Transaction &t)
        {
            dw.setDefinition(fixtures::users());
            dw.setTransObject(&t);
            // The callback holds this, so a Users must stay where it was built: a copy's callback
            // would still append to the first object's errors.
            dw.onDbError = [this](long, const QString &text, const QString &, Buffer, long) {
                errors << text;
                return 1L;
            };
        }
    };

private Q_SLOTS:
    // On SQLite every case runs twice: stepping rows on the driver's handle, and through Qt SQL as where the
    // driver is built on a SQLite of its own.
    void initTestCase_data()
    {
        // These rows are global: Qt Test runs a test function once for each of them, and one with
        // a table of its own once for each combination. The seven rows of retrieveBindsArguments
        // thus make fourteen runs on SQLite and seven on PostgreSQL.
        QTest::addColumn<bool>("direct");
        QTest::newRow("direct") << true;
        if (testenv::backend() != QLatin1String("pg"))
            QTest::newRow("Qt SQL") << false;
    }
    void initTestCase()
    {
        m_db = std::make_unique<TestDb>();
        TESTDB_VERIFY(*m_db);
        QCOMPARE(m_db->connect(m_t), 0);
    }
    // The switch is static and the last global row on SQLite leaves it off, so it is turned on
    // again at the end.
    void cleanupTestCase() { SqliteReader::setDirectAccess(true); }
    void init()
    {
        QFETCH_GLOBAL(bool, direct);
        SqliteReader::setDirectAccess(direct);
        // Proves that the switch took effect: a handle is given out exactly when direct access is
        // on. Otherwise both passes could take the same path unnoticed.
        if (m_t.database().driverName() == QLatin1String("QSQLITE"))
            QCOMPARE(SqliteReader::handle(m_t.database()) != nullptr, direct);
        // Updates commit, so rows of the case before would still be here and upset the counts and
        // the keys.
        QCOMPARE(m_t.exec("DELETE FROM QTYHXX"), 0);
        QCOMPARE(m_t.exec("DELETE FROM QTXTRZGL"), 0);
    }

    void retrieveBindsArguments_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("ids");
        // Type "0" selects users of both types. Expected ids stand in QString order, by code unit:
        // a'b comes before admin because the quote (0x27) is below d (0x64), and the Chinese id
        // comes last.
        QTest::newRow("all") << "0" << QStringList { "a'b", "admin", "x%", "中文\t\\" };
        QTest::newRow("administrators") << "1" << QStringList { "a'b", "admin" };
        QTest::newRow("clerks") << "2" << QStringList { "x%", "中文\t\\" };
        // Spliced into the statement, this would turn the condition into '1' OR '1'='1' and let
        // other types through. Bound, it is one odd value that equals no type.
        QTest::newRow("quote injection") << "1' OR '1'='1" << QStringList {};
        QTest::newRow("comment injection") << "0'--" << QStringList {};
        QTest::newRow("pattern is no pattern") << "%" << QStringList {};
        // A null argument finds nothing, but it is not an error: the case still requires errors to
        // be empty.
        QTest::newRow("null") << QString() << QStringList {};
    }
    void retrieveBindsArguments()
    {
        QFETCH(QString, type);
        QFETCH(QStringList, ids);
        addUser("admin", "管理员甲", "1");
        addUser("a'b", "引号'; DROP TABLE QTYHXX; --", "1");
        addUser("x%", "百分号", "2");
        addUser("中文\t\\", "制表\t换行\n反斜\\", "2");
        Users u(m_t);
        QCOMPARE(u.dw.retrieve({ type }), long(ids.size()));
        QStringList got;
        for (long r = 1; r <= u.dw.rowCount(); ++r)
            got << u.dw.getItemString(r, "yh_id");
        // Sorted here so that the comparison does not hang on the order the definition retrieves
        // in.
        std::sort(got.begin(), got.end());
        QCOMPARE(got, ids);
        // Tells an empty result that comes from the filter apart from one that comes from a failed
        // statement.
        QVERIFY(u.errors.isEmpty());
        // The four rows are still there, so neither the DROP TABLE inside a name nor an argument
        // ran as SQL.
        QCOMPARE(tableIds().size(), 4);
    }

    void retrieveReadsEveryType()
    {
        Control dw;
        dw.setDefinition(fixtures::log());
        dw.setTransObject(&m_t);
        // The 89 milliseconds have to survive the round trip through the table, although the
        // display text further down leaves them out.
        const QDateTime t(QDate(2026, 3, 4), QTime(5, 6, 7, 89));
        QCOMPARE(m_t.exec("INSERT INTO QTXTRZGL (RZ_SJ, RZ_JSQ, YH_ID, YH_LX, CZ_LX, CZ_YM, CZ_BM, CZ_JG) "
                          "VALUES (?, 7, 'u1', '1', '03', '页面', 'QTYHXX', ?)",
                     { t, QString() }),
            0);
        // The arguments are the two ends of the time range, a pattern for the user id, a user type
        // and an action code. "0" and "00" do not narrow the result: the row has type '1' and code
        // '03' and is found.
        QCOMPARE(dw.retrieve({ QDateTime(QDate(2026, 3, 4), QTime(0, 0)), QDateTime(QDate(2026, 3, 4), QTime(23, 59)),
                     "%u%", "0", "00" }),
            1L);
        QCOMPARE(dw.getItemDateTime(1, "rz_sj"), t);
        QCOMPARE(dw.getItemNumber(1, "rz_jsq"), 7.0);
        // The result was stored as null and must not come back as an empty text.
        QVERIFY(dw.getItemString(1, "cz_jg").isNull());
        // The buffer keeps the code '03'; only the display text puts the label in its place.
        QCOMPARE(dw.displayText(1, "cz_lx"), QStringLiteral("开具"));
        QCOMPARE(dw.displayText(1, "rz_sj"), QStringLiteral("2026-03-04  05:06:07"));
        // A range starting a day after the entry gives 0, which callers can tell from the -1 of a
        // failed retrieve.
        QCOMPARE(dw.retrieve({ QDateTime(QDate(2026, 3, 5), QTime(0, 0)), QDateTime(QDate(2026, 3, 6), QTime(0, 0)),
                     "%", "0", "00" }),
            0L);
    }

    void retrieveKeepsTextsApartByEveryByte()
    {
        // Texts alike but for one byte near the start, middle or end, of lengths 1 to 40 and so across the word
        // sizes a lookup by bytes reads in,
        // each stored twice, beside an empty text and a null: each reads back as itself.
        QStringList texts { QString("") };
        for (int n = 1; n <= 40; ++n) {
            const QString base(n, u'x');
            texts << base;
            for (int k : { 0, 1, n / 2, n - 2, n - 1 }) {
                // Short lengths give positions outside the text: for n = 1 the list is 0, 1, 0,
                // -1, 0, and only 0 is kept. Positions that coincide yield equal texts, which
                // removeDuplicates drops later.
                if (k < 0 || k >= n)
                    continue;
                QString t = base;
                t[k] = u'y';
                texts << t;
            }
            // Mixes three-byte and one-byte UTF-8 characters: n = 5 gives 中中中xx, five characters
            // in eleven bytes.
            texts << QString(n, u'中').left(n / 2 + 1) + base.left(n / 2);
        }
        texts.removeDuplicates();
        texts << QString(); // after: a null equals an empty text to QStringList
        const QDateTime at(QDate(2026, 5, 6), QTime(7, 8, 9));
        QCOMPARE(m_t.begin(), 0);
        // RZ_JSQ takes the running number i, which keeps the keys distinct although the rows share
        // one time, and leads back to the text by i % texts.size(). Two rounds over the list store
        // each text twice.
        for (int i = 0; i < 2 * texts.size(); ++i) {
            const QString &t = texts[i % texts.size()];
            // The null text is bound as a null variant of string type, so that it reaches the
            // table as null while the empty text stays a text.
            QCOMPARE(m_t.exec("INSERT INTO QTXTRZGL (RZ_SJ, RZ_JSQ, YH_ID, YH_LX, CZ_LX, CZ_YM, CZ_BM, CZ_JG) "
                              "VALUES (?, ?, 'u', '1', '01', 'p', 't', ?)",
                         { at, i, t.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(t) }),
                0);
        }
        QCOMPARE(m_t.commit(), 0);
        Control dw;
        dw.setDefinition(fixtures::log());
        dw.setTransObject(&m_t);
        QCOMPARE(dw.retrieve({ at, at, "%", "0", "00" }), long(2 * texts.size()));
        for (long r = 1; r <= dw.rowCount(); ++r) {
            // The row's own number names the text it should hold, so the order of retrieval does
            // not matter.
            const QString expected = texts[int(dw.getItemNumber(r, "rz_jsq")) % texts.size()];
            const QString got = dw.getItemString(r, "cz_jg");
            // QString's comparison takes null and empty as equal, so nullness is compared on its
            // own.
            if (got != expected || got.isNull() != expected.isNull())
                QFAIL(qPrintable(QStringLiteral("row %1: '%2' for '%3'").arg(r).arg(got, expected)));
        }
    }

    void sqliteDriverSharesTheLinkedLibrary()
    {
        // Qt's own driver on this system links the system's SQLite, as this library does; Qt Core links none, and
        // the module below brings a copy of its own.
        const QString name = QStringLiteral("tst_dwlayer-driver");
        {
            // The inner block ends the life of db before removeDatabase is called, which warns
            // about a connection still in use when a QSqlDatabase for it remains.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(QStringLiteral(":memory:"));
            QVERIFY(db.open());
            // Hands over an address that lies in the driver's library, from which sharesLibrary
            // tells whose SQLite that library uses.
            QVERIFY(SqliteReader::sharesLibrary(db.driver()->metaObject()));
        }
        QSqlDatabase::removeDatabase(name);
        QVERIFY(!SqliteReader::sharesLibrary(&QObject::staticMetaObject));
        QVERIFY(!SqliteReader::sharesLibrary(nullptr));
        // RTLD_LOCAL keeps the module's symbols from serving libraries loaded later; RTLD_NOW
        // makes an unresolved symbol fail here, where dlerror can still explain it.
        void *own = dlopen(OWN_SQLITE_MODULE, RTLD_NOW | RTLD_LOCAL);
        QVERIFY2(own, dlerror());
        const void *marker = dlsym(own, "qorvi_own_sqlite_marker");
        QVERIFY(marker);
        QVERIFY(!SqliteReader::sharesLibrary(marker));
        // Comes last because marker points into the module.
        dlclose(own);
    }

    void failingRetrieveRaisesDbError()
    {
        Definition d = fixtures::users();
        d.sql = "SELECT YH_ID FROM NO_SUCH_TABLE";
        Control dw;
        dw.setDefinition(d);
        dw.setTransObject(&m_t);
        QString told;
        dw.onDbError = [&](long, const QString &text, const QString &, Buffer, long) {
            told = text;
            return 1L;
        };
        QCOMPARE(dw.retrieve({ "0" }), -1L);
        QVERIFY(!told.isEmpty());
        QCOMPARE(told, m_t.SQLErrText);
        // Case is ignored because PostgreSQL folds unquoted names to lower case in its message.
        QVERIFY(told.contains("NO_SUCH_TABLE", Qt::CaseInsensitive));
    }

    void itemStatusThroughInsertSetDeleteUpdate()
    {
        addUser("u1", "甲", "1");
        addUser("u2", "乙", "2");
        Users u(m_t);
        QCOMPARE(u.dw.retrieve({ "0" }), 2L);
        // Column 0 asks for the status of the row as a whole; a column name asks for that item
        // alone.
        QCOMPARE(u.dw.getItemStatus(1, 0), ItemStatus::NotModified);

        QCOMPARE(u.dw.setItem(1, "yh_mc", "甲改"), 1);
        QCOMPARE(u.dw.getItemStatus(1, 0), ItemStatus::DataModified);
        QCOMPARE(u.dw.getItemStatus(1, "yh_mc"), ItemStatus::DataModified);
        QCOMPARE(u.dw.getItemStatus(1, "yh_id"), ItemStatus::NotModified);
        // The last argument true reads the original value, as retrieved. The second change below
        // must leave it at 甲 and not move it on to 甲改.
        QCOMPARE(u.dw.getItemString(1, "yh_mc", Buffer::Primary, true), QStringLiteral("甲"));
        QCOMPARE(u.dw.setItem(1, "yh_mc", "甲再改"), 1);
        QCOMPARE(u.dw.getItemString(1, "yh_mc", Buffer::Primary, true), QStringLiteral("甲"));
        // Text that is no number is refused by a numeric column.
        QCOMPARE(u.dw.setItem(1, "fpsyzs", "abc"), -1);

        // Row 0 means append: after two retrieved rows the new one is row 3.
        const long row = u.dw.insertRow(0);
        QCOMPARE(row, 3L);
        QCOMPARE(u.dw.getItemStatus(row, 0), ItemStatus::New);
        u.dw.setItem(row, "yh_id", "u3");
        u.dw.setItem(row, "yh_mc", "丙");
        u.dw.setItem(row, "yh_lx", "2");
        QCOMPARE(u.dw.getItemStatus(row, 0), ItemStatus::NewModified);

        const long untouched = u.dw.insertRow(0); // new and never set: nothing to write
        QCOMPARE(u.dw.getItemStatus(untouched, 0), ItemStatus::New);

        // Moves u2 to the delete buffer and shifts the rows behind it up, so u3 is now row 2 and
        // the variable row no longer points at it.
        QCOMPARE(u.dw.deleteRow(2), 1);
        QCOMPARE(u.dw.rowCount(), 3L);
        QCOMPARE(u.dw.deletedCount(), 1L);
        QCOMPARE(u.dw.getItemString(1, "yh_id", Buffer::Delete), QStringLiteral("u2"));

        // Writes one deletion, one change and one insert. The row still marked New is passed over,
        // so no user with an empty key appears in the table.
        QCOMPARE(u.dw.update(), 1);
        QVERIFY(u.errors.isEmpty());
        QCOMPARE(tableIds(), (QStringList { "u1=甲再改", "u3=丙" }));
        QCOMPARE(u.dw.deletedCount(), 0L);
        // The loop takes in the untouched row too: after a successful update it also counts as not
        // modified.
        for (long r = 1; r <= u.dw.rowCount(); ++r)
            QCOMPARE(u.dw.getItemStatus(r, 0), ItemStatus::NotModified);
        QCOMPARE(u.dw.modifiedCount(), 0L);
    }

    void failedUpdateChangesNothing()
    {
        addUser("u1", "甲", "1");
        addUser("u2", "乙", "2");
        addUser("u3", "丙", "2");
        Users u(m_t);
        QCOMPARE(u.dw.retrieve({ "0" }), 3L);
        // First a deletion, then a change, then an insert whose key is taken: the third statement fails.
        u.dw.deleteRow(1);
        u.dw.setItem(1, "yh_mc", "乙改");
        // With u1 deleted, u2 is row 1 and u3 row 2, so the insert becomes row 3.
        const long row = u.dw.insertRow(0);
        u.dw.setItem(row, "yh_id", "u3");
        u.dw.setItem(row, "yh_mc", "重复");
        const QStringList before = tableIds();

        QCOMPARE(u.dw.update(), -1);
        QCOMPARE(u.errors.size(), 1);
        QVERIFY(!u.errors[0].isEmpty());
        // The deletion and the change had gone through before the insert failed, so they must have
        // been rolled back.
        QCOMPARE(tableIds(), before);
        // No transaction was open before, so update has to end the one it began, also on failure.
        QVERIFY(!m_t.inTransaction());
        // The buffers as they were: rows, values, original values and flags.
        QCOMPARE(u.dw.deletedCount(), 1L);
        QCOMPARE(u.dw.getItemString(1, "yh_id", Buffer::Delete), QStringLiteral("u1"));
        QCOMPARE(u.dw.rowCount(), 3L);
        QCOMPARE(u.dw.getItemString(1, "yh_mc"), QStringLiteral("乙改"));
        QCOMPARE(u.dw.getItemString(1, "yh_mc", Buffer::Primary, true), QStringLiteral("乙"));
        QCOMPARE(u.dw.getItemStatus(1, "yh_mc"), ItemStatus::DataModified);
        QCOMPARE(u.dw.getItemStatus(2, 0), ItemStatus::NotModified);
        QCOMPARE(u.dw.getItemString(row, "yh_mc"), QStringLiteral("重复"));
        QCOMPARE(u.dw.getItemStatus(row, 0), ItemStatus::NewModified);
        // Counts the changed u2 and the inserted row; the deleted row is not part of it.
        QCOMPARE(u.dw.modifiedCount(), 2L);

        // Fixing the fault lets the same buffers land.
        u.dw.setItem(row, "yh_id", "u4");
        QCOMPARE(u.dw.update(), 1);
        QCOMPARE(tableIds(), (QStringList { "u2=乙改", "u3=丙", "u4=重复" }));
    }

    void updateInsideOpenWorkIsItsOwnUnit()
    {
        addUser("u1", "甲", "1");
        Users u(m_t);
        u.dw.retrieve({ "0" });
        const long row = u.dw.insertRow(0);
        u.dw.setItem(row, "yh_id", "u1"); // taken
        QCOMPARE(m_t.begin(), 0);
        QCOMPARE(m_t.exec("INSERT INTO QTYHXX (YH_ID, YH_MC) VALUES ('w', '工作')"), 0);
        // After a failed statement PostgreSQL refuses the rest of a transaction, and committing it
        // then rolls back. The refused update must therefore undo its own part alone, or user w
        // would be lost.
        QCOMPARE(u.dw.update(), -1);
        // The caller's own work survives the refused update and commits.
        QCOMPARE(m_t.commit(), 0);
        QCOMPARE(tableIds(), (QStringList { "u1=甲", "w=工作" }));
    }

    void rowGoneSinceRetrieve_data()
    {
        QTest::addColumn<bool>("change");
        QTest::newRow("deleted: done") << false;
        QTest::newRow("changed: a lost change fails") << true;
    }
    // Another workstation deleted u1 after the retrieve; u2 is deleted and u3 changed in the same save.
    void rowGoneSinceRetrieve()
    {
        QFETCH(bool, change);
        addUser("u1", "甲", "1");
        addUser("u2", "乙", "2");
        addUser("u3", "丙", "2");
        Users u(m_t);
        QCOMPARE(u.dw.retrieve({ "0" }), 3L);
        QCOMPARE(m_t.exec("DELETE FROM QTYHXX WHERE YH_ID = 'u1'"), 0);
        if (change)
            u.dw.setItem(1, "yh_mc", "改");
        else
            u.dw.deleteRow(1);
        // Row numbers depend on the step before: deleting u1 moved u2 up to row 1, while a changed
        // u1 stays in place and leaves u2 at row 2. In both cases u3 ends up as the last row.
        u.dw.deleteRow(change ? 2 : 1);
        u.dw.setItem(u.dw.rowCount(), "yh_mc", "丙改");
        if (change) {
            // A change that finds no row fails the whole save: u2 is still in the table, u3 has
            // its old name, and the flags stay set.
            QCOMPARE(u.dw.update(), -1);
            QCOMPARE(u.errors.size(), 1);
            QCOMPARE(u.dw.getItemStatus(1, 0), ItemStatus::DataModified);
            QCOMPARE(tableIds(), (QStringList { "u2=乙", "u3=丙" }));
        } else {
            // A deletion that finds no row has already reached its goal, so the rest of the save
            // goes through.
            QCOMPARE(u.dw.update(), 1);
            QCOMPARE(u.errors, QStringList());
            QCOMPARE(u.dw.deletedCount(), 0L);
            QCOMPARE(tableIds(), QStringList { "u3=丙改" });
        }
    }

    // The server ends the session (as at a restart) before a retrieve and before an update: each connects again.
    void listAndSaveAfterALostSession()
    {
        if (testenv::backend() != QLatin1String("pg"))
            QSKIP("only a server connection is lost");
        addUser("u1", "甲", "1");
        // A second session, the one to be ended; m_t stays connected to end it and to read the
        // table afterwards.
        rt::Transaction t;
        QCOMPARE(m_db->connect(t), 0);
        // Asks for the process id on each call, because a new connection is served by a new
        // process.
        const auto endSession = [&] {
            qint64 pid = 0;
            QCOMPARE(t.selectInto("SELECT pg_backend_pid()", {}, { &pid }), 0);
            QVariant ended;
            // Waits up to 10000 ms for the process to be gone, so the next call on t surely meets
            // a dead session.
            QCOMPARE(m_t.selectInto("SELECT pg_terminate_backend(?, 10000)", { pid }, { &ended }), 0);
            QVERIFY(ended.toBool());
        };
        Users u(t);
        endSession();
        QCOMPARE(u.dw.retrieve({ "0" }), 1L);
        u.dw.setItem(1, "yh_mc", "改");
        endSession();
        QCOMPARE(u.dw.update(), 1);
        QCOMPARE(u.errors, QStringList());
        // Read through m_t, a different session, so the change must have been committed.
        QCOMPARE(tableIds(), QStringList { "u1=改" });
    }

    void dropDownChildOffersRetrievedRows()
    {
        addUser("u1", "甲", "1");
        addUser("u2", "乙乙", "2");
        // The child lists users as "name padded, then id"; picking a line stores the id.
        Definition child;
        child.name = "d_test_users_child";
        child.columns = { fixtures::col("yh_id", ColumnType::Char, 20, "YH_ID"),
            fixtures::col("yh_mc", ColumnType::Char, 40, "YH_MC") };
        child.sql = "SELECT YH_ID, YH_MC FROM QTYHXX ORDER BY YH_ID";
        child.detailHeight = 72;
        Object line;
        line.name = "compute_1";
        line.kind = ObjectKind::Compute;
        line.compute = [](const Control &dw, int row) {
            // Pads the name to six characters: 乙乙 gets four spaces before u2, the text expected of
            // the second line.
            return dw.getItemString(row, "yh_mc").leftJustified(6, u' ') + dw.getItemString(row, "yh_id");
        };
        line.width = 500;
        line.height = 56;
        child.objects = { line };
        // The form names its child by a string only, so the definition must be registered under
        // that name first.
        registerDefinition(child);

        Definition form;
        form.name = "d_test_query";
        form.style = Style::FreeForm;
        form.detailHeight = 200;
        form.columns = { fixtures::col("yh_id", ColumnType::Char, 20, "") };
        Object f = fixtures::field("yh_id", 100, 800, 10);
        f.edit.kind = EditKind::DropDownChild;
        f.edit.child = child.name;
        f.edit.childData = "yh_id";
        f.edit.childDisplay = "yh_id";
        f.edit.allowEdit = true;
        form.objects = { f };
        Control dw;
        dw.resize(400, 100);
        dw.setDefinition(form);
        dw.setTransObject(&m_t);
        dw.insertRow(0);
        QVERIFY(typing::showActive(&dw));
        dw.setFocus();
        QApplication::processEvents();
        auto *combo = dw.viewport()->findChild<QComboBox *>();
        QVERIFY(combo);
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->itemText(1), QStringLiteral("乙乙    u2"));
        // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
        // signal is sent by hand.
        combo->setCurrentIndex(1);
        Q_EMIT combo->activated(1);
        // Moves the pending choice into the buffer; the item then holds the id and not the line
        // shown.
        QCOMPARE(dw.acceptText(), 1);
        QCOMPARE(dw.getItemString(1, "yh_id"), QStringLiteral("u2"));
    }

    void numbersAndTextsUpdateOnEveryBackend()
    {
        addUser("u1", "甲", "1", 10);
        Users u(m_t);
        QCOMPARE(u.dw.retrieve({ "0" }), 1L);
        QCOMPARE(u.dw.getItemNumber(1, "fpsyzs"), 10.0);
        u.dw.setItem(1, "fpsyzs", 99);
        u.dw.setItem(1, "yh_mc", "制表\t换行\n引号'");
        QCOMPARE(u.dw.update(), 1);
        // Retrieves again so that the values compared come from the table and not from the edited
        // buffer.
        QCOMPARE(u.dw.retrieve({ "0" }), 1L);
        QCOMPARE(u.dw.getItemNumber(1, "fpsyzs"), 99.0);
        QCOMPARE(u.dw.getItemString(1, "yh_mc"), QStringLiteral("制表\t换行\n引号'"));
    }

    void updateKeepingFlagsAndMarkingRows()
    {
        // The restore's way of storing imported rows one at a time.
        Control dw;
        dw.setDefinition(fixtures::log());
        dw.setTransObject(&m_t);
        long refused = 0;
        dw.onDbError = [&](long, const QString &, const QString &, Buffer, long) {
            ++refused;
            return 1L;
        };
        QTemporaryDir dir;
        QFile f(dir.filePath("log.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The first two lines share time and number and so collide in the table, though the import
        // takes all three. \N in the last line stands for null.
        f.write("2026-01-02 03:04:05\t1\tu1\t1\t01\tp\tt\tok\n"
                "2026-01-02 03:04:05\t1\tu1\t1\t01\tp\tt\tsame key\n"
                "2026-01-02 03:04:06.500\t2\tu2\t2\t08\tp\tt\t\\N\n");
        f.close();
        QCOMPARE(dw.importFile(f.fileName()), 3L);
        for (long r = 1; r <= 3; ++r) {
            QCOMPARE(dw.getItemStatus(r, 0), ItemStatus::New);
            // Imported rows are New, which update passes over, so the row is marked as one to be
            // written.
            dw.setItemStatus(r, 0, Buffer::Primary, ItemStatus::NewModified);
            // The second argument false leaves the flags as they are, so the loop has to set them
            // itself.
            dw.update(true, false);
            // Takes the row out of the next round, whether stored or refused. Without this the
            // duplicate would be tried again with row 3 and refused would exceed 1.
            dw.setItemStatus(r, 0, Buffer::Primary, ItemStatus::NotModified);
        }
        QCOMPARE(refused, 1L);
        QSqlQuery q(m_t.database());
        QVERIFY(q.exec("SELECT COUNT(*) FROM QTXTRZGL"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 2);
        QCOMPARE(dw.retrieve({ QDateTime(QDate(2026, 1, 1), QTime(0, 0)), QDateTime(QDate(2026, 1, 3), QTime(0, 0)),
                     "%", "0", "00" }),
            2L);
        // The later entry comes first in the retrieved order, with its half second kept.
        QCOMPARE(dw.getItemDateTime(1, "rz_sj"), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 6, 500)));
        QVERIFY(dw.getItemString(1, "cz_jg").isNull());
    }
};

QTEST_MAIN(tst_dwlayer)
#include "tst_dwlayer.moc"
