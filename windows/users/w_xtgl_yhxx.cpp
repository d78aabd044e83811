#include "windows/users/w_xtgl_yhxx.h"

#include "globals/globals.h"
#include "runtime/dw/control.h"
#include "runtime/text/gbk.h"
#include "runtime/ui/application.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/keyboard.h"
#include "runtime/ui/messagebox.h"
#include "shared/functions/f_cipher_des.h"
#include "shared/functions/f_cipher_enc.h"
#include "shared/functions/f_write_log.h"
#include "shared/functions/f_yhxx.h"
#include "shared/objects/uo_tooltip.h"
#include "windows/kit/closebutton.h"
#include "windows/kit/dberrorsuppression.h"
#include "windows/kit/dwkeys.h"
#include "windows/kit/exitconfirmation.h"
#include "windows/kit/headersort.h"
#include "windows/kit/keynavigation.h"
#include "windows/kit/listselection.h"
#include "windows/kit/placement.h"
#include "windows/kit/tooltiprelay.h"
#include "windows/kit/w_public_show.h"

#include <QApplication>
#include <QKeyEvent>
#include <algorithm>
#include <cmath>

namespace {

const QString kSelectAll = kit::ListSelection::selectAllCaption();
const QString kCancel = kit::ListSelection::cancelCaption();

QString withoutSpaces(const QString &text)
{
    // Only ASCII blanks count; a full-width space is text.
    qsizetype begin = 0, end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

w_xtgl_yhxx::w_xtgl_yhxx()
    : rt::Window(QStringLiteral("w_xtgl_yhxx"))
{
    setKind(rt::WindowKind::Main);
    setTitle(QStringLiteral("用户管理"));
    setDesignSize(3351, 1800);
    setResizable(false);
    setControlMenu(true);
    setMinMaxBoxes(false, false);
    setCentered(true);
    setBackgroundColor(rt::buttonFaceColour());
    iuo_tooltip = std::make_unique<uo_tooltip>();
}

w_xtgl_yhxx::~w_xtgl_yhxx() = default;

void w_xtgl_yhxx::create()
{
    const QFont normal = rt::font(QStringLiteral("宋体"), 9);
    cb_save = rt::make<rt::CommandButton>(this,
        { "cb_save", QStringLiteral("保存[&S]"), QStringLiteral("保存用户信息！"), 2688, 68, 256, 92, 60, true, true,
            normal });
    dw_show = new rt::dw::Control;
    rt::place(this, dw_show, { "dw_show", "", QStringLiteral("用户信息！"), 91, 244, 3150, 1352, 10 });
    cb_exit = rt::make<rt::CommandButton>(this,
        { "cb_exit", QStringLiteral("退出[&X]"), QStringLiteral("退出用户管理！"), 2981, 68, 256, 92, 80, true, true,
            normal });
    rb_all = rt::make<rt::RadioButton>(this,
        { "rb_all", QStringLiteral("全部"), QStringLiteral("查询全部用户信息！"), 1097, 84, 219, 60, 0, true, true,
            normal });
    rb_normal = rt::make<rt::RadioButton>(this,
        { "rb_normal", QStringLiteral("开票员"), QStringLiteral("查询权限为开票员的用户信息！"), 768, 84, 293, 60, 0,
            true, true, normal });
    rb_admin = rt::make<rt::RadioButton>(this,
        { "rb_admin", QStringLiteral("管理员"), QStringLiteral("查询权限为管理员的用户信息！"), 439, 84, 293, 60, 0,
            true, true, normal });
    st_query = rt::make<rt::StaticText>(this,
        { "st_query", QStringLiteral("查询："), "", 169, 84, 192, 64, 0, true, true,
            rt::font(QStringLiteral("宋体"), 9, true) });
    gb_query = rt::make<rt::GroupBox>(this, { "gb_query", "", "", 379, 32, 992, 140, 0, true, true, normal });
    gb_show = rt::make<rt::GroupBox>(
        this, { "gb_show", QStringLiteral("数量："), "", 46, 184, 3241, 1452, 0, true, true, normal });
    cb_select = rt::make<rt::CommandButton>(
        this, { "cb_select", kSelectAll, QStringLiteral("选择用户信息！"), 1518, 68, 256, 92, 20, true, true, normal });
    cb_add = rt::make<rt::CommandButton>(this,
        { "cb_add", QStringLiteral("增加[&I]"), QStringLiteral("增加用户信息！"), 1810, 68, 256, 92, 30, true, true,
            normal });
    cb_del = rt::make<rt::CommandButton>(this,
        { "cb_del", QStringLiteral("删除[&D]"), QStringLiteral("删除用户信息！"), 2103, 68, 256, 92, 40, true, true,
            normal });
    cb_modify = rt::make<rt::CommandButton>(this,
        { "cb_modify", QStringLiteral("修改[&M]"), QStringLiteral("修改用户信息！"), 2395, 68, 256, 92, 50, true, true,
            normal });
    cb_back = rt::make<rt::CommandButton>(this,
        { "cb_back", QStringLiteral("返回[&B]"), QStringLiteral("返回用户管理！"), 2981, 68, 256, 92, 70, true, true,
            normal });
    st_cover = rt::make<rt::StaticText>(this, { "st_cover", "", "", 37, 0, 2633, 172, 0, false, true });
    rt::setBackColour(st_cover, rt::buttonFaceColour());
    st_cover->setAutoFillBackground(true);

    // The frames lie behind what they frame; the cover lies over the query area.
    gb_show->lower();
    gb_query->lower();
    dw_show->raise();
    st_cover->raise();

    rb_all->setChecked(true);
    dw_show->setDataObject(QStringLiteral("d_xtgl_yhxx_show"));
    // Attaching the header sort runs the list constructor.
    kit::attach<kit::HeaderSort>(dw_show, &is_clickedtitle, &ii_sorttype);
    kit::attach<kit::DbErrorSuppression>(dw_show);
    kit::attach<kit::DwKeys>(dw_show, [this] { return dw_show_ue_enterkey(); });
    kit::ListSelection::Differences differences;
    differences.editMode = [this] { return ib_click; };
    differences.refuses = [this](long row) {
        const QString id = dw_show->getItemString(row, QStringLiteral("yh_id"));
        if (id != gs_yh_id)
            return false;
        rt::messageBox(QStringLiteral("错误信息"),
            QStringLiteral("用户ＩＤ：") + id + QStringLiteral(" 是当登陆前用户，不能被删除！"), rt::Icon::StopSign);
        return true;
    };
    differences.showCount
        = [this](long count) { gb_show->setTitle(QStringLiteral("数量：") + QString::number(count)); };
    differences.afterDeletion = [this] {
        dw_show->setColumn(QStringLiteral("yh_id"));
        dw_show->setFocus();
    };
    m_selection = kit::attach<kit::ListSelection>(dw_show,
        kit::ListSelection::State { &il_currow, &ib_clicked, &is_clickedtitle },
        kit::ListSelection::Buttons { cb_select, cb_del, cb_save }, std::move(differences));
    dw_show->onEditChanged = [this](long, const QString &, const QString &) {
        cb_save->setEnabled(true);
        return 0L;
    };
    dw_show->onItemChanged = [this](long, const QString &, const QString &) {
        cb_save->setEnabled(true);
        return 0L;
    };

    kit::attach<kit::KeyNavigation>(this, kit::KeyNavigation::AllArrows);
    kit::attach<kit::CloseButton>(cb_exit);
    for (QWidget *w : std::initializer_list<QWidget *> {
             cb_save, dw_show, cb_exit, rb_all, rb_normal, rb_admin, cb_select, cb_add, cb_del, cb_modify, cb_back })
        kit::attach<kit::TooltipRelay>(w, iuo_tooltip.get());

    connect(rb_all, &QRadioButton::clicked, this, [this] { wf_show(QStringLiteral("0")); });
    connect(rb_normal, &QRadioButton::clicked, this, [this] { wf_show(QStringLiteral("2")); });
    connect(rb_admin, &QRadioButton::clicked, this, [this] { wf_show(QStringLiteral("1")); });
    connect(cb_save, &QPushButton::clicked, this, [this] { cb_save_clicked(); });
    connect(cb_select, &QPushButton::clicked, this, [this] { cb_select_clicked(); });
    connect(cb_add, &QPushButton::clicked, this, [this] { cb_add_clicked(); });
    connect(cb_del, &QPushButton::clicked, this, [this] { cb_del_clicked(); });
    connect(cb_modify, &QPushButton::clicked, this, [this] { cb_modify_clicked(); });
    connect(cb_back, &QPushButton::clicked, this, [this] { cb_back_clicked(); });
    rt::applyTabOrder(this);
}

long w_xtgl_yhxx::open()
{
    setUpdatesEnabled(false);
    if (!kit::placeOnScreen(this)) {
        setUpdatesEnabled(true);
        return 0;
    }
    dw_show->setTransObject(&sqlca);
    for (QWidget *c : std::initializer_list<QWidget *> {
             dw_show, rb_admin, rb_normal, rb_all, cb_select, cb_add, cb_del, cb_modify, cb_save, cb_back, cb_exit })
        iuo_tooltip->of_addtool(c, rt::tagOf(c), 0);
    rb_all->setChecked(true);
    wf_show(QStringLiteral("0"));
    ib_click = false;
    ib_modify = false;
    il_currow = 0;
    ib_clicked = false;
    cb_exit->setFocus();
    setUpdatesEnabled(true);
    return 0;
}

long w_xtgl_yhxx::closequery()
{
    return kit::ExitConfirmation::closequery();
}

void w_xtgl_yhxx::giveDataObject(const QString &name)
{
    dw_show->setDataObject(name);
    dw_show->setTransObject(&sqlca);
    ib_kl_stored = false;
}

void w_xtgl_yhxx::wf_show(const QString &as_yh_lx)
{
    w_public_show::showPopup();
    giveDataObject(QStringLiteral("d_xtgl_yhxx_show"));
    dw_show->setRedraw(false);
    const long ll_rowcount = dw_show->retrieve({ as_yh_lx });
    dw_show->setRedraw(true);
    dw_show->setFocus();
    gb_show->setTitle(QStringLiteral("数量：") + QString::number(ll_rowcount));
    wf_system_admin_visible_enabled(ll_rowcount, true);
    il_currow = 0;
    ib_clicked = false;
    w_public_show::hidePopup();
}

void w_xtgl_yhxx::wf_system_admin_visible_enabled(long al_param, bool as_param)
{
    rb_admin->setEnabled(as_param);
    rb_normal->setEnabled(as_param);
    rb_all->setEnabled(as_param);
    if (al_param > 0) {
        for (QWidget *b : std::initializer_list<QWidget *> { cb_select, cb_add, cb_del, cb_modify })
            b->setEnabled(as_param);
    } else {
        cb_select->setEnabled(false);
        cb_del->setEnabled(false);
        cb_modify->setEnabled(false);
    }
    cb_exit->setVisible(as_param);
    cb_select->setText(kSelectAll);
    st_cover->setVisible(!as_param);
    // What the cover hides takes no focus: Tab from the form goes on to 保存, not to a button nobody sees.
    for (QWidget *c :
        std::initializer_list<QWidget *> { rb_admin, rb_normal, rb_all, cb_select, cb_add, cb_del, cb_modify })
        c->setFocusPolicy(as_param ? Qt::StrongFocus : Qt::NoFocus);
    cb_back->setVisible(!as_param);
    cb_back->setEnabled(!as_param);
    cb_save->setEnabled(false);
}

void w_xtgl_yhxx::cb_back_clicked()
{
    rb_all->setChecked(true);
    wf_show(QStringLiteral("0"));
    ib_click = false;
    ib_modify = false;
    ib_save = false;
}

long w_xtgl_yhxx::cb_add_clicked()
{
    if (rt::messageBox(
            QStringLiteral("提示信息"), QStringLiteral("是否增加？"), rt::Icon::Exclamation, rt::Buttons::YesNo, 2)
        != 1)
        return 0;
    giveDataObject(QStringLiteral("d_xtgl_yhxx_register"));
    dw_show->reset();
    const long row = dw_show->insertRow(0);
    dw_show->setItem(row, QStringLiteral("yh_id"), QStringLiteral(""));
    dw_show->setItem(row, QStringLiteral("yh_mc"), QStringLiteral(""));
    dw_show->setItem(row, QStringLiteral("yh_kl"), QStringLiteral(""));
    dw_show->setItem(row, QStringLiteral("yh_lx"), QStringLiteral("1"));
    dw_show->setItem(row, QStringLiteral("isenter"), QStringLiteral("1"));
    dw_show->setItem(row, QStringLiteral("fpsyzs"), 1);
    dw_show->setItem(row, QStringLiteral("bssyts"), 1);
    dw_show->setFocus();
    gb_show->setTitle(QStringLiteral("数量：1"));
    ib_save = true;
    ib_click = true;
    wf_system_admin_visible_enabled(0, false);
    il_currow = 0;
    ib_clicked = false;
    ib_modify = true;
    return 0;
}

long w_xtgl_yhxx::cb_modify_clicked()
{
    long ll_rowcount = dw_show->getRow();
    if (ll_rowcount < 1)
        return 0;
    ll_rowcount = dw_show->rowCount();
    if (ll_rowcount < 1)
        return 0;
    long ll_num = 0, ll_selectrow = 0;
    for (long ll_i = 1; ll_i <= ll_rowcount; ++ll_i) {
        if (dw_show->isSelected(ll_i)) {
            ll_selectrow = ll_i;
            ++ll_num;
        }
    }
    if (ll_num == 0) {
        ll_selectrow = dw_show->getRow();
        dw_show->selectRow(ll_selectrow, true);
        ll_num = 1;
        if (cb_select->text() == kSelectAll)
            cb_select->setText(kCancel);
    }
    if (rt::messageBox(
            QStringLiteral("提示信息"), QStringLiteral("是否修改？"), rt::Icon::Exclamation, rt::Buttons::YesNo, 2)
        != 1)
        return 0;
    if (ll_num > 1) {
        rt::messageBox(QStringLiteral("提示信息"), QStringLiteral("请选择一条记录进行修改！"), rt::Icon::Exclamation);
        return 0;
    }
    const QString ls_yh_id = dw_show->getItemString(ll_selectrow, QStringLiteral("yh_id"));
    const bool own = ls_yh_id == gs_yh_id;
    if (own) {
        // gs_yh_kl holds the plain password: the sign-in and the read-back after a save decipher it.
        rt::openWithParm(QStringLiteral("w_xtgl_yhxx_sfyz"), gs_yh_kl, this);
        if (rt::message().stringParm != QLatin1String("1"))
            return 0;
    }
    giveDataObject(QStringLiteral("d_xtgl_yhxx_register"));
    dw_show->setRedraw(false);
    dw_show->reset();
    const long found = dw_show->retrieve({ ls_yh_id });
    dw_show->setRedraw(true);
    dw_show->modify(QStringLiteral("yh_id.Border=0 yh_id.TabSequence=0"));
    if (own)
        dw_show->modify(QStringLiteral("yh_lx.Border=0 yh_lx.TabSequence=0"));
    dw_show->setFocus();
    gb_show->setTitle(QStringLiteral("数量：1"));
    ib_save = false;
    ib_click = true;
    wf_system_admin_visible_enabled(0, false);
    if (found < 1) {
        // The user is gone or the form could not be read: an empty form would save nothing sensible.
        gb_show->setTitle(QStringLiteral("数量：") + QString::number(found));
        il_currow = 0;
        ib_clicked = false;
        return 0;
    }
    const QString ls_passwd1 = dw_show->getItemString(1, QStringLiteral("yh_kl"));
    QString ls_passwd2 = ls_passwd1;
    if (!f_cipher_des(ls_passwd2)) {
        ib_kl_stored = true;
        return 0;
    }
    dw_show->setItem(1, QStringLiteral("yh_kl"), ls_passwd2);
    // A value put in by the script is no edit: the row stays as retrieved.
    dw_show->setItemStatus(1, QStringLiteral("yh_kl"), rt::dw::Buffer::Primary, rt::dw::ItemStatus::NotModified);
    il_currow = 0;
    ib_clicked = false;
    ib_modify = true;
    return 0;
}

long w_xtgl_yhxx::dw_show_ue_enterkey()
{
    if (!gs_isenter.isNull() && gs_isenter != QLatin1String("1"))
        return 1;
    // From the last field of the form the input leaves the data window for the next control of the window.
    const QString current = dw_show->getColumnName();
    const int currentTab = dw_show->describe(current + QStringLiteral(".TabSequence")).toInt();
    bool last = currentTab > 0;
    for (const rt::dw::Column &c : dw_show->definition().columns)
        if (dw_show->describe(c.name + QStringLiteral(".TabSequence")).toInt() > currentTab)
            last = false;
    if (last) {
        dw_show->acceptText();
        QList<QWidget *> controls;
        for (QWidget *c : canvas()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (rt::tabOrderOf(c) > rt::tabOrderOf(dw_show) && c->isVisible() && c->isEnabled()
                && c->focusPolicy() != Qt::NoFocus)
                controls << c;
        std::sort(controls.begin(), controls.end(),
            [](QWidget *a, QWidget *b) { return rt::tabOrderOf(a) < rt::tabOrderOf(b); });
        if (!controls.isEmpty()) {
            controls.first()->setFocus(Qt::TabFocusReason);
            return 1;
        }
    }
    // Tab to the next field, at once, as the Tab key does there.
    if (QWidget *focus = QApplication::focusWidget()) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(focus, &tab);
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier);
        if (QWidget *now = QApplication::focusWidget())
            QCoreApplication::sendEvent(now, &up);
    }
    return 1;
}

void w_xtgl_yhxx::refuse(const QString &text, long row, const QString &column)
{
    rt::messageBox(QStringLiteral("错误信息"), text, rt::Icon::StopSign);
    dw_show->scrollToRow(row);
    dw_show->setColumn(column);
    dw_show->setFocus();
}

bool w_xtgl_yhxx::wf_check_data()
{
    if (dw_show->acceptText() < 1)
        return false;
    const long ll_row = dw_show->getRow();
    if (ll_row < 1) {
        // Every listed row deleted: nothing to examine, the deletions may be written.
        return !ib_click && dw_show->deletedCount() > 0;
    }
    auto text = [&](const char *column) { return dw_show->getItem(ll_row, QLatin1String(column)).toString(); };
    auto isNull = [&](const char *column) { return dw_show->getItem(ll_row, QLatin1String(column)).isNull(); };
    if (withoutSpaces(text("yh_id")).isEmpty()) {
        refuse(QStringLiteral("用户ＩＤ不能为空！"), ll_row, QStringLiteral("yh_id"));
        return false;
    }
    if (withoutSpaces(text("yh_mc")).isEmpty()) {
        refuse(QStringLiteral("用户名称不能为空！"), ll_row, QStringLiteral("yh_mc"));
        return false;
    }
    const QString lx = text("yh_lx");
    if (isNull("yh_lx") || (lx != QLatin1String("1") && lx != QLatin1String("2"))) {
        refuse(QStringLiteral("用户类型不能为空！"), ll_row, QStringLiteral("yh_lx"));
        return false;
    }
    const QString enter = text("isenter");
    if (isNull("isenter") || (enter != QLatin1String("0") && enter != QLatin1String("1"))) {
        refuse(QStringLiteral("选择是否用回车键代替Tab键！"), ll_row, QStringLiteral("isenter"));
        return false;
    }
    auto threshold = [&](const char *column) {
        if (isNull(column))
            return false;
        const double li_temp = std::trunc(dw_show->getItemNumber(ll_row, QLatin1String(column)));
        return li_temp >= 1 && li_temp <= 99;
    };
    if (!threshold("fpsyzs")) {
        refuse(QStringLiteral("发票剩余张数为１－９９的数！"), ll_row, QStringLiteral("fpsyzs"));
        return false;
    }
    if (!threshold("bssyts")) {
        refuse(QStringLiteral("报税剩余天数为１－９９的数！"), ll_row, QStringLiteral("bssyts"));
        return false;
    }
    if (ib_save) {
        const QString ls_temp = withoutSpaces(text("yh_id"));
        qint64 ll_count = 0;
        sqlca.selectInto(QStringLiteral("SELECT count(*) FROM QTYHXX WHERE YH_ID = ?"), { ls_temp }, { &ll_count });
        if (ll_count > 0) {
            refuse(QStringLiteral("用户ＩＤ为：") + ls_temp + QStringLiteral(" 在数据库中已经存在，请修改！"), ll_row,
                QStringLiteral("yh_id"));
            return false;
        }
        ib_save = false;
    }
    return true;
}

long w_xtgl_yhxx::cb_save_clicked()
{
    if (rt::messageBox(
            QStringLiteral("提示信息"), QStringLiteral("是否保存？"), rt::Icon::Exclamation, rt::Buttons::YesNo, 2)
        != 1)
        return 0;
    if (!wf_check_data())
        return 0;
    w_public_show::showPopup();

    const bool form = ib_click && dw_show->rowCount() >= 1;
    const bool newRow = form
        && (dw_show->getItemStatus(1, 0) == rt::dw::ItemStatus::New
            || dw_show->getItemStatus(1, 0) == rt::dw::ItemStatus::NewModified);
    // The id is stored as it was checked.
    if (newRow) {
        const QString id = dw_show->getItemString(1, QStringLiteral("yh_id"));
        if (withoutSpaces(id) != id)
            dw_show->setItem(1, QStringLiteral("yh_id"), withoutSpaces(id));
    }
    // The password is written enciphered; a stored value that could not be deciphered is written back as it is
    // unless the user typed a new one.
    const bool typedOverStored
        = ib_kl_stored && form && dw_show->getItemStatus(1, QStringLiteral("yh_kl")) != rt::dw::ItemStatus::NotModified;
    const bool encipher = form && (ib_modify || typedOverStored);
    QString ls_passwd1;
    if (encipher) {
        dw_show->acceptText();
        ls_passwd1 = dw_show->getItemString(1, QStringLiteral("yh_kl"));
        QString ls_passwd2 = ls_passwd1.isNull() ? QStringLiteral("") : ls_passwd1;
        // f_cipher_enc refuses such a password too, but says nothing; the user has to know what to change.
        if (!rt::gbk::canEncode(ls_passwd2)) {
            w_public_show::hidePopup();
            rt::messageBox(QStringLiteral("提示信息"),
                QStringLiteral("用户口令含有不能保存的字符，数据没有保存，请重新输入！"), rt::Icon::Exclamation);
            dw_show->setColumn(QStringLiteral("yh_kl"));
            dw_show->setFocus();
            return 0;
        }
        if (!f_cipher_enc(ls_passwd2)) {
            w_public_show::hidePopup();
            return 0;
        }
        dw_show->setRedraw(false);
        dw_show->setItem(1, QStringLiteral("yh_kl"), ls_passwd2);
    }
    auto restorePassword = [&](bool saved) {
        if (!encipher)
            return;
        dw_show->setItem(1, QStringLiteral("yh_kl"), ls_passwd1);
        // Once written, the plain text in the form is no pending change.
        if (saved)
            dw_show->setItemStatus(
                1, QStringLiteral("yh_kl"), rt::dw::Buffer::Primary, rt::dw::ItemStatus::NotModified);
        dw_show->setRedraw(true);
    };

    if (dw_show->update() != 1) {
        sqlca.rollback();
        restorePassword(false);
        f_write_log(gs_yh_id, gs_yh_lx, QStringLiteral("09"), QStringLiteral("用户管理"), QStringLiteral("QTYHXX"),
            QStringLiteral("用户信息更改失败！"));
        w_public_show::hidePopup();
        rt::messageBox(QStringLiteral("提示信息"), QStringLiteral("保存数据失败！"), rt::Icon::StopSign);
        return 0;
    }
    sqlca.commit();
    restorePassword(true);
    if (newRow) {
        // The key is stored: a later save of this form updates that row and cannot move it to another id.
        dw_show->modify(QStringLiteral("yh_id.Border=0 yh_id.TabSequence=0"));
    }
    if (typedOverStored)
        ib_kl_stored = false;
    cb_save->setEnabled(false);
    f_write_log(gs_yh_id, gs_yh_lx, QStringLiteral("05"), QStringLiteral("用户管理"), QStringLiteral("QTYHXX"),
        QStringLiteral("用户信息更改成功！"));
    w_public_show::hidePopup();

    str_yhxx lstr_user;
    if (f_read_yhxx(gs_yh_id, lstr_user) == 0) {
        const bool deciphered = f_decipher_yhxx(lstr_user);
        f_set_signed_in(lstr_user);
        if (!deciphered)
            return 0;
    }
    // A failed read-back leaves the signed-in user's globals as they were; the save itself has been committed.
    rt::messageBox(QStringLiteral("提示信息"), QStringLiteral("数据保存成功！"), rt::Icon::Exclamation);
    return 0;
}

long w_xtgl_yhxx::cb_select_clicked()
{
    return m_selection->cb_select_clicked();
}

long w_xtgl_yhxx::cb_del_clicked()
{
    return m_selection->cb_del_clicked();
}
