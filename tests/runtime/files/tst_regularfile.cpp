/*
 * Checks reading and replacing files when a name may lead to a regular file, a link, a FIFO, a
 * device, a folder or nothing. The data rows name the kind of thing and the result wanted; make()
 * builds it for the read and picture tests, while replacement() sets up its own folder because it
 * compares complete listings. The calls are timed against one second, as a FIFO or an endless
 * device could otherwise hold them up for good.
 */
#include "runtime/files/regularfile.h"
#include "runtime/ui/controls.h"
#include "support/latefifo.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

using rt::FileRead;

class tst_regularfile : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // `kind` made at `name`: a regular file of `bytes`, or something that is none.
    QString make(
        const QString &kind, const QString &name, const QByteArray &bytes, std::unique_ptr<testsupport::LateFifo> &fifo)
    {
        const QString path = m_dir.filePath(name);
        if (kind == "file") {
            QFile f(path);
            if (f.open(QIODevice::WriteOnly))
                f.write(bytes);
        } else if (kind == "fifo") {
            // Handed out through the reference, so that the FIFO object lives as long as the
            // calling test.
            fifo = std::make_unique<testsupport::LateFifo>(path);
        } else if (kind == "device") {
            // QFile::link() takes the target first and the name of the link second.
            QFile::link("/dev/zero", path);
        } else if (kind == "folder") {
            QDir().mkpath(path);
        }
        // A kind without a branch, such as "missing", creates nothing and gives a path that does
        // not exist.
        return path;
    }

