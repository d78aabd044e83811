/*
 * Runs start-up, qorvi::create() and then qorvi::open(), in a temporary installation and checks
 * what it leaves behind: the message boxes, the sqlca connection, the gs_, gi_ and gd_ globals,
 * and whether the sign-in window opened. A test first alters kvt.ini, the database, the registry
 * value or the current directory, then starts up, then compares. That state belongs to the whole
 * process, so init() resets it before a test and cleanup() takes the prompter, connection and
 * installation away in that order. Boxes go to a scripted prompter that records them, and a fake
 * sign-in window notes its opening in seen and closes itself. A start-up that gives up is checked
 * by expectEnded(); one that goes on shows seen.opened at 1.
 */
#include "globals/globals.h"
#include "runtime/sql/transaction.h"
#include "runtime/ui/application.h"
#include "runtime/ui/messagebox.h"
#include "runtime/ui/window.h"
#include "shell/app/qorvi.h"
#include "support/latefifo.h"
#include "support/testinstall.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QtTest>

using testinstall::TestInstall;

namespace {

// What the sign-in window saw when it opened: start-up's state at its last step.
struct SignInSeen
{
    // A count rather than a flag: comparing it with 1 also catches a window opened twice.
    int opened = 0;
    // Taken at the moment of opening, so it proves the directory had been changed before sign-in,
    // not merely by the end of start-up.
    QString currentDir;
};
// Shared by the whole file because the window is made by the registered factory and a test never
// holds a pointer to it.
SignInSeen seen;

// Takes the place of the sign-in window under the class name that start-up opens, so a test gets
// through the last step with no user.
class FakeWelcome : public rt::Window
{
public:
    FakeWelcome()
        : rt::Window(QStringLiteral("w_qorvi_welcome"))
    {
        setKind(rt::WindowKind::Response);
        setDesignSize(400, 300);
    }
    long open() override
    {
        ++seen.opened;
        seen.currentDir = QDir::currentPath();
        // The zero timer leaves the closing to the event loop, so it happens after open() has
        // returned. Nothing else in these tests closes the window.
        QTimer::singleShot(0, this, [this] { closeWindow(); });
        return 0;
    }
};

// Reduces the recorded boxes to their captions in order. Comparing the result with a one-element
// list checks the caption and also that no second box appeared.
QStringList captions(const rt::ScriptedPrompter &p)
{
    QStringList c;
    for (const rt::BoxRequest &b : p.boxes)
        c << b.caption;
    return c;
}

// Searches the recorded open requests. init() clears them, so a match belongs to the running test.
bool wasOpened(const QString &className)
{
    for (const rt::OpenRequest &r : rt::openRequests())
        if (r.className == className)
            return true;
    return false;
}

} // namespace

// Qt Test calls init() and cleanup() around each test function and each data row, so every row
// starts with a fresh installation and cleared globals. A function ending in _data supplies the
// rows for the function of the same name without that ending.
class tst_startup : public QObject
{
    Q_OBJECT

private:
    // Lives for one test. The database that sqlca connects to belongs to it, so it must outlast
    // the connection.
    std::unique_ptr<TestInstall> inst;
    // Owned here; the runtime is handed only the raw pointer, which has to be withdrawn before
    // this object is replaced.
    std::unique_ptr<rt::ScriptedPrompter> prompter;

    // Start-up as the program runs it, from the current directory.
    void startUp()
    {
        qorvi::create();
        qorvi::open(QStringLiteral(""));
    }
    // With no registry value, start-up takes the current directory as the installation, so
    // entering the folder is enough to select it.
    void startInInstallation()
    {
        QVERIFY(QDir::setCurrent(inst->dir()));
        startUp();
    }
    // The common ending of a start-up that gave up: the application is marked as ending, the
    // splash window was never requested and sign-in never opened. Failures that only show a
    // message and go on must not use it.
    void expectEnded()
    {
        QVERIFY(rt::isEnding());
        QVERIFY(!wasOpened(QStringLiteral("w_splash")));
        QCOMPARE(seen.opened, 0);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Done once for the run, so the registration has to survive the rt::resetApplication()
        // calls between tests.
        rt::registerWindowClass(QStringLiteral("w_qorvi_welcome"), [] { return new FakeWelcome; });
    }

