/*
 * Checks functions that measure, cut and search a QString by the bytes it would take in GBK: one
 * for an ASCII character, two for a Chinese one, and one for a character without a GBK form, which
 * is written as '?'. Most tests come in pairs: Qt Test runs the _data slot to fill a table, then
 * the slot of the same name once per row. Two tests walk the two-byte codes and the BMP instead,
 * holding encode(), decode(), canEncode(), isGbk() and length() to one another. No state passes
 * between tests.
 */
#include "runtime/text/gbk.h"

#include <QStringEncoder>
#include <QTest>

using namespace rt;

// Qt Test finds the tests through the meta-object, so they have to be private slots, and a table
// slot is only used when its name is the test's name plus _data.
class tst_gbk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void encodeDecode_data();
    void encodeDecode();
    void unencodable();
    void isValid_data();
    void isValid();
    void everyTwoByteCodeReadsBackAsItsBytes();
    void everyCharacterWritesBackAsItself();
    void isUtf8_data();
    void isUtf8();
    void length_data();
    void length();
    void leftRight_data();
    void leftRight();
    void mid_data();
    void mid();
    void pos_data();
    void pos();
    void nullStaysNull();
    void trim_data();
    void trim();
};

void tst_gbk::encodeDecode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    // A bare literal in a row is stored as a QString, so a QByteArray column needs the explicit
    // constructor. A value whose type differs from its column's stops the run.
    QTest::newRow("ascii") << "abc 123" << QByteArray("abc 123");
    QTest::newRow("chinese") << QString::fromUtf8("甲式凭单") << QByteArray::fromHex("bcd7cabdc6beb5a5");
    QTest::newRow("mixed") << QString::fromUtf8("a中b") << QByteArray::fromHex("61d6d062");
    QTest::newRow("full-width") << QString::fromUtf8("！") << QByteArray::fromHex("a3a1");
}

void tst_gbk::encodeDecode()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    // Comparing each direction with fixed bytes catches an error that encode() and decode() share,
    // which a round trip alone would hide.
    QCOMPARE(gbk::encode(text), bytes);
    QCOMPARE(gbk::decode(bytes), text);
    QVERIFY(gbk::canEncode(text));
}

void tst_gbk::unencodable()
{
    // An emoji (a surrogate pair) and the euro sign have no double-byte GBK form: one '?' each.
    const QString text = QString::fromUtf8("a😀€中");
    QVERIFY(!gbk::canEncode(text));
    QCOMPARE(gbk::encode(text), QByteArray::fromHex("613f3fd6d0"));
    // One byte for a, one each for the emoji and the euro sign, two for 中. The cuts below count by
    // these positions but return the original characters, not '?': byte 2 stands for both UTF-16
    // units of the emoji, and 中 starts at byte 4.
    QCOMPARE(gbk::length(text), 5);
    QCOMPARE(gbk::left(text, 2), QString::fromUtf8("a😀"));
    QCOMPARE(gbk::mid(text, 4), QString::fromUtf8("中"));
    // A real question mark is encodable, so a '?' in the output of encode() does not by itself
    // mean that a character was refused.
    QVERIFY(gbk::canEncode(QStringLiteral("a?b")));
}

void tst_gbk::isValid_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Expected from isValid(), the wider check: it also takes NUL and GB18030's four-byte forms,
    // which isGbk() refuses. No row is false here and true for gbkOnly.
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("gbkOnly"); // GBK alone, as the system's files are
    QTest::newRow("empty") << QByteArray() << true << true;
    QTest::newRow("gbk") << QByteArray::fromHex("61d6d062") << true << true;
    QTest::newRow("last pair") << QByteArray::fromHex("fefe") << true << true;
    QTest::newRow("gb18030 four bytes") << QByteArray::fromHex("8130d230") << true << false;
    QTest::newRow("emoji in gb18030") << QByteArray::fromHex("9439fc36") << true << false;
    QTest::newRow("NUL") << QByteArray::fromHex("610062") << true << false;
    QTest::newRow("lone lead byte at end") << QByteArray::fromHex("61d6") << false << false;
    // 7F is a gap inside the trail range 40-FE, so a check of the two ends alone would let this
    // pair through.
    QTest::newRow("lead byte then ascii control") << QByteArray::fromHex("d67f") << false << false;
    QTest::newRow("0x80") << QByteArray::fromHex("80") << false << false;
    QTest::newRow("0xff") << QByteArray::fromHex("ff41") << false << false;
    // GB18030 reads these as characters GBK writes otherwise (the euro sign as 0x80) or not at all.
    QTest::newRow("A2E3, the euro sign in GB18030") << QByteArray::fromHex("a2e3") << true << false;
    QTest::newRow("A8BC") << QByteArray::fromHex("a8bc") << true << false;
    QTest::newRow("FE50") << QByteArray::fromHex("fe50") << true << false;
}

