/*
 * Puts pictures on menu items by matching their captions. One process-wide State holds the
 * pictures, the ties from caption to picture number and the window served. Ties and window may
 * come in either order: installing decorates the menus from the ties already made, and a new tie
 * redecorates the menus of the window already installed.
 */
#include "shared/objects/coolmenu_library.h"

#include "runtime/ui/menu.h"
#include "runtime/ui/toolbar.h"
#include "runtime/ui/window.h"

#include <QAction>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace coolmenu {

namespace {

// A picture's number is its index in icons; names runs parallel to it, so both must be appended to
// and cleared together.
struct State
{
    QStringList names;
    QList<QIcon> icons;
    QHash<QString, int> ids; // caption -> picture number
    QPointer<rt::Window> window;
    quint32 handle = 0;
    bool button = false;
    QString refused;
    QList<QMetaObject::Connection> hooks;
};

State &state()
{
    static State s;
    return s;
}

// Works down through submenus. A caption without a tie, or one tied to a number outside icons,
// keeps the icon it has.
void decorate(QMenu *menu)
{
    State &s = state();
    for (QAction *a : menu->actions()) {
        const auto it = s.ids.constFind(a->text());
        if (it != s.ids.constEnd() && *it >= 0 && *it < s.icons.size())
            a->setIcon(s.icons.at(*it));
        if (a->menu())
            decorate(a->menu());
    }
}

// Drops the aboutToShow hooks first, then clears the icons of items whose caption has a tie.
// Pictures and ties stay, so a later install can use them again.
void detach()
{
    State &s = state();
    for (const auto &c : std::as_const(s.hooks))
        QObject::disconnect(c);
    s.hooks.clear();
    if (s.window && s.window->menuBar()) {
        for (QMenu *m : s.window->menuBar()->findChildren<QMenu *>()) {
            for (QAction *a : m->actions()) {
                if (s.ids.contains(a->text()))
                    a->setIcon(QIcon());
            }
        }
    }
    s.window = nullptr;
    s.handle = 0;
}

} // namespace

// Returns the new picture's index, 0 for the first one. Names are not compared with earlier ones,
// so adding the same picture twice gives two numbers.
qint16 AddImage(QString &pictureName)
{
    State &s = state();
    if (!s.refused.isEmpty() && pictureName == s.refused)
        return -1;
    const QIcon icon = rt::stockIcon(pictureName);
    if (icon.isNull())
        return -1;
    s.names.append(pictureName);
    s.icons.append(icon);
    return qint16(s.names.size() - 1);
}

qint16 SetImageNameId(QString &menuText, quint16 imageId)
{
    State &s = state();
    s.ids.insert(menuText, imageId);
    if (s.window && s.window->menuBar()) {
        for (QMenu *m : s.window->menuBar()->findChildren<QMenu *>())
            decorate(m);
    }
    return 1;
}

void InstallCoolMenu(quint32 windowHandle)
{
    // Detaching first keeps a repeated install from hooking the same menu twice; a handle that
    // gives no rt::Window leaves the library detached.
    detach();
    State &s = state();
    auto *window = qobject_cast<rt::Window *>(rt::objectOfHandle(windowHandle));
    if (!window)
        return;
    s.window = window;
    s.handle = windowHandle;
    if (QMenuBar *bar = window->menuBar()) {
        // Drop-downs pick up the pictures each time they open, so items added later get theirs too.
        for (QMenu *m : bar->findChildren<QMenu *>()) {
            decorate(m);
            s.hooks.append(QObject::connect(m, &QMenu::aboutToShow, m, [m] { decorate(m); }));
        }
    }
}

void SetButtonOn(qint16 on)
{
    state().button = on != 0;
}

QStringList images()
{
    return state().names;
}

int imageIdOf(const QString &menuText)
{
    return state().ids.value(menuText, -1);
}

quint32 installedWindow()
{
    return state().handle;
}

bool buttonOn()
{
    return state().button;
}

void reset()
{
    // Must come before ids is cleared, because detach finds the items to strip by their captions
    // in ids.
    detach();
    State &s = state();
    s.names.clear();
    s.icons.clear();
    s.ids.clear();
    s.button = false;
    s.refused.clear();
}

void setRefused(const QString &pictureName)
{
    state().refused = pictureName;
}

} // namespace coolmenu
