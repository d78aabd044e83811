/*
 * Drives the w_toolbars window with simulated mouse and keyboard input against a real frame and
 * checks docking, visibility, tips, settings and focus. One install serves the whole run, while
 * the globals, the application state and the frame are set up anew for each test. Most tests hand
 * a body to inWindow, which queues it, opens the modal window and lets it run inside that window's
 * event loop. Effects on the toolbars are checked there, and a second opening often checks that
 * the window reads the same state back.
 */
#include "globals/globals.h"
#include "outside/registry.h"
#include "runtime/files/path.h"
#include "runtime/text/gbk.h"
#include "runtime/ui/application.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/menu.h"
#include "runtime/ui/messagebox.h"
#include "runtime/ui/toolbar.h"
#include "runtime/ui/tooltip.h"
#include "runtime/ui/units.h"
#include "shell/app/qorvi.h"
#include "shell/windows/registry.h"
#include "shell/windows/w_qorvi_main.h"
#include "support/screenshot.h"
#include "support/testinstall.h"
#include "support/typing.h"
#include "windows/registry.h"
#include "windows/settings/w_toolbars.h"
#include "windows/users/w_xtgl_yhxx.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

// A working sheet with a menu of its own: buttons on toolbar 3 first, then on toolbar 1, and 3 again.
class m_fixture : public rt::Menu
{
public:
    m_fixture()
        : rt::Menu(QStringLiteral("m_fixture"))
    {
        auto *file = new rt::MenuItem(QStringLiteral("m_file"), this);
        file->text = QStringLiteral("文件");
        // The order matters: sheetToolbars expects one list entry per toolbar in order of first
        // appearance, so 3, 1, 3 gives 3 and then 1. The last item has no picture, and toolbar 5
        // must therefore not come into being.
        const struct
        {
            const char *name, *picture;
            int bar;
        } items[] = { { "m_a", "Table!", 3 }, { "m_b", "Print!", 1 }, { "m_c", "Sort!", 3 }, { "m_d", "", 5 } };
        for (const auto &i : items) {
            auto *item = new rt::MenuItem(QString::fromUtf8(i.name), file);
            item->text = QString::fromUtf8(i.name);
            item->toolbaritemname = QString::fromUtf8(i.picture);
            item->toolbaritemtext = QString::fromUtf8(i.name);
            item->toolbaritembarindex = i.bar;
        }
    }
};

// Opened by name through the factory that initTestCase registers. Its menu is what gives the sheet
// toolbars 1 and 3.
class w_fixture_sheet : public rt::Window
{
public:
    w_fixture_sheet()
        : rt::Window(QStringLiteral("w_fixture_sheet"))
    {
        setTitle(QStringLiteral("带菜单的窗口"));
        setDesignSize(1400, 900);
    }
    void create() override { rt::attachMenu(this, new m_fixture); }
};

