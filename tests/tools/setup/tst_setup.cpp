/*
 * Runs the built qorvi-setup as a child process against a throwaway database and checks its exit
 * code, its messages, and the files and rows it leaves. init() gives each test a fresh database
 * and, in `inst`, the name of a folder that does not exist yet. The helpers add the options and
 * the standard input that fit the current backend, and connectTo() opens the result through the
 * installed kvt.ini. Tests of a refusal compare snapshots or check that nothing was made. The
 * tests expect exit code 0 for success, 1 for a refusal and 2 for a command line or password entry
 * that does not hold together.
 */
#include "globals/globals.h"
#include "platform/tripledes/tripledes.h"
#include "runtime/files/profilefile.h"
#include "runtime/sql/transaction.h"
#include "shared/functions/f_cipher_des.h"
#include "support/testdb.h"
#include "support/testenv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// The permission bits alone, at most 0777. The 0xFFFF for a file that cannot be examined equals no
// such mode, so a comparison with 0600 fails.
unsigned modeOf(const QString &path)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0xFFFF;
    return st.st_mode & 0777;
}

} // namespace

// One object serves all the tests, so members keep their values until init() or cleanup() changes
// them. The current directory and gs_sysdir are state of the process as well: cleanup() resets the
// first, and the second is set anew before each deciphering.
class tst_setup : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<testdb::TestDb> db;
    // Lives as long as the test object; the folders of all the tests gather in it until the end.
    QTemporaryDir work;
    // The installation folder that the helpers work on. Some tests change it midway to act as a
    // second workstation or a new attempt.
    QString inst;

    bool pg() const { return db->backend() == QLatin1String("pg"); }

    // The options that reach this run's database.
    QStringList databaseArgs() const
    {
        if (!pg())
            return { QStringLiteral("--sqlite") };
        return { QStringLiteral("--pg"), QStringLiteral("--server"), db->serverName(), QStringLiteral("--database"),
            db->database(), QStringLiteral("--db-user"), db->logId() };
    }

    // Runs qorvi-setup on `inst` for this run's database; stdin gets `input`, after the database password where
    // a new folder on the server asks for it.
    int setup(const QStringList &extra, QString *output = nullptr, const QByteArray &input = {})
    {
        // The password is asked for only while the folder has no kvt.ini. Sent at any other time,
        // its line would be taken as the answer to the next prompt.
        const QByteArray dbPassword
            = pg() && !QFile::exists(inst + "/ini/kvt.ini") ? db->logPass().toUtf8() + '\n' : QByteArray();
        return run(QStringList { QStringLiteral("--dir"), inst } + databaseArgs() + extra, output, dbPassword + input);
    }
    // Returns the exit code, or a negative number that no exit code can equal: -100 when the
    // program does not start, -101 when it takes more than 60 seconds, -102 when a signal ended
    // it.
    int run(const QStringList &args, QString *output = nullptr, const QByteArray &input = {},
        const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/qorvi-setup"), args);
        if (!p.waitForStarted())
            return -100;
        p.write(input);
        // End of input after the last answer: a prompt too many then meets the end instead of
        // waiting until the time limit.
        p.closeWriteChannel();
        if (!p.waitForFinished(60000))
            return -101;
        // Replaces the former content of `output`. All of standard output comes first and standard
        // error after it, not in the order of writing.
        if (output)
            *output = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -102;
    }

    // The password of "admin" as the installation deciphers it; null when it cannot be had.
    QString adminPassword()
    {
        rt::Transaction t;
        QString stored;
        if (connectTo(t) != 0
            || t.selectInto(QStringLiteral("SELECT YH_KL FROM QTYHXX WHERE YH_ID = 'admin'"), {}, { &stored }) != 0)
            return QString();
        // gs_sysdir has to name this installation before the call. f_cipher_des() works in place:
        // on success `stored` holds the plain password.
        gs_sysdir = inst;
        return f_cipher_des(stored) ? stored : QString();
    }

    // A log-in role of its own on this run's server, dropped by cleanup().
    QString addRole(const QString &password)
    {
        rt::Transaction t;
        if (db->connect(t) != 0)
            return QString();
        // Roles belong to the whole server, not to one database. The process id keeps parallel
        // runs apart and the count keeps the roles of one test apart, as in qorvi_setup_4711_0.
        const QString name
            = QStringLiteral("qorvi_setup_%1_%2").arg(QCoreApplication::applicationPid()).arg(roles.size());
        QString quoted = password;
        // The password stands as a literal in the statement, so its quotes are doubled: 'secret'
        // with its quotes is sent as '''secret'''.
        quoted.replace(u'\'', QStringLiteral("''"));
        if (t.exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(name, quoted)) != 0)
            return QString();
        // Recorded only once it exists, so that cleanup() drops no role that was never created.
        roles << name;
        return name;
    }
    QStringList roles;

    // An administrator as the options and the prompt give it.
    int install(const QString &id, const QString &name, const QString &password, QString *output = nullptr)
    {
        // The password is prompted for twice: "first" is sent as "first\nfirst\n". setup() puts
        // the database password before it where that is needed.
        return setup({ QStringLiteral("--admin-id"), id, QStringLiteral("--admin-name"), name }, output,
            (password + u'\n' + password + u'\n').toUtf8());
    }

    // Every file below the installation with its bytes, and the users' rows: what a refused run must leave.
    QString snapshot()
    {
        QString all;
        QDirIterator it(inst, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        QStringList files;
        while (it.hasNext())
            files << it.next();
        // The iterator promises no order; without sorting, two snapshots of the same folder could
        // differ.
        files.sort();
        for (const QString &f : files) {
            QFile file(f);
            file.open(QIODevice::ReadOnly);
            // At most 4096 hex digits, the first 2048 bytes of each file, go into the snapshot.
            all += f + QLatin1Char(' ') + QString::fromLatin1(file.readAll().toHex().left(4096)) + u'\n';
        }
        rt::Transaction t;
        db->fill(t);
        // Only a server keeps its rows outside the folder; an embedded database is among the files
        // already read.
        if (pg() && t.connect() == 0) {
            qint64 n = -1;
            t.selectInto(QStringLiteral("SELECT COUNT(*) FROM QTYHXX"), {}, { &n });
            all += QStringLiteral("users %1").arg(n);
        }
        return all;
    }
    // Nothing of a refused first run: no folder, and on the server no table.
    void verifyNothingMade()
    {
        // A failed check here ends only this helper, not the calling test, though the test is
        // still counted as failed. The tests therefore call it last or nearly so.
        QVERIFY2(!QFileInfo::exists(inst), qPrintable(inst));
        if (pg()) {
            rt::Transaction t;
            QCOMPARE(db->connect(t), 0);
            qint64 n = 0;
            // The query has to fail: were the table there, even empty, it would succeed. It uses
            // the test's own connection, as there is no kvt.ini to read.
            QVERIFY(t.selectInto(QStringLiteral("SELECT COUNT(*) FROM QTYHXX"), {}, { &n }) != 0);
        }
    }

    // Connects with what set-up wrote, not with what the test knows, so a success also proves that
    // kvt.ini reads back correctly. Returns 0 on success.
    int connectTo(rt::Transaction &t)
    {
        const QString ini = inst + QStringLiteral("/ini/kvt.ini");
        // A relative path in the DataBase entry is resolved against the installation folder.
        QDir::setCurrent(inst);
        t.DBMS = rt::ProfileFile::profileString(ini, "kvt_conf", "DBMS", " ");
        t.Database = rt::ProfileFile::profileString(ini, "kvt_conf", "DataBase", " ");
        t.ServerName = rt::ProfileFile::profileString(ini, "kvt_conf", "ServerName", " ");
        t.LogID = rt::ProfileFile::profileString(ini, "kvt_conf", "LogID", " ");
        t.LogPass = rt::ProfileFile::profileString(ini, "kvt_conf", "LogPassword", " ");
        t.AutoCommit = true;
        return t.connect();
    }

private Q_SLOTS:
    // Runs before each data row too, so no row sees the database or the folder of another.
    void init()
    {
        db = std::make_unique<testdb::TestDb>(false);
        TESTDB_VERIFY(*db);
        // Only a name: set-up must create the folder, and the tests of a refusal check that it did
        // not. The milliseconds tell the tests apart within the shared `work`.
        inst = QDir(work.path()).filePath(QStringLiteral("inst%1").arg(QDateTime::currentMSecsSinceEpoch()));
    }
    void cleanup()
    {
        // connectTo() may have left the process inside the installation folder.
        QDir::setCurrent(QDir::tempPath());
        if (!roles.isEmpty()) {
            rt::Transaction t;
            if (db->connect(t) == 0) {
                for (const QString &role : std::as_const(roles)) {
                    // The server does not drop a role that still owns objects or holds rights, so
                    // those go first. All this needs `db`, which is therefore reset last.
                    t.exec(QStringLiteral("DROP OWNED BY %1").arg(role));
                    t.exec(QStringLiteral("DROP ROLE %1").arg(role));
                }
            }
            roles.clear();
        }
        db.reset();
    }

    // The password ends in two blanks on purpose: they must survive the prompt, the encryption and
    // the way back.
    void freshInstallation()
    {
        QString out;
        QCOMPARE(install("admin", "管理员", "口令ab  ", &out), 0);
        // Searched without the trailing blanks, so that output which had trimmed the password
        // would be noticed too.
        QVERIFY2(!out.contains(QStringLiteral("口令ab")), qPrintable(out));
        for (const char *f : { "ini/kvt.ini", "ini/qorvi.key", "image/qorvi.jpg", "image/qorvi.png" })
            QVERIFY2(QFile::exists(QDir(inst).filePath(QString::fromLatin1(f))), f);
        QVERIFY(QDir(QDir(inst).filePath("help")).exists());
        // Readable by the owner only: kvt.ini holds the connection's password and the other file
        // the key to the stored ones.
        QCOMPARE(modeOf(inst + "/ini/kvt.ini"), 0600u);
        QCOMPARE(modeOf(inst + "/ini/qorvi.key"), 0600u);
        QCOMPARE(QFileInfo(inst + "/ini/qorvi.key").size(), qint64(32));
        if (!pg())
            QCOMPARE(modeOf(inst + "/db/qorvi.db"), 0600u);

        rt::Transaction t;
        QCOMPARE(connectTo(t), 0);
        QString name, stored, lx, isenter;
        qint32 fpsyzs = 0, bssyts = 0;
        QCOMPARE(t.selectInto("SELECT YH_MC, YH_KL, YH_LX, ISENTER, FPSYZS, BSSYTS FROM QTYHXX WHERE YH_ID = ?",
                     { QStringLiteral("admin") }, { &name, &stored, &lx, &isenter, &fpsyzs, &bssyts }),
            0);
        // Chinese text has to come back unchanged after the command line and the database.
        QCOMPARE(name, QString("管理员"));
        QCOMPARE(lx, QString("1"));
        QVERIFY(fpsyzs >= 1 && fpsyzs <= 99 && bssyts >= 1 && bssyts <= 99);
        QVERIFY(stored != QStringLiteral("口令ab  "));
        // The stored form has 20 characters although the password has only 6 and two blanks.
        QCOMPARE(stored.size(), 20);
        gs_sysdir = inst;
        // Deciphers in place, so the next line compares the plain text.
        QVERIFY(f_cipher_des(stored));
        QCOMPARE(stored, QString("口令ab  "));
        // Every table is there.
        for (const char *table : { "QTYHXX", "QTXTRZGL", "QTYHXXFPHM", "QTCYXXXHDW" }) {
            qint32 n = -1;
            QCOMPARE(t.selectInto(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)), {}, { &n }), 0);
        }
        // The database password is in kvt.ini only, never on the screen.
        if (pg())
            QVERIFY(!out.contains(db->logPass()));
    }

    // A second run keeps kvt.ini, the key and the rows; an existing administrator is not touched.
    void existingInstallation()
    {
        // Three runs on one folder: the first creates it, the second names the same administrator
        // again, the third adds another user.
        QCOMPARE(install("admin", "管理员", "first"), 0);
        QFile ini(inst + "/ini/kvt.ini");
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray iniBefore = ini.readAll();
        ini.close();
        QFile key(inst + "/ini/qorvi.key");
        QVERIFY(key.open(QIODevice::ReadOnly));
        const QByteArray keyBefore = key.readAll();
        key.close();

        QString out;
        // An existing id is no error: the run says so and ends with 0, while name and password
        // stay those of the first run.
        QCOMPARE(install("admin", "别人", "second", &out), 0);
        QVERIFY(out.contains(QStringLiteral("已存在")));
        QCOMPARE(install("clerk", "开票员", "third"), 0);
        // Reopening the same QFile starts again at the beginning and reads what is on disk now.
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QCOMPARE(ini.readAll(), iniBefore);
        QVERIFY(key.open(QIODevice::ReadOnly));
        QCOMPARE(key.readAll(), keyBefore);

        rt::Transaction t;
        QCOMPARE(connectTo(t), 0);
        QString name, stored;
        QCOMPARE(t.selectInto("SELECT YH_MC, YH_KL FROM QTYHXX WHERE YH_ID = 'admin'", {}, { &name, &stored }), 0);
        QCOMPARE(name, QString("管理员"));
        gs_sysdir = inst;
        QVERIFY(f_cipher_des(stored));
        QCOMPARE(stored, QString("first"));
        qint32 n = 0;
        QCOMPARE(t.selectInto("SELECT COUNT(*) FROM QTYHXX", {}, { &n }), 0);
        // "admin" and "clerk": the second run added no row.
        QCOMPARE(n, qint32(2));
    }

    // Refused before anything is written, with a message that says what is wrong.
    void refusedAdministrator_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("says");
        // One byte above the limit of 13, with one byte to a character.
        QTest::newRow("password of 14 bytes") << "admin"
                                              << "管理员"
                                              << "12345678901234"
                                              << "最多 13 个字节";
        // Seven characters of two bytes each in GBK make 14. Counted as characters they would
        // pass, and in UTF-8 they would be 21 bytes, so this row pins down the encoding that is
        // measured.
        QTest::newRow("password of 14 gbk bytes") << "admin"
                                                  << "管理员"
                                                  << "口令口令口令口"
                                                  << "最多 13 个字节";
        QTest::newRow("empty password") << "admin"
                                        << "管理员"
                                        << ""
                                        << "口令不能为空";
        QTest::newRow("password outside GBK") << "admin"
                                              << "管理员"
                                              << "ab\U0001F600"
                                              << "口令含有不能保存的字符";
        QTest::newRow("password with a tab") << "admin"
                                             << "管理员"
                                             << "ab\tc"
                                             << "口令不能含有制表符";
        // Blanks alone count as empty.
        QTest::newRow("empty id") << "  "
                                  << "管理员"
                                  << "abc"
                                  << "代码不能为空";
        // 21 digits, one more than the limit of 20 bytes.
        QTest::newRow("id of 21 bytes") << "123456789012345678901"
                                        << "管理员"
                                        << "abc"
                                        << "最多 20 个字节";
        QTest::newRow("id outside GBK") << "ad\U0001F600"
                                        << "管理员"
                                        << "abc"
                                        << "代码含有不能保存的字符";
        QTest::newRow("id with a tab") << "ad\tmin"
                                       << "管理员"
                                       << "abc"
                                       << "代码不能含有制表符";
        // Gives the same message as the tab; control characters are refused together.
        QTest::newRow("id with a line feed") << "ad\nmin"
                                             << "管理员"
                                             << "abc"
                                             << "代码不能含有制表符";
        QTest::newRow("empty name") << "admin"
                                    << ""
                                    << "abc"
                                    << "名称不能为空";
        // A Korean syllable, which GBK does not contain.
        QTest::newRow("name outside GBK") << "admin"
                                          << "\uAC00"
                                          << "abc"
                                          << "名称含有不能保存的字符";
    }
    void refusedAdministrator()
    {
        QFETCH(QString, id);
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, says);
        QString out;
        // Exit code 1 is a refusal for the content of a value; 2 would mean that the command line
        // itself is wrong.
        QCOMPARE(install(id, name, password, &out), 1);
        QVERIFY2(out.contains(says), qPrintable(out));
        verifyNothingMade();
    }

    // A lost key file: a new key would decipher none of the stored passwords.
    void keyLostWithStoredPasswords()
    {
        QCOMPARE(install("admin", "管理员", "first"), 0);
        QFile key(inst + "/ini/qorvi.key");
        QVERIFY(key.open(QIODevice::ReadOnly));
        const QByteArray keyBytes = key.readAll();
        key.close();
        QVERIFY(key.remove());
        // Taken after the key is gone, so that a key newly made by the refused run would show as a
        // difference.
        const QString before = snapshot();
        QString out;
        QCOMPARE(install("clerk", "开票员", "second", &out), 1);
        QVERIFY2(out.contains(QStringLiteral("ini/qorvi.key 复制")), qPrintable(out));
        QCOMPARE(snapshot(), before);
        // Copied back, the key serves again.
        QVERIFY(key.open(QIODevice::WriteOnly));
        key.write(keyBytes);
        key.close();
        // The restored file gets the mode that set-up gives it, as an owner who copies it back
        // would want.
        key.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(install("clerk", "开票员", "second"), 0);
    }
    // The counterpart of the test above: with no user there is no stored password to lose, so a
    // missing key may simply be made again.
    void keyLostWithoutPasswords()
    {
        QCOMPARE(setup({ QStringLiteral("--no-admin") }), 0);
        QVERIFY(QFile::remove(inst + "/ini/qorvi.key"));
        QCOMPARE(install("admin", "管理员", "first"), 0);
        QCOMPARE(QFileInfo(inst + "/ini/qorvi.key").size(), qint64(32));
    }
    // A second workstation of a shared server runs set-up before the key file was copied to it.
    void secondWorkstationWithoutKey()
    {
        if (!pg())
            QSKIP("an embedded database is no one else's");
        QCOMPARE(install("admin", "管理员", "first"), 0);
        const QString first = inst;
        // Another folder on the same database: it has neither kvt.ini nor key, while the users'
        // table already holds a password.
        inst = first + QStringLiteral("-second");
        QString out;
        QCOMPARE(setup({ QStringLiteral("--no-admin") }, &out), 1);
        QVERIFY2(out.contains(QStringLiteral("ini/qorvi.key 复制")), qPrintable(out));
        QVERIFY(!QFileInfo::exists(inst));
        QVERIFY(QDir().mkpath(inst + "/ini"));
        QVERIFY(QFile::copy(first + "/ini/qorvi.key", inst + "/ini/qorvi.key"));
        // With the key in place the same command succeeds. kvt.ini is still missing, so setup()
        // sends the database password again.
        QCOMPARE(setup({ QStringLiteral("--no-admin") }), 0);
    }

    // The connection is tried before kvt.ini and the key are written, so a wrong server leaves no folder behind.
    void unreachableServerWritesNothing()
    {
        QString out;
        // The three lines of input are the database password and the administrator's password
        // twice. The server address is fixed, so this test runs the same way with either backend.
        QCOMPARE(run({ "--dir", inst, "--pg", "--server", "127.0.0.1:1", "--database", "q", "--db-user", "u",
                         "--admin-id", "admin", "--admin-name", "管理员" },
                     &out, "secret\nabc\nabc\n"),
            1);
        QVERIFY2(out.contains(QStringLiteral("不能连接数据库")), qPrintable(out));
        QVERIFY(!out.contains(QStringLiteral("secret")));
        QVERIFY(!QFileInfo::exists(inst));
        // Nor does a connection value that kvt.ini could not hold as given.
        QCOMPARE(run({ "--dir", inst, "--pg", "--server", "127.0.0.1:1", "--database", "q", "--db-user", "u",
                         "--admin-id", "admin", "--admin-name", "管理员" },
                     &out, "se\U0001F600cret\nabc\nabc\n"),
            1);
        QVERIFY2(out.contains(QStringLiteral("数据库口令含有不能保存的字符")), qPrintable(out));
        QVERIFY(!QFileInfo::exists(inst));
    }

    // Options that differ from the folder's kvt.ini would be ignored; they are refused, and nothing changes.
    void optionsOnExistingFolder_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("says");
        // Not pg(): the data function runs before init(), when `db` is still null.
        if (testenv::backend() == QLatin1String("pg")) {
            // Each row changes one thing against the folder's settings, so the message must name
            // exactly that option.
            QTest::newRow("--sqlite on a server folder") << QStringList { "--sqlite" } << "--sqlite 不符";
            QTest::newRow("another server") << QStringList { "--pg", "--server", "elsewhere:5432" } << "--server";
            QTest::newRow("another database") << QStringList { "--pg", "--database", "other" } << "--database";
            QTest::newRow("another log-in") << QStringList { "--pg", "--db-user", "other" } << "--db-user";
        } else {
            QTest::newRow("--pg on an embedded folder")
                << QStringList { "--pg", "--server", "127.0.0.1", "--database", "q", "--db-user", "u" } << "--pg 不符";
        }
    }
    void optionsOnExistingFolder()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, says);
        QCOMPARE(install("admin", "管理员", "first"), 0);
        const QString before = snapshot();
        QString out;
        // Calls run() directly, because setup() would add the matching options. The input holds no
        // database password, since kvt.ini exists.
        QCOMPARE(run(QStringList { "--dir", inst, "--admin-id", "clerk", "--admin-name", "开票员" } + options, &out,
                     "second\nsecond\n"),
            1);
        QVERIFY2(out.contains(says) && out.contains(QStringLiteral("没有改动")), qPrintable(out));
        QCOMPARE(snapshot(), before);
        // Without them the folder's own settings serve.
        QCOMPARE(
            run({ "--dir", inst, "--admin-id", "clerk", "--admin-name", "开票员" }, nullptr, "second\nsecond\n"), 0);
    }

    // Secrets come only from the prompt or standard input, never from the process list.
    void secretsNotInArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("admin password") << QStringList { "--admin-password", "abc" };
        // The joined form must be recognized as well, not just the option as a word of its own.
        QTest::newRow("admin password, joined") << QStringList { "--admin-password=abc" };
        QTest::newRow("database password") << QStringList { "--db-password", "abc" };
    }
    void secretsNotInArguments()
    {
        QFETCH(QStringList, args);
        QString out;
        // Exit code 2: the option is rejected as such, whatever the password may be.
        QCOMPARE(setup(QStringList { "--admin-id", "admin", "--admin-name", "管理员" } + args, &out, "abc\nabc\n"), 2);
        QVERIFY2(out.contains(QStringLiteral("命令行")), qPrintable(out));
        verifyNothingMade();
        QCOMPARE(run({ "--help" }, &out), 0);
        QVERIFY(out.contains(QStringLiteral("standard input")));
    }

    // No built-in password: it is asked for, twice, and nothing typed refuses.
    void passwordPrompt()
    {
        QString out;
        // Two empty lines: an empty password is refused as a value, with 1.
        QCOMPARE(setup({ "--admin-id", "admin", "--admin-name", "管理员" }, &out, QByteArray("\n\n")), 1);
        QVERIFY(out.contains(QStringLiteral("口令")));
        // Two different entries end with 2, and the folder is still free for the last attempt.
        QCOMPARE(setup({ "--admin-id", "admin", "--admin-name", "管理员" }, &out, QByteArray("abc\nabd\n")), 2);
        // `out` is replaced by each run, so the check of the prompts sees only this one.
        QCOMPARE(setup({ "--admin-id", "admin", "--admin-name", "管理员" }, &out, QByteArray("abc\nabc\n")), 0);
        // Piped answers are not echoed: each prompt ends its own line.
        QVERIFY2(out.contains(QStringLiteral("管理员口令：\n再输一遍口令：\n")), qPrintable(out));
        QCOMPARE(adminPassword(), QString("abc"));
    }

    // A run killed at any of its writes below ini/ leaves what a re-run with the same options completes, and
    // nothing half-made beside it.
    void killedAtEachWrite()
    {
        const QString base = inst;
        bool finished = false;
        // Step n kills the run at its n-th write. If a run makes N writes, steps 1 to N are killed
        // and step N+1 ends with 0, which ends the loop. The 60 is only a bound against looping
        // forever.
        for (int step = 1; step < 60 && !finished; ++step) {
            // A folder of its own for each step, so that nothing completed by the step before
            // hides a gap.
            inst = base + QStringLiteral("-%1").arg(step);
            if (step > 1) {
                db = std::make_unique<testdb::TestDb>(false); // the key guard rightly refuses a used database
                TESTDB_VERIFY(*db);
            }
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("LD_PRELOAD", DISKFAULTS);
            env.insert("QORVI_FAULT", QStringLiteral("kill:%1").arg(step));
            env.insert("QORVI_FAULT_DIR", inst + "/ini");
            // AddressSanitizer refuses to start when another library is loaded ahead of its
            // runtime, as LD_PRELOAD does here. The options already set are kept.
            env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":verify_asan_link_order=0");
            const QStringList args = QStringList { "--dir", inst } + databaseArgs()
                + QStringList { "--admin-id", "admin", "--admin-name", "管理员" };
            // The folder is always new at this point, so the database password is needed each
            // time.
            const QByteArray dbPassword = pg() ? db->logPass().toUtf8() + '\n' : QByteArray();
            const int killed = run(args, nullptr, dbPassword + "first\nfirst\n", env);
            if (step == 1)
                QCOMPARE(killed, -102); // the first write is reached and killed
            finished = killed == 0;
            QString out;
            // The killed run may or may not have left a kvt.ini; setup() looks and sends the
            // database password accordingly. If the administrator was already stored, the run
            // still ends with 0.
            QCOMPARE(install("admin", "管理员", "first", &out), 0);

            // Hidden files are listed too, so a leftover temporary file is found. The list comes
            // sorted by name, which fixes the order to compare with.
            QVERIFY2(QDir(inst + "/ini").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                    == (QStringList { "kvt.ini", "qorvi.key" }),
                qPrintable(QStringLiteral("step %1").arg(step)));
            QCOMPARE(modeOf(inst + "/ini/kvt.ini"), 0600u);
            QCOMPARE(adminPassword(), QString("first"));
        }
        // Fails when no run came through unharmed, for then some writes were never tried.
        QVERIFY(finished);
    }

    // What kvt.ini would give back otherwise is refused before anything is written.
    void passwordThatWouldNotReadBack_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("leading blank") << " secret";
        QTest::newRow("trailing blank") << "secret ";
        QTest::newRow("in quotes") << "\"secret\"";
        QTest::newRow("in single quotes") << "'secret'";
    }
    void passwordThatWouldNotReadBack()
    {
        if (!pg())
            QSKIP("only a server's log-in has a password");
        QFETCH(QString, password);
        // The role really has this password, so the server would accept the log-in; the refusal
        // can only come from the check of the value itself.
        const QString role = addRole(password);
        QVERIFY(!role.isEmpty());
        QString out;
        QCOMPARE(run({ "--dir", inst, "--pg", "--server", db->serverName(), "--database", db->database(), "--db-user",
                         role, "--no-admin" },
                     &out, password.toUtf8() + '\n'),
            1);
        QVERIFY2(out.contains(QStringLiteral("数据库口令不能以空格开头或结尾")), qPrintable(out));
        verifyNothingMade();
    }

    // A log-in that may not read QTYHXX cannot tell whether passwords are stored there: no new key.
    void keyGuardCannotReadUsers()
    {
        if (!pg())
            QSKIP("an embedded database has no rights to withhold");
        QCOMPARE(install("admin", "管理员", "first"), 0);
        // The new role may log in but has been granted nothing on the table that the first
        // installation made.
        const QString role = addRole(QStringLiteral("pw"));
        QVERIFY(!role.isEmpty());
        inst += QStringLiteral("-second");
        QString out;
        QCOMPARE(run({ "--dir", inst, "--pg", "--server", db->serverName(), "--database", db->database(), "--db-user",
                         role, "--no-admin" },
                     &out, "pw\n"),
            1);
        // Besides set-up's own message the server's reason must be passed on, so that the user
        // knows which right is missing.
        QVERIFY2(out.contains(QStringLiteral("不能读用户表 QTYHXX")) && out.contains(QStringLiteral("permission")),
            qPrintable(out));
        QVERIFY(!QFileInfo::exists(inst));
    }

    // There is no default folder: without --dir the run ends as a wrong command line.
    void missingDirectoryArgument()
    {
        QProcess p;
        p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/qorvi-setup"), { "--sqlite" });
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 2);
    }

    // Options that contradict each other are refused, not resolved by silently dropping one.
    void contradictoryOptions_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("both databases") << QStringList { "--sqlite", "--pg" };
        QTest::newRow("server options without --pg") << QStringList { "--sqlite", "--server", "elsewhere" };
        QTest::newRow("an administrator and none") << QStringList { "--sqlite", "--no-admin", "--admin-id", "admin" };
    }
    void contradictoryOptions()
    {
        QFETCH(QStringList, args);
        QString out;
        // The answers are supplied although none should be read: were the options accepted by
        // mistake, the run would go through and show itself by its exit code.
        QCOMPARE(run(QStringList { "--dir", inst } + args, &out, "abc\nabc\n"), 2);
        QVERIFY(!out.isEmpty());
        QVERIFY(!QFileInfo::exists(inst));
    }
};

// No window system is needed, but a QCoreApplication is: applicationDirPath() finds qorvi-setup
// beside the test's own binary.
QTEST_GUILESS_MAIN(tst_setup)
#include "tst_setup.moc"
