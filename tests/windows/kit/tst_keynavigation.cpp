/*
 * Checks that arrow, page and Enter keys pressed in a window move the focus by synthesised Tab
 * keystrokes, and that they do so only where they should. A recorder installed before each test
 * collects the synthesised calls in m_calls, so a test can compare both the keystrokes sent and
 * the control that ends up with the focus. Most checks go through an open window and real key
 * events, while handlerBody calls the key handler directly. Two variants are covered: one serves
 * Up and Down only, the other also Left and Right; the page keys work in both.
 */
#include "globals/globals.h"
#include "runtime/ui/application.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/keyboard.h"
#include "runtime/ui/window.h"
#include "windows/kit/keynavigation.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <tuple>

using Call = std::tuple<int, int, int, int>;
using Calls = QList<Call>;
// Lets a QVariant hold the list, which the test data columns and QFETCH depend on. It must stand
// at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(Calls)

namespace {

// A window of each kind of control that takes the focus: edits first, then a radio button, a check box and
// two buttons, in that tab order.
class w_kit_keys : public rt::Window
{
public:
    explicit w_kit_keys(kit::KeyNavigation::Arrows arrows)
        : rt::Window(QStringLiteral("w_kit_keys"))
        , m_arrows(arrows)
    {
        setDesignSize(1600, 1000);
    }
    void create() override
    {
        // The text "abc" gives the caret test three characters to move through. The rising last
        // numbers, 10 to 60, set the tab order, so cb_2 is the last stop and sle_1 the one after
        // it.
        sle_1 = rt::make<rt::SingleLineEdit>(this, { "sle_1", "abc", "", 50, 40, 500, 80, 10 });
        sle_2 = rt::make<rt::SingleLineEdit>(this, { "sle_2", "", "", 50, 140, 500, 80, 20 });
        rb_1 = rt::make<rt::RadioButton>(this, { "rb_1", "一", "", 50, 240, 500, 80, 30 });
        cbx_1 = rt::make<rt::CheckBox>(this, { "cbx_1", "二", "", 50, 340, 500, 80, 40 });
        cb_1 = rt::make<rt::CommandButton>(this, { "cb_1", "确定", "", 50, 440, 300, 100, 50 });
        cb_2 = rt::make<rt::CommandButton>(this, { "cb_2", "取消", "", 400, 440, 300, 100, 60 });
        rt::applyTabOrder(this);
        // Attached once to the window and not to each control, yet it has to serve keys pressed in
        // the controls inside it.
        kit::attach<kit::KeyNavigation>(this, m_arrows);
    }
    kit::KeyNavigation::Arrows m_arrows;
    rt::SingleLineEdit *sle_1 = nullptr, *sle_2 = nullptr;
    rt::RadioButton *rb_1 = nullptr;
    rt::CheckBox *cbx_1 = nullptr;
    rt::CommandButton *cb_1 = nullptr, *cb_2 = nullptr;
};

// In each entry the first number is the virtual key code, 9 for Tab, and a 2 in the third place
// marks the release. So Tab goes down and comes up.
const Calls tabCalls { { 9, 0, 0, 0 }, { 9, 0, 2, 0 } };
// 16 is Shift. It goes down before Tab, which makes the step go backwards, and comes up before Tab
// does. The lists are compared entry by entry, so another release order would fail.
const Calls shiftTabCalls { { 16, 0, 0, 0 }, { 9, 0, 0, 0 }, { 16, 0, 2, 0 }, { 9, 0, 2, 0 } };

} // namespace

class tst_keynavigation : public QObject
{
    Q_OBJECT
private:
    // A plain pointer that does not notice the window's end; cleanup resets it to null, and it
    // stays null in handlerBody, which opens no window.
    w_kit_keys *m_window = nullptr;
    Calls m_calls;

    // Finds a control by the object name used in the data rows; a misspelt name gives null.
    QWidget *control(const QString &name) const { return m_window->findChild<QWidget *>(name); }

    void openWindow(kit::KeyNavigation::Arrows arrows)
    {
        // Registered again at each opening, because the factory captures the variant that this
        // test wants.
        rt::registerWindowClass(QStringLiteral("w_kit_keys"), [arrows] { return new w_kit_keys(arrows); });
        rt::Window *opened = nullptr;
        QCOMPARE(rt::open(QStringLiteral("w_kit_keys"), nullptr, &opened), 1);
        m_window = static_cast<w_kit_keys *>(opened);
        QApplication::setActiveWindow(m_window);
        QVERIFY(QTest::qWaitForWindowActive(m_window));
    }

private Q_SLOTS:
    void init()
    {
        rt::resetApplication();
        resetGlobals();
        m_calls.clear();
        // The recorder only listens: moves() expects the recorded calls and the actual focus
        // change together. It captures this object, so cleanup has to take it out again.
        rt::setKeybdRecorder([this](int a, int b, int c, int d) { m_calls.append({ a, b, c, d }); });
    }
    void cleanup()
    {
        // Comes first so that closing the window can add nothing to m_calls.
        rt::setKeybdRecorder({});
        if (m_window)
            m_window->closeWindow();
        m_window = nullptr;
        QCoreApplication::processEvents();
    }

