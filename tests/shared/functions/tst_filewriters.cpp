#include "runtime/text/gbk.h"
#include "shared/functions/f_writefile.h"
#include "shared/functions/f_writefilestring.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

QByteArray pattern(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xFF);
    return bytes;
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Makes writes past `bytes` fail with EFBIG for the life of the object.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        m_ok = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    bool ok() const { return m_ok; }

private:
    rlimit m_old {};
    void (*m_oldHandler)(int) = nullptr;
    bool m_ok = false;
};

} // namespace

class tst_filewriters : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    static qint32 writeWith(const QString &function, const QString &path, const QByteArray &bytes)
    {
        if (function == u"f_writefile")
            return f_writefile(path, bytes);
        return f_writefilestring(path, rt::gbk::decode(bytes));
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void sizes_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<int>("size");
        for (const char *function : { "f_writefile", "f_writefilestring" }) {
            for (int size : { 0, 1, 32765, 32766, 65530, 65531, 200000 })
                QTest::addRow("%s %d", function, size) << QString::fromLatin1(function) << size;
        }
    }

    // Chunk boundaries: one chunk at 32,765 bytes, two at 32,766 and 65,530, three at 65,531.
    void sizes()
    {
        QFETCH(QString, function);
        QFETCH(int, size);
        const QString path = m_dir.filePath(QStringLiteral("sizes.bin"));
        QFile::remove(path);
        // The text writer gets ASCII so that its GBK bytes are the pattern's bytes.
        QByteArray bytes = pattern(size);
        if (function == u"f_writefilestring") {
            for (char &c : bytes)
                c = char('A' + (uchar(c) % 26));
        }
        QCOMPARE(writeWith(function, path, bytes), qint32(size));
        QVERIFY(QFile::exists(path));
        QCOMPARE(contents(path), bytes);
    }

    void replacesLongerFile_data()
    {
        QTest::addColumn<QString>("function");
        QTest::newRow("f_writefile") << u"f_writefile"_qs;
        QTest::newRow("f_writefilestring") << u"f_writefilestring"_qs;
    }

    void replacesLongerFile()
    {
        QFETCH(QString, function);
        const QString path = m_dir.filePath(QStringLiteral("longer.txt"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(100000, 'x'));
        old.close();
        QCOMPARE(writeWith(function, path, "short"), qint32(5));
        QCOMPARE(contents(path), QByteArray("short"));
    }

    void gbkTextByteForByte()
    {
        // A character straddles the first chunk boundary: bytes 32,765 and 32,766.
        const QString text = QString(32764, u'A') + u"增值税专用发票ABC中文"_qs;
        const QByteArray expected = rt::gbk::encode(text);
        QCOMPARE(expected.size(), 32764 + 14 + 3 + 4);
        const QString path = m_dir.filePath(u"中文名.txt"_qs);
        QCOMPARE(f_writefilestring(path, text), qint32(expected.size()));
        QCOMPARE(contents(path), expected);
    }

    // Every character a text may hold, in one text over several chunks, reads back from the file as itself.
    void everyGbkCharacterReadsBack()
    {
        QString text;
        for (char16_t u = 0x20; u < 0xFFFF; ++u)
            if (!QChar::isSurrogate(u) && (u < 0x80 || rt::gbk::canEncode(QString(QChar(u)))))
                text += QChar(u);
        const QString path = m_dir.filePath(QStringLiteral("every.txt"));
        const qint32 written = f_writefilestring(path, text);
        QCOMPARE(written, qint32(rt::gbk::length(text)));
        QVERIFY(written > 40000);
        QCOMPARE(rt::gbk::decode(contents(path)), text);
    }

    // Written as '?', such a text would come back as another one: refused, and the old file stays whole.
    void textGbkCannotHold_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("emoji") << u"发票\U0001F600"_qs;
        QTest::newRow("lone surrogate") << QString(QChar(0xD800));
        QTest::newRow("Hangul past the first chunk") << QString(40000, u'A') + QChar(0xAC00);
        // Private-use characters the GBK encoder gives codes that read back as other characters: written, they
        // would come back changed.
        QStringEncoder encoder("GBK", QStringConverter::Flag::Stateless);
        for (char16_t u = 0xE000; u <= 0xF8FF; ++u) {
            const QString c = QChar(u);
            const QByteArray bytes = encoder.encode(c);
            if (encoder.hasError())
                encoder = QStringEncoder("GBK", QStringConverter::Flag::Stateless);
            else if (bytes.size() == 2 && rt::gbk::decode(bytes) != c)
                QTest::addRow("U+%04X", uint(u)) << u"发票"_qs + c;
        }
    }
    void textGbkCannotHold()
    {
        QFETCH(QString, text);
        const QString path = m_dir.filePath(QStringLiteral("kept.txt"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        QCOMPARE(f_writefilestring(path, text), qint32(-1));
        QCOMPARE(contents(path), QByteArray("old"));
        QCOMPARE(f_writefilestring(path, u"a?b"_qs), qint32(3)); // a real '?' is GBK
    }

    void missingFolder_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<int>("size");
        for (const char *function : { "f_writefile", "f_writefilestring" }) {
            for (int size : { 10, 40000 })
                QTest::addRow("%s %d", function, size) << QString::fromLatin1(function) << size;
        }
    }

    void missingFolder()
    {
        QFETCH(QString, function);
        QFETCH(int, size);
        const QString path = m_dir.filePath(QStringLiteral("no-such-folder/file.txt"));
        QCOMPARE(writeWith(function, path, QByteArray(size, 'a')), qint32(-1));
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("no-such-folder"))));
    }

    // A chunk that fails after others were written gives -1, never the total of the chunks before it.
    void failingChunk_data() { missingFolder_data(); }

    void failingChunk()
    {
        QFETCH(QString, function);
        QFETCH(int, size);
        const QString path = m_dir.filePath(QStringLiteral("limited.bin"));
        QFile::remove(path);
        {
            FileSizeLimit limit(20000);
            if (!limit.ok())
                QSKIP("cannot limit the file size");
            QCOMPARE(writeWith(function, path, QByteArray(size + 30000, 'a')), qint32(-1));
        }
        QVERIFY(QFileInfo(path).size() <= 20000);
    }

    // A write that fails part-way leaves the old file whole; a FIFO in the file's place is refused, not waited on.
    void failureKeepsOldFile_data() { replacesLongerFile_data(); }

    void failureKeepsOldFile()
    {
        QFETCH(QString, function);
        const QString path = m_dir.filePath(QStringLiteral("kept-%1.txt").arg(function));
        QVERIFY(writeWith(function, path, "old contents") == 12);
        {
            FileSizeLimit limit(20000);
            if (!limit.ok())
                QSKIP("cannot limit the file size");
            QCOMPARE(writeWith(function, path, QByteArray(50000, 'a')), qint32(-1));
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("old contents"));

        const QString fifo = m_dir.filePath(QStringLiteral("fifo-%1").arg(function));
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        QCOMPARE(writeWith(function, fifo, "abc"), qint32(-1));
        QVERIFY(QFileInfo(fifo).symLinkTarget().isEmpty() && !QFileInfo(fifo).isFile());
    }

    void deviceFull()
    {
        if (!QFileInfo::exists(QStringLiteral("/dev/full")))
            QSKIP("no /dev/full");
        QCOMPARE(f_writefile(QStringLiteral("/dev/full"), QByteArray(70000, 'a')), qint32(-1));
        QCOMPARE(f_writefilestring(QStringLiteral("/dev/full"), u"发票"_qs), qint32(-1));
    }

    void emptyName()
    {
        QCOMPARE(f_writefile(QString(), "abc"), qint32(-1));
        QCOMPARE(f_writefilestring(QString(), u"abc"_qs), qint32(-1));
    }
};

QTEST_GUILESS_MAIN(tst_filewriters)
#include "tst_filewriters.moc"
