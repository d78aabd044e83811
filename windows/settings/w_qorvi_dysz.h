#pragma once

#include "runtime/ui/window.h"

#include <memory>

class uo_tooltip;

namespace rt {
class CommandButton;
class EditMask;
class GroupBox;
class StaticText;
namespace dw {
class Control;
}
}

// The print-margin dialog "打印边界设置": shows the margins in force (gs_prnset), puts typed ones in force and
// stores them in section prn_conf of kvt.ini, restores the defaults, opens the printer set-up and prints a test
// invoice on the pre-printed form through the hidden dw_print.
class w_qorvi_dysz : public rt::Window
{
    Q_OBJECT
public:
    w_qorvi_dysz();
    ~w_qorvi_dysz() override;

    // A margin is a 16-bit number: the fields take no more, and an empty field stands for 0.
    static constexpr int marginMaximum = 32767;

    void create() override;
    long open() override;
    long closequery() override;

    rt::CommandButton *cb_print = nullptr;
    rt::EditMask *em_rowspacing = nullptr;
    rt::dw::Control *dw_print = nullptr;
    rt::CommandButton *cb_cancel = nullptr;
    rt::CommandButton *cb_ok = nullptr;
    rt::CommandButton *cb_setup = nullptr;
    rt::StaticText *st_2 = nullptr;
    rt::EditMask *em_right = nullptr;
    rt::EditMask *em_left = nullptr;
    rt::EditMask *em_bottom = nullptr;
    rt::EditMask *em_top = nullptr;
    rt::StaticText *st_right = nullptr;
    rt::StaticText *st_bottom = nullptr;
    rt::StaticText *st_left = nullptr;
    rt::StaticText *st_top = nullptr;
    rt::CommandButton *cb_default = nullptr;
    rt::GroupBox *gb_1 = nullptr;

    std::unique_ptr<uo_tooltip> iuo_tooltip;

    bool wf_qorvifpmx_write_data();
    // Shows the settings in force (gs_prnset) in the fields.
    void showSettings();

    long cb_print_clicked();
    long cb_default_clicked();
    long cb_setup_clicked();
    long cb_ok_clicked();
    long ue_enterkey(rt::EditMask *field, int key);
};