// Deferred deletes are sent explicitly because processEvents() does not deliver them to objects
// whose deleteLater() was called at the current loop level. The null receiver means the pending
// deletes of all objects.
void flush()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Sends the move straight to the widget, so the result does not depend on where the real mouse
// pointer is.
void moveOver(QWidget *w)
{
    const QPoint at(5, 5);
    QMouseEvent e(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Whether a mouse move over the control shows its own tip now.
bool tipShows(uo_tooltip &tooltip, QWidget *control)
{
    rt::Tooltip *tip = tooltip.hwndtt();
    tip->setDelays(0, 5000, 0);
    moveOver(control);
    // Comparing the control keeps a tip left over from another control from counting. The wait
    // ends as soon as the tip shows, so a false result costs the full 300 ms.
    return QTest::qWaitFor([&] { return tip->isTipVisible() && tip->visibleControl() == control; }, 300);
}

// 100, 100, 100, 100 in layout units from the top-left of the frame's client area to the toolbar's window;
// the toolbar keeps at least the size that shows all its buttons.
bool floatsAtItsPlace(QToolBar *bar, rt::Window *frame)
{
    const QRect place = rt::units::toPixels(100, 100, 100, 100);
    const QPoint origin = frame->clientArea()->mapToGlobal(QPoint(0, 0));
    // The position is that of the outer frame, title bar included, while the size is that of the
    // toolbar without it. expandedTo takes the larger value of each dimension: a place of 40 x 30
    // and a size hint of 200 x 25 give 200 x 30.
    return bar->isWindow() && bar->frameGeometry().topLeft() == origin + place.topLeft()
        && bar->size() == place.size().expandedTo(bar->sizeHint());
}

// Every button of the toolbar shows whole inside it, with no extension ("»") holding the ones without room.
bool everyButtonShows(QToolBar *bar)
{
    // This is the object name Qt itself gives to the extension button of a QToolBar.
    auto *extension = bar->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
    if (extension && extension->isVisible())
        return false;
    for (QAction *a : bar->actions()) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        // The button's geometry is in the toolbar's own coordinates, so it can be compared with
        // rect() directly. A button cut off at an edge fails the test as well as one that is
        // hidden.
        QWidget *button = bar->widgetForAction(a);
        if (!button || !button->isVisible() || !bar->rect().contains(button->geometry()))
            return false;
    }
    return true;
}

// The toolbar's window, title bar included, stands below the frame's menu bar.
bool clearOfMenuBar(QToolBar *bar, QMainWindow *frame)
{
    const QWidget *menuBar = frame->menuBar();
    // Both rectangles must be in screen coordinates, and frameGeometry() is that only for a
    // top-level window, so the toolbar has to be floating here. QRect::bottom() is the last row
    // inside: a menu bar at 0 with height 20 ends at 19, and a toolbar at 20 passes.
    const QRect menu(menuBar->mapToGlobal(QPoint(0, 0)), menuBar->size());
    return bar->frameGeometry().top() > menu.bottom();
}

// Reads without text translation, so CRLF line ends stay visible to the comparisons. A file that
// can't be opened gives the same empty result as an empty file.
QByteArray readAll(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class tst_toolbars : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void firstOpening();
    void hideAndShow();
    void docking_data();
    void docking();
    void hiddenStaysHiddenWhenDocked();
    void floatingAgainResetsThePlace();
    void floatingShowsEveryButton_data();
    void floatingShowsEveryButton();
    void closedByItsCloseBox();
    void sheetToolbars();
    void tipsBox();
    void textAndMoveBoxes_data();
    void textAndMoveBoxes();
    void closing_data();
    void closing();
    void tabOrder();
    void arrowsMoveAsTab_data();
    void arrowsMoveAsTab();
    void withoutFrameOrToolbars_data();
    void withoutFrameOrToolbars();
    void screenshots();

private:
    w_qorvi_main *openFrame();
    // Opens the window with `parm` as the menu does and runs `body` while it is open; closes it afterwards
    // unless the body did. False when the window never showed.
    bool inWindow(QObject *parm, const std::function<void(w_toolbars *)> &body);
    void checkFirstOpening(w_toolbars *w);
    // Looked up anew at each call, so no toolbar pointer is kept between steps. Needs m_frame to
    // be set.
    QToolBar *frameBar() const { return rt::toolbarOf(m_frame, 1); }

    // Made once in initTestCase and activated again before each test; changes a test makes to its
    // files are made in this shared folder.
    std::unique_ptr<testinstall::TestInstall> m_install;
    // Records the message boxes, which lets tipsBox verify that none appeared.
    std::unique_ptr<rt::ScriptedPrompter> m_prompter;
    // Not owned here. Valid from init() until cleanup() ends the application.
    w_qorvi_main *m_frame = nullptr;
    // Empty when no screenshot folder is set, and then screenshots() is skipped.
    QString m_shots;
};

void tst_toolbars::initTestCase()
{
    m_shots = screenshot::folder();
    // The tests open windows by class name, so the classes have to be registered before the first
    // init() opens the frame.
    veldapages::registerClasses();
    outside::registerClasses();
    qorvi_shell::registerClasses();
    rt::registerWindowClass(QStringLiteral("w_fixture_sheet"), [] { return new w_fixture_sheet; });
    m_install = std::make_unique<testinstall::TestInstall>();
    TESTINSTALL_VERIFY(*m_install);
}

// The globals and the application state are reset before the install is activated, and the
// prompter is in place before the frame opens. The frame comes last, as its opening builds on the
// rest.
void tst_toolbars::init()
{
    resetGlobals();
    rt::resetApplication();
    QCOMPARE(m_install->activate(), 0);
    qorvi::wf_setup_pagename();
    m_prompter = std::make_unique<rt::ScriptedPrompter>();
    m_frame = openFrame();
    QVERIFY(m_frame);
}

void tst_toolbars::cleanup()
{
    rt::endApplication(); // without the exit question
    // Delivers the pending deletes while the prompter still exists; the check below then waits
    // until no window is left, so the next test starts with none.
    flush();
    m_prompter.reset();
    QTRY_VERIFY(rt::openWindows().isEmpty());
    m_frame = nullptr;
}

w_qorvi_main *tst_toolbars::openFrame()
{
    rt::Window *w = nullptr;
    // A return value of 1 means the window opened. Any failure becomes a null pointer here, on
    // which init() stops the test.
    if (rt::open(QStringLiteral("w_qorvi_main"), nullptr, &w) != 1)
        return nullptr;
    auto *frame = qobject_cast<w_qorvi_main *>(w);
    QApplication::setActiveWindow(frame);
    return frame;
}

bool tst_toolbars::inWindow(QObject *parm, const std::function<void(w_toolbars *)> &body)
{
    bool ran = false;
    // The zero timer is queued first and fires inside the modal loop that openWithParm starts. The
    // captures by reference hold because that call returns only after the window has closed, while
    // this stack frame still exists.
    QTimer::singleShot(0, this, [&] {
        // value(0) gives null for an empty list. QPointer is needed because the body may close the
        // window, and it then turns null if the window is destroyed.
        QPointer<w_toolbars> w = qobject_cast<w_toolbars *>(rt::openWindows(QStringLiteral("w_toolbars")).value(0));
        if (!w)
            return;
        QApplication::setActiveWindow(w);
        // Offscreen a window may never report itself active; the body runs all the same.
        (void)QTest::qWaitForWindowActive(w);
        // Set before the body runs, so the result says that the window showed, not that the checks
        // passed. QtTest records a failed check in the body on its own.
        ran = true;
        body(w);
        // A failed check returns from the body early. Without this close the modal loop would go
        // on and openWithParm would not return.
        if (w && !w->isClosed())
            w->closeWindow();
    });
    rt::openWithParm(QStringLiteral("w_toolbars"), parm);
    // Clears out deletes pending from this window, so an immediate second opening does not meet
    // remains of the first.
    flush();
    return ran;
}

void tst_toolbars::firstOpening()
{
    // Opened from the frame's toolbar button, as the user does.
    QAction *button = rt::menuOf(m_frame)->findChild<rt::MenuItem *>(QStringLiteral("m_工具条"))->toolbarAction();
    QVERIFY(button);
    bool ran = false;
    // The same scheme as inWindow, except that the window is opened by the toolbar button's
    // action. The timer again has to be queued before trigger(), which blocks.
    QTimer::singleShot(0, this, [&] {
        QPointer<w_toolbars> w = qobject_cast<w_toolbars *>(rt::openWindows(QStringLiteral("w_toolbars")).value(0));
        if (!w)
            return;
        ran = true;
        // A failed check leaves only checkFirstOpening, so the click on the exit button below
        // still happens and ends the modal loop.
        [&] { checkFirstOpening(w); }();
        QTest::mouseClick(w->cb_exit, Qt::LeftButton);
    });
    button->trigger();
    flush();
    QVERIFY(ran);
    QVERIFY(rt::openWindows(QStringLiteral("w_toolbars")).isEmpty());
}

void tst_toolbars::checkFirstOpening(w_toolbars *w)
{
    QApplication::setActiveWindow(w);
    // Unlike inWindow, this insists on activation, because QApplication::focusWidget() is checked
    // at the end.
    QVERIFY(QTest::qWaitForWindowActive(w));
    QVERIFY(w->isModal());
    QCOMPARE(w->iw_frame.data(), static_cast<rt::Window *>(m_frame));
    QCOMPARE(w->lb_toolbar->count(), 1);
    QCOMPARE(w->lb_toolbar->item(0)->text(), frameBar()->windowTitle());
    QCOMPARE(w->lb_toolbar->currentRow(), 0);
    // Counts from 1 while the list's rows count from 0, so row 0 goes with 1.
    QCOMPARE(w->ii_currenttoolbar, 1);
    QVERIFY(w->rb_top->isChecked());
    QCOMPARE(w->cb_visible->text(), QStringLiteral("隐藏[&H]"));
    QVERIFY(w->cbx_showtext->isChecked() && w->cbx_powertips->isChecked() && w->cbx_user_control->isChecked());
    QVERIFY(gb_response);
    QCOMPARE(gs_windowname, QStringLiteral("工具条管理"));
    QCOMPARE(w->iuo_tooltip.hwndtt()->toolCount(), 11);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->cb_exit));
}

