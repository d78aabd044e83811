#include "fixtures.h"

#include "runtime/dw/control.h"
#include "runtime/dw/importreader.h"
#include "runtime/dw/rowstore.h"
#include "runtime/dw/textpool.h"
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
                : ascii     ? "result " + QByteArray::number(i)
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
    // Each distinct text once, null apart from the empty text; the characters stay where they are while the pool
    // grows, also past the length a single character can say and past a block's size.
    void poolKeepsEveryText()
    {
        TextPool pool;
        QCOMPARE(pool.intern(QString()), 0u);
        QVERIFY(pool.text(0).isNull());
        const quint32 empty = pool.intern(QStringLiteral(""));
        QVERIFY(empty != 0);
        QVERIFY(!pool.text(empty).isNull());
        QVERIFY(pool.text(empty).isEmpty());
        const QStringList texts = { QStringLiteral("登陆"), QString(0x7fff, u'长'), QString(0x8000, u'长'),
            QString((1 << 20) + 3, u'x'), QStringLiteral("a\u0000b"), QString(1, QChar(0xd800)), QStringLiteral("末") };
        std::vector<quint32> ids;
        std::vector<QStringView> views;
        for (const QString &t : texts) {
            ids.push_back(pool.intern(t));
            views.push_back(pool.view(ids.back()));
        }
        for (int i = 0; i < 30000; ++i)
            pool.intern(QString::number(i));
        for (int i = 0; i < texts.size(); ++i) {
            QCOMPARE(pool.text(ids[size_t(i)]), texts[i]);
            QCOMPARE(pool.intern(QStringView(texts[i])), ids[size_t(i)]);
            QVERIFY(views[size_t(i)].utf16() == pool.view(ids[size_t(i)]).utf16());
        }
        QCOMPARE(pool.intern(QStringLiteral("")), empty);
        QCOMPARE(pool.intern(QStringLiteral("29999")), pool.size() - 1);
        pool.clear();
        QCOMPARE(pool.size(), 1u);
        QCOMPARE(pool.intern(QStringLiteral("登陆")), 1u);
    }

    // Past the size at which the pool judges its table: texts that are found again keep one id each; texts
    // that never are still read back right once the table is gone, also from their UTF-8 bytes and when one
    // text is set again and again.
    void poolPastItsJudgedSize()
    {
        constexpr int Texts = 200000;
        TextPool repeated;
        for (int i = 0; i < Texts; ++i) {
            repeated.intern(QString::number(i));
            repeated.intern(QString::number(i / 2));
        }
        QCOMPARE(repeated.size(), quint32(Texts + 1));
        for (int i = 0; i < Texts; i += 997)
            QCOMPARE(repeated.intern(QString::number(i)), quint32(i + 1));

        TextPool unique;
        std::vector<quint32> ids;
        for (int i = 0; i < Texts; ++i) {
            const QByteArray bytes = QStringLiteral("第%1号").arg(i).toUtf8();
            ids.push_back(
                i % 2 ? unique.internUtf8(bytes.constData(), bytes.size()) : unique.intern(QString::fromUtf8(bytes)));
        }
        for (int i = 0; i < Texts; ++i)
            QCOMPARE(unique.text(ids[size_t(i)]), QStringLiteral("第%1号").arg(i));
        const quint32 again = unique.intern(QStringLiteral("第7号"));
        QCOMPARE(unique.text(again), QStringLiteral("第7号"));
        QCOMPARE(unique.intern(QStringLiteral("第7号")), again);
        QCOMPARE(unique.intern(QStringLiteral("")), unique.intern(QStringLiteral("")));
        QCOMPARE(unique.intern(QString()), 0u);
        const QByteArray bytes("\xe7\xac\xac", 3); // 第
        const quint32 utf8 = unique.internUtf8(bytes.constData(), bytes.size());
        QCOMPARE(unique.internUtf8(bytes.constData(), bytes.size()), utf8);
        QCOMPARE(unique.text(utf8), QStringLiteral("第"));
    }

    void poolRanksByGbkBytes()
    {
        TextPool pool;
        // 啊 (B0A1) sorts after ASCII and before 中 (D6D0); a text GBK cannot hold ranks with its '?'.
        const QStringList texts = { QStringLiteral("中"), QStringLiteral("啊"), QStringLiteral("b"),
            QStringLiteral("?"), QStringLiteral("\u20ac\u20ac"), QStringLiteral("ab"), QStringLiteral("\u0e01") };
        for (const QString &t : texts)
            pool.intern(t);
        const std::vector<quint32> &ranks = pool.gbkRanks();
        QCOMPARE(ranks.size(), size_t(pool.size()));
        QCOMPARE(ranks[0], 0u);
        auto rank = [&](const QString &t) { return ranks[pool.intern(t)]; };
        QCOMPARE(rank(QStringLiteral("?")), rank(QStringLiteral("\u0e01")));
        QVERIFY(rank(QStringLiteral("?")) < rank(QStringLiteral("ab")));
        QVERIFY(rank(QStringLiteral("ab")) < rank(QStringLiteral("b")));
        QVERIFY(rank(QStringLiteral("b")) < rank(QStringLiteral("啊")));
        QVERIFY(rank(QStringLiteral("啊")) < rank(QStringLiteral("中")));
        QVERIFY(rank(QStringLiteral("?")) < rank(QStringLiteral("\u20ac\u20ac"))); // "??" after "?"
        pool.intern(QStringLiteral("a"));
        QCOMPARE(pool.gbkRanks()[pool.intern(QStringLiteral("a"))], rank(QStringLiteral("\u20ac\u20ac")) + 1);
    }

    // A log whose every result text differs holds those texts and at most 64 bytes an entry besides; what the
    // store counts is what it holds, so the same log with repeating results counts less by about those texts.
    void storeCostsItsTextsAndLittleMore()
    {
        constexpr int Entries = 200000;
        auto fill = [](RowStore &store, bool distinct, size_t *textBytes) {
            store.setColumns(fixtures::log().columns);
            for (int i = 0; i < Entries; ++i) {
                const quint32 rec = store.append();
                store.setInteger(rec, 0, 1000LL * i);
                store.setReal(rec, 1, i);
                store.setText(rec, 2, QStringLiteral("user%1").arg(i % 50));
                store.setText(rec, 3, QStringLiteral("2"));
                store.setText(rec, 4, QStringLiteral("0%1").arg(1 + i % 9));
                store.setText(rec, 5, QStringLiteral("日志管理"));
                store.setText(rec, 6, QStringLiteral("QTXTRZGL"));
                const QString result = QStringLiteral("操作结果第%1种：成功！").arg(distinct ? i : i % 37);
                store.setText(rec, 7, result);
                *textBytes += size_t(result.size()) * sizeof(QChar);
            }
        };
        RowStore distinct, repeated;
        size_t textBytes = 0, repeatedBytes = 0; // every entry's result, counted as often as it is set
        fill(distinct, true, &textBytes);
        fill(repeated, false, &repeatedBytes);
        QCOMPARE(distinct.text(Entries - 1, 7), QStringLiteral("操作结果第%1种：成功！").arg(Entries - 1));
        QCOMPARE(repeated.text(Entries - 1, 7), QStringLiteral("操作结果第%1种：成功！").arg((Entries - 1) % 37));
        QCOMPARE(distinct.pool(7).size(), quint32(Entries + 1));
        QCOMPARE(repeated.pool(7).size(), 38u);
        const size_t used = distinct.bytesUsed();
        // The repeating results are 37 texts of under 64 bytes.
        QVERIFY2(used >= repeated.bytesUsed() + textBytes - 37 * 64,
            qPrintable(QStringLiteral("%1 against %2").arg(used).arg(repeated.bytesUsed())));
        QVERIFY2(used <= textBytes + 64 * size_t(Entries),
            qPrintable(QStringLiteral("%1 B an entry beyond the texts").arg(double(used - textBytes) / Entries)));
    }

    // The file is read in pieces of whole lines; what comes in is what the file says wherever the pieces end,
    // and the file is judged as a whole: a refusal anywhere stores nothing, and the refusal a whole file would
    // get comes first whichever piece shows it.
    void importOverManyPieces_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<long>("result");
        const qsizetype piece = ImportReader::Piece;
        const QByteArray lines = manyLines(3 * piece + 77);
        const QByteArray bad = logLine(0, "\\q"); // a backslash sequence the export never writes
        QTest::newRow("lines across pieces") << lines << long(lines.count('\n'));
        QTest::newRow("a line longer than a piece")
            << lines + logLine(0, QByteArray(piece + 5, 'x')) + lines << long(2 * lines.count('\n') + 1);
        QTest::newRow("no last line end") << lines + logLine(7).chopped(1) << long(lines.count('\n') + 1);
        QTest::newRow("CRLF line ends") << QByteArray(lines).replace("\n", "\r\n") << long(lines.count('\n'));
        QTest::newRow("a bad value in the last piece") << lines + bad << long(import::BadValue);
        QTest::newRow("an empty line in the last piece") << lines + "\n" + logLine(1) << long(import::WrongShape);
        QTest::newRow("a bad value first, no GBK later") << bad + lines + logLine(0, "\x80") << long(import::NotText);
        QTest::newRow("a bad value first, a bare CR later")
            << bad + lines + logLine(0, "a\rb") << long(import::WrongShape);
        const QByteArray ascii = manyLines(2 * piece, true);
        QTest::newRow("ASCII pieces, then UTF-8")
            << ascii + logLine(0, QStringLiteral("登陆").toUtf8(), true) << long(import::NotText);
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
        def.columns[7].width = 0; // room for the long line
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
