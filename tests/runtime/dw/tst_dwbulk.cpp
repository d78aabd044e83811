// The paths of a list that works on many rows at once: range selection, deleting the selected rows, storing
// imported rows that may be stored already, and a back-up read back into the table.
#include "fixtures.h"

#include "runtime/dw/control.h"
#include "runtime/dw/sqlitereader.h"
#include "runtime/sql/dialect.h"
#include "runtime/sql/transaction.h"
#include "support/testdb.h"
#include "support/testenv.h"

#include "runtime/text/gbk.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using namespace rt::dw;
using testdb::TestDb;

namespace {

const QString insertEntry = QStringLiteral("INSERT INTO QTXTRZGL (RZ_SJ, RZ_JSQ, YH_ID, YH_LX, CZ_LX, CZ_YM, CZ_BM, "
                                           "CZ_JG) VALUES (?, ?, ?, '1', '01', 'p', 't', ?)");

QDateTime at(int second, int ms = 0)
{
    return QDateTime(QDate(2026, 2, 3), QTime(4, 5, 0)).addMSecs(second * 1000LL + ms);
}

// A stored time as its canonical text, whichever form the back-end gives it in.
QString timeText(const QVariant &v)
{
    return v.typeId() == QMetaType::QString ? v.toString() : v.toDateTime().toString("yyyy-MM-dd HH:mm:ss.zzz");
}

QVariantList everything()
{
    return { QDateTime(QDate(1950, 1, 1), QTime(0, 0)), QDateTime(QDate(2999, 12, 31), QTime(23, 59, 59, 999)),
        QStringLiteral("%"), QStringLiteral("0"), QStringLiteral("00") };
}

// A text of the log made of the fragments a back-up must carry, cut to the column's width in GBK bytes; some entries
// hold no value, an empty one, or exactly what the file writes for a null.
QVariant logText(int i, int column, int width)
{
    static const QStringList fragments
        = { "\t", "\n", "\r", "\\", "\\N", "中文", "日志恢复", "a", " ", "'", "\"", "%", "_", "\\t", "ＩＤ", "\r\n" };
    switch ((i + column) % 23) {
    case 0:
        return QVariant(QMetaType(QMetaType::QString));
    case 1:
        return QString("");
    case 2:
        return QString("\\N");
    default:
        break;
    }
    // The result column differs in every entry, as a log's results often do; the others repeat.
    QString t = column == 7 ? QString::number(i) : QString();
    for (int k = 0; k < 1 + (i * 7 + column) % 12; ++k) {
        const QString next = t + fragments[(i * 31 + column * 5 + k * 11) % fragments.size()];
        if (rt::gbk::length(next) > width)
            break;
        t = next;
    }
    return t;
}

} // namespace

class tst_dwbulk : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDb> m_db;
    rt::Transaction m_t;

    // Every stored entry as "time|counter|user|result", ordered by the key.
    QStringList table()
    {
        QStringList rows;
        QSqlQuery q(m_t.database());
        q.exec("SELECT RZ_SJ, RZ_JSQ, YH_ID, CZ_JG FROM QTXTRZGL ORDER BY RZ_SJ, RZ_JSQ");
        while (q.next())
            rows << QStringList { timeText(q.value(0)), q.value(1).toString(), q.value(2).toString(),
                q.value(3).toString() }
                        .join(u'|');
        return rows;
    }
    void store(int counter, const QString &user, const QString &result = QStringLiteral("ok"))
    {
        QCOMPARE(m_t.exec(insertEntry, { at(counter), counter, user, result }), 0);
    }

    // A log list on the test database that records the database errors it is told of.
    struct Log
    {
        Control dw;
        QStringList errors;
        explicit Log(rt::Transaction &t, const Definition &definition = fixtures::log())
        {
            dw.setDefinition(definition);
            dw.setTransObject(&t);
            dw.onDbError = [this](long, const QString &text, const QString &, Buffer, long) {
                errors << text;
                return 1L;
            };
        }
        QStringList counters(Buffer b = Buffer::Primary) const
        {
            QStringList out;
            const long n = b == Buffer::Primary ? dw.rowCount() : dw.deletedCount();
            for (long r = 1; r <= n; ++r)
                out << dw.getItemString(r, "rz_jsq", b);
            return out;
        }
    };

    // Imports the lines and stores them the way the restore does: every row marked new, one update.
    int restore(Log &log, const QByteArray &lines, bool skip)
    {
        QTemporaryDir dir;
        QFile f(dir.filePath("log.txt"));
        if (!f.open(QIODevice::WriteOnly) || f.write(lines) != lines.size())
            return -100;
        f.close();
        const long n = log.dw.importFile(f.fileName());
        if (n < 1)
            return -100;
        for (long r = 1; r <= n; ++r)
            log.dw.setItemStatus(r, 0, Buffer::Primary, ItemStatus::NewModified);
        log.dw.setSkipExistingKeys(skip);
        return log.dw.update(true, false);
    }

