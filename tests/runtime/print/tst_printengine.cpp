/*
 * Prints small display lists with printDocument into PDF files, reads them back with PdfText and
 * compares words, positions and page sizes with the layout. Layouts are given in units and PDFs in
 * points, so expected values are converted for each axis. initTestCase first prints the shared
 * layout without margins, and the margin test measures its shifts against that print. Lines,
 * rectangles and pictures are painted on an image and checked by pixel. The printer tests put a
 * FixedPrinterProvider in place of the system's printers and so need no real one.
 */
#include "support/pdftext.h"

#include "runtime/print/fixedprinterprovider.h"
#include "runtime/print/pagemapper.h"
#include "runtime/print/printengine.h"
#include "runtime/ui/controls.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

using namespace rt::print;

namespace {

// The layouts' 宋体, as the runtime draws it.
QFont serif(int points, bool bold = false)
{
    return rt::font(QStringLiteral("宋体"), points, bold);
}

// The box is in layout units, the font size in points.
struct FixtureText
{
    QRect box;
    QString text;
    int points;
};

// A few of the test invoice's texts and values, at their places in the layout.
const QList<FixtureText> &fixtureTexts()
{
    // Both the printed layout and the checks read this list, so they cannot drift apart. The
    // checks look a text up by its first character, so no two texts may begin with the same one.
    static const QList<FixtureText> texts = {
        { QRect(1042, 36, 1513, 84), QStringLiteral("甲式凭单"), 16 },
        { QRect(2894, 120, 608, 72), QStringLiteral("000000000000"), 12 },
        { QRect(1234, 332, 293, 144), QStringLiteral("测试"), 20 },
        { QRect(82, 844, 421, 56), QStringLiteral("购货单位(人)"), 9 },
        { QRect(567, 1424, 1874, 64), QStringLiteral("零元整"), 10 },
        { QRect(2720, 1416, 741, 76), QStringLiteral("￥0.00"), 12 },
        { QRect(1746, 2284, 608, 64), QStringLiteral("开票人"), 10 },
    };
    return texts;
}

DisplayList fixtureLayout()
{
    DisplayList list;
    for (const FixtureText &t : fixtureTexts())
        list.addText(t.box, t.text, serif(t.points));
    // A rule and an unfilled frame are printed along with the texts, so the texts are also checked
    // on a page that has other items.
    list.addLine(QLine(55, 292, 3479, 292), 9);
    list.addRect(RectItem { QRect(60, 300, 400, 200), 5, Qt::black, Qt::transparent });
    return list;
}

// Points per layout unit. Each axis has its own factor, so horizontal and vertical values must not
// be mixed.
constexpr double pointsPerUnitX = 72.0 / unitsPerInchX;
constexpr double pointsPerUnitY = 72.0 / unitsPerInchY;

// With a file name the job writes a PDF and needs no printer; without one it goes to the printer
// provider. Only the left and top margins vary, because they move the content; right and bottom
// only reduce the printable size.
PrintJob pdfJob(const QString &file, int left, int top, int paperCode = 12)
{
    PrintJob job;
    job.outputFile = file;
    job.paperCode = paperCode;
    job.marginLeft = left;
    job.marginTop = top;
    job.marginRight = 110;
    job.marginBottom = 96;
    return job;
}

} // namespace

class TestPrintEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void textsLandWhereTheLayoutSays_data();
    void textsLandWhereTheLayoutSays();
    void paperCodes_data();
    void paperCodes();
    void pagesPrintInOrder();
    void everyFaceGivesIdeographs_data();
    void everyFaceGivesIdeographs();
    void storedLineBreaksBreakTheText();
    void linesRectsAndPicturesMapLikeTexts();
    void noPrinterFailsAndWritesNothing();
    void testPrinterTakesJobsThroughTheSamePath();

private:
    QTemporaryDir m_dir;
    // The shared layout printed with zero margins. It is filled once in initTestCase and only read
    // after that.
    PdfText m_unshifted;
};

