#include "shared/functions/f_numtocap.h"

#include <QtTest>

#include <limits>

class tst_numtocap : public QObject
{
    Q_OBJECT

private slots:
    void amounts_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("expected");
        const auto row = [](const char *name, double amount, const QString &expected) {
            QTest::newRow(name) << amount << expected;
        };
        row("0", 0, u"零元整"_qs);
        row("0.004", 0.004, u"零元整"_qs);
        row("0.01", 0.01, u"壹分"_qs);
        row("0.05", 0.05, u"伍分"_qs);
        row("0.5", 0.5, u"伍角"_qs);
        row("0.29", 0.29, u"贰角玖分"_qs);
        row("10.05", 10.05, u"壹拾元零伍分"_qs);
        row("10.5", 10.5, u"壹拾元伍角"_qs);
        row("1001", 1001, u"壹仟零壹元整"_qs);
        row("20000.3", 20000.3, u"贰万元叁角"_qs);
        row("1000010", 1000010, u"壹佰万零壹拾元整"_qs);
        row("10000000", 10000000, u"壹仟万元整"_qs);
        row("100000000", 100000000, u"壹亿元整"_qs);
        row("100000001", 100000001, u"壹亿壹元整"_qs);
        row("100010000", 100010000, u"壹亿壹万元整"_qs);
        row("123456789.12", 123456789.12, u"壹亿贰仟叁佰肆拾伍万陆仟柒佰捌拾玖元壹角贰分"_qs);
        row("1000000000000", 1000000000000, u"壹万亿元整"_qs);
        row("9999999999999.99", 9999999999999.99, u"玖万玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"_qs);
        row("10000000000000", 10000000000000, u"infinite"_qs);
        row("-3.2", -3.2, u"负数：叁元贰角"_qs);
        row("-5", -5, u"负数：伍元整"_qs);
        row("-10000000000000", -10000000000000, u"infinite"_qs);

        // Rounding works on the amount's shortest decimal text, half away from zero.
        row("2.675", 2.675, u"贰元陆角捌分"_qs);
        row("-2.675", -2.675, u"负数：贰元陆角捌分"_qs);
        row("0.125", 0.125, u"壹角叁分"_qs);
        row("1.005", 1.005, u"壹元零壹分"_qs);
        row("0.57", 0.57, u"伍角柒分"_qs);
        row("0.995", 0.995, u"壹元整"_qs);
        row("0.0049999", 0.0049999, u"零元整"_qs);
        row("0.005", 0.005, u"壹分"_qs);
        row("1.1", 1.1, u"壹元壹角"_qs);
        row("1e-300", 1e-300, u"零元整"_qs);
        row("-0", -0.0, u"零元整"_qs);
        row("-0.004", -0.004, u"零元整"_qs);
        row("rounds up past the bound", 9999999999999.996, u"infinite"_qs);
        row("-9999999999999.99", -9999999999999.99,
            u"负数：玖万玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"_qs);
        row("1e300", 1e300, u"infinite"_qs);
        row("+inf", std::numeric_limits<double>::infinity(), u"infinite"_qs);
        row("-inf", -std::numeric_limits<double>::infinity(), u"infinite"_qs);
        row("nan", std::numeric_limits<double>::quiet_NaN(), u"infinite"_qs);

        // Zeros between the groups of ten thousand; none straight after 亿.
        row("100000000.01", 100000000.01, u"壹亿元零壹分"_qs);
        row("100100000", 100100000, u"壹亿壹拾万元整"_qs);
        row("1010101.01", 1010101.01, u"壹佰零壹万零壹佰零壹元零壹分"_qs);
        row("1000000000001", 1000000000001, u"壹万亿壹元整"_qs);
    }

    void amounts()
    {
        QFETCH(double, amount);
        QFETCH(QString, expected);
        QCOMPARE(f_numtocap(amount), expected);
    }
};

QTEST_GUILESS_MAIN(tst_numtocap)
#include "tst_numtocap.moc"
