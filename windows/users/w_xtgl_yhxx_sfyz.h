#pragma once

#include "runtime/ui/window.h"

#include <memory>

class uo_tooltip;

namespace rt {
class CommandButton;
class SingleLineEdit;
class StaticText;
}

// The password re-check before the signed-in user edits his own record: opened with the expected password,
// it closes with "1" when the password typed matches, "0" when cancelled or after the third wrong try.
class w_xtgl_yhxx_sfyz : public rt::Window
{
    Q_OBJECT
public:
    w_xtgl_yhxx_sfyz();
    ~w_xtgl_yhxx_sfyz() override;

    void create() override;
    long open() override;

    rt::StaticText *st_1 = nullptr;
    rt::StaticText *st_hide = nullptr;
    rt::SingleLineEdit *sle_password = nullptr;
    rt::StaticText *st_2 = nullptr;
    rt::CommandButton *cb_cancel = nullptr;
    rt::CommandButton *cb_affirm = nullptr;

    std::unique_ptr<uo_tooltip> iuo_tooltip;
    QString is_param;
    int ii_count = 0;

    long cb_cancel_clicked();
    long cb_affirm_clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
