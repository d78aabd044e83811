#include "runtime/print/fixedprinterprovider.h"
#include "runtime/print/papersize.h"
#include "runtime/print/printerprovider.h"
#include "runtime/print/systemprinterprovider.h"

#include <QtTest>

using namespace rt::print;

class TestPrinters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void resolvePrinter_data();
    void resolvePrinter();
    void applicationPrinter_data();
    void applicationPrinter();
    void systemProviderIsTheDefault();
    void paperCodesNameWindowsPapers_data();
    void paperCodesNameWindowsPapers();
};

void TestPrinters::resolvePrinter_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("systemDefault");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("expected");
    const QStringList two = { QStringLiteral("柜台打印机"), QStringLiteral("Office Laser") };
    QTest::newRow("none installed") << QStringList() << QString() << QString() << QString("");
    QTest::newRow("none installed, one chosen")
        << QStringList() << QString() << QStringLiteral("柜台打印机") << QString("");
    QTest::newRow("system default") << two << QStringLiteral("Office Laser") << QString() << "Office Laser";
    QTest::newRow("chosen wins") << two << QStringLiteral("Office Laser") << QStringLiteral("柜台打印机")
                                 << QStringLiteral("柜台打印机");
    QTest::newRow("chosen unknown") << two << QStringLiteral("Office Laser") << QStringLiteral("gone")
                                    << "Office Laser";
    QTest::newRow("no default set") << two << QString() << QString() << QStringLiteral("柜台打印机");
    QTest::newRow("default not installed")
        << two << QStringLiteral("gone") << QString() << QStringLiteral("柜台打印机");
    QTest::newRow("names compare exactly")
        << two << QString() << QStringLiteral("office laser") << QStringLiteral("柜台打印机");
}

void TestPrinters::resolvePrinter()
{
    QFETCH(QStringList, installed);
    QFETCH(QString, systemDefault);
    QFETCH(QString, chosen);
    QFETCH(QString, expected);
    FixedPrinterProvider provider(installed, systemDefault);
    setPrinterProvider(&provider);
    const QString name = rt::print::resolvePrinter(chosen);
    const QString fallback = defaultPrinter();
    setPrinterProvider(nullptr);
    QCOMPARE(name, expected);
    QVERIFY(!name.isNull()); // "" when there is none, never the null text
    QVERIFY(!fallback.isNull());
}

void TestPrinters::applicationPrinter_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("setUp");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("expected");
    const QStringList three = { QStringLiteral("柜台打印机"), QStringLiteral("Office Laser"), QStringLiteral("LQ-1600K") };
    QTest::newRow("the set-up printer before the default") << three << "LQ-1600K" << QString() << "LQ-1600K";
    QTest::newRow("a layout's own choice before it") << three << "LQ-1600K" << "柜台打印机" << "柜台打印机";
    QTest::newRow("set up, then gone: the default") << three.mid(0, 2) << "LQ-1600K" << QString() << "Office Laser";
    QTest::newRow("none installed") << QStringList() << "LQ-1600K" << QString() << "";
}

void TestPrinters::applicationPrinter()
{
    QFETCH(QStringList, installed);
    QFETCH(QString, setUp);
    QFETCH(QString, chosen);
    QFETCH(QString, expected);
    FixedPrinterProvider provider(installed, QStringLiteral("Office Laser"));
    setPrinterProvider(&provider);
    setApplicationPrinter(setUp);
    const QString name = rt::print::resolvePrinter(chosen);
    setApplicationPrinter(QString());
    setPrinterProvider(nullptr);
    QCOMPARE(name, expected);
}

void TestPrinters::systemProviderIsTheDefault()
{
    FixedPrinterProvider provider({ QStringLiteral("x") });
    setPrinterProvider(&provider);
    QCOMPARE(&printerProvider(), static_cast<PrinterProvider *>(&provider));
    setPrinterProvider(nullptr);
    QVERIFY(dynamic_cast<SystemPrinterProvider *>(&printerProvider()));
    // Whatever the spooler says, the default printer is a name or "".
    QVERIFY(!defaultPrinter().isNull());
}

void TestPrinters::paperCodesNameWindowsPapers_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QSizeF>("millimetres");
    QTest::newRow("1 Letter") << 1 << QSizeF(215.9, 279.4);
    QTest::newRow("5 Legal") << 5 << QSizeF(215.9, 355.6);
    QTest::newRow("7 Executive") << 7 << QSizeF(184.15, 266.7);
    QTest::newRow("8 A3") << 8 << QSizeF(297, 420);
    QTest::newRow("9 A4") << 9 << QSizeF(210, 297);
    QTest::newRow("11 A5") << 11 << QSizeF(148, 210);
    QTest::newRow("12 B4 (JIS)") << 12 << QSizeF(257, 364);
    QTest::newRow("13 B5 (JIS)") << 13 << QSizeF(182, 257);
    QTest::newRow("14 Folio") << 14 << QSizeF(215.9, 330.2);
    QTest::newRow("27 Envelope DL") << 27 << QSizeF(110, 220);
    QTest::newRow("42 B4 (ISO)") << 42 << QSizeF(250, 353);
    QTest::newRow("70 A6") << 70 << QSizeF(105, 148);
    QTest::newRow("93 16K") << 93 << QSizeF(146, 215);
    QTest::newRow("0 none") << 0 << QSizeF();
    QTest::newRow("-12") << -12 << QSizeF();
    QTest::newRow("256 custom") << 256 << QSizeF();
}

void TestPrinters::paperCodesNameWindowsPapers()
{
    QFETCH(int, code);
    QFETCH(QSizeF, millimetres);
    const auto size = pageSizeForCode(code);
    QCOMPARE(size.has_value(), !millimetres.isEmpty());
    if (!size)
        return;
    const QSizeF got = size->size(QPageSize::Millimeter);
    QVERIFY2(qAbs(got.width() - millimetres.width()) < 0.5 && qAbs(got.height() - millimetres.height()) < 0.5,
        qPrintable(QStringLiteral("%1 x %2 mm").arg(got.width()).arg(got.height())));
}

QTEST_MAIN(TestPrinters)
#include "tst_printers.moc"
