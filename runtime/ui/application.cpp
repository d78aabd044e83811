/*
 * Runs the application's event loop and its ending, and answers questions about the display. The
 * loop pointer and the ending flag live in the shared WindowManager: exec() publishes its loop
 * there while it runs, and endApplication() sets the flag, after which exec() returns 0 at once
 * until resetApplication() clears it. Screen size comes from a replaceable reader, with Qt's
 * primary screen as the fallback.
 */
#include "runtime/ui/application.h"

#include "runtime/ui/controls.h"
#include "runtime/ui/windowmanager.h"

#include <QApplication>
#include <QEventLoop>
#include <QLibraryInfo>
#include <QScreen>
#include <QTranslator>

#include <memory>

#if defined(QORVI_HAVE_XCB)
#include <QGuiApplication>
#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace rt {

namespace {

#if defined(QORVI_HAVE_XCB)
// The X screen Qt draws on: the number after the display's dot (":0.1"), 0 without one.
int xScreenNumber()
{
    const QByteArray display = qgetenv("DISPLAY");
    const qsizetype colon = display.lastIndexOf(':');
    // Searching from the last colon skips dots in a host name: "a.b:0.1" gives 1, "a.b:0" gives 0.
    const qsizetype dot = display.indexOf('.', colon < 0 ? 0 : colon);
    return dot < 0 ? 0 : display.mid(dot + 1).toInt();
}
#endif

DisplayReader g_displayReader;

bool readScreen(int *width, int *height)
{
    // QScreen needs a GUI application; without one the outputs stay untouched, as on every false
    // return here.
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
    if (QCoreApplication::instance())
        QCoreApplication::setApplicationName(name);
}

void endApplication()
{
    WindowManager &wm = WindowManager::instance();
    if (wm.ending)
        return;
    // Set before endAll(), so a call made again while windows are ending returns at the check
    // above.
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
    // The loop lives on this stack frame, so the shared pointer must not outlive it.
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

bool hasWindowManager()
{
    // Only xcb is asked for a selection owner; other platforms count as managed, except offscreen.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return QGuiApplication::platformName() != QLatin1String("offscreen");
    return xSelectionOwned("WM_S");
}

bool xSelectionOwned(const QByteArray &prefix)
{
#if defined(QORVI_HAVE_XCB)
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    if (!c)
        return false;
    const QByteArray name = prefix + QByteArray::number(xScreenNumber());
    // The 1 asks for an existing atom only: if nobody has interned, say, "WM_S0", the reply is
    // none and no owner is looked up.
    xcb_intern_atom_reply_t *atom
        = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, quint16(name.size()), name.constData()), nullptr);
    bool owned = false;
    if (atom && atom->atom != XCB_ATOM_NONE) {
        xcb_get_selection_owner_reply_t *owner
            = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr);
        owned = owner && owner->owner != XCB_WINDOW_NONE;
        free(owner);
    }
    free(atom);
    return owned;
#else
    Q_UNUSED(prefix);
    return false;
#endif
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
    // A failed load deletes the translator here; after release() its parent, the application, owns
    // it.
    auto translator = std::make_unique<QTranslator>(app);
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), from))
        return false;
    QCoreApplication::installTranslator(translator.release());
    return true;
}

} // namespace rt
