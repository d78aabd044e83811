/*
 * Runs ProfileFile on INI files in a temporary directory and compares the returned status and the
 * bytes left on disk. The kvt text is the common fixture: init() writes it anew in GBK before
 * every test function and data row, so a row that changes m_file does not disturb the next. Calls
 * are made directly, except where a full disk or another user is needed; there PROFILE_WRITE runs
 * as its own process, so that the preloaded faults and the changed user id stay out of the test
 * process.
 */
#include "runtime/files/profilefile.h"
#include "runtime/text/gbk.h"
#include "support/latefifo.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace rt;

namespace {

// The irregular lines are there for the rows below: the second dbms must lose to the first,
// [KVT_CONF] repeats an earlier section in other case, and 99999 does not fit 16 bits. The write
// tests find their lines by literal text, such as "TOP=120", so a change here must be made there
// as well; otherwise replace() finds nothing and the expected text stays as it was.
const char *const kvt = "; 开票系统配置\r\n"
                        "[kvt_conf]\r\n"
                        "DBMS=SQLite\r\n"
                        "DataBase = qorvi.db \r\n"
                        "LogPassword=\"秘 密\"\r\n"
                        "dbms=second\r\n"
                        "Empty=\r\n"
                        "\r\n"
                        "[prn_conf]\r\n"
                        "; 边距\r\n"
                        "TOP=120\r\n"
                        "LEFT=abc\r\n"
                        "RIGHT=99999\r\n"
                        "ROWSPACING=1.5\r\n"
                        "\r\n"
                        "[单位]\r\n"
                        "名称=甲乙汽车销售公司\r\n"
                        "[KVT_CONF]\r\n"
                        "Lock=RU\r\n"
                        "[沒有顧慮]\r\n" // 沒 and 慮 end in the byte of ']'
                        "揮=原值\r\n";

// Owner, group and other bits only (Qt also reports the owner's bits as the user's).
QFileDevice::Permissions mode(const QString &file)
{
    // The mask drops the digit 0x0700. A file of mode 0640 gives 0x6040: read and write for the
    // owner, read for the group.
    return QFile::permissions(file) & QFileDevice::Permissions(0x7077);
}

} // namespace

class tst_profilefile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void read_data();
    void read();
    void readInt_data();
    void readInt();
    void unreadable();
    void strayBytes_data();
    void strayBytes();
    void writeKeepsEveryOtherByte_data();
    void writeKeepsEveryOtherByte();
    void writeNewFile();
    void writeRefused_data();
    void writeRefused();
    void writeKeepsMode();
    void lfFile();
    void fullDisk_data();
    void fullDisk();
    void secondUser_data();
    void secondUser();
    void linksStayLinks();
    void notAFile_data();
    void notAFile();

private:
    QString write(const QByteArray &bytes, const QString &name = "kvt.ini");
    QByteArray contents(const QString &name = "kvt.ini");
    // One directory serves the whole run, so files stay behind from test to test. A test that
    // needs a name to be free, as writeNewFile() does with new.ini, must use one that no other
    // test creates.
    QTemporaryDir m_dir;
    QString m_file;
};

// Creates or overwrites a fixture and returns its full path. It stops the run with qFatal because
// QVERIFY returns without a value and cannot be used in a function that returns one. The bytes are
// on disk when the caller gets the path, as the QFile is closed on return.
QString tst_profilefile::write(const QByteArray &bytes, const QString &name)
{
    const QString f = m_dir.filePath(name);
    QFile file(f);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write the fixture");
    file.write(bytes);
    return f;
}

