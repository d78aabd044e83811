/*
 * Opens a window whose key-down handler turns Down and Up into synthesised Tab and Shift+Tab, then
 * checks how those keystrokes reach the focus, the recorder and the edits. Before a test, init()
 * opens a new window with the focus in e1 and installs a recorder that fills m_calls; cleanup()
 * undoes both. The window notes what its handler saw, so a test can tell the state inside the
 * handler from the state once the event loop has delivered the keystrokes. Focus moved by
 * synthesised keys is therefore awaited with QTRY_COMPARE. The last tests cover default and cancel
 * buttons and the mapping between Qt keys and virtual keys.
 */
#include "runtime/ui/controls.h"
#include "runtime/ui/keyboard.h"
#include "runtime/ui/window.h"
#include "support/typing.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

using namespace rt;

namespace {

struct Call
{
    int bvk, bscan, flags, extra;
    // Lets a whole recorded sequence be compared as a list, order included.
    bool operator==(const Call &) const = default;
};

// Arrow keys act as Tab and Shift+Tab by synthesised keystrokes, as the system's windows do it.
class NavWindow : public Window
{
    Q_OBJECT
public:
    NavWindow()
        : Window(QStringLiteral("w_nav"))
    {
        setDesignSize(1200, 800);
    }
    SingleLineEdit *e1 = nullptr, *e2 = nullptr, *e3 = nullptr;
    CommandButton *cb_ok = nullptr, *cb_cancel = nullptr;
    // Focus at the end of the latest key-down. A synthesised Tab runs the handler again and
    // overwrites it, so read it before the event loop delivers that Tab.
    QWidget *focusInHandler = nullptr;
    QList<int> keys;
    // Makes Down put the focus on e3 before it synthesises the Tab.
    bool jumpToLast = false;

    void create() override
    {
        // Made in another order than the tab numbers.
        e3 = make<SingleLineEdit>(this, { "e3", "", "", 100, 300, 400, 80, 30 });
        e1 = make<SingleLineEdit>(this, { "e1", "", "", 100, 100, 400, 80, 10 });
        e2 = make<SingleLineEdit>(this, { "e2", "", "", 100, 200, 400, 80, 20 });
        cb_ok = make<CommandButton>(this, { "cb_ok", "确定", "", 100, 400, 300, 100, 40 });
        cb_cancel = make<CommandButton>(this, { "cb_cancel", "取消", "", 500, 400, 300, 100, 50 });
        // Has to run once all controls exist: the chain then follows the tab numbers 10 to 50,
        // that is e1, e2, e3, cb_ok, cb_cancel.
        applyTabOrder(this);
    }
    long ue_keydown(int key, unsigned long) override
    {
        // Logged ahead of the branches, so keys that fall through are noted as well.
        keys << key;
        if (jumpToLast && key == vk::Down)
            e3->setFocus();
        if (key == vk::Down) {
            // The third argument tells press (0) from release (2).
            keybd_event(vk::Tab, 0, 0, 0);
            keybd_event(vk::Tab, 0, 2, 0);
        } else if (key == vk::Up) {
            // Shift must go down before Tab does, as the Tab press is what moves the focus; by the
            // Tab release Shift no longer matters.
            keybd_event(vk::Shift, 0, 0, 0);
            keybd_event(vk::Tab, 0, 0, 0);
            keybd_event(vk::Shift, 0, 2, 0);
            keybd_event(vk::Tab, 0, 2, 0);
        }
        focusInHandler = QApplication::focusWidget();
        // Served and unserved keys both return 0, so this value is not what keeps Down from the
        // edit while Left reaches it; the two differ in whether keybd_event was called.
        return 0;
    }
};

} // namespace

class tst_keyboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void recorderSeesEveryCall();
    void tabActsAfterTheHandler();
    void shiftTabGoesBack();
    void tabActsOnTheFocusTheHandlerLeaves();
    void synthesisedKeyIsConsumed();
    void controlWithItsOwnKeys();
    void defaultAndCancelButtons();
    void virtualKeys_data();
    void virtualKeys();

