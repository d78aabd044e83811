#include "platform/tripledes/tripledes.h"
#include "runtime/files/profilefile.h"
#include "runtime/sql/transaction.h"
#include "shared/functions/f_cipher_des.h"
#include "shell/globals/globals.h"
#include "support/testdb.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

unsigned modeOf(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0xFFFF;
    return st.st_mode & 0777;
}

} // namespace

class tst_setup : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<testdb::TestDb> db;
    QTemporaryDir work;
    QString inst;

    bool pg() const { return db->backend() == QLatin1String("pg"); }

    // Runs qorvi-setup on `inst` for this run's database; stdin gets `input`.
    int setup(const QStringList &extra, QString *output = nullptr, const QByteArray &input = {})
    {
        QStringList args {QStringLiteral("--dir"), inst};
        if (pg()) {
            args << QStringLiteral("--pg") << QStringLiteral("--server") << db->serverName()
                 << QStringLiteral("--database") << db->database() << QStringLiteral("--db-user") << db->logId()
                 << QStringLiteral("--db-password") << db->logPass();
        } else {
            args << QStringLiteral("--sqlite");
        }
        QProcess p;
        p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/qorvi-setup"), args + extra);
        if (!p.waitForStarted())
            return -100;
        p.write(input);
        p.closeWriteChannel();
        if (!p.waitForFinished(60000))
            return -101;
        if (output)
            *output = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -102;
    }

    QStringList admin(const QString &id, const QString &name, const QString &password)
    {
        return {QStringLiteral("--admin-id"), id, QStringLiteral("--admin-name"), name,
                QStringLiteral("--admin-password"), password};
    }

    int connectTo(rt::Transaction &t)
    {
        const QString ini = inst + QStringLiteral("/ini/kvt.ini");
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
    void init()
    {
        db = std::make_unique<testdb::TestDb>(false);
        TESTDB_VERIFY(*db);
        inst = QDir(work.path()).filePath(QStringLiteral("inst%1").arg(QDateTime::currentMSecsSinceEpoch()));
    }
    void cleanup()
    {
        QDir::setCurrent(QDir::tempPath());
        db.reset();
    }

    void freshInstallation()
    {
        QString out;
        QCOMPARE(setup(admin("admin", "管理员", "口令ab  "), &out), 0);
        QVERIFY2(!out.contains(QStringLiteral("口令ab")), qPrintable(out));
        for (const char *f : {"ini/kvt.ini", "ini/qorvi.key", "image/qorvi.jpg", "image/qorvi.png"})
            QVERIFY2(QFile::exists(QDir(inst).filePath(QString::fromLatin1(f))), f);
        QVERIFY(QDir(QDir(inst).filePath("help")).exists());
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
                              {QStringLiteral("admin")}, {&name, &stored, &lx, &isenter, &fpsyzs, &bssyts}),
                 0);
        QCOMPARE(name, QString("管理员"));
        QCOMPARE(lx, QString("1"));
        QVERIFY(fpsyzs >= 1 && fpsyzs <= 99 && bssyts >= 1 && bssyts <= 99);
        QVERIFY(stored != QStringLiteral("口令ab  "));
        QCOMPARE(stored.size(), 20);
        gs_sysdir = inst;
        QVERIFY(f_cipher_des(stored));
        QCOMPARE(stored, QString("口令ab  "));
        // Every table is there.
        for (const char *table : {"QTYHXX", "QTXTRZGL", "QTYHXXFPHM", "QTCYXXXHDW"}) {
            qint32 n = -1;
            QCOMPARE(t.selectInto(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)), {}, {&n}), 0);
        }
        // The database password is in kvt.ini only, never on the screen.
        if (pg())
            QVERIFY(!out.contains(db->logPass()));
    }

    // A second run keeps kvt.ini, the key and the rows; an existing administrator is not touched.
    void existingInstallation()
    {
        QCOMPARE(setup(admin("admin", "管理员", "first")), 0);
        QFile ini(inst + "/ini/kvt.ini");
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray iniBefore = ini.readAll();
        ini.close();
        QFile key(inst + "/ini/qorvi.key");
        QVERIFY(key.open(QIODevice::ReadOnly));
        const QByteArray keyBefore = key.readAll();
        key.close();

        QString out;
        QCOMPARE(setup(admin("admin", "别人", "second"), &out), 0);
        QVERIFY(out.contains(QStringLiteral("已存在")));
        QCOMPARE(setup(admin("clerk", "开票员", "third")), 0);
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QCOMPARE(ini.readAll(), iniBefore);
        QVERIFY(key.open(QIODevice::ReadOnly));
        QCOMPARE(key.readAll(), keyBefore);

        rt::Transaction t;
        QCOMPARE(connectTo(t), 0);
        QString name, stored;
        QCOMPARE(t.selectInto("SELECT YH_MC, YH_KL FROM QTYHXX WHERE YH_ID = 'admin'", {}, {&name, &stored}), 0);
        QCOMPARE(name, QString("管理员"));
        gs_sysdir = inst;
        QVERIFY(f_cipher_des(stored));
        QCOMPARE(stored, QString("first"));
        qint32 n = 0;
        QCOMPARE(t.selectInto("SELECT COUNT(*) FROM QTYHXX", {}, {&n}), 0);
        QCOMPARE(n, qint32(2));
    }

    void refusedAdministrator_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("password of 14 bytes") << admin("admin", "管理员", "12345678901234");
        QTest::newRow("password of 14 gbk bytes") << admin("admin", "管理员", "口令口令口令口");
        QTest::newRow("empty password") << admin("admin", "管理员", "");
        QTest::newRow("empty id") << admin("  ", "管理员", "abc");
        QTest::newRow("id of 21 bytes") << admin("123456789012345678901", "管理员", "abc");
        QTest::newRow("empty name") << admin("admin", "", "abc");
    }
    void refusedAdministrator()
    {
        QFETCH(QStringList, args);
        QString out;
        QCOMPARE(setup(args, &out), 1);
        QVERIFY(!out.isEmpty());
        rt::Transaction t;
        QCOMPARE(connectTo(t), 0);
        qint32 n = -1;
        QCOMPARE(t.selectInto("SELECT COUNT(*) FROM QTYHXX", {}, {&n}), 0);
        QCOMPARE(n, qint32(0));
    }

    // No built-in password: without one on the command line it is asked for, and nothing typed refuses.
    void passwordPrompt()
    {
        QString out;
        QCOMPARE(setup({"--admin-id", "admin", "--admin-name", "管理员"}, &out, QByteArray("\n\n")), 1);
        QVERIFY(out.contains(QStringLiteral("口令")));
        QCOMPARE(setup({"--admin-id", "admin", "--admin-name", "管理员"}, &out, QByteArray("abc\nabd\n")), 2);
        QCOMPARE(setup({"--admin-id", "admin", "--admin-name", "管理员"}, &out, QByteArray("abc\nabc\n")), 0);
        rt::Transaction t;
        QCOMPARE(connectTo(t), 0);
        QString stored;
        QCOMPARE(t.selectInto("SELECT YH_KL FROM QTYHXX WHERE YH_ID = 'admin'", {}, {&stored}), 0);
        gs_sysdir = inst;
        QVERIFY(f_cipher_des(stored));
        QCOMPARE(stored, QString("abc"));
    }

    void missingDirectoryArgument()
    {
        QProcess p;
        p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/qorvi-setup"), {"--sqlite"});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 2);
    }
};

QTEST_GUILESS_MAIN(tst_setup)
#include "tst_setup.moc"
