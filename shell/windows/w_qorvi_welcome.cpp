#include "shell/windows/w_qorvi_welcome.h"

#include "globals/globals.h"
#include "runtime/text/gbk.h"
#include "runtime/ui/application.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/keyboard.h"
#include "runtime/ui/messagebox.h"
#include "shared/functions/f_cipher_enc.h"
#include "shared/functions/f_yhxx.h"
#include "windows/kit/closebutton.h"
#include "windows/kit/keynavigation.h"
#include "windows/kit/selectall.h"
#include "windows/kit/tooltiprelay.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPalette>
#include <functional>

namespace {

// The key-down event of one edit, for the handlers the window gives its edits.
class KeyDownEvent : public QObject
{
public:
    KeyDownEvent(QWidget *control, std::function<bool(int)> handler)
        : QObject(control)
        , m_handler(std::move(handler))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parent() && event->type() == QEvent::KeyPress)
            return m_handler(rt::virtualKey(static_cast<QKeyEvent *>(event)));
        return false;
    }

private:
    std::function<bool(int)> m_handler;
};

// The longest password the cipher takes.
constexpr int PasswordBytes = 13;

} // namespace

w_qorvi_welcome::w_qorvi_welcome(QWidget *parent)
    : rt::Window(QStringLiteral("w_qorvi_welcome"), parent)
{
    setKind(rt::WindowKind::Response);
    setTitleBar(false);
    setCentered(true);
    setDesignSize(1897, 1080);
    setBackgroundColor(QApplication::palette().color(QPalette::Button));
}

void w_qorvi_welcome::create()
{
    const QFont text = rt::font(QStringLiteral("宋体"), 11);
    const QFont button = rt::font(QStringLiteral("宋体"), 10);
    const QFont banner = rt::font(QStringLiteral("楷体_GB2312"), 14, true);

    auto edit = [&](const rt::ControlDef &def) {
        auto *e = rt::make<rt::SingleLineEdit>(this, def);
        e->setFont(text);
        QPalette pal = e->palette();
        pal.setColor(QPalette::Base, Qt::white);
        e->setPalette(pal);
        return e;
    };
    auto label = [&](const rt::ControlDef &def, const QFont &font) {
        auto *s = rt::make<rt::StaticText>(this, def);
        s->setFont(font);
        return s;
    };
    auto command = [&](const rt::ControlDef &def) {
        auto *b = rt::make<rt::CommandButton>(this, def);
        b->setFont(button);
        return b;
    };

    sle_newpwd2 = edit({ "sle_newpwd2", "", "重复新口令！", 1125, 724, 549, 80, 60, false });
    sle_newpwd2->setPassword(true);
    sle_newpwd1 = edit({ "sle_newpwd1", "", "请输入新口令！", 1125, 516, 549, 80, 40, false });
    sle_newpwd1->setPassword(true);
    st_newpwd2 = label({ "st_newpwd2", "再输入新口令：", "", 887, 636, 489, 72, 0, false }, text);
    st_newpwd1 = label({ "st_newpwd1", "请输入新口令：", "", 887, 432, 489, 72, 0, false }, text);
    cb_cancel = command({ "cb_cancel", "取消[&C]", "退出系统", 1481, 888, 293, 100, 90 });
    cb_ok = command({ "cb_ok", "确定[&O]", "进入系统！", 1170, 888, 293, 100, 70 });
    cb_modify = command({ "cb_modify", "更改[&M]", "修改用户口令！", 859, 888, 293, 100, 80 });
    sle_password = edit({ "sle_password", "", "请输入用户口令！", 1125, 724, 549, 80, 50 });
    sle_password->setPassword(true);
    sle_password->setLimit(20);
    sle_userid = edit({ "sle_userid", "", "请输入用户ID！", 1125, 516, 549, 80, 30 });
    sle_userid->setLimit(20);
    st_password = label({ "st_password", "口  令：", "", 887, 632, 315, 72 }, text);
    st_userid = label({ "st_userid", "用户ID：", "", 887, 428, 315, 72 }, text);
    const QColor darkRed(128, 0, 0);
    for (auto [control, def] : { std::pair { &st_3, rt::ControlDef { "st_3", "开票软件", "", 1102, 308, 457, 72 } },
             std::pair { &st_2, rt::ControlDef { "st_2", "甲式凭单", "", 841, 204, 965, 72 } },
             std::pair { &st_1, rt::ControlDef { "st_1", "欢迎进入", "", 1102, 104, 457, 72 } } }) {
        *control = label(def, banner);
        QPalette pal = (*control)->palette();
        pal.setColor(QPalette::WindowText, darkRed);
        (*control)->setPalette(pal);
        (*control)->setAlignment(Qt::AlignCenter);
    }
    p_1 = rt::make<rt::Picture>(this, { "p_1", "", "", 50, 88, 718, 936 });
    // Relative to the current directory, which start-up sets to the installation directory.
    p_1->setPictureName(QStringLiteral(".\\image\\welcome.jpg"));
    gb_picture = rt::make<rt::GroupBox>(this, { "gb_picture", "", "", 37, 40, 741, 1000, 10 });
    gb_login = rt::make<rt::GroupBox>(this, { "gb_login", "", "", 786, 40, 1061, 996, 20 });
    // Frames lie beneath what they frame.
    gb_picture->lower();
    gb_login->lower();
    rt::applyTabOrder(this);

    // The window's events and the kit's behaviours.
    connect(sle_userid, &rt::SingleLineEdit::modified, this, &w_qorvi_welcome::sle_userid_modified);
    connect(cb_ok, &QPushButton::clicked, this, &w_qorvi_welcome::cb_ok_clicked);
    connect(cb_modify, &QPushButton::clicked, this, &w_qorvi_welcome::cb_modify_clicked);
    new KeyDownEvent(sle_newpwd1, [this](int key) { return sle_newpwd1_ue_keyenter(key); });
    new KeyDownEvent(sle_newpwd2, [this](int key) { return sle_newpwd2_ue_keyenter(key); });

    kit::attach<kit::KeyNavigation>(this, kit::KeyNavigation::UpDown);
    for (QWidget *control : std::initializer_list<QWidget *> {
             sle_newpwd2, sle_newpwd1, cb_cancel, cb_ok, cb_modify, sle_password, sle_userid })
        kit::attach<kit::TooltipRelay>(control, &iuo_tooltip);
    for (rt::SingleLineEdit *e : { sle_newpwd2, sle_newpwd1, sle_password, sle_userid })
        kit::attach<kit::SelectAll>(e);
    kit::attach<kit::CloseButton>(cb_cancel);
}

