/*
 * Runs table-driven checks on the functions that judge code texts and on those that cut a code out
 * of a longer text. Each data row names a function as a string, and validate or extract turns that
 * string into the call, so one test body serves many functions. The expected values fix how null,
 * empty, full-width and Chinese input is treated. For nsrsbh and zzjgdm they also depend on
 * lengths and positions counted in GBK bytes, where a Chinese character takes two.
 */
#include "shared/functions/f_get_hmhb.h"
#include "shared/functions/f_get_nsrsbh.h"
#include "shared/functions/f_get_swjgdm.h"
#include "shared/functions/f_isfphm.h"
#include "shared/functions/f_ishmhb.h"
#include "shared/functions/f_isnsrsbh.h"
#include "shared/functions/f_isswjgdm.h"
#include "shared/functions/f_iszzjgdm.h"

#include <QtTest>

namespace {

// A new validator needs a branch here before a row can name it. An unmatched name ends in qFatal,
// which aborts the whole run instead of failing one row and does not return, so no value is needed
// after it.
bool validate(const QString &function, const QString &text)
{
    if (function == u"f_isfphm")
        return f_isfphm(text);
    if (function == u"f_isswjgdm")
        return f_isswjgdm(text);
    if (function == u"f_ishmhb")
        return f_ishmhb(text);
    if (function == u"f_isnsrsbh")
        return f_isnsrsbh(text);
    if (function == u"f_iszzjgdm")
        return f_iszzjgdm(text);
    qFatal("unknown validator %s", qPrintable(function));
}

// The limit comes from an int column, but f_get_swjgdm is handed a qint16: a limit outside -32768
// to 32767 would be changed by the cast before the call.
QString extract(const QString &function, const QString &text, qint32 limit)
{
    if (function == u"f_get_swjgdm")
        return f_get_swjgdm(text, qint16(limit));
    if (function == u"f_get_hmhb")
        return f_get_hmhb(text, limit);
    if (function == u"f_get_nsrsbh")
        return f_get_nsrsbh(text, limit);
    qFatal("unknown extractor %s", qPrintable(function));
}

} // namespace

