/*
 * Shows a tree of MenuItem objects as a window's menu bar, and also keeps the menu factories by
 * name and the numeric object handles. attachMenu() puts a MenuView under the window; the view
 * takes the menu as its child and builds the actions, which call back into MenuItem::click(). The
 * other functions reach the menu by finding that view among the window's children. Item properties
 * are copied into the actions while the view is built.
 */
#include "runtime/ui/menu.h"

#include "runtime/ui/toolbar.h"
#include "runtime/ui/window.h"

#include <QAction>
#include <QHash>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

namespace rt {

namespace {

// Created on first use, so a menu class can be registered even during static initialisation.
QHash<QString, MenuFactory> &menuClasses()
{
    static QHash<QString, MenuFactory> classes;
    return classes;
}

const char *const windowListFlag = "rt_windowList";
const char *const objectNameOfView = "rt_menuView";

} // namespace

// Holds a window's menu and the widgets that show it; a child of the window.
class MenuView : public QObject
{
public:
    MenuView(Window *window, Menu *menu)
        : QObject(window)
        , m_window(window)
        , m_menu(menu)
    {
        setObjectName(QString::fromLatin1(objectNameOfView));
        // Ties the whole item tree to the view: deleting the view deletes the menu, and deleting
        // the window deletes both.
        menu->setParent(this);
        auto *bar = new QMenuBar;
        // Keeps the bar inside the window on platforms that would move it to a global menu bar.
        bar->setNativeMenuBar(false);
        for (MenuItem *barItem : std::as_const(menu->item))
            addBarItem(bar, barItem);
        window->setMenuBar(bar);
    }

