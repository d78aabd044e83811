/*
 * Checks that f_write_log adds one row to QTXTRZGL through the global sqlca, and that it returns
 * without a message box when the row cannot be written. Around each test, and each data row of a
 * test, init connects sqlca to a new TestDb and installs a prompter that records boxes, and
 * cleanup undoes this. The tests write entries, then read them back with rows() or count(), and
 * they rely on the table being empty at the start. Two tests need a PostgreSQL server and are
 * skipped on another backend.
 */
#include "globals/globals.h"
#include "runtime/sql/transaction.h"
#include "runtime/ui/messagebox.h"
#include "shared/functions/f_write_log.h"
#include "support/testdb.h"
#include "support/testenv.h"
#include "support/testpgserver.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace {

// The text columns are QVariant because a QString comparison would not tell NULL from empty text,
// a difference the tests check.
struct LogRow
{
    QDateTime rz_sj;
    qint64 rz_jsq = 0;
    QVariant yh_id, yh_lx, cz_lx, cz_ym, cz_bm, cz_jg;
};

} // namespace

class tst_f_write_log : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<testdb::TestDb> m_db;
    rt::ScriptedPrompter m_prompter;

    // n starts at -1, which COUNT cannot give, so a select that fails without setting n is not
    // mistaken for an empty table.
    qint64 count()
    {
        qint64 n = -1;
        sqlca.selectInto(QStringLiteral("SELECT COUNT(*) FROM QTXTRZGL"), {}, { &n });
        return n;
    }

    // Returns the entries by rising RZ_JSQ, which the tests take as the order of writing, so
    // last() is the newest. If the query fails, the list is empty and the caller's size check
    // fails.
    QList<LogRow> rows()
    {
        QList<LogRow> result;
        QSqlQuery q(sqlca.database());
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT RZ_JSQ, YH_ID, YH_LX, CZ_LX, CZ_YM, CZ_BM, CZ_JG FROM QTXTRZGL "
                                   "ORDER BY RZ_JSQ"))) {
            qWarning() << q.lastError().text();
            return result;
        }
        // Reads the result to its end before the loop below sends further selects over the same
        // connection.
        while (q.next()) {
            LogRow row;
            row.rz_jsq = q.value(0).toLongLong();
            row.yh_id = q.value(1);
            row.yh_lx = q.value(2);
            row.cz_lx = q.value(3);
            row.cz_ym = q.value(4);
            row.cz_bm = q.value(5);
            row.cz_jg = q.value(6);
            result.append(row);
        }
        // The time goes through sqlca, which reads each dialect's form back as a date and time.
        for (LogRow &row : result)
            sqlca.selectInto(
                QStringLiteral("SELECT RZ_SJ FROM QTXTRZGL WHERE RZ_JSQ = ?"), { row.rz_jsq }, { &row.rz_sj });
        return result;
    }