    void moves_data()
    {
        QTest::addColumn<bool>("allArrows");
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("to");
        QTest::addColumn<Calls>("calls");

        // These 12 rows hold for both variants and so make 24; the four rows after the loop cover
        // Left and Right, where the variants differ.
        for (bool all : { false, true }) {
            const char *v = all ? "all arrows" : "up/down";
            QTest::addRow("%s: Down = Tab", v) << all << "sle_1" << int(Qt::Key_Down) << 0 << "sle_2" << tabCalls;
            QTest::addRow("%s: PgDn = Tab", v) << all << "sle_2" << int(Qt::Key_PageDown) << 0 << "rb_1" << tabCalls;
            QTest::addRow("%s: Up = Shift+Tab", v)
                << all << "sle_2" << int(Qt::Key_Up) << 0 << "sle_1" << shiftTabCalls;
            QTest::addRow("%s: PgUp = Shift+Tab", v)
                << all << "cb_1" << int(Qt::Key_PageUp) << 0 << "cbx_1" << shiftTabCalls;
            // cb_2 has the highest tab position, 60, so the next stop is sle_1 at 10.
            QTest::addRow("%s: Down from the last wraps", v)
                << all << "cb_2" << int(Qt::Key_Down) << 0 << "sle_1" << tabCalls;
            QTest::addRow("%s: Ctrl+Down is Down", v)
                << all << "sle_1" << int(Qt::Key_Down) << int(Qt::ControlModifier) << "sle_2" << tabCalls;
            // Shift held by the user does not reverse the direction: the expected calls are those
            // of a plain Tab, and the focus goes on from rb_1 to cbx_1.
            QTest::addRow("%s: Shift+Down is Down", v)
                << all << "rb_1" << int(Qt::Key_Down) << int(Qt::ShiftModifier) << "cbx_1" << tabCalls;
            QTest::addRow("%s: Enter on a radio button = Tab", v)
                << all << "rb_1" << int(Qt::Key_Return) << 0 << "cbx_1" << tabCalls;
            QTest::addRow("%s: keypad Enter on a radio button = Tab", v)
                << all << "rb_1" << int(Qt::Key_Enter) << 0 << "cbx_1" << tabCalls;
            // Among these controls Enter moves on from the radio button only. Edits and check
            // boxes keep the focus and no keystroke is sent.
            QTest::addRow("%s: Enter on an edit does nothing", v)
                << all << "sle_1" << int(Qt::Key_Return) << 0 << "sle_1" << Calls {};
            QTest::addRow("%s: Enter on a check box does nothing", v)
                << all << "cbx_1" << int(Qt::Key_Return) << 0 << "cbx_1" << Calls {};
            QTest::addRow("%s: Home is not served", v) << all << "cb_1" << int(Qt::Key_Home) << 0 << "cb_1" << Calls {};
        }
        QTest::newRow("all arrows: Right = Tab") << true << "rb_1" << int(Qt::Key_Right) << 0 << "cbx_1" << tabCalls;
        QTest::newRow("all arrows: Left = Shift+Tab")
            << true << "cb_2" << int(Qt::Key_Left) << 0 << "cb_1" << shiftTabCalls;
        QTest::newRow("up/down: Right stays") << false << "sle_1" << int(Qt::Key_Right) << 0 << "sle_1" << Calls {};
        QTest::newRow("up/down: Left stays") << false << "sle_1" << int(Qt::Key_Left) << 0 << "sle_1" << Calls {};
    }

