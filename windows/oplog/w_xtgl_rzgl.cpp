/*
 * Runs the log window: query, delete, save, back up and restore. create() builds the controls and
 * attaches the shared behaviours, and open() then connects both data windows to sqlca and fills in
 * the default conditions. A query loads dw_show, whose rows the selection helper marks and
 * deletes, and the deletions reach the database only through the save button. Back-up and restore
 * use the same fixed file name in a folder the user picks. il_currow, ib_clicked and
 * is_clickedtitle are shared by address with the attached helpers, so code that reloads the list
 * also resets the first two.
 */
#include "windows/oplog/w_xtgl_rzgl.h"

#include "globals/globals.h"
#include "runtime/dw/control.h"
#include "runtime/files/path.h"
#include "runtime/sql/dialect.h"
#include "runtime/text/gbk.h"
#include "runtime/ui/application.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/messagebox.h"
#include "runtime/ui/units.h"
#include "shared/functions/f_write_log.h"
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

namespace {

const QString kPage = QStringLiteral("日志管理");
const QString kTable = QStringLiteral("QTXTRZGL");

// Kept as a static inside the function, so it is constructed on first use and setClock may be
// called before any window exists. One clock serves all instances of the window.
std::function<QDate()> &todayClock()
{
    static std::function<QDate()> c;
    return c;
}

QDate today()
{
    return todayClock() ? todayClock()() : QDate::currentDate();
}

bool yes(const QString &question)
{
    // Only a result of 1 counts as consent. On any other result the callers return before they
    // touch the database, the list or a file.
    return rt::messageBox(QStringLiteral("提示信息"), question, rt::Icon::Exclamation, rt::Buttons::YesNo, 2) == 1;
}

} // namespace

void w_xtgl_rzgl::setClock(std::function<QDate()> today)
{
    todayClock() = std::move(today);
}

w_xtgl_rzgl::w_xtgl_rzgl()
    : rt::Window(QStringLiteral("w_xtgl_rzgl"))
{
    setKind(rt::WindowKind::Main);
    setTitle(QStringLiteral("日志管理"));
    setDesignSize(3351, 1800);
    setResizable(false);
    setControlMenu(true);
    setMinMaxBoxes(false, false);
    setCentered(true);
    setBackgroundColor(rt::buttonFaceColour());
    // Made here rather than in create(), because create() passes the raw pointer to the tooltip
    // relays.
    iuo_tooltip = std::make_unique<uo_tooltip>();
}

// Defined here, where uo_tooltip is a complete type; the header only declares it, and the
// unique_ptr could not delete it there.
w_xtgl_rzgl::~w_xtgl_rzgl() = default;

