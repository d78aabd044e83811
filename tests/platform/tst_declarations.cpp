/*
 * Calls the Windows-style functions the program declares, for directories, checksum, device, host
 * and shell, and compares their return values and output buffers with what Qt reports. Callers
 * pass strings preset with blanks: a call that succeeds replaces the text, one that fails leaves
 * it untouched. Several tests change state of the whole process, namely the current directory, the
 * URL opener, the program starter and the checksum library path, and cleanup() resets it after
 * each test.
 */
#include "globals/declarations.h"
#include "platform/winapi/winapi.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

namespace {

// An installation folder with an empty help file, made the current directory.
bool makeHelp(const QTemporaryDir &dir)
{
    // Constructing the QFile touches nothing on disk. The chain below makes the folder first, then
    // creates the file, then changes directory, and stops at the first failure; the file is closed
    // on return.
    QFile f(dir.filePath(QStringLiteral("help/help.chm")));
    return QDir(dir.path()).mkpath(QStringLiteral("help")) && f.open(QIODevice::WriteOnly)
        && QDir::setCurrent(dir.path());
}

} // namespace

class tst_declarations : public QObject
{
    Q_OBJECT

private:
    // Taken once before the first test, while the current directory is still the one the program
    // was started in.
    QString m_startDir;

private Q_SLOTS:
    void initTestCase() { m_startDir = QDir::currentPath(); }
    // Runs even when a check has failed and left the test early. The current directory may by then
    // be a temporary folder already removed, and the opener and starter hold references to local
    // lists of the finished test, so neither may last into the next one.
    void cleanup()
    {
        QDir::setCurrent(m_startDir);
        winapi::setUrlOpener({});
        winapi::setProgramStarter({});
        declarations::setCkfileLibrary({});
    }

    void currentDirectory()
    {
        QTemporaryDir dir;
        QVERIFY(QDir::setCurrent(dir.path()));
        // Read back from the system instead of using dir.path(), which may differ if the temporary
        // folder is reached through a symbolic link.
        const QString expected = QDir::toNativeSeparators(QDir::currentPath());
        QString buf(256, QLatin1Char(' '));
        // The result counts UTF-8 bytes without the terminator, and the variable is cut to the
        // path, losing its remaining blanks.
        QCOMPARE(getcurrentdirectorya(256, buf), qint32(expected.toUtf8().size()));
        QCOMPARE(buf, expected);
    }

    // A directory that does not fit 256 bytes leaves the caller's blanks in place.
    void currentDirectoryTooLong()
    {
        QTemporaryDir dir;
        QString deep = dir.path();
        // Each step adds 27 characters, keeping single folder names short while the whole path
        // outgrows the buffer. From a start of 30, ten steps give exactly 300, so an eleventh
        // follows and the path ends at 327.
        while (deep.size() <= 300)
            deep += QStringLiteral("/abcdefghijklmnopqrstuvwxyz");
        QVERIFY(QDir().mkpath(deep));
        QVERIFY(QDir::setCurrent(deep));
        QString buf(256, QLatin1Char(' '));
        // A result above the claimed size is how the caller learns that the path did not fit.
        QVERIFY(getcurrentdirectorya(256, buf) > 256);
        QCOMPARE(buf, QString(256, QLatin1Char(' ')));
    }

    // The length the caller claims never exceeds the buffer its variable gives.
    void currentDirectoryShortVariable()
    {
        QTemporaryDir dir;
        QVERIFY(QDir::setCurrent(dir.path()));
        QString buf = QStringLiteral("ab");
        // "ab" has room for two characters and a terminator, 3 in all, so the claim of 256 is not
        // believed and the result exceeds 3.
        QVERIFY(getcurrentdirectorya(256, buf) > 3);
        QCOMPARE(buf, QString("ab"));
    }