void tst_gbk::isValid()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QFETCH(bool, gbkOnly);
    QCOMPARE(gbk::isValid(bytes), valid);
    QCOMPARE(gbk::isGbk(bytes), gbkOnly);
}

// The whole two-byte plane: a code is taken exactly when it reads as one character that writes back as the code.
void tst_gbk::everyTwoByteCodeReadsBackAsItsBytes()
{
    int taken = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        // Trails below 40, 7F and FF are tried too, so the codes that must be refused are covered
        // as well as those taken.
        for (int trail = 0; trail <= 0xFF; ++trail) {
            const QByteArray code = QByteArray(1, char(lead)) + char(trail);
            const QString text = gbk::decode(code);
            // A bad pair can decode to several characters, to ASCII or to U+FFFD, and each
            // condition excludes one of these. The code d6d0 passes as the single character
            // U+4E2D.
            const bool readsAsOne
                = text.size() == 1 && text.at(0).unicode() >= 0x80 && text.at(0) != QChar::ReplacementCharacter;
            // A plain condition with QFAIL puts the offending code in the message and leaves the
            // test at the first failure.
            if (gbk::isGbk(code) != readsAsOne)
                QFAIL(
                    qPrintable(QStringLiteral("%1: isGbk and decode disagree").arg(QString::fromLatin1(code.toHex()))));
            if (!readsAsOne)
                continue;
            ++taken;
            if (gbk::encode(text) != code || !gbk::canEncode(text) || gbk::length(text) != 2)
                QFAIL(qPrintable(QStringLiteral("%1 does not write back").arg(QString::fromLatin1(code.toHex()))));
        }
    }
    // All 126 x 190 lead/trail pairs but the 82 the codecs disagree on (A2E3 and some of A8, A9 and FE).
    QCOMPARE(taken, 23940 - 82);
}

// Every BMP character: what canEncode() takes is two bytes decode() reads back as that character; the rest is '?'.
void tst_gbk::everyCharacterWritesBackAsItself()
{
    int taken = 0;
    // The counter is wider than 16 bits because a char16_t would wrap from FFFF to 0 and the loop
    // would never end.
    for (char32_t u = 0x80; u <= 0xFFFF; ++u) {
        // Half of a surrogate pair is not a character on its own.
        if (QChar::isSurrogate(u))
            continue;
        const QString text = QChar(char16_t(u));
        const QByteArray bytes = gbk::encode(text);
        if (!gbk::canEncode(text)) {
            if (bytes != "?" || gbk::length(text) != 1)
                QFAIL(qPrintable(QStringLiteral("U+%1 is refused but written").arg(uint(u), 4, 16)));
            continue;
        }
        ++taken;
        if (bytes.size() != 2 || !gbk::isGbk(bytes) || gbk::decode(bytes) != text)
            QFAIL(qPrintable(QStringLiteral("U+%1 does not read back").arg(uint(u), 4, 16)));
    }
    // The same 23858 as in the walk over the codes. Each character counted here reads back from
    // its own bytes, so no two of them share a code.
    QCOMPARE(taken, 23940 - 82);
    // Private-use characters the GBK encoder gives the codes of other characters: refused, not changed on the way.
    QStringEncoder encoder("GBK", QStringConverter::Flag::Stateless);
    // These characters are put to Qt's encoder directly, because gbk::encode() writes '?' for a
    // refused character and would hide the code that Qt gives it.
    int refusedPrivate = 0;
    for (char16_t u = 0xE000; u <= 0xF8FF; ++u) {
        const QByteArray bytes = encoder.encode(QStringView(&u, 1));
        // A fresh encoder starts with no error recorded, so one character's failure is not held
        // against the next.
        if (encoder.hasError())
            encoder = QStringEncoder("GBK", QStringConverter::Flag::Stateless);
        else if (bytes.size() == 2 && !gbk::canEncode(QString(QChar(u))))
            ++refusedPrivate;
    }
    QCOMPARE(refusedPrivate, 82);
}

