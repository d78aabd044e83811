#pragma once

#include "runtime/ui/window.h"
#include "shared/objects/uo_tooltip.h"
#include "shared/records/records.h"

#include <QList>
#include <QPointer>

namespace rt {
class CheckBox;
class CommandButton;
class GroupBox;
class ListBox;
class RadioButton;
class StaticText;
} // namespace rt

// Toolbar management: the frame's toolbars and its active sheet's, each hidden, shown, docked on a side of its
// window or floated; and the three settings that hold for every toolbar (texts, tips, moving).
class w_toolbars : public rt::Window
{
    Q_OBJECT
public:
    explicit w_toolbars(QWidget *parent = nullptr);

    void create() override;
    long open() override;
    long closequery() override;

    // Controls, in creation order.
    rt::CheckBox *cbx_powertips = nullptr;
    rt::CheckBox *cbx_showtext = nullptr;
    rt::CheckBox *cbx_user_control = nullptr;
    rt::CommandButton *cb_visible = nullptr;
    rt::CommandButton *cb_exit = nullptr;
    rt::RadioButton *rb_floating = nullptr;
    rt::RadioButton *rb_bottom = nullptr;
    rt::RadioButton *rb_top = nullptr;
    rt::RadioButton *rb_right = nullptr;
    rt::RadioButton *rb_left = nullptr;
    rt::StaticText *st_1 = nullptr;
    rt::ListBox *lb_toolbar = nullptr;
    rt::GroupBox *gb_1 = nullptr;

    // Instance variables. The application's three toolbar flags are the runtime's (rt::toolbarText and the
    // others), so the window holds no reference of its own to the application object.
    uo_tooltip iuo_tooltip;
    QPointer<rt::Window> iw_frame;
    QPointer<rt::Window> iw_sheet;
    QList<str_toolbarattributes> istr_attrib; // entry k of the system is istr_attrib[k - 1]
    int ii_currenttoolbar = 0;

    // Events.
    void lb_toolbar_selectionchanged(int index);
    void cb_visible_clicked();
    void rb_left_clicked();
    void rb_top_clicked();
    void rb_right_clicked();
    void rb_bottom_clicked();
    void rb_floating_clicked();
    void cbx_showtext_clicked();
    void cbx_powertips_clicked();
    void cbx_user_control_clicked();

private:
    void addToolbarsOf(rt::Window *window);
    str_toolbarattributes *current();
    void dock(toolbaralignment alignment);
    void applyCurrent();
};
