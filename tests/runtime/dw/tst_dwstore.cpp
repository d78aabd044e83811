#include "fixtures.h"

#include "runtime/dw/control.h"
#include "runtime/dw/importreader.h"
#include "runtime/text/gbk.h"

#include <QtTest>

using namespace rt::dw;

namespace {

QString writeFile(QTemporaryDir &dir, const QByteArray &bytes)
{
    static int n = 0;
    const QString path = dir.filePath(QStringLiteral("f%1.txt").arg(++n));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// A log line in the export's form; every result text differs unless one is given.
QByteArray logLine(int i, const QByteArray &result = {}, bool ascii = false)
{
    return "2026-01-02 03:04:05.123\t" + QByteArray::number(i) + "\tuser" + QByteArray::number(i % 7) + "\t2\t01\t"
        + (ascii ? QByteArray("page") : rt::gbk::encode(QStringLiteral("日志管理"))) + "\tQTXTRZGL\t"
        + (!result.isNull() ? result
                            : ascii ? "result " + QByteArray::number(i)
                                    : rt::gbk::encode(QStringLiteral("操作结果第%1种：成功！").arg(i)))
        + '\n';
}

// Lines enough to fill several of the reader's pieces.
QByteArray manyLines(qsizetype bytes, bool ascii = false)
{
    QByteArray out;
    for (int i = 1; out.size() < bytes; ++i)
        out += logLine(i, {}, ascii);
    return out;
}

} // namespace

class TestDwStore : public QObject
{
    Q_OBJECT

private slots:
    // The file is read in pieces of whole lines; what comes in is what the file says wherever the pieces end,
    // and the file is judged as a whole: a refusal anywhere stores nothing, and the refusal a whole file would
    // get comes first whichever piece shows it.
    void importOverManyPieces_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<long>("result");
        const qsizetype piece = ImportReader::Piece;
        const QByteArray lines = manyLines(3 * piece + 77);
        const QByteArray bad = logLine(0, "\\q");   // a backslash sequence the export never writes
        QTest::newRow("lines across pieces") << lines << long(lines.count('\n'));
        QTest::newRow("a line longer than a piece")
            << lines + logLine(0, QByteArray(piece + 5, 'x')) + lines << long(2 * lines.count('\n') + 1);
        QTest::newRow("no last line end") << lines + logLine(7).chopped(1) << long(lines.count('\n') + 1);
        QTest::newRow("CRLF line ends") << QByteArray(lines).replace("\n", "\r\n") << long(lines.count('\n'));
        QTest::newRow("a bad value in the last piece") << lines + bad << long(import::BadValue);
        QTest::newRow("an empty line in the last piece") << lines + "\n" + logLine(1) << long(import::WrongShape);
        QTest::newRow("a bad value first, no GBK later")
            << bad + lines + logLine(0, "\x80") << long(import::NotText);
        QTest::newRow("a bad value first, a bare CR later")
            << bad + lines + logLine(0, "a\rb") << long(import::WrongShape);
        const QByteArray ascii = manyLines(2 * piece, true);
        QTest::newRow("ASCII pieces, then UTF-8") << ascii + logLine(0, QStringLiteral("登陆").toUtf8(), true)
                                                 << long(import::NotText);
        QTest::newRow("ASCII pieces, then GBK")
            << ascii + logLine(0, rt::gbk::encode(QStringLiteral("登陆")), true) << long(ascii.count('\n') + 1);
    }
    void importOverManyPieces()
    {
        QFETCH(QByteArray, file);
        QFETCH(long, result);
        QTemporaryDir dir;
        Control dw;
        Definition def = fixtures::log();
        def.columns[7].width = 0;   // room for the long line
        dw.setDefinition(def);
        QCOMPARE(dw.importFile(writeFile(dir, file)), result);
        if (result > 0) {
            QCOMPARE(dw.rowCount(), result);
            QByteArray expected = QByteArray(file).replace("\r\n", "\n");
            if (!expected.endsWith('\n'))
                expected += '\n';
            QCOMPARE(dw.exportText(), expected);
        } else {
            QCOMPARE(dw.rowCount(), 0L);
            QCOMPARE(dw.exportText(), QByteArray());
            // Nothing of the refused file stays behind the rows either.
            const QByteArray one = logLine(1);
            QCOMPARE(dw.importFile(writeFile(dir, one)), 1L);
            QCOMPARE(dw.exportText(), one);
        }
    }
};

QTEST_MAIN(TestDwStore)
#include "tst_dwstore.moc"