private:
    NavWindow *m_w = nullptr;
    QList<Call> m_calls;
};

void tst_keyboard::init()
{
    registerWindowClass(QStringLiteral("w_nav"), [] { return new NavWindow; });
    // The recorder holds this, so cleanup() replaces it with an empty one.
    setKeybdRecorder([this](int a, int b, int c, int d) { m_calls.append({ a, b, c, d }); });
    m_calls.clear();
    Window *w = nullptr;
    QCOMPARE(open(QStringLiteral("w_nav"), nullptr, &w), 1);
    m_w = static_cast<NavWindow *>(w);
    // A widget gets the keyboard focus only in an active window, so activation is awaited before
    // setFocus().
    QVERIFY(QTest::qWaitForWindowActive(m_w));
    m_w->e1->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), m_w->e1);
}

void tst_keyboard::cleanup()
{
    setKeybdRecorder({});
    // Null when open() failed in init().
    if (m_w)
        m_w->closeWindow();
    // Destroys the closed window now, so that it is gone before the next init() opens another.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_w = nullptr;
}

void tst_keyboard::recorderSeesEveryCall()
{
    // The count runs on across tests, so the difference is checked: Up makes four calls.
    const unsigned long before = keybdEventCount();
    typing::press(m_w->e1, Qt::Key_Up);
    QCOMPARE(keybdEventCount(), before + 4);
    // Shift goes up before Tab does.
    QCOMPARE(m_calls, (QList<Call> { { 16, 0, 0, 0 }, { 9, 0, 0, 0 }, { 16, 0, 2, 0 }, { 9, 0, 2, 0 } }));
    // The Shift release is delivered here; Shift must not stay down for later keys.
    QCoreApplication::processEvents();
    QVERIFY(!isShiftDown());
}

void tst_keyboard::tabActsAfterTheHandler()
{
    typing::press(m_w->e1, Qt::Key_Down);
    // Still where it was while the handler ran; moved once the loop has delivered the keystrokes.
    QCOMPARE(m_w->focusInHandler, m_w->e1);
    QCOMPARE(QApplication::focusWidget(), m_w->e1);
    QTRY_COMPARE(QApplication::focusWidget(), m_w->e2);
    // The synthesised Tab reached the window's key-down too, and fell through.
    QCOMPARE(m_w->keys, (QList<int> { vk::Down, vk::Tab }));
    typing::press(m_w->e2, Qt::Key_Down);
    QTRY_COMPARE(QApplication::focusWidget(), m_w->e3);
    typing::press(m_w->e3, Qt::Key_Down);
    QTRY_COMPARE(QApplication::focusWidget(), m_w->cb_ok);
}

void tst_keyboard::shiftTabGoesBack()
{
    m_w->e3->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), m_w->e3);
    typing::press(m_w->e3, Qt::Key_Up);
    QTRY_COMPARE(QApplication::focusWidget(), m_w->e2);
    typing::press(m_w->e2, Qt::Key_Up);
    QTRY_COMPARE(QApplication::focusWidget(), m_w->e1);
}

void tst_keyboard::tabActsOnTheFocusTheHandlerLeaves()
{
    m_w->jumpToLast = true;
    // The handler moves the focus to e3 (30) at once, and the queued Tab then goes on to cb_ok
    // (40).
    typing::press(m_w->e1, Qt::Key_Down);
    QTRY_COMPARE(QApplication::focusWidget(), m_w->cb_ok); // the one after e3, not after e1
}