void tst_gbk::isUtf8_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("utf8");
    // Empty and pure ASCII input give false: the answer is true only when there is at least one
    // multi-byte sequence and all of them are well formed.
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("ASCII alone") << QByteArray("2020-05-01 10:00:00\t7\tadmin") << false;
    QTest::newRow("登陆 in UTF-8") << QString::fromUtf8("登陆").toUtf8() << true;
    QTest::newRow("登陆 in GBK") << gbk::encode(QString::fromUtf8("登陆")) << false;
    QTest::newRow("日志管理 in GBK") << gbk::encode(QString::fromUtf8("日志管理")) << false;
    // A GBK pair with a lead of C2-DF and a trail of 80-BF is a UTF-8 sequence too: a short text of nothing else
    // reads as UTF-8.
    QTest::newRow("GBK pair that is UTF-8 too") << QByteArray::fromHex("c2a1") << true;
    QTest::newRow("four-byte UTF-8") << QString::fromUtf8("a😀").toUtf8() << true;
    // c0af would spell '/' (2F) in two bytes where one is enough. The next rows would decode to
    // U+D800 and U+110000, which UTF-8 does not allow either.
    QTest::newRow("overlong") << QByteArray::fromHex("c0af") << false;
    QTest::newRow("surrogate") << QByteArray::fromHex("eda080") << false;
    QTest::newRow("past U+10FFFF") << QByteArray::fromHex("f4908080") << false;
    QTest::newRow("cut short") << QByteArray::fromHex("e799") << false;
    // b5 is a continuation byte with no lead before it, so a single bad spot at the end outweighs
    // the good text.
    QTest::newRow("one bad among good") << QString::fromUtf8("登陆").toUtf8() + "\xb5\xc7" << false;
}

void tst_gbk::isUtf8()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, utf8);
    QCOMPARE(gbk::isUtf8(bytes), utf8);
}

void tst_gbk::length_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("bytes");
    QTest::newRow("null") << QString() << 0;
    QTest::newRow("empty") << QString("") << 0;
    QTest::newRow("ascii") << "abcd" << 4;
    QTest::newRow("chinese") << QString::fromUtf8("管理员") << 6;
    QTest::newRow("mixed") << QString::fromUtf8("A1中文b") << 7;
}

void tst_gbk::length()
{
    QFETCH(QString, text);
    QFETCH(int, bytes);
    QCOMPARE(gbk::length(text), bytes);
}

void tst_gbk::leftRight_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    const QString t = QString::fromUtf8("a中文bc"); // bytes: a 中中 文文 b c
    QTest::newRow("0") << t << 0 << ""
                       << "";
    QTest::newRow("1") << t << 1 << "a"
                       << "c";
    // A character that the cut would split is dropped whole, so the result may be shorter than
    // asked: 2 bytes from the left give only a, 1 byte.
    QTest::newRow("2 splits 中 / keeps bc") << t << 2 << "a"
                                            << "bc";
    QTest::newRow("3") << t << 3 << QString::fromUtf8("a中") << "bc";
    // The last 4 bytes are 文 (2), b and c, so the right side keeps 文. With 3 bytes the cut falls
    // inside it and only bc is left.
    QTest::newRow("4 splits 文 / 文bc") << t << 4 << QString::fromUtf8("a中") << QString::fromUtf8("文bc");
    QTest::newRow("5") << t << 5 << QString::fromUtf8("a中文") << QString::fromUtf8("文bc");
    QTest::newRow("all") << t << 7 << t << t;
    QTest::newRow("beyond") << t << 100 << t << t;
    QTest::newRow("negative") << t << -3 << ""
                              << "";
}

void tst_gbk::leftRight()
{
    QFETCH(QString, text);
    QFETCH(int, bytes);
    QFETCH(QString, left);
    QFETCH(QString, right);
    QCOMPARE(gbk::left(text, bytes), left);
    QCOMPARE(gbk::right(text, bytes), right);
    // QCOMPARE treats a null and an empty QString as equal, so the rows expecting "" need this
    // check that a non-null text gives a non-null result.
    QVERIFY(!gbk::left(text, bytes).isNull());
}

