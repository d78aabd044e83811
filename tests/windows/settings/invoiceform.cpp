#include "invoiceform.h"

#include "support/pdftext.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace invoiceform {

namespace {

constexpr double unitsPerInchX = 96.0 * 32.0 / 7.0;
constexpr double unitsPerInchY = 384.0;
constexpr double slack = 1.5; // points: glyph boxes against layout boxes

struct Expected
{
    const char *text;
    QRect box;
};

// Texts of the form and the sample row with their boxes in the layout (words as pdftotext splits them at blanks).
const Expected expectedWords[] = {
    { "甲", { 1042, 36, 1513, 84 } }, { "式", { 1042, 36, 1513, 84 } }, { "凭", { 1042, 36, 1513, 84 } },
    { "单", { 1042, 36, 1513, 84 } }, { "000000000000", { 2894, 120, 608, 72 } }, // t_fpdm, top right
    { "00000000", { 2894, 200, 608, 72 } }, // t_fphm
    { "000000000000", { 622, 376, 937, 76 } }, // jddm, upper left
    { "00000000", { 622, 488, 937, 76 } }, // jdhm
    { "测试", { 1234, 332, 293, 144 } }, { "购货单位(人)", { 82, 844, 421, 56 } },
    { "购货单位（人）", { 567, 840, 1125, 64 } }, { "零元整", { 658, 1424, 1874, 64 } },
    { "￥0.00", { 2720, 1416, 741, 76 } }, // jshj_x
    { "￥0.00", { 1257, 2004, 690, 76 } }, // zzsse
    { "￥0.00", { 731, 2160, 1294, 76 } }, // bhsj
    { "0%", { 567, 2004, 375, 76 } }, { "一车一票", { 2802, 2284, 581, 64 } },
    { "开票人", { 1746, 2284, 608, 64 } }, // kpr, not its label
    { "备注：", { 2610, 2296, 183, 56 } },
    { "开票日期", { 69, 216, 283, 56 } }, // 日 as an ideograph, not the Kangxi radical
    { "车辆类型", { 567, 1004, 937, 64 } }, { "开票人", { 1435, 2296, 283, 56 } }, // the label
};

// A word of one character whose middle lies on the line of `box`, nearest to `x`; nullptr when none.
const PdfWord *nearest(const PdfText &pdf, const QString &text, const QRectF &box, double x)
{
    const PdfWord *best = nullptr;
    for (const PdfWord &w : pdf.words) {
        if (w.text != text || w.box.center().y() < box.top() || w.box.center().y() > box.bottom())
            continue;
        if (!best || std::abs(w.box.center().x() - x) < std::abs(best->box.center().x() - x))
            best = &w;
    }
    return best;
}

bool inside(const QRectF &word, const QRectF &box)
{
    const double middle = word.center().y();
    return word.left() >= box.left() - slack && word.right() <= box.right() + slack && middle >= box.top()
        && middle <= box.bottom();
}

QString describe(const QRectF &r)
{
    return QStringLiteral("(%1, %2, %3 x %4)")
        .arg(r.x(), 0, 'f', 1)
        .arg(r.y(), 0, 'f', 1)
        .arg(r.width(), 0, 'f', 1)
        .arg(r.height(), 0, 'f', 1);
}

} // namespace

QRectF onPaper(const QRect &layoutBox, int left, int top)
{
    return QRectF((left + layoutBox.x()) * 72.0 / unitsPerInchX, (top + layoutBox.y()) * 72.0 / unitsPerInchY,
        layoutBox.width() * 72.0 / unitsPerInchX, layoutBox.height() * 72.0 / unitsPerInchY);
}