void tst_toolbars::hideAndShow()
{
    QVERIFY(inWindow(m_frame, [&](w_toolbars *w) {
        // First by the mouse, then by the access key the caption names (H to hide, S to show).
        for (const bool byKey : { false, true }) {
            // Remembers the caption and waits for it to change, which serves both the immediate
            // mouse click and the delayed access key. The mouse pass ignores the key. The key goes
            // to the exit button, since an access key works from any focus in the window.
            const auto press = [&](Qt::Key key) {
                const QString before = w->cb_visible->text();
                if (byKey)
                    QTest::keyClick(w->cb_exit, key, Qt::AltModifier);
                else
                    QTest::mouseClick(w->cb_visible, Qt::LeftButton);
                QTRY_VERIFY(w->cb_visible->text() != before); // an access key clicks shortly after
            };
            press(Qt::Key_H);
            QCOMPARE(w->cb_visible->text(), QStringLiteral("显示[&S]"));
            // Entry 0 is the frame's toolbar 1, the only one in the list in this test. The
            // window's record and the real toolbar are checked side by side, as they could drift
            // apart.
            QVERIFY(!w->istr_attrib.at(0).b_visible);
            QVERIFY(!frameBar()->isVisible());
            press(Qt::Key_S);
            QCOMPARE(w->cb_visible->text(), QStringLiteral("隐藏[&H]"));
            QVERIFY(w->istr_attrib.at(0).b_visible);
            QVERIFY(frameBar()->isVisible());
            QVERIFY(w->rb_top->isChecked()); // the place is passed on unchanged
            QCOMPARE(m_frame->toolBarArea(frameBar()), Qt::TopToolBarArea);
        }
    }));
}

void tst_toolbars::docking_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<int>("area"); // 0: floating
    // The expected value of ta_alignment: 0 left, 1 top, 2 right, 3 bottom, 4 floating. It is
    // independent of Qt's area values in the column before it.
    QTest::addColumn<int>("alignment");
    QTest::newRow("left") << "rb_left" << int(Qt::LeftToolBarArea) << 0;
    QTest::newRow("right") << "rb_right" << int(Qt::RightToolBarArea) << 2;
    QTest::newRow("bottom") << "rb_bottom" << int(Qt::BottomToolBarArea) << 3;
    QTest::newRow("floating") << "rb_floating" << 0 << 4;
    // Away and back: the top is a move of its own, not the place it started at.
    QTest::newRow("top") << "rb_top" << int(Qt::TopToolBarArea) << 1;
}

