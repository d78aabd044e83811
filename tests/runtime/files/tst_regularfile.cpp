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
            fifo = std::make_unique<testsupport::LateFifo>(path);
        } else if (kind == "device") {
            QFile::link("/dev/zero", path);
        } else if (kind == "folder") {
            QDir().mkpath(path);
        }
        return path;
    }

private Q_SLOTS:
    void read_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("bound");
        QTest::addColumn<FileRead>("result");
        QTest::newRow("file") << "file" << QByteArray("abc\0def", 7) << qint64(-1) << FileRead::Done;
        QTest::newRow("empty file") << "file" << QByteArray() << qint64(0) << FileRead::Done;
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
        const QString path = make(kind, QString::fromLatin1(QTest::currentDataTag()), bytes, fifo);
        QElapsedTimer timer;
        timer.start();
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
};

QTEST_MAIN(tst_regularfile)
#include "tst_regularfile.moc"
