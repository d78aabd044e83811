/*
 * Runs the data layer against a test database: rows are retrieved, changed, deleted, imported and
 * saved, and the table is then read back with a plain query to compare. A small holder joins the
 * data to the shared connection and records each reported failure as text. The connection is
 * opened once, and the user table is emptied before each test, so every case adds the rows it
 * needs first.
 */
#include "fixtures.h"

#include "runtime/dw/data.h"
#include "runtime/sql/transaction.h"
#include "runtime/text/gbk.h"
#include "support/testdb.h"

#include <QGuiApplication>
#include <QSqlQuery>
#include <QtTest>

using namespace rt::dw;
using testdb::TestDb;

// A data window's data alone, in a program without a GUI: no widget, no message box.
class tst_dwdata : public QObject
{
    Q_OBJECT

private:
    // Declared before the transaction, so it is destroyed after it: members go in reverse order.
    std::unique_ptr<TestDb> m_db;
    rt::Transaction m_t;

    // The fixed values return in the expected back-up text: u1 ends in k, 1, 1, 10, 5.
    void addUser(const QString &id, const QString &name)
    {
        QCOMPARE(m_t.exec("INSERT INTO QTYHXX (YH_ID, YH_MC, YH_KL, YH_LX, ISENTER, FPSYZS, BSSYTS) "
                          "VALUES (?, ?, 'k', '1', '1', 10, 5)",
                     { id, name }),
            0);
    }
    // Reads through a query of its own, not through the data under test, and gives "id=name" in
    // key order.
    QStringList tableIds()
    {
        QStringList ids;
        QSqlQuery q(m_t.database());
        q.exec("SELECT YH_ID, YH_MC FROM QTYHXX ORDER BY YH_ID");
        while (q.next())
            ids << q.value(0).toString() + u'=' + q.value(1).toString();
        return ids;
    }
    // The user list's data with what it tells its view: the failing statement and where its row stands.
    struct Users
    {
        // The callback below captures this, so the holder must stay where it was built.
        Data data;
        QStringList errors;
        explicit Users(rt::Transaction &t)
        {
            data.setDefinition(fixtures::users());
            data.setTransObject(&t);
            // An entry reads "statement|buffer|row", for example "UPDATE ...|primary|2"; tests
            // match its start and end, leaving the rest of the SQL open.
            data.dbError = [this](const QString &sql, Buffer buffer, long row) {
                errors << QStringLiteral("%1|%2|%3")
                              .arg(sql)
                              .arg(buffer == Buffer::Primary ? "primary" : "delete")
                              .arg(row);
            };
        }
    };

private Q_SLOTS:
    void initTestCase()
    {
        // Holds only while the main macro at the end creates a plain QCoreApplication.
        QVERIFY(!qobject_cast<QGuiApplication *>(QCoreApplication::instance()));
        m_db = std::make_unique<TestDb>();
        TESTDB_VERIFY(*m_db);
        QCOMPARE(m_db->connect(m_t), 0);
    }
    // Qt Test calls this before each data row as well, so both faults below start from an empty
    // table.
    void init() { QCOMPARE(m_t.exec("DELETE FROM QTYHXX"), 0); }

    // Retrieve, change, delete, import a file of rows and save them in one update.
    void retrieveImportAndUpdate()
    {
        addUser("u1", "甲");
        addUser("u2", "乙");
        Users u(m_t);
        // "0" meets the query's first comparison, so users of every type are listed, ordered by
        // id: u1 is row 1, u2 row 2.
        QCOMPARE(u.data.retrieve({ "0" }), 2L);
        QCOMPARE(u.data.currentRow(), 1L);
        QCOMPARE(u.data.setItem(1, u.data.columnNumber("yh_mc"), "甲改"), 1);
        // u2 leaves the primary buffer, so the two imported rows become rows 2 and 3.
        QCOMPARE(u.data.deleteRow(2), 1);
        QTemporaryDir dir;
        const QString path = dir.filePath("users.txt");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file is GBK text, one row a line, with tabs between values in the definition's
        // column order.
        file.write(rt::gbk::encode("u3\t丙\tk\t2\t1\t10\t5\nu4\t丁\tk\t2\t0\t3\t1\n"));
        // Closing writes out what is still buffered before the import opens the same path.
        file.close();
        QCOMPARE(u.data.importFile(path), 2L);
        QCOMPARE(u.data.rowCount(), 3L);
        // Imported rows are new and unchanged, as a restore finds them; it marks them to be stored.
        for (long r = 2; r <= 3; ++r) {
            QCOMPARE(u.data.getItemStatus(r, 0), ItemStatus::New);
            QCOMPARE(u.data.setItemStatus(r, 0, Buffer::Primary, ItemStatus::NewModified), 1);
        }

        QCOMPARE(u.data.update(), 1);
        QCOMPARE(u.errors, QStringList());
        // One update carried all three kinds of work: u1 changed, u2 deleted, u3 and u4 inserted.
        QCOMPARE(tableIds(), (QStringList { "u1=甲改", "u3=丙", "u4=丁" }));
        // A successful update also clears the delete buffer and the change marks, so a second one
        // would have nothing to store.
        QCOMPARE(u.data.deletedCount(), 0L);
        QCOMPARE(u.data.modifiedCount(), 0L);
        // What the data holds is what a back-up of it writes.
        QCOMPARE(rt::gbk::decode(u.data.exportText()),
            QStringLiteral("u1\t甲改\tk\t1\t1\t10\t5\nu3\t丙\tk\t2\t1\t10\t5\nu4\t丁\tk\t2\t0\t3\t1\n"));
    }

