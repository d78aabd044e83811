#include "runtime/ui/application.h"

#include "runtime/ui/controls.h"
#include "runtime/ui/windowmanager.h"

#include <QApplication>
#include <QEventLoop>
#include <QLibraryInfo>
#include <QScreen>
#include <QTranslator>

#include <memory>

namespace rt {

namespace {

QString g_name;
DisplayReader g_displayReader;

bool readScreen(int *width, int *height)
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    const QSize size = screen->size();
    if (size.isEmpty())
        return false;
    if (width)
        *width = size.width();
    if (height)
        *height = size.height();
    return true;
}

} // namespace

void setApplicationName(const QString &name)
{
    g_name = name;
    if (QCoreApplication::instance())
        QCoreApplication::setApplicationName(name);
}

QString applicationName()
{
    return g_name;
}

void endApplication()
{
    WindowManager &wm = WindowManager::instance();
    if (wm.ending)
        return;
    wm.ending = true;
    wm.endAll();
}

bool isEnding()
{
    return WindowManager::instance().ending;
}

int exec()
{
    WindowManager &wm = WindowManager::instance();
    if (wm.ending || wm.mainLoop || wm.windows({}).isEmpty())
        return 0;
    QEventLoop loop;
    wm.mainLoop = &loop;
    const int code = loop.exec();
    wm.mainLoop = nullptr;
    return code;
}

void resetApplication()
{
    WindowManager::instance().ending = false;
}

bool readDisplayEnvironment(int *width, int *height)
{
    return g_displayReader ? g_displayReader(width, height) : readScreen(width, height);
}

void setDisplayReader(DisplayReader reader)
{
    g_displayReader = std::move(reader);
}

void applyDefaultFont()
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::setFont(font(QStringLiteral("宋体"), 9));
}

bool loadQtTranslations(const QString &folder)
{
    auto *app = QCoreApplication::instance();
    if (!app)
        return false;
    const QString from = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    auto translator = std::make_unique<QTranslator>(app);
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), from))
        return false;
    QCoreApplication::installTranslator(translator.release());
    return true;
}

} // namespace rt