void tst_gbk::mid_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<QString>("result");
    // "a中文bc": a=1, 中=2-3, 文=4-5, b=6, c=7
    QTest::newRow("from 1, rest") << 1 << -1 << QString::fromUtf8("a中文bc");
    QTest::newRow("from lead byte") << 2 << 2 << QString::fromUtf8("中");
    // The skipped trail byte still uses up the count: bytes 3 to 5 are the second half of 中 and
    // all of 文. Asking for 4 reaches byte 6 and adds b.
    QTest::newRow("from trail byte skips the character") << 3 << 3 << QString::fromUtf8("文");
    QTest::newRow("from trail byte, longer") << 3 << 4 << QString::fromUtf8("文b");
    QTest::newRow("count ends inside a character") << 2 << 3 << QString::fromUtf8("中");
    QTest::newRow("too short for one character") << 2 << 1 << "";
    QTest::newRow("from 6") << 6 << -1 << "bc";
    QTest::newRow("start beyond end") << 9 << -1 << "";
    QTest::newRow("start 0 reads from 1") << 0 << 1 << "a";
}

void tst_gbk::mid()
{
    QFETCH(int, start);
    QFETCH(int, bytes);
    QFETCH(QString, result);
    QCOMPARE(gbk::mid(QString::fromUtf8("a中文bc"), start, bytes), result);
}

void tst_gbk::pos_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("pos");
    QTest::newRow("ascii") << "abcabc"
                           << "c" << 1 << 3;
    // The result counts from the beginning of the text, not from the start position, and 0 means
    // not found.
    QTest::newRow("after start") << "abcabc"
                                 << "c" << 4 << 6;
    QTest::newRow("chinese bytes") << QString::fromUtf8("中文ab") << "a" << 1 << 5;
    QTest::newRow("chinese find") << QString::fromUtf8("a中文") << QString::fromUtf8("文") << 1 << 4;
    // 乙 (d2d2) inside 乙乙 as bytes d2 d2 d2 d2: the match at byte 2 straddles characters.
    QTest::newRow("no match across characters") << QString::fromUtf8("x乙乙") << QString::fromUtf8("乙") << 3 << 4;
    // 中 = d6d0, 兄 = d0d6: "兄兄" holds d6 d0 from byte 2, across its two characters.
    QTest::newRow("bytes straddling are no match") << QString::fromUtf8("兄兄") << QString::fromUtf8("中") << 1 << 0;
    QTest::newRow("absent") << "abc"
                            << "z" << 1 << 0;
    QTest::newRow("empty find") << "abc"
                                << "" << 1 << 0;
}

void tst_gbk::pos()
{
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(int, start);
    QFETCH(int, pos);
    QCOMPARE(gbk::pos(text, find, start), pos);
}

void tst_gbk::nullStaysNull()
{
    QVERIFY(gbk::left(QString(), 3).isNull());
    QVERIFY(gbk::right(QString(), 3).isNull());
    QVERIFY(gbk::mid(QString(), 1).isNull());
    QVERIFY(gbk::trim(QString()).isNull());
    // Null and empty stay distinct: null bytes decode to a null string, empty bytes to an empty
    // one. Comparing with == could not tell them apart.
    QVERIFY(gbk::decode(QByteArray()).isNull());
    QVERIFY(!gbk::decode(QByteArray("")).isNull());
    QVERIFY(!gbk::trim(QString("   ")).isNull());
    QCOMPARE(gbk::pos(QString(), "a"), 0);
}

void tst_gbk::trim_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("both");
    QTest::addColumn<QString>("leading");
    QTest::addColumn<QString>("trailing");
    QTest::newRow("blanks") << "  a b  "
                            << "a b"
                            << "a b  "
                            << "  a b";
    QTest::newRow("tab stays") << "\ta\t"
                               << "\ta\t"
                               << "\ta\t"
                               << "\ta\t";
    // Only U+0020 is removed. QString::trimmed() would also take the tab and the ideographic
    // space, so it cannot stand in for trim().
    QTest::newRow("ideographic space stays") << QString::fromUtf8("　中 ") << QString::fromUtf8("　中")
                                             << QString::fromUtf8("　中 ") << QString::fromUtf8("　中");
    QTest::newRow("only blanks") << "   "
                                 << ""
                                 << ""
                                 << "";
}

void tst_gbk::trim()
{
    QFETCH(QString, text);
    QFETCH(QString, both);
    QFETCH(QString, leading);
    QFETCH(QString, trailing);
    QCOMPARE(gbk::trim(text), both);
    QCOMPARE(gbk::leftTrim(text), leading);
    QCOMPARE(gbk::rightTrim(text), trailing);
    QCOMPARE(gbk::space(3), QString("   "));
    // A negative count gives an empty string.
    QCOMPARE(gbk::space(-1), QString(""));
}

// Runs the tests without creating an application object. The .moc include below is needed because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(tst_gbk)
#include "tst_gbk.moc"