private Q_SLOTS:
    void read_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("bound");
        QTest::addColumn<FileRead>("result");
        // The length 7 is given because the NUL in the middle would otherwise end the array after
        // "abc". A bound of -1 sets no limit.
        QTest::newRow("file") << "file" << QByteArray("abc\0def", 7) << qint64(-1) << FileRead::Done;
        QTest::newRow("empty file") << "file" << QByteArray() << qint64(0) << FileRead::Done;
        // The bound is inclusive: 5000 bytes pass with a bound of 5000 and 5001 do not.
        QTest::newRow("file at its bound") << "file" << QByteArray(5000, 'x') << qint64(5000) << FileRead::Done;
        QTest::newRow("file over its bound") << "file" << QByteArray(5001, 'x') << qint64(5000) << FileRead::TooLarge;
        QTest::newRow("missing") << "missing" << QByteArray() << qint64(-1) << FileRead::CannotOpen;
        QTest::newRow("folder") << "folder" << QByteArray() << qint64(-1) << FileRead::CannotOpen;
        QTest::newRow("FIFO") << "fifo" << QByteArray() << qint64(-1) << FileRead::CannotOpen;
        QTest::newRow("link to a device") << "device" << QByteArray() << qint64(-1) << FileRead::CannotOpen;
    }
    void read()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, bound);
        QFETCH(FileRead, result);
        std::unique_ptr<testsupport::LateFifo> fifo;
        // The row name serves as the file name, so rows do not meet in the shared directory.
        const QString path = make(kind, QString::fromLatin1(QTest::currentDataTag()), bytes, fifo);
        QElapsedTimer timer;
        timer.start();
        // Filled beforehand to show that a read which fails leaves the caller's array as it was.
        QByteArray got("untouched");
        QCOMPARE(rt::readRegularFile(path, bound, got), result);
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(got, result == FileRead::Done ? bytes : QByteArray("untouched"));
        if (fifo)
            QVERIFY(fifo->isFifo());
    }

    // A picture is read from a file and from nothing else; a FIFO in its place does not stall the window.
    void picture_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("shown");
        QTest::newRow("picture file") << "file" << true;
        QTest::newRow("FIFO") << "fifo" << false;
        QTest::newRow("link to a device") << "device" << false;
    }
    void picture()
    {
        QFETCH(QString, kind);
        QFETCH(bool, shown);
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(image.save(&buffer, "PNG"));
        std::unique_ptr<testsupport::LateFifo> fifo;
        const QString path = make(kind, QStringLiteral("picture-%1.png").arg(kind), png, fifo);
        rt::Picture picture(nullptr);
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(picture.setPictureName(path), shown);
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
    }

    // Contents written in pieces replace a file whole, through a link as well, and never what is no regular
    // file; nothing is left beside the file either way.
    void replacement_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("done");
        QTest::newRow("new file") << "missing" << true;
        QTest::newRow("file") << "file" << true;
        QTest::newRow("hard link") << "hard" << true;
        QTest::newRow("symbolic link into another folder") << "soft" << true;
        // The link's missing target must not be created by the write.
        QTest::newRow("symbolic link to nothing") << "dangling" << false;
        QTest::newRow("read-only file") << "read-only" << false;
        QTest::newRow("folder") << "folder" << false;
        QTest::newRow("FIFO") << "fifo" << false;
        QTest::newRow("link to a device") << "device" << false;
    }
    void replacement()
    {
        QFETCH(QString, kind);
        QFETCH(bool, done);
        // New for each row, since leftovers of another row would spoil the listings.
        QTemporaryDir dir;
        const QString path = dir.filePath("系统日志.txt");
        const QString other = dir.filePath("sub/other.txt");
        QVERIFY(QDir().mkpath(dir.filePath("sub")));
        const QByteArray old("old contents\n");
        // Flushes before chmod() and sets the mode explicitly, so the umask has no say in it.
        auto write = [](const QString &file, const QByteArray &bytes, mode_t mode) {
            QFile f(file);
            return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush()
                && ::chmod(QFile::encodeName(file).constData(), mode) == 0;
        };
        std::unique_ptr<testsupport::LateFifo> fifo;
        if (kind == "file" || kind == "read-only") {
            // 0604 differs from the 0640 passed to FileReplacement below, so the mode check at the
            // end tells a kept mode from a newly set one.
            QVERIFY(write(path, old, kind == "file" ? 0604 : 0444));
        } else if (kind == "hard" || kind == "soft") {
            QVERIFY(write(other, old, 0604));
            QVERIFY(kind == "hard"
                    ? ::link(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()) == 0
                    : QFile::link(other, path));
        } else if (kind == "dangling") {
            QVERIFY(QFile::link(other, path));
        } else if (kind == "fifo") {
            fifo = std::make_unique<testsupport::LateFifo>(path);
            QVERIFY(fifo->isValid());
        } else if (kind == "device") {
            QVERIFY(QFile::link("/dev/null", path));
        } else if (kind == "folder") {
            QVERIFY(QDir().mkpath(path));
        }
        if (kind == "read-only" && ::geteuid() == 0)
            QSKIP("root may write any file");
        // Lists sub too, because with a symbolic link a leftover could lie beside the target
        // instead of beside the link.
        auto names = [&] {
            return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                + QDir(dir.filePath("sub")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        };
        const QStringList before = names();

        // Dropped without its commit, it changes nothing.
        {
            // The inner block ends the object without a commit; the listing after it must match,
            // even for the row where no file existed.
            rt::FileReplacement dropped(path, 0640);
            dropped.write("never");
        }
        QCOMPARE(names(), before);

        QByteArray contents;
        // Gives 45780 bytes, which the loop below hands over as eleven pieces of 4096 and a last
        // one of 724. Pieces may end inside a character, so they have to be joined as plain bytes.
        for (int i = 0; i < 3000; ++i)
            contents += QByteArray::number(i) + "\t第" + QByteArray::number(i) + "行\n";
        QElapsedTimer timer;
        timer.start();
        rt::FileReplacement replacement(path, 0640);
        bool written = true;
        // write() stands before the &&, so later pieces are still offered after one has failed,
        // and one failure keeps `written` false.
        for (qsizetype at = 0; at < contents.size(); at += 4096)
            written = replacement.write(contents.mid(at, 4096)) && written;
        // A commit is tried only if every piece was taken. The refused kinds may fail at either
        // step.
        QCOMPARE(written && replacement.commit(), done);
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
        QStringList after = before;
        // In this row the listing holds just "sub", which sorts before the new name, and sub is
        // empty, so appending gives the right order.
        if (kind == "missing")
            after << "系统日志.txt";
        QCOMPARE(names(), after);
        if (fifo)
            QVERIFY(fifo->isFifo());
        // These kinds have no regular file at the path to compare.
        if (kind == "folder" || kind == "fifo" || kind == "device" || kind == "dangling")
            return;
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), done ? contents : old);
        const QFileInfo info(path);
        QCOMPARE(info.isSymLink(), kind == "soft");
        struct stat st
        {
        };
        QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0);
        // stat() follows links, so for "soft" this is the mode of the target. Only the new file
        // gets the 0640 from the constructor; the others keep what they had.
        QCOMPARE(st.st_mode & 0777, mode_t(kind == "missing" ? 0640 : kind == "read-only" ? 0444 : 0604));
        if (kind == "hard" || kind == "soft") {
            QFile o(other);
            QVERIFY(o.open(QIODevice::ReadOnly));
            // The other name must show the new contents too, which fails if the replacement took
            // the place of the link itself.
            QCOMPARE(o.readAll(), contents);
        }
    }
};

QTEST_MAIN(tst_regularfile)
#include "tst_regularfile.moc"
