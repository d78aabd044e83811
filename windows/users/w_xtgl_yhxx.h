#pragma once

#include "runtime/ui/window.h"

#include <memory>

class uo_tooltip;

namespace kit {
class ListSelection;
}

namespace rt {
class CommandButton;
class GroupBox;
class RadioButton;
class StaticText;
namespace dw {
class Control;
}
}

// User administration: the users of QTYHXX listed by type (browse mode), one user added or modified in the
// entry form (edit mode), listed users deleted, every save logged.
class w_xtgl_yhxx : public rt::Window
{
    Q_OBJECT
public:
    w_xtgl_yhxx();
    ~w_xtgl_yhxx() override;

    void create() override;
    long open() override;
    long closequery() override;

    // Controls, in creation order.
    rt::CommandButton *cb_save = nullptr;
    rt::dw::Control *dw_show = nullptr;
    rt::CommandButton *cb_exit = nullptr;
    rt::RadioButton *rb_all = nullptr;
    rt::RadioButton *rb_normal = nullptr;
    rt::RadioButton *rb_admin = nullptr;
    rt::StaticText *st_query = nullptr;
    rt::GroupBox *gb_query = nullptr;
    rt::GroupBox *gb_show = nullptr;
    rt::CommandButton *cb_select = nullptr;
    rt::CommandButton *cb_add = nullptr;
    rt::CommandButton *cb_del = nullptr;
    rt::CommandButton *cb_modify = nullptr;
    rt::CommandButton *cb_back = nullptr;
    rt::StaticText *st_cover = nullptr;

    // Instance variables.
    std::unique_ptr<uo_tooltip> iuo_tooltip;
    bool ib_save = false;
    bool ib_click = false;
    long il_currow = 0;
    bool ib_clicked = false;
    QString is_clickedtitle = QStringLiteral("");
    qint16 ii_sorttype = 0;
    bool ib_modify = false;

    // Window functions.
    void wf_show(const QString &as_yh_lx);
    void wf_system_admin_visible_enabled(long al_param, bool as_param);
    bool wf_check_data();

    // Events.
    long cb_add_clicked();
    long cb_modify_clicked();
    long cb_save_clicked();
    long cb_del_clicked();
    long cb_select_clicked();
    void cb_back_clicked();
    long dw_show_ue_enterkey();

private:
    kit::ListSelection *m_selection = nullptr;
    void giveDataObject(const QString &name);
    void refuse(const QString &text, long row, const QString &column);
    bool ib_kl_stored = false; // the form's password field holds the stored value: deciphering it failed
};
