#pragma once

#include "definition.h"

#include <QFont>
#include <QLine>
#include <QRect>
#include <QString>
#include <functional>
#include <vector>

namespace rt::dw {

// One display object of a band where screen and paper both put it: layout units from the band's top-left corner.
struct PlacedObject
{
    int index = -1; // into the definition's objects
    QRect box;
    QLine line; // line objects
    QString text; // what a text, column or computed field shows, symbol faces mapped
    QFont font;
    Qt::Alignment alignment;
};

// The visible objects of `band` that start inside it, in drawing order; `textOf` gives a column's or a computed
// field's text. Screen and paper draw each text into its box with rt::print::paintText, so that it breaks, wraps
// and stands in its box alike on both.
std::vector<PlacedObject> layOutBand(
    const Definition &def, Band band, const std::function<QString(const Object &)> &textOf);

int bandHeight(const Definition &def, Band band);
QFont objectFont(const Object &o);
Qt::Alignment alignmentOf(const Object &o);

} // namespace rt::dw
