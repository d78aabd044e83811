#include "shared/functions/f_printer_setup.h"

#include "globals/globals.h"
#include "runtime/dw/control.h"
#include "runtime/print/fixedprinterprovider.h"
#include "runtime/print/pagemapper.h"
#include "runtime/ui/messagebox.h"
#include "support/pdftext.h"

#include <QTemporaryDir>
#include <QtTest>

using rt::dw::Control;

namespace {

// A print layout without data source whose stored print properties differ from every setting handed to it.
rt::dw::Definition layout()
{
    rt::dw::Definition def;
    def.name = QStringLiteral("d_test_printer_setup");
    def.style = rt::dw::Style::FreeForm;
    rt::dw::Column kprq;
    kprq.name = QStringLiteral("kprq");
    kprq.width = 50;
    def.columns = { kprq };
    def.detailHeight = 2384;
    rt::dw::Object title;
    title.name = QStringLiteral("t_1");
    title.text = QStringLiteral("甲式凭单");
    title.x = 1042;
    title.y = 36;
    title.width = 1513;
    title.height = 84;
    title.fontPoints = 16;
    rt::dw::Object date;
    date.name = QStringLiteral("kprq");
    date.kind = rt::dw::ObjectKind::Column;
    date.column = QStringLiteral("kprq");
    date.x = 389;
    date.y = 200;
    date.width = 773;
    date.height = 76;
    date.fontFace = QStringLiteral("Courier New");
    date.fontPoints = 12;
    def.objects = { title, date };
    def.marginTop = 11;
    def.marginBottom = 22;
    def.marginLeft = 33;
    def.marginRight = 44;
    def.paperSize = 9;
    return def;
}

struct Margins
{
    int top, bottom, left, right, paper;
};

Margins marginsOf(const Control &dw)
{
    const rt::dw::Definition &d = dw.definition();
    return { d.marginTop, d.marginBottom, d.marginLeft, d.marginRight, d.paperSize };
}

str_print settings(qint16 top, qint16 bottom, qint16 left, qint16 right, double rowspacing, qint16 paper)
{
    str_print s;
    s.top = top;
    s.bottom = bottom;
    s.left = left;
    s.right = right;
    s.rowspacing = rowspacing;
    s.papersize = paper;
    return s;
}

} // namespace

class TestPrinterSetup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void printerName_data();
    void printerName();
    void settingsReachTheLayout_data();
    void settingsReachTheLayout();
    void settingsReachThePaper();

private:
    rt::ScriptedPrompter *m_prompter = nullptr;
    rt::print::FixedPrinterProvider m_printers;
    QTemporaryDir m_dir;
};

void TestPrinterSetup::init()
{
    resetGlobals();
    m_prompter = new rt::ScriptedPrompter;
    rt::setPrompter(m_prompter);
    m_printers.setPrinters({ QStringLiteral("柜台打印机") });
    m_printers.setOutputFile(m_dir.filePath(QStringLiteral("printed.pdf")));
    m_printers.printed.clear();
    rt::print::setPrinterProvider(&m_printers);
}

void TestPrinterSetup::cleanup()
{
    rt::print::setPrinterProvider(nullptr);
    rt::setPrompter(nullptr);
    delete m_prompter;
    m_prompter = nullptr;
}

void TestPrinterSetup::printerName_data()
{
    QTest::addColumn<QString>("printer");
    QTest::addColumn<bool>("show");
    QTest::addColumn<bool>("found");
    QTest::newRow("none, asked to say so") << QString("") << true << false;
    QTest::newRow("none, quiet") << QString("") << false << false;
    QTest::newRow("blanks only") << QStringLiteral("   ") << true << false;
    QTest::newRow("blanks only, quiet") << QStringLiteral("   ") << false << false;
    QTest::newRow("question mark") << QStringLiteral("?") << true << false;
    QTest::newRow("blank and question mark") << QStringLiteral(" ?") << true << true;
    QTest::newRow("a printer") << QStringLiteral("柜台打印机") << true << true;
    QTest::newRow("a printer, quiet") << QStringLiteral("Office Laser") << false << true;
}

void TestPrinterSetup::printerName()
{
    QFETCH(QString, printer);
    QFETCH(bool, show);
    QFETCH(bool, found);
    // The machine's printers: none, or this one.
    m_printers.setPrinters(printer.isEmpty() ? QStringList() : QStringList { printer });
    gs_prnset = settings(96, 96, 110, 110, 1.2, 12);
    Control dw_print;
    QCOMPARE(dw_print.setDefinition(layout()), 1);
    const Margins before = marginsOf(dw_print);

    QCOMPARE(f_printer_setup(&dw_print, show), found);

    if (found) {
        QVERIFY(m_prompter->boxes.isEmpty());
        const Margins after = marginsOf(dw_print);
        QCOMPARE(after.top, 96);
        QCOMPARE(after.paper, 12);
        return;
    }
    // Nothing reaches the layout; the message only when asked for.
    const Margins after = marginsOf(dw_print);
    QCOMPARE(after.top, before.top);
    QCOMPARE(after.bottom, before.bottom);
    QCOMPARE(after.left, before.left);
    QCOMPARE(after.right, before.right);
    QCOMPARE(after.paper, before.paper);
    QCOMPARE(m_prompter->boxes.size(), show ? 1 : 0);
    if (show) {
        const rt::BoxRequest &box = m_prompter->boxes.first();
        QCOMPARE(box.caption, QStringLiteral("提示信息"));
        QCOMPARE(box.text, QStringLiteral("本机没有安装打印机，请先安装打印机！"));
        QCOMPARE(box.icon, rt::Icon::Exclamation);
        QCOMPARE(box.buttons, rt::Buttons::OK);
    }
}

