/*
 * Connects a button's clicked signal to closeWindow() on the nearest window among its parents;
 * without such a window a click does nothing.
 */
#include "windows/kit/closebutton.h"

#include "runtime/ui/window.h"

#include <QAbstractButton>

namespace kit {

CloseButton::CloseButton(QAbstractButton *button)
    : Behaviour(button)
{
    if (button)
        connect(button, &QAbstractButton::clicked, this, [button] { clicked(button); });
}

long CloseButton::clicked(QWidget *button)
{
    if (rt::Window *window = windowOf(button))
        window->closeWindow();
    return 0;
}

} // namespace kit