class tst_codefields : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this first and then runs validators() once per row, so the values that row
    // streams must keep the order and types of the addColumn calls.
    void validators_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        const auto row = [](const char *name, const char *function, const QString &text, bool expected) {
            QTest::newRow(name) << QString::fromLatin1(function) << text << expected;
        };
        row("fphm digits", "f_isfphm", u"12345678"_qs, true);
        row("swjgdm digits", "f_isswjgdm", u"12345678"_qs, true);
        row("fphm empty", "f_isfphm", u""_qs, true);
        row("fphm null", "f_isfphm", QString(), true);
        row("swjgdm null", "f_isswjgdm", QString(), true);
        row("fphm blank", "f_isfphm", u"1234 5678"_qs, false);
        row("fphm sign", "f_isfphm", u"-12345678"_qs, false);
        row("fphm decimal point", "f_isfphm", u"1234.5678"_qs, false);
        // QChar::isDigit counts the full-width 5 as a digit, so a check built on it would let this
        // row through.
        row("fphm full-width digit", "f_isfphm", u"1234５678"_qs, false);
        row("fphm Chinese", "f_isfphm", u"1234中"_qs, false);
        row("swjgdm letter", "f_isswjgdm", u"1234a"_qs, false);
        row("fphm not in GBK", "f_isfphm", u"12\U0001F600"_qs, false);

        row("hmhb letters digits slash hyphen", "f_ishmhb", u"AB12/34-5"_qs, true);
        row("hmhb underscore", "f_ishmhb", u"AB_12"_qs, false);
        row("hmhb blank", "f_ishmhb", u"AB 12"_qs, false);
        row("hmhb empty", "f_ishmhb", u""_qs, true);
        row("hmhb null", "f_ishmhb", QString(), true);
        row("hmhb full-width letter", "f_ishmhb", u"ＡB12"_qs, false);

        // From 14 bytes on, the first six must be digits; a shorter text is not held to that.
        // A101081234567 has 13 bytes and passes, A1010812345678 has 14 and fails on its first
        // letter.
        row("nsrsbh 15 bytes", "f_isnsrsbh", u"110108123456789"_qs, true);
        row("nsrsbh letter in head", "f_isnsrsbh", u"1101A8123456789"_qs, false);
        row("nsrsbh short, no head", "f_isnsrsbh", u"AB-12"_qs, true);
        row("nsrsbh 13 bytes, letter first", "f_isnsrsbh", u"A101081234567"_qs, true);
        row("nsrsbh 14 bytes, letter first", "f_isnsrsbh", u"A1010812345678"_qs, false);
        row("nsrsbh letters after head", "f_isnsrsbh", u"110108ABCDEFGH"_qs, true);
        row("nsrsbh slash", "f_isnsrsbh", u"110108123456789/"_qs, false);
        row("nsrsbh Chinese", "f_isnsrsbh", u"110108中"_qs, false);
        row("nsrsbh empty", "f_isnsrsbh", u""_qs, true);
        row("nsrsbh null", "f_isnsrsbh", QString(), true);

        // Two shapes pass: nine bytes without a hyphen, or ten with the hyphen as the ninth.
        // 123456中-X has 6 + 2 + 1 + 1 = 10 bytes and its hyphen in the right place, so the Chinese
        // character alone makes it fail.
        row("zzjgdm with hyphen", "f_iszzjgdm", u"12345678-X"_qs, true);
        row("zzjgdm small check letter", "f_iszzjgdm", u"12345678-x"_qs, true);
        row("zzjgdm nine bytes", "f_iszzjgdm", u"123456789"_qs, true);
        row("zzjgdm small letters in body", "f_iszzjgdm", u"abcd5678-9"_qs, true);
        row("zzjgdm 8 bytes", "f_iszzjgdm", u"12345678"_qs, false);
        row("zzjgdm 11 bytes", "f_iszzjgdm", u"12345678901"_qs, false);
        row("zzjgdm byte 9 no hyphen", "f_iszzjgdm", u"12345678X9"_qs, false);
        row("zzjgdm byte 10 a hyphen", "f_iszzjgdm", u"12345678--"_qs, false);
        row("zzjgdm byte 8 a hyphen", "f_iszzjgdm", u"1234567-8X"_qs, false);
        row("zzjgdm nine bytes, hyphen last", "f_iszzjgdm", u"12345678-"_qs, false);
        row("zzjgdm Chinese (10 bytes)", "f_iszzjgdm", u"123456中-X"_qs, false);
        // Unlike for the other validators, empty and null differ here: empty fails, null passes.
        row("zzjgdm empty", "f_iszzjgdm", u""_qs, false);
        row("zzjgdm null", "f_iszzjgdm", QString(), true);
    }

    void validators()
    {
        QFETCH(QString, function);
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(validate(function, text), expected);
    }

    void zzjgdmLeavesTheCallersTextAlone()
    {
        // Small letters are accepted, so any change of case made for the check must not reach the
        // caller's string.
        const QString code = u"abcd5678-x"_qs;
        QVERIFY(f_iszzjgdm(code));
        QCOMPARE(code, u"abcd5678-x"_qs);
    }

    void extractors_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("expected");
        const auto row
            = [](const char *name, const char *function, const QString &text, int limit, const QString &expected) {
                  QTest::newRow(name) << QString::fromLatin1(function) << text << limit << expected;
              };
        row("swjgdm digits then letters", "f_get_swjgdm", u"12345abc"_qs, 10, u"12345"_qs);
        row("swjgdm cut at limit", "f_get_swjgdm", u"12345678"_qs, 4, u"1234"_qs);
        row("swjgdm no digit", "f_get_swjgdm", u"abc"_qs, 5, u""_qs);
        row("swjgdm null", "f_get_swjgdm", QString(), 5, u""_qs);
        row("swjgdm limit 0", "f_get_swjgdm", u"123"_qs, 0, u""_qs);
        row("swjgdm limit negative", "f_get_swjgdm", u"123"_qs, -1, u""_qs);
        row("swjgdm Chinese ends run", "f_get_swjgdm", u"12中34"_qs, 10, u"12"_qs);
        row("swjgdm full-width digit", "f_get_swjgdm", u"12３4"_qs, 10, u"12"_qs);

        // Extraction is narrower than f_ishmhb, which accepts slash and hyphen inside a text; here
        // either one ends the run.
        row("hmhb hyphen ends run", "f_get_hmhb", u"AB12-34"_qs, 10, u"AB12"_qs);
        row("hmhb slash ends run", "f_get_hmhb", u"AB12/34"_qs, 10, u"AB12"_qs);
        row("hmhb cut at limit", "f_get_hmhb", u"ab12"_qs, 3, u"ab1"_qs);
        row("hmhb Chinese ends run", "f_get_hmhb", u"AB中CD"_qs, 10, u"AB"_qs);
        row("hmhb null", "f_get_hmhb", QString(), 10, u""_qs);
        row("hmhb limit 0", "f_get_hmhb", u"AB"_qs, 0, u""_qs);

        // With 14 or more bytes within the limit, the result is bytes 1 to 6 joined to the run
        // that starts at byte 15; bytes 7 to 14 are dropped. Here that gives 110108 + ABCD, and
        // with limit 16 only bytes 15 and 16 remain of the tail, hence 110108AB.
        row("nsrsbh head and tail", "f_get_nsrsbh", u"11010812345678ABCD"_qs, 20, u"110108ABCD"_qs);
        row("nsrsbh exactly 14", "f_get_nsrsbh", u"110108123456789"_qs, 14, u"110108"_qs);
        // Below 14 bytes nothing is dropped, so limit 13 returns 13 characters where limit 14
        // returns six.
        row("nsrsbh 13, from byte 1", "f_get_nsrsbh", u"110108123456789"_qs, 13, u"1101081234567"_qs);
        // A head that breaks off before its sixth digit ends the result; no tail is added.
        row("nsrsbh letter in head", "f_get_nsrsbh", u"11A108123456789"_qs, 20, u"11"_qs);
        row("nsrsbh tail cut at limit", "f_get_nsrsbh", u"11010812345678ABCD"_qs, 16, u"110108AB"_qs);
        row("nsrsbh tail ends at hyphen", "f_get_nsrsbh", u"11010812345678AB-CD"_qs, 20, u"110108AB"_qs);
        // The dropped bytes 7 to 14 are -中/ABC9, which puts X at byte 15. Counting characters
        // would start the tail at Y.
        row("nsrsbh passed-over bytes untested", "f_get_nsrsbh", u"110108-中/ABC9XYZ"_qs, 20, u"110108XYZ"_qs);
        // 丄 is 0x81 0x41 in GBK: its second byte has the value of "A" and stands at byte 15.
        row("nsrsbh byte 15 inside a character", "f_get_nsrsbh", u"1101081234567丄BC"_qs, 20, u"110108"_qs);
        row("nsrsbh short with Chinese", "f_get_nsrsbh", u"AB中"_qs, 20, u"AB"_qs);
        row("nsrsbh null", "f_get_nsrsbh", QString(), 20, u""_qs);
        row("nsrsbh limit negative", "f_get_nsrsbh", u"110108"_qs, -5, u""_qs);
    }

    void extractors()
    {
        QFETCH(QString, function);
        QFETCH(QString, text);
        QFETCH(int, limit);
        QFETCH(QString, expected);
        const QString result = extract(function, text, limit);
        QCOMPARE(result, expected);
        // QCOMPARE takes a null and an empty QString as equal, so the promise of a non-null result
        // needs its own check.
        QVERIFY(!result.isNull());
    }
};

QTEST_GUILESS_MAIN(tst_codefields)
#include "tst_codefields.moc"