void tst_toolbars::docking()
{
    QFETCH(QString, radio);
    QFETCH(int, area);
    QFETCH(int, alignment);
    // The toolbar starts at the top, so for that row it is first moved to the bottom. Its current
    // title is passed back so that the call leaves the title as it was.
    if (radio == QLatin1String("rb_top"))
        QCOMPARE(rt::setToolbar(m_frame, 1, true, rt::ToolbarAlignment::Bottom, frameBar()->windowTitle()), 1);
    QVERIFY(inWindow(m_frame, [&](w_toolbars *w) {
        auto *rb = w->findChild<QRadioButton *>(radio);
        QVERIFY(rb);
        QTest::mouseClick(rb, Qt::LeftButton);
        QVERIFY(rb->isChecked());
        // The record in the window has to change with the click, not just the toolbar itself.
        QCOMPARE(int(w->istr_attrib.at(0).ta_alignment), alignment);
        QVERIFY(frameBar()->isVisible());
        if (area == 0) {
            QVERIFY(frameBar()->isWindow());
            QVERIFY(floatsAtItsPlace(frameBar(), m_frame));
        } else {
            QVERIFY(!frameBar()->isWindow());
            QCOMPARE(int(m_frame->toolBarArea(frameBar())), area);
        }
    }));
    // Opened again, the window shows the toolbar where it now stands.
    QVERIFY(inWindow(m_frame, [&](w_toolbars *w) {
        QVERIFY(w->findChild<QRadioButton *>(radio)->isChecked());
        QCOMPARE(int(w->istr_attrib.at(0).ta_alignment), alignment);
    }));
}

void tst_toolbars::hiddenStaysHiddenWhenDocked()
{
    // Visibility and place must change independently. The first click on cb_visible hides, docking
    // left and floating leave it hidden, and the second click shows it again.
    QVERIFY(inWindow(m_frame, [&](w_toolbars *w) {
        QTest::mouseClick(w->cb_visible, Qt::LeftButton);
        QTest::mouseClick(w->rb_left, Qt::LeftButton);
        QCOMPARE(m_frame->toolBarArea(frameBar()), Qt::LeftToolBarArea);
        QVERIFY(!frameBar()->isVisible());
        QCOMPARE(w->cb_visible->text(), QStringLiteral("显示[&S]"));
        QVERIFY(!w->istr_attrib.at(0).b_visible);

        // Floated while hidden it stays hidden; shown again it floats at the place it was given.
        QTest::mouseClick(w->rb_floating, Qt::LeftButton);
        // isWindow() tells floating from docked even while the toolbar is hidden, which visibility
        // alone could not.
        QVERIFY(frameBar()->isWindow() && !frameBar()->isVisible());
        QTest::mouseClick(w->cb_visible, Qt::LeftButton);
        QVERIFY(frameBar()->isWindow() && frameBar()->isVisible());
        QVERIFY(floatsAtItsPlace(frameBar(), m_frame));
        QVERIFY(w->rb_floating->isChecked());
    }));
    // The next opening reads it hidden and floating.
    QVERIFY(inWindow(m_frame, [&](w_toolbars *w) {
        // The toolbar was left visible and floating, so this click hides it again and sets up the
        // state that the third opening reads.
        QTest::mouseClick(w->cb_visible, Qt::LeftButton);
        QVERIFY(!frameBar()->isVisible());
    }));
    QVERIFY(inWindow(m_frame, [&](w_toolbars *w) {
        QCOMPARE(w->cb_visible->text(), QStringLiteral("显示[&S]"));
        QVERIFY(w->rb_floating->isChecked());
    }));
}

void tst_toolbars::floatingAgainResetsThePlace()
{
    QVERIFY(inWindow(m_frame, [&](w_toolbars *w) {
        QTest::mouseClick(w->rb_floating, Qt::LeftButton);
        QVERIFY(floatsAtItsPlace(frameBar(), m_frame));
        // Differs from the default place in position and size, so a reset to that place can't go
        // unnoticed.
        const QRect moved(300, 260, 400, 120); // the user moves and widens it
        frameBar()->setGeometry(moved);
        // Hidden and shown again it floats where the user left it: only floating sets the place.
        QTest::mouseClick(w->cb_visible, Qt::LeftButton);
        QTest::mouseClick(w->cb_visible, Qt::LeftButton);
        QVERIFY(frameBar()->isWindow() && frameBar()->isVisible());
        QCOMPARE(frameBar()->geometry(), moved);
        QTest::mouseClick(w->rb_floating, Qt::LeftButton);
        QVERIFY(floatsAtItsPlace(frameBar(), m_frame));
    }));
    // Read back in the unit it was set in.
    int x = 0, y = 0, width = 0, height = 0;
    // The expected values are worked out from the toolbar's real pixels rather than taken as 100
    // each, because a toolbar that needs more room for its buttons is larger than the place it was
    // given. The position is measured from the frame's client area to the outer frame of the
    // toolbar, the size without that frame.
    QCOMPARE(rt::getToolbarPos(m_frame, 1, x, y, width, height), 1);
    const QPoint at = frameBar()->frameGeometry().topLeft() - m_frame->clientArea()->mapToGlobal(QPoint(0, 0));
    QCOMPARE(QList<int>({ x, y, width, height }),
        QList<int>({ rt::units::toUnitsX(at.x()), rt::units::toUnitsY(at.y()), rt::units::toUnitsX(frameBar()->width()),
            rt::units::toUnitsY(frameBar()->height()) }));
}

