#pragma once

#include <functional>

class QKeyEvent;

namespace rt {

// Windows virtual-key codes used by the system.
namespace vk {
constexpr int Tab = 9, Enter = 13, Shift = 16, PageUp = 33, PageDown = 34, Left = 37, Up = 38, Right = 39, Down = 40;
}

// keybd_event: a synthesised keystroke posted to the focused widget and delivered after the current
// handler returns, so it acts on the focus the handler leaves. Shift is tracked across calls.
void keybd_event(int bvk, int bscan, int dwflags, int dwextrainfo);

// Tests see each call in order.
using KeybdRecorder = std::function<void(int bvk, int bscan, int dwflags, int dwextrainfo)>;
void setKeybdRecorder(KeybdRecorder recorder);

// Number of keybd_event calls made so far (a key handler that synthesised keys consumes its key).
unsigned long keybdEventCount();

int virtualKey(const QKeyEvent *event);   // Qt key -> Windows virtual-key code, 0 when none

} // namespace rt
