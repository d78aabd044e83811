#include "windows/users/d_xtgl_yhxx_register.h"

#include "windows/users/d_xtgl_yhxx_columns.h"

using namespace rt::dw;

namespace {

Object label(const QString &name, const QString &text, int y)
{
    Object o = textObject(name, text, Band::Detail, 233, y, 795, 56);
    o.alignment = 1;
    o.fontPoints = 10;
    return o;
}

Object input(const QString &column, int y, int tab, EditStyle edit)
{
    Object o = columnObject(column, Band::Detail, 1111, y, 1600, 56);
    o.border = border::Lowered;
    o.background = Qt::white;
    o.tabOrder = tab;
    o.fontPoints = 10;
    o.edit = edit;
    return o;
}

EditStyle plainEdit(int limit)
{
    EditStyle e;
    e.kind = EditKind::Edit;
    e.limit = limit;
    return e;
}

EditStyle dropDown()
{
    EditStyle e;
    e.kind = EditKind::DropDownList;
    return e;
}

EditStyle twoDigits()
{
    EditStyle e;
    e.kind = EditKind::EditMask;
    e.mask = QStringLiteral("##");
    return e;
}

} // namespace

Definition d_xtgl_yhxx_register()
{
    Definition d;
    d.name = QStringLiteral("d_xtgl_yhxx_register");
    d.style = Style::FreeForm;
    d.columns = d_xtgl_yhxx_columns();
    d.sql = QStringLiteral(
        "SELECT YH_ID, YH_MC, YH_KL, YH_LX, ISENTER, FPSYZS, BSSYTS FROM QTYHXX WHERE YH_ID = :as_yh_id");
    d.arguments = { { QStringLiteral("as_yh_id"), ColumnType::Char } };
    d.update = d_xtgl_yhxx_update();
    d.detailHeight = 1260;

    EditStyle password = plainEdit(8);
    password.password = true;
    Object kl = input(QStringLiteral("yh_kl"), 464, 30, password);
    // Outside editing a password of any length shows as nine asterisks.
    kl.format = QStringLiteral("*********");

    d.objects = {
        label(QStringLiteral("yh_id_t"), QStringLiteral("用户ＩＤ："), 136),
        input(QStringLiteral("yh_id"), 136, 10, plainEdit(20)),
        label(QStringLiteral("yh_mc_t"), QStringLiteral("用户名称："), 300),
        input(QStringLiteral("yh_mc"), 300, 20, plainEdit(20)),
        label(QStringLiteral("yh_kl_t"), QStringLiteral("用户口令："), 464),
        kl,
        label(QStringLiteral("yh_lx_t"), QStringLiteral("用户类型："), 628),
        input(QStringLiteral("yh_lx"), 628, 40, dropDown()),
        label(QStringLiteral("isenter_t"), QStringLiteral("是否用回车代替Tab键："), 792),
        input(QStringLiteral("isenter"), 792, 50, dropDown()),
        label(QStringLiteral("fpsyzs_t"), QStringLiteral("发票剩余张数提示（张）："), 956),
        input(QStringLiteral("fpsyzs"), 956, 60, twoDigits()),
        label(QStringLiteral("bssyts_t"), QStringLiteral("报税剩余天数提示（天）："), 1120),
        input(QStringLiteral("bssyts"), 1120, 70, twoDigits()),
    };
    return d;
}
