#pragma once

#include "runtime/ui/window.h"
#include "shared/objects/uo_tooltip.h"

namespace rt {
class SingleLineEdit;
class CommandButton;
class StaticText;
class Picture;
class GroupBox;
}

// The sign-in window: checks the user id and password against QTYHXX, lets a user with the right
// credentials change the password first, loads the signed-in user's globals and opens the frame.
// Every other way out ends the application.
class w_qorvi_welcome : public rt::Window
{
    Q_OBJECT
public:
    explicit w_qorvi_welcome(QWidget *parent = nullptr);

    void create() override;
    long open() override;
    void onclose() override;

    bool wf_check_userid();
    bool wf_yhxx_validate();

    // Controls, in creation order.
    rt::SingleLineEdit *sle_newpwd2 = nullptr;
    rt::SingleLineEdit *sle_newpwd1 = nullptr;
    rt::StaticText *st_newpwd2 = nullptr;
    rt::StaticText *st_newpwd1 = nullptr;
    rt::CommandButton *cb_cancel = nullptr;
    rt::CommandButton *cb_ok = nullptr;
    rt::CommandButton *cb_modify = nullptr;
    rt::SingleLineEdit *sle_password = nullptr;
    rt::SingleLineEdit *sle_userid = nullptr;
    rt::StaticText *st_password = nullptr;
    rt::StaticText *st_userid = nullptr;
    rt::StaticText *st_3 = nullptr;
    rt::StaticText *st_2 = nullptr;
    rt::StaticText *st_1 = nullptr;
    rt::Picture *p_1 = nullptr;
    rt::GroupBox *gb_picture = nullptr;
    rt::GroupBox *gb_login = nullptr;

    // Instance variables.
    uo_tooltip iuo_tooltip;
    bool ib_modify = false;
    qint16 ii_in_count = 0;
    bool ib_close = false;

private:
    void sle_userid_modified();
    void cb_ok_clicked();
    void cb_modify_clicked();
    bool sle_newpwd1_ue_keyenter(int key);
    bool sle_newpwd2_ue_keyenter(int key);

    QString trimmedUserId() const;
    void databaseError();
};
