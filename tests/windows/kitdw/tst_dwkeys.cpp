/*
 * Checks that the vertical arrow and page keys pressed in a data window become synthesised Tab or
 * Shift+Tab keystrokes, and that other keys synthesise nothing. w_test_keys puts
 * kit::KeyNavigation on the window and kit::DwKeys on its form and its list, so a key acted on
 * twice would show as extra calls. A recorder installed by init() collects the synthesised calls
 * in m_calls at once, while the keystrokes themselves arrive later through the event loop. Tests
 * therefore compare m_calls straight after a key press and the focus after settle().
 */
#include "windows/kit/dwkeys.h"

#include "runtime/dw/control.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/keyboard.h"
#include "runtime/ui/window.h"
#include "windows/kit/keynavigation.h"

#include <QApplication>
#include <QtTest>

using rt::dw::Control;

namespace {

rt::dw::Object field(const QString &column, int y, int tab)
{
    rt::dw::Object o;
    o.name = column;
    o.kind = rt::dw::ObjectKind::Column;
    o.column = column;
    o.x = 400;
    o.y = y;
    o.width = 600;
    o.height = 72;
    o.tabOrder = tab;
    return o;
}

rt::dw::Column col(const QString &name)
{
    rt::dw::Column c;
    c.name = name;
    c.width = 20;
    return c;
}

// A query form: three fields in tab order.
rt::dw::Definition queryForm()
{
    rt::dw::Definition d;
    d.name = QStringLiteral("d_test_keys_form");
    d.style = rt::dw::Style::FreeForm;
    d.columns = { col("f_first"), col("f_second"), col("f_third") };
    d.detailHeight = 400;
    d.objects = { field("f_first", 20, 10), field("f_second", 120, 20), field("f_third", 220, 30) };
    return d;
}

rt::dw::Definition list()
{
    rt::dw::Definition d;
    d.name = QStringLiteral("d_test_keys_list");
    d.style = rt::dw::Style::Grid;
    d.columns = { col("yh_id") };
    d.headerHeight = 72;
    d.detailHeight = 72;
    rt::dw::Object o = field("yh_id", 4, 0);
    o.x = 10;
    d.objects = { o };
    return d;
}

// A window with key navigation, a query form and a list that carry the arrow keys, and a button.
class w_test_keys : public rt::Window
{
public:
    Control *dw_query = nullptr;
    Control *dw_show = nullptr;
    rt::CommandButton *cb_ok = nullptr;

    w_test_keys()
        : rt::Window(QStringLiteral("w_test_keys"))
    {
        setDesignSize(3000, 2000);
        dw_query = new Control(canvas());
        dw_query->setObjectName(QStringLiteral("dw_query"));
        dw_query->setGeometry(0, 0, 400, 150);
        dw_query->setDefinition(queryForm());
        // The fields belong to a row, so the form gets one before a test can put the focus on a
        // column.
        dw_query->insertRow(0);
        dw_show = new Control(canvas());
        dw_show->setObjectName(QStringLiteral("dw_show"));
        dw_show->setGeometry(0, 160, 400, 150);
        dw_show->setDefinition(list());
        // insertRow(0) appends and returns the new row's number, which setItem needs; u1, u2 and
        // u3 become rows 1 to 3.
        for (const char *id : { "u1", "u2", "u3" })
            dw_show->setItem(dw_show->insertRow(0), QStringLiteral("yh_id"), QString::fromLatin1(id));
        cb_ok = new rt::CommandButton(canvas());
        cb_ok->setObjectName(QStringLiteral("cb_ok"));
        cb_ok->setGeometry(0, 320, 100, 30);
        // Chains form, list and button, so that Tab out of one has a defined next stop.
        setTabOrder(dw_query, dw_show);
        setTabOrder(dw_show, cb_ok);
        // AllArrows makes the window react to arrow keys as well. That sets up the conflict the
        // tests look for: a key that DwKeys has handled must not be handled here again.
        kit::attach<kit::KeyNavigation>(this, kit::KeyNavigation::AllArrows);
        kit::attach<kit::DwKeys>(dw_query);
        kit::attach<kit::DwKeys>(dw_show);
    }
};

// The arguments of one synthesised keystroke. The defaulted equality lets QCOMPARE check a whole
// sequence, including its order and length.
struct Call
{
    int bvk, bscan, flags, extra;
    bool operator==(const Call &) const = default;
};

// Key code 9 is Tab and 16 is Shift; flags 0 is a press and 2 a release. A plain Tab is thus
// press, release, while Shift+Tab is Shift down, Tab down, Shift up, Tab up.
const QList<Call> tabSequence = { { 9, 0, 0, 0 }, { 9, 0, 2, 0 } };
const QList<Call> shiftTabSequence = { { 16, 0, 0, 0 }, { 9, 0, 0, 0 }, { 16, 0, 2, 0 }, { 9, 0, 2, 0 } };

} // namespace