void tst_toolbars::floatingShowsEveryButton_data()
{
    QTest::addColumn<QString>("from"); // where it was docked before
    QTest::addColumn<int>("texts"); // -1: as the frame opened them (on); 0, 1: turned off or on while it floats
    QTest::addColumn<bool>("frameMoved"); // the frame away from the screen's corner
    QTest::newRow("from the top") << "rb_top" << -1 << false;
    QTest::newRow("from the left") << "rb_left" << -1 << false;
    QTest::newRow("texts turned off") << "rb_top" << 0 << false;
    // For a value of 1 the texts are first switched off while docked and then on while floating,
    // so the buttons grow in a window sized for icons alone. For 0 they shrink while floating.
    QTest::newRow("texts turned on again") << "rb_left" << 1 << false;
    QTest::newRow("frame moved") << "rb_top" << -1 << true;
}

void tst_toolbars::floatingShowsEveryButton()
{
    QFETCH(QString, from);
    QFETCH(int, texts);
    QFETCH(bool, frameMoved);
    QVERIFY(QTest::qWaitForWindowExposed(m_frame));
    if (frameMoved) {
        // A maximised window would not take the new geometry, so it goes back to normal first. The
        // window system may apply the move later, hence the retrying comparison.
        m_frame->showNormal();
        m_frame->setGeometry(120, 160, 640, 400);
        QTRY_COMPARE(m_frame->geometry().topLeft(), QPoint(120, 160));
    }
    // everyButtonShows is true for a toolbar without buttons, so the number of actions is pinned
    // first. Separators count as actions too.
    QCOMPARE(frameBar()->actions().size(), 16);
    QVERIFY(inWindow(m_frame, [&](w_toolbars *w) {
        QTest::mouseClick(w->findChild<QRadioButton *>(from), Qt::LeftButton);
        if (texts == 1)
            QTest::mouseClick(w->cbx_showtext, Qt::LeftButton);
        QTest::mouseClick(w->rb_floating, Qt::LeftButton);
        QVERIFY(frameBar()->isWindow() && frameBar()->isVisible());
        QVERIFY(everyButtonShows(frameBar()));
        QVERIFY(clearOfMenuBar(frameBar(), m_frame));
        QVERIFY(floatsAtItsPlace(frameBar(), m_frame));
        // Rows with -1 leave the texts alone. Otherwise this click toggles them: from on to off
        // for 0, and from off back to on for 1.
        if (texts >= 0) {
            QTest::mouseClick(w->cbx_showtext, Qt::LeftButton);
            QCOMPARE(rt::toolbarText(), bool(texts));
            // Retried because the new layout may need further events before the buttons have their
            // final geometry.
            QTRY_VERIFY(everyButtonShows(frameBar()));
        }
    }));
}

void tst_toolbars::closedByItsCloseBox()
{
    // The floating place has to outlast the window that set it, since the close below happens with
    // that window gone.
    QVERIFY(inWindow(m_frame, [&](w_toolbars *w) { QTest::mouseClick(w->rb_floating, Qt::LeftButton); }));
    QVERIFY(frameBar()->isWindow() && frameBar()->isVisible());
    QVERIFY(frameBar()->close()); // what its close box sends
    QVERIFY(!frameBar()->isVisible());
    // The window shows it hidden: the first click shows it again where it floated.
    QVERIFY(inWindow(m_frame, [&](w_toolbars *w) {
        QVERIFY(!w->istr_attrib.at(0).b_visible);
        QCOMPARE(w->cb_visible->text(), QStringLiteral("显示[&S]"));
        QVERIFY(w->rb_floating->isChecked());
        QTest::mouseClick(w->cb_visible, Qt::LeftButton);
        QVERIFY(frameBar()->isWindow() && frameBar()->isVisible());
        QCOMPARE(w->cb_visible->text(), QStringLiteral("隐藏[&H]"));
    }));
}

