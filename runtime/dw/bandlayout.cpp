/*
 * Turns one band of a report definition into a list of objects ready to draw, each with box, text,
 * font and alignment. The caller supplies the text of columns and computed fields through a
 * callback, so the layout itself needs no row data.
 */
#include "bandlayout.h"

#include "runtime/ui/controls.h"

namespace rt::dw {

QFont objectFont(const Object &o)
{
    return rt::font(o.fontFace, o.fontPoints, o.bold, o.italic, o.underline);
}

Qt::Alignment alignmentOf(const Object &o)
{
    // Values other than 1 and 2 fall back to left.
    const Qt::Alignment h = o.alignment == 1 ? Qt::AlignRight : o.alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    return h | Qt::AlignVCenter;
}

int bandHeight(const Definition &d, Band b)
{
    switch (b) {
    case Band::Header:
        return d.headerHeight;
    case Band::Detail:
        return d.detailHeight;
    case Band::Summary:
        return d.summaryHeight;
    case Band::Footer:
        return d.footerHeight;
    }
    return 0;
}

std::vector<PlacedObject> layOutBand(
    const Definition &def, Band band, const std::function<QString(const Object &)> &textOf)
{
    std::vector<PlacedObject> placed;
    const int height = bandHeight(def, band);
    for (int i = 0; i < def.objects.size(); ++i) {
        const Object &o = def.objects[i];
        // In a band 80 high an object at y 80 is dropped, while one at 79 stays with its full
        // height, unclipped.
        if (o.band != band || !o.visible || o.y >= height)
            continue;
        PlacedObject p;
        // The position in def.objects, which differs from the position in the result once an
        // object is skipped.
        p.index = i;
        p.box = QRect(o.x, o.y, o.width, o.height);
        switch (o.kind) {
        case ObjectKind::Line:
            p.line = QLine(o.x, o.y, o.x2, o.y2);
            break;
        case ObjectKind::Rectangle:
        case ObjectKind::Picture:
            break;
        case ObjectKind::Text:
        case ObjectKind::Column:
        case ObjectKind::Compute:
            // Fixed text never reaches textOf.
            p.text = rt::symbolText(o.fontFace, o.kind == ObjectKind::Text ? o.text : textOf(o));
            p.font = objectFont(o);
            p.alignment = alignmentOf(o);
            break;
        }
        placed.push_back(std::move(p));
    }
    return placed;
}

} // namespace rt::dw