private Q_SLOTS:
    // On SQLite every case runs twice: on the driver's handle, and through Qt SQL as where the driver is built on
    // a SQLite of its own.
    void initTestCase_data()
    {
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
        // A refusal of the table's own, alike on both back-ends: no entry whose result reads "refused".
        QCOMPARE(m_t.exec(m_db->backend() == QLatin1String("pg")
                         ? QStringLiteral("ALTER TABLE QTXTRZGL ADD CONSTRAINT QTXTRZGL_REFUSED "
                                          "CHECK (CZ_JG <> 'refused')")
                         : QStringLiteral("CREATE TRIGGER QTXTRZGL_REFUSED BEFORE INSERT ON QTXTRZGL "
                                          "WHEN NEW.CZ_JG = 'refused' "
                                          "BEGIN SELECT RAISE(ABORT, 'QTXTRZGL takes no such entry'); END")),
            0);
    }
    void cleanupTestCase() { SqliteReader::setDirectAccess(true); }
    void init()
    {
        QFETCH_GLOBAL(bool, direct);
        SqliteReader::setDirectAccess(direct);
        QCOMPARE(m_t.exec("DELETE FROM QTXTRZGL"), 0);
    }

    void insertsPassOverStoredKeys_data()
    {
        QTest::addColumn<QStringList>("stored"); // counters stored before, each with the result "old"
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<bool>("skip");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("table"); // counter=result after the update
        const QByteArray three = "2026-02-03 04:05:01\t1\tu\t1\t01\tp\tt\tnew1\n"
                                 "2026-02-03 04:05:02\t2\tu\t1\t01\tp\tt\tnew2\n"
                                 "2026-02-03 04:05:03\t3\tu\t1\t01\tp\tt\tnew3\n";
        QTest::newRow("empty log") << QStringList {} << three << true << 1
                                   << QStringList { "1=new1", "2=new2", "3=new3" };
        QTest::newRow("part stored") << QStringList { "2" } << three << true << 1
                                     << QStringList { "1=new1", "2=old", "3=new3" };
        QTest::newRow("all stored") << QStringList { "1", "2", "3" } << three << true << 1
                                    << QStringList { "1=old", "2=old", "3=old" };
        QTest::newRow("same key twice in the rows")
            << QStringList {} << QByteArray(three + "2026-02-03 04:05:02\t2\tu\t1\t01\tp\tt\tagain\n") << true << 1
            << QStringList { "1=new1", "2=new2", "3=new3" };
        // Same time, another counter, and same counter, another millisecond: neither is the stored key.
        QTest::newRow("half the key stored") << QStringList { "2" }
                                             << QByteArray("2026-02-03 04:05:02\t9\tu\t1\t01\tp\tt\tother counter\n"
                                                           "2026-02-03 04:05:02.001\t2\tu\t1\t01\tp\tt\tother time\n")
                                             << true << 1 << QStringList { "2=old", "2=other time", "9=other counter" };
        // A value the table refuses fails the whole update, also the rows before it and with stored keys passed.
        QTest::newRow("refused value") << QStringList { "2" }
                                       << QByteArray(three + "2026-02-03 04:05:04\t4\tu\t1\t01\tp\tt\trefused\n")
                                       << true << -1 << QStringList { "2=old" };
        QTest::newRow("stored key without passing over")
            << QStringList { "2" } << three << false << -1 << QStringList { "2=old" };
    }
    void insertsPassOverStoredKeys()
    {
        QFETCH(QStringList, stored);
        QFETCH(QByteArray, lines);
        QFETCH(bool, skip);
        QFETCH(int, result);
        QFETCH(QStringList, table);
        for (const QString &c : stored)
            store(c.toInt(), "u", "old");
        Log log(m_t);
        QCOMPARE(restore(log, lines, skip), result);
        QCOMPARE(log.errors.size(), result == 1 ? 0 : 1);
        if (result != 1) // the database's own words, which the window shows
            QVERIFY2(log.errors[0].contains("QTXTRZGL", Qt::CaseInsensitive), qPrintable(log.errors[0]));
        QVERIFY(!m_t.inTransaction());
        QStringList got;
        for (const QString &row : this->table())
            got << row.section(u'|', 1, 1) + u'=' + row.section(u'|', 3, 3);
        std::sort(got.begin(), got.end());
        QCOMPARE(got, table);
        // Failed or not, the rows keep their marks, so a failure can be saved again once mended.
        for (long r = 1; r <= log.dw.rowCount(); ++r)
            QCOMPARE(log.dw.getItemStatus(r, 0), ItemStatus::NewModified);
        // The connection is usable at once: on PostgreSQL a failed statement would have aborted the transaction.
        QCOMPARE(m_t.exec(insertEntry, { at(50), 50, QStringLiteral("after"), QStringLiteral("x") }), 0);
    }

    void passingOverInsideOpenWork()
    {
        store(1, "u", "old");
        QCOMPARE(m_t.begin(), 0);
        QCOMPARE(m_t.exec(insertEntry, { at(40), 40, QStringLiteral("w"), QStringLiteral("work") }), 0);
        Log log(m_t);
        QCOMPARE(restore(log,
                     "2026-02-03 04:05:01\t1\tu\t1\t01\tp\tt\tnew1\n"
                     "2026-02-03 04:05:05\t5\tu\t1\t01\tp\tt\tnew5\n",
                     true),
            1);
        QCOMPARE(m_t.commit(), 0);
        QCOMPARE(table().size(), 3);
    }

    void selectRowsByRange_data()
    {
        QTest::addColumn<long>("first");
        QTest::addColumn<long>("last");
        QTest::addColumn<bool>("select");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("marks"); // rows 1..6 before: "x.x..." (x selected)
        QTest::newRow("ascending") << 2L << 4L << true << 1 << "xxxx..";
        QTest::newRow("descending") << 5L << 3L << true << 1 << "x.xxx.";
        QTest::newRow("one row") << 6L << 6L << true << 1 << "x.x..x";
        QTest::newRow("whole list") << 1L << 6L << true << 1 << "xxxxxx";
        QTest::newRow("deselect") << 1L << 3L << false << 1 << "......";
        QTest::newRow("past the end") << 5L << 7L << true << -1 << "x.x...";
        QTest::newRow("row 0") << 0L << 2L << true << -1 << "x.x...";
    }
    void selectRowsByRange()
    {
        QFETCH(long, first);
        QFETCH(long, last);
        QFETCH(bool, select);
        QFETCH(int, result);
        QFETCH(QString, marks);
        Control dw;
        dw.setDefinition(fixtures::log());
        for (int i = 0; i < 6; ++i)
            dw.insertRow(0);
        dw.selectRow(1, true);
        dw.selectRow(3, true);
        QCOMPARE(dw.selectRows(first, last, select), result);
        QString got;
        for (long r = 1; r <= 6; ++r)
            got += dw.isSelected(r) ? u'x' : u'.';
        QCOMPARE(got, marks);
    }

    void deletingSelectedRowsAsTheLoopDoes_data()
    {
        QTest::addColumn<QList<long>>("selected");
        QTest::addColumn<long>("current");
        QTest::newRow("scattered") << QList<long> { 2, 5, 7 } << 4L;
        QTest::newRow("first and last") << QList<long> { 1, 10 } << 10L;
        QTest::newRow("every row") << QList<long> { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 } << 3L;
        QTest::newRow("none") << QList<long> {} << 6L;
        QTest::newRow("with unsaved new rows") << QList<long> { 3, 11, 12 } << 12L;
    }
    void deletingSelectedRowsAsTheLoopDoes()
    {
        QFETCH(QList<long>, selected);
        QFETCH(long, current);
        for (int i = 1; i <= 10; ++i)
            store(i, "u");
        // Two lists alike: one deletes the selected rows in one call, the other by the loop it stands for.
        Log fast(m_t), loop(m_t);
        for (Log *log : { &fast, &loop }) {
            QCOMPARE(log->dw.retrieve(everything()), 10L);
            for (int i = 0; i < 2; ++i) {
                const long row = log->dw.insertRow(0);
                log->dw.setItem(row, "rz_sj", at(20 + i));
                log->dw.setItem(row, "rz_jsq", 20 + i);
            }
            for (long r : selected)
                log->dw.selectRow(r, true);
            log->dw.setRow(current);
        }
        const long before = loop.dw.rowCount();
        for (long r = loop.dw.rowCount(); r >= 1; --r)
            if (loop.dw.isSelected(r))
                loop.dw.deleteRow(r);
        QCOMPARE(fast.dw.deleteSelectedRows(), before - loop.dw.rowCount());
        QCOMPARE(fast.counters(), loop.counters());
        QCOMPARE(fast.counters(Buffer::Delete), loop.counters(Buffer::Delete));
        QCOMPARE(fast.dw.getRow(), loop.dw.getRow());
        for (long r = 1; r <= fast.dw.rowCount(); ++r)
            QVERIFY(!fast.dw.isSelected(r));

        // The save deletes the stored ones among them and stores the new rows that are left.
        QCOMPARE(fast.dw.update(), 1);
        QVERIFY(fast.errors.isEmpty());
        QStringList left;
        for (const QString &row : table())
            left << row.section(u'|', 1, 1);
        QStringList expected = fast.counters();
        std::sort(left.begin(), left.end(), [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
        std::sort(
            expected.begin(), expected.end(), [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
        QCOMPARE(left, expected);
        QCOMPARE(fast.dw.deletedCount(), 0L);
    }

    void backUpAndRestoreGiveBackEveryValue()
    {
        // Entries to the millisecond, midnight and the last millisecond of a day among them, several per time stamp.
        constexpr int Entries = 100000;
        QSqlQuery q(m_t.database());
        QVERIFY(q.prepare(insertEntry.left(insertEntry.indexOf("VALUES")) + "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        QVariantList values[8];
        const QDateTime base(QDate(1999, 12, 31), QTime(23, 59, 59, 999));
        for (int i = 0; i < Entries; ++i) {
            const int step = i / 3; // three entries a time stamp
            values[0] << m_t.dialect().toDb(i % 3000 == 0 ? QDateTime(QDate(2026, 1, 1).addDays(i / 3000), QTime(0, 0))
                                                          : base.addMSecs(qint64(step) * 86399999 / 7 + step % 1000));
            values[1] << (i % 3 == 2 ? (qint64(1) << 53) + 1 + 2 * i : qint64(i + 1)); // past a double's digits
            const QVariant user = logText(i, 2, 20); // the query lists no entry without a user
            values[2] << (user.isNull() ? QVariant(QString("")) : user);
            values[3] << QVariant(QString::number(1 + i % 2));
            values[4] << QVariant(QString("0%1").arg(1 + i % 9));
            values[5] << logText(i, 5, 50);
            values[6] << logText(i, 6, 40);
            values[7] << logText(i, 7, 100);
        }
        for (int c = 0; c < 8; ++c)
            q.addBindValue(values[c]);
        QCOMPARE(m_t.begin(), 0);
        QVERIFY2(q.execBatch(), qPrintable(q.lastError().text()));
        QCOMPARE(m_t.commit(), 0);

        // The counter a whole number, as the log window lists it.
        Definition list = fixtures::log();
        list.columns[1].type = ColumnType::Long;
        Log listed(m_t, list);
        QCOMPARE(listed.dw.retrieve(everything()), long(Entries));
        QTemporaryDir dir;
        const QString file = dir.filePath("系统日志.txt");
        QCOMPARE(listed.dw.saveAs(file), 1);

        // Half the log is gone: the restore stores that half and passes over the entries still stored.
        QCOMPARE(m_t.exec("DELETE FROM QTXTRZGL WHERE MOD(RZ_JSQ, 2) = 0"), 0);
        Log restored(m_t, list);
        QCOMPARE(restored.dw.importFile(file), long(Entries));
        for (long r = 1; r <= Entries; ++r)
            restored.dw.setItemStatus(r, 0, Buffer::Primary, ItemStatus::NewModified);
        restored.dw.setSkipExistingKeys(true);
        QCOMPARE(restored.dw.update(true, false), 1);
        QVERIFY(restored.errors.isEmpty());

        Log again(m_t, list);
        QCOMPARE(again.dw.retrieve(everything()), long(Entries));
        for (Log *log : { &listed, &again }) {
            log->dw.setSort("rz_sj A, rz_jsq A");
            log->dw.sort();
        }
        const int columns = int(list.columns.size());
        for (long r = 1; r <= Entries; ++r) {
            for (int c = 1; c <= columns; ++c) {
                const QVariant want = listed.dw.getItem(r, c), got = again.dw.getItem(r, c);
                if (got != want || got.isNull() != want.isNull())
                    QFAIL(qPrintable(
                        QString("row %1 column %2: '%3' for '%4'").arg(r).arg(c).arg(got.toString(), want.toString())));
            }
        }
    }

    void deletingRowsGoneAlreadyIsDone()
    {
        for (int i = 1; i <= 4; ++i)
            store(i, "u");
        Log log(m_t);
        QCOMPARE(log.dw.retrieve(everything()), 4L);
        log.dw.selectRows(1, 3, true);
        QCOMPARE(log.dw.deleteSelectedRows(), 3L);
        // Another workstation deleted one of them in the meantime: the row is as the user asked.
        QCOMPARE(m_t.exec("DELETE FROM QTXTRZGL WHERE RZ_JSQ = 3"), 0);
        QCOMPARE(log.dw.update(), 1);
        QVERIFY(log.errors.isEmpty());
        QCOMPARE(table().size(), 1);
    }
};

QTEST_MAIN(tst_dwbulk)
#include "tst_dwbulk.moc"