    void init()
    {
        // The leftovers of the previous test go first, before anything new is set up, so the
        // checks see only what this start-up did.
        resetGlobals();
        rt::resetApplication();
        rt::clearOpenRequests();
        seen = {};
        inst = std::make_unique<TestInstall>();
        TESTINSTALL_VERIFY(*inst);
        prompter = std::make_unique<rt::ScriptedPrompter>();
        rt::setPrompter(prompter.get());
    }
    void cleanup()
    {
        // Withdrawn first, so that nothing later in the clean-up can reach the recorder through
        // the runtime.
        rt::setPrompter(nullptr);
        // Tests with a failed connection arrive here unconnected, hence the check. An open
        // connection must be closed before the installation below is removed with its database.
        if (sqlca.isConnected())
            sqlca.disconnect();
        inst.reset();
        rt::resetApplication();
    }

    void noDisplay()
    {
        // Reports failure and leaves both output values alone, as if the display settings could
        // not be read.
        rt::setDisplayReader([](int *, int *) { return false; });
        startInInstallation();
        // Put back before the checks: a failing QCOMPARE returns from the test at once and would
        // leave the fake reader in place for the tests that follow.
        rt::setDisplayReader(nullptr);
        QCOMPARE(prompter->boxes.size(), 1);
        QCOMPARE(prompter->boxes.first().caption, QString("提示信息"));
        QCOMPARE(prompter->boxes.first().text, QString("显示器设置未取到! 请重新运行系统!"));
        QCOMPARE(prompter->boxes.first().icon, rt::Icon::Exclamation);
        QCOMPARE(prompter->boxes.first().buttons, rt::Buttons::OK);
        // No connection and a still empty gs_sysdir show that the display is checked before
        // start-up looks for the installation.
        QVERIFY(!sqlca.isConnected());
        QCOMPARE(gs_sysdir, QString(""));
        expectEnded();
    }

    void noRegistryValue()
    {
        startInInstallation();
        QCOMPARE(prompter->boxes.size(), 0);
        // Canonical paths on both sides, because a temporary folder may be reached through a
        // symbolic link and then has two spellings.
        QCOMPARE(QDir(gs_sysdir).canonicalPath(), QDir(inst->dir()).canonicalPath());
        QCOMPARE(QDir::currentPath(), QDir(inst->dir()).canonicalPath());
        QVERIFY(sqlca.isConnected());
        QVERIFY(sqlca.AutoCommit);
        QCOMPARE(seen.opened, 1);
        QCOMPARE(gs_xzbz, QString("1"));
    }

    // The registry value wins over the current directory, which here is an unrelated empty folder.
    void registryValueFromElsewhere()
    {
        TestInstall::setRegistryInstallDir(inst->dir());
        QTemporaryDir elsewhere;
        QVERIFY(QDir::setCurrent(elsewhere.path()));
        startUp();
        // Cleared before the checks, since a failing one would return and leave the value to later
        // tests.
        TestInstall::setRegistryInstallDir(QString());
        QCOMPARE(prompter->boxes.size(), 0);
        QCOMPARE(gs_sysdir, inst->dir());
        QCOMPARE(seen.currentDir, QDir(inst->dir()).canonicalPath());
        QCOMPARE(seen.opened, 1);
        // A relative path: it is found only if start-up made the installation the current
        // directory.
        QVERIFY(QFile::exists(QStringLiteral("image/qorvi.jpg")));
    }

    // A registry value naming a folder without kvt.ini: every field is one blank and the connection fails.
    void registryValueWithoutInstallation()
    {
        QTemporaryDir empty;
        TestInstall::setRegistryInstallDir(empty.path());
        // The current directory holds a complete installation, so the failure also shows that
        // start-up does not fall back to it once a registry value exists.
        startInInstallation();
        TestInstall::setRegistryInstallDir(QString());
        QCOMPARE(captions(*prompter), QStringList { "连接数据库失败" });
        QCOMPARE(sqlca.DBMS, QString(" "));
        QCOMPARE(sqlca.Database, QString(" "));
        QCOMPARE(sqlca.DBParm, QString(" "));
        expectEnded();
    }