QString checkTexts(const QString &pdfPath, int left, int top, const QDate &day, const QString &absent)
{
    const PdfText pdf = PdfText::read(pdfPath);
    if (!pdf.ok)
        return pdf.error;
    if (pdf.pages.size() != 1)
        return QStringLiteral("%1 pages").arg(pdf.pages.size());
    // JIS B4: 257 x 364 mm.
    const QSizeF b4(257 * 72 / 25.4, 364 * 72 / 25.4);
    if (std::abs(pdf.pages.first().width() - b4.width()) > 1 || std::abs(pdf.pages.first().height() - b4.height()) > 1)
        return QStringLiteral("page of %1 x %2 pt").arg(pdf.pages.first().width()).arg(pdf.pages.first().height());

    QList<Expected> expected(std::begin(expectedWords), std::end(expectedWords));
    const QByteArray date = day.toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
    expected.append({ date.constData(), { 389, 200, 773, 76 } });
    QStringList wrong;
    for (const Expected &e : expected) {
        const QString text = QString::fromUtf8(e.text);
        const QRectF box = onPaper(e.box, left, top);
        bool found = false;
        QStringList seen;
        for (const PdfWord &w : pdf.words) {
            if (w.text != text)
                continue;
            if (inside(w.box, box)) {
                found = true;
                break;
            }
            seen << describe(w.box);
        }
        if (!found)
            wrong << QStringLiteral("%1 not in %2 (seen at %3)").arg(text, describe(box), seen.join(u' '));
    }
    // The title's characters stand in their order, the label beside the purchaser.
    double x = -1;
    for (const char *c : { "甲", "式", "凭", "单" }) {
        const PdfWord *w = pdf.find(QString::fromUtf8(c));
        if (w && w->box.left() <= x)
            wrong << QStringLiteral("the title is not 甲 式 凭 单 from left to right");
        x = w ? w->box.left() : x;
    }
    // "地        址" as 宋体 sets it, centred in its box: 地 and 址 nine points wide, the eight blanks between them
    // half of that each, so the two stand 54 points apart from edge to edge, over the form's own labels.
    const QRectF address = onPaper({ 82, 1848, 421, 56 }, left, top);
    const double middle = address.center().x();
    for (const auto &[text, from] : { std::pair { "地", middle - 27 }, std::pair { "址", middle + 18 } }) {
        const PdfWord *w = nearest(pdf, QString::fromUtf8(text), address, from + 4.5);
        if (!w)
            wrong << QStringLiteral("%1 not on the line of %2").arg(QString::fromUtf8(text), describe(address));
        else if (std::abs(w->box.left() - from) > 0.5 || std::abs(w->box.width() - 9) > 0.5)
            wrong << QStringLiteral("%1 at %2, designed from %3 to %4")
                         .arg(QString::fromUtf8(text), describe(w->box))
                         .arg(from, 0, 'f', 1)
                         .arg(from + 9, 0, 'f', 1);
    }
    const PdfWord *label = pdf.find(QStringLiteral("购货单位(人)"));
    const PdfWord *purchaser = pdf.find(QStringLiteral("购货单位（人）"));
    if (label && purchaser
        && (purchaser->box.left() <= label->box.right()
            || std::abs(purchaser->box.center().y() - label->box.center().y()) > 3))
        wrong << QStringLiteral("购货单位（人） is not beside its label");
    if (!absent.isEmpty())
        for (const PdfWord &w : pdf.words)
            if (w.text.contains(absent))
                wrong << QStringLiteral("%1 printed at %2").arg(w.text, describe(w.box));
    return wrong.join(QStringLiteral("; "));
}

QImage render(const QString &pdfPath, int dpi)
{
    QTemporaryDir dir;
    const QString prefix = QDir(dir.path()).filePath(QStringLiteral("page"));
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
        { QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
            QStringLiteral("1"), QStringLiteral("-singlefile"), QStringLiteral("-png"), pdfPath, prefix });
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

QString checkColours(const QImage &page, int dpi, int left, int top)
{
    if (page.isNull())
        return QStringLiteral("no page rendered (poppler-utils installed?)");
    const auto pixelArea = [&](const QRect &layoutBox) {
        const QRectF pt = onPaper(layoutBox, left, top);
        const double s = dpi / 72.0;
        return QRect(QPoint(int(pt.left() * s), int(pt.top() * s)), QPoint(int(pt.right() * s), int(pt.bottom() * s)))
            .adjusted(-2, -2, 2, 2);
    };
    // The most saturated pixel of an area that leans towards `hue`: antialiased lines and glyphs blend into white
    // at their edges, their middle keeps the colour.
    const auto strongest = [&](const QRect &area, bool green) {
        QColor best(Qt::white);
        int bestScore = -1;
        for (int y = std::max(0, area.top()); y <= std::min(page.height() - 1, area.bottom()); ++y)
            for (int x = std::max(0, area.left()); x <= std::min(page.width() - 1, area.right()); ++x) {
                const QColor c = page.pixelColor(x, y);
                const int score
                    = green ? c.green() - std::max(c.red(), c.blue()) : c.red() - std::max(c.green(), c.blue());
                if (score > bestScore) {
                    bestScore = score;
                    best = c;
                }
            }
        return best;
    };
    const auto near = [](const QColor &c, const QColor &want) {
        return std::abs(c.red() - want.red()) <= 24 && std::abs(c.green() - want.green()) <= 24
            && std::abs(c.blue() - want.blue()) <= 24;
    };
    QStringList wrong;
    const QColor darkGreen(0, 128, 0);
    const QColor darkRed(128, 0, 0);
    // A stretch of the frame, of a rule and of a column line, away from any text.
    const QRect lines[] = { { 1000, 290, 100, 4 }, { 3000, 1098, 100, 4 }, { 519, 700, 4, 40 }, { 3477, 1000, 4, 40 } };
    for (const QRect &l : lines) {
        const QColor c = strongest(pixelArea(l), true);
        if (!near(c, darkGreen))
            wrong << QStringLiteral("line at %1,%2 is %3").arg(l.x()).arg(l.y()).arg(c.name());
    }
    const QColor mark = strongest(pixelArea({ 1234, 332, 293, 144 }), false);
    if (!near(mark, darkRed))
        wrong << QStringLiteral("测试 is %1").arg(mark.name());
    return wrong.join(QStringLiteral("; "));
}

} // namespace invoiceform