void w_xtgl_rzgl::create()
{
    const QFont normal = rt::font(QStringLiteral("宋体"), 9);
    cb_select = rt::make<rt::CommandButton>(this,
        { "cb_select", kit::ListSelection::selectAllCaption(), QStringLiteral("选择日志记录！"), 1111, 1532, 302, 100,
            30, true, true, normal });
    cb_del = rt::make<rt::CommandButton>(this,
        { "cb_del", QStringLiteral("删除(&D)"), QStringLiteral("删除日志记录！"), 1481, 1532, 302, 100, 40, true, true,
            normal });
    st_result = rt::make<rt::StaticText>(
        this, { "st_result", "", QStringLiteral("查询操作日志结果条数！"), 2930, 340, 320, 92, 0, true, true, normal });
    dw_show = new rt::dw::Control;
    rt::place(
        this, dw_show, { "dw_show", "", QStringLiteral("查询结果（双击删除当前记录）！"), 137, 512, 3131, 992, 0 });
    st_show = rt::make<rt::StaticText>(this,
        { "st_show", QStringLiteral("查询结果︵双击删除当前记录 ︶"), "", 50, 660, 73, 700, 0, true, true, normal });
    st_query = rt::make<rt::StaticText>(
        this, { "st_query", QStringLiteral("查询条件"), "", 50, 140, 73, 208, 0, true, true, normal });
    dw_query = new rt::dw::Control;
    rt::place(this, dw_query, { "dw_query", "", QStringLiteral("请输入查询条件！"), 137, 40, 2738, 432, 10 });
    cb_restore = rt::make<rt::CommandButton>(this,
        { "cb_restore", QStringLiteral("恢复(&R)"), QStringLiteral("恢复日志！"), 2592, 1532, 302, 100, 70, true, true,
            normal });
    cb_backup = rt::make<rt::CommandButton>(this,
        { "cb_backup", QStringLiteral("备份[&B]"), QStringLiteral("备份日志！"), 2222, 1532, 302, 100, 60, true, true,
            normal });
    cb_exit = rt::make<rt::CommandButton>(this,
        { "cb_exit", QStringLiteral("退出(&X)"), QStringLiteral("退出日志管理！"), 2962, 1532, 302, 100, 80, true, true,
            normal });
    cb_save = rt::make<rt::CommandButton>(this,
        { "cb_save", QStringLiteral("保存[&S]"), QStringLiteral("保存日志！"), 1851, 1532, 302, 100, 50, true, true,
            normal });
    cb_query = rt::make<rt::CommandButton>(this,
        { "cb_query", QStringLiteral("查询(&Q)"), QStringLiteral("查询操作日志！"), 2962, 104, 256, 92, 20, true, true,
            normal });
    gb_query = rt::make<rt::GroupBox>(this, { "gb_query", "", "", 2912, 16, 357, 240, 0, true, true, normal });
    gb_result = rt::make<rt::GroupBox>(
        this, { "gb_result", QStringLiteral("  结果条数  "), "", 2912, 260, 357, 212, 0, true, true, normal });

    // One character wide: the captions read from top to bottom.
    st_show->setVertical(true);
    st_query->setVertical(true);
    st_result->setAlignment(Qt::AlignCenter);
    // The group boxes are created after the button and the count they surround and would lie on
    // top of them, so both are moved to the back.
    gb_query->lower();
    gb_result->lower();

    dw_show->setDataObject(QStringLiteral("d_xtgl_rzgl"));
    // The sort helper works directly on the window's members. is_clickedtitle goes to the
    // selection helper below too, so both see the same clicked heading.
    kit::attach<kit::HeaderSort>(dw_show, &is_clickedtitle, &ii_sorttype);
    kit::attach<kit::DbErrorSuppression>(dw_show);
    // Adjusts the shared list behaviour to this window: the query form is named as the control to
    // focus first, the count is shown in st_result, and the back-up button joins those that are
    // disabled for an empty list.
    kit::ListSelection::Differences differences;
    differences.focusFirst = dw_query;
    differences.showCount = [this](long count) { st_result->setText(QString::number(count)); };
    differences.disableWhenEmpty = { cb_backup };
    // The pointer is kept because the select and delete buttons hand their clicks straight to this
    // helper.
    m_selection = kit::attach<kit::ListSelection>(dw_show,
        kit::ListSelection::State { &il_currow, &ib_clicked, &is_clickedtitle },
        kit::ListSelection::Buttons { cb_select, cb_del, cb_save }, std::move(differences));

    dw_query->setDataObject(QStringLiteral("d_xtgl_rzgl_query"));
    kit::attach<kit::DbErrorSuppression>(dw_query);
    kit::attach<kit::DwKeys>(dw_query, [this] { return dw_query_ue_enterkey(); });
    // Only the name of the object under the pointer is passed on; the event and the row number are
    // not needed to choose a tip.
    dw_query->onMouseMove = [this](QMouseEvent *, long, const QString &dwo) { dw_query_ue_dwmmousemove(dwo); };

    kit::attach<kit::KeyNavigation>(this, kit::KeyNavigation::AllArrows);
    kit::attach<kit::CloseButton>(cb_exit);
    for (QWidget *w : std::initializer_list<QWidget *> {
             cb_select, cb_del, st_result, dw_show, dw_query, cb_restore, cb_backup, cb_exit, cb_save, cb_query })
        kit::attach<kit::TooltipRelay>(w, iuo_tooltip.get());

    connect(cb_query, &QPushButton::clicked, this, [this] { cb_query_clicked(); });
    connect(cb_select, &QPushButton::clicked, this, [this] { cb_select_clicked(); });
    connect(cb_del, &QPushButton::clicked, this, [this] { cb_del_clicked(); });
    connect(cb_save, &QPushButton::clicked, this, [this] { cb_save_clicked(); });
    connect(cb_backup, &QPushButton::clicked, this, [this] { cb_backup_clicked(); });
    connect(cb_restore, &QPushButton::clicked, this, [this] { cb_restore_clicked(); });
    // Comes last, since it needs every control in place. Creation order differs from tab order:
    // the query form has 10 and the query button 20, though both are created after the select
    // button with 30.
    rt::applyTabOrder(this);
}

