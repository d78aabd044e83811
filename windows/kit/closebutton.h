#pragma once

#include "windows/kit/behaviour.h"

class QAbstractButton;

namespace kit {

// Close button: a click closes the window that holds the button. The window's close query runs first; when
// it keeps the window open, the click does nothing more.
class CloseButton : public Behaviour
{
    Q_OBJECT
public:
    explicit CloseButton(QAbstractButton *button);

    static long clicked(QWidget *button);
};

} // namespace kit
