/*
 * Walks a menu's items and registers each toolbar picture with the coolmenu library under the
 * item's caption. of_setrequestor chooses the window whose drop-downs show the pictures, and
 * of_setmenu starts the walk from a menu class name. istr_menudata remembers what was registered,
 * so that a second walk does not add the same pair again.
 */
#include "shared/objects/uo_coolmenu.h"

#include "runtime/ui/menu.h"
#include "runtime/ui/messagebox.h"
#include "runtime/ui/window.h"
#include "shared/objects/coolmenu_library.h"

#include <memory>

uo_coolmenu::uo_coolmenu(QObject *parent)
    : QObject(parent)
{
}

uo_coolmenu::~uo_coolmenu()
{
    destructor();
}

// Handle 0 detaches the library, which takes the pictures off the window's menus.
long uo_coolmenu::destructor()
{
    coolmenu::InstallCoolMenu(0);
    return 0;
}

qint16 uo_coolmenu::of_setrequestor(rt::Window *&aw_requestor)
{
    iw_requestor = aw_requestor;
    coolmenu::InstallCoolMenu(rt::handle(iw_requestor));
    return success;
}

qint16 uo_coolmenu::of_setmenu(const QString &as_menu)
{
    if (as_menu.isNull())
        return failure;
    // An instance of the class serves the walk: the window's own menu has the same captions.
    std::unique_ptr<rt::Menu> menu(rt::createMenu(as_menu));
    if (!menu)
        return failure;
    // The temporary menu can go when this function returns, because the walk copies captions and
    // picture names and keeps no pointer to the items.
    of_getmenunames(menu.get());
    return success;
}

qint16 uo_coolmenu::of_toolbarvisibleonly(bool ab_switch)
{
    // Read only during the walk, so it has to be set before of_setmenu to affect that menu's
    // items.
    ib_showtoolbarvisibleonly = ab_switch;
    return success;
}

qint16 uo_coolmenu::of_setbuttonon(bool ab_switch)
{
    coolmenu::SetButtonOn(ab_switch ? 1 : 0);
    return success;
}

// Recursive, depth first. An item without a toolbar picture registers nothing, but its submenu is
// still walked; a null menu counts as success.
qint16 uo_coolmenu::of_getmenunames(rt::MenuItem *amnu_menu)
{
    if (!amnu_menu)
        return success;
    const QList<rt::MenuItem *> children = amnu_menu->item;
    const int count = int(children.size());
    for (int i = 0; i < count; ++i) {
        rt::MenuItem *child = children.at(i);
        const QString name = child->text;
        if (name == QLatin1String("-"))
            continue;
        QString picture = child->toolbaritemname;
        if (!picture.isEmpty()) {
            if (of_isloaded(name, picture))
                continue;
            const QString last3 = picture.right(3);
            // Picture files are not given to the library.
            if (last3 == QLatin1String("jpg") || last3 == QLatin1String("gif"))
                continue;
            if (ib_showtoolbarvisibleonly && !child->toolbaritemvisible)
                continue;
            // AddImage takes a non-const reference, which is why picture is a local copy. A
            // picture that cannot be found is reported, and the walk goes on with the next item.
            if (coolmenu::AddImage(picture) == failure) {
                rt::messageBox(
                    QStringLiteral("CoolManager"), QStringLiteral("Adding Bitmaps. Cannot locate: '") + picture);
                continue;
            }
            // Counted only after the picture was accepted, so the arrays stay in step: the first
            // picture makes ii_index 1, is stored at index 0 and gets image id 0.
            ++ii_index;
            istr_menudata.as_menutext.append(name);
            istr_menudata.as_toolbaritemname.append(picture);
            istr_menudata.ai_imageid.append(qint16(ii_index - 1));
            QString text = istr_menudata.as_menutext.at(ii_index - 1);
            coolmenu::SetImageNameId(text, quint16(istr_menudata.ai_imageid.at(ii_index - 1)));
        }
        of_getmenunames(child);
    }
    return success;
}

// Caption and picture must both match; the same caption with another picture counts as new.
bool uo_coolmenu::of_isloaded(const QString &as_menutext, const QString &as_image) const
{
    for (int i = 0; i < ii_index; ++i) {
        if (istr_menudata.as_menutext.at(i) == as_menutext && istr_menudata.as_toolbaritemname.at(i) == as_image)
            return true;
    }
    return false;
}