    // A current directory that does not fit 256 bytes leaves gs_sysdir as 256 blanks: no kvt.ini, no connection.
    void currentDirectoryTooLong()
    {
        QTemporaryDir base;
        QString deep = base.path();
        // Each pass adds 26 characters and the loop ends at the first length above 300. A base of
        // 20 characters grows to 280 after ten passes and to 306 after eleven. Many short folder
        // names are used because file systems limit the length of a single name.
        while (deep.size() <= 300)
            deep += QStringLiteral("/qorvi-installation-folder");
        QVERIFY(QDir().mkpath(deep));
        QVERIFY(QDir::setCurrent(deep));
        // Called directly, since startInInstallation() would move to the short path of the
        // installation.
        startUp();
        QCOMPARE(gs_sysdir, QString(256, QLatin1Char(' ')));
        QCOMPARE(captions(*prompter), QStringList { "连接数据库失败" });
        QCOMPARE(sqlca.DBMS, QString(" "));
        expectEnded();
    }

    void missingIni()
    {
        QVERIFY(inst->removeIni());
        startInInstallation();
        QCOMPARE(prompter->boxes.size(), 1);
        const rt::BoxRequest box = prompter->boxes.first();
        QCOMPARE(box.caption, QString("连接数据库失败"));
        QVERIFY(box.text.startsWith(QStringLiteral("不能连接数据库：")));
        // Longer than the fixed prefix means that some error text follows it. The wording is left
        // open, as it comes from below the application.
        QVERIFY(box.text.size() > QStringLiteral("不能连接数据库：").size());
        QCOMPARE(box.icon, rt::Icon::Information);
        QCOMPARE(box.buttons, rt::Buttons::OK);
        expectEnded();
    }

