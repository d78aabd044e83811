#pragma once

#include <QIcon>
#include <QList>
#include <QString>

class QToolBar;

namespace rt {

class Menu;
class MenuItem;
class Window;

// The application's toolbar settings; they hold for every toolbar of every window and apply at once.
bool toolbarUserControl(); // the user may move the toolbars
void setToolbarUserControl(bool on);
bool toolbarText(); // buttons show their text under the picture
void setToolbarText(bool on);
bool toolbarTips(); // buttons show their text as a tip
void setToolbarTips(bool on);

// A toolbar picture: a stock name ending in "!" ("Table!") gives a bundled icon, always the same one
// per name; anything else is a picture file (".\image\x.gif"). A null icon when neither is found.
QIcon stockIcon(const QString &pictureName);
bool isStockPicture(const QString &pictureName);

// The buttons of one toolbar of a menu, in their toolbar order: tree order, with the items that carry
// an order of their own placed after the others by that order.
QList<MenuItem *> toolbarItems(Menu *menu, int barIndex);

// Replaces the window's toolbars by those of the menu (attachMenu does this).
void buildToolbars(Window *window, Menu *menu);

enum class ToolbarAlignment
{
    Left = 0,
    Top = 1,
    Right = 2,
    Bottom = 3,
    Floating = 4
};

// A window's toolbars by their number (from 1): query, set, and the place of a floating one. Each returns
// 1, or -1 when the window has no toolbar of that number. A sheet's toolbars stand in its frame and show
// while the sheet is the frame's active one; they are still the sheet's, addressed through it, apart from
// the frame's own of the same number. The query reports a toolbar hidden however it was hidden: by
// setToolbar or by the close box of a floating one.
// A floating toolbar's place is in layout units: x and y from the top-left of the client area of the
// window it stands in (a sheet's: its frame's), below the menu bar and the docked toolbars, to the
// top-left of the toolbar's own window, title bar included; width and height at least what shows every
// button in one line, so that a small size gives the smallest toolbar that still shows them all.
QToolBar *toolbarOf(const Window *window, int index);
QList<int> toolbarIndexes(const Window *window);
int getToolbar(const Window *window, int index, bool &visible, ToolbarAlignment &alignment, QString &title);
int setToolbar(Window *window, int index, bool visible, ToolbarAlignment alignment, const QString &title);
int setToolbarPos(Window *window, int index, int x, int y, int width, int height);
int getToolbarPos(const Window *window, int index, int &x, int &y, int &width, int &height);

} // namespace rt
