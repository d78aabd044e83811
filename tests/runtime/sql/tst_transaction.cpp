/*
 * Runs rt::Transaction against a real database, a SQLite file or a PostgreSQL server as
 * testenv::backend() says, and checks connecting, statement status, transactions, value conversion
 * and the rules of the log table. One connection, m_t, is opened at the start and shared; init()
 * empties the two tables used here before each test and data row. Tests that need a second
 * session, other settings or an older table open a Transaction of their own. Results come back as
 * 0 for success, 100 for a select without a row and -1 for an error, with SQLCode, SQLNRows and
 * SQLErrText giving the detail.
 */
#include "globals/schema.h"
#include "runtime/sql/dialect.h"
#include "runtime/sql/transaction.h"
#include "support/testdb.h"
#include "support/testenv.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

using testdb::TestDb;

// Qt Test calls initTestCase once, then init before each test function and again before each of
// its data rows, and cleanupTestCase at the end.
class tst_transaction : public QObject
{
    Q_OBJECT

private:
    // The two backends differ in what they refuse and in what can be tested on them, so many tests
    // branch or skip on this.
    bool isPg() const { return testenv::backend() == QLatin1String("pg"); }
    // Declared before m_t on purpose of order: members are destroyed in reverse, so the connection
    // goes before the database it uses.
    std::unique_ptr<TestDb> m_db;
    rt::Transaction m_t;

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void refusedConnections_data();
    void refusedConnections();
    void missingSqliteFileIsNotCreated();
    void fileThatIsNotADatabase();
    void refusedLogin();
    void unreachableServer();
    void keepalivesInTheConnection();
    void lostConnection_data();
    void lostConnection();

    void hostileTextsRoundTrip_data();
    void hostileTextsRoundTrip();
    void statusAndRowCounts();
    void errorsCarryDatabaseText();
    void notConnected();
    void commitAndRollbackWithNothingOpen();
    void transactionLandsTogether();
    void autoCommitOffKeepsWorkOpen();

    void outputConversions();
    void dateTimeRoundTrip();
    void likeIsCaseSensitiveAndEscapes();
    void logCounterFilledByDatabase();
    void schemaCreationKeepsRows();
    void logTimeInOneForm_data();
    void logTimeInOneForm();
    void logCounterAtItsMaximum();
    void oldSqliteLogUpgraded();
    void oldSqliteLogRefused_data();
    void oldSqliteLogRefused();

private:
    // The SQLite log table as an earlier version made it: no constraint on the time's form or the counter.
    int makeOldSqliteLog(rt::Transaction &t);
    static QString logDump(rt::Transaction &t);
};

void tst_transaction::initTestCase()
{
    m_db = std::make_unique<TestDb>();
    TESTDB_VERIFY(*m_db);
    // When this slot fails, Qt Test does not run the test functions, so they can rely on an open
    // connection.
    QCOMPARE(m_db->connect(m_t), 0);
}

// Clearing per data row matters too: hostileTextsRoundTrip, for example, inserts the key "u1" for
// each of its rows and would collide with its own previous run.
void tst_transaction::init()
{
    QVERIFY(m_t.isConnected());
    QCOMPARE(m_t.exec(QStringLiteral("DELETE FROM QTYHXX")), 0);
    QCOMPARE(m_t.exec(QStringLiteral("DELETE FROM QTXTRZGL")), 0);
}

void tst_transaction::cleanupTestCase()
{
    // Closes the shared connection first, then lets go of the database object behind it.
    m_t.disconnect();
    m_db.reset();
}

void tst_transaction::refusedConnections_data()
{
    QTest::addColumn<QString>("dbms");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("server");
    // The start of the message; whatever follows it, such as further detail, is not compared.
    QTest::addColumn<QString>("expected");

    // Every field of a missing kvt.ini is one blank.
    QTest::newRow("all blank") << " "
                               << " "
                               << " "
                               << "不支持的数据库接口";
    QTest::newRow("unknown interface") << "ODBC"
                                       << "x"
                                       << " "
                                       << "不支持的数据库接口：ODBC";
    // A single blank counts as not given, so the refusal is about the absent file name and not
    // about a file called " ".
    QTest::newRow("sqlite without file") << "SQLite"
                                         << " "
                                         << " "
                                         << "没有指定数据库文件";
    // The server text is well formed here, which leaves the blank database name as the reason for
    // the refusal.
    QTest::newRow("postgres without database") << "PostgreSQL"
                                               << " "
                                               << "127.0.0.1:1"
                                               << "没有指定数据库名称";
    QTest::newRow("postgres bad port") << "PostgreSQL"
                                       << "qorvi"
                                       << "host:notaport"
                                       << "服务器端口无效";
}

void tst_transaction::refusedConnections()
{
    QFETCH(QString, dbms);
    QFETCH(QString, database);
    QFETCH(QString, server);
    QFETCH(QString, expected);
    // A separate object, so that a refused connection does not disturb the shared one.
    rt::Transaction t;
    t.DBMS = dbms;
    t.Database = database;
    t.ServerName = server;
    QCOMPARE(t.connect(), -1);
    // The return value and SQLCode must agree. SQLCode is compared with a long literal because
    // QCOMPARE wants the same type on both sides.
    QCOMPARE(t.SQLCode, -1L);
    QVERIFY2(t.SQLErrText.startsWith(expected), qPrintable(t.SQLErrText));
    QVERIFY(!t.isConnected());
    // After a refusal the object must not run statements either, not even one that needs no table.
    QCOMPARE(t.exec(QStringLiteral("SELECT 1")), -1);
}

void tst_transaction::missingSqliteFileIsNotCreated()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("missing.db"));
    rt::Transaction t;
    // Written in lower case while other tests use "SQLite": the interface name is accepted in
    // either form, as the error expected below is about the file.
    t.DBMS = QStringLiteral("sqlite");
    t.Database = file;
    QCOMPARE(t.connect(), -1);
    QVERIFY2(t.SQLErrText.startsWith(QStringLiteral("数据库文件不存在：")), qPrintable(t.SQLErrText));
    // SQLite by default creates a file that is not there, so a mistyped path would otherwise turn
    // into a new, empty database.
    QVERIFY(!QFile::exists(file));
}

void tst_transaction::fileThatIsNotADatabase()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("kvt.ini"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The file needs content that is not SQLite's header, since SQLite opens a file of zero length
    // as an empty database.
    f.write("[kvt_conf]\r\nDBMS=SQLite\r\n" + QByteArray(4096, '\x7f'));
    f.close();
    // The lambda is called on the spot, which lets the content be read into a constant before the
    // connection attempt.
    const QByteArray before = [&] {
        QFile r(file);
        r.open(QIODevice::ReadOnly);
        return r.readAll();
    }();

    rt::Transaction t;
    t.DBMS = QStringLiteral("SQLite");
    t.Database = file;
    QCOMPARE(t.connect(), -1);
    // These words are SQLite's own, so the driver's text has to reach SQLErrText.
    QVERIFY2(t.SQLErrText.contains(QLatin1String("not a database")), qPrintable(t.SQLErrText));
    QVERIFY(!t.isConnected());
    QFile r(file);
    QVERIFY(r.open(QIODevice::ReadOnly));
    // The refused file must be byte for byte what it was.
    QCOMPARE(r.readAll(), before);
}