void TestPrintEngine::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString file = m_dir.filePath(QStringLiteral("unshifted.pdf"));
    QString error;
    // Qt Test runs no test function when initTestCase fails, so the tests may rely on a readable
    // reference print.
    QCOMPARE(printDocument(fixtureLayout(), pdfJob(file, 0, 0), &error), 1);
    m_unshifted = PdfText::read(file);
    QVERIFY2(m_unshifted.ok, qPrintable(m_unshifted.error));
}

void TestPrintEngine::textsLandWhereTheLayoutSays_data()
{
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::newRow("default margins") << 110 << 96;
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("wide") << 900 << 700;
    QTest::newRow("only left") << 333 << 0;
    // Negative margins pull the content towards the corner. The smallest text offsets are 82
    // across and 36 down, so the texts still start at 42 and 6, inside the page.
    QTest::newRow("negative") << -40 << -30;
}

void TestPrintEngine::textsLandWhereTheLayoutSays()
{
    QFETCH(int, left);
    QFETCH(int, top);
    // The margins are part of the name, so the rows do not overwrite each other's file.
    const QString file = m_dir.filePath(QStringLiteral("shifted-%1-%2.pdf").arg(left).arg(top));
    QCOMPARE(printDocument(fixtureLayout(), pdfJob(file, left, top)), 1);
    const PdfText pdf = PdfText::read(file);
    QVERIFY2(pdf.ok, qPrintable(pdf.error));
    QCOMPARE(pdf.pages.size(), 1);

    for (const FixtureText &t : fixtureTexts()) {
        const PdfWord *word = pdf.find(t.text.left(1));
        // The same lookup in the print without margins, so that both words belong to the same
        // text.
        const PdfWord *base = m_unshifted.find(t.text.left(1));
        QVERIFY2(word && base, qPrintable(t.text));
        // The text's first line starts at its box's top-left corner.
        const double x = (left + t.box.x()) * pointsPerUnitX;
        const double y = (top + t.box.y()) * pointsPerUnitY;
        QVERIFY2(qAbs(word->box.left() - x) < 0.1,
            qPrintable(QStringLiteral("%1: x %2, layout %3").arg(t.text).arg(word->box.left()).arg(x)));
        QVERIFY2(qAbs(word->box.top() - y) < 0.1,
            qPrintable(QStringLiteral("%1: y %2, layout %3").arg(t.text).arg(word->box.top()).arg(y)));
        // Against the print without margins the shift is exactly the margins.
        QVERIFY2(qAbs(word->box.left() - base->box.left() - left * pointsPerUnitX) < 0.02, qPrintable(t.text));
        // Any offset that the font itself adds is in both prints and cancels out, so the tolerance
        // can be 0.02 points here instead of 0.1.
        QVERIFY2(qAbs(word->box.top() - base->box.top() - top * pointsPerUnitY) < 0.02, qPrintable(t.text));
    }
}

void TestPrintEngine::paperCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<QSizeF>("millimetres");
    QTest::newRow("12 B4 (JIS)") << 12 << false << QSizeF(257, 364);
    QTest::newRow("12 B4 landscape") << 12 << true << QSizeF(364, 257);
    QTest::newRow("9 A4") << 9 << false << QSizeF(210, 297);
    QTest::newRow("8 A3") << 8 << false << QSizeF(297, 420);
    QTest::newRow("13 B5 (JIS)") << 13 << false << QSizeF(182, 257);
    QTest::newRow("42 B4 (ISO)") << 42 << false << QSizeF(250, 353);
    QTest::newRow("1 Letter") << 1 << false << QSizeF(215.9, 279.4);
    QTest::newRow("15 Quarto") << 15 << false << QSizeF(215, 275);
    QTest::newRow("0 printer default (A4 for a file)") << 0 << false << QSizeF(210, 297);
    // A code without a known paper is no error: the job still prints and gets the same size as
    // code 0.
    QTest::newRow("unknown code") << 4711 << false << QSizeF(210, 297);
}