// Opened without QIODevice::Text, so that \r\n and \n stay distinct in the comparisons. A file
// that cannot be opened gives an empty array.
QByteArray tst_profilefile::contents(const QString &name)
{
    QFile file(m_dir.filePath(name));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void tst_profilefile::init()
{
    m_file = write(gbk::encode(QString::fromUtf8(kvt)));
    // Needed on every run: overwriting keeps the mode of an existing file, and writeKeepsMode()
    // leaves this one readable by its group.
    QFile::setPermissions(m_file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void tst_profilefile::read_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << "kvt_conf"
                           << "DBMS"
                           << "SQLite";
    // The file has [kvt_conf] with DBMS=SQLite and, further down, dbms=second; the search ignores
    // case in both names and stops at the first hit.
    QTest::newRow("case-insensitive, first wins") << "KVT_Conf"
                                                  << "dbms"
                                                  << "SQLite";
    QTest::newRow("blanks around") << "kvt_conf"
                                   << "DataBase"
                                   << "qorvi.db";
    QTest::newRow("quotes removed") << "kvt_conf"
                                    << "LogPassword" << QString::fromUtf8("秘 密");
    QTest::newRow("empty value is not the default") << "kvt_conf"
                                                    << "Empty"
                                                    << "";
    // Lock=RU stands under the later [KVT_CONF]. The search ends with the first section of that
    // name, so the default comes back.
    QTest::newRow("second section of that name is not read") << "kvt_conf"
                                                             << "Lock"
                                                             << " ";
    QTest::newRow("missing key") << "kvt_conf"
                                 << "ServerName"
                                 << " ";
    QTest::newRow("missing section") << "none"
                                     << "DBMS"
                                     << " ";
    // The whole comment line is asked for as if it were a key, and still gives the default.
    QTest::newRow("comment is no key") << "prn_conf"
                                       << "; 边距"
                                       << " ";
    QTest::newRow("chinese section and value")
        << QString::fromUtf8("单位") << QString::fromUtf8("名称") << QString::fromUtf8("甲乙汽车销售公司");
    // A search for ']' byte by byte would end this section name inside its first character, so the
    // reader has to step over GBK characters as pairs.
    QTest::newRow("section with a second byte of ']'")
        << QString::fromUtf8("沒有顧慮") << QString::fromUtf8("揮") << QString::fromUtf8("原值");
}

void tst_profilefile::read()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    // The default is one blank, which tells a missing key from a key with an empty value.
    const QString got = ProfileFile::profileString(m_file, section, key, " ");
    QCOMPARE(got, value);
    // QCOMPARE does not tell null from empty, so the row with the empty value needs this check of
    // its own.
    QVERIFY(!got.isNull());
}

void tst_profilefile::readInt_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("value");
    QTest::newRow("number") << "TOP" << 120;
    QTest::newRow("missing") << "BOTTOM" << 96;
    QTest::newRow("not a number") << "LEFT" << 96;
    // 99999 is above both 32767 and 65535. The default is wanted, not the wrapped number 99999 -
    // 65536 = 34463.
    QTest::newRow("beyond 16 bits") << "RIGHT" << 96;
    // 1.5 counts as no number at all; it is not cut to 1.
    QTest::newRow("fraction") << "ROWSPACING" << 96;
}

void tst_profilefile::readInt()
{
    QFETCH(QString, key);
    QFETCH(int, value);
    // 96 is no value of this section, so getting it shows that the default was used.
    QCOMPARE(ProfileFile::profileInt(m_file, "prn_conf", key, 96), value);
}

void tst_profilefile::unreadable()
{
    // A missing file and a folder both read as if the key were absent. A write to the folder fails
    // with -1.
    QCOMPARE(ProfileFile::profileString(m_dir.filePath("missing.ini"), "kvt_conf", "DBMS", " "), QString(" "));
    QCOMPARE(ProfileFile::profileString(m_dir.path(), "kvt_conf", "DBMS", "d"), QString("d"));
    QCOMPARE(ProfileFile::setProfileString(m_dir.path(), "kvt_conf", "DBMS", "y"), -1);
}