void tst_transaction::refusedLogin()
{
    if (!isPg())
        QSKIP("a login is refused only by a server");
    rt::Transaction t;
    // The fields are filled in again before each case, so one wrong field at a time causes the
    // refusal.
    m_db->fill(t);
    // Putting text in front of the real password gives one that differs from it, whatever the real
    // one is.
    t.LogPass = QStringLiteral("wrong") + m_db->logPass();
    QCOMPARE(t.connect(), -1);
    QVERIFY2(t.SQLErrText.contains(QLatin1String("password authentication failed")), qPrintable(t.SQLErrText));
    // The error text may be shown or logged, so the password must not appear in it.
    QVERIFY(!t.SQLErrText.contains(t.LogPass));
    QVERIFY(!t.isConnected());

    m_db->fill(t);
    t.LogID = QStringLiteral("nobody");
    QCOMPARE(t.connect(), -1);
    // The server names the role or the database it refused, and that name is what the user needs
    // to see.
    QVERIFY2(t.SQLErrText.contains(QLatin1String("nobody")), qPrintable(t.SQLErrText));

    m_db->fill(t);
    t.Database = QStringLiteral("no_such_database");
    QCOMPARE(t.connect(), -1);
    QVERIFY2(t.SQLErrText.contains(QLatin1String("no_such_database")), qPrintable(t.SQLErrText));

    // The right fields still connect after the refusals.
    QCOMPARE(m_db->connect(t), 0);
    // The -1 left by the three refusals has to be replaced by the success; the same object is used
    // throughout.
    QCOMPARE(t.SQLCode, 0L);
}

void tst_transaction::unreachableServer()
{
    rt::Transaction t;
    t.DBMS = QStringLiteral("PostgreSQL");
    // A loopback port on which normally nothing listens, so the attempt is turned down without a
    // long wait. No server is needed, and the test therefore runs with either backend.
    t.ServerName = QStringLiteral("127.0.0.1:1");
    t.Database = QStringLiteral("qorvi");
    t.LogID = QStringLiteral("qorvi");
    QCOMPARE(t.connect(), -1);
    QVERIFY2(!t.SQLErrText.isEmpty(), "the refusal carries the driver's text");
    QVERIFY(!t.isConnected());
}

void tst_transaction::keepalivesInTheConnection()
{
    if (!isPg())
        QSKIP("a file has no link to lose");
    // Options of the profile's DbParm stay as given; the others are added.
    rt::Transaction t;
    m_db->fill(t);
    // One option is given by the profile and the rest are left to the connection code.
    t.DBParm = QStringLiteral("keepalives_idle=5");
    QCOMPARE(t.connect(), 0);
    const QString options = t.database().connectOptions();
    // Names ending in "=" are checked for presence alone, so their values can be tuned without
    // touching this test. The value 5 is the profile's and must survive.
    for (const char *option : { "keepalives=1", "keepalives_idle=5",
             "keepalives_interval=", "keepalives_count=", "connect_timeout=", "tcp_user_timeout=" })
        QVERIFY2(options.contains(QLatin1String(option)), qPrintable(options));
    // A given option must replace the built-in one and not stand beside it, so the name may occur
    // once.
    QCOMPARE(options.count(QLatin1String("keepalives_idle")), 1);
}

void tst_transaction::lostConnection_data()
{
    QTest::addColumn<bool>("inTransaction");
    QTest::newRow("between statements") << false;
    QTest::newRow("inside a transaction") << true;
}

// The server ends the session (as at a restart): the next statement outside a transaction connects again;
// inside one, its statements fail until it ends, and nothing of it lands.
void tst_transaction::lostConnection()
{
    QFETCH(bool, inTransaction);
    if (!isPg())
        QSKIP("only a server connection is lost");
    rt::Transaction t;
    QCOMPARE(m_db->connect(t), 0);
    // Ends the session of t from outside: t reports its own server process, and the shared
    // connection m_t, which stays alive, has it terminated.
    const auto endSession = [&] {
        qint64 pid = 0;
        QCOMPARE(t.selectInto(QStringLiteral("SELECT pg_backend_pid()"), {}, { &pid }), 0);
        QVariant ended;
        // With a second argument the server function waits up to that many milliseconds for the
        // process to be gone and returns true once it is. Without the wait the next statement
        // could still reach the old session.
        QCOMPARE(m_t.selectInto(QStringLiteral("SELECT pg_terminate_backend(?, 10000)"), { pid }, { &ended }), 0);
        QVERIFY(ended.toBool());
    };
    const QString insert = QStringLiteral("INSERT INTO QTYHXX (YH_ID, YH_MC) VALUES (?, '甲')");
    // Leaves one accepted insert in an open transaction, so there is work that must disappear with
    // the session.
    if (inTransaction) {
        QCOMPARE(t.begin(), 0);
        QCOMPARE(t.exec(insert, { QStringLiteral("lost") }), 0);
    }
    endSession();
    if (inTransaction) {
        // Two attempts, because the first one meets the dead link and the second shows that no
        // silent reconnect follows it. A reconnect here would store the later rows without "lost",
        // which is half a transaction.
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(t.exec(insert, { QStringLiteral("x%1").arg(i) }), -1);
            QVERIFY(!t.SQLErrText.isEmpty());
            // A message ending in empty parentheses would have no detail in it, which must not
            // happen once the link is dead either.
            QVERIFY2(!t.SQLErrText.endsWith(QLatin1String("()")), qPrintable(t.SQLErrText));
            // The failures do not end the transaction; the caller still has to do that.
            QVERIFY(t.inTransaction());
        }
        // The commit reports that the work is lost, yet it closes the transaction, and this is
        // what allows the next statement to connect again.
        QCOMPARE(t.commit(), -1);
        QVERIFY(!t.inTransaction());
    }
    // No connect() in between: the statement itself brings the session back.
    QCOMPARE(t.exec(insert, { QStringLiteral("after") }), 0);
    QCOMPARE(t.SQLNRows, 1L);
    QStringList ids;
    QString id;
    // Read through m_t, another session, so that what counts is what was really stored. A key that
    // is not there gives 100 and is left out, and "after" alone remains.
    for (const char *candidate : { "lost", "x0", "x1", "after" }) {
        if (m_t.selectInto(QStringLiteral("SELECT YH_ID FROM QTYHXX WHERE YH_ID = ?"), { QString(candidate) }, { &id })
            == 0)
            ids << id;
    }
    QCOMPARE(ids, QStringList { QStringLiteral("after") });
    // The new session is set up as the first one was.
    QString style;
    // DateStyle belongs to the session and is lost with it, so the reconnect must set it again.
    QCOMPARE(t.selectInto(QStringLiteral("SELECT current_setting('DateStyle')"), {}, { &style }), 0);
    QCOMPARE(style, QStringLiteral("ISO, YMD"));
}