    void refusedStatementNamesItsRow_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("where");
        QTest::newRow("a change to a row gone since the retrieve") << "gone"
                                                                   << "UPDATE QTYHXX SET YH_MC = ?"
                                                                   << "primary|2";
        QTest::newRow("an insert of a key taken") << "taken"
                                                  << "INSERT INTO QTYHXX (YH_ID, YH_MC"
                                                  << "primary|3";
    }
    // The deletion before the failing statement is undone with it; the buffers stay as they were.
    void refusedStatementNamesItsRow()
    {
        QFETCH(QString, fault);
        QFETCH(QString, statement);
        QFETCH(QString, where);
        addUser("u1", "甲");
        addUser("u2", "乙");
        addUser("u3", "丙");
        Users u(m_t);
        QCOMPARE(u.data.retrieve({ "0" }), 3L);
        const int name = u.data.columnNumber("yh_mc");
        // With u1 deleted, u2 moves to row 1 and u3 to row 2, the row changed next.
        QCOMPARE(u.data.deleteRow(1), 1);
        QCOMPARE(u.data.setItem(2, name, "丙改"), 1);
        // Removed behind the data's back, u3 leaves the UPDATE no row to match, and that counts as
        // a failure.
        if (fault == u"gone")
            QCOMPARE(m_t.exec("DELETE FROM QTYHXX WHERE YH_ID = 'u3'"), 0);
        // Row 0 appends, giving row 3. Its key u2 is taken in one case, so the insert fails after
        // the change to u3 went through; u9 is free in the other.
        const long row = u.data.insertRow(0);
        QCOMPARE(u.data.setItem(row, u.data.columnNumber("yh_id"), fault == u"taken" ? "u2" : "u9"), 1);
        // Taken after the outside deletion: the table to return to is u1 and u2 when the row is
        // gone, and all three users when the key is taken.
        const QStringList before = tableIds();

        QCOMPARE(u.data.update(), -1);
        QCOMPARE(u.errors.size(), 1);
        QVERIFY2(u.errors[0].startsWith(statement), qPrintable(u.errors[0]));
        QVERIFY2(u.errors[0].endsWith(u'|' + where), qPrintable(u.errors[0]));
        QCOMPARE(m_t.SQLCode, -1L);
        QVERIFY(!m_t.SQLErrText.isEmpty());
        QCOMPARE(tableIds(), before);
        QCOMPARE(u.data.deletedCount(), 1L);
        // The changed row 2 and the inserted row 3 both still wait to be saved.
        QCOMPARE(u.data.modifiedCount(), 2L);
        // The last argument asks for the value as retrieved: 丙, though the row now holds 丙改.
        QCOMPARE(u.data.getItemString(2, name, Buffer::Primary, true), QStringLiteral("丙"));
    }

    // The view's pending edit goes in before the rows change; one it refuses stops the update before the
    // database is asked anything.
    void pendingEditGoesInFirst()
    {
        addUser("u1", "甲");
        Users u(m_t);
        // Counts the requests, so the test can tell which calls ask the view: retrieve, insertRow
        // and a plain update do, setItem does not.
        int asked = 0;
        int answer = 1;
        u.data.acceptEdit = [&] {
            ++asked;
            return answer;
        };
        QCOMPARE(u.data.retrieve({ "0" }), 1L);
        QCOMPARE(asked, 1);
        QCOMPARE(u.data.insertRow(0), 2L);
        QCOMPARE(asked, 2);
        QCOMPARE(u.data.setItem(2, u.data.columnNumber("yh_id"), "u2"), 1);
        QCOMPARE(u.data.setItem(2, u.data.columnNumber("yh_mc"), "乙"), 1);
        answer = -1;
        QCOMPARE(u.data.update(), -1);
        QCOMPARE(asked, 3);
        // A refused edit is no database error, so nothing is reported.
        QCOMPARE(u.errors, QStringList());
        QCOMPARE(tableIds(), QStringList { "u1=甲" });
        // Passing false skips the request: the count stays at 3 and the row is stored although the
        // answer is still -1.
        QCOMPARE(u.data.update(false), 1);
        QCOMPARE(asked, 3);
        QCOMPARE(tableIds(), (QStringList { "u1=甲", "u2=乙" }));
    }
};

// Creates a QCoreApplication without a GUI, which the first check in initTestCase relies on.
QTEST_GUILESS_MAIN(tst_dwdata)
#include "tst_dwdata.moc"
