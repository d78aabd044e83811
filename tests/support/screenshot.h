#pragma once

#include <QRect>
#include <QString>

class QWidget;

namespace screenshot {

// The folder QORVI_SCREENSHOT_DIR names, made absolute now (tests later change the current directory);
// empty when no pictures are wanted.
QString folder();

// Saves a picture of the window as `name` in `folder` (nothing when `folder` is empty): under a real X server
// the whole screen, decorations and windows behind included, or the part `area` (screen pixels) names.
// False when it cannot be saved.
bool shoot(QWidget *window, const QString &folder, const QString &name, const QRect &area = {});

} // namespace screenshot
