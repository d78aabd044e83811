#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QAction;
class QKeySequence;
class QMenu;
class QMenuBar;

namespace rt {

class Menu;
class Window;

// A menu item as the system defines it: caption, shortcut, micro-help and the toolbar button that the
// item puts on its window's toolbar. The properties carry the system's names.
class MenuItem : public QObject
{
    Q_OBJECT
public:
    // Appends the new item to the parent's `item` array.
    explicit MenuItem(const QString &name, MenuItem *parent = nullptr);
    ~MenuItem() override;

    QString name() const { return objectName(); }
    MenuItem *parentItem() const { return m_parent; }
    Menu *menu(); // the root of the tree
    bool isSeparator() const { return text == QLatin1String("-"); }

    QString text; // "-" makes a separator line
    int shortcut = 0; // Windows virtual-key code (112 = F1), 0 = none
    QString microhelp;
    QString toolbaritemname; // picture of the toolbar button; empty = no button
    QString toolbaritemdownname; // picture while pressed
    QString toolbaritemtext;
    int toolbaritemorder = 0; // place on the toolbar; 0 = tree order
    int toolbaritembarindex = 1; // number of the toolbar the button stands on
    int toolbaritemspace = 0;
    bool toolbaritemvisible = true;
    bool visible = true;
    bool enabled = true;
    bool checked = false;
    QList<MenuItem *> item; // children, in order

    // The clicked event, raised from the bar, a drop-down, a toolbar button or the shortcut key.
    void click();

    // The actions that show this item: the menu's and the toolbar button's (nullptr when not shown).
    QAction *menuAction() const;
    QAction *toolbarAction() const;

Q_SIGNALS:
    void clicked();

protected:
    // The item's own clicked handler; the default does nothing.
    virtual void onClicked() { }

private:
    friend class MenuView;
    friend void buildToolbars(Window *window, Menu *menu);
    MenuItem *m_parent = nullptr;
    QPointer<QAction> m_menuAction;
    QPointer<QAction> m_toolbarAction;
};

// The root of a menu class: its children are the bar items. Attached to one window.
class Menu : public MenuItem
{
    Q_OBJECT
public:
    explicit Menu(const QString &className);
    QString className() const { return name(); }
    Window *parentWindow() const;

private:
    friend void attachMenu(Window *window, Menu *menu);
    QPointer<Window> m_window;
};

// Menu classes by name, as window classes are.
using MenuFactory = std::function<Menu *()>;
void registerMenuClass(const QString &className, MenuFactory factory);
bool hasMenuClass(const QString &className);
// A new instance of the class, owned by the caller; nullptr when no class has that name.
Menu *createMenu(const QString &className);

// Shows the menu on the window: the menu bar with its drop-downs, and the window's toolbars built from
// the items' toolbar properties. The window owns the menu from then on; a previous menu is replaced.
void attachMenu(Window *window, Menu *menu);
Menu *menuOf(const Window *window);

// The drop-down of a bar item (1-based), nullptr for a bar item without drop-down.
QMenu *dropDownOf(const Window *window, int barItem);
// Rebuilds the list of open sheets under every bar item a sheet was opened at; done before a drop-down shows.
void refreshWindowList(Window *frame);

// The system's Handle(): a number naming a window or menu item for the outside functions, the same
// number for the same object while it lives; 0 for none. objectOfHandle() finds the object again.
quint32 handle(const QObject *object);
QObject *objectOfHandle(quint32 handle);

// F1 for 112 and so on; an empty sequence for 0 or a code without a key.
QKeySequence keySequenceOfVirtualKey(int code);

} // namespace rt