void tst_transaction::hostileTextsRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    // Each row holds characters that could be taken for SQL, for a wildcard or for an escape if
    // the text were pasted into the statement and not bound.
    QTest::newRow("quotes") << QStringLiteral("O'Brien \"双引号\" ''");
    QTest::newRow("injection") << QStringLiteral("'; DROP TABLE QTYHXX; --");
    QTest::newRow("percent") << QStringLiteral("100%");
    QTest::newRow("underscore") << QStringLiteral("a_b");
    QTest::newRow("backslashes") << QStringLiteral("C:\\qorvi\\ini\\ \\' \\\\");
    QTest::newRow("chinese") << QStringLiteral("管理员张三");
    // Several placeholder notations at once; inside a bound value they must stay plain text.
    QTest::newRow("question mark") << QStringLiteral("? ?1 $1 :name");
    // Leading and trailing blanks must not be trimmed on the way in or out.
    QTest::newRow("blanks kept") << QStringLiteral("  ab  ");
    QTest::newRow("tab and newline") << QStringLiteral("a\tb\r\nc");
    QTest::newRow("empty") << QStringLiteral("");
    // Null and empty are separate rows because the database must keep them apart.
    QTest::newRow("null") << QString();
}

void tst_transaction::hostileTextsRoundTrip()
{
    QFETCH(QString, text);
    QCOMPARE(m_t.exec(QStringLiteral("INSERT INTO QTYHXX (YH_ID, YH_MC, YH_LX) VALUES (?, ?, ?)"),
                 { QStringLiteral("u1"), text, QStringLiteral("1") }),
        0);
    QCOMPARE(m_t.SQLNRows, 1L);

    // Starts with a text that is in no row, so a variable that was not written cannot pass for an
    // empty or null result.
    QString back = QStringLiteral("sentinel");
    QCOMPARE(
        m_t.selectInto(QStringLiteral("SELECT YH_MC FROM QTYHXX WHERE YH_ID = ?"), { QStringLiteral("u1") }, { &back }),
        0);
    QCOMPARE(back, text);
    // The comparison above treats null and empty as equal, so the difference between them is
    // checked here.
    QCOMPARE(back.isNull(), text.isNull());

    // The text also finds its own row as a bound value.
    if (!text.isNull()) {
        // A null is left out because in SQL a comparison with NULL matches no row, not even one
        // that holds NULL.
        QString id;
        QCOMPARE(m_t.selectInto(QStringLiteral("SELECT YH_ID FROM QTYHXX WHERE YH_MC = ?"), { text }, { &id }), 0);
        QCOMPARE(id, QStringLiteral("u1"));
    }
    // As a key it is stored verbatim too, and the table is still there.
    QCOMPARE(m_t.exec(QStringLiteral("INSERT INTO QTYHXX (YH_ID, YH_MC) VALUES (?, ?)"),
                 { text.isNull() ? QStringLiteral("n") : text.left(20), QStringLiteral("x") }),
        0);
    // Two rows are expected: "u1" and the one keyed by the text. The key is cut to 20 characters,
    // which for the injection text still keeps everything up to the end of the table name.
    qint64 n = 0;
    QCOMPARE(m_t.selectInto(QStringLiteral("SELECT count(*) FROM QTYHXX"), {}, { &n }), 0);
    QCOMPARE(n, 2);
}

void tst_transaction::statusAndRowCounts()
{
    // Three rows with the same YH_LX, so that one update can hit all of them or none.
    for (const char *id : { "a", "b", "c" })
        QCOMPARE(m_t.exec(QStringLiteral("INSERT INTO QTYHXX (YH_ID, YH_LX, FPSYZS) VALUES (?, ?, ?)"),
                     { QString::fromLatin1(id), QStringLiteral("2"), 10 }),
            0);

    QCOMPARE(m_t.exec(QStringLiteral("UPDATE QTYHXX SET FPSYZS = ? WHERE YH_LX = ?"), { 20, QStringLiteral("2") }), 0);
    QCOMPARE(m_t.SQLNRows, 3L);
    // An update that matches nothing is a success with a count of 0; the code 100 below belongs to
    // a select that finds no row.
    QCOMPARE(m_t.exec(QStringLiteral("UPDATE QTYHXX SET FPSYZS = ? WHERE YH_LX = ?"), { 20, QStringLiteral("9") }), 0);
    QCOMPARE(m_t.SQLNRows, 0L);

    // Starts at a value the table does not hold, so the 20 must have come from the row.
    qint32 value = -1;
    QCOMPARE(m_t.selectInto(
                 QStringLiteral("SELECT FPSYZS FROM QTYHXX WHERE YH_ID = ?"), { QStringLiteral("b") }, { &value }),
        0);
    QCOMPARE(m_t.SQLCode, 0L);
    QCOMPARE(m_t.SQLNRows, 1L);
    QCOMPARE(value, 20);

    value = -1;
    QCOMPARE(m_t.selectInto(
                 QStringLiteral("SELECT FPSYZS FROM QTYHXX WHERE YH_ID = ?"), { QStringLiteral("zz") }, { &value }),
        100);
    QCOMPARE(m_t.SQLCode, 100L);
    QCOMPARE(m_t.SQLNRows, 0L);
    QCOMPARE(value, -1); // no row leaves the host variable alone

    // Leaves "a" and removes "b" and "c", hence the count of 2.
    QCOMPARE(m_t.exec(QStringLiteral("DELETE FROM QTYHXX WHERE YH_ID <> ?"), { QStringLiteral("a") }), 0);
    QCOMPARE(m_t.SQLNRows, 2L);
}

void tst_transaction::errorsCarryDatabaseText()
{
    QCOMPARE(m_t.exec(QStringLiteral("SELECT * FROM NO_SUCH_TABLE")), -1);
    QCOMPARE(m_t.SQLCode, -1L);
    // Compared without regard to case because PostgreSQL folds an unquoted name to lower case,
    // while SQLite repeats it as written.
    QVERIFY2(m_t.SQLErrText.contains(QLatin1String("no_such_table"), Qt::CaseInsensitive), qPrintable(m_t.SQLErrText));

    QCOMPARE(m_t.exec(QStringLiteral("INSERT INTO QTYHXX (YH_ID) VALUES (?)"), { QStringLiteral("k") }), 0);
    // The key "k" is already there, so the second insert violates its uniqueness.
    QCOMPARE(m_t.exec(QStringLiteral("INSERT INTO QTYHXX (YH_ID) VALUES (?)"), { QStringLiteral("k") }), -1);
    QVERIFY(!m_t.SQLErrText.isEmpty());

    // A success after a failure clears the text.
    QCOMPARE(m_t.exec(QStringLiteral("DELETE FROM QTYHXX")), 0);
    QCOMPARE(m_t.SQLErrText, QString());
}

// An object that was not connected answers with -1 and its own message, since no driver is there
// to supply one. Disconnecting it is still a success, so clean-up code need not ask first.
void tst_transaction::notConnected()
{
    rt::Transaction t;
    QString s;
    QCOMPARE(t.selectInto(QStringLiteral("SELECT 1"), {}, { &s }), -1);
    QCOMPARE(t.exec(QStringLiteral("SELECT 1")), -1);
    // Unlike on an open connection with nothing pending, where a commit succeeds, this one fails.
    QCOMPARE(t.commit(), -1);
    QCOMPARE(t.SQLErrText, QStringLiteral("数据库没有连接"));
    QCOMPARE(t.disconnect(), 0);
}