void TestPrintEngine::paperCodes()
{
    QFETCH(int, code);
    QFETCH(bool, landscape);
    QFETCH(QSizeF, millimetres);
    const QString file = m_dir.filePath(QStringLiteral("paper-%1-%2.pdf").arg(code).arg(landscape));
    PrintJob job = pdfJob(file, 110, 96, code);
    job.landscape = landscape;
    QCOMPARE(printDocument(fixtureLayout(), job), 1);
    const PdfText pdf = PdfText::read(file);
    QVERIFY2(pdf.ok, qPrintable(pdf.error));
    QCOMPARE(pdf.pages.size(), 1);
    // An inch is 25.4 mm or 72 points: B4 with its 257 x 364 mm becomes about 728.5 x 1031.8
    // points. The comparison allows 0.6 points for rounding in the file.
    const QSizeF points = millimetres * 72.0 / 25.4;
    QVERIFY2(qAbs(pdf.pages.first().width() - points.width()) < 0.6
            && qAbs(pdf.pages.first().height() - points.height()) < 0.6,
        qPrintable(QStringLiteral("%1 x %2 pt").arg(pdf.pages.first().width()).arg(pdf.pages.first().height())));

    const QSize units = paperSizeUnits(job);
    // Sizes in units are whole numbers, so each side may be one unit off from the exact value.
    QVERIFY(qAbs(units.width() - millimetres.width() / 25.4 * unitsPerInchX) <= 1);
    QVERIFY(qAbs(units.height() - millimetres.height() / 25.4 * unitsPerInchY) <= 1);
    // Both margins come off each side, 220 units across and 192 down. This is exact because it
    // starts from the already rounded paper size.
    QCOMPARE(printableSizeUnits(job), units - QSize(110 + 110, 96 + 96));
}

void TestPrintEngine::everyFaceGivesIdeographs_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("points");
    QTest::addColumn<bool>("bold");
    // The faces of the test invoice; Chinese in Courier New comes from the face behind it.
    QTest::newRow("宋体") << "宋体" << 9 << false;
    QTest::newRow("宋体 bold") << "宋体" << 16 << true;
    QTest::newRow("华文中宋") << "华文中宋" << 20 << true;
    QTest::newRow("Courier New") << "Courier New" << 12 << false;
}

// A CJK face that draws a Kangxi radical and the ideograph of its shape with one glyph leaves the radical in the
// PDF's text: a printed 开票日期 could then not be found or copied.
void TestPrintEngine::everyFaceGivesIdeographs()
{
    QFETCH(QString, face);
    QFETCH(int, points);
    QFETCH(bool, bold);
    // 日 and 人 are among the ideographs that have a Kangxi radical of the same shape, U+2F47 and
    // U+2F08.
    const QString text = QStringLiteral("开票日期人车");
    DisplayList list;
    list.addText(QRect(100, 100, 2000, 200), text, rt::font(face, points, bold));
    // The row's tag names the file, so tags must be unique and usable in a file name.
    const QString file = m_dir.filePath(QStringLiteral("face-%1.pdf").arg(QTest::currentDataTag()));
    QCOMPARE(printDocument(list, pdfJob(file, 0, 0)), 1);
    const PdfText pdf = PdfText::read(file);
    QVERIFY2(pdf.ok, qPrintable(pdf.error));
    QCOMPARE(pdf.words.size(), 1);
    // A radical looks like its ideograph but has another code point, so only an exact comparison
    // of the text finds the swap.
    QCOMPARE(pdf.words.first().text, text);
}