long w_xtgl_rzgl::open()
{
    // Painting is held back while the form is filled. Each way out of this method has to switch it
    // on again, or the window would stay blank.
    setUpdatesEnabled(false);
    if (!kit::placeOnScreen(this)) {
        setUpdatesEnabled(true);
        return 0;
    }
    dw_query->setTransObject(&sqlca);
    dw_show->setTransObject(&sqlca);
    // Only this tool's id is kept, because its text and rectangle change with the field under the
    // pointer. The tools added below keep one fixed text each.
    ii_id_query = iuo_tooltip->of_addtool(dw_query, rt::tagOf(dw_query), 0);
    for (QWidget *c : std::initializer_list<QWidget *> {
             dw_show, st_result, cb_query, cb_select, cb_del, cb_save, cb_backup, cb_restore, cb_exit })
        iuo_tooltip->of_addtool(c, rt::tagOf(c), 0);

    const QDate now = today();
    // The default range runs from the first of the current month to today: opened on 17 May, the
    // form shows 1 May to 17 May.
    const QDate first(now.year(), now.month(), 1);
    dw_query->acceptText();
    dw_query->reset();
    // The form was just emptied, so this is its only row; the defaults below are written to the
    // row number returned here.
    const long row = dw_query->insertRow(0);
    dw_query->setItem(row, QStringLiteral("qtxtrzgl_rz_sj"), QDateTime(first, QTime(0, 0)));
    dw_query->setItem(row, QStringLiteral("qtxtrzgl_rz_sj_1"), QDateTime(now, QTime(0, 0)));
    // The first query is narrowed to the current user's id until the field is cleared or changed.
    dw_query->setItem(row, QStringLiteral("qtxtrzgl_yh_id"), gs_yh_id);
    dw_query->setItem(row, QStringLiteral("qtxtrzgl_yh_lx"), QStringLiteral("0"));
    dw_query->setItem(row, QStringLiteral("qtxtrzgl_cz_lx"), QStringLiteral("00"));
    st_result->setText(QStringLiteral("0"));
    // Nothing is listed yet, so there is nothing to select, delete, save or back up. Query,
    // restore and exit stay available.
    for (QWidget *b : std::initializer_list<QWidget *> { cb_select, cb_del, cb_save, cb_backup })
        b->setEnabled(false);
    il_currow = 0;
    ib_clicked = false;
    dw_query->setFocus();
    setUpdatesEnabled(true);
    return 0;
}

long w_xtgl_rzgl::closequery()
{
    return kit::ExitConfirmation::closequery();
}

