#include "runtime/ui/application.h"
#include "runtime/ui/menu.h"
#include "runtime/ui/toolbar.h"
#include "runtime/ui/window.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

using namespace rt;

namespace {

class w_frame : public Window
{
public:
    w_frame()
        : Window(QStringLiteral("w_frame"))
    {
        // Sheets need this kind: openSheet puts them into the frame's client area, which the tests
        // reach through clientArea().
        setKind(WindowKind::MdiFrame);
        setTitle(QStringLiteral("框架"));
        setDesignSize(2000, 1400);
    }
};

// A sheet without a menu. The registered factory gives every instance the same title, so a test
// that must tell two of them apart sets the titles itself.
class w_page : public Window
{
public:
    explicit w_page(const QString &title)
        : Window(QStringLiteral("w_page"))
    {
        setTitle(title);
        setDesignSize(800, 500);
    }
};

// bar: A (drop-down: a1 [pic, order 5], -, a2 [pic], sub (drop-down: s1 [pic, bar 2])), B [pic, command on the bar]
struct TestMenu : Menu
{
    TestMenu()
        : Menu(QStringLiteral("m_test"))
    {
        // An item joins the array of the parent passed to it, in the order of creation. A->item
        // therefore holds a1, the separator, a2 and sub at 0 to 3, and the tests rely on these
        // places.
        A = new MenuItem("m_a", this);
        A->text = "甲";
        a1 = new MenuItem("m_a1", A);
        a1->text = "甲一";
        a1->toolbaritemname = "Table!";
        a1->toolbaritemtext = "一";
        // Tree order alone would give a1, a2, B on toolbar 1. This value moves a1 behind the items
        // that set no order: a2, B, a1.
        a1->toolbaritemorder = 5;
        auto *sep = new MenuItem("m_sep", A);
        // The dash as text is what makes the item a separator.
        sep->text = "-";
        a2 = new MenuItem("m_a2", A);
        a2->text = "甲二\tF1";
        a2->toolbaritemname = "Print!";
        a2->toolbaritemtext = "二";
        // A virtual key code, 112 for F1. The F1 after the tab in the text above is only a label;
        // this field makes the key work.
        a2->shortcut = 112;
        sub = new MenuItem("m_sub", A);
        sub->text = "子";
        s1 = new MenuItem("m_s1", sub);
        s1->text = "子一";
        s1->toolbaritemname = "Help!";
        // The one item that names a bar. The others leave the field at its default and land on
        // toolbar 1, so the menu makes bars 1 and 2.
        s1->toolbaritembarindex = 2;
        B = new MenuItem("m_b", this);
        B->text = "乙";
        B->toolbaritemname = "Sort!";
        B->toolbaritemtext = "乙";
        // Only the commands are connected. The lambda takes i by value, since the loop variable is
        // gone when a click arrives, and the menu as context ends the connections with it.
        for (MenuItem *i : { a1, a2, s1, B })
            connect(i, &MenuItem::clicked, this, [this, i] { clicks << i->name(); });
    }
    // Plain pointers into the tree. They are not cleared when an item is deleted alone, so sub
    // must not be used after the tree test has deleted it.
    MenuItem *A, *a1, *a2, *sub, *s1, *B;
    // One name for each click, in order of arrival, so a command that fires twice or not at all
    // shows up in a comparison.
    QStringList clicks;
};

// A sheet with a menu of its own, attached when it is made.
class w_menusheet : public Window
{
public:
    w_menusheet()
        : Window(QStringLiteral("w_menusheet"))
    {
        setTitle(QString::fromUtf8("带菜单"));
        setDesignSize(800, 500);
    }
    // Looks the menu up by name, so m_test must be registered before such a sheet opens. Each
    // sheet gets a TestMenu separate from the frame's, with its own bars 1 and 2.
    void create() override { attachMenu(this, createMenu(QStringLiteral("m_test"))); }
};

// The frame is asked even for a sheet's bar, because the frame is the main window in which such
// bars are docked.
Qt::ToolBarArea areaOf(Window *frame, QToolBar *bar)
{
    return frame->toolBarArea(bar);
}

} // namespace

class tst_menu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void tree();
    void toolbarOrder();
    void menuBar();
    void commandsFromEveryPlace();
    void shortcut();
    void toolbarSettings();
    void tipsFollowTheSetting();
    void windowList();
    void toolbarQueries();
    void sheetToolbarsFollowTheActiveSheet();
    void noRightClickMenu_data();
    void noRightClickMenu();
    void stockIcons_data();
    void stockIcons();
    void handles();