void tst_toolbars::sheetToolbars()
{
    rt::Window *sheet = nullptr;
    // The sheet must be open before w_toolbars, whose list is expected to hold the toolbars of the
    // frame and of the active sheet.
    QCOMPARE(
        rt::openSheet(QStringLiteral("w_fixture_sheet"), m_frame, QString(), 5, rt::Arrangement::Original, &sheet), 1);
    QCOMPARE(m_frame->activeSheet(), sheet);
    QToolBar *sheet1 = rt::toolbarOf(sheet, 1);
    QToolBar *sheet3 = rt::toolbarOf(sheet, 3);
    QVERIFY(sheet1 && sheet3 && sheet1 != frameBar());
    QVERIFY(!rt::toolbarOf(sheet, 5)); // an item without a picture puts no button anywhere
    QVERIFY(sheet1->isVisible() && sheet3->isVisible());
    // Placed on the right from outside the window, so that choosing the entry later shows whether
    // the window read the real place.
    QVERIFY(rt::setToolbar(sheet, 3, true, rt::ToolbarAlignment::Right, QString()) == 1);

    QVERIFY(inWindow(m_frame, [&](w_toolbars *w) {
        QCOMPARE(w->iw_sheet.data(), sheet);
        QCOMPARE(w->lb_toolbar->count(), 3);
        // The frame's toolbar comes first, then the sheet's in menu order. i_index is the
        // toolbar's number within its own window, not its row, so 1 occurs twice and only the pair
        // with w_window is unique.
        const QList<QPair<QObject *, int>> expected = { { m_frame, 1 }, { sheet, 3 }, { sheet, 1 } };
        for (int k = 0; k < 3; ++k) {
            QCOMPARE(w->istr_attrib.at(k).w_window.data(), expected.at(k).first);
            QCOMPARE(int(w->istr_attrib.at(k).i_index), expected.at(k).second);
            QCOMPARE(w->lb_toolbar->item(k)->text(), w->istr_attrib.at(k).s_name);
        }
        // A toolbar without a title is an empty item that can still be chosen.
        QCOMPARE(w->lb_toolbar->item(1)->text(), QString());
        w->lb_toolbar->setCurrentRow(1);
        // Row 1 is the second entry, so the count from 1 gives 2.
        QCOMPARE(w->ii_currenttoolbar, 2);
        QVERIFY(w->rb_right->isChecked());

        // The sheet's toolbar 1 is set on the sheet alone; the frame's toolbar 1 stays.
        w->lb_toolbar->setCurrentRow(2);
        QVERIFY(w->rb_top->isChecked());
        QTest::mouseClick(w->rb_bottom, Qt::LeftButton);
        QTest::mouseClick(w->cb_visible, Qt::LeftButton);
        // The area is asked of the frame: the sheet owns the setting, but its toolbars are docked
        // in the main window.
        QCOMPARE(m_frame->toolBarArea(sheet1), Qt::BottomToolBarArea);
        QVERIFY(!sheet1->isVisible());
        QCOMPARE(m_frame->toolBarArea(frameBar()), Qt::TopToolBarArea);
        QVERIFY(frameBar()->isVisible());
        QVERIFY(sheet3->isVisible());

        // The selection shows each entry as this window last set it.
        w->lb_toolbar->setCurrentRow(0);
        QVERIFY(w->rb_top->isChecked());
        QCOMPARE(w->cb_visible->text(), QStringLiteral("隐藏[&H]"));
        w->lb_toolbar->setCurrentRow(2);
        QVERIFY(w->rb_bottom->isChecked());
        QCOMPARE(w->cb_visible->text(), QStringLiteral("显示[&S]"));
    }));

    // With the background sheet on top, the list holds the frame's toolbar alone.
    sheet->closeWindow();
    flush();
    QVERIFY(inWindow(m_frame, [&](w_toolbars *w) {
        // The background sheet is still a sheet, so iw_sheet is set, but it adds no toolbars to
        // the list.
        QVERIFY(w->iw_sheet);
        QCOMPARE(w->iw_sheet->className(), QStringLiteral("w_qorvi_back"));
        QCOMPARE(w->lb_toolbar->count(), 1);
    }));
}

void tst_toolbars::tipsBox()
{
    // kvt.ini with the key between other sections, CRLF lines, Chinese text and owner-only mode.
    const QByteArray before = m_install->db().kvtConf()
        + rt::gbk::encode(
            QStringLiteral("; 工具条设置\r\n[tool_conf]\r\nTOOLTIP=1\r\nOTHER=甲\r\n[prn_conf]\r\nTOP=96"));
    // The last line has no line end, so a rewrite that added one would show in the byte comparison
    // below.
    QVERIFY(m_install->writeIni(before));
    QByteArray cleared = before;
    // The expected file differs from the original in the value alone; comments, other keys,
    // encoding and line ends must come back byte for byte.
    cleared.replace("TOOLTIP=1", "TOOLTIP=0");
    // Taken after the file is written, so it is the mode that saving the setting has to preserve.
    const QFileDevice::Permissions mode = QFile::permissions(m_install->iniPath());

    rt::Window *opened = nullptr;
    // This window is opened before the switch and stays open behind the modal one, to show that
    // the setting also reaches tips that already exist.
    QCOMPARE(rt::open(QStringLiteral("w_xtgl_yhxx"), nullptr, &opened), 1);
    auto *users = qobject_cast<w_xtgl_yhxx *>(opened);
    QVERIFY(users);
    QVERIFY(tipShows(*users->iuo_tooltip, users->cb_exit));

    QVERIFY(inWindow(m_frame, [&](w_toolbars *w) {
        QVERIFY(tipShows(w->iuo_tooltip, w->cb_exit));
        QTest::mouseClick(w->cbx_powertips, Qt::LeftButton);
        QCOMPARE(gs_tooltip, QStringLiteral("0"));
        QVERIFY(!rt::toolbarTips());
        QCOMPARE(readAll(m_install->iniPath()), cleared);
        QCOMPARE(QFile::permissions(m_install->iniPath()), mode);
        // Uses another control than the first tip check did, so this asks for a new tip and not
        // for one already up. The same holds for cb_add in the users window.
        QVERIFY(!tipShows(w->iuo_tooltip, w->cb_visible));
        QVERIFY(!tipShows(*users->iuo_tooltip, users->cb_add));
        // The three toolbar flags are separate: switching the tips off must leave the texts and
        // the movability on.
        QVERIFY(rt::toolbarText() && rt::toolbarUserControl());

        QTest::mouseClick(w->cbx_powertips, Qt::LeftButton);
        QCOMPARE(gs_tooltip, QStringLiteral("1"));
        QVERIFY(rt::toolbarTips());
        // Switching back restores the original bytes exactly, so the two writes together leave no
        // trace in the file.
        QCOMPARE(readAll(m_install->iniPath()), before);
        QVERIFY(tipShows(w->iuo_tooltip, w->cb_visible));
        QVERIFY(tipShows(*users->iuo_tooltip, users->cb_add));
    }));

    // A file that cannot be written (no such folder) is not reported; the setting holds all the same.
    gs_sysdir = m_install->dir() + QStringLiteral("/missing");
    QVERIFY(inWindow(m_frame, [&](w_toolbars *w) {
        QTest::mouseClick(w->cbx_powertips, Qt::LeftButton);
        QCOMPARE(gs_tooltip, QStringLiteral("0"));
        QVERIFY(!rt::toolbarTips());
    }));
    // The failed save must not fall back to the file in the real install folder, and it must raise
    // no message box.
    QCOMPARE(readAll(m_install->iniPath()), before);
    QCOMPARE(m_prompter->boxes.size(), 0);
}

