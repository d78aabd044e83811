#include "windows/oplog/d_xtgl_rzgl_yhid.h"

#include "runtime/dw/control.h"
#include "shared/functions/f_fill_space.h"

using namespace rt::dw;

Definition d_xtgl_rzgl_yhid()
{
    Definition d;
    d.name = QStringLiteral("d_xtgl_rzgl_yhid");
    d.style = Style::Grid;
    d.columns = {
        {QStringLiteral("yh_id"), ColumnType::Char, 20, QStringLiteral("YH_ID"), {}, {}},
        {QStringLiteral("yh_mc"), ColumnType::Char, 40, QStringLiteral("YH_MC"), {}, {}},
    };
    d.sql = QStringLiteral("SELECT YH_ID, YH_MC FROM QTYHXX");
    d.detailHeight = 64;

    // The one visible object is what each line of the drop-down shows.
    Object shown;
    shown.name = QStringLiteral("compute_1");
    shown.kind = ObjectKind::Compute;
    shown.band = Band::Detail;
    shown.expression = QStringLiteral("f_fill_space(yh_mc, 21) + yh_id");
    shown.compute = [](const Control &dw, int row) {
        const QString name = dw.getItemString(row, QStringLiteral("yh_mc"));
        const QString id = dw.getItemString(row, QStringLiteral("yh_id"));
        // A null operand makes the whole expression null, as it does in the layout's expressions.
        if (name.isNull() || id.isNull())
            return QString();
        return f_fill_space(name, 21) + id;
    };
    shown.x = 5;
    shown.y = 4;
    shown.width = 800;
    shown.height = 56;

    auto hidden = [](ObjectKind kind, const QString &name, const QString &column, const QString &text, int y) {
        Object o;
        o.name = name;
        o.kind = kind;
        o.band = Band::Detail;
        o.column = column;
        o.text = text;
        o.x = 5;
        o.y = y;
        o.width = 400;
        o.height = 56;
        o.visible = false;
        return o;
    };
    d.objects = {
        shown,
        hidden(ObjectKind::Text, QStringLiteral("yh_id_t"), QString(), QStringLiteral("Yh Id:"), 4),
        hidden(ObjectKind::Column, QStringLiteral("yh_id"), QStringLiteral("yh_id"), QString(), 4),
        hidden(ObjectKind::Text, QStringLiteral("yh_mc_t"), QString(), QStringLiteral("Yh Mc:"), 4),
        hidden(ObjectKind::Column, QStringLiteral("yh_mc"), QStringLiteral("yh_mc"), QString(), 4),
    };
    return d;
}