// The test tables carry Qt::Key values, and addColumn and QFETCH need a type that the meta-type
// system knows.
Q_DECLARE_METATYPE(Qt::Key)

class TestDwKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void downAndPageDownMoveAsTab_data();
    void downAndPageDownMoveAsTab();
    void upAndPageUpMoveAsShiftTab_data();
    void upAndPageUpMoveAsShiftTab();
    void otherKeysAreLeftToTheDataWindow_data();
    void otherKeysAreLeftToTheDataWindow();
    void listRowStaysWhereItIs();
    void enterGoesToTheWindowsHandler_data();
    void enterGoesToTheWindowsHandler();

private:
    void focusField(const QString &column);
    void settle();
    QString focusedColumn() const;

    w_test_keys *m_window = nullptr;
    QList<Call> m_calls;
};

void TestDwKeys::init()
{
    m_calls.clear();
    // The recorder captures this and writes to m_calls, so cleanup() replaces it with an empty one
    // before the next test starts.
    rt::setKeybdRecorder([this](int bvk, int bscan, int flags, int extra) {
        m_calls << Call { bvk, bscan, flags, extra };
    });
    m_window = new w_test_keys;
    m_window->show();
    m_window->activateWindow();
    // QApplication::focusWidget() is null until one of the application's windows is active, and
    // the tests send their keys to that widget.
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

void TestDwKeys::cleanup()
{
    rt::setKeybdRecorder({});
    delete m_window;
    m_window = nullptr;
}

// Runs several rounds, because handling one event can post another that a single pass might leave
// in the queue.
void TestDwKeys::settle()
{
    // The synthesised keystrokes arrive from the event loop, after the handler has returned.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Puts the focus on a field and confirms it, so that a later comparison starts from a known
// column.
void TestDwKeys::focusField(const QString &column)
{
    QCOMPARE(m_window->dw_query->setColumn(column), 1);
    m_window->dw_query->setFocus();
    settle();
    QCOMPARE(focusedColumn(), column);
}

// Gives the form's current column while the focus is inside the form. Otherwise it names the
// widget that has the focus, or says "none", so that a failed comparison tells where the focus
// went.
QString TestDwKeys::focusedColumn() const
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus || !m_window->dw_query->isAncestorOf(focus))
        return focus ? QStringLiteral("outside: ") + focus->objectName() : QStringLiteral("none");
    return m_window->dw_query->getColumnName();
}

void TestDwKeys::downAndPageDownMoveAsTab_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Down") << Qt::Key_Down << Qt::KeyboardModifiers();
    QTest::newRow("Page Down") << Qt::Key_PageDown << Qt::KeyboardModifiers();
    QTest::newRow("Shift+Down: the key alone counts") << Qt::Key_Down << Qt::KeyboardModifiers(Qt::ShiftModifier);
    QTest::newRow("Ctrl+Page Down") << Qt::Key_PageDown << Qt::KeyboardModifiers(Qt::ControlModifier);
}

void TestDwKeys::downAndPageDownMoveAsTab()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    // Where Tab goes from the first field ...
    focusField(QStringLiteral("f_first"));
    // A real Tab sets the expectation, and the key under test is then measured against it from the
    // same starting field.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    settle();
    const QString byTab = focusedColumn();
    QCOMPARE(byTab, QStringLiteral("f_second"));
    // ... the key goes too, by the Tab sequence alone: the window's key navigation does not also act.
    focusField(QStringLiteral("f_first"));
    // Cleared right before the key press, so that the comparison sees the calls of this one key.
    m_calls.clear();
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    // Compared before settle(): the calls are recorded during the press, and an extra call from
    // the window's key navigation would make the list longer than two.
    QCOMPARE(m_calls, tabSequence);
    settle();
    QCOMPARE(focusedColumn(), byTab);
    // A second press goes on from f_second to f_third, which shows a step relative to the current
    // field and not a jump to a fixed one.
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    settle();
    QCOMPARE(focusedColumn(), QStringLiteral("f_third"));
}

void TestDwKeys::upAndPageUpMoveAsShiftTab_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("Up") << Qt::Key_Up;
    QTest::newRow("Page Up") << Qt::Key_PageUp;
}