void TestPrintEngine::pagesPrintInOrder()
{
    DisplayList list;
    list.addText(QRect(100, 100, 800, 80), QStringLiteral("FIRST"), serif(12));
    // newPage only separates pages: two calls between three texts give three pages, with no empty
    // one at the end.
    list.newPage();
    list.addText(QRect(200, 300, 800, 80), QStringLiteral("SECOND"), serif(12));
    list.newPage();
    list.addText(QRect(300, 500, 800, 80), QStringLiteral("THIRD"), serif(12));
    const QString file = m_dir.filePath(QStringLiteral("pages.pdf"));
    QCOMPARE(printDocument(list, pdfJob(file, 0, 0)), 1);
    const PdfText pdf = PdfText::read(file);
    QVERIFY2(pdf.ok, qPrintable(pdf.error));
    QCOMPARE(pdf.pages.size(), 3);
    const QStringList names = { QStringLiteral("FIRST"), QStringLiteral("SECOND"), QStringLiteral("THIRD") };
    for (int i = 0; i < 3; ++i) {
        const PdfWord *word = pdf.find(names[i]);
        QVERIFY(word);
        QCOMPARE(word->page, i);
        // Each text starts 100 units further right than the one before, at 100, 200 and 300, so
        // the position too shows that the right content is on the page.
        QVERIFY(qAbs(word->box.left() - (i + 1) * 100 * pointsPerUnitX) < 0.5);
    }
}

void TestPrintEngine::storedLineBreaksBreakTheText()
{
    DisplayList list;
    // CR and LF together must count as one line break.
    list.addText(QRect(82, 1992, 421, 96), QStringLiteral("增值税税率\r\n或 征 收 率"), serif(9));
    list.addText(QRect(983, 1992, 229, 96), QStringLiteral("增值税\r\n税  额"), serif(9));
    const QString file = m_dir.filePath(QStringLiteral("lines.pdf"));
    QCOMPARE(printDocument(list, pdfJob(file, 0, 0)), 1);
    const PdfText pdf = PdfText::read(file);
    QVERIFY2(pdf.ok, qPrintable(pdf.error));
    // The second text also begins with 增值税, so the whole first line is searched for, to get the
    // word of the first text.
    const PdfWord *first = pdf.find(QStringLiteral("增值税税率"));
    const PdfWord *second = pdf.find(QStringLiteral("或"));
    QVERIFY(first && second);
    QVERIFY(qAbs(second->box.left() - first->box.left()) < 0.1); // the second line starts where the first does
    // The box is lower than two lines of the CJK face: the lines come closer, but never nearer than one em (9 pt),
    // so the glyphs do not overlap; pdftotext's boxes, a whole line of the face high, may.
    QVERIFY(second->box.top() - first->box.top() >= 9 - 0.1);
    // The CR must be used up by the line break and not be printed as a character of its own.
    for (const PdfWord &word : pdf.words)
        QVERIFY2(!word.text.contains(QLatin1Char('\r')), qPrintable(word.text));
}

void TestPrintEngine::linesRectsAndPicturesMapLikeTexts()
{
    // One device pixel per layout unit: what lands where can be read off the image directly.
    const int left = 30, top = 20;
    // The device resolution equals the units per inch, so the scale is 1 and only the margins of
    // 30 and 20 move the content.
    const PageMapper mapper(unitsPerInchX, unitsPerInchY, left, top);
    // Smaller than its target box of 40 x 40, so the picture also has to be stretched to fill it.
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);
    DisplayList list;
    list.addLine(LineItem { QLine(10, 50, 190, 50), 9, QColor(0, 128, 0), Qt::SolidLine });
    list.addLine(LineItem { QLine(100, 60, 100, 140), 5, QColor(0, 128, 0), Qt::SolidLine });
    // A transparent outline of width 0: only the blue fill shows.
    list.addRect(RectItem { QRect(150, 100, 40, 30), 0, Qt::transparent, Qt::blue });
    list.addPicture(QRect(20, 100, 40, 40), picture);

    QImage page(300, 200, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        // The painter lives in a block of its own so that it has finished with the image before
        // the pixels are read.
        QPainter painter(&page);
        paintPage(painter, list.page(0), mapper);
    }
    const QColor green(0, 128, 0);
    QCOMPARE(page.pixelColor(left + 100, top + 50), green); // on the horizontal rule
    // A width of 9 around y 50 covers 46 to 54, so 54 is still green and 56 is white. The vertical
    // rule, 5 wide around x 100, ends at 102 in the same way.
    QCOMPARE(page.pixelColor(left + 100, top + 54), green); // within its width of 9
    QCOMPARE(page.pixelColor(left + 100, top + 56), QColor(Qt::white));
    QCOMPARE(page.pixelColor(left + 5, top + 50), QColor(Qt::white)); // before it starts
    QCOMPARE(page.pixelColor(left + 100, top + 100), green); // on the vertical rule
    QCOMPARE(page.pixelColor(left + 103, top + 100), QColor(Qt::white));
    QCOMPARE(page.pixelColor(left + 170, top + 115), QColor(Qt::blue));
    QCOMPARE(page.pixelColor(left + 195, top + 115), QColor(Qt::white));
    // The picture covers 20 to 59 across and 100 to 139 down. The point at 40, 120 is in its
    // middle, beyond the 10 pixels of the source, and 15 lies left of it.
    QCOMPARE(page.pixelColor(left + 40, top + 120), QColor(Qt::red));
    QCOMPARE(page.pixelColor(left + 15, top + 120), QColor(Qt::white));
}

