#include "runtime/ui/units.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

using namespace rt;

class tst_units : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void conversion_data();
    void conversion();
    void adjacentControlsStayAdjacent();
};

void tst_units::initTestCase()
{
    // The figures below are for the 96 DPI the layouts were drawn on.
    QCOMPARE(QGuiApplication::primaryScreen()->logicalDotsPerInchX(), 96.0);
}

void tst_units::conversion_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<int>("pixelsX");
    QTest::addColumn<int>("pixelsY");
    QTest::newRow("zero") << 0 << 0 << 0;
    QTest::newRow("32 units") << 32 << 7 << 8;
    QTest::newRow("frame width") << 2533 << 554 << 633;
    QTest::newRow("frame height") << 1408 << 308 << 352;
    QTest::newRow("sign-in edit") << 549 << 120 << 137;
    QTest::newRow("negative") << -64 << -14 << -16;
}

void tst_units::conversion()
{
    QFETCH(int, units);
    QFETCH(int, pixelsX);
    QFETCH(int, pixelsY);
    QCOMPARE(units::toPixelsX(units), pixelsX);
    QCOMPARE(units::toPixelsY(units), pixelsY);
    // Back again within the rounding of one pixel.
    QVERIFY(qAbs(units::toUnitsX(pixelsX) - units) <= 3);
    QVERIFY(qAbs(units::toUnitsY(pixelsY) - units) <= 2);
}

void tst_units::adjacentControlsStayAdjacent()
{
    // Two controls side by side in units stay side by side in pixels, whatever the rounding.
    for (int x = 0; x < 200; ++x) {
        const QRect a = units::toPixels(x, x, 37, 41);
        const QRect b = units::toPixels(x + 37, x + 41, 37, 41);
        QCOMPARE(a.right() + 1, b.left());
        QCOMPARE(a.bottom() + 1, b.top());
    }
    QCOMPARE(units::toPixels(32, 4, 64, 8), QRect(7, 1, 14, 2));
}

QTEST_MAIN(tst_units)
#include "tst_units.moc"