// A byte-order mark and stray bytes as Windows meets them: the sections around them stay, and a write keeps them.
void tst_profilefile::strayBytes_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("read");
    QTest::addColumn<QByteArray>("after"); // the file once `key` is set to "new"
    // The UTF-8 byte-order mark. It stands directly before the '[' of the first section, which
    // must be found all the same.
    const QByteArray mark = "\xEF\xBB\xBF";
    QTest::newRow("mark before the first section") << mark + "[kvt_conf]\r\nDBMS=SQLite\r\n"
                                                   << "kvt_conf"
                                                   << "DBMS"
                                                   << "SQLite" << mark + "[kvt_conf]\r\nDBMS=new\r\n";
    // The file has no line end to copy, so the new lines get \r\n, and the section starts right
    // behind the mark without a line break.
    QTest::newRow("mark alone, new section") << mark << "kvt_conf"
                                             << "DBMS"
                                             << "-" << mark + "[kvt_conf]\r\nDBMS=new\r\n";
    // The NUL is added as a char, because a literal that contains it would be cut there on its way
    // into a QByteArray. It sits in a comment line, and [prn_conf] behind it must still be found.
    const QByteArray between = QByteArray("[kvt_conf]\nDBMS=x\n;") + '\0' + "junk\n[prn_conf]\nTOP=5\n";
    // replace() changes its object in place, so the expected bytes are made from a copy and
    // `between` can serve the next row too.
    QTest::newRow("NUL between sections, first") << between << "kvt_conf"
                                                 << "DBMS"
                                                 << "x" << QByteArray(between).replace("DBMS=x", "DBMS=new");
    QTest::newRow("NUL between sections, second") << between << "prn_conf"
                                                  << "TOP"
                                                  << "5" << QByteArray(between).replace("TOP=5", "TOP=new");
    // The last line is binary and has no line end; a write to the key above it must not add one.
    const QByteArray tail = QByteArray("[kvt_conf]\nDBMS=x\n") + '\0' + "\x01\x02";
    QTest::newRow("NUL and binary at the end") << tail << "kvt_conf"
                                               << "DBMS"
                                               << "x" << QByteArray(tail).replace("DBMS=x", "DBMS=new");
    // Reading stops at the NUL and gives SQ, but writing replaces the value up to the line end, so
    // the NUL and "Lite" go as well.
    QTest::newRow("NUL ends a value") << QByteArray("[kvt_conf]\nDBMS=SQ") + '\0' + "Lite\nLogID=sa\n"
                                      << "kvt_conf"
                                      << "DBMS"
                                      << "SQ" << QByteArray("[kvt_conf]\nDBMS=new\nLogID=sa\n");
    // The NUL behind the ']' does not stop the line from opening its section, and it stays when
    // another line is written.
    QTest::newRow("NUL in a section line") << QByteArray("[kvt_conf]") + '\0' + "\nLogID=sa\n"
                                           << "kvt_conf"
                                           << "LogID"
                                           << "sa" << QByteArray("[kvt_conf]") + '\0' + "\nLogID=new\n";
}

void tst_profilefile::strayBytes()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, read);
    QFETCH(QByteArray, after);
    const QString file = write(before, "stray.ini");
    QCOMPARE(ProfileFile::profileString(file, section, key, "-"), read);
    QCOMPARE(ProfileFile::setProfileString(file, section, key, "new"), 1);
    QCOMPARE(contents("stray.ini"), after);
    QCOMPARE(ProfileFile::profileString(file, section, key, "-"), QString("new"));
}

void tst_profilefile::writeKeepsEveryOtherByte_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected"); // the whole file afterwards
    // Each expected file is the fixture with one edit, so a change to any other byte makes the
    // comparison fail.
    const QString text = QString::fromUtf8(kvt);
    QString e = text;
    e.replace("TOP=120", "TOP=200");
    // Asked for as PRN_CONF and top, the line keeps the spelling it has in the file and becomes
    // TOP=200.
    QTest::newRow("existing key") << "PRN_CONF"
                                  << "top"
                                  << "200" << e;
    e = text;
    e.replace("DataBase = qorvi.db ", QString::fromUtf8("DataBase = 车辆.db"));
    // The blank after '=' stays while the one behind the old value goes: "DataBase = qorvi.db "
    // becomes "DataBase = 车辆.db".
    QTest::newRow("blanks after = kept") << "kvt_conf"
                                         << "database" << QString::fromUtf8("车辆.db") << e;
    e = text;
    e.replace("ROWSPACING=1.5\r\n", "ROWSPACING=1.5\r\nPAPERSIZE=12\r\n");
    // The key goes in before the blank line that parts the section from the next one, not after
    // it.
    QTest::newRow("new key after the section's last line") << "prn_conf"
                                                           << "PAPERSIZE"
                                                           << "12" << e;
    e = text + QString::fromUtf8("[新节]\r\n键=值\r\n");
    QTest::newRow("new section at the end")
        << QString::fromUtf8("新节") << QString::fromUtf8("键") << QString::fromUtf8("值") << e;
    e = text;
    e.replace(QString::fromUtf8("名称=甲乙汽车销售公司"), QString::fromUtf8("名称="));
    // An empty value leaves the line as "名称=" and does not remove the key.
    QTest::newRow("empty value") << QString::fromUtf8("单位") << QString::fromUtf8("名称") << "" << e;
    e = text;
    e.replace(QString::fromUtf8("揮=原值"), QString::fromUtf8("揮=新值"));
    QTest::newRow("section with a second byte of ']'")
        << QString::fromUtf8("沒有顧慮") << QString::fromUtf8("揮") << QString::fromUtf8("新值") << e;
}

