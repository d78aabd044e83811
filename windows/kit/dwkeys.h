#pragma once

#include "windows/kit/behaviour.h"

#include <functional>

namespace rt::dw {
class Control;
}

namespace kit {

// Arrow keys in a data window: Down and Page Down act as Tab, Up and Page Up as Shift+Tab, through synthesised
// keystrokes (keybd_event), so the focus moves to the data window's next or previous field as Tab moves it.
// Every other key (Enter, Left, Right ...) goes on to the data window untouched, and the window's own key
// navigation never sees a key pressed inside it. A window whose data window takes Enter itself (its
// ue_enterkey) passes that handler: its result 1 means the key is handled and the data window does nothing more.
//
//     kit::attach<kit::DwKeys>(dw_show);
//     kit::attach<kit::DwKeys>(dw_query, [this] { return dw_query_ue_enterkey(); });
class DwKeys : public Behaviour
{
    Q_OBJECT
public:
    explicit DwKeys(rt::dw::Control *dw, std::function<long()> ue_enterkey = {});

    // The handler body: `key` a Windows virtual-key code; the flags are not read. Returns the default 0.
    static long ue_keydown(int key, unsigned long keyflags = 0);
    static bool serves(int key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<long()> m_enterKey;
};

} // namespace kit