long w_xtgl_rzgl::cb_query_clicked()
{
    dw_query->setFocus();
    long ll_row = dw_query->getRow();
    if (ll_row < 1)
        return 0;
    if (!yes(QStringLiteral("是否查询？")))
        return 0;
    // Takes over text still being edited in the current field; without it the reads below would
    // see the field's former value.
    dw_query->acceptText();
    // An empty or invalid date falls back to a far limit, so a blank start means 1950-01-01 and a
    // blank end 2999-12-31. With both blank the range is in effect open.
    auto dateOf = [&](const char *column, const QDate &fallback) {
        const QDateTime t = dw_query->getItemDateTime(ll_row, QLatin1String(column));
        return t.isValid() ? t.date() : fallback;
    };
    const QDate ldate_kprq_qs = dateOf("qtxtrzgl_rz_sj", QDate(1950, 1, 1));
    const QDate ldate_kprq_zz = dateOf("qtxtrzgl_rz_sj_1", QDate(2999, 12, 31));
    // Equal dates pass and search a single day. Otherwise the user is taken back to the start date
    // and the list keeps its former content.
    if (ldate_kprq_qs > ldate_kprq_zz) {
        rt::messageBox(
            QStringLiteral("错误信息"), QStringLiteral("开票起始日期晚于开票终止日期！"), rt::Icon::StopSign);
        dw_query->scrollToRow(ll_row);
        dw_query->setColumn(QStringLiteral("qtxtrzgl_rz_sj"));
        dw_query->setFocus();
        return 0;
    }
    QString ls_yh_id = dw_query->getItemString(ll_row, QStringLiteral("qtxtrzgl_yh_id"));
    // The trimmed id is written back, so the form shows what is really searched for. A null is
    // left alone and treated as empty below.
    if (!ls_yh_id.isNull()) {
        ls_yh_id = rt::gbk::trim(ls_yh_id);
        dw_query->setItem(ll_row, QStringLiteral("qtxtrzgl_yh_id"), ls_yh_id);
    }
    // Turns the id into a LIKE pattern that matches anywhere: "ab" becomes "%ab%", and an empty id
    // becomes "%", which matches any id. The typed text goes through likeWildcards before the
    // outer percent signs are added, so those two keep their meaning.
    ls_yh_id = ls_yh_id.isEmpty() ? QStringLiteral("%")
                                  : QStringLiteral("%") + rt::Dialect::likeWildcards(ls_yh_id) + QStringLiteral("%");
    QString ls_yh_lx = dw_query->getItemString(ll_row, QStringLiteral("qtxtrzgl_yh_lx"));
    if (ls_yh_lx.isNull())
        ls_yh_lx = QStringLiteral("0");
    QString ls_cz_lx = dw_query->getItemString(ll_row, QStringLiteral("qtxtrzgl_cz_lx"));
    if (ls_cz_lx.isNull())
        ls_cz_lx = QStringLiteral("00");
    // The stored time stamps carry milliseconds: the last one of the end day is 23:59:59.999.
    const QDateTime ldt_kprq_qs(ldate_kprq_qs, QTime(0, 0));
    // With 5 March in both fields the range runs from 00:00:00.000 to 23:59:59.999 of that day, so
    // the whole end day is included.
    const QDateTime ldt_kprq_zz(ldate_kprq_zz, QTime(23, 59, 59, 999));

    w_public_show::showPopup();
    // Redrawing is off while the old rows are cleared and the new ones loaded, so the empty list
    // in between is not painted.
    dw_show->setRedraw(false);
    dw_show->reset();
    // The arguments are matched by position: start, end, id pattern, user type, operation type.
    // From here on ll_row holds the number of rows found and no longer the form's row.
    ll_row = dw_show->retrieve({ ldt_kprq_qs, ldt_kprq_zz, ls_yh_id, ls_yh_lx, ls_cz_lx });
    dw_show->setRedraw(true);
    w_public_show::hidePopup();

    // The fresh rows are unselected, so the button's caption goes back to "select all" whatever it
    // showed for the previous list.
    cb_select->setText(kit::ListSelection::selectAllCaption());
    for (QWidget *b : std::initializer_list<QWidget *> { cb_select, cb_del, cb_backup })
        b->setEnabled(ll_row > 0);
    st_result->setText(QString::number(ll_row));
    il_currow = 0;
    ib_clicked = false;
    return 0;
}

long w_xtgl_rzgl::cb_select_clicked()
{
    return m_selection->cb_select_clicked();
}

// The deletion stays pending in dw_show until cb_save_clicked writes it.
long w_xtgl_rzgl::cb_del_clicked()
{
    return m_selection->cb_del_clicked();
}

long w_xtgl_rzgl::cb_save_clicked()
{
    if (!yes(QStringLiteral("是否保存？")))
        return 0;
    dw_query->setFocus();
    w_public_show::showPopup();
    // One transaction: every pending deletion is written, or none.
    if (dw_show->update() != 1) {
        sqlca.rollback();
        f_write_log(gs_yh_id, gs_yh_lx, QStringLiteral("09"), kPage, kTable, QStringLiteral("日志记录删除失败！"));
        w_public_show::hidePopup();
        rt::messageBox(QStringLiteral("出错信息"), QStringLiteral("保存数据失败！"), rt::Icon::StopSign);
        return 0;
    }
    // Committed before the success is logged, so the entry is written only once the deletions are
    // final.
    sqlca.commit();
    f_write_log(gs_yh_id, gs_yh_lx, QStringLiteral("06"), kPage, kTable, QStringLiteral("日志记录删除成功！"));
    w_public_show::hidePopup();
    cb_save->setEnabled(false);
    rt::messageBox(QStringLiteral("提示信息"), QStringLiteral("数据保存成功！"), rt::Icon::Exclamation);
    return 0;
}