    void setCurrentDirectory_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::newRow("existing") << true;
        QTest::newRow("missing") << false;
    }
    void setCurrentDirectory()
    {
        QFETCH(bool, exists);
        QTemporaryDir dir;
        const QString target = exists ? dir.path() : dir.path() + QStringLiteral("/nothing");
        const QString before = QDir::currentPath();
        const qint32 rc = setcurrentdirectorya(target);
        QCOMPARE(rc != 0, exists);
        // currentPath() reports the path with links resolved, hence canonicalPath() for the
        // folder. After a failed change the process must still be where it was.
        QCOMPARE(QDir::currentPath(), exists ? QDir(dir.path()).canonicalPath() : before);
    }

    // 256 blanks are what getcurrentdirectorya leaves behind when the path does not fit, so
    // handing that buffer back must fail and not move the process.
    void setCurrentDirectoryBlanks()
    {
        const QString before = QDir::currentPath();
        QCOMPARE(setcurrentdirectorya(QString(256, QLatin1Char(' '))), 0);
        QCOMPARE(QDir::currentPath(), before);
    }

    void crc()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("check.txt"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("123456789");
        f.close();
        QString name = file;
        // 0xCBF43926 is the standard CRC-32 check value for the digits "123456789". A file that
        // cannot be opened gives 0.
        QCOMPARE(crccheck(name), quint32(0xCBF43926u));
        QString missing = dir.filePath(QStringLiteral("none.txt"));
        QCOMPARE(crccheck(missing), quint32(0));
    }

    // Without the library only crccheck fails; the other declarations go on working.
    void crcWithoutLibrary()
    {
        QTemporaryDir dir;
        // The new temporary folder is empty, so there is no library at this path to load.
        declarations::setCkfileLibrary(dir.filePath(QStringLiteral("libckfile.so")));
        // The test program's own file surely exists, so the 0 below must come from the absent
        // library and not from an unreadable file.
        QString name = QCoreApplication::applicationFilePath();
        QCOMPARE(crccheck(name), quint32(0));
        QString buf(256, QLatin1Char(' '));
        QVERIFY(getcurrentdirectorya(256, buf) > 0);
        stru_wsadata wsa;
        QCOMPARE(wsastartup(0x0101, wsa), qint16(0));
        // Restoring the setting within the test shows that the earlier failure is not remembered:
        // the same call on the same file now gives a checksum.
        declarations::setCkfileLibrary({});
        QVERIFY(crccheck(name) != 0);
    }

    // There is no device: every entry fails and leaves the caller's buffers alone.
    void device()
    {
        QString serial(20, QLatin1Char(' '));
        QCOMPARE(opendisk(1, serial), qint16(-1));
        QCOMPARE(serial, QString(20, QLatin1Char(' ')));
        QString resp = QStringLiteral("keep");
        QCOMPARE(makeoutinvo(QStringLiteral("detail"), QStringLiteral(""), resp), qint16(-1));
        QCOMPARE(resp, QString("keep"));
        // A start value other than 0 would reveal a call that clears the status before failing.
        quint16 status = 7;
        QCOMPARE(getcurstatus(1, status), qint16(-1));
        QCOMPARE(status, quint16(7));
        QCOMPARE(closedisk(1), qint16(-1));
    }

    void hostName()
    {
        QString name(256, QLatin1Char(' '));
        QCOMPARE(gethostname(name, 256), qint16(0));
        QCOMPARE(name, QSysInfo::machineHostName());
        QString tiny(256, QLatin1Char(' '));
        // A size of 1 leaves room for the terminator only, so no host name fits. The error code is
        // read straight after the failing call, before another one can replace it.
        QCOMPARE(gethostname(tiny, 1), qint16(-1));
        QCOMPARE(wsagetlasterror(), qint16(10014));
        QCOMPARE(tiny, QString(256, QLatin1Char(' ')));
    }

    void hostAddress()
    {
        // 16 bytes hold the longest dotted IPv4 address, 15 characters, and its terminator.
        QByteArray address(16, ' ');
        QCOMPARE(gethost(QStringLiteral("127.0.0.1"), address), QString("127.0.0.1"));
        // Building a new QByteArray from constData() stops at the first NUL, which leaves out the
        // unused rest of the buffer.
        QCOMPARE(QByteArray(address.constData()), QByteArray("127.0.0.1"));
        QByteArray none(16, ' ');
        QCOMPARE(gethost(QStringLiteral(""), none), QString(""));
        QCOMPARE(none, QByteArray(16, ' '));
    }

    void shellExecute()
    {
        QTemporaryDir dir;
        QVERIFY(makeHelp(dir));
        QList<QUrl> opened;
        winapi::setUrlOpener([&](const QUrl &u) {
            opened << u;
            return true;
        });
        // As with the Windows function, a result above 32 means success and lower values are error
        // codes. The backslash path is relative, so it is found only because makeHelp changed the
        // current directory.
        QVERIFY(shellexecutea(0, QStringLiteral("open"), QStringLiteral(".\\help\\help.chm"), QStringLiteral(""),
                    QStringLiteral(""), 1)
            > 32);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(QFileInfo(opened[0].toLocalFile()).canonicalFilePath(),
            QFileInfo(dir.filePath(QStringLiteral("help/help.chm"))).canonicalFilePath());
        QCOMPARE(shellexecutea(0, QStringLiteral("open"), QStringLiteral(".\\help\\none.chm"), QStringLiteral(""),
                     QStringLiteral(""), 1),
            quint32(2));
        // Still 1: the missing file was reported as error 2 without reaching the opener.
        QCOMPARE(opened.size(), 1);
    }

    // On a desktop without a launcher of its own the help still opens: in the CHM viewer the project installs.
    void shellExecuteOpensTheHelpViewer()
    {
        const QString viewer = QStandardPaths::findExecutable(QStringLiteral("xchm"));
        // A missing viewer fails the test instead of skipping it, so the machine running the tests
        // needs xchm.
        QVERIFY2(!viewer.isEmpty(), "no xchm (scripts/install-deps installs it)");
        QTemporaryDir dir;
        QVERIFY(makeHelp(dir));
        QList<QStringList> started;
        winapi::setProgramStarter([&](const QString &program, const QStringList &arguments) {
            started << (QStringList { program } + arguments);
            return true;
        });
        QVERIFY(shellexecutea(0, QString(), QStringLiteral(".\\help\\help.chm"), QString(), QString(), 1) > 32);
        QCOMPARE(started.size(), 1);
        // value() yields an empty string when the entry is too short, so a wrong command line
        // fails the comparison instead of stopping the program.
        QCOMPARE(started[0].value(0), viewer);
        QCOMPARE(QFileInfo(started[0].value(1)).canonicalFilePath(),
            QFileInfo(dir.filePath(QStringLiteral("help/help.chm"))).canonicalFilePath());
    }

    void directories()
    {
        QString buf(256, QLatin1Char(' '));
        const quint16 n = getwindowsdirectorya(buf, 256);
        // Below 256 the number is the length of a path that fitted.
        QVERIFY(n > 0 && n < 256);
        QVERIFY(QDir(buf).exists());
        QString sys(256, QLatin1Char(' '));
        QVERIFY(getsystemdirectorya(sys, 256) > 0);
        QVERIFY(QDir(sys).exists());
        QString small = QStringLiteral("x");
        // "x" offers one character plus a terminator, 2 in all; a larger result is the size
        // needed, and the variable keeps its text.
        QVERIFY(getwindowsdirectorya(small, 256) > 2);
        QCOMPARE(small, QString("x"));
    }

    // Looks for a title no window is expected to have; 0 is the handle for not found.
    void noWindow() { QCOMPARE(findwindowa(0, QStringLiteral("没有这个窗口")), qint32(0)); }
};

// crcWithoutLibrary needs the application object created here, since applicationFilePath() depends
// on it.
QTEST_MAIN(tst_declarations)
#include "tst_declarations.moc"
