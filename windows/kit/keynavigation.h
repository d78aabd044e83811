#pragma once

#include "windows/kit/behaviour.h"

namespace kit {

// Key navigation of a window: the arrow and page keys act as Tab and Shift+Tab through synthesised
// keystrokes (keybd_event), so the focus moves along the window's tab order exactly as Tab moves it.
// Enter presses a focused command button; on a focused radio button it acts as Tab. Radio buttons are the
// Enter-as-Tab kind because no carrying window gives them an Enter handler of their own (the edits and
// edit masks that take Enter in these windows move the focus themselves), so one Enter never moves the
// focus twice.
//
// Attached to the window; it serves the keys of every control of the window except those inside a control
// whose keys a behaviour of its own serves (kit::setOwnsKeys). It reads only the key: not the modifiers,
// not gs_isenter.
class KeyNavigation : public Behaviour
{
    Q_OBJECT
public:
    enum Arrows
    {
        UpDown, // Up, Down, Page Up, Page Down: for windows with edits, whose caret keeps Left and Right
        AllArrows, // Left and Right too
    };

    KeyNavigation(rt::Window *window, Arrows arrows);
    Arrows arrows() const { return m_arrows; }

    // The handler body, for a window's ue_keydown: `key` a Windows virtual-key code. Returns the default 0.
    static long keydown(int key, Arrows arrows);
    // The two synthesised sequences.
    static void tabSequence();
    static void shiftTabSequence();

    // Whether the variant serves the key at all.
    static bool serves(int key, Arrows arrows);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Arrows m_arrows;
};

} // namespace kit
