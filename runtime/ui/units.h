#pragma once

#include <QRect>

// Layout units: 1 horizontal unit = 7/32 px and 1 vertical unit = 1/4 px at 96 DPI,
// scaled by the screen's logical DPI. The only place that converts.
namespace rt::units {

int toPixelsX(int units);
int toPixelsY(int units);
int toUnitsX(int pixels);
int toUnitsY(int pixels);
QRect toPixels(int x, int y, int width, int height);

} // namespace rt::units
