/*
 * Makes each behaviour a child and event filter of its carrier, then routes the carrier's events
 * to the virtual filter(), which by default consumes nothing. The key-ownership mark is kept by
 * the runtime.
 */
#include "windows/kit/behaviour.h"

#include "runtime/ui/keyboard.h"
#include "runtime/ui/window.h"

#include <QWidget>

namespace kit {

Behaviour::Behaviour(QObject *carrier)
    : QObject(carrier)
    , m_carrier(carrier)
{
    if (carrier)
        carrier->installEventFilter(this);
}

rt::Window *Behaviour::windowOf(const QObject *object)
{
    // Starts at the object itself, so a window yields itself; a null object yields nullptr.
    for (QObject *o = const_cast<QObject *>(object); o; o = o->parent())
        if (auto *w = qobject_cast<rt::Window *>(o))
            return w;
    return nullptr;
}

bool Behaviour::filter(QEvent *)
{
    return false;
}

bool Behaviour::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_carrier)
        return filter(event);
    return false;
}

void setOwnsKeys(QWidget *control, bool on)
{
    // One mark for the runtime's window key-down and the kit's navigation alike.
    rt::setOwnKeyHandling(control, on);
}

bool ownsKeys(const QWidget *control)
{
    return rt::hasOwnKeyHandling(control);
}

} // namespace kit