private:
    Window *openFrame(TestMenu **menu);
};

// Registers factories rather than objects: each lambda returns a new instance, so one test can
// open several windows of a class.
void tst_menu::initTestCase()
{
    registerWindowClass(QStringLiteral("w_frame"), [] { return new w_frame; });
    registerWindowClass(QStringLiteral("w_page"), [] { return new w_page(QString::fromUtf8("页面")); });
    registerMenuClass(QStringLiteral("m_test"), [] { return new TestMenu; });
    registerWindowClass(QStringLiteral("w_menusheet"), [] { return new w_menusheet; });
}

// Qt Test calls this after every test function and every data row, also when a check failed and
// the test returned early.
void tst_menu::cleanup()
{
    for (Window *w : openWindows())
        w->closeWindow();
    // Deferred deletes wait for an event loop to handle them, and none runs here. Sending them by
    // type destroys the closed windows before the next test starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    resetApplication(); // a closed frame ends the run
    // These three settings are changed by toolbarSettings and tipsFollowTheSetting; the values
    // here are the ones every test may expect at its start.
    setToolbarTips(true);
    setToolbarText(false);
    setToolbarUserControl(true);
}

// Returns null, with *menu untouched, when the frame does not open. Callers must check the result
// before they use the menu.
Window *tst_menu::openFrame(TestMenu **menu)
{
    Window *frame = nullptr;
    if (rt::open(QStringLiteral("w_frame"), nullptr, &frame) != 1 || !frame)
        return nullptr;
    // The cast holds because m_test is registered with a factory that returns a TestMenu;
    // registering another class under that name would break it.
    auto *m = static_cast<TestMenu *>(createMenu(QStringLiteral("m_test")));
    attachMenu(frame, m);
    *menu = m;
    return frame;
}

void tst_menu::tree()
{
    // This menu is never attached to a window, so the test owns it and deletes it through the
    // pointer.
    std::unique_ptr<Menu> m(createMenu(QStringLiteral("m_test")));
    QVERIFY(m);
    QVERIFY(!createMenu(QStringLiteral("m_none")));
    QCOMPARE(m->item.size(), 2);
    auto *t = static_cast<TestMenu *>(m.get());
    // s1 lies two levels below the menu, so the lookup has to climb through sub and A to reach the
    // root.
    QCOMPARE(t->s1->menu(), m.get());
    QCOMPARE(t->A->item.size(), 4);
    QVERIFY(t->A->item.at(1)->isSeparator());
    // An item destroyed alone leaves its parent's array.
    delete t->sub;
    QCOMPARE(t->A->item.size(), 3);
}

void tst_menu::toolbarOrder()
{
    // No window is involved: toolbarItems works from the tree alone.
    TestMenu m;
    QList<QString> names;
    for (MenuItem *i : toolbarItems(&m, 1))
        names << i->name();
    // Tree order, the item with an order of its own last.
    QCOMPARE(names, QList<QString>({ "m_a2", "m_b", "m_a1" }));
    // The single item is s1, found inside the nested drop-down. A bar that no item names gives an
    // empty list, not an error.
    QCOMPARE(toolbarItems(&m, 2).size(), 1);
    QVERIFY(toolbarItems(&m, 3).isEmpty());
}

