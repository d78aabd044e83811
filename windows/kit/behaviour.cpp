#include "windows/kit/behaviour.h"

#include "runtime/ui/window.h"

#include <QVariant>
#include <QWidget>

namespace kit {

namespace {
constexpr char OwnsKeysProperty[] = "kit_ownsKeys";
}

Behaviour::Behaviour(QObject *carrier)
    : QObject(carrier)
    , m_carrier(carrier)
{
    if (carrier)
        carrier->installEventFilter(this);
}

rt::Window *Behaviour::windowOf(const QObject *object)
{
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
    if (control)
        control->setProperty(OwnsKeysProperty, on);
}

bool ownsKeys(const QWidget *control)
{
    return control && control->property(OwnsKeysProperty).toBool();
}

} // namespace kit
