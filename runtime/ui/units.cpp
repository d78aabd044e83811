#include "runtime/ui/units.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace rt::units {

namespace {

// Logical DPI over 96: the layout was drawn for a 96 DPI screen.
double scale()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            const double dpi = screen->logicalDotsPerInchX();
            if (dpi > 0)
                return dpi / 96.0;
        }
    }
    return 1.0;
}

int roundToInt(double v)
{
    return static_cast<int>(std::lround(v));
}

} // namespace

int toPixelsX(int units)
{
    return roundToInt(units * 7.0 / 32.0 * scale());
}

int toPixelsY(int units)
{
    return roundToInt(units / 4.0 * scale());
}

int toUnitsX(int pixels)
{
    return roundToInt(pixels * 32.0 / 7.0 / scale());
}

int toUnitsY(int pixels)
{
    return roundToInt(pixels * 4.0 / scale());
}

QRect toPixels(int x, int y, int width, int height)
{
    // Edges are converted, not the size, so that adjacent controls stay adjacent.
    const int left = toPixelsX(x);
    const int top = toPixelsY(y);
    return QRect(left, top, toPixelsX(x + width) - left, toPixelsY(y + height) - top);
}

} // namespace rt::units