void tst_menu::menuBar()
{
    TestMenu *m = nullptr;
    Window *frame = openFrame(&m);
    QVERIFY(frame);
    QCOMPARE(menuOf(frame), m);
    QCOMPARE(m->parentWindow(), frame);
    const QList<QAction *> bar = frame->menuBar()->actions();
    QCOMPARE(bar.size(), 2);
    QCOMPARE(bar.at(0)->text(), QString::fromUtf8("甲"));
    QVERIFY(bar.at(0)->menu());
    QVERIFY(!bar.at(1)->menu()); // a command on the bar itself
    // dropDownOf counts from 1 while the action lists count from 0: 1 is the drop-down of
    // bar.at(0). Position 2 is a plain command and yields null below.
    QMenu *dropDown = dropDownOf(frame, 1);
    QVERIFY(dropDown);
    QCOMPARE(dropDown->actions().size(), 4);
    QVERIFY(dropDown->actions().at(1)->isSeparator());
    QVERIFY(dropDown->actions().at(3)->menu());
    QVERIFY(!dropDownOf(frame, 2));
    QCOMPARE(toolbarIndexes(frame), QList<int>({ 1, 2 }));
    QToolBar *bar1 = toolbarOf(frame, 1);
    QVERIFY(bar1);
    QStringList texts;
    for (QAction *a : bar1->actions())
        texts << a->text();
    // The actions carry toolbaritemtext, not the menu text, in the order that toolbarOrder checks:
    // a2, B, a1.
    QCOMPARE(texts, QStringList({ "二", "乙", "一" }));

    // A second menu replaces the first, toolbars included.
    auto *other = new Menu(QStringLiteral("m_other"));
    (new MenuItem("m_x", other))->text = "丙";
    // From here on m and the widgets fetched above are not used any more, since the frame now
    // shows another menu.
    attachMenu(frame, other);
    QCOMPARE(menuOf(frame), other);
    QCOMPARE(frame->menuBar()->actions().size(), 1);
    // m_x sets no toolbar picture or text, so the new menu brings no bars and those of the old one
    // must be gone.
    QVERIFY(toolbarIndexes(frame).isEmpty());
}

// An item has two separate actions, one in the menu and one on the toolbar. Both must end in the
// same clicked signal, once per trigger, which is why a1 and B are expected twice in the list.
void tst_menu::commandsFromEveryPlace()
{
    TestMenu *m = nullptr;
    Window *frame = openFrame(&m);
    QVERIFY(frame);
    m->a1->menuAction()->trigger();
    m->a1->toolbarAction()->trigger();
    m->B->menuAction()->trigger(); // on the bar
    m->B->toolbarAction()->trigger();
    m->s1->toolbarAction()->trigger(); // toolbar 2
    QCOMPARE(m->clicks, QStringList({ "m_a1", "m_a1", "m_b", "m_b", "m_s1" }));
    QVERIFY(toolbarOf(frame, 1)->actions().at(0)->toolTip() == QString::fromUtf8("二"));
}

void tst_menu::shortcut()
{
    // The codes 112 to 123 stand for F1 to F12, so both ends of the range are checked; 0 means no
    // key.
    QCOMPARE(keySequenceOfVirtualKey(112), QKeySequence(Qt::Key_F1));
    QCOMPARE(keySequenceOfVirtualKey(123), QKeySequence(Qt::Key_F12));
    QCOMPARE(keySequenceOfVirtualKey(0), QKeySequence());
    TestMenu *m = nullptr;
    Window *frame = openFrame(&m);
    QVERIFY(frame);
    frame->activateWindow();
    // Qt matches shortcuts only in the active window, so the key must not be sent before the frame
    // is active.
    QVERIFY(QTest::qWaitForWindowActive(frame));
    QTest::keyClick(frame, Qt::Key_F1);
    QCOMPARE(m->clicks, QStringList({ "m_a2" }));
    // Only the menu's own action carries the key: the toolbar button would make it ambiguous.
    QVERIFY(m->a2->toolbarAction()->shortcut().isEmpty());
}