    Menu *menu() const { return m_menu; }

private:
    void setUp(QAction *action, MenuItem *item)
    {
        item->m_menuAction = action;
        action->setObjectName(item->name());
        action->setShortcut(keySequenceOfVirtualKey(item->shortcut));
        action->setStatusTip(item->microhelp);
        action->setVisible(item->visible);
        action->setEnabled(item->enabled);
        // Only an item checked at this point becomes checkable. The others stay plain commands,
        // which a click does not mark.
        if (item->checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        // The item is the context object, so the connection ends with it and a remaining action
        // cannot call a deleted item.
        QObject::connect(action, &QAction::triggered, item, [item] { item->click(); });
    }

    void addBarItem(QMenuBar *bar, MenuItem *item)
    {
        if (item->item.isEmpty()) {
            // A command on the bar itself runs at once, without a drop-down.
            setUp(bar->addAction(item->text), item);
            return;
        }
        QMenu *dropDown = bar->addMenu(item->text);
        // A drop-down is represented by its menu action, which is how dropDownOf() gets from the
        // item back to the QMenu.
        item->m_menuAction = dropDown->menuAction();
        dropDown->setObjectName(item->name());
        dropDown->menuAction()->setVisible(item->visible);
        dropDown->menuAction()->setEnabled(item->enabled);
        fill(dropDown, item);
        // Opening any drop-down of the bar refreshes the sheet lists of all bar items. The signal
        // comes before the menu is shown, so the new entries are visible at once.
        QObject::connect(dropDown, &QMenu::aboutToShow, this, [this] { refreshWindowList(m_window); });
    }

    // Calls itself for each submenu, to any depth. The separator test comes first, so children of
    // a "-" item are not shown.
    void fill(QMenu *dropDown, MenuItem *parent)
    {
        for (MenuItem *child : std::as_const(parent->item)) {
            if (child->isSeparator()) {
                QAction *s = dropDown->addSeparator();
                s->setObjectName(child->name());
                child->m_menuAction = s;
                s->setVisible(child->visible);
            } else if (child->item.isEmpty()) {
                setUp(dropDown->addAction(child->text), child);
            } else {
                QMenu *sub = dropDown->addMenu(child->text);
                sub->setObjectName(child->name());
                child->m_menuAction = sub->menuAction();
                fill(sub, child);
            }
        }
    }

    QPointer<Window> m_window;
    Menu *m_menu;
};

namespace {

// The window must not be null. Only direct children are searched, so the view of a window nested
// deeper, such as a sheet in a frame, is not taken for this one's.
MenuView *viewOf(const Window *window)
{
    // The view has no meta-object of its own: found by its name, checked by its type.
    return dynamic_cast<MenuView *>(
        window->findChild<QObject *>(QString::fromLatin1(objectNameOfView), Qt::FindDirectChildrenOnly));
}

} // namespace

MenuItem::MenuItem(const QString &name, MenuItem *parent)
    : QObject(parent)
    , m_parent(parent)
{
    setObjectName(name);
    if (parent)
        parent->item.append(this);
}

MenuItem::~MenuItem()
{
    // Children first, while this item's array still exists.
    const QList<MenuItem *> children = item;
    // The loop walks a copy, and each child is cut loose before it is deleted, so its destructor
    // does not search this list. Left to ~QObject, the children would die after `item` itself is
    // gone and still try to remove themselves from it.
    item.clear();
    for (MenuItem *child : children) {
        child->m_parent = nullptr;
        delete child;
    }
    // An item deleted on its own leaves its parent's array, so no dangling pointer stays there.
    if (m_parent)
        m_parent->item.removeOne(this);
}

// Gives nullptr when the topmost item is not a Menu, as for items built without one.
Menu *MenuItem::menu()
{
    MenuItem *root = this;
    while (root->m_parent)
        root = root->m_parent;
    return qobject_cast<Menu *>(root);
}

// A disabled item ignores the call, whoever makes it. The item's own handler runs before the
// signal's receivers, and must leave the item alive, since the signal is then emitted from it.
void MenuItem::click()
{
    if (!enabled)
        return;
    onClicked();
    Q_EMIT clicked();
}

QAction *MenuItem::menuAction() const
{
    return m_menuAction.data();
}

QAction *MenuItem::toolbarAction() const
{
    return m_toolbarAction.data();
}

Window *Menu::parentWindow() const
{
    return m_window.data();
}

Menu::Menu(const QString &className)
    : MenuItem(className, nullptr)
{
}

// Registering a name again replaces the earlier factory.
void registerMenuClass(const QString &className, MenuFactory factory)
{
    menuClasses().insert(className, std::move(factory));
}

bool hasMenuClass(const QString &className)
{
    return menuClasses().contains(className);
}

Menu *createMenu(const QString &className)
{
    const auto it = menuClasses().constFind(className);
    // An empty function registered under the name counts as no class, since calling it would
    // throw.
    if (it == menuClasses().constEnd() || !*it)
        return nullptr;
    return (*it)();
}

void attachMenu(Window *window, Menu *menu)
{
    if (!window)
        return;
    // Takes the previous menu with it. This has to come before the new view is made: both carry
    // the same object name, and viewOf() would find the older one.
    delete viewOf(window);
    if (!menu) {
        window->setMenuBar(nullptr);
        buildToolbars(window, nullptr);
        return;
    }
    menu->m_window = window;
    // The window is the view's parent and deletes it, so the pointer need not be kept.
    new MenuView(window, menu);
    buildToolbars(window, menu);
}

Menu *menuOf(const Window *window)
{
    if (!window)
        return nullptr;
    MenuView *view = viewOf(window);
    return view ? view->menu() : nullptr;
}

QMenu *dropDownOf(const Window *window, int barItem)
{
    Menu *menu = menuOf(window);
    if (!menu || barItem < 1 || barItem > menu->item.size())
        return nullptr;
    QAction *a = menu->item.at(barItem - 1)->menuAction();
    // Null for a command that stands on the bar itself, whose action has no menu.
    return a ? a->menu() : nullptr;
}

void refreshWindowList(Window *frame)
{
    Menu *menu = menuOf(frame);
    if (!menu)
        return;
    const QList<Window *> sheets = frame->sheets();
    Window *active = frame->activeSheet();
    for (int i = 1; i <= menu->item.size(); ++i) {
        QMenu *dropDown = dropDownOf(frame, i);
        if (!dropDown)
            continue;
        // First removes what the last refresh added, known by the flag, and leaves the menu's own
        // items alone.
        const QList<QAction *> actions = dropDown->actions();
        for (QAction *a : actions) {
            if (a->property(windowListFlag).toBool()) {
                dropDown->removeAction(a);
                // removeAction() does not delete. Deleting later keeps the action alive if this
                // refresh was started from its own triggered signal.
                a->deleteLater();
            }
        }
        int n = 0;
        for (Window *sheet : sheets) {
            // Sheets are numbered per bar item. With sheets at positions 2, 1 and 2, the second
            // bar item lists "1" and "2" and the first lists only "1". Sheets being closed are
            // left out and use no number.
            if (sheet->menuPosition() != i || sheet->isClosing())
                continue;
            // One separator before the first sheet, and none when there are no sheets. It carries
            // the flag too, or separators would pile up with each refresh.
            if (n == 0)
                dropDown->addSeparator()->setProperty(windowListFlag, true);
            ++n;
            // The title goes in last, so a "%1" within it is not taken for a placeholder.
            QAction *a = dropDown->addAction(QStringLiteral("%1 %2").arg(n).arg(sheet->title()));
            a->setProperty(windowListFlag, true);
            a->setCheckable(true);
            a->setChecked(sheet == active);
            // The sheet may be gone by the time its entry is clicked; the guarded pointer is then
            // null and the click does nothing.
            QPointer<Window> target(sheet);
            QObject::connect(a, &QAction::triggered, frame, [frame, target] {
                if (!target || !frame->clientArea())
                    return;
                // The MDI area activates subwindows, not their contents, so this climbs from the
                // sheet to the subwindow around it. A sheet outside any subwindow is left as it
                // is.
                for (QWidget *w = target; w; w = w->parentWidget()) {
                    if (auto *sub = qobject_cast<QMdiSubWindow *>(w)) {
                        frame->clientArea()->setActiveSubWindow(sub);
                        return;
                    }
                }
            });
        }
    }
}

namespace {
// Two maps, one for each direction, which must be changed together. Numbers are counted upwards
// and not handed out again when an object dies, so an old handle does not come to name a newer
// object; 0 stays free for "none".
struct Handles
{
    QHash<const QObject *, quint32> ids;
    QHash<quint32, QPointer<QObject>> objects;
    quint32 next = 0x1000;
};
Handles &handles()
{
    static Handles h;
    return h;
}
} // namespace

quint32 handle(const QObject *object)
{
    if (!object)
        return 0;
    Handles &h = handles();
    const auto it = h.ids.constFind(object);
    // A new object can get the address of a dead one. The entry counts only while its guarded
    // pointer still leads to this very object; otherwise a new number is given.
    if (it != h.ids.constEnd() && h.objects.value(*it) == object)
        return *it;
    const quint32 id = h.next++;
    h.ids.insert(object, id);
    h.objects.insert(id, const_cast<QObject *>(object));
    // The object is already being destroyed when this runs, so its address serves only as a key
    // and is not dereferenced.
    QObject::connect(object, &QObject::destroyed, [object, id] {
        handles().ids.remove(object);
        handles().objects.remove(id);
    });
    return id;
}

QObject *objectOfHandle(quint32 id)
{
    return id ? handles().objects.value(id).data() : nullptr;
}

// The ranges do not overlap: digits are 48 to 57, letters 65 to 90, function keys 112 to 135. So
// 115 is F4, while 83 is the letter S without a modifier. Any other code not listed gives an empty
// sequence, which leaves the action without a shortcut.
QKeySequence keySequenceOfVirtualKey(int code)
{
    if (code >= 112 && code <= 135)
        return QKeySequence(Qt::Key(Qt::Key_F1 + (code - 112)));
    if (code >= 'A' && code <= 'Z')
        return QKeySequence(Qt::Key(Qt::Key_A + (code - 'A')));
    if (code >= '0' && code <= '9')
        return QKeySequence(Qt::Key(Qt::Key_0 + (code - '0')));
    switch (code) {
    case 13:
        return QKeySequence(Qt::Key_Return);
    case 27:
        return QKeySequence(Qt::Key_Escape);
    case 45:
        return QKeySequence(Qt::Key_Insert);
    case 46:
        return QKeySequence(Qt::Key_Delete);
    case 36:
        return QKeySequence(Qt::Key_Home);
    case 35:
        return QKeySequence(Qt::Key_End);
    default:
        return QKeySequence();
    }
}

} // namespace rt
