/*
 * Turns synthesised keystrokes into Qt key events and translates between Windows virtual-key codes
 * and Qt keys. keybd_event() tells the recorder, counts the call, updates the Shift state and
 * queues deliver(), which finds the target widget only when the event loop runs it. virtualKey()
 * and qtKey() share one table for the named keys and work out letters, digits and function keys by
 * range.
 */
#include "runtime/ui/keyboard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace rt {

namespace {

KeybdRecorder g_recorder;
unsigned long g_count = 0;
bool g_shift = false;

constexpr char ownKeysProperty[] = "rt_ownKeys";
constexpr unsigned keyUp = 2; // KEYEVENTF_KEYUP

struct KeyPair
{
    int vk;
    int qt;
};

// Searched in both directions, so each code and each Qt key may stand here once; a second entry
// would never be found.
constexpr KeyPair keyTable[] = {
    { vk::Back, Qt::Key_Backspace },
    { vk::Tab, Qt::Key_Tab },
    { vk::Enter, Qt::Key_Return },
    { vk::Shift, Qt::Key_Shift },
    { vk::Control, Qt::Key_Control },
    { vk::Menu, Qt::Key_Alt },
    { vk::Escape, Qt::Key_Escape },
    { vk::Space, Qt::Key_Space },
    { vk::PageUp, Qt::Key_PageUp },
    { vk::PageDown, Qt::Key_PageDown },
    { vk::End, Qt::Key_End },
    { vk::Home, Qt::Key_Home },
    { vk::Left, Qt::Key_Left },
    { vk::Up, Qt::Key_Up },
    { vk::Right, Qt::Key_Right },
    { vk::Down, Qt::Key_Down },
    { vk::Insert, Qt::Key_Insert },
    { vk::Delete, Qt::Key_Delete },
};

// Delivered from the event loop, to whatever has the focus then.
void deliver(int bvk, bool release, bool shift)
{
    int key = qtKey(bvk);
    if (key == 0)
        return;
    QWidget *target = QApplication::focusWidget();
    // With no focused widget the active window gets the key; with no active window either, the key
    // is dropped.
    if (!target)
        target = QApplication::activeWindow();
    if (!target)
        return;
    Qt::KeyboardModifiers mods = shift ? Qt::ShiftModifier : Qt::NoModifier;
    if (key == Qt::Key_Shift)
        mods = release ? Qt::NoModifier : Qt::ShiftModifier;
    // Qt names Shift+Tab a key of its own.
    if (key == Qt::Key_Tab && shift)
        key = Qt::Key_Backtab;
    QKeyEvent event(release ? QEvent::KeyRelease : QEvent::KeyPress, key, mods, keyText(key, shift));
    // sendEvent() handles the event before it returns and takes no ownership, so the event can
    // live on the stack.
    QCoreApplication::sendEvent(target, &event);
}

} // namespace

QString keyText(int key, bool shift)
{
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return QStringLiteral("\t");
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QStringLiteral("\r");
    case Qt::Key_Space:
        return QStringLiteral(" ");
    case Qt::Key_Escape:
        return QString(QChar(27));
    case Qt::Key_Backspace:
        return QString(QChar(8));
    default:
        break;
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return QString(QChar(key));
    // Qt's letter keys have the codes of capital letters, and the small ones lie 32 higher: Key_A
    // is 65, and 97 is "a".
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return QString(QChar(shift ? key : key + 32));
    return {};
}

void keybd_event(int bvk, int bscan, int dwflags, int dwextrainfo)
{
    if (g_recorder)
        g_recorder(bvk, bscan, dwflags, dwextrainfo);
    ++g_count;
    // Only this bit of the flags is looked at: 0 is a press, 2 and 3 are releases.
    const bool release = (static_cast<unsigned>(dwflags) & keyUp) != 0;
    if (bvk == vk::Shift)
        g_shift = !release;
    // Copied now, because the queue runs later. For Shift down, Tab, Shift up called in one
    // handler, g_shift is already false when Tab is delivered, yet Tab must still arrive as
    // Shift+Tab.
    const bool shift = g_shift;
    // Without an application object nothing is delivered, but the recorder, the count and the
    // Shift state have already been served.
    if (QCoreApplication::instance())
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [bvk, release, shift] { deliver(bvk, release, shift); },
            Qt::QueuedConnection);
}

void setKeybdRecorder(KeybdRecorder recorder)
{
    g_recorder = std::move(recorder);
}

unsigned long keybdEventCount()
{
    return g_count;
}

bool isShiftDown()
{
    return g_shift;
}

int virtualKey(const QKeyEvent *event)
{
    if (!event)
        return 0;
    const int key = event->key();
    // Backtab and the keypad's Enter are not in the table and fold into Tab and Enter. The way
    // back is not symmetric: qtKey(vk::Enter) gives Key_Return.
    if (key == Qt::Key_Backtab)
        return vk::Tab;
    if (key == Qt::Key_Enter)
        return vk::Enter;
    for (const KeyPair &p : keyTable) {
        if (p.qt == key)
            return p.vk;
    }
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return key; // the same codes as ASCII
    // Both sides number the function keys without gaps: F3 is 112 + 2 = 114.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return vk::F1 + (key - Qt::Key_F1);
    return 0;
}

int qtKey(int bvk)
{
    for (const KeyPair &p : keyTable) {
        if (p.vk == bvk)
            return p.qt;
    }
    if ((bvk >= '0' && bvk <= '9') || (bvk >= 'A' && bvk <= 'Z'))
        return bvk;
    // Covers 112 to 135, F1 to F24; 136 gives 0.
    if (bvk >= vk::F1 && bvk < vk::F1 + 24)
        return Qt::Key_F1 + (bvk - vk::F1);
    return 0;
}

void setOwnKeyHandling(QWidget *control, bool on)
{
    if (control)
        control->setProperty(ownKeysProperty, on);
}

bool hasOwnKeyHandling(const QWidget *control)
{
    // A control never marked has no such property, and the invalid variant reads as false.
    return control && control->property(ownKeysProperty).toBool();
}

} // namespace rt