void tst_profilefile::writeKeepsEveryOtherByte()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QCOMPARE(ProfileFile::setProfileString(m_file, section, key, value), 1);
    const QByteArray bytes = contents();
    // Checked before the comparison so that a write which cuts a two-byte character in half is
    // reported as such.
    QVERIFY(gbk::isValid(bytes));
    QCOMPARE(bytes, gbk::encode(expected));
    QCOMPARE(ProfileFile::profileString(m_file, section, key, "default"), value);
}

void tst_profilefile::writeNewFile()
{
    const QString f = m_dir.filePath("new.ini");
    QCOMPARE(ProfileFile::setProfileString(f, "prn_conf", "TOP", "96"), 1);
    // Where nothing existed, both the section line and the key line are written, with \r\n ends.
    QCOMPARE(contents("new.ini"), QByteArray("[prn_conf]\r\nTOP=96\r\n"));
    // A new file is open to its owner alone, with no rights for group or others.
    QCOMPARE(mode(f), QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // A last line without its line end gets one before the new line.
    const QString g = write("[a]\nx=1", "noeol.ini");
    QCOMPARE(ProfileFile::setProfileString(g, "a", "y", "2"), 1);
    QCOMPARE(contents("noeol.ini"), QByteArray("[a]\nx=1\ny=2\n"));
}

void tst_profilefile::writeRefused_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // Written as it is, this value would put a second section line into the file.
    QTest::newRow("line break in value") << "prn_conf"
                                         << "TOP"
                                         << "1\r\n[kvt_conf]";
    // The emoji has no GBK code, so it cannot be stored in the file's encoding. The write is
    // refused instead of putting in a substitute.
    QTest::newRow("character GBK lacks") << "prn_conf"
                                         << "TOP" << QString::fromUtf8("😀");
    // Null is refused, whereas an empty string that is not null is accepted as a value.
    QTest::newRow("null value") << "prn_conf"
                                << "TOP" << QString();
    QTest::newRow("empty key") << "prn_conf"
                               << ""
                               << "1";
    // The line a=b=1 would read back as key a with the value b=1.
    QTest::newRow("= in key") << "prn_conf"
                              << "a=b"
                              << "1";
    QTest::newRow("] in section") << "a]b"
                                  << "k"
                                  << "1";
}

void tst_profilefile::writeRefused()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    const QByteArray before = contents();
    QCOMPARE(ProfileFile::setProfileString(m_file, section, key, value), -1);
    // A refusal must come before anything is written, so the file is the same byte for byte.
    QCOMPARE(contents(), before);
}

void tst_profilefile::writeKeepsMode()
{
    QCOMPARE(ProfileFile::setProfileString(m_file, "kvt_conf", "DBMS", "PostgreSQL"), 1);
    QCOMPARE(mode(m_file), QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // A second mode besides the 0600 from init(): a write that always set 0600 would pass the
    // first check and fail this one.
    QFile::setPermissions(m_file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    QCOMPARE(ProfileFile::setProfileString(m_file, "kvt_conf", "DBMS", "SQLite"), 1);
    QCOMPARE(mode(m_file), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
}

void tst_profilefile::lfFile()
{
    const QString f = write("[s]\nk=v\n", "lf.ini");
    // Added lines take the line end the file already uses, here \n, for a key in an old section as
    // well as for a new section.
    QCOMPARE(ProfileFile::setProfileString(f, "s", "n", "w"), 1);
    QCOMPARE(contents("lf.ini"), QByteArray("[s]\nk=v\nn=w\n"));
    QCOMPARE(ProfileFile::setProfileString(f, "t", "n", "w"), 1);
    QCOMPARE(contents("lf.ini"), QByteArray("[s]\nk=v\nn=w\n[t]\nn=w\n"));
}

// A key written by a process of its own on a disk that takes only `room` more bytes below the folder.
int writeOnFullDisk(const QString &file, qint64 room)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Set in the child's environment alone, so the test process itself keeps a working disk.
    env.insert("LD_PRELOAD", DISKFAULTS);
    env.insert("QORVI_FAULT", "full");
    env.insert("QORVI_FAULT_DIR", QFileInfo(file).absolutePath());
    env.insert("QORVI_FAULT_ROOM", QString::number(room));
    // The fault library comes before a sanitizer's runtime.
    env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":verify_asan_link_order=0");
    p.setProcessEnvironment(env);
    // The value has 30 characters against the 3 of "120" in the fixture, so the file has to grow
    // by 27 bytes.
    p.start(PROFILE_WRITE, { file, "prn_conf", "TOP", "123456789012345678901234567890" });
    // A child that crashes or runs longer than 30 seconds gives -1, which cannot be mistaken for
    // exit code 0 or 1.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit)
        return -1;
    return p.exitCode();
}

// Hidden and system entries are included, so that a temporary file left behind shows up whatever
// its name. Sorting makes two listings comparable.
QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A full disk leaves the old file byte for byte, or no file where there was none, and reports the failure.
void tst_profilefile::fullDisk_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qint64>("room");
    QTest::newRow("no room") << "file" << qint64(0);
    QTest::newRow("room for part of it") << "file" << qint64(40);
    // Renaming a new file over one of two hard links would part the names, so this case cannot
    // rely on that, and the old bytes must survive even so.
    QTest::newRow("hard-linked, no room") << "hard link" << qint64(0);
    QTest::newRow("new file, no room") << "new" << qint64(0);
    // The finished file would take 48 bytes, 12 for the section line and 36 for the key line, so
    // 10 bytes run out within the first line.
    QTest::newRow("new file, room for part of it") << "new" << qint64(10);
}

