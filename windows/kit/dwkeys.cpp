#include "windows/kit/dwkeys.h"

#include "runtime/dw/control.h"
#include "runtime/ui/keyboard.h"
#include "windows/kit/keynavigation.h"

#include <QApplication>
#include <QKeyEvent>

namespace kit {

DwKeys::DwKeys(rt::dw::Control *dw, std::function<long()> ue_enterkey)
    : Behaviour(dw)
    , m_enterKey(std::move(ue_enterkey))
{
    setOwnsKeys(dw);
    // The keys go to the field editor that has the focus inside the data window: watch them on their way there.
    qApp->installEventFilter(this);
}

bool DwKeys::serves(int key)
{
    return key == rt::vk::Down || key == rt::vk::PageDown || key == rt::vk::Up || key == rt::vk::PageUp;
}

long DwKeys::ue_keydown(int key, unsigned long)
{
    switch (key) {
    case rt::vk::Down:
    case rt::vk::PageDown:
        KeyNavigation::tabSequence();
        break;
    case rt::vk::Up:
    case rt::vk::PageUp:
        KeyNavigation::shiftTabSequence();
        break;
    default:
        break;
    }
    return 0;
}

bool DwKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    auto *dw = qobject_cast<QWidget *>(carrier());
    if (!widget || !dw || widget != QApplication::focusWidget() || !(widget == dw || dw->isAncestorOf(widget)))
        return false;
    const int key = rt::virtualKey(static_cast<QKeyEvent *>(event));
    if (key == rt::vk::Enter && m_enterKey)
        return m_enterKey() == 1;
    if (!serves(key))
        return false;
    ue_keydown(key);
    // The synthesised keystrokes do the moving; the data window does not also move its row for the key.
    return true;
}

} // namespace kit
