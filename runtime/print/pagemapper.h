#pragma once

#include <QLine>
#include <QLineF>
#include <QPointF>
#include <QRect>
#include <QRectF>

namespace rt::print {

// Layout units per inch on paper: 7/32 px across and 1/4 px down at 96 DPI.
constexpr double unitsPerInchX = 96.0 * 32.0 / 7.0; // 438.857...
constexpr double unitsPerInchY = 96.0 * 4.0; // 384

// Maps layout units of a page onto a device whose origin is the paper's top-left corner: a layout point (x, y)
// lands at ((left + x) / unitsPerInchX in, (top + y) / unitsPerInchY in), so the margins are layout units too.
class PageMapper
{
public:
    PageMapper(double deviceDpiX, double deviceDpiY, int marginLeft, int marginTop);

    QPointF point(const QPoint &p) const;
    QPointF point(double x, double y) const;
    QRectF rect(const QRect &r) const;
    QLineF line(const QLine &l) const;
    // A pen width given in vertical layout units; 0 stays 0 (the device's thinnest line).
    double penWidth(int units) const;

private:
    double m_scaleX;
    double m_scaleY;
    int m_left;
    int m_top;
};

} // namespace rt::print
