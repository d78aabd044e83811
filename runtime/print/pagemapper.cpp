#include "runtime/print/pagemapper.h"

namespace rt::print {

PageMapper::PageMapper(double deviceDpiX, double deviceDpiY, int marginLeft, int marginTop)
    : m_scaleX(deviceDpiX / unitsPerInchX)
    , m_scaleY(deviceDpiY / unitsPerInchY)
    , m_left(marginLeft)
    , m_top(marginTop)
{
}

QPointF PageMapper::point(double x, double y) const
{
    return QPointF((m_left + x) * m_scaleX, (m_top + y) * m_scaleY);
}

QPointF PageMapper::point(const QPoint &p) const
{
    return point(p.x(), p.y());
}

QRectF PageMapper::rect(const QRect &r) const
{
    // QRect's right() is one short of x + width; the box on paper spans the whole width.
    return QRectF(point(r.x(), r.y()), point(double(r.x()) + r.width(), double(r.y()) + r.height()));
}

QLineF PageMapper::line(const QLine &l) const
{
    return QLineF(point(l.p1()), point(l.p2()));
}

double PageMapper::penWidth(int units) const
{
    return units <= 0 ? 0.0 : units * m_scaleY;
}

} // namespace rt::print
