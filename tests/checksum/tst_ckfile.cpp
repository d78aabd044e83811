#include "ckfile.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>
#include <vector>
#include <zlib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// zlib's own CRC-32 is the reference the library is held to.
static quint32 referenceCrc(const QByteArray &bytes)
{
    return quint32(crc32_z(0L, reinterpret_cast<const Bytef *>(bytes.constData()), size_t(bytes.size())));
}

class tst_ckfile : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    static quint32 sum(const QString &path) { return crccheck(QFile::encodeName(path).constData()); }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void contents_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<quint32>("expected");
        QTest::newRow("check value") << QByteArray("123456789") << quint32(0xCBF43926);
        QTest::newRow("empty") << QByteArray() << quint32(0);
        QTest::newRow("one byte") << QByteArray("a") << quint32(0xE8B7BE43);
        const QByteArray zeros("a\0b\0\0c", 6);
        QTest::newRow("zero bytes inside") << zeros << referenceCrc(zeros);
        QTest::newRow("zero bytes only") << QByteArray(4, '\0') << quint32(0x2144DF1C);
        // Sizes around the read buffer's length, so the last partial chunk and an exact fit are both summed.
        for (int size : { 256 * 1024 - 1, 256 * 1024, 256 * 1024 + 1, 3 * 256 * 1024 + 17 }) {
            QByteArray bytes(size, '\0');
            for (int i = 0; i < size; ++i)
                bytes[i] = char((i * 131 + i / 7) & 0xFF);
            QTest::addRow("%d bytes", size) << bytes << referenceCrc(bytes);
        }
    }

    void contents()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(quint32, expected);
        const QString path = write(QString::fromLatin1(QTest::currentDataTag()), bytes);
        QCOMPARE(sum(path), expected);
        QCOMPARE(sum(path), expected); // a second call on the unchanged file gives the same value
    }

    void cannotOpen_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing") << QStringLiteral("no-such-file.bin");
        QTest::newRow("missing folder") << QStringLiteral("no-such-folder/file.bin");
        QTest::newRow("folder") << QStringLiteral(".");
        QTest::newRow("empty path") << QString();
    }

    void cannotOpen()
    {
        QFETCH(QString, path);
        const QString full = path.isEmpty() ? QString() : m_dir.filePath(path);
        const QStringList before = QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        QCOMPARE(full.isEmpty() ? crccheck("") : sum(full), quint32(0));
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    }

    void nullPath() { QCOMPARE(crccheck(nullptr), quint32(0)); }

    void unreadable()
    {
        if (geteuid() == 0)
            QSKIP("root reads every file");
        const QString path = write(QStringLiteral("unreadable"), "123456789");
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0) == 0);
        QCOMPARE(sum(path), quint32(0));
    }

    void fifoIsRefusedWithoutWaiting()
    {
        const QByteArray path = QFile::encodeName(m_dir.filePath(QStringLiteral("fifo")));
        QVERIFY(::mkfifo(path.constData(), 0600) == 0);
        QCOMPARE(crccheck(path.constData()), quint32(0));
    }

    // A writer waiting on a FIFO is left waiting: the FIFO is refused before it is opened, so the writer's data
    // still reaches the reader that opens it later, whole.
    void fifoWithAWaitingWriter()
    {
        const QString path = m_dir.filePath(QStringLiteral("fifo-writer"));
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        QProcess writer;
        writer.start(QStringLiteral("sh"), { QStringLiteral("-c"), QStringLiteral("printf 123456789 > \"$0\""), path });
        QVERIFY(writer.waitForStarted(5000));
        QTest::qWait(200); // the writer blocks in its open until a reader comes
        QCOMPARE(sum(path), quint32(0));
        QVERIFY(!writer.waitForFinished(300));
        QFile reader(path);
        QVERIFY(reader.open(QIODevice::ReadOnly));
        QCOMPARE(reader.readAll(), QByteArray("123456789"));
        QVERIFY(writer.waitForFinished(5000));
        QCOMPARE(writer.exitStatus(), QProcess::NormalExit);
        QCOMPARE(writer.exitCode(), 0);
    }

    // A FIFO put in the file's place between a look at the path and the open must not be opened either: a writer
    // waiting on it would be released, and killed by SIGPIPE when the FIFO closes under it.
    void fifoSwappedInIsNeverOpened()
    {
        const QByteArray file = QFile::encodeName(write(QStringLiteral("race-file"), "123456789"));
        const QByteArray fifo = QFile::encodeName(m_dir.filePath(QStringLiteral("race-fifo")));
        const QByteArray path = QFile::encodeName(m_dir.filePath(QStringLiteral("race")));
        const QByteArray spare = path + ".next";
        QVERIFY(::mkfifo(fifo.constData(), 0600) == 0);
        QVERIFY(::link(file.constData(), path.constData()) == 0);

        std::atomic<bool> stop { false }, ending { false };
        std::atomic<int> released { 0 };
        // Waits on the FIFO as a writer; its open returns only when someone opens the FIFO for reading.
        std::thread writer([&] {
            while (!ending) {
                const int fd = ::open(fifo.constData(), O_WRONLY | O_CLOEXEC);
                if (fd >= 0) {
                    if (!ending)
                        ++released;
                    ::close(fd);
                }
            }
        });
        // Puts the FIFO and the file in the path's place by turns, each in one step.
        std::thread swapper([&] {
            while (!stop) {
                for (const QByteArray *next : { &fifo, &file }) {
                    if (::link(next->constData(), spare.constData()) == 0)
                        ::rename(spare.constData(), path.constData());
                }
            }
        });
        qint64 calls = 0, summed = 0;
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 2000 && released == 0) {
            const quint32 crc = crccheck(path.constData());
            QVERIFY(crc == 0 || crc == 0xCBF43926);
            summed += crc != 0;
            ++calls;
        }
        stop = true;
        swapper.join();
        ending = true;
        // Lets the writer's last open return.
        const int reader = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        writer.join();
        ::close(reader);
        QVERIFY2(released == 0, qPrintable(QStringLiteral("%1 of %2 calls").arg(int(released)).arg(calls)));
        // The race did run: the file was in place for many of the calls.
        QVERIFY(summed > 0 && summed < calls);
    }

    void fileHeldOpenForWritingElsewhere()
    {
        const QString path = write(QStringLiteral("held"), "123456789");
        QProcess holder;
        // The other process keeps the file open for writing until it is killed.
        holder.start(QStringLiteral("sh"),
            { QStringLiteral("-c"), QStringLiteral("exec 3>>\"$0\"; echo ready; exec sleep 60"), path });
        QVERIFY(holder.waitForReadyRead(5000));
        QCOMPARE(holder.readAllStandardOutput().trimmed(), QByteArray("ready"));
        QCOMPARE(sum(path), quint32(0xCBF43926));
        holder.kill();
        holder.waitForFinished();
    }

    void pathIsNotChanged()
    {
        const QString path = write(QStringLiteral("path"), "123456789");
        QByteArray name = QFile::encodeName(path);
        const QByteArray copy = name;
        QCOMPARE(crccheck(name.data()), quint32(0xCBF43926));
        QCOMPARE(name, copy);
    }

    void severalThreads()
    {
        QByteArray bytes(1 << 20, '\0');
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i ^ (i >> 9));
        const QString one = write(QStringLiteral("thread-a"), bytes);
        const QString two = write(QStringLiteral("thread-b"), "123456789");
        const quint32 expected = referenceCrc(bytes);
        std::vector<quint32> results(16);
        std::vector<std::thread> threads;
        for (std::size_t t = 0; t < results.size(); ++t) {
            threads.emplace_back([&, t] {
                quint32 r = 0;
                for (int round = 0; round < 20; ++round)
                    r = sum(t % 2 ? two : one);
                results[t] = r;
            });
        }
        for (auto &thread : threads)
            thread.join();
        for (std::size_t t = 0; t < results.size(); ++t)
            QCOMPARE(results[t], t % 2 ? quint32(0xCBF43926) : expected);
    }

    // A sparse file of more than 4 GiB with marks around the 4 GiB line: a 32-bit size or count would lose them.
    void beyondFourGiB()
    {
        const qint64 size = (qint64(1) << 32) + 4096 + 3;
        const QList<qint64> marks = { 0, (qint64(1) << 31) - 1, (qint64(1) << 32) - 1, qint64(1) << 32, size - 1 };
        const QString path = m_dir.filePath(QStringLiteral("large"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            if (!file.resize(size))
                QSKIP("no room for a sparse file of more than 4 GiB");
            for (qint64 at : marks) {
                QVERIFY(file.seek(at));
                QCOMPARE(file.write("\x5A", 1), qint64(1));
            }
        }
        // The reference runs zlib over the same bytes, written out in memory chunk by chunk.
        uLong expected = crc32_z(0L, Z_NULL, 0);
        QByteArray chunk(64 << 20, '\0');
        for (qint64 at = 0; at < size; at += chunk.size()) {
            const qint64 n = qMin<qint64>(chunk.size(), size - at);
            chunk.fill('\0');
            for (qint64 m : marks) {
                if (m >= at && m < at + n)
                    chunk[qsizetype(m - at)] = '\x5A';
            }
            expected = crc32_z(expected, reinterpret_cast<const Bytef *>(chunk.constData()), size_t(n));
        }
        const quint32 got = sum(path);
        QFile::remove(path);
        QCOMPARE(got, quint32(expected));
    }

    // The library stands alone: crccheck is all it exports, and it needs none of the program's libraries.
    void standsAlone()
    {
        QProcess nm;
        nm.start(QStringLiteral("nm"),
            { QStringLiteral("-D"), QStringLiteral("--defined-only"), QStringLiteral(CKFILE_PATH) });
        if (!nm.waitForFinished(10000) || nm.exitCode() != 0)
            QSKIP("nm is not available");
        QStringList exported;
        for (const QString &line : QString::fromLatin1(nm.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
            const QStringList fields = line.split(u' ', Qt::SkipEmptyParts);
            if (fields.size() == 3 && QStringLiteral("TtDdBbRr").contains(fields[1]))
                exported << fields[2];
        }
        QCOMPARE(exported, QStringList { QStringLiteral("crccheck") });

        QProcess readelf;
        readelf.start(QStringLiteral("readelf"), { QStringLiteral("-d"), QStringLiteral(CKFILE_PATH) });
        if (!readelf.waitForFinished(10000) || readelf.exitCode() != 0)
            QSKIP("readelf is not available");
        const QString dynamic = QString::fromLatin1(readelf.readAllStandardOutput());
        QRegularExpression needed(QStringLiteral("\\(NEEDED\\).*\\[(.*)\\]"));
        for (auto it = needed.globalMatch(dynamic); it.hasNext();) {
            const QString lib = it.next().captured(1);
            QVERIFY2(!lib.contains(u"Qt") && !lib.contains(u"qorvi") && !lib.contains(u"velda"), qPrintable(lib));
        }
    }
};

QTEST_GUILESS_MAIN(tst_ckfile)
#include "tst_ckfile.moc"