private slots:
    // The connection needs the database to exist first, and the prompter's list is emptied so that
    // boxes from an earlier test do not count against this one.
    void init()
    {
        m_db = std::make_unique<testdb::TestDb>();
        TESTDB_VERIFY(*m_db);
        QCOMPARE(m_db->connect(sqlca), 0);
        m_prompter.boxes.clear();
        rt::setPrompter(&m_prompter);
    }

    void cleanup()
    {
        // Clock and prompter are global and are put back before the check, because a failing
        // QVERIFY returns at once and would leave them set for the next test.
        funcs::setLogClock({});
        rt::setPrompter(nullptr);
        // This makes every test here also a test that no message box appeared, including those
        // that make the write fail.
        QVERIFY(m_prompter.boxes.isEmpty());
        // Disconnects before the database that sqlca is using is dropped.
        sqlca.disconnect();
        m_db.reset();
    }

    void storesTrimmedTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("blanks around") << u"  admin  "_qs << QVariant(u"admin"_qs);
        QTest::newRow("blanks inside stay") << u" 张 三 "_qs << QVariant(u"张 三"_qs);
        // Only blanks are trimmed: the last space goes, while the tab in front and the line break
        // stay. QString::trimmed would remove those too.
        QTest::newRow("tabs and line breaks stay") << u"\t用户\t信息\r\n "_qs << QVariant(u"\t用户\t信息\r\n"_qs);
        QTest::newRow("blanks only") << u"    "_qs << QVariant(u""_qs);
        QTest::newRow("empty") << u""_qs << QVariant(u""_qs);
        // An invalid QVariant stands for NULL; the rows above expect an empty string instead,
        // which is valid.
        QTest::newRow("null") << QString() << QVariant();
    }

    // Each of the wide texts lands in its own column, trimmed the same way.
    void storesTrimmedTexts()
    {
        QFETCH(QString, text);
        QFETCH(QVariant, stored);
        int written = 0;
        // These are the positions of yh_id, cz_ym, cz_bm and cz_jg in the argument list; 1 and 2
        // are the short codes, tested in storesTrimmedCodes().
        for (int column : { 0, 3, 4, 5 }) {
            QStringList args = { u"u1"_qs, u"1"_qs, u"05"_qs, u"用户管理"_qs, u"QTYHXX"_qs, u"用户信息更改成功！"_qs };
            // Copied before the text under test goes in, so the five other columns are compared
            // with their plain values and a text landing in the wrong column shows up.
            QStringList expected = args;
            args[column] = text;
            f_write_log(args[0], args[1], args[2], args[3], args[4], args[5]);
            const QList<LogRow> all = rows();
            QCOMPARE(all.size(), ++written);
            const LogRow &row = all.last();
            // Must keep the order of args, since column and c index both lists.
            const QVariantList got = { row.yh_id, row.yh_lx, row.cz_lx, row.cz_ym, row.cz_bm, row.cz_jg };
            for (int c = 0; c < 6; ++c) {
                const QVariant want = c == column ? stored : QVariant(expected[c]);
                // Compares NULL state first, as toString() gives an empty text for NULL as well.
                QCOMPARE(got[c].isNull(), !want.isValid());
                if (want.isValid())
                    QCOMPARE(got[c].toString(), want.toString());
            }
        }
    }

    // The one- and two-character codes are trimmed too, and a null one stays NULL.
    void storesTrimmedCodes()
    {
        f_write_log(u"u1"_qs, u" 2 "_qs, u" 03  "_qs, u"开具"_qs, u"FP"_qs, u"成功"_qs);
        f_write_log(u"u1"_qs, QString(), QString(), u"开具"_qs, u"FP"_qs, u"成功"_qs);
        const QList<LogRow> all = rows();
        QCOMPARE(all.size(), 2);
        QCOMPARE(all[0].yh_lx.toString(), u"2"_qs);
        QCOMPARE(all[0].cz_lx.toString(), u"03"_qs);
        QVERIFY(all[1].yh_lx.isNull());
        QVERIFY(all[1].cz_lx.isNull());
    }

    void stampsTheClientsTime()
    {
        // The millisecond on either side leaves room for rounding of the stored time.
        const QDateTime before = QDateTime::currentDateTime().addMSecs(-1);
        f_write_log(u"u1"_qs, u"1"_qs, u"01"_qs, u"登陆"_qs, u"QTYHXX"_qs, u"成功"_qs);
        const QDateTime after = QDateTime::currentDateTime().addMSecs(1);
        const QList<LogRow> all = rows();
        QCOMPARE(all.size(), 1);
        QVERIFY2(all[0].rz_sj >= before && all[0].rz_sj <= after, qPrintable(all[0].rz_sj.toString(Qt::ISODateWithMs)));
    }

    void twoEntriesInOneTick()
    {
        // With the clock held still, both entries carry the same time to the millisecond, so
        // RZ_JSQ alone keeps them apart and in order.
        const QDateTime tick(QDate(2026, 12, 31), QTime(9, 30, 15, 250));
        funcs::setLogClock([tick] { return tick; });
        f_write_log(u"u1"_qs, u"1"_qs, u"06"_qs, u"日志管理"_qs, u"QTXTRZGL"_qs, u"日志记录删除成功！"_qs);
        f_write_log(u"u1"_qs, u"1"_qs, u"08"_qs, u"日志管理"_qs, u"QTXTRZGL"_qs, u"日志记录恢复成功！"_qs);
        const QList<LogRow> all = rows();
        QCOMPARE(all.size(), 2);
        QCOMPARE(all[0].rz_sj, tick);
        QCOMPARE(all[1].rz_sj, tick);
        QVERIFY(all[0].rz_jsq != all[1].rz_jsq);
        QCOMPARE(all[0].cz_lx.toString(), u"06"_qs);
        QCOMPARE(all[1].cz_lx.toString(), u"08"_qs);
    }

    // Codes are stored as given, with no lookup that would reject or replace one.
    void unknownCodeStoredUnchanged()
    {
        f_write_log(u"u1"_qs, u"9"_qs, u"ZZ"_qs, u"页面"_qs, u"表"_qs, u"结果"_qs);
        const QList<LogRow> all = rows();
        QCOMPARE(all.size(), 1);
        QCOMPARE(all[0].cz_lx.toString(), u"ZZ"_qs);
        QCOMPARE(all[0].yh_lx.toString(), u"9"_qs);
    }

    void lostConnectionReturnsQuietly()
    {
        f_write_log(u"u1"_qs, u"1"_qs, u"01"_qs, u"登陆"_qs, u"QTYHXX"_qs, u"成功"_qs);
        sqlca.disconnect();
        f_write_log(u"u1"_qs, u"1"_qs, u"09"_qs, u"用户管理"_qs, u"QTYHXX"_qs, u"用户信息更改失败！"_qs);
        // Connects again only to count: the 1 is the entry from before the break, so the second
        // was dropped and not kept for later.
        QCOMPARE(m_db->connect(sqlca), 0);
        QCOMPARE(count(), qint64(1));
    }

    // The server stops: the caller's statement waits for one connect attempt and fails, and its failure entry
    // makes no second attempt. Once the server is back, the next statement connects again and entries land.
    void serverAwayCostsOneConnectAttempt()
    {
        if (testenv::backend() != QLatin1String("pg"))
            QSKIP("a database file is never away");
        // The database from init is on another server, so it is given up first; the new TestDb is
        // created once OwnServer runs.
        sqlca.disconnect();
        m_db.reset();
        testpgserver::OwnServer server;
        OWNSERVER_REQUIRE(server);
        m_db = std::make_unique<testdb::TestDb>();
        TESTDB_VERIFY(*m_db);
        QCOMPARE(m_db->connect(sqlca), 0);
        f_write_log(u"u1"_qs, u"1"_qs, u"01"_qs, u"登陆"_qs, u"QTYHXX"_qs, u"成功"_qs);

        QVERIFY2(server.pause(), qPrintable(server.errorText()));
        const long before = sqlca.connectAttempts();
        QCOMPARE(sqlca.exec(QStringLiteral("DELETE FROM QTYHXX")), -1);
        QCOMPARE(sqlca.connectAttempts(), before + 1);
        sqlca.rollback();
        // The count of attempts must stay at before + 1 here. The 09 entry is lost, which is why
        // the codes at the end are 01 and 05.
        f_write_log(u"u1"_qs, u"1"_qs, u"09"_qs, u"用户管理"_qs, u"QTYHXX"_qs, u"用户信息更改失败！"_qs);
        QCOMPARE(sqlca.connectAttempts(), before + 1);

        QVERIFY2(server.resume(), qPrintable(server.errorText()));
        QCOMPARE(sqlca.exec(QStringLiteral("DELETE FROM QTYHXX")), 0);
        f_write_log(u"u1"_qs, u"1"_qs, u"05"_qs, u"用户管理"_qs, u"QTYHXX"_qs, u"用户信息更改成功！"_qs);
        QCOMPARE(sqlca.connectAttempts(), before + 2);
        QStringList codes;
        for (const LogRow &row : rows())
            codes << row.cz_lx.toString();
        QCOMPARE(codes, (QStringList { u"01"_qs, u"05"_qs }));

        // Everything on the server goes before the server does.
        sqlca.disconnect();
        // cleanup would come too late for this, as server is a local and is gone when the test
        // returns. Its own reset then finds a null pointer and does nothing.
        m_db.reset();
    }

    // A session the server ends under the caller's work: the server is there, so the failure entry connects
    // again and lands.
    void endedSessionEntryConnectsAgain()
    {
        if (testenv::backend() != QLatin1String("pg"))
            QSKIP("only a server ends a session");
        // A second connection is needed because sqlca's session is the one to be ended.
        rt::Transaction other;
        QCOMPARE(m_db->connect(other), 0);
        QCOMPARE(sqlca.begin(), 0);
        qint64 pid = 0;
        QCOMPARE(sqlca.selectInto(QStringLiteral("SELECT pg_backend_pid()"), {}, { &pid }), 0);
        QVariant ended;
        // With a timeout, the call waits up to 10000 ms for the session to end and returns true
        // only once it has, so the DELETE below cannot still reach a live session.
        QCOMPARE(other.selectInto(QStringLiteral("SELECT pg_terminate_backend(?, 10000)"), { pid }, { &ended }), 0);
        QVERIFY(ended.toBool());
        QCOMPARE(sqlca.exec(QStringLiteral("DELETE FROM QTYHXX")), -1);
        sqlca.rollback();
        f_write_log(u"u1"_qs, u"1"_qs, u"09"_qs, u"用户管理"_qs, u"QTYHXX"_qs, u"用户信息更改失败！"_qs);
        // The one entry is the failure entry, written over a new connection.
        QCOMPARE(count(), qint64(1));
    }

    // A value the database refuses leaves no entry; the caller goes on and the next entry is written.
    void refusedValueReturnsQuietly()
    {
        f_write_log(u"u1"_qs, u"1"_qs, u"05"_qs, u"用户管理"_qs, u"QTYHXX"_qs, QString(300, u'长'));
        const qint64 afterLong = count();
        QVERIFY(afterLong == 0 || afterLong == 1); // whether an overlong text is kept is the database's own
        f_write_log(u"u1"_qs, u"1"_qs, u"05"_qs, u"用户管理"_qs, u"QTYHXX"_qs, u"用户信息更改成功！"_qs);
        QCOMPARE(sqlca.SQLCode, 0);
        // Counts from afterLong so that both outcomes fit: 0 then 1 if the 300 characters were
        // refused, 1 then 2 if they were kept.
        QCOMPARE(count(), afterLong + 1);
    }
};

QTEST_GUILESS_MAIN(tst_f_write_log)
#include "tst_f_write_log.moc"
