#include "runtime/print/printengine.h"

#include "runtime/print/pagemapper.h"
#include "runtime/print/papersize.h"
#include "runtime/print/printerprovider.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextLayout>

#include <memory>
#include <vector>

namespace rt::print {

namespace {

// Points stay points on paper; a font given in pixels is read as pixels of a 96 DPI screen.
QFont paperFont(const QFont &font)
{
    if (font.pointSizeF() > 0)
        return font;
    QFont result(font);
    result.setPointSizeF(font.pixelSize() > 0 ? font.pixelSize() * 72.0 / 96.0 : 9.0);
    return result;
}

QPen penOf(const QColor &color, double width, Qt::PenStyle style)
{
    QPen pen(color, width, style);
    // Square ends: lines that meet at a corner close it, as a form's frame needs; a rule ending on another one
    // reaches no further than that rule's edge.
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCosmetic(width == 0);
    return pen;
}

QPageSize jobPageSize(const PrintJob &job)
{
    if (const auto size = pageSizeForCode(job.paperCode))
        return *size;
    const QString name = job.outputFile.isEmpty() ? resolvePrinter(job.printerName) : QString();
    if (!name.isEmpty()) {
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        if (!info.isNull() && info.defaultPageSize().isValid())
            return info.defaultPageSize();
    }
    return QPageSize(QPageSize::A4);
}

// The paragraphs of a text laid out across `width`, wrapped or on their stored lines alone; `lines` counts them.
std::vector<std::unique_ptr<QTextLayout>> layOutLines(const QString &text, const QFont &font, QPaintDevice *device,
    double width, Qt::Alignment alignment, bool wrap, int *lines)
{
    QTextOption option(alignment & Qt::AlignHorizontal_Mask);
    option.setWrapMode(wrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    std::vector<std::unique_ptr<QTextLayout>> layouts;
    *lines = 0;
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        auto layout = std::make_unique<QTextLayout>(paragraph, font, device);
        layout->setTextOption(option);
        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLineWidth(width);
            ++*lines;
        }
        layout->endLayout();
        layouts.push_back(std::move(layout));
    }
    return layouts;
}

void paintItem(QPainter &painter, const TextItem &item, const PageMapper &mapper)
{
    paintText(painter, mapper.rect(item.box), item.text, paperFont(item.font), item.alignment, item.color);
}

void fail(QString *errorText, const QString &text)
{
    if (errorText)
        *errorText = text;
}

} // namespace

// Stored two-line texts break at CR LF; a text wider than its box wraps inside it. Nothing is cut at the box: the
// layouts were drawn for faces with a line of one em, and the CJK faces have a taller one, so the lines of a text
// taller than its box come closer, down to one em apart, and the block stays in the middle of the box. A text
// whose wrapped lines would not fit even one em apart keeps its stored lines: wrapping it would only spill it
// over the objects above and below.
void paintText(QPainter &painter, const QRectF &box, const QString &stored, const QFont &font, Qt::Alignment alignment,
    const QColor &color)
{
    if (stored.isEmpty())
        return;
    painter.setFont(font);
    painter.setPen(color);
    QString text = stored;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const double em = font.pointSizeF() * painter.device()->logicalDpiY() / 72.0;
    int lines = 0;
    auto layouts = layOutLines(text, font, painter.device(), box.width(), alignment, true, &lines);
    bool wrap = true;
    if (lines > 1 && lines * em > box.height() + 0.5) {
        int storedLines = 0;
        auto unwrapped = layOutLines(text, font, painter.device(), box.width(), alignment, false, &storedLines);
        if (storedLines < lines) {
            layouts = std::move(unwrapped);
            lines = storedLines;
            wrap = false;
        }
    }
    const int flags = int(alignment) | (wrap ? Qt::TextWordWrap : 0) | Qt::TextDontClip;
    const QFontMetricsF metrics(font, painter.device());
    if (lines <= 1 || lines * metrics.height() <= box.height()) {
        painter.drawText(box, flags, text);
        return;
    }
    const double pitch = std::min(metrics.height(), std::max(em, box.height() / lines));
    double top = box.top() + (box.height() - lines * pitch) / 2;
    if (alignment & Qt::AlignTop)
        top = box.top();
    else if (alignment & Qt::AlignBottom)
        top = box.bottom() - lines * pitch;
    for (const auto &layout : layouts) {
        const double start = top;
        for (int i = 0; i < layout->lineCount(); ++i) {
            QTextLine line = layout->lineAt(i);
            line.setPosition(QPointF(0, top - start + (pitch - line.height()) / 2));
            top += pitch;
        }
        layout->draw(&painter, QPointF(box.left(), start));
    }
}