// Callers may end a transaction without knowing whether one was opened, so commit and rollback
// with nothing pending count as success.
void tst_transaction::commitAndRollbackWithNothingOpen()
{
    QVERIFY(!m_t.inTransaction());
    QCOMPARE(m_t.commit(), 0);
    QCOMPARE(m_t.SQLCode, 0L);
    QCOMPARE(m_t.rollback(), 0);
    QCOMPARE(m_t.SQLCode, 0L);
    // Also right after a failed statement, as a caller commits whatever happened.
    QCOMPARE(m_t.exec(QStringLiteral("bogus statement")), -1);
    QCOMPARE(m_t.commit(), 0);
    // The -1 of the failed statement must not remain after the commit, or the caller would read
    // the commit as failed.
    QCOMPARE(m_t.SQLCode, 0L);
}

void tst_transaction::transactionLandsTogether()
{
    QCOMPARE(m_t.begin(), 0);
    QVERIFY(m_t.inTransaction());
    QCOMPARE(m_t.exec(QStringLiteral("INSERT INTO QTYHXX (YH_ID) VALUES (?)"), { QStringLiteral("r1") }), 0);
    // The duplicate fails inside the transaction. The transaction stays open, and the rollback
    // that follows also takes back the first, accepted insert.
    QCOMPARE(m_t.exec(QStringLiteral("INSERT INTO QTYHXX (YH_ID) VALUES (?)"), { QStringLiteral("r1") }), -1);
    QCOMPARE(m_t.rollback(), 0);
    QVERIFY(!m_t.inTransaction());
    // Starts at -1 so that the 0 expected next must have been read from the database.
    qint64 n = -1;
    QCOMPARE(m_t.selectInto(QStringLiteral("SELECT count(*) FROM QTYHXX"), {}, { &n }), 0);
    QCOMPARE(n, 0);

    QCOMPARE(m_t.begin(), 0);
    QCOMPARE(m_t.exec(QStringLiteral("INSERT INTO QTYHXX (YH_ID) VALUES (?)"), { QStringLiteral("c1") }), 0);
    QCOMPARE(m_t.exec(QStringLiteral("INSERT INTO QTYHXX (YH_ID) VALUES (?)"), { QStringLiteral("c2") }), 0);
    // A second connection sees nothing before the commit.
    rt::Transaction other;
    QCOMPARE(m_db->connect(other), 0);
    QCOMPARE(other.selectInto(QStringLiteral("SELECT count(*) FROM QTYHXX"), {}, { &n }), 0);
    QCOMPARE(n, 0);
    QCOMPARE(m_t.commit(), 0);
    // The same query on the same second connection now counts both rows: they become visible
    // together, at the commit.
    QCOMPARE(other.selectInto(QStringLiteral("SELECT count(*) FROM QTYHXX"), {}, { &n }), 0);
    QCOMPARE(n, 2);
}

void tst_transaction::autoCommitOffKeepsWorkOpen()
{
    // AutoCommit is changed on an object of its own, as the shared connection must stay as the
    // other tests expect it.
    rt::Transaction t;
    QCOMPARE(m_db->connect(t), 0);
    t.AutoCommit = false;
    // No begin() is called: with AutoCommit off, the first statement opens the transaction by
    // itself.
    QCOMPARE(t.exec(QStringLiteral("INSERT INTO QTYHXX (YH_ID) VALUES (?)"), { QStringLiteral("m1") }), 0);
    QVERIFY(t.inTransaction());
    QCOMPARE(t.rollback(), 0);
    qint64 n = -1;
    // Counted through the other connection, so the rollback is judged by what was stored and not
    // by what t sees.
    QCOMPARE(m_t.selectInto(QStringLiteral("SELECT count(*) FROM QTYHXX"), {}, { &n }), 0);
    QCOMPARE(n, 0);
    // After the rollback a new statement opens the next transaction. Of "m1" and "m2", the
    // committed "m2" is the one row left.
    QCOMPARE(t.exec(QStringLiteral("INSERT INTO QTYHXX (YH_ID) VALUES (?)"), { QStringLiteral("m2") }), 0);
    QCOMPARE(t.commit(), 0);
    QCOMPARE(m_t.selectInto(QStringLiteral("SELECT count(*) FROM QTYHXX"), {}, { &n }), 0);
    QCOMPARE(n, 1);
}

void tst_transaction::outputConversions()
{
    // One row with a null text, a null number and a number too large for 16 bits covers the
    // conversions below.
    QCOMPARE(m_t.exec(QStringLiteral("INSERT INTO QTYHXX (YH_ID, YH_MC, FPSYZS, BSSYTS) VALUES (?, ?, ?, ?)"),
                 { QStringLiteral("n1"), QString(), QVariant(), 70000 }),
        0);
    QString name = QStringLiteral("x");
    // The variables start at 5, so a null that was skipped would leave 5 and not the 0 expected.
    qint16 small = 5;
    qint32 big = 5;
    double d = 5;
    QVariant v;
    // BSSYTS is selected twice to read the same stored number once as an integer and once as a
    // double.
    QCOMPARE(m_t.selectInto(QStringLiteral("SELECT YH_MC, FPSYZS, BSSYTS, BSSYTS, YH_ID FROM QTYHXX WHERE YH_ID = ?"),
                 { QStringLiteral("n1") }, { &name, &small, &big, &d, &v }),
        0);
    // A null keeps its meaning in a QString; a plain number cannot express it and becomes 0.
    QVERIFY(name.isNull());
    QCOMPARE(small, qint16(0));
    QCOMPARE(big, 70000);
    QCOMPARE(d, 70000.0);
    QCOMPARE(v.toString(), QStringLiteral("n1"));

    // 70000 does not fit a 16-bit host variable: refused, not wrapped.
    small = 1;
    // The largest 16-bit value is 32767. Cut down to 16 bits, 70000 would become 4464 and look
    // like a valid number.
    QCOMPARE(m_t.selectInto(
                 QStringLiteral("SELECT BSSYTS FROM QTYHXX WHERE YH_ID = ?"), { QStringLiteral("n1") }, { &small }),
        -1);
    QCOMPARE(small, qint16(1));
    // A column that does not convert sets no host variable, not even those of the columns before it.
    name = QStringLiteral("x");
    big = 5;
    d = 5;
    // The first three columns would convert and the fourth does not. Since they must stay
    // untouched, the conversions have to succeed as a whole before the first variable is written.
    QCOMPARE(m_t.selectInto(QStringLiteral("SELECT YH_ID, BSSYTS, BSSYTS, BSSYTS FROM QTYHXX WHERE YH_ID = ?"),
                 { QStringLiteral("n1") }, { &name, &big, &d, &small }),
        -1);
    QCOMPARE(name, QStringLiteral("x"));
    QCOMPARE(big, 5);
    QCOMPARE(d, 5.0);
    QCOMPARE(small, qint16(1));
    // Fewer columns than host variables.
    QCOMPARE(m_t.selectInto(QStringLiteral("SELECT YH_ID FROM QTYHXX"), {}, { &name, &big }), -1);
}