void tst_menu::toolbarSettings()
{
    TestMenu *m = nullptr;
    Window *frame = openFrame(&m);
    QVERIFY(frame);
    // Fetched once, before the settings change: the checks prove that a setting reaches bars that
    // already exist, not just new ones.
    QToolBar *bar = toolbarOf(frame, 1);
    setToolbarText(true);
    QCOMPARE(bar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    setToolbarText(false);
    QCOMPARE(bar->toolButtonStyle(), Qt::ToolButtonIconOnly);
    setToolbarUserControl(false);
    QVERIFY(!bar->isMovable());
    setToolbarUserControl(true);
    QVERIFY(bar->isMovable());
}

void tst_menu::tipsFollowTheSetting()
{
    TestMenu *m = nullptr;
    Window *frame = openFrame(&m);
    QVERIFY(frame);
    QVERIFY(QTest::qWaitForWindowExposed(frame));
    QToolBar *bar = toolbarOf(frame, 1);
    // Tool tip events go to the widget under the mouse, here the button that the bar made for the
    // action, not the bar itself.
    auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(m->a2->toolbarAction()));
    QVERIFY(button);
    const auto askTip = [&] {
        // The tip of an earlier call has to be gone first, or its text would be read as the new
        // answer. Hiding may take a moment, hence the wait.
        QToolTip::hideText();
        if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
            return QStringLiteral("tip stays");
        // Sent directly to the button, so the test depends neither on the real mouse position nor
        // on the hover delay.
        QHelpEvent tip(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(button, &tip);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    setToolbarTips(true);
    QCOMPARE(askTip(), QString::fromUtf8("二"));
    // Switched off second: the first comparison has shown that a tip does appear, so an empty
    // answer now comes from the setting.
    setToolbarTips(false);
    QCOMPARE(askTip(), QString());
}

void tst_menu::windowList()
{
    TestMenu *m = nullptr;
    Window *frame = openFrame(&m);
    QVERIFY(frame);
    Window *first = nullptr, *second = nullptr, *unlisted = nullptr;
    // The number after the window class and frame is the menu position whose drop-down lists the
    // sheet: 1 here, 0 for the third sheet.
    QCOMPARE(openSheet("w_page", frame, "", 1, Arrangement::Original, &first), 1);
    QCOMPARE(openSheet("w_page", frame, "", 1, Arrangement::Original, &second), 1);
    QCOMPARE(openSheet("w_page", frame, "", 0, Arrangement::Layered, &unlisted), 1);
    first->setTitle(QString::fromUtf8("甲页"));
    second->setTitle(QString::fromUtf8("乙页"));
    // The sheet opened last would otherwise be on top, so second is activated explicitly. The area
    // knows sheets by their sub-window, which is the sheet's parent widget.
    frame->clientArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(second->parentWidget()));
    // Rebuilds the list at once, with the titles set just now, without having to open the
    // drop-down.
    refreshWindowList(frame);
    QMenu *dropDown = dropDownOf(frame, 1);
    QStringList listed;
    QAction *checked = nullptr;
    for (QAction *a : dropDown->actions()) {
        // The property marks the actions that the window list added, which tells them from the
        // menu's own items. Separators are left out so that only sheets are counted.
        if (a->property("rt_windowList").toBool() && !a->isSeparator()) {
            listed << a->text();
            if (a->isChecked())
                checked = a;
        }
    }
    // After the drop-down's own items; the background-like sheet at position 0 is not listed.
    QCOMPARE(listed, QStringList({ "1 甲页", "2 乙页" }));
    QVERIFY(checked && checked->text() == QString::fromUtf8("2 乙页"));
    // The list comes after the menu's own four items, so sub must still be at 3.
    QCOMPARE(dropDown->actions().at(3), m->sub->menuAction());

    // Choosing an entry brings its sheet to the top.
    for (QAction *a : dropDown->actions()) {
        if (a->text() == QString::fromUtf8("1 甲页"))
            a->trigger();
    }
    QCOMPARE(frame->activeSheet(), first);

    first->closeWindow();
    // No deferred deletes are sent before this, so a closed sheet must leave the list by itself.
    // Numbers follow the place in the list: 2 乙页 becomes 1 乙页.
    refreshWindowList(frame);
    listed.clear();
    for (QAction *a : dropDown->actions()) {
        if (a->property("rt_windowList").toBool() && !a->isSeparator())
            listed << a->text();
    }
    QCOMPARE(listed, QStringList({ "1 乙页" }));
}

void tst_menu::toolbarQueries()
{
    TestMenu *m = nullptr;
    Window *frame = openFrame(&m);
    QVERIFY(frame);
    // The starting values differ from the expected ones, so a call that returns 1 without filling
    // them in is noticed.
    bool visible = false;
    ToolbarAlignment alignment = ToolbarAlignment::Floating;
    QString title;
    QCOMPARE(getToolbar(frame, 1, visible, alignment, title), 1);
    QVERIFY(visible);
    QCOMPARE(alignment, ToolbarAlignment::Top);
    // The menu makes only bars 1 and 2, and a bar that does not exist gives -1.
    QCOMPARE(getToolbar(frame, 7, visible, alignment, title), -1);

    QCOMPARE(setToolbar(frame, 1, true, ToolbarAlignment::Left, QString::fromUtf8("主工具条")), 1);
    QCOMPARE(getToolbar(frame, 1, visible, alignment, title), 1);
    QCOMPARE(alignment, ToolbarAlignment::Left);
    QCOMPARE(title, QString::fromUtf8("主工具条"));

    // Hides and moves the bar in one call; a hidden bar must still report the side it was given.
    QCOMPARE(setToolbar(frame, 2, false, ToolbarAlignment::Bottom, "b"), 1);
    QCOMPARE(getToolbar(frame, 2, visible, alignment, title), 1);
    QVERIFY(!visible);
    QCOMPARE(alignment, ToolbarAlignment::Bottom);

    QCOMPARE(setToolbar(frame, 1, true, ToolbarAlignment::Floating, "f"), 1);
    QCOMPARE(getToolbar(frame, 1, visible, alignment, title), 1);
    QCOMPARE(alignment, ToolbarAlignment::Floating);
    // A position belongs to a floating bar, so the bar is made to float first.
    QCOMPARE(setToolbarPos(frame, 1, 457, 400, 1371, 200), 1);
    int x = 0, y = 0, w = 0, h = 0;
    QCOMPARE(getToolbarPos(frame, 1, x, y, w, h), 1);
    // The place may come back slightly off, by up to 5 across and 4 down. Width and height are
    // read but not compared.
    QVERIFY(qAbs(x - 457) <= 5 && qAbs(y - 400) <= 4);
    // Docked again, it has no floating place.
    QCOMPARE(setToolbar(frame, 1, true, ToolbarAlignment::Top, "t"), 1);
    QCOMPARE(getToolbar(frame, 1, visible, alignment, title), 1);
    QCOMPARE(alignment, ToolbarAlignment::Top);
    QCOMPARE(getToolbarPos(frame, 1, x, y, w, h), -1);
    // The buttons still work after the moves.
    m->a2->toolbarAction()->trigger();
    QCOMPARE(m->clicks, QStringList({ "m_a2" }));
}

void tst_menu::sheetToolbarsFollowTheActiveSheet()
{
    TestMenu *m = nullptr;
    Window *frame = openFrame(&m);
    QVERIFY(frame);
    Window *sheet = nullptr, *plain = nullptr;
    QCOMPARE(openSheet("w_menusheet", frame, "", 1, Arrangement::Original, &sheet), 1);
    // Both menus are TestMenus, so sheet and frame each have a bar 1; only the window passed in
    // tells them apart.
    QToolBar *own1 = toolbarOf(sheet, 1);
    QToolBar *frame1 = toolbarOf(frame, 1);
    QVERIFY(own1 && frame1 && own1 != frame1);
    QCOMPARE(toolbarIndexes(sheet), QList<int>({ 1, 2 }));
    QCOMPARE(toolbarIndexes(frame), QList<int>({ 1, 2 }));
    // Shown in the frame beside the frame's own, while the sheet is on top.
    QCOMPARE(own1->parentWidget(), frame);
    QTRY_VERIFY(own1->isVisible());
    QVERIFY(frame1->isVisible());

    QCOMPARE(openSheet("w_page", frame, "", 1, Arrangement::Original, &plain), 1);
    QCOMPARE(frame->activeSheet(), plain);
    // The plain sheet is now on top and has no bars, so both bars of the sheet behind it must be
    // hidden.
    QVERIFY(!own1->isVisible() && !toolbarOf(sheet, 2)->isVisible());
    bool visible = false;
    ToolbarAlignment alignment = ToolbarAlignment::Floating;
    QString title;
    QCOMPARE(getToolbar(sheet, 1, visible, alignment, title), 1);
    QVERIFY(visible); // what the sheet was told, not what shows behind another sheet

    // Set while behind: it moves and stays out of sight until its sheet comes back; the frame's bar stays.
    QCOMPARE(setToolbar(sheet, 1, true, ToolbarAlignment::Left, "s1"), 1);
    // Bar 2 is told to hide while its sheet is behind; the check after the sheet's return shows
    // that coming back does not undo this.
    QCOMPARE(setToolbar(sheet, 2, false, ToolbarAlignment::Bottom, "s2"), 1);
    QVERIFY(!own1->isVisible());
    QCOMPARE(areaOf(frame, own1), Qt::LeftToolBarArea);
    QCOMPARE(areaOf(frame, frame1), Qt::TopToolBarArea);
    frame->clientArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(sheet->parentWidget()));
    QCOMPARE(frame->activeSheet(), sheet);
    QVERIFY(own1->isVisible());
    QVERIFY(!toolbarOf(sheet, 2)->isVisible()); // hidden by its sheet stays hidden
    QVERIFY(frame1->isVisible() && toolbarOf(frame, 2)->isVisible());

    // Floating goes the same way.
    QCOMPARE(setToolbar(sheet, 1, true, ToolbarAlignment::Floating, "s1"), 1);
    // A floating bar is a top-level window of its own, so it would stay on screen unless it is
    // hidden along with its sheet.
    QVERIFY(own1->isWindow() && own1->isVisible());
    frame->clientArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(plain->parentWidget()));
    QVERIFY(!own1->isVisible());

    // The sheet's bars go with it; the frame's stay.
    QPointer<QToolBar> gone(own1);
    sheet->closeWindow();
    // Destroys the sheet's bars now. own1 dangles afterwards, so only the QPointer, which Qt
    // clears on deletion, is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!gone);
    QCOMPARE(toolbarIndexes(frame), QList<int>({ 1, 2 }));
    QVERIFY(frame1->isVisible());
}

