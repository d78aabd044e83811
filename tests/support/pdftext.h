#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

// A PDF read back with poppler's pdftotext -bbox: page sizes and every word with its box, in points.
struct PdfWord
{
    int page = 0;
    QString text;
    QRectF box;
};

struct PdfText
{
    bool ok = false;
    QString error;
    QList<QSizeF> pages;
    QList<PdfWord> words;

    static PdfText read(const QString &pdfPath);
    // The first word that starts with `text`, or nullptr.
    const PdfWord *find(const QString &text, int page = -1) const;
};