void tst_transaction::dateTimeRoundTrip()
{
    // Seven milliseconds, so a fraction written without its leading zeros would come back as a
    // different time.
    const QDateTime when(QDate(2026, 12, 31), QTime(23, 59, 58, 7));
    QCOMPARE(
        m_t.exec(QStringLiteral("INSERT INTO QTXTRZGL (RZ_SJ, YH_ID) VALUES (?, ?)"), { when, QStringLiteral("t") }),
        0);
    QDateTime back;
    QString text;
    // The same column goes once into a QDateTime and once into a QString, the second showing the
    // textual form used for time stamps.
    QCOMPARE(m_t.selectInto(QStringLiteral("SELECT RZ_SJ, RZ_SJ FROM QTXTRZGL WHERE YH_ID = ?"),
                 { QStringLiteral("t") }, { &back, &text }),
        0);
    QCOMPARE(back, when);
    QCOMPARE(text, QStringLiteral("2026-12-31 23:59:58.007"));

    // A range on the stored value compares as time, both ends included.
    qint64 n = 0;
    // The lower bound equals the stored value, so the row is found only if that end is included.
    QCOMPARE(m_t.selectInto(QStringLiteral("SELECT count(*) FROM QTXTRZGL WHERE RZ_SJ BETWEEN ? AND ?"),
                 { when, when.addSecs(1) }, { &n }),
        0);
    QCOMPARE(n, 1);
    // Nothing lies before the stored time. With the count of 1 above, this shows that storing did
    // not shift it, even by a millisecond.
    QCOMPARE(m_t.selectInto(QStringLiteral("SELECT count(*) FROM QTXTRZGL WHERE RZ_SJ < ?"), { when }, { &n }), 0);
    QCOMPARE(n, 0);

    // Reading is more generous than writing: a "T" between date and time is accepted, and absent
    // milliseconds are zero.
    QCOMPARE(rt::Dialect::dateTimeFromText(QStringLiteral("2026-01-02T03:04:05")),
        QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    // A month 13 must give an invalid value and not roll over into the next year.
    QVERIFY(!rt::Dialect::dateTimeFromText(QStringLiteral("2026-13-02 03:04:05")).isValid());
}

void tst_transaction::likeIsCaseSensitiveAndEscapes()
{
    // The ids come in pairs that differ by case or by a wildcard against a plain letter, as "a%b"
    // and "axb", so a wrong match changes the counts.
    for (const char *id : { "Admin", "admin", "a%b", "axb", "a_c", "abc", "x\\y" })
        QCOMPARE(m_t.exec(QStringLiteral("INSERT INTO QTYHXX (YH_ID) VALUES (?)"), { QString::fromLatin1(id) }), 0);
    qint64 n = 0;
    // SQLite's LIKE ignores the case of ASCII letters unless told otherwise, which would count
    // "Admin" too and give 2.
    QCOMPARE(m_t.selectInto(
                 QStringLiteral("SELECT count(*) FROM QTYHXX WHERE YH_ID LIKE ?"), { QStringLiteral("adm%") }, { &n }),
        0);
    QCOMPARE(n, 1);

    const QString like = rt::Dialect::likeCondition(QStringLiteral("YH_ID"));
    // Escaped, "a%b" matches itself and not "axb", and "a_c" does not match "abc". A plain "a"
    // finds nothing, because the pattern must cover the whole value.
    for (const auto &[literal, expected] : { std::pair { "a%b", 1 }, { "a_c", 1 }, { "x\\y", 1 }, { "a", 0 } }) {
        QCOMPARE(m_t.selectInto(QStringLiteral("SELECT count(*) FROM QTYHXX WHERE ") + like,
                     { rt::Dialect::escapeLike(QString::fromLatin1(literal)) }, { &n }),
            0);
        QCOMPARE(n, qint64(expected));
    }
    // The wildcard is added after the escaping, or it would be escaped as well. Five ids begin
    // with a small "a": admin, a%b, axb, a_c and abc.
    QCOMPARE(m_t.selectInto(QStringLiteral("SELECT count(*) FROM QTYHXX WHERE ") + like,
                 { rt::Dialect::escapeLike(QStringLiteral("a")) + QStringLiteral("%") }, { &n }),
        0);
    QCOMPARE(n, 5);
}

void tst_transaction::logCounterFilledByDatabase()
{
    // Both entries get the same time, so the counter alone keeps their keys apart.
    const QDateTime tick(QDate(2026, 6, 1), QTime(8, 0, 0, 0));
    const QString insert = QStringLiteral(
        "INSERT INTO QTXTRZGL (RZ_SJ, YH_ID, YH_LX, CZ_LX, CZ_YM, CZ_BM, CZ_JG) VALUES (?, ?, ?, ?, ?, ?, ?)");
    // The insert does not name RZ_JSQ, which leaves the numbering to the database.
    for (int i = 0; i < 2; ++i)
        QCOMPARE(m_t.exec(insert,
                     { tick, QStringLiteral("admin"), QStringLiteral("1"), QStringLiteral("05"),
                         QStringLiteral("用户管理"), QStringLiteral("QTYHXX"), QStringLiteral("用户信息更改成功！") }),
            0);
    qint64 first = 0, second = 0, distinct = 0;
    QCOMPARE(m_t.selectInto(QStringLiteral("SELECT MIN(RZ_JSQ), MAX(RZ_JSQ), count(DISTINCT RZ_JSQ) FROM QTXTRZGL"), {},
                 { &first, &second, &distinct }),
        0);
    QVERIFY(first > 0);
    // The counter must grow as well as differ, because it gives the order of entries with equal
    // times.
    QVERIFY(second > first);
    QCOMPARE(distinct, 2);

    // A restored entry keeps its own counter; a same key is refused.
    QCOMPARE(m_t.exec(QStringLiteral("INSERT INTO QTXTRZGL (RZ_SJ, RZ_JSQ, YH_ID) VALUES (?, ?, ?)"),
                 { tick.addDays(-1), 1000, QStringLiteral("old") }),
        0);
    QCOMPARE(m_t.exec(QStringLiteral("INSERT INTO QTXTRZGL (RZ_SJ, RZ_JSQ, YH_ID) VALUES (?, ?, ?)"),
                 { tick.addDays(-1), 1000, QStringLiteral("old") }),
        -1);
    // An explicit 1000 does not move PostgreSQL's identity sequence, so without this step the next
    // number could be a small one and, later on, one that is taken.
    QCOMPARE(m_t.dialect().syncIdentity(m_t, QStringLiteral("QTXTRZGL"), QStringLiteral("RZ_JSQ")), 0);
    QCOMPARE(m_t.exec(insert,
                 { tick, QStringLiteral("new"), QStringLiteral("1"), QStringLiteral("05"), QString(), QString(),
                     QString() }),
        0);
    qint64 next = 0;
    QCOMPARE(m_t.selectInto(
                 QStringLiteral("SELECT RZ_JSQ FROM QTXTRZGL WHERE YH_ID = ?"), { QStringLiteral("new") }, { &next }),
        0);
    // The entry added after the restored one is numbered beyond its 1000.
    QVERIFY2(next > 1000, qPrintable(QString::number(next)));
}

void tst_transaction::schemaCreationKeepsRows()
{
    QCOMPARE(m_t.exec(QStringLiteral("INSERT INTO QTYHXX (YH_ID) VALUES (?)"), { QStringLiteral("keep") }), 0);
    // The schema already exists and is applied twice more, so creation must be repeatable without
    // emptying a table.
    QCOMPARE(qorvi_create_schema(m_t), 0);
    QCOMPARE(qorvi_create_schema(m_t), 0);
    qint64 n = 0;
    QCOMPARE(m_t.selectInto(QStringLiteral("SELECT count(*) FROM QTYHXX"), {}, { &n }), 0);
    QCOMPARE(n, 1);
    // A select without rows still returns 0, so this merely proves that the tables exist.
    for (const char *table : { "QTYHXXFPHM", "QTCYXXXHDW" })
        QCOMPARE(m_t.exec(QStringLiteral("SELECT * FROM ") + QLatin1String(table)), 0);
    rt::Transaction none;
    // Without a connection the creation reports failure.
    QCOMPARE(qorvi_create_schema(none), -1);
}

// Rows written by another tool, through plain SQL: SQLite keeps only the canonical text of a real date-time,
// PostgreSQL's timestamp turns what it takes into one.
void tst_transaction::logTimeInOneForm_data()
{
    // The literal brings its own quotes, which allows one row to pass a bare number.
    QTest::addColumn<QString>("literal");
    QTest::addColumn<bool>("canonical");
    QTest::addColumn<QString>("onPg"); // as read back on PostgreSQL; null where it refuses the value
    QTest::newRow("canonical") << "'2027-03-01 10:00:00.000'" << true << "2027-03-01 10:00:00.000";
    QTest::newRow("a leap day's last millisecond") << "'2024-02-29 23:59:59.999'" << true << "2024-02-29 23:59:59.999";
    QTest::newRow("the last of year 9999") << "'9999-12-31 23:59:59.999'" << true << "9999-12-31 23:59:59.999";
    QTest::newRow("no milliseconds") << "'2027-03-01 10:00:00'" << false << "2027-03-01 10:00:00.000";
    QTest::newRow("a T") << "'2027-03-01T11:00:00.000'" << false << "2027-03-01 11:00:00.000";
    QTest::newRow("no seconds") << "'2027-03-01 10:00'" << false << "2027-03-01 10:00:00.000";
    QTest::newRow("the date alone") << "'2027-03-01'" << false << "2027-03-01 00:00:00.000";
    // PostgreSQL's value is expected with three digits, so .1234 is read back as .123.
    QTest::newRow("a fourth digit of fraction") << "'2027-03-01 10:00:00.1234'" << false << "2027-03-01 10:00:00.123";
    // The zone is dropped and not applied: ten o'clock stays ten o'clock.
    QTest::newRow("a zone") << "'2027-03-01 10:00:00.000+08:00'" << false << "2027-03-01 10:00:00.000";
    QTest::newRow("a leading blank") << "' 2027-03-01 10:00:00.000'" << false << "2027-03-01 10:00:00.000";
    // Hour 24 is the midnight that ends the day, so PostgreSQL gives the following date.
    QTest::newRow("the hour 24") << "'2027-03-01 24:00:00.000'" << false << "2027-03-02 00:00:00.000";
    QTest::newRow("a day the month lacks") << "'2027-02-30 10:00:00.000'" << false << QString();
    // The surplus second carries over into the next minute on PostgreSQL; SQLite's table refuses
    // the text.
    QTest::newRow("the 61st second") << "'2027-03-01 10:00:60.000'" << false << "2027-03-01 10:01:00.000";
    QTest::newRow("the year 0") << "'0000-01-01 00:00:00.000'" << false << QString();
    QTest::newRow("a number") << "2461000.5" << false << QString();
}

void tst_transaction::logTimeInOneForm()
{
    QFETCH(QString, literal);
    QFETCH(bool, canonical);
    QFETCH(QString, onPg);
    // Folds the two expectations into one: on PostgreSQL a non-null onPg means accepted, on SQLite
    // only the canonical form is.
    const bool taken = isPg() ? !onPg.isNull() : canonical;
    // The literals are this test's own, written into the statement as another tool would.
    QCOMPARE(
        m_t.exec(QStringLiteral("INSERT INTO QTXTRZGL (RZ_SJ, RZ_JSQ, YH_ID) VALUES (%1, 1, 'other')").arg(literal)),
        taken ? 0 : -1);
    // The constraint's name in the text shows that the refusal came from the rule on the form and
    // not from some other error.
    if (!taken && !isPg())
        QVERIFY2(m_t.SQLErrText.contains(QLatin1String("QTXTRZGL_RZ_SJ_FORM")), qPrintable(m_t.SQLErrText));
    qint64 n = -1;
    QCOMPARE(m_t.selectInto(QStringLiteral("SELECT count(*) FROM QTXTRZGL WHERE YH_ID = 'other'"), {}, { &n }), 0);
    QCOMPARE(n, taken ? 1 : 0);
    if (taken) {
        QString text;
        QCOMPARE(m_t.selectInto(QStringLiteral("SELECT RZ_SJ FROM QTXTRZGL WHERE YH_ID = 'other'"), {}, { &text }), 0);
        // mid() strips the two quotes of the literal: SQLite must return the canonical text
        // unchanged, PostgreSQL its own reading of it.
        QCOMPARE(text, isPg() ? onPg : literal.mid(1, literal.size() - 2));
    }

    // An update is held to the same form.
    const QDateTime base(QDate(2020, 1, 1), QTime(8, 0));
    QCOMPARE(
        m_t.exec(QStringLiteral("INSERT INTO QTXTRZGL (RZ_SJ, RZ_JSQ, YH_ID) VALUES (?, 2, 'base')"), { base }), 0);
    // The update uses the same literal and must have the same outcome as the insert, so the rule
    // cannot be got round by changing a row later.
    QCOMPARE(
        m_t.exec(QStringLiteral("UPDATE QTXTRZGL SET RZ_SJ = %1 WHERE YH_ID = 'base'").arg(literal)), taken ? 0 : -1);
    QDateTime stored;
    QCOMPARE(m_t.selectInto(QStringLiteral("SELECT RZ_SJ FROM QTXTRZGL WHERE YH_ID = 'base'"), {}, { &stored }), 0);
    // None of the literals names the base time, so the stored value equals it exactly when the
    // update was refused.
    QCOMPARE(stored == base, !taken);
}

// The database numbers an entry after the largest counter present; past the largest whole number there is no
// number left, and the insert fails with the database's text instead of storing a real or a shared counter.
void tst_transaction::logCounterAtItsMaximum()
{
    // This is 9223372036854775807, the largest signed 64-bit number.
    const qint64 last = std::numeric_limits<qint64>::max();
    const QDateTime t(QDate(2027, 3, 1), QTime(10, 0));
    // Two statements: the first gives the counter explicitly, as a restored entry does, and the
    // second leaves it to the database.
    const QString own = QStringLiteral("INSERT INTO QTXTRZGL (RZ_SJ, RZ_JSQ, YH_ID) VALUES (?, ?, ?)");
    const QString numbered = QStringLiteral("INSERT INTO QTXTRZGL (RZ_SJ, YH_ID) VALUES (?, ?)");
    QCOMPARE(m_t.exec(own, { t, last, QStringLiteral("last") }), 0);
    qint64 n = -1, next = 0;
    if (isPg()) {
        // The identity counts by its own sequence, whatever a restored entry carries.
        QCOMPARE(m_t.exec(numbered, { t, QStringLiteral("next") }), 0);
        QCOMPARE(m_t.selectInto(QStringLiteral("SELECT RZ_JSQ FROM QTXTRZGL WHERE YH_ID = 'next'"), {}, { &next }), 0);
        QVERIFY(next != last);
    } else {
        // The second attempt uses another time, so a clash of keys cannot be what makes it fail,
        // and it shows that the first failure did not loosen anything.
        for (int attempt = 0; attempt < 2; ++attempt) {
            QCOMPARE(m_t.exec(numbered, { t.addSecs(attempt), QStringLiteral("next") }), -1);
            QCOMPARE(m_t.SQLCode, -1L);
            QVERIFY2(m_t.SQLErrText.contains(QLatin1String("9223372036854775807")), qPrintable(m_t.SQLErrText));
        }
        // The refused inserts must leave no row behind, not even one without a counter.
        QCOMPARE(m_t.selectInto(QStringLiteral("SELECT count(*) FROM QTXTRZGL WHERE YH_ID <> 'last'"), {}, { &n }), 0);
        QCOMPARE(n, 0);
        // A counter in another form than a whole number is refused; nor can a given counter be cleared.
        QCOMPARE(m_t.exec(own, { t, 1.5, QStringLiteral("half") }), -1);
        QVERIFY2(m_t.SQLErrText.contains(QLatin1String("QTXTRZGL_RZ_JSQ_WHOLE")), qPrintable(m_t.SQLErrText));
        QCOMPARE(m_t.exec(QStringLiteral("UPDATE QTXTRZGL SET RZ_JSQ = NULL")), -1);
        // SQLite stores a value with its own type in each row, so the column's declaration alone
        // does not prove that the counters are whole numbers.
        QCOMPARE(m_t.selectInto(
                     QStringLiteral("SELECT count(*) FROM QTXTRZGL WHERE typeof(RZ_JSQ) <> 'integer'"), {}, { &n }),
            0);
        QCOMPARE(n, 0);
    }
    // The largest counter must still be exact. Held as a real it would have been rounded to
    // 9223372036854775808.
    QCOMPARE(m_t.selectInto(QStringLiteral("SELECT count(*) FROM QTXTRZGL WHERE RZ_JSQ = ?"), { last }, { &n }), 0);
    QCOMPARE(n, 1);

    // Room again once that entry is gone.
    QCOMPARE(m_t.exec(QStringLiteral("DELETE FROM QTXTRZGL WHERE YH_ID = 'last'")), 0);
    QCOMPARE(m_t.exec(numbered, { t, QStringLiteral("again") }), 0);
    QCOMPARE(m_t.selectInto(QStringLiteral("SELECT RZ_JSQ FROM QTXTRZGL WHERE YH_ID = 'again'"), {}, { &next }), 0);
    // On an empty SQLite table the numbering starts over, while PostgreSQL continues its sequence.
    // The check therefore accepts any positive number but the removed one.
    QVERIFY(next > 0 && next != last);
}

// Stops at the first statement that fails and returns -1, leaving the error text in t. In this
// table SQLite lets RZ_JSQ be null although it is part of the key; the trigger then fills it after
// the insert with the largest counter plus one, or 1 when there is none.
int tst_transaction::makeOldSqliteLog(rt::Transaction &t)
{
    for (const char *sql :
        {
            "CREATE TABLE QTXTRZGL (RZ_SJ TEXT NOT NULL, RZ_JSQ INTEGER, YH_ID VARCHAR(20), YH_LX VARCHAR(1), "
            "CZ_LX VARCHAR(2), CZ_YM VARCHAR(50), CZ_BM VARCHAR(40), CZ_JG VARCHAR(100), PRIMARY KEY (RZ_SJ, RZ_JSQ))",
            "CREATE INDEX QTXTRZGL_RZ_JSQ ON QTXTRZGL (RZ_JSQ)",
            "CREATE TRIGGER QTXTRZGL_NUMBER AFTER INSERT ON QTXTRZGL WHEN NEW.RZ_JSQ IS NULL BEGIN UPDATE QTXTRZGL SET "
            "RZ_JSQ = (SELECT IFNULL(MAX(RZ_JSQ), 0) + 1 FROM QTXTRZGL) WHERE rowid = NEW.rowid; END",
        })
        if (t.exec(QLatin1String(sql)) != 0)
            return -1;
    return 0;
}

// Puts the whole log into one string, so two states can be compared at once. IFNULL is needed
// because joining with a null gives null, and group_concat skips such a line. The type is part of
// the line, which tells a whole number from a real one, and the inner ORDER BY is there to fix the
// sequence.
QString tst_transaction::logDump(rt::Transaction &t)
{
    QString dump;
    t.selectInto(QStringLiteral("SELECT group_concat(line, ' / ') FROM (SELECT RZ_SJ || '|' || IFNULL(RZ_JSQ, 'null') "
                                "|| '|' || typeof(RZ_JSQ) || '|' || YH_ID || '|' || IFNULL(CZ_JG, '') AS line "
                                "FROM QTXTRZGL ORDER BY RZ_SJ, RZ_JSQ)"),
        {}, { &dump });
    return dump;
}

// The schema applied to a database of an earlier version: the log's rows move to the constrained table, each
// time stamp in the canonical form the list read it as; an entry stored in two forms lands once.
void tst_transaction::oldSqliteLogUpgraded()
{
    if (isPg())
        QSKIP("PostgreSQL's log table has not changed");
    // A database of its own, because the old table has to be created here and the shared one
    // already has the current log.
    TestDb db(false);
    TESTDB_VERIFY(db);
    rt::Transaction t;
    QCOMPARE(db.connect(t), 0);
    QCOMPARE(makeOldSqliteLog(t), 0);
    // Six entries in several time forms. The entry of "b" is there twice, with and without
    // milliseconds but with equal counter and content, so it should land once and five should
    // remain.
    for (const char *row : { "'2027-03-01 10:00:00.000', 1, 'a', '登陆成功'", "'2027-03-01 10:00:00', 2, 'b', '恢复'",
             "'2027-03-01 10:00:00.000', 2, 'b', '恢复'", "'2027-03-01T11:00:00.000', 3, 'c', NULL",
             "'2027-03-01 12:00:00.5', 4, 'd', ''", "'2027-03-01 09:00', 9, 'e', 'x'" })
        QCOMPARE(t.exec(QStringLiteral("INSERT INTO QTXTRZGL (RZ_SJ, RZ_JSQ, YH_ID, CZ_JG) VALUES (%1)")
                            .arg(QString::fromUtf8(row))),
            0);
    // The null is set by an update because the old trigger numbers a null at insert; it does not
    // react to updates.
    QCOMPARE(t.exec(QStringLiteral("UPDATE QTXTRZGL SET RZ_JSQ = NULL WHERE YH_ID = 'e'")), 0);

    QVERIFY2(qorvi_create_schema(t) == 0, qPrintable(t.SQLErrText));
    // "e" comes first, as the dump is sorted by time, but its counter is 5: the largest one kept
    // was 4. Half a second, ".5", became ".500", and the null text of "c" is shown as empty.
    const QString upgraded = QStringLiteral("2027-03-01 09:00:00.000|5|integer|e|x / "
                                            "2027-03-01 10:00:00.000|1|integer|a|登陆成功 / "
                                            "2027-03-01 10:00:00.000|2|integer|b|恢复 / "
                                            "2027-03-01 11:00:00.000|3|integer|c| / "
                                            "2027-03-01 12:00:00.500|4|integer|d|");
    QCOMPARE(logDump(t), upgraded);
    qint64 n = -1;
    // The table name used during the move must be gone, along with anything still attached to it.
    QCOMPARE(
        t.selectInto(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE tbl_name = 'QTXTRZGL_OLD'"), {}, { &n }),
        0);
    QCOMPARE(n, 0);
    // The table now holds the forms, the index and the numbering are there again, and a second run changes nothing.
    QCOMPARE(t.exec(QStringLiteral("INSERT INTO QTXTRZGL (RZ_SJ, YH_ID) VALUES ('2027-03-01 13:00:00', 'f')")), -1);
    // tbl_name is checked as well as name, since an index or trigger could exist and still belong
    // to a renamed table.
    QCOMPARE(t.selectInto(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name IN ('QTXTRZGL_RZ_JSQ', "
                                         "'QTXTRZGL_NUMBER', 'QTXTRZGL_KEEP_COUNTER') AND tbl_name = 'QTXTRZGL'"),
                 {}, { &n }),
        0);
    QCOMPARE(n, 3);
    QCOMPARE(qorvi_create_schema(t), 0);
    // The second run must find nothing to do; a renewed move or numbering would show up in the
    // dump.
    QCOMPARE(logDump(t), upgraded);
    QCOMPARE(t.exec(QStringLiteral("INSERT INTO QTXTRZGL (RZ_SJ, YH_ID) VALUES ('2027-03-01 13:00:00.000', 'f')")), 0);
    qint64 counter = 0;
    QCOMPARE(t.selectInto(QStringLiteral("SELECT RZ_JSQ FROM QTXTRZGL WHERE YH_ID = 'f'"), {}, { &counter }), 0);
    // The upgraded table ended at 5, so the next number is 6. The insert refused above did not use
    // one up.
    QCOMPARE(counter, 6);
}

void tst_transaction::oldSqliteLogRefused_data()
{
    QTest::addColumn<QStringList>("rows");
    // A piece of the expected error text; it has to point to the value or the rule that stopped
    // the upgrade.
    QTest::addColumn<QString>("reason");
    // The first entry is valid and the second is not, so the good one must not be carried over
    // alone.
    QTest::newRow("a time that is no date-time")
        << QStringList { "'2027-03-01 10:00:00.000', 1, 'x'", "'昨天', 2, 'x'" } << "昨天";
    QTest::newRow("a day the month lacks") << QStringList { "'2027-02-30 10:00:00', 1, 'x'" } << "2027-02-30 10:00:00";
    // The second counter is a real just beyond the largest 64-bit integer, so it cannot be turned
    // into a whole number without changing it.
    QTest::newRow("a counter past the last whole number") << QStringList {
        "'2027-03-01 10:00:00.000', 9223372036854775807, 'x'", "'2027-03-01 10:00:01.000', 9.2233720368547758e18, 'x'"
    } << "计数器";
    // The two times differ in form alone and become the same key with counter 1. Unlike the
    // repeated entry in the upgrade test, these belong to different YH_ID values, so dropping one
    // would lose data.
    QTest::newRow("two entries that become one key")
        << QStringList { "'2027-03-01 10:00:00.000', 1, 'x'", "'2027-03-01 10:00:00', 1, 'y'" } << "UNIQUE";
    // The entry with counter 5 gets its null in the test itself. The largest counter is taken
    // already, so there is no number left to give it.
    QTest::newRow("a null counter with no number left")
        << QStringList { "'2027-03-01 10:00:00.000', 9223372036854775807, 'x'", "'2027-03-01 10:00:01.000', 5, 'x'" }
        << "9223372036854775807";
}

// A log the upgrade cannot carry over whole is left as it was, with the reason: the program goes on with it.
void tst_transaction::oldSqliteLogRefused()
{
    QFETCH(QStringList, rows);
    QFETCH(QString, reason);
    if (isPg())
        QSKIP("PostgreSQL's log table has not changed");
    TestDb db(false);
    TESTDB_VERIFY(db);
    rt::Transaction t;
    QCOMPARE(db.connect(t), 0);
    QCOMPARE(makeOldSqliteLog(t), 0);
    for (const QString &row : rows)
        QCOMPARE(t.exec(QStringLiteral("INSERT INTO QTXTRZGL (RZ_SJ, RZ_JSQ, YH_ID) VALUES (%1)").arg(row)), 0);
    // Bound to the name of the data row, so the two must be changed together. QByteArray makes
    // this a comparison of text and not of pointers.
    if (QByteArray(QTest::currentDataTag()) == "a null counter with no number left")
        QCOMPARE(t.exec(QStringLiteral("UPDATE QTXTRZGL SET RZ_JSQ = NULL WHERE RZ_JSQ = 5")), 0);
    const QString before = logDump(t);
    QString schema;
    // The definitions of tables, indexes and triggers are collected too, because an abandoned
    // upgrade could leave the rows intact but a changed or extra object behind.
    QCOMPARE(t.selectInto(QStringLiteral("SELECT group_concat(name || sql) FROM sqlite_master"), {}, { &schema }), 0);

    QCOMPARE(qorvi_create_schema(t), -1);
    QVERIFY2(t.SQLErrText.contains(reason), qPrintable(t.SQLErrText));
    // The same entries with the same types, including the ones the upgrade could have converted.
    QCOMPARE(logDump(t), before);
    QString after;
    QCOMPARE(t.selectInto(QStringLiteral("SELECT group_concat(name || sql) FROM sqlite_master"), {}, { &after }), 0);
    // Equal definitions before and after show that the failed upgrade was undone completely.
    QCOMPARE(after, schema);
}

// Creates an application object without a GUI, which is enough for the SQL drivers and lets the
// test run where there is no display.
QTEST_GUILESS_MAIN(tst_transaction)
#include "tst_transaction.moc"
