#include "windows/kit/keynavigation.h"

#include "runtime/ui/keyboard.h"
#include "runtime/ui/window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

namespace kit {

namespace {
constexpr int KeyUp = 2; // keybd_event flag: release
}

KeyNavigation::KeyNavigation(rt::Window *window, Arrows arrows)
    : Behaviour(window)
    , m_arrows(arrows)
{
    // Keys go to the focused control, not to the window: watch them on their way there.
    qApp->installEventFilter(this);
}

bool KeyNavigation::serves(int key, Arrows arrows)
{
    switch (key) {
    case rt::vk::Enter:
    case rt::vk::PageUp:
    case rt::vk::PageDown:
    case rt::vk::Up:
    case rt::vk::Down:
        return true;
    case rt::vk::Left:
    case rt::vk::Right:
        return arrows == AllArrows;
    default:
        return false;
    }
}

void KeyNavigation::tabSequence()
{
    rt::keybd_event(rt::vk::Tab, 0, 0, 0);
    rt::keybd_event(rt::vk::Tab, 0, KeyUp, 0);
}

void KeyNavigation::shiftTabSequence()
{
    // Shift goes up before Tab does.
    rt::keybd_event(rt::vk::Shift, 0, 0, 0);
    rt::keybd_event(rt::vk::Tab, 0, 0, 0);
    rt::keybd_event(rt::vk::Shift, 0, KeyUp, 0);
    rt::keybd_event(rt::vk::Tab, 0, KeyUp, 0);
}

long KeyNavigation::keydown(int key, Arrows arrows)
{
    if (!serves(key, arrows))
        return 0;
    switch (key) {
    case rt::vk::Right:
    case rt::vk::Down:
    case rt::vk::PageDown:
        tabSequence();
        break;
    case rt::vk::Left:
    case rt::vk::Up:
    case rt::vk::PageUp:
        shiftTabSequence();
        break;
    case rt::vk::Enter: {
        QWidget *cb_control = QApplication::focusWidget();
        if (qobject_cast<QRadioButton *>(cb_control))
            tabSequence();
        else if (auto *button = qobject_cast<QPushButton *>(cb_control))
            button->click();
        break;
    }
    default:
        break;
    }
    return 0;
}

bool KeyNavigation::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    // Only the key's first delivery, to the focused control; a key the control passes on to its parents
    // is the same keystroke.
    if (!widget || widget != QApplication::focusWidget() || windowOf(widget) != carrier())
        return false;
    for (QWidget *w = widget; w && w != carrier(); w = w->parentWidget())
        if (ownsKeys(w))
            return false;
    const int key = rt::virtualKey(static_cast<QKeyEvent *>(event));
    if (!serves(key, m_arrows))
        return false;
    // An Enter that finds neither kind goes on to the control, whose own Enter handling may want it.
    const bool acts
        = key != rt::vk::Enter || qobject_cast<QRadioButton *>(widget) || qobject_cast<QPushButton *>(widget);
    keydown(key, m_arrows);
    // A served key ends here: the synthesised keystrokes do the moving, and a pressed button is pressed once.
    return acts;
}

} // namespace kit
