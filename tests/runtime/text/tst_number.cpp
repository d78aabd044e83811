/*
 * Checks the conversions between text and numbers: whole numbers with a 16-bit and a 32-bit range,
 * doubles, and numbers back to text. The readers return an optional that is empty when the text is
 * refused, and the tables mark refusal with a sentinel or an ok flag.
 */
#include "runtime/text/number.h"

#include <QTest>

using namespace rt;

class tst_number : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void integers_data();
    void integers();
    void doubles_data();
    void doubles();
    void toText_data();
    void toText();
};

void tst_number::integers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("integer"); // -1000000 = refused
    QTest::addColumn<qint64>("longValue");
    // Both sentinels lie outside the range of their conversion, so they cannot be mistaken for an
    // accepted result.
    const qint64 no = -1000000000000LL;
    QTest::newRow("plain") << "96" << 96 << 96LL;
    QTest::newRow("blanks") << " 110 " << 110 << 110LL;
    QTest::newRow("sign") << "-5" << -5 << -5LL;
    QTest::newRow("16-bit max") << "32767" << 32767 << 32767LL;
    // One past the 16-bit maximum: toInteger() refuses it while toLong() still accepts it.
    // 2147483648 is one past the 32-bit maximum, and both refuse it.
    QTest::newRow("16-bit overflow refused") << "32768" << -1000000 << 32768LL;
    QTest::newRow("margin 99999") << "99999" << -1000000 << 99999LL;
    QTest::newRow("16-bit min") << "-32768" << -32768 << -32768LL;
    QTest::newRow("32-bit overflow") << "2147483648" << -1000000 << no;
    QTest::newRow("fraction") << "1.5" << -1000000 << no;
    QTest::newRow("letters") << "12ab" << -1000000 << no;
    QTest::newRow("empty") << "" << -1000000 << no;
    QTest::newRow("full-width digits") << QString::fromUtf8("１２") << -1000000 << no;
}

void tst_number::integers()
{
    QFETCH(QString, text);
    QFETCH(int, integer);
    QFETCH(qint64, longValue);
    const auto i = num::toInteger(text);
    QCOMPARE(i.has_value(), integer != -1000000);
    // A refused text has no value to read, so the number is compared only when there is one.
    if (i)
        QCOMPARE(int(*i), integer);
    const auto l = num::toLong(text);
    QCOMPARE(l.has_value(), longValue != -1000000000000LL);
    if (l)
        QCOMPARE(qint64(*l), longValue);
}

void tst_number::doubles_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    QTest::newRow("1.2") << "1.2" << true << 1.2;
    QTest::newRow("blanks") << " 1.5 " << true << 1.5;
    QTest::newRow("integer") << "12" << true << 12.0;
    QTest::newRow("exponent") << "1e3" << true << 1000.0;
    QTest::newRow("comma") << "1,5" << false << 0.0;
    QTest::newRow("text") << "abc" << false << 0.0;
    // The exponent is beyond the range of a double, and the overflow is refused rather than
    // returned as infinity.
    QTest::newRow("infinite") << "1e999" << false << 0.0;
    QTest::newRow("blank") << " " << false << 0.0;
}

void tst_number::doubles()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    const auto d = num::toDouble(text);
    QCOMPARE(d.has_value(), ok);
    QCOMPARE(num::isNumber(text), ok);
    if (d)
        QCOMPARE(*d, value);
}

void tst_number::toText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("1.2") << 1.2 << "1.2";
    QTest::newRow("0") << 0.0 << "0";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("whole") << 96.0 << "96";
    // All 17 digits are needed: "0.3" would read back as a different double.
    QTest::newRow("0.1+0.2") << (0.1 + 0.2) << "0.30000000000000004";
}

void tst_number::toText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(num::toText(value), text);
    // QCOMPARE on doubles allows a small relative difference, so the text comparison above is the
    // stricter check.
    QCOMPARE(*num::toDouble(text), value);
    QCOMPARE(num::toText(qint64(-42)), QString("-42"));
}

QTEST_APPLESS_MAIN(tst_number)
#include "tst_number.moc"