void tst_profilefile::fullDisk()
{
    QFETCH(QString, kind);
    QFETCH(qint64, room);
    // A directory of its own, since the test compares the complete list of names in it.
    QTemporaryDir dir;
    const QString file = dir.filePath("kvt.ini");
    const QByteArray before = gbk::encode(QString::fromUtf8(kvt));
    if (kind != "new") {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(before) == before.size());
        f.close();
    }
    if (kind == "hard link")
        QVERIFY(::link(QFile::encodeName(file).constData(), QFile::encodeName(dir.filePath("other")).constData()) == 0);
    // Taken after the second link is made, so both names belong to the expected list.
    const QStringList names = entries(dir.path());

    QCOMPARE(writeOnFullDisk(file, room), 1);
    // A failed write may leave no partial or temporary file beside the old one.
    QCOMPARE(entries(dir.path()), names);
    if (kind == "new") {
        QVERIFY(!QFileInfo::exists(file));
    } else {
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }
    // With room enough the same write is done.
    QCOMPARE(writeOnFullDisk(file, 1 << 20), 0);
    QCOMPARE(ProfileFile::profileString(file, "prn_conf", "TOP", "-"), QString("123456789012345678901234567890"));
}

// Another user of a shared folder may write a file its group may write; it stays its owner's, with its group and
// mode. A file the writer may only read is not replaced, though the folder would allow it.
void tst_profilefile::secondUser_data()
{
    QTest::addColumn<bool>("own");
    QTest::addColumn<unsigned>("mode");
    QTest::addColumn<bool>("written");
    QTest::newRow("group may write") << false << 0660u << true;
    QTest::newRow("group may only read") << false << 0640u << false;
    // The owner could change the mode and may write to the folder, yet a file marked read-only is
    // still refused.
    QTest::newRow("own file, read-only") << true << 0440u << false;
}

void tst_profilefile::secondUser()
{
    QFETCH(bool, own);
    QFETCH(unsigned, mode);
    QFETCH(bool, written);
    // Changing owners and switching to another user id both need root.
    if (::geteuid() != 0)
        QSKIP("needs root to act as two users");
    // The writer is always 65534. In the rows with a foreign file the owner is 65533, and the
    // writer gets at the file through group 65533, which it holds as a supplementary group.
    const uid_t second = 65534, owner = own ? second : 65533;
    const gid_t group = 65533;
    QTemporaryDir dir;
    // QTemporaryDir makes a directory that its owner alone may enter; the second user has to pass
    // through it to reach the shared folder.
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
    const QString shared = dir.filePath("shared");
    QVERIFY(QDir().mkdir(shared));
    const QByteArray sharedName = QFile::encodeName(shared);
    // With 0770 the group may create and rename files here, so a refusal has to come from the mode
    // of the file and not from that of the folder.
    QVERIFY(::chown(sharedName.constData(), owner, group) == 0 && ::chmod(sharedName.constData(), 0770) == 0);
    const QString file = shared + "/kvt.ini";
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write("[prn_conf]\r\nTOP=96\r\n") > 0);
    f.close();
    // Encoded before the fork, so that the child needs nothing but system calls before it is
    // replaced.
    const QByteArray fileName = QFile::encodeName(file);
    QVERIFY(::chown(fileName.constData(), owner, group) == 0 && ::chmod(fileName.constData(), mode) == 0);

    const pid_t pid = ::fork();
    if (pid == 0) {
        const gid_t groups[] = { group };
        // The order matters: once setuid() has given up root, neither the groups nor the group id
        // could be changed. Exit codes 3 and 4 stand for a failed switch and a failed exec, apart
        // from the program's own codes, and _exit() keeps the child from running the exit handlers
        // of the test.
        if (::setgroups(1, groups) != 0 || ::setgid(second) != 0 || ::setuid(second) != 0)
            ::_exit(3);
        ::execl(PROFILE_WRITE, PROFILE_WRITE, fileName.constData(), "prn_conf", "TOP", "120", nullptr);
        ::_exit(4);
    }
    QVERIFY(pid > 0);
    int status = 0;
    QCOMPARE(::waitpid(pid, &status, 0), pid);
    // The exit code has a meaning only if the child ended by itself and not by a signal.
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), written ? 0 : 1);

    struct stat st
    {
    };
    QVERIFY(::stat(fileName.constData(), &st) == 0);
    // A file created by the writer would belong to 65534, so these checks fail if a foreign file
    // is swapped for a new one.
    QCOMPARE(st.st_uid, owner);
    QCOMPARE(st.st_gid, group);
    QCOMPARE(st.st_mode & 07777, mode_t(mode));
    QCOMPARE(ProfileFile::profileString(file, "prn_conf", "TOP", "-"), QString(written ? "120" : "96"));
    QCOMPARE(entries(shared), QStringList { "kvt.ini" });
}