void tst_keyboard::synthesisedKeyIsConsumed()
{
    m_w->e1->setText(QStringLiteral("ab"));
    // With the caret between the letters, Left has a place to go: from 1 to 0.
    m_w->e1->setCursorPosition(1);
    int ownKeys = 0;
    connect(m_w->e1, &SingleLineEdit::keydown, this, [&] { ++ownKeys; });
    typing::press(m_w->e1, Qt::Key_Down); // served: the edit never sees it
    QCOMPARE(ownKeys, 0);
    m_w->e1->setFocus();
    typing::press(m_w->e1, Qt::Key_Left); // not served: the caret moves
    QCOMPARE(ownKeys, 1);
    QCOMPARE(m_w->e1->cursorPosition(), 0);
}

void tst_keyboard::controlWithItsOwnKeys()
{
    // Keys of such a control bypass ue_keydown, so neither the window's log nor the recorder sees
    // Down.
    setOwnKeyHandling(m_w->e1);
    typing::press(m_w->e1, Qt::Key_Down);
    QVERIFY(m_w->keys.isEmpty());
    QVERIFY(m_calls.isEmpty());
    setOwnKeyHandling(m_w->e1, false);
}

void tst_keyboard::defaultAndCancelButtons()
{
    int ok = 0, cancel = 0;
    connect(m_w->cb_ok, &QPushButton::clicked, this, [&] { ++ok; });
    connect(m_w->cb_cancel, &QPushButton::clicked, this, [&] { ++cancel; });
    typing::press(m_w->e1, Qt::Key_Return);
    QCOMPARE(ok, 0); // no default button yet
    m_w->cb_ok->setDefault(true);
    m_w->cb_cancel->setCancel(true);
    typing::press(m_w->e1, Qt::Key_Return);
    QCOMPARE(ok, 1);
    typing::press(m_w->e1, Qt::Key_Escape);
    QCOMPARE(cancel, 1);
    // Enter on another button is that button's, not the default's.
    m_w->cb_cancel->setFocus();
    typing::press(m_w->cb_cancel, Qt::Key_Return);
    QCOMPARE(ok, 1);
    // A disabled default button is not clicked by Enter: the count stays at 1.
    m_w->cb_ok->setEnabled(false);
    typing::press(m_w->e1, Qt::Key_Return);
    QCOMPARE(ok, 1);
}

void tst_keyboard::virtualKeys_data()
{
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<int>("vk");
    QTest::newRow("Tab") << int(Qt::Key_Tab) << 9;
    // Shares 9 with Tab, as keypad Enter shares 13 with Return; the way back from these codes is
    // not unique.
    QTest::newRow("Backtab") << int(Qt::Key_Backtab) << 9;
    QTest::newRow("Return") << int(Qt::Key_Return) << 13;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << 13;
    QTest::newRow("Shift") << int(Qt::Key_Shift) << 16;
    QTest::newRow("Page Up") << int(Qt::Key_PageUp) << 33;
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << 34;
    QTest::newRow("Left") << int(Qt::Key_Left) << 37;
    QTest::newRow("Up") << int(Qt::Key_Up) << 38;
    QTest::newRow("Right") << int(Qt::Key_Right) << 39;
    QTest::newRow("Down") << int(Qt::Key_Down) << 40;
    QTest::newRow("A") << int(Qt::Key_A) << 65;
    QTest::newRow("7") << int(Qt::Key_7) << 55;
    QTest::newRow("F1") << int(Qt::Key_F1) << 112;
    // An event that carries no key code maps to 0, no virtual key.
    QTest::newRow("text only") << 0 << 0;
}

void tst_keyboard::virtualKeys()
{
    QFETCH(int, qtKey);
    QFETCH(int, vk);
    QKeyEvent e(QEvent::KeyPress, qtKey, Qt::NoModifier);
    QCOMPARE(virtualKey(&e), vk);
    // The reverse gives Tab for 9 and Return for 13, so Backtab and keypad Enter are left out. The
    // rt:: is needed because the fetched qtKey hides the function.
    if (vk != 0 && qtKey != Qt::Key_Backtab && qtKey != Qt::Key_Enter)
        QCOMPARE(rt::qtKey(vk), qtKey);
}

QTEST_MAIN(tst_keyboard)
#include "tst_keyboard.moc"