void tst_menu::noRightClickMenu_data()
{
    QTest::addColumn<QString>("where");
    // The first row has no branch of its own in the test: toolbar 1 is the target unless another
    // value matches.
    QTest::newRow("toolbar") << "toolbar";
    QTest::newRow("toolbar button") << "button";
    QTest::newRow("menu bar") << "menu bar";
    QTest::newRow("sheet's toolbar") << "sheet";
}

// The main window's own menu of toolbars to hide and show is no part of the system: a right click in the
// toolbar area opens nothing.
void tst_menu::noRightClickMenu()
{
    QFETCH(QString, where);
    TestMenu *m = nullptr;
    Window *frame = openFrame(&m);
    QVERIFY(frame);
    QVERIFY(QTest::qWaitForWindowExposed(frame));
    QWidget *target = toolbarOf(frame, 1);
    if (where == QLatin1String("button"))
        target = toolbarOf(frame, 1)->widgetForAction(m->a2->toolbarAction());
    else if (where == QLatin1String("menu bar"))
        target = frame->menuBar();
    else if (where == QLatin1String("sheet")) {
        Window *sheet = nullptr;
        QCOMPARE(openSheet("w_menusheet", frame, "", 1, Arrangement::Original, &sheet), 1);
        target = toolbarOf(sheet, 2);
        // A sheet's bar is shown only while its sheet is on top, so the click waits until it is
        // visible.
        QTRY_VERIFY(target->isVisible());
    }
    QVERIFY(target);
    const QPoint at(4, 4);
    // A context menu event that a widget ignores passes on to its parents, so a click on a button
    // or bar can reach the main window, whose own menu must not open.
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &click);
    QCoreApplication::processEvents();
    QVERIFY(!QApplication::activePopupWidget());
    QVERIFY(toolbarOf(frame, 1)->isVisible());
}

