#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLine>
#include <QRect>
#include <QString>
#include <QVector>

// What a print layout draws, in layout units of the page (origin: the top-left corner of the printable area, i.e.
// inside the left and top margins). Builders (data-window print views, tests) fill it; the print engine maps it onto
// the paper. Plain values so a layout can be built, compared and inspected without a printer.
namespace rt::print {

struct TextItem
{
    QRect box; // layout units
    QString text;
    QFont font; // point size as the layout gives it; points stay points on paper
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    QColor color = Qt::black;
};

struct LineItem
{
    QLine line; // layout units
    int width = 0; // pen width in vertical layout units; 0 = thinnest
    QColor color = Qt::black;
    Qt::PenStyle style = Qt::SolidLine;
};

struct RectItem
{
    QRect box; // layout units
    int width = 0; // pen width as for LineItem
    QColor color = Qt::black; // outline; Qt::transparent for none
    QColor fill = Qt::transparent; // Qt::transparent for no fill
};

struct PictureItem
{
    QRect box; // layout units; the image is scaled into it
    QImage image;
};

// One page's items in drawing order kinds: rectangles, pictures, lines, then texts on top.
struct Page
{
    QVector<RectItem> rects;
    QVector<PictureItem> pictures;
    QVector<LineItem> lines;
    QVector<TextItem> texts;

    bool isEmpty() const { return rects.isEmpty() && pictures.isEmpty() && lines.isEmpty() && texts.isEmpty(); }
};

// A document of one or more pages. It always has a current page; the add* calls append to it.
class DisplayList
{
public:
    DisplayList()
        : m_pages(1)
    {
    }

    void newPage() { m_pages.append(Page()); }

    void addText(const TextItem &item) { m_pages.last().texts.append(item); }
    void addText(const QRect &box, const QString &text, const QFont &font,
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop)
    {
        addText(TextItem { box, text, font, alignment, Qt::black });
    }
    void addLine(const LineItem &item) { m_pages.last().lines.append(item); }
    void addLine(const QLine &line, int width = 0) { addLine(LineItem { line, width, Qt::black, Qt::SolidLine }); }
    void addRect(const RectItem &item) { m_pages.last().rects.append(item); }
    void addPicture(const PictureItem &item) { m_pages.last().pictures.append(item); }
    void addPicture(const QRect &box, const QImage &image) { addPicture(PictureItem { box, image }); }

    int pageCount() const { return int(m_pages.size()); }
    const Page &page(int index) const { return m_pages.at(index); }
    Page &page(int index) { return m_pages[index]; }
    const QVector<Page> &pages() const { return m_pages; }

private:
    QVector<Page> m_pages;
};

} // namespace rt::print
