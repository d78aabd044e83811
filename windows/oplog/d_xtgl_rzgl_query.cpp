/*
 * Builds the form in which the log window collects its search conditions: a date range, a user id,
 * a user type and an operation type. Small helpers give the labels and fields a common look, and
 * the two code lists gain an "all" entry before they are attached to their columns. No SQL is set,
 * because w_xtgl_rzgl inserts the single row itself and reads the conditions back by column name.
 * Column order matters as well: the window's Enter handling tests for column 5, the operation
 * type.
 */
#include "windows/oplog/d_xtgl_rzgl_query.h"
#include "windows/oplog/d_xtgl_rzgl.h"

using namespace rt::dw;

namespace {

Object label(const QString &name, const QString &text, int x, int y)
{
    Object o = textObject(name, text, Band::Detail, x, y, 402, 56);
    o.alignment = 1;
    return o;
}

Object input(const QString &column, int x, int y, int tab, const QString &tag, EditStyle edit)
{
    Object o = columnObject(column, Band::Detail, x, y, 800, 56);
    o.border = border::Lowered;
    o.background = Qt::white;
    o.tabOrder = tab;
    // The tag doubles as the tooltip text: the window's mouse-move handler reads it from the
    // object under the pointer.
    o.tag = tag;
    o.edit = edit;
    return o;
}

EditStyle dateMask()
{
    EditStyle e;
    e.kind = EditKind::EditMask;
    e.mask = QStringLiteral("yyyy-mm-dd");
    return e;
}

EditStyle list()
{
    EditStyle e;
    e.kind = EditKind::DropDownList;
    return e;
}

} // namespace

Definition d_xtgl_rzgl_query()
{
    // The "all" codes, "0" here and "00" below, are also what the window puts into a fresh form
    // and substitutes for a null choice, so a change must be made in both places.
    const QList<Code> userTypes
        = QList<Code> { { QStringLiteral("全  部"), QStringLiteral("0") } } + d_xtgl_rzgl_user_types();
    const QList<Code> operations
        = QList<Code> { { QStringLiteral("全部"), QStringLiteral("00") } } + d_xtgl_rzgl_operations();

    Definition d;
    d.name = QStringLiteral("d_xtgl_rzgl_query");
    d.style = Style::FreeForm;
    d.columns = {
        { QStringLiteral("qtxtrzgl_rz_sj"), ColumnType::DateTime, 0, QString(), {}, {} },
        { QStringLiteral("qtxtrzgl_rz_sj_1"), ColumnType::DateTime, 0, QString(), {}, {} },
        { QStringLiteral("qtxtrzgl_yh_id"), ColumnType::Char, 20, QString(), {}, {} },
        { QStringLiteral("qtxtrzgl_yh_lx"), ColumnType::Char, 1, QString(), userTypes, {} },
        { QStringLiteral("qtxtrzgl_cz_lx"), ColumnType::Char, 2, QString(), operations, {} },
    };
    d.detailHeight = 396;

    // The drop-down takes its lines from d_xtgl_rzgl_yhid, looked up by name, and stores yh_id.
    // Typing stays possible, so part of an id can be entered; the query then searches for ids that
    // contain it.
    EditStyle users;
    users.kind = EditKind::DropDownChild;
    users.allowEdit = true;
    users.limit = 20;
    users.child = QStringLiteral("d_xtgl_rzgl_yhid");
    users.childData = QStringLiteral("yh_id");
    users.childDisplay = QStringLiteral("yh_id");

    d.objects = {
        label(QStringLiteral("qtxtrzgl_rz_sj_t"), QStringLiteral("起始日期："), 87, 44),
        input(QStringLiteral("qtxtrzgl_rz_sj"), 512, 44, 10, QStringLiteral("请输入操作的起始日期！"), dateMask()),
        label(QStringLiteral("qtxtrzgl_rz_sj_t_1_t"), QStringLiteral("终止日期："), 1399, 44),
        input(QStringLiteral("qtxtrzgl_rz_sj_1"), 1829, 44, 20, QStringLiteral("请输入操作的终止日期！"), dateMask()),
        label(QStringLiteral("qtxtrzgl_yh_id_t"), QStringLiteral("用户ＩＤ："), 87, 176),
        input(QStringLiteral("qtxtrzgl_yh_id"), 512, 176, 30, QStringLiteral("请输入用户ＩＤ，长度为０－２０个字符！"),
            users),
        label(QStringLiteral("qtxtrzgl_yh_lx_t"), QStringLiteral("用户类型："), 1399, 176),
        input(QStringLiteral("qtxtrzgl_yh_lx"), 1829, 176, 40, QStringLiteral("请选择用户类型！"), list()),
        label(QStringLiteral("qtxtrzgl_cz_lx_t"), QStringLiteral("操作类型："), 87, 308),
        input(QStringLiteral("qtxtrzgl_cz_lx"), 512, 308, 50, QStringLiteral("请选择操作类型！"), list()),
    };
    return d;
}
