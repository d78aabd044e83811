#pragma once

#include "runtime/print/displaylist.h"
#include "runtime/print/printjob.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QSize>
#include <QString>

class QPainter;

namespace rt::print {

class PageMapper;

// Draws a text into a box of the device as every page and data window does (rules in printengine.cpp): stored
// line breaks, wrapping inside the box, lines brought closer in a box lower than they are. It cuts nothing.
void paintText(QPainter &painter, const QRectF &box, const QString &text, const QFont &font, Qt::Alignment alignment,
    const QColor &color);

// Draws one page of a display list: rectangles, pictures, lines, then texts on top.
void paintPage(QPainter &painter, const Page &page, const PageMapper &mapper);

// Prints every page of `document` for `job` on a QPrinter in full-page mode: the job's PDF file, else the printer's
// PDF target (a test printer), else the spooler. Returns 1 when all pages went out, -1 otherwise with the reason in
// `errorText`.
int printDocument(const DisplayList &document, const PrintJob &job, QString *errorText = nullptr);

// The paper of a job in layout units, orientation applied: its paper code, else the printer's default paper.
QSize paperSizeUnits(const PrintJob &job);
// What lies inside the four margins, in layout units; the page builders break pages by it.
QSize printableSizeUnits(const PrintJob &job);

} // namespace rt::print
