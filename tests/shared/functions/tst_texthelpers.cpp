#include "shared/functions/f_fill_space.h"
#include "shared/functions/f_get_string.h"
#include "shared/functions/f_itoz.h"

#include <QtTest>

class tst_texthelpers : public QObject
{
    Q_OBJECT

private slots:
    void itoz_data()
    {
        QTest::addColumn<quint32>("n");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0") << quint32(0) << u"00000000"_qs;
        QTest::newRow("255") << quint32(255) << u"000000FF"_qs;
        QTest::newRow("305419896") << quint32(305419896) << u"12345678"_qs;
        QTest::newRow("4294967295") << quint32(4294967295u) << u"FFFFFFFF"_qs;
        QTest::newRow("0xABCDEF01") << quint32(0xABCDEF01u) << u"ABCDEF01"_qs;
    }

    void itoz()
    {
        QFETCH(quint32, n);
        QFETCH(QString, expected);
        QCOMPARE(f_itoz(n), expected);
    }

    void getString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("expected");
        const auto row = [](const char *name, const QString &text, int width, const QString &expected) {
            QTest::newRow(name) << text << width << expected;
        };
        row("ASCII width 3", u"ABCDEFG"_qs, 3, u"ABC\r\nDEF\r\nG"_qs);
        row("character at a line's end moves on", u"AB中CD"_qs, 3, u"AB\r\n中C\r\nD"_qs);
        row("fits", u"ABC"_qs, 3, u"ABC"_qs);
        row("exact multiple", u"ABCDEF"_qs, 3, u"ABC\r\nDEF"_qs);
        row("empty", u""_qs, 3, u""_qs);
        row("null", QString(), 3, u""_qs);
        row("Chinese width 2", u"中文字"_qs, 2, u"中\r\n文\r\n字"_qs);
        row("Chinese width 3", u"中文字"_qs, 3, u"中\r\n文\r\n字"_qs);
        row("Chinese width 4", u"中文字"_qs, 4, u"中文\r\n字"_qs);
        row("mixed width 4", u"A中文B"_qs, 4, u"A中\r\n文B"_qs);
        row("CR and LF count as bytes", u"A\r\nBC"_qs, 2, u"A\r\r\n\nB\r\nC"_qs);
        // Below 2 every line still takes one whole character, so the wrapping ends.
        row("width 1 ASCII", u"ABC"_qs, 1, u"A\r\nB\r\nC"_qs);
        row("width 1 Chinese", u"中A文"_qs, 1, u"中\r\nA\r\n文"_qs);
        row("width 0", u"AB中CD"_qs, 0, u"AB中CD"_qs);
        row("width negative", u"AB中CD"_qs, -3, u"AB中CD"_qs);
    }

    void getString()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QString, expected);
        const QString result = f_get_string(text, qint16(width));
        QCOMPARE(result, expected);
        QVERIFY(!result.isNull());
    }

    void getStringLongText()
    {
        // 32767 bytes, the most the function takes: every line is 10 bytes or 9 when a character would straddle.
        QString text;
        while (text.size() < 16383)
            text += text.size() % 3 ? u"字"_qs : u"a"_qs;
        text += u"b"_qs;
        const QStringList lines = f_get_string(text, 10).split(u"\r\n"_qs);
        QCOMPARE(lines.join(QString()), text);
        for (const QString &line : lines.first(lines.size() - 1)) {
            const int bytes = int(line.size() + line.count(u'字'));
            QVERIFY2(bytes == 10 || bytes == 9, qPrintable(line));
        }
    }

    void fillSpace_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("expected");
        QTest::newRow("shorter") << u"abc"_qs << 5 << u"abc   "_qs;
        QTest::newRow("equal") << u"abcde"_qs << 5 << u"abcde "_qs;
        QTest::newRow("longer") << u"abcdef"_qs << 5 << u"abcdef"_qs;
        QTest::newRow("empty, 0") << u""_qs << 0 << u" "_qs;
        QTest::newRow("empty, -1") << u""_qs << -1 << u""_qs;
        QTest::newRow("Chinese counts two bytes") << u"张三"_qs << 5 << u"张三  "_qs;
        QTest::newRow("user name 21 bytes") << u"一二三四五六七八九十A"_qs << 21 << u"一二三四五六七八九十A "_qs;
        QTest::newRow("user name 22 bytes") << u"一二三四五六七八九十一"_qs << 21 << u"一二三四五六七八九十一"_qs;
    }

    void fillSpace()
    {
        QFETCH(QString, text);
        QFETCH(int, length);
        QFETCH(QString, expected);
        QCOMPARE(f_fill_space(text, length), expected);
    }

    void fillSpaceNull() { QVERIFY(f_fill_space(QString(), 5).isNull()); }
};

QTEST_GUILESS_MAIN(tst_texthelpers)
#include "tst_texthelpers.moc"