void TestPrintEngine::noPrinterFailsAndWritesNothing()
{
    // Has no printers at all. It does get an output file, so the last check shows that the failed
    // job never reached it.
    FixedPrinterProvider none;
    none.setOutputFile(m_dir.filePath(QStringLiteral("never.pdf")));
    setPrinterProvider(&none);
    // No output file is set in the job, so it depends on a printer and must fail with -1 and an
    // error text.
    PrintJob job;
    job.paperCode = 12;
    QString error;
    QCOMPARE(printDocument(fixtureLayout(), job, &error), -1);
    setPrinterProvider(nullptr);
    QVERIFY(!error.isEmpty());
    QVERIFY(none.printed.isEmpty());
    QVERIFY(!QFile::exists(none.outputFile()));
}

void TestPrintEngine::testPrinterTakesJobsThroughTheSamePath()
{
    // The default is the second printer, so taking the first in the list would not pass for taking
    // the default.
    FixedPrinterProvider printers({ QStringLiteral("柜台打印机"), QStringLiteral("备用") }, QStringLiteral("备用"));
    printers.setOutputFile(m_dir.filePath(QStringLiteral("spooled.pdf")));
    setPrinterProvider(&printers);
    PrintJob job = pdfJob(QString(), 110, 96);
    job.printerName = QStringLiteral("柜台打印机");
    job.documentName = QStringLiteral("测试发票");
    // The results are kept and checked only after the provider is reset. A failing check returns
    // from the function at once, which would leave the engine with a pointer to a destroyed local
    // object.
    const int result = printDocument(fixtureLayout(), job);
    job.printerName = QStringLiteral("不存在的打印机");
    const int second = printDocument(fixtureLayout(), job);
    setPrinterProvider(nullptr);

    QCOMPARE(result, 1);
    QCOMPARE(second, 1);
    QCOMPARE(printers.printed.size(), 2);
    QCOMPARE(printers.printed[0].job.printerName, QStringLiteral("柜台打印机"));
    QCOMPARE(printers.printed[1].job.printerName, QStringLiteral("备用")); // an unknown name takes the default
    QCOMPARE(printers.printed[0].pages, 1);
    const PdfText pdf = PdfText::read(printers.outputFile());
    QVERIFY2(pdf.ok, qPrintable(pdf.error));
    const PdfWord *title = pdf.find(QStringLiteral("甲"));
    QVERIFY(title);
    // The title's box starts at 1042 and the left margin adds 110, so the word is expected at 1152
    // units, converted to points.
    QVERIFY(qAbs(title->box.left() - (110 + 1042) * pointsPerUnitX) < 0.5);
}

QTEST_MAIN(TestPrintEngine)
#include "tst_printengine.moc"