void paintPage(QPainter &painter, const Page &page, const PageMapper &mapper)
{
    painter.save();
    for (const RectItem &item : page.rects) {
        painter.setPen(
            item.color.alpha() == 0 ? QPen(Qt::NoPen) : penOf(item.color, mapper.penWidth(item.width), Qt::SolidLine));
        painter.setBrush(item.fill.alpha() == 0 ? QBrush(Qt::NoBrush) : QBrush(item.fill));
        painter.drawRect(mapper.rect(item.box));
    }
    for (const PictureItem &item : page.pictures) {
        if (!item.image.isNull())
            painter.drawImage(mapper.rect(item.box), item.image);
    }
    painter.setBrush(Qt::NoBrush);
    for (const LineItem &item : page.lines) {
        painter.setPen(penOf(item.color, mapper.penWidth(item.width), item.style));
        painter.drawLine(mapper.line(item.line));
    }
    for (const TextItem &item : page.texts)
        paintItem(painter, item, mapper);
    painter.restore();
}

int printDocument(const DisplayList &document, const PrintJob &job, QString *errorText)
{
    PrinterProvider &provider = printerProvider();
    QString printerName;
    QString pdfFile = job.outputFile;
    if (pdfFile.isEmpty()) {
        printerName = resolvePrinter(job.printerName);
        if (printerName.isEmpty()) {
            fail(errorText, QStringLiteral("本机没有安装打印机"));
            return -1;
        }
        pdfFile = provider.pdfTarget(printerName);
    }

    QPrinter printer(QPrinter::HighResolution);
    if (!pdfFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfFile);
    } else {
        printer.setPrinterName(printerName);
        if (!printer.isValid()) {
            fail(errorText, QStringLiteral("打印机不能使用：%1").arg(printerName));
            return -1;
        }
    }
    printer.setFullPage(true);
    printer.setPageSize(jobPageSize(job));
    printer.setPageOrientation(job.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setCopyCount(job.copies < 1 ? 1 : job.copies);
    printer.setDocName(job.documentName.isEmpty() ? QStringLiteral("qorvi") : job.documentName);

    QPainter painter;
    if (!painter.begin(&printer)) {
        fail(errorText, QStringLiteral("不能开始打印：%1").arg(pdfFile.isEmpty() ? printerName : pdfFile));
        return -1;
    }
    const PageMapper mapper(printer.logicalDpiX(), printer.logicalDpiY(), job.marginLeft, job.marginTop);
    for (int i = 0; i < document.pageCount(); ++i) {
        if (i > 0 && !printer.newPage()) {
            painter.end();
            fail(errorText, QStringLiteral("打印第%1页失败").arg(i + 1));
            return -1;
        }
        paintPage(painter, document.page(i), mapper);
    }
    if (!painter.end()) {
        fail(errorText, QStringLiteral("打印没有完成"));
        return -1;
    }
    // A job the spooler would not take has not been printed, though the painter finished it.
    if (pdfFile.isEmpty()) {
        const QString refusal = provider.spoolerRefusal(printerName);
        if (!refusal.isEmpty()) {
            fail(errorText, QStringLiteral("打印机%1没有接受打印作业：%2").arg(printerName, refusal));
            return -1;
        }
    }

    PrintJob done = job;
    done.printerName = printerName;
    done.outputFile = pdfFile;
    provider.jobPrinted(done, document.pageCount());
    return 1;
}

QSize paperSizeUnits(const PrintJob &job)
{
    // From the paper's own definition: QPageSize rounds its conversions to two decimals.
    const QPageSize size = jobPageSize(job);
    QSizeF inches = size.definitionSize();
    switch (size.definitionUnits()) {
    case QPageSize::Millimeter:
        inches /= 25.4;
        break;
    case QPageSize::Point:
        inches /= 72.0;
        break;
    case QPageSize::Inch:
        break;
    case QPageSize::Pica:
        inches /= 6.0;
        break;
    case QPageSize::Didot:
        inches *= 0.375 / 25.4;
        break;
    case QPageSize::Cicero:
        inches *= 4.5 / 25.4;
        break;
    }
    if (job.landscape)
        inches.transpose();
    return QSize(qRound(inches.width() * unitsPerInchX), qRound(inches.height() * unitsPerInchY));
}

QSize printableSizeUnits(const PrintJob &job)
{
    const QSize paper = paperSizeUnits(job);
    return QSize(paper.width() - job.marginLeft - job.marginRight, paper.height() - job.marginTop - job.marginBottom);
}

} // namespace rt::print
