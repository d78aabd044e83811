#pragma once

#include <QString>

#include <functional>

class QKeyEvent;
class QWidget;

namespace rt {

// Windows virtual-key codes used by the system.
namespace vk {
constexpr int Back = 8, Tab = 9, Enter = 13, Shift = 16, Control = 17, Menu = 18, Escape = 27, Space = 32, PageUp = 33,
              PageDown = 34, End = 35, Home = 36, Left = 37, Up = 38, Right = 39, Down = 40, Insert = 45, Delete = 46,
              F1 = 112;
}

// keybd_event: a synthesised keystroke posted to the focused widget and delivered after the current
// handler returns, so it acts on the focus the handler leaves. Shift is tracked across calls.
void keybd_event(int bvk, int bscan, int dwflags, int dwextrainfo);

// Tests see each call in order.
using KeybdRecorder = std::function<void(int bvk, int bscan, int dwflags, int dwextrainfo)>;
void setKeybdRecorder(KeybdRecorder recorder);

// Number of keybd_event calls made so far (a key handler that synthesised keys consumes its key).
unsigned long keybdEventCount();

int virtualKey(const QKeyEvent *event); // Qt key -> Windows virtual-key code, 0 when none
int qtKey(int bvk); // Windows virtual-key code -> Qt key, 0 when none
QString keyText(int key, bool shift); // the text a Qt key types, empty for a key that types none
bool isShiftDown(); // Shift as the synthesised keystrokes left it

// A control whose own key handler serves its keys (a data window's arrow keys): the window's
// ue_keydown does not see keys pressed in it.
void setOwnKeyHandling(QWidget *control, bool on = true);
bool hasOwnKeyHandling(const QWidget *control);

} // namespace rt
