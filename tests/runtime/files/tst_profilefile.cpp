#include "runtime/files/profilefile.h"
#include "runtime/text/gbk.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace rt;

namespace {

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

private:
    QString write(const QByteArray &bytes, const QString &name = "kvt.ini");
    QByteArray contents(const QString &name = "kvt.ini");
    QTemporaryDir m_dir;
    QString m_file;
};

QString tst_profilefile::write(const QByteArray &bytes, const QString &name)
{
    const QString f = m_dir.filePath(name);
    QFile file(f);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write the fixture");
    file.write(bytes);
    return f;
}

QByteArray tst_profilefile::contents(const QString &name)
{
    QFile file(m_dir.filePath(name));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void tst_profilefile::init()
{
    m_file = write(gbk::encode(QString::fromUtf8(kvt)));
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
    QTest::newRow("second section of that name is not read") << "kvt_conf"
                                                             << "Lock"
                                                             << " ";
    QTest::newRow("missing key") << "kvt_conf"
                                 << "ServerName"
                                 << " ";
    QTest::newRow("missing section") << "none"
                                     << "DBMS"
                                     << " ";
    QTest::newRow("comment is no key") << "prn_conf"
                                       << "; 边距"
                                       << " ";
    QTest::newRow("chinese section and value")
        << QString::fromUtf8("单位") << QString::fromUtf8("名称") << QString::fromUtf8("甲乙汽车销售公司");
    QTest::newRow("section with a second byte of ']'")
        << QString::fromUtf8("沒有顧慮") << QString::fromUtf8("揮") << QString::fromUtf8("原值");
}

void tst_profilefile::read()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    const QString got = ProfileFile::profileString(m_file, section, key, " ");
    QCOMPARE(got, value);
    QVERIFY(!got.isNull());
}

void tst_profilefile::readInt_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("value");
    QTest::newRow("number") << "TOP" << 120;
    QTest::newRow("missing") << "BOTTOM" << 96;
    QTest::newRow("not a number") << "LEFT" << 96;
    QTest::newRow("beyond 16 bits") << "RIGHT" << 96;
    QTest::newRow("fraction") << "ROWSPACING" << 96;
}

void tst_profilefile::readInt()
{
    QFETCH(QString, key);
    QFETCH(int, value);
    QCOMPARE(ProfileFile::profileInt(m_file, "prn_conf", key, 96), value);
}

void tst_profilefile::unreadable()
{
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
    const QByteArray mark = "\xEF\xBB\xBF";
    QTest::newRow("mark before the first section")
        << mark + "[kvt_conf]\r\nDBMS=SQLite\r\n" << "kvt_conf" << "DBMS" << "SQLite"
        << mark + "[kvt_conf]\r\nDBMS=new\r\n";
    QTest::newRow("mark alone, new section") << mark << "kvt_conf" << "DBMS" << "-" << mark + "[kvt_conf]\r\nDBMS=new\r\n";
    const QByteArray between = QByteArray("[kvt_conf]\nDBMS=x\n;") + '\0' + "junk\n[prn_conf]\nTOP=5\n";
    QTest::newRow("NUL between sections, first") << between << "kvt_conf" << "DBMS" << "x"
                                                 << QByteArray(between).replace("DBMS=x", "DBMS=new");
    QTest::newRow("NUL between sections, second") << between << "prn_conf" << "TOP" << "5"
                                                  << QByteArray(between).replace("TOP=5", "TOP=new");
    const QByteArray tail = QByteArray("[kvt_conf]\nDBMS=x\n") + '\0' + "\x01\x02";
    QTest::newRow("NUL and binary at the end") << tail << "kvt_conf" << "DBMS" << "x"
                                               << QByteArray(tail).replace("DBMS=x", "DBMS=new");
    QTest::newRow("NUL ends a value") << QByteArray("[kvt_conf]\nDBMS=SQ") + '\0' + "Lite\nLogID=sa\n" << "kvt_conf"
                                      << "DBMS" << "SQ" << QByteArray("[kvt_conf]\nDBMS=new\nLogID=sa\n");
    QTest::newRow("NUL in a section line") << QByteArray("[kvt_conf]") + '\0' + "\nLogID=sa\n" << "kvt_conf"
                                           << "LogID" << "sa" << QByteArray("[kvt_conf]") + '\0' + "\nLogID=new\n";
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
    const QString text = QString::fromUtf8(kvt);
    QString e = text;
    e.replace("TOP=120", "TOP=200");
    QTest::newRow("existing key") << "PRN_CONF"
                                  << "top"
                                  << "200" << e;
    e = text;
    e.replace("DataBase = qorvi.db ", QString::fromUtf8("DataBase = 车辆.db"));
    QTest::newRow("blanks after = kept") << "kvt_conf"
                                         << "database" << QString::fromUtf8("车辆.db") << e;
    e = text;
    e.replace("ROWSPACING=1.5\r\n", "ROWSPACING=1.5\r\nPAPERSIZE=12\r\n");
    QTest::newRow("new key after the section's last line") << "prn_conf"
                                                           << "PAPERSIZE"
                                                           << "12" << e;
    e = text + QString::fromUtf8("[新节]\r\n键=值\r\n");
    QTest::newRow("new section at the end")
        << QString::fromUtf8("新节") << QString::fromUtf8("键") << QString::fromUtf8("值") << e;
    e = text;
    e.replace(QString::fromUtf8("名称=甲乙汽车销售公司"), QString::fromUtf8("名称="));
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
    QVERIFY(gbk::isValid(bytes));
    QCOMPARE(bytes, gbk::encode(expected));
    QCOMPARE(ProfileFile::profileString(m_file, section, key, "default"), value);
}

void tst_profilefile::writeNewFile()
{
    const QString f = m_dir.filePath("new.ini");
    QCOMPARE(ProfileFile::setProfileString(f, "prn_conf", "TOP", "96"), 1);
    QCOMPARE(contents("new.ini"), QByteArray("[prn_conf]\r\nTOP=96\r\n"));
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
    QTest::newRow("line break in value") << "prn_conf"
                                         << "TOP"
                                         << "1\r\n[kvt_conf]";
    QTest::newRow("character GBK lacks") << "prn_conf"
                                         << "TOP" << QString::fromUtf8("😀");
    QTest::newRow("null value") << "prn_conf"
                                << "TOP" << QString();
    QTest::newRow("empty key") << "prn_conf"
                               << ""
                               << "1";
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
    QCOMPARE(contents(), before);
}

void tst_profilefile::writeKeepsMode()
{
    QCOMPARE(ProfileFile::setProfileString(m_file, "kvt_conf", "DBMS", "PostgreSQL"), 1);
    QCOMPARE(mode(m_file), QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    QFile::setPermissions(m_file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    QCOMPARE(ProfileFile::setProfileString(m_file, "kvt_conf", "DBMS", "SQLite"), 1);
    QCOMPARE(mode(m_file), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
}

void tst_profilefile::lfFile()
{
    const QString f = write("[s]\nk=v\n", "lf.ini");
    QCOMPARE(ProfileFile::setProfileString(f, "s", "n", "w"), 1);
    QCOMPARE(contents("lf.ini"), QByteArray("[s]\nk=v\nn=w\n"));
    QCOMPARE(ProfileFile::setProfileString(f, "t", "n", "w"), 1);
    QCOMPARE(contents("lf.ini"), QByteArray("[s]\nk=v\nn=w\n[t]\nn=w\n"));
}

QTEST_GUILESS_MAIN(tst_profilefile)
#include "tst_profilefile.moc"