// A hard link keeps its names together and a symbolic link stays a link to the file it named.
void tst_profilefile::linksStayLinks()
{
    const QString real = write("[prn_conf]\nTOP=96\n", "real.ini");
    const QString hard = m_dir.filePath("hard.ini");
    QVERIFY(::link(QFile::encodeName(real).constData(), QFile::encodeName(hard).constData()) == 0);
    const QString soft = m_dir.filePath("soft.ini");
    QVERIFY(QFile::link(real, soft));

    // Written under one name and read under the other: this works only while both still lead to
    // the same file.
    QCOMPARE(ProfileFile::setProfileString(hard, "prn_conf", "TOP", "100"), 1);
    QCOMPARE(ProfileFile::profileString(real, "prn_conf", "TOP", "-"), QString("100"));
    QCOMPARE(ProfileFile::setProfileString(soft, "prn_conf", "TOP", "110"), 1);
    QVERIFY(QFileInfo(soft).isSymLink());
    QCOMPARE(ProfileFile::profileString(real, "prn_conf", "TOP", "-"), QString("110"));
    QCOMPARE(ProfileFile::profileString(hard, "prn_conf", "TOP", "-"), QString("110"));
    struct stat st
    {
    };
    QVERIFY(::stat(QFile::encodeName(real).constData(), &st) == 0);
    // The names real.ini and hard.ini make two; a symbolic link does not count.
    QCOMPARE(st.st_nlink, nlink_t(2));
}

// What is no regular file reads as a missing one, at once, and is never written.
void tst_profilefile::notAFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("link to a device") << "device";
    // The bulk is one comment line and TOP=120 stands at the top, so the default can only come
    // from the size of the file.
    QTest::newRow("far too big") << "big";
}

void tst_profilefile::notAFile()
{
    QFETCH(QString, kind);
    const QString file = m_dir.filePath(kind + ".ini");
    std::unique_ptr<testsupport::LateFifo> fifo;
    if (kind == "fifo") {
        // Kept in the outer pointer because the FIFO is looked at again after the calls.
        fifo = std::make_unique<testsupport::LateFifo>(file);
        QVERIFY(fifo->isValid());
    } else if (kind == "device") {
        // Reading /dev/zero never comes to an end, so the link has to be recognised before its
        // contents are read.
        QVERIFY(QFile::link("/dev/zero", file));
    } else {
        write("[prn_conf]\r\nTOP=120\r\n" + QByteArray(2 << 20, ';'), kind + ".ini");
    }
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(ProfileFile::profileString(file, "prn_conf", "TOP", "-"), QString("-"));
    QCOMPARE(ProfileFile::setProfileString(file, "prn_conf", "TOP", "1"), -1);
    // Opening a FIFO for reading normally waits for a writer; the limit of one second catches a
    // call that waits.
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
    if (fifo)
        QVERIFY(fifo->isFifo());
}

QTEST_GUILESS_MAIN(tst_profilefile)
#include "tst_profilefile.moc"