void tst_toolbars::textAndMoveBoxes_data()
{
    QTest::addColumn<QString>("box");
    QTest::newRow("显示文本") << "cbx_showtext";
    QTest::newRow("可以移动") << "cbx_user_control";
}

void tst_toolbars::textAndMoveBoxes()
{
    QFETCH(QString, box);
    // Read at the start rather than assumed, because one install serves the whole run and another
    // test may have written the file.
    const QByteArray ini = readAll(m_install->iniPath());
    const bool text = box == QLatin1String("cbx_showtext");
    QVERIFY(inWindow(m_frame, [&](w_toolbars *w) {
        auto *cbx = w->findChild<QCheckBox *>(box);
        // Both boxes start on, so the first click turns the box off and the second on again.
        for (const bool on : { false, true }) {
            QTest::mouseClick(cbx, Qt::LeftButton);
            QCOMPARE(cbx->isChecked(), on);
            QCOMPARE(text ? rt::toolbarText() : rt::toolbarUserControl(), on);
            // Checks the flag that was not clicked: one box must not change the other's setting.
            QVERIFY(text ? rt::toolbarUserControl() : rt::toolbarText());
            QVERIFY(rt::toolbarTips());
            QCOMPARE(gs_tooltip, QStringLiteral("1"));
            if (text)
                QCOMPARE(frameBar()->toolButtonStyle(), on ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
            else
                QCOMPARE(frameBar()->isMovable(), on);
        }
        // A third click leaves the box off, so the second opening below can tell a remembered flag
        // from the default, which is on.
        QTest::mouseClick(cbx, Qt::LeftButton);
    }));
    // These two flags live in the running program and are not written to the file, unlike the tips
    // setting.
    QCOMPARE(readAll(m_install->iniPath()), ini);
    // The next opening shows the flags as the boxes left them.
    QVERIFY(inWindow(m_frame, [&](w_toolbars *w) {
        QVERIFY(!w->findChild<QCheckBox *>(box)->isChecked());
        QVERIFY(w->cbx_powertips->isChecked());
    }));
}

void tst_toolbars::closing_data()
{
    QTest::addColumn<bool>("byBox");
    QTest::newRow("close box") << true;
    QTest::newRow("退出[&X]") << false;
}

void tst_toolbars::closing()
{
    QFETCH(bool, byBox);
    bool closed = false;
    QVERIFY(inWindow(m_frame, [&](w_toolbars *w) {
        QVERIFY(gb_response);
        // The window may already be destroyed when the close is checked, so a plain pointer could
        // not be used there.
        QPointer<w_toolbars> guard(w);
        if (byBox)
            w->close(); // what the close box sends
        else
            QTest::keyClick(w->cb_exit, Qt::Key_X, Qt::AltModifier); // its access key clicks it, shortly after
        QTRY_VERIFY(!guard || guard->isClosed());
        closed = true;
    }));
    QVERIFY(closed);
    // inWindow has returned, so the window is closed and must have undone the two globals that it
    // set on opening.
    QVERIFY(!gb_response);
    QCOMPARE(gs_windowname, QStringLiteral(""));
    // A null QString compares equal to an empty one, so the comparison above can't tell them apart
    // and this check is needed.
    QVERIFY(!gs_windowname.isNull());
}

void tst_toolbars::tabOrder()
{
    // Every radio button has a tab number of its own: the keyboard reaches each side, not only the one that is on.
    QVERIFY(inWindow(m_frame, [&](w_toolbars *w) {
        QVERIFY(QTest::qWaitForWindowActive(w));
        // The order as met when starting from cb_exit: the first Tab wraps round to rb_left and
        // the seventh press is back at cb_exit.
        const QStringList forward
            = { "rb_left", "rb_right", "rb_top", "rb_bottom", "rb_floating", "cb_visible", "cb_exit" };
        // Starts from cb_exit each time and presses once per expected name. A step with no focus
        // widget is recorded as an empty string, so the lists stay aligned and the comparison
        // shows where the focus was lost.
        const auto walk = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
            w->cb_exit->setFocus();
            QStringList seen;
            for (qsizetype i = 0; i < forward.size(); ++i) {
                typing::press(key, modifiers);
                QCoreApplication::processEvents();
                seen << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
            }
            return seen;
        };
        // Reverses the list without its last name, which is the starting point: cb_visible,
        // rb_floating and so on down to rb_left. cb_exit is then added at the end, since walking
        // backward also returns there last.
        QStringList backward(forward.crbegin() + 1, forward.crend());
        backward << forward.last();
        QCOMPARE(walk(Qt::Key_Tab, Qt::NoModifier), forward);
        QCOMPARE(walk(Qt::Key_Backtab, Qt::ShiftModifier), backward);
        // Moving by the keyboard docks nothing.
        QCOMPARE(int(w->istr_attrib.at(0).ta_alignment), 1);
        QVERIFY(w->rb_top->isChecked());
    }));
}