void TestPrinterSetup::settingsReachTheLayout_data()
{
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("bottom");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::addColumn<double>("rowspacing");
    QTest::addColumn<int>("paper");
    QTest::newRow("defaults") << 96 << 96 << 110 << 110 << 1.2 << 12;
    QTest::newRow("row spacing is not applied") << 96 << 96 << 110 << 110 << 2.0 << 12;
    QTest::newRow("zero margins") << 0 << 0 << 0 << 0 << 1.2 << 12;
    QTest::newRow("negative margins") << -5 << -1 << -110 << -96 << 1.2 << 12;
    QTest::newRow("A4, wide margins") << 300 << 250 << 400 << 350 << 1.0 << 9;
}

void TestPrinterSetup::settingsReachTheLayout()
{
    QFETCH(int, top);
    QFETCH(int, bottom);
    QFETCH(int, left);
    QFETCH(int, right);
    QFETCH(double, rowspacing);
    QFETCH(int, paper);
    gs_prnset = settings(qint16(top), qint16(bottom), qint16(left), qint16(right), rowspacing, qint16(paper));
    const str_print kept = gs_prnset;
    Control dw_print;
    QCOMPARE(dw_print.setDefinition(layout()), 1);

    QVERIFY(f_printer_setup(&dw_print, true));

    const Margins after = marginsOf(dw_print);
    QCOMPARE(after.top, top);
    QCOMPARE(after.bottom, bottom);
    QCOMPARE(after.left, left);
    QCOMPARE(after.right, right);
    QCOMPARE(after.paper, paper);
    QCOMPARE(dw_print.describe(QStringLiteral("Layout.Print.Margin.Top")), QString::number(top));
    QCOMPARE(dw_print.describe(QStringLiteral("Layout.Print.Paper.Size")), QString::number(paper));
    QVERIFY(gs_prnset == kept); // read, never written
    QVERIFY(m_prompter->boxes.isEmpty());
}

void TestPrinterSetup::settingsReachThePaper()
{
    // The settings in force, through the layout, onto the paper: B4, the layout shifted by the margins.
    const auto printWith = [this](qint16 top, qint16 left) {
        gs_prnset = settings(top, 96, left, 110, 1.2, 12);
        Control dw_print;
        dw_print.setDefinition(layout());
        dw_print.setItem(dw_print.insertRow(0), QStringLiteral("kprq"), QStringLiteral("2026-12-31"));
        m_printers.setOutputFile(m_dir.filePath(QStringLiteral("printed-%1-%2.pdf").arg(top).arg(left)));
        const bool set = f_printer_setup(&dw_print, true);
        const int printed = dw_print.print();
        return set && printed == 1 ? PdfText::read(m_printers.outputFile()) : PdfText();
    };
    const PdfText none = printWith(0, 0);
    const PdfText pdf = printWith(150, 300);
    QVERIFY2(none.ok && pdf.ok, qPrintable(none.error + pdf.error));
    QCOMPARE(m_printers.printed.size(), 2);
    QCOMPARE(m_printers.printed.last().job.printerName, QStringLiteral("柜台打印机"));
    QCOMPARE(pdf.pages.size(), 1);
    QVERIFY(qAbs(pdf.pages.first().width() - 257 * 72 / 25.4) < 0.6); // B4 (JIS), 257 x 364 mm
    QVERIFY(qAbs(pdf.pages.first().height() - 364 * 72 / 25.4) < 0.6);

    const double ptX = 72.0 / rt::print::unitsPerInchX, ptY = 72.0 / rt::print::unitsPerInchY;
    struct Expected
    {
        QString text;
        QRect box;
    };
    const QList<Expected> expected = { { QStringLiteral("甲式凭单"), QRect(1042, 36, 1513, 84) },
        { QStringLiteral("2026-12-31"), QRect(389, 200, 773, 76) } };
    for (const Expected &e : expected) {
        const PdfWord *shifted = pdf.find(e.text);
        const PdfWord *unshifted = none.find(e.text);
        QVERIFY2(shifted && unshifted, qPrintable(e.text));
        // Left in its box, centred down it ...
        QVERIFY(qAbs(shifted->box.left() - (300 + e.box.left()) * ptX) < 0.1);
        QVERIFY(qAbs(shifted->box.center().y() - (150 + e.box.center().y()) * ptY) < 1.0);
        // ... and moved by exactly the margins.
        QVERIFY(qAbs(shifted->box.left() - unshifted->box.left() - 300 * ptX) < 0.02);
        QVERIFY(qAbs(shifted->box.top() - unshifted->box.top() - 150 * ptY) < 0.02);
    }
}

QTEST_MAIN(TestPrinterSetup)
#include "tst_f_printer_setup.moc"
