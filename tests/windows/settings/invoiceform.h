#pragma once

#include <QDate>
#include <QImage>
#include <QRect>
#include <QRectF>
#include <QString>

// Reading back a printed test invoice: the PDF's words by pdftotext -bbox, its colours by pdftoppm.
namespace invoiceform {

// Where a box of the layout lands on the paper, in points, with the left and top margins in layout units.
QRectF onPaper(const QRect &layoutBox, int left, int top);

// "" when the PDF holds one JIS B4 page with the test invoice's texts each inside its box (margins + place in
// the layout), dated `day`, and nothing of `absent`; else what is wrong.
QString checkTexts(const QString &pdfPath, int left, int top, const QDate &day, const QString &absent = {});

// Page 1 rendered at `dpi` (an empty image when pdftoppm fails).
QImage render(const QString &pdfPath, int dpi);

// "" when the grid is dark green and the test mark dark red on the rendered page; else what is wrong.
QString checkColours(const QImage &page, int dpi, int left, int top);

} // namespace invoiceform
