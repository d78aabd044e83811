/*
 * Waits for painting, grabs the screen under X11 or the widget elsewhere, and saves the picture in
 * the chosen folder.
 */
#include "screenshot.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>

namespace screenshot {

QString folder()
{
    const QString dir = qEnvironmentVariable("QORVI_SCREENSHOT_DIR");
    // QDir of an empty path is the current directory, so the empty case is answered first.
    return dir.isEmpty() ? QString() : QDir(dir).absolutePath();
}

bool shoot(QWidget *window, const QString &folder, const QString &name, const QRect &area)
{
    if (folder.isEmpty())
        return true;
    QTest::qWait(300); // let the last paint reach the screen
    const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");
    QPixmap shot = x11 ? QGuiApplication::primaryScreen()->grabWindow(0) : window->grab();
    // area is in screen pixels, so it does not cut a widget's own grab.
    if (x11 && area.isValid())
        shot = shot.copy(area);
    return shot.save(QDir(folder).filePath(name));
}

} // namespace screenshot