void tst_menu::stockIcons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("found");
    for (const char *n :
        { "Table!", "Query!", "Custom094!", "Custom080!", "Custom044!", "Print!", "Exit!", "ComputeToday!", "AddWatch!",
            "Custom076!", "Application!", "Count!", "Sort!", "Custom092!", "Custom096!", "Help!" })
        QTest::newRow(n) << QString::fromLatin1(n) << true;
    // Rows for which no picture exists. They expect a null icon, which the caller can test for,
    // whether a stock name or a file path is given.
    QTest::newRow("unknown stock name") << "NoSuchPicture!" << false;
    QTest::newRow("missing file") << ".\\image\\none.bmp" << false;
    QTest::newRow("empty") << "" << false;
}

void tst_menu::stockIcons()
{
    QFETCH(QString, name);
    QFETCH(bool, found);
    const QIcon icon = stockIcon(name);
    QCOMPARE(!icon.isNull(), found);
    if (found) {
        // The same name always gives the same picture.
        QCOMPARE(stockIcon(name).pixmap(32).toImage(), icon.pixmap(32).toImage());
    }
}

void tst_menu::handles()
{
    // Made on the heap so that it can be deleted before the test ends, while its handle is still
    // in use.
    auto *a = new QObject;
    QObject b;
    const quint32 ha = handle(a);
    QVERIFY(ha != 0);
    QCOMPARE(handle(a), ha);
    QVERIFY(handle(&b) != ha);
    QCOMPARE(objectOfHandle(ha), a);
    // Null maps to 0 and a live object never does, so 0 can stand for no object.
    QCOMPARE(handle(nullptr), 0u);
    delete a;
    // The handle outlives its object, and looking it up must then give null, not a dangling
    // pointer.
    QCOMPARE(objectOfHandle(ha), nullptr);
}

QTEST_MAIN(tst_menu)
#include "tst_menu.moc"
