/*
 * Checks how Windows-style names, with backslashes and free use of case, are turned into names
 * that exist on a case-sensitive file system, and how a registry lookup is answered from an INI
 * file. Before each test init() builds a small tree in a new temporary directory and makes it the
 * working directory, which the relative names in the tests depend on; cleanup() goes back and
 * deletes it.
 */
#include "runtime/files/path.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace rt;

class tst_path : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void resolve_data();
    void resolve();
    void installationPath();
    void currentDirectory();
    void registry();

private:
    QTemporaryDir *m_dir = nullptr;
    QString m_oldCwd;
};

void tst_path::init()
{
    m_oldCwd = QDir::currentPath();
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    QDir d(m_dir->path());
    QVERIFY(d.mkpath("image"));
    QVERIFY(d.mkpath("ini"));
    QVERIFY(d.mkpath("Help"));
    // The files stay empty, since only the spelling of their names matters to the lookups.
    for (const char *f : { "image/back.gif", "ini/kvt.ini", "Help/Help.CHM" }) {
        QFile file(d.filePath(f));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir::setCurrent(m_dir->path()));
}

void tst_path::cleanup()
{
    // Leave the tree before it is deleted, so that the process does not stay in a removed
    // directory.
    QDir::setCurrent(m_oldCwd);
    delete m_dir;
    m_dir = nullptr;
}

void tst_path::resolve_data()
{
    QTest::addColumn<QString>("systemPath");
    QTest::addColumn<QString>("relative"); // expected, under the temporary directory
    QTest::newRow("dot backslash") << ".\\image\\back.gif"
                                   << "image/back.gif";
    QTest::newRow("plain relative") << "image\\back.gif"
                                    << "image/back.gif";
    QTest::newRow("folder case") << ".\\Image\\back.gif"
                                 << "image/back.gif";
    QTest::newRow("file case") << ".\\IMAGE\\BACK.GIF"
                               << "image/back.gif";
    QTest::newRow("both cases differ") << ".\\help\\help.chm"
                                       << "Help/Help.CHM";
    QTest::newRow("missing file keeps its name") << ".\\image\\Welcome.jpg"
                                                 << "image/Welcome.jpg";
    // With no folder to match, the rest is not looked for elsewhere: Back.gif keeps its capital
    // although image/back.gif exists.
    QTest::newRow("missing folder keeps the rest") << ".\\Pictures\\Back.gif"
                                                   << "Pictures/Back.gif";
    // The escapes stand for .\\ini\/kvt.ini, so a doubled backslash and a mixed pair must each
    // count as one separator.
    QTest::newRow("doubled separators") << ".\\\\ini\\/kvt.ini"
                                        << "ini/kvt.ini";
}

void tst_path::resolve()
{
    QFETCH(QString, systemPath);
    QFETCH(QString, relative);
    QCOMPARE(path(systemPath), m_dir->path() + "/" + relative);
}

void tst_path::installationPath()
{
    // gs_sysdir + "\ini\kvt.ini" with a native directory in front.
    const QString sysdir = m_dir->path();
    QCOMPARE(path(sysdir + "\\INI\\kvt.ini"), sysdir + "/ini/kvt.ini");
    QVERIFY(QFile::exists(path(sysdir + "\\ini\\KVT.INI")));
    // 256 blanks in front: nothing is found, and nothing crashes.
    QVERIFY(!QFile::exists(path(QString(256, ' ') + "\\ini\\kvt.ini")));
    // QCOMPARE holds a null and an empty string equal, so this asks for an empty result of either
    // sort.
    QCOMPARE(path(QString()), QString());
}

void tst_path::currentDirectory()
{
    QVERIFY(setCurrentDirectory(m_dir->path() + "\\Image"));
    QCOMPARE(QDir::currentPath(), m_dir->path() + "/image");
    // The rt:: is needed here, because the plain name would find this test method first.
    QCOMPARE(rt::currentDirectory(), QDir::toNativeSeparators(m_dir->path() + "/image"));
    QVERIFY(!setCurrentDirectory(m_dir->path() + "/nowhere"));
    QCOMPARE(QDir::currentPath(), m_dir->path() + "/image");
    QVERIFY(!setCurrentDirectory(QString(256, ' ')));
    QVERIFY(!setCurrentDirectory(QString()));
}

void tst_path::registry()
{
    QTemporaryDir conf;
    // Sends system-wide INI settings to a temporary folder, so the test neither reads nor changes
    // those of the machine; it has to come before the lookups.
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, conf.path());
    const QString key = "HKEY_LOCAL_MACHINE\\Software\\meridan_qorvi10";
    QString value = "unchanged";
    QCOMPARE(registryValue(key, "qorviinstalldir", value), -1);
    QCOMPARE(value, QString("unchanged"));

    {
        // The inner block ends the QSettings object, whose destructor writes the file before it is
        // looked for. The comma in the value must not turn it into a list.
        QSettings s(QSettings::IniFormat, QSettings::SystemScope, "Software", "meridan_qorvi10");
        s.setValue("qorviinstalldir", QString::fromUtf8("/opt/车辆, 发票"));
    }
    QVERIFY(QFile::exists(conf.path() + "/Software/meridan_qorvi10.ini"));
    QCOMPARE(registryValue(key, "qorviinstalldir", value), 1);
    QCOMPARE(value, QString::fromUtf8("/opt/车辆, 发票"));
    // A missing value name, another key and an unknown root each give -1.
    QCOMPARE(registryValue(key, "QorviInstallDir_missing", value), -1);
    QCOMPARE(registryValue("HKEY_LOCAL_MACHINE\\Software\\other", "qorviinstalldir", value), -1);
    QCOMPARE(registryValue("NOHIVE\\Software\\meridan_qorvi10", "qorviinstalldir", value), -1);
}

QTEST_GUILESS_MAIN(tst_path)
#include "tst_path.moc"