long w_xtgl_rzgl::cb_backup_clicked()
{
    dw_query->setFocus();
    if (dw_show->rowCount() < 1)
        return 0;
    if (!yes(QStringLiteral("是否备份？")))
        return 0;
    // The system folder is the starting point, and the dialog replaces it with the user's choice.
    // A cancelled dialog or a blank path ends the back-up without a message.
    QString ls_savefolder = gs_sysdir;
    if (rt::folderDialog(QStringLiteral("请选择要备份的路径"), ls_savefolder) != 1 || ls_savefolder.isNull()
        || rt::gbk::trim(ls_savefolder).isEmpty())
        return 0;
    // cb_restore_clicked builds the same file name, so the two must be changed together.
    const QString ls_savename = ls_savefolder + QStringLiteral("\\系统日志.txt");
    w_public_show::showPopup();
    // The file is replaced in one step: a failed back-up leaves an earlier one whole.
    const int li_rtn = dw_show->saveAs(rt::path(ls_savename));
    w_public_show::hidePopup();
    if (li_rtn != 1) {
        rt::messageBox(QStringLiteral("错误信息"), QStringLiteral("备份失败！请重试！"), rt::Icon::StopSign);
        return 0;
    }
    rt::messageBox(QStringLiteral("提示信息"), QStringLiteral("备份成功！"), rt::Icon::Exclamation);
    return 0;
}

QString w_xtgl_rzgl::importReason(long code)
{
    // The position in this list is the negated import code, so the order must not change: -1 gives
    // the second entry and -5 the sixth, "不能打开文件". Codes outside the list give an empty reason.
    static const QStringList reasons = {
        QStringLiteral("数据行太多"),
        QStringLiteral("没有数据行"),
        QStringLiteral("空文件"),
        QStringLiteral("参数无效"),
        QStringLiteral("输入无效"),
        QStringLiteral("不能打开文件"),
        QStringLiteral("不能关闭文件"),
        QStringLiteral("读文件内容时出错"),
        QStringLiteral("指定的文件不是文本文件"),
        QStringLiteral("用户取消了数据装入过程"),
        QStringLiteral("指定的文件不是本系统支持的文件"),
        QStringLiteral(""),
    };
    const long index = -code; // 0 the first reason, -11 the twelfth
    return index >= 0 && index < reasons.size() ? reasons.at(index) : QStringLiteral("");
}