    // Each served key moves the focus exactly as Tab or Shift+Tab would, by the recorded keystrokes.
    void moves()
    {
        QFETCH(bool, allArrows);
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, to);
        QFETCH(Calls, calls);
        openWindow(allArrows ? kit::KeyNavigation::AllArrows : kit::KeyNavigation::UpDown);
        QWidget *start = control(from);
        start->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), start);
        QTest::keyClick(start, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Compared without waiting, so the calls must be made while the key is being handled; the
        // focus itself may follow later and is polled for.
        QCOMPARE(m_calls, calls);
        QTRY_COMPARE(QApplication::focusWidget(), control(to));
        // Nothing more arrives later: the focus moved once.
        QTest::qWait(20);
        QCOMPARE(QApplication::focusWidget(), control(to));
    }

    // In the variant without them, Left and Right keep their caret movement in an edit.
    void leftRightMoveTheCaret()
    {
        openWindow(kit::KeyNavigation::UpDown);
        m_window->sle_1->setFocus();
        // Puts the caret behind "abc". The first Left takes it from 3 to 2, and the following Left
        // and Right go to 1 and back to 2.
        m_window->sle_1->setCursorPosition(3);
        QTest::keyClick(m_window->sle_1, Qt::Key_Left);
        QCOMPARE(m_window->sle_1->cursorPosition(), 2);
        QTest::keyClick(m_window->sle_1, Qt::Key_Left);
        QTest::keyClick(m_window->sle_1, Qt::Key_Right);
        QCOMPARE(m_window->sle_1->cursorPosition(), 2);
        QCOMPARE(QApplication::focusWidget(), m_window->sle_1);
        QVERIFY(m_calls.isEmpty());
    }

    void enterPressesTheFocusedButtonOnce_data()
    {
        QTest::addColumn<bool>("allArrows");
        QTest::addColumn<QString>("isenter");
        // Each variant is paired with a different gs_isenter value, so the two rows cover both
        // values without testing all four combinations.
        QTest::newRow("up/down") << false << "1";
        QTest::newRow("all arrows") << true << "0";
    }

    // Enter clicks the focused button once, sends no keystroke and leaves the focus where it is, whatever
    // gs_isenter holds.
    void enterPressesTheFocusedButtonOnce()
    {
        QFETCH(bool, allArrows);
        QFETCH(QString, isenter);
        gs_isenter = isenter;
        openWindow(allArrows ? kit::KeyNavigation::AllArrows : kit::KeyNavigation::UpDown);
        // Both buttons are watched, so an Enter that pressed the other button would show up as
        // well.
        QSignalSpy clicked1(m_window->cb_1, &QPushButton::clicked);
        QSignalSpy clicked2(m_window->cb_2, &QPushButton::clicked);
        m_window->cb_2->setFocus();
        QTest::keyClick(m_window->cb_2, Qt::Key_Return);
        // Leaves time for a late second click or a delayed focus change, which the checks below
        // would then catch.
        QTest::qWait(20);
        QCOMPARE(clicked2.count(), 1);
        QCOMPARE(clicked1.count(), 0);
        QVERIFY(m_calls.isEmpty());
        QCOMPARE(QApplication::focusWidget(), m_window->cb_2);
    }

    // Keys inside a control whose own behaviour serves them (a data window's arrow keys) are left to it.
    void controlWithItsOwnKeys()
    {
        // With all arrows on, both Down and Right would be served in sle_2 if it did not claim its
        // keys.
        openWindow(kit::KeyNavigation::AllArrows);
        kit::setOwnsKeys(m_window->sle_2);
        m_window->sle_2->setFocus();
        QTest::keyClick(m_window->sle_2, Qt::Key_Down);
        QTest::keyClick(m_window->sle_2, Qt::Key_Right);
        QTest::qWait(20);
        QVERIFY(m_calls.isEmpty());
        QCOMPARE(QApplication::focusWidget(), m_window->sle_2);
        kit::setOwnsKeys(m_window->sle_2, false);
        // With the claim withdrawn the same key is served again. m_calls was still empty, so it
        // must now equal one Tab press and release exactly.
        QTest::keyClick(m_window->sle_2, Qt::Key_Down);
        QCOMPARE(m_calls, tabCalls);
    }

    // The handler itself: the order of the synthesised calls and the default result on every path.
    void handlerBody_data()
    {
        // The variant travels as an int and is cast back to the enum in handlerBody, so the enum
        // needs no metatype of its own.
        QTest::addColumn<int>("arrows");
        QTest::addColumn<int>("key");
        QTest::addColumn<Calls>("calls");
        using K = kit::KeyNavigation;
        // The handler takes the rt::vk codes, not the Qt::Key values that the window tests send.
        QTest::newRow("Down") << int(K::UpDown) << rt::vk::Down << tabCalls;
        QTest::newRow("PageDown") << int(K::UpDown) << rt::vk::PageDown << tabCalls;
        QTest::newRow("Up") << int(K::UpDown) << rt::vk::Up << shiftTabCalls;
        QTest::newRow("PageUp") << int(K::AllArrows) << rt::vk::PageUp << shiftTabCalls;
        QTest::newRow("Right, all") << int(K::AllArrows) << rt::vk::Right << tabCalls;
        QTest::newRow("Left, all") << int(K::AllArrows) << rt::vk::Left << shiftTabCalls;
        QTest::newRow("Right, up/down") << int(K::UpDown) << rt::vk::Right << Calls {};
        QTest::newRow("Left, up/down") << int(K::UpDown) << rt::vk::Left << Calls {};
        // Tab and Shift are what the handler itself synthesises. Answering them with further calls
        // would make its own keystrokes trigger new ones.
        QTest::newRow("Tab") << int(K::AllArrows) << rt::vk::Tab << Calls {};
        QTest::newRow("Shift") << int(K::AllArrows) << rt::vk::Shift << Calls {};
    }
    void handlerBody()
    {
        QFETCH(int, arrows);
        QFETCH(int, key);
        QFETCH(Calls, calls);
        // The result is 0 in every row, for keys that are served and keys that are not; only the
        // recorded calls tell them apart.
        QCOMPARE(kit::KeyNavigation::keydown(key, kit::KeyNavigation::Arrows(arrows)), 0L);
        QCOMPARE(m_calls, calls);
        // Handles whatever the synthesised keystrokes left in the queue, so that it does not run
        // into the next row.
        QCoreApplication::processEvents();
    }
};

QTEST_MAIN(tst_keynavigation)
#include "tst_keynavigation.moc"