void tst_toolbars::arrowsMoveAsTab_data()
{
    // Covers both ends of the order, where the focus wraps, and radio buttons, where Qt's own
    // arrow handling would move within the group and check the button it reaches.
    QTest::addColumn<QString>("from");
    QTest::newRow("cb_exit") << "cb_exit";
    QTest::newRow("cb_visible") << "cb_visible";
    QTest::newRow("rb_left") << "rb_left";
    QTest::newRow("rb_floating") << "rb_floating";
}

void tst_toolbars::arrowsMoveAsTab()
{
    QFETCH(QString, from);
    QVERIFY(inWindow(m_frame, [&](w_toolbars *w) {
        QVERIFY(QTest::qWaitForWindowActive(w));
        auto *start = w->findChild<QWidget *>(from);
        // Focus returns to the start before each key, so the four results are independent of one
        // another.
        const auto after = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
            start->setFocus();
            typing::press(key, modifiers);
            QCoreApplication::processEvents(); // the synthesised keystrokes arrive after the handler
            return QApplication::focusWidget();
        };
        QWidget *tab = after(Qt::Key_Tab, Qt::NoModifier);
        QWidget *backtab = after(Qt::Key_Backtab, Qt::ShiftModifier);
        // If the keys moved nothing, all four results would be the start itself and the
        // comparisons below would pass, so movement is verified first.
        QVERIFY(tab != start && backtab != start);
        QCOMPARE(after(Qt::Key_Right, Qt::NoModifier), tab);
        QCOMPARE(after(Qt::Key_Left, Qt::NoModifier), backtab);
    }));
}

void tst_toolbars::withoutFrameOrToolbars_data()
{
    QTest::addColumn<QString>("parm");
    QTest::newRow("no parameter") << "none";
    QTest::newRow("not a window") << "object";
    QTest::newRow("a window without a menu") << "window";
}

void tst_toolbars::withoutFrameOrToolbars()
{
    QFETCH(QString, parm);
    // Lives on this stack frame, which is long enough because inWindow returns only after the
    // window has closed.
    QObject object;
    QObject *p = parm == QLatin1String("object") ? &object : nullptr;
    if (parm == QLatin1String("window"))
        p = m_frame->activeSheet(); // the background sheet
    const QList<bool> visibleBefore = { frameBar()->isVisible() };
    QVERIFY(inWindow(p, [&](w_toolbars *w) {
        QCOMPARE(w->lb_toolbar->count(), 0);
        // Zero means that no toolbar is chosen, as the entries count from 1.
        QCOMPARE(w->ii_currenttoolbar, 0);
        QCOMPARE(w->cb_visible->text(), QStringLiteral("隐藏[&H]"));
        QVERIFY(gb_response);
        // Nothing to act on: every control does nothing and nothing breaks.
        for (QAbstractButton *b : std::initializer_list<QAbstractButton *> {
                 w->cb_visible, w->rb_left, w->rb_right, w->rb_top, w->rb_bottom, w->rb_floating })
            QTest::mouseClick(b, Qt::LeftButton);
        // Called directly, because an empty list has no row whose selection could bring the
        // handler into play.
        w->lb_toolbar_selectionchanged(1);
        QVERIFY(w->istr_attrib.isEmpty());
        QCOMPARE(w->cb_visible->text(), QStringLiteral("隐藏[&H]"));
    }));
    // The clicks above must not have reached the frame's toolbar by some default, so its
    // visibility and place are compared with the state before.
    QCOMPARE(QList<bool>({ frameBar()->isVisible() }), visibleBefore);
    QCOMPARE(m_frame->toolBarArea(frameBar()), Qt::TopToolBarArea);
    QVERIFY(!gb_response);
}

void tst_toolbars::screenshots()
{
    if (m_shots.isEmpty())
        QSKIP("QORVI_SCREENSHOT_DIR names no folder");
    gs_xhdw_mc = QStringLiteral("甲乙汽车销售有限公司");
    gs_yh_mc = QStringLiteral("管理员");
    QVERIFY(QTest::qWaitForWindowExposed(m_frame));
    // Waits for the frame to reach its large size, so the picture is not taken halfway through
    // opening.
    QTRY_VERIFY(m_frame->isMaximized() || m_frame->width() > 1000);
    QVERIFY(inWindow(m_frame, [&](w_toolbars *w) {
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTest::mouseClick(w->rb_left, Qt::LeftButton);
        QVERIFY(screenshot::shoot(w, m_shots, QStringLiteral("toolbars.png")));
        // Done after the first picture. inWindow then closes the window, so the second picture
        // shows the frame with its floating toolbar and no modal window.
        QTest::mouseClick(w->rb_floating, Qt::LeftButton);
    }));
    QVERIFY(frameBar()->isWindow() && frameBar()->isVisible());
    QVERIFY(screenshot::shoot(m_frame, m_shots, QStringLiteral("toolbar-floating.png")));
}

// The .moc file is included below because a class with Q_OBJECT is defined in this source file and
// not in a header.
QTEST_MAIN(tst_toolbars)
#include "tst_toolbars.moc"