long w_qorvi_welcome::open()
{
    for (QWidget *control : std::initializer_list<QWidget *> {
             sle_userid, sle_password, sle_newpwd1, sle_newpwd2, cb_ok, cb_modify, cb_cancel })
        iuo_tooltip.of_addtool(control, rt::tagOf(control), 0);
    ii_in_count = 0;
    ib_modify = false;
    cb_modify->setEnabled(false);
    cb_ok->setEnabled(false);
    sle_userid->setFocus();
    return 0;
}

void w_qorvi_welcome::onclose()
{
    if (!ib_close)
        rt::endApplication();
}

QString w_qorvi_welcome::trimmedUserId() const
{
    return rt::gbk::trim(sle_userid->text());
}

void w_qorvi_welcome::databaseError()
{
    rt::messageBox(
        QStringLiteral("错误信息"), QStringLiteral("用户数据库出错！") + sqlca.SQLErrText, rt::Icon::StopSign);
}

bool w_qorvi_welcome::wf_check_userid()
{
    QString ls_yhid = QStringLiteral("");
    sqlca.selectInto(QStringLiteral("SELECT YH_ID FROM QTYHXX WHERE YH_ID = ?"), { trimmedUserId() }, { &ls_yhid });
    if (sqlca.SQLCode == -1) {
        databaseError();
        return false;
    }
    return !ls_yhid.isEmpty();
}