// Loads the back-up file into dw_show, marks its rows as new and stores them in one transaction.
// The list is emptied before the import, so whatever it held is gone even if the restore then
// fails.
long w_xtgl_rzgl::cb_restore_clicked()
{
    dw_query->setFocus();
    if (!yes(QStringLiteral("是否恢复？")))
        return 0;
    QString ls_folder = gs_sysdir;
    if (rt::folderDialog(QStringLiteral("请选择要恢复数据的路径"), ls_folder) != 1 || ls_folder.isNull()
        || rt::gbk::trim(ls_folder).isEmpty())
        return 0;
    // Disabled before the list is emptied. The failure paths leave them so, since no usable rows
    // remain; success enables all but the save button, because nothing is pending then.
    for (QWidget *b : std::initializer_list<QWidget *> { cb_select, cb_del, cb_save, cb_backup })
        b->setEnabled(false);
    st_result->setText(QStringLiteral("0"));
    const QString ls_path = ls_folder + QStringLiteral("\\系统日志.txt");
    dw_show->reset();
    // A positive result is the number of rows read. Zero or a negative number is a code that
    // importReason turns into text.
    const long n = dw_show->importFile(rt::path(ls_path));
    if (n < 1) {
        rt::messageBox(QStringLiteral("提示信息"),
            QStringLiteral("系统日志.txt 导入失败，") + importReason(n) + QStringLiteral(" ！"), rt::Icon::Exclamation);
        return 0;
    }
    w_public_show::showPopup();
    // The whole file in one transaction; entries already stored are passed over inside it.
    for (long i = 1; i <= n; ++i)
        dw_show->setItemStatus(i, 0, rt::dw::Buffer::Primary, rt::dw::ItemStatus::NewModified);
    dw_show->setSkipExistingKeys(true);
    const int stored = dw_show->update(true, true);
    // Switched off before the result is examined, so that neither outcome leaves the skipping on
    // for a later save.
    dw_show->setSkipExistingKeys(false);
    if (stored != 1) {
        // Copied first, because the rollback runs on the same connection and may replace its error
        // text.
        const QString reason = sqlca.SQLErrText;
        sqlca.rollback();
        dw_show->reset();
        w_public_show::hidePopup();
        f_write_log(gs_yh_id, gs_yh_lx, QStringLiteral("09"), kPage, kTable, QStringLiteral("日志记录恢复失败！"));
        rt::messageBox(QStringLiteral("出错信息"), QStringLiteral("数据恢复失败！") + QLatin1Char('\n') + reason,
            rt::Icon::StopSign);
        il_currow = 0;
        ib_clicked = false;
        return 0;
    }
    sqlca.commit();
    // Restored entries keep their own counters: the database numbers on after the largest of them, as SQLite's
    // trigger does by itself. Outside the unit of work, so that a refusal there cannot undo the restore.
    sqlca.dialect().syncIdentity(sqlca, kTable, QStringLiteral("RZ_JSQ"));
    w_public_show::hidePopup();
    f_write_log(gs_yh_id, gs_yh_lx, QStringLiteral("08"), kPage, kTable, QStringLiteral("日志记录恢复成功！"));
    rt::messageBox(QStringLiteral("提示信息"), QStringLiteral("数据恢复成功！"), rt::Icon::Exclamation);
    for (QWidget *b : std::initializer_list<QWidget *> { cb_select, cb_del, cb_backup })
        b->setEnabled(true);
    // Counts the rows read from the file, including those passed over because they were already
    // stored.
    st_result->setText(QString::number(n));
    il_currow = 0;
    ib_clicked = false;
    return 0;
}

// Makes Enter act as Tab in the query form when gs_isenter is null or "1". Under any other setting
// the method does nothing, and each path returns 1.
long w_xtgl_rzgl::dw_query_ue_enterkey()
{
    if (!gs_isenter.isNull() && gs_isenter != QLatin1String("1"))
        return 1;
    // Column 5 is the operation type, the last field of the form, so Enter goes on to the query
    // button instead of wrapping round.
    if (dw_query->getColumn() == 5 && dw_query->rowCount() == 1) {
        cb_query->setFocus();
        return 1;
    }
    // Sent, not posted: the form has moved to its next field before this returns.
    if (QWidget *focus = QApplication::focusWidget()) {
        // The event can live on the stack because sendEvent delivers it at once and does not take
        // ownership.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(focus, &tab);
    }
    return 1;
}

// The query form is a single control with one registered tip, so the tip is moved and reworded as
// the pointer passes from field to field.
void w_xtgl_rzgl::dw_query_ue_dwmmousemove(const QString &dwo)
{
    if (gs_tooltip != QLatin1String("1"))
        return;
    const rt::dw::Object *o = dwo.isEmpty() ? nullptr : dw_query->object(dwo);
    if (!o || o->kind != rt::dw::ObjectKind::Column)
        return;
    // The pointer sends many moves within one field; remembering the name limits the update to the
    // first of them.
    if (o->name == is_colname)
        return;
    is_colname = o->name;
    const QString ls_tag = o->tag;
    // Tags whose GBK length is 6 or less are not shown, and the tip keeps its former text and
    // area.
    if (ls_tag.isNull() || rt::gbk::length(ls_tag) <= 6)
        return;
    // Layout units are converted to pixels for the tooltip. The far edges add the converted size
    // to the converted origin, so the area keeps the same pixel width wherever the field stands.
    const int left = rt::units::toPixelsX(o->x);
    const int top = rt::units::toPixelsY(o->y);
    const int right = left + rt::units::toPixelsX(o->width);
    const int bottom = top + rt::units::toPixelsY(o->height);
    iuo_tooltip->of_updatetiprect(dw_query, ii_id_query, left, top, right, bottom);
    iuo_tooltip->of_settiptext(dw_query, ii_id_query, ls_tag);
}