void TestDwKeys::upAndPageUpMoveAsShiftTab()
{
    QFETCH(Qt::Key, key);
    focusField(QStringLiteral("f_third"));
    // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, so the reference move has to be
    // sent in that form.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    settle();
    const QString byShiftTab = focusedColumn();
    QCOMPARE(byShiftTab, QStringLiteral("f_second"));
    focusField(QStringLiteral("f_third"));
    m_calls.clear();
    QTest::keyClick(QApplication::focusWidget(), key);
    QCOMPARE(m_calls, shiftTabSequence); // Shift goes up before Tab
    settle();
    QCOMPARE(focusedColumn(), byShiftTab);
    QTest::keyClick(QApplication::focusWidget(), key);
    settle();
    QCOMPARE(focusedColumn(), QStringLiteral("f_first"));
}

void TestDwKeys::otherKeysAreLeftToTheDataWindow_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("Left") << Qt::Key_Left;
    QTest::newRow("Right") << Qt::Key_Right;
    QTest::newRow("Enter") << Qt::Key_Return;
    QTest::newRow("Home") << Qt::Key_Home;
    QTest::newRow("a letter") << Qt::Key_A;
}

void TestDwKeys::otherKeysAreLeftToTheDataWindow()
{
    QFETCH(Qt::Key, key);
    int clicks = 0;
    // Counts presses of the window's button, so that an Enter turned into a button press would be
    // noticed.
    connect(m_window->cb_ok, &QPushButton::clicked, this, [&clicks] { ++clicks; });
    focusField(QStringLiteral("f_second"));
    QTest::keyClick(QApplication::focusWidget(), key);
    settle();
    // Neither the data window's handler nor the window's key navigation synthesised anything.
    QVERIFY(m_calls.isEmpty());
    QCOMPARE(focusedColumn(), QStringLiteral("f_second"));
    QCOMPARE(clicks, 0);
}

void TestDwKeys::listRowStaysWhereItIs()
{
    Control *list = m_window->dw_show;
    QCOMPARE(list->setRow(2), 1);
    list->setFocus();
    settle();
    QWidget *focus = QApplication::focusWidget();
    // The focus may sit on the list itself or on a widget inside it; either will take the key.
    QVERIFY(focus == list || list->isAncestorOf(focus));
    m_calls.clear();
    QTest::keyClick(focus, Qt::Key_Down);
    QCOMPARE(m_calls, tabSequence);
    // Read before settle(), so the row reflects the key press alone and not the Tab that is still
    // waiting in the event loop.
    QCOMPARE(list->getRow(), 2L); // the key acted as Tab, not as a move to the next row
    // Delivers the queued keystrokes while the window still exists, before cleanup() deletes it.
    settle();
}

// The value is what the Enter handler returns: 1 ends the key there, 0 lets the data window have
// it.
void TestDwKeys::enterGoesToTheWindowsHandler_data()
{
    QTest::addColumn<long>("result");
    QTest::addColumn<bool>("handled");
    QTest::newRow("1: handled") << 1L << true;
    QTest::newRow("0: the data window goes on") << 0L << false;
}

void TestDwKeys::enterGoesToTheWindowsHandler()
{
    QFETCH(long, result);
    QFETCH(bool, handled);
    // A second form whose window takes Enter itself; arrows still act as before.
    auto *form = new Control(m_window->canvas());
    form->setGeometry(0, 360, 400, 150);
    form->setDefinition(queryForm());
    form->insertRow(0);
    form->show();
    int calls = 0, reached = 0;
    // The optional handler is called for Enter. It captures the test's locals by reference, so the
    // form may call it only while this test runs.
    kit::attach<kit::DwKeys>(form, [&] {
        ++calls;
        return result;
    });
    // Counts the Return presses that get past DwKeys. Returning false leaves the key to the
    // control's own handling.
    form->onKey = [&](QKeyEvent *e) {
        reached += e->key() == Qt::Key_Return;
        return false;
    };
    form->setFocus();
    settle();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(calls, 1);
    // With result 1 the handler runs and the key stops, so reached is 0; with result 0 the handler
    // runs as well and the key goes on, so reached is 1.
    QCOMPARE(reached, handled ? 0 : 1);
    QVERIFY(m_calls.isEmpty());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(m_calls, tabSequence);
    // Still 1 after the Down key: the handler belongs to Enter and is not asked about arrows.
    QCOMPARE(calls, 1);
    settle();
}

QTEST_MAIN(TestDwKeys)
#include "tst_dwkeys.moc"
