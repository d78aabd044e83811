#include "windows/kit/tooltiprelay.h"

#include "globals/globals.h"
#include "runtime/ui/window.h"
#include "shared/objects/uo_tooltip.h"

#include <QMouseEvent>
#include <QWidget>

namespace kit {

namespace {

// The mouse-key flags of a mouse-move message.
qulonglong mouseKeyFlags(const QMouseEvent *e)
{
    qulonglong flags = 0;
    if (e->buttons() & Qt::LeftButton)
        flags |= 0x0001;
    if (e->buttons() & Qt::RightButton)
        flags |= 0x0002;
    if (e->modifiers() & Qt::ShiftModifier)
        flags |= 0x0004;
    if (e->modifiers() & Qt::ControlModifier)
        flags |= 0x0008;
    if (e->buttons() & Qt::MiddleButton)
        flags |= 0x0010;
    return flags;
}

void installOnTree(QWidget *widget, QObject *filter)
{
    widget->setMouseTracking(true);
    widget->installEventFilter(filter);
    for (QWidget *child : widget->findChildren<QWidget *>())
        if (!child->isWindow()) {
            child->setMouseTracking(true);
            child->installEventFilter(filter);
        }
}

} // namespace

TooltipRelay::TooltipRelay(QWidget *control, uo_tooltip *tooltip)
    : Behaviour(control)
    , m_tooltip(tooltip)
{
    // A compound control (a list with its viewport) gets its moves on its inner parts too.
    if (control)
        installOnTree(control, this);
}

long TooltipRelay::ue_mousemove(QWidget *control, uo_tooltip *tooltip)
{
    if (gs_tooltip == QLatin1String("1") && tooltip)
        tooltip->of_relaymsg(control);
    return 0;
}

bool TooltipRelay::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseMove)
        return false;
    auto *control = qobject_cast<QWidget *>(carrier());
    auto *part = qobject_cast<QWidget *>(watched);
    if (!control || !part)
        return false;
    const auto *e = static_cast<QMouseEvent *>(event);
    const QPoint pos = part == control ? e->position().toPoint() : part->mapTo(control, e->position().toPoint());
    // The message's parameters, as the window message carries them: key flags; x and y packed in 16 bits each.
    rt::Message &m = rt::message();
    m.wordParm = mouseKeyFlags(e);
    m.longParm = qlonglong((quint32(quint16(pos.y())) << 16) | quint16(pos.x()));
    ue_mousemove(control, m_tooltip);
    return false;
}

} // namespace kit