bool w_qorvi_welcome::wf_yhxx_validate()
{
    const QString ls_password = sle_password->text();
    str_yhxx lstr_user;
    if (f_read_yhxx(trimmedUserId(), lstr_user) == -1) {
        databaseError();
        return false;
    }
    if (!f_decipher_yhxx(lstr_user)) {
        rt::messageBox(
            QStringLiteral("错误信息"), QStringLiteral("用户口令无法解密，请检查本机的密钥文件！"), rt::Icon::StopSign);
        return false;
    }
    const QString &ls_stored = lstr_user.yh_kl;
    if (ls_stored.isEmpty() && !ls_password.isEmpty())
        return false;
    if (!ls_stored.isEmpty() && ls_password.isEmpty())
        return false;
    if (ls_stored != ls_password)
        return false;
    if (lstr_user.yh_mc.isEmpty())
        return false;

    f_set_signed_in(lstr_user);
    gb_response = false;
    return true;
}

void w_qorvi_welcome::sle_userid_modified()
{
    const bool known = wf_check_userid();
    cb_modify->setEnabled(known);
    cb_ok->setEnabled(known);
}

void w_qorvi_welcome::cb_modify_clicked()
{
    if (!wf_yhxx_validate()) {
        rt::messageBox(
            QStringLiteral("错误信息"), QStringLiteral("您的用户名或口令不正确,无权修改口令！"), rt::Icon::StopSign);
        sle_userid->setFocus();
        return;
    }
    ib_modify = true;
    cb_modify->setEnabled(false);
    st_userid->setVisible(false);
    sle_userid->setVisible(false);
    st_password->setVisible(false);
    sle_password->setVisible(false);
    st_newpwd1->setVisible(true);
    sle_newpwd1->setVisible(true);
    st_newpwd2->setVisible(true);
    sle_newpwd2->setVisible(true);
    sle_newpwd1->setFocus();
}

void w_qorvi_welcome::cb_ok_clicked()
{
    if (ib_modify) {
        if (sle_newpwd1->text() != sle_newpwd2->text()) {
            rt::messageBox(QStringLiteral("提示信息"), QStringLiteral("两次新口令输入不一致！"), rt::Icon::Exclamation);
            sle_newpwd1->setFocus();
            return;
        }
        cb_modify->setEnabled(true);
        QString ls_newpwd = sle_newpwd1->text();
        if (rt::gbk::length(ls_newpwd) > PasswordBytes) {
            rt::messageBox(QStringLiteral("提示信息"),
                QStringLiteral("新口令不能超过13个字节（一个汉字占2个字节），口令没有更改，请重新输入！"),
                rt::Icon::Exclamation);
            sle_newpwd1->setFocus();
            return;
        }
        if (!rt::gbk::canEncode(ls_newpwd)) {
            rt::messageBox(QStringLiteral("提示信息"),
                QStringLiteral("新口令含有不能保存的字符，口令没有更改，请重新输入！"), rt::Icon::Exclamation);
            sle_newpwd1->setFocus();
            return;
        }
        if (!f_cipher_enc(ls_newpwd)) {
            rt::messageBox(QStringLiteral("错误信息"),
                QStringLiteral("新口令无法加密，口令没有更改！请检查本机的密钥文件。"), rt::Icon::StopSign);
            return;
        }
        sqlca.exec(QStringLiteral("UPDATE QTYHXX SET YH_KL = ? WHERE YH_ID = ?"), { ls_newpwd, trimmedUserId() });
        if (sqlca.SQLCode == -1) {
            databaseError();
            return;
        }
        sle_password->setText(sle_newpwd1->text());
    }

    if (!wf_yhxx_validate()) {
        ++ii_in_count;
        if (ii_in_count > 3) {
            rt::endApplication();
            return;
        }
        rt::messageBox(
            QStringLiteral("提示信息"), QStringLiteral("用户名和用户口令不正确，请重新输入！"), rt::Icon::Exclamation);
        sle_userid->setFocus();
        return;
    }
    ib_close = true;
    rt::open(QStringLiteral("w_qorvi_main"));
    closeWindow();
}

bool w_qorvi_welcome::sle_newpwd1_ue_keyenter(int key)
{
    if (key == rt::vk::Enter)
        sle_newpwd2->setFocus();
    return false;
}

bool w_qorvi_welcome::sle_newpwd2_ue_keyenter(int key)
{
    if (key == rt::vk::Enter)
        cb_ok->setFocus();
    return false;
}