    // An unreadable or binary kvt.ini gives the defaults: no connection, its message, no crash.
    void badIni_data()
    {
        // The bytes are written as kvt.ini; with folder set they are ignored and a directory takes
        // the file's place.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("folder");
        QByteArray binary;
        // 131 is odd, so 256 steps pass through every byte value once: 7, 138, 13 and so on. 4096
        // bytes make 16 such rounds, with NULs, line breaks and invalid UTF-8 among them.
        for (int i = 0; i < 4096; ++i)
            binary.append(char((i * 131 + 7) & 0xFF));
        QTest::newRow("binary") << binary << false;
        QTest::newRow("nul bytes") << QByteArray(512, '\0') << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("not a file") << QByteArray() << true;
    }
    void badIni()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, folder);
        if (folder) {
            QVERIFY(inst->removeIni());
            // Creates a directory under the name of the ini file: the path exists but cannot be
            // read as a file.
            QVERIFY(QDir().mkpath(inst->iniPath()));
        } else {
            QVERIFY(inst->writeIni(bytes));
        }
        startInInstallation();
        QCOMPARE(captions(*prompter), QStringList { "连接数据库失败" });
        QCOMPARE(sqlca.DBMS, QString(" "));
        expectEnded();
    }

    // A kvt.ini that is no file is one start-up cannot read: at once, not after a FIFO's writer or a device's end.
    void iniIsNoFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("link to a device") << "device";
    }
    void iniIsNoFile()
    {
        QFETCH(QString, kind);
        QVERIFY(inst->removeIni());
        // Declared outside the branch so that the FIFO object lives until start-up has run and
        // been checked.
        std::unique_ptr<testsupport::LateFifo> fifo;
        if (kind == QLatin1String("fifo"))
            fifo = std::make_unique<testsupport::LateFifo>(inst->iniPath());
        else
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), inst->iniPath()));
        // /dev/zero never reaches an end and a FIFO makes its reader wait for a writer, so the
        // time taken is part of the result. The limit of one second covers the whole start-up, and
        // a failure prints the milliseconds measured.
        QElapsedTimer timer;
        timer.start();
        startInInstallation();
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(captions(*prompter), QStringList { "连接数据库失败" });
        QCOMPARE(sqlca.DBMS, QString(" "));
        expectEnded();
    }

    void connectionFailsWithDatabaseText()
    {
        const QByteArray ini = "[kvt_conf]\r\nDBMS=SQLite\r\nDataBase=db\\missing.db\r\n";
        QVERIFY(inst->writeIni(ini));
        startInInstallation();
        QCOMPARE(prompter->boxes.size(), 1);
        // A second connection with the same settings fails in the same way and yields the expected
        // error text, so no driver wording is written into the test.
        rt::Transaction probe;
        probe.DBMS = QStringLiteral("SQLite");
        probe.Database = QStringLiteral("db\\missing.db");
        QCOMPARE(probe.connect(), -1);
        QCOMPARE(prompter->boxes.first().text, QStringLiteral("不能连接数据库：") + probe.SQLErrText);
        expectEnded();
    }

    void notADatabase()
    {
        QFile f(QDir(inst->dir()).filePath(QStringLiteral("notes.db")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 25 bytes in UTF-8, repeated to 5000, so the file is well beyond the size of an SQLite
        // header and is rejected for its content, not for being too short.
        f.write(QByteArray("这不是数据库文件\n").repeated(200));
        f.close();
        QVERIFY(inst->writeIni("[kvt_conf]\r\nDBMS=SQLite\r\nDataBase=notes.db\r\n"));
        startInInstallation();
        QCOMPARE(captions(*prompter), QStringList { "连接数据库失败" });
        QVERIFY(prompter->boxes.first().text.size() > QStringLiteral("不能连接数据库：").size());
        expectEnded();
    }

    void serverRefusesLogin()
    {
        if (inst->db().backend() != QLatin1String("pg"))
            return; // the SQLite run has no server; the PostgreSQL run covers it
        QByteArray conf = inst->db().kvtConf();
        // Only the password changes in an otherwise working configuration, so the login is the one
        // thing that can fail.
        conf.replace("LogPassword=" + inst->db().logPass().toUtf8(), "LogPassword=wrong-password");
        QVERIFY(inst->writeIni(conf));
        startInInstallation();
        QCOMPARE(captions(*prompter), QStringList { "连接数据库失败" });
        const QString text = prompter->boxes.first().text;
        // The server words its message in its own language, so either the English or the Chinese
        // word for password is accepted.
        QVERIFY2(text.contains(QStringLiteral("password")) || text.contains(QStringLiteral("口令")), qPrintable(text));
        // The box is shown to the user, so the password that was tried must not appear in it.
        QVERIFY(!text.contains(QStringLiteral("wrong-password")));
        expectEnded();
    }

    void segmentCountFails()
    {
        // The connection still succeeds; the first query on this table is what fails. Unlike a
        // failed seller count, this ends start-up.
        QCOMPARE(inst->exec(QStringLiteral("DROP TABLE QTYHXXFPHM")), 0);
        startInInstallation();
        QCOMPARE(prompter->boxes.size(), 1);
        QCOMPARE(prompter->boxes.first().caption, QString("错误信息"));
        QCOMPARE(prompter->boxes.first().text, QString("操作数据库失败！"));
        QCOMPARE(prompter->boxes.first().icon, rt::Icon::StopSign);
        expectEnded();
    }

    void segments_data()
    {
        QTest::addColumn<int>("selected");
        // Only exactly one selected segment is loaded into the globals. With none or with two they
        // stay blank, and start-up goes on without a message.
        QTest::newRow("none") << 0;
        QTest::newRow("one") << 1;
        QTest::newRow("two") << 2;
    }
    void segments()
    {
        QFETCH(int, selected);
        // A segment that is not selected never counts.
        QCOMPARE(inst->exec(QStringLiteral("INSERT INTO QTYHXXFPHM (jddm, FPQSHM, FPZZHM, jdhm, kyzs, xzbz) "
                                           "VALUES ('999999999999', '00000001', '00000100', '00000001', 100, '0')")),
            0);
        // The loop index becomes the last digit of jddm, giving 133012345670 and 133012345671, so
        // the rows differ. kyzs matches the numbers from jdhm to FPZZHM inclusive: 150000 - 100007
        // + 1 = 49994.
        for (int i = 0; i < selected; ++i)
            QCOMPARE(inst->exec(QStringLiteral("INSERT INTO QTYHXXFPHM (jddm, FPQSHM, FPZZHM, jdhm, kyzs, xzbz) "
                                               "VALUES (?, '00100001', '00150000', '00100007', 49994, '1')"),
                         { QStringLiteral("13301234567%1").arg(i) }),
                0);
        startInInstallation();
        QCOMPARE(prompter->boxes.size(), 0);
        QCOMPARE(seen.opened, 1);
        if (selected == 1) {
            QCOMPARE(gs_jddm, QString("133012345670"));
            QCOMPARE(gs_qsfphm, QString("00100001"));
            QCOMPARE(gs_fpzzhm, QString("00150000"));
            QCOMPARE(gs_jdhm, QString("00100007"));
            QCOMPARE(gi_kyzs, qint32(49994));
        } else {
            for (const QString *s : { &gs_jddm, &gs_qsfphm, &gs_fpzzhm, &gs_jdhm }) {
                // QString treats null and empty as equal in a comparison, so this separate check
                // is what tells an untouched global from one filled with a database NULL.
                QVERIFY(!s->isNull());
                QCOMPARE(*s, QString(""));
            }
            QCOMPARE(gi_kyzs, qint32(0));
        }
    }

    // The count succeeds but the row cannot be read: its message, and start-up goes on.
    void segmentReadFails()
    {
        QCOMPARE(inst->exec(QStringLiteral("DROP TABLE QTYHXXFPHM")), 0);
        // The view has one row with xzbz '1', so the count finds one segment, but the other
        // columns are absent and reading the row fails.
        QCOMPARE(inst->exec(QStringLiteral("CREATE VIEW QTYHXXFPHM AS SELECT '1' AS xzbz")), 0);
        startInInstallation();
        QCOMPARE(captions(*prompter), QStringList { "发票号码出错！" });
        QCOMPARE(prompter->boxes.first().icon, rt::Icon::StopSign);
        // The message must carry the database's own text, recognised by the name of a missing
        // column.
        QVERIFY2(
            prompter->boxes.first().text.contains(QStringLiteral("jddm")), qPrintable(prompter->boxes.first().text));
        QCOMPARE(seen.opened, 1);
        QCOMPARE(gs_jddm, QString(""));
    }

    void seller_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("empty table") << 0;
        QTest::newRow("one row") << 1;
        QTest::newRow("two rows") << 2;
    }
    void seller()
    {
        QFETCH(int, rows);
        // The index completes nsrsbh, so the first row is 330102198001011230, the value expected
        // below for a single row.
        for (int i = 0; i < rows; ++i)
            QCOMPARE(inst->exec(QStringLiteral("INSERT INTO QTCYXXXHDW (nsrsbh, xhdwmc, dh, zh, dz, khyh, zgswjgdm, "
                                               "zgswjgmc, zzssl) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         { QStringLiteral("33010219800101123%1").arg(i), QStringLiteral("杭州顺达汽车销售有限公司"),
                             QStringLiteral("0571-88886666"), QStringLiteral("1202020109900012345"),
                             QStringLiteral("杭州市西湖区文三路100号"), QStringLiteral("工商银行文三路支行"),
                             QStringLiteral("13301060000"), QStringLiteral("杭州市西湖区国家税务局"), 0.17 }),
                0);
        startInInstallation();
        QCOMPARE(prompter->boxes.size(), 0);
        QCOMPARE(seen.opened, 1);
        if (rows == 1) {
            QCOMPARE(gs_xhdw_dm, QString("330102198001011230"));
            QCOMPARE(gs_xhdw_mc, QString("杭州顺达汽车销售有限公司"));
            QCOMPARE(gs_dh, QString("0571-88886666"));
            QCOMPARE(gs_zh, QString("1202020109900012345"));
            QCOMPARE(gs_dz, QString("杭州市西湖区文三路100号"));
            QCOMPARE(gs_khyh, QString("工商银行文三路支行"));
            QCOMPARE(gs_zgswjg_dm, QString("13301060000"));
            QCOMPARE(gs_zgswjg_mc, QString("杭州市西湖区国家税务局"));
            QCOMPARE(gd_zzssl, 0.17);
        } else {
            QVERIFY(!gs_xhdw_dm.isNull());
            QCOMPARE(gs_xhdw_dm, QString(""));
            QCOMPARE(gs_xhdw_mc, QString(""));
            QCOMPARE(gd_zzssl, 0.0);
        }
        // The surplus rows stay: start-up only reads the table.
        qint32 count = -1;
        // count starts at -1, so a value that was never filled in cannot pass for the 0 of the
        // empty table. The query uses start-up's own connection, which is still open.
        QCOMPARE(sqlca.selectInto(QStringLiteral("SELECT COUNT(*) FROM QTCYXXXHDW"), {}, { &count }), 0);
        QCOMPARE(count, qint32(rows));
    }

    // A NULL text column arrives as a null QString, while a NULL number arrives as 0. The columns
    // with a value in the same row are still taken over.
    void sellerNullColumns()
    {
        QCOMPARE(inst->exec(QStringLiteral("INSERT INTO QTCYXXXHDW (nsrsbh, xhdwmc) VALUES ('330102198001011230', "
                                           "NULL)")),
            0);
        QCOMPARE(
            inst->exec(QStringLiteral("INSERT INTO QTYHXXFPHM (jddm, FPQSHM, xzbz) VALUES (NULL, '00000001', '1')")),
            0);
        startInInstallation();
        QCOMPARE(prompter->boxes.size(), 0);
        QCOMPARE(gs_xhdw_dm, QString("330102198001011230"));
        for (const QString *s : { &gs_xhdw_mc, &gs_dh, &gs_zh, &gs_dz, &gs_khyh, &gs_zgswjg_dm, &gs_zgswjg_mc })
            QVERIFY(s->isNull());
        QCOMPARE(gd_zzssl, 0.0);
        QVERIFY(gs_jddm.isNull());
        QCOMPARE(gs_qsfphm, QString("00000001"));
        QVERIFY(gs_jdhm.isNull());
        QCOMPARE(gi_kyzs, qint32(0));
    }

    void sellerReadFails()
    {
        QCOMPARE(inst->exec(QStringLiteral("DROP TABLE QTCYXXXHDW")), 0);
        // The count finds the view's single row, and the read then fails on xhdwmc. This failure
        // is reported, but sign-in still opens.
        QCOMPARE(inst->exec(QStringLiteral("CREATE VIEW QTCYXXXHDW AS SELECT '1' AS nsrsbh")), 0);
        startInInstallation();
        QCOMPARE(captions(*prompter), QStringList { "销货单位信息出错！" });
        QCOMPARE(prompter->boxes.first().icon, rt::Icon::StopSign);
        QVERIFY2(
            prompter->boxes.first().text.contains(QStringLiteral("xhdwmc")), qPrintable(prompter->boxes.first().text));
        QCOMPARE(seen.opened, 1);
        QCOMPARE(gs_xhdw_dm, QString(""));
    }

    // A value that does not convert fails the read as a whole: no global takes a value of that row.
    void badValueSetsNothing_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QString>("caption");
        // 99999999999 is beyond 2147483647, the largest qint32, while the other columns of the row
        // are valid and would show up if values were assigned one by one.
        QTest::newRow("segment: kyzs beyond a long")
            << QStringList { QStringLiteral("INSERT INTO QTYHXXFPHM (jddm, FPQSHM, FPZZHM, jdhm, kyzs, xzbz) VALUES "
                                            "('133012345670', '00100001', '00150000', '00100007', 99999999999, '1')") }
            << QStringLiteral("发票号码出错！");
        // A view can hand out 'abc' as zzssl whatever type the table gives that column.
        QTest::newRow("seller: zzssl no number") << QStringList { QStringLiteral("DROP TABLE QTCYXXXHDW"),
            QStringLiteral("CREATE VIEW QTCYXXXHDW AS SELECT '330102198001011230' AS nsrsbh, "
                           "'杭州顺达汽车销售有限公司' AS xhdwmc, '0571-88886666' AS dh, '12020201' AS zh, "
                           "'文三路100号' AS dz, '工商银行' AS khyh, '13301060000' AS zgswjgdm, "
                           "'西湖区国家税务局' AS zgswjgmc, 'abc' AS zzssl") }
                                                 << QStringLiteral("销货单位信息出错！");
    }
    void badValueSetsNothing()
    {
        QFETCH(QStringList, statements);
        QFETCH(QString, caption);
        for (const QString &sql : statements)
            QCOMPARE(inst->exec(sql), 0);
        startInInstallation();
        QCOMPARE(captions(*prompter), QStringList { caption });
        QCOMPARE(seen.opened, 1);
        // One list serves both rows: the table a row does not touch is empty, so its globals must
        // be blank as well.
        for (const QString *s : { &gs_jddm, &gs_qsfphm, &gs_fpzzhm, &gs_jdhm, &gs_xhdw_dm, &gs_xhdw_mc, &gs_dh, &gs_zh,
                 &gs_dz, &gs_khyh, &gs_zgswjg_dm, &gs_zgswjg_mc }) {
            QVERIFY(!s->isNull());
            QCOMPARE(*s, QString(""));
        }
        QCOMPARE(gi_kyzs, qint32(0));
        QCOMPARE(gd_zzssl, 0.0);
    }

    // A failed seller count passes unnoticed.
    void sellerCountFails()
    {
        // Start-up goes on as if there were no seller. Compare segmentCountFails(), where the same
        // kind of failure ends it.
        QCOMPARE(inst->exec(QStringLiteral("DROP TABLE QTCYXXXHDW")), 0);
        startInInstallation();
        QCOMPARE(prompter->boxes.size(), 0);
        QCOMPARE(seen.opened, 1);
        QCOMPARE(gs_xhdw_dm, QString(""));
    }

    void printSettings_data()
    {
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<str_print>("expected");
        // Field order is top, bottom, left, right, rowspacing, papersize, as the "all keys" row
        // shows.
        const str_print def { 96, 96, 110, 110, 1.2, 12 };
        QTest::newRow("no section") << QByteArray() << def;
        QTest::newRow("all keys") << QByteArray("[prn_conf]\r\nTOP=50\r\nBOTTOM=60\r\nLEFT=70\r\nRIGHT=80\r\n"
                                                "ROWSPACING=1.5\r\nPAPERSIZE=9\r\n")
                                  << str_print { 50, 60, 70, 80, 1.5, 9 };
        // Section and key names match in either case, and a key that is missing keeps its own
        // default: only top and rowspacing change here.
        QTest::newRow("some keys") << QByteArray("[PRN_CONF]\r\ntop=20\r\nROWSPACING=1.5\r\n")
                                   << str_print { 20, 96, 110, 110, 1.5, 12 };
        // Neither number fits in 16 signed bits. The expected result is the default, not a value
        // cut down to size.
        QTest::newRow("too large for its type") << QByteArray("[prn_conf]\r\nTOP=99999\r\nLEFT=-40000\r\n") << def;
        QTest::newRow("row spacing not a number") << QByteArray("[prn_conf]\r\nROWSPACING=abc\r\n") << def;
    }
    void printSettings()
    {
        QFETCH(QByteArray, section);
        QFETCH(str_print, expected);
        // Added to the working configuration so that the connection still succeeds. The line break
        // in front makes the section header start on a line of its own.
        QVERIFY(inst->writeIni(inst->db().kvtConf() + "\r\n" + section));
        startInInstallation();
        QCOMPARE(prompter->boxes.size(), 0);
        // gs_pdef holds the defaults whatever the ini says; the settings read from it go to
        // gs_prnset.
        QCOMPARE(gs_pdef, (str_print { 96, 96, 110, 110, 1.2, 12 }));
        QCOMPARE(gs_prnset.top, expected.top);
        QCOMPARE(gs_prnset.bottom, expected.bottom);
        QCOMPARE(gs_prnset.left, expected.left);
        QCOMPARE(gs_prnset.right, expected.right);
        QCOMPARE(gs_prnset.rowspacing, expected.rowspacing);
        QCOMPARE(gs_prnset.papersize, expected.papersize);
    }

    void pageTitlesFilled()
    {
        // Checked before start-up, so the titles found afterwards are known to come from it and
        // not from an earlier test.
        QCOMPARE(gs_qorvi_pagename_chinese[1], QString(""));
        startInInstallation();
        // The two arrays share an index, but an entry can have a Chinese title and no English
        // name, as 1 does. Entries 1 and 33 carry the same title.
        QCOMPARE(gs_qorvi_pagename_english[1], QString(""));
        QCOMPARE(gs_qorvi_pagename_chinese[1], QString("甲式凭单开票开票软件主界面"));
        QCOMPARE(gs_qorvi_pagename_english[2], QString("w_qorvi_fpkj"));
        QCOMPARE(gs_qorvi_pagename_chinese[16], QString("工具条管理"));
        QCOMPARE(gs_qorvi_pagename_english[17], QString(""));
        QCOMPARE(gs_qorvi_pagename_chinese[33], QString("甲式凭单开票开票软件主界面"));
    }

    void commandLineIgnored()
    {
        QVERIFY(QDir::setCurrent(inst->dir()));
        qorvi::create();
        // Names a folder other than the installation. If start-up followed it, the connection
        // would fail and a box would be recorded.
        qorvi::open(QStringLiteral("--dir /nowhere kvt.ini"));
        QCOMPARE(prompter->boxes.size(), 0);
        QCOMPARE(seen.opened, 1);
    }
};

// Creates the application object and runs the slots. The moc file has to be included below because
// a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(tst_startup)
#include "tst_startup.moc"
