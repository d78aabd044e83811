/*
 * Describes the drop-down list behind the query form's user-id field. The SQL fetches id and name
 * for each user, and a computed object joins the two into the one line that is shown. The plain
 * columns and their captions stay in the layout but are hidden.
 */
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
        { QStringLiteral("yh_id"), ColumnType::Char, 20, QStringLiteral("YH_ID"), {}, {} },
        { QStringLiteral("yh_mc"), ColumnType::Char, 40, QStringLiteral("YH_MC"), {}, {} },
    };
    d.sql = QStringLiteral("SELECT YH_ID, YH_MC FROM QTYHXX");
    d.detailHeight = 64;

    // The one visible object is what each line of the drop-down shows.
    Object shown;
    shown.name = QStringLiteral("compute_1");
    shown.kind = ObjectKind::Compute;
    shown.band = Band::Detail;
    // The text and the function below state the same formula, so a change to one, such as the
    // padding of 21, has to be made in the other.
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

    // The object is taken by value, so the changed copy is what goes into the list. All five
    // objects start at 5, 4; a second visible one would be drawn over the computed line.
    auto hidden = [](Object o) {
        o.visible = false;
        return o;
    };
    d.objects = {
        shown,
        hidden(textObject(QStringLiteral("yh_id_t"), QStringLiteral("Yh Id:"), Band::Detail, 5, 4, 400, 56)),
        hidden(columnObject(QStringLiteral("yh_id"), Band::Detail, 5, 4, 400, 56)),
        hidden(textObject(QStringLiteral("yh_mc_t"), QStringLiteral("Yh Mc:"), Band::Detail, 5, 4, 400, 56)),
        hidden(columnObject(QStringLiteral("yh_mc"), Band::Detail, 5, 4, 400, 56)),
    };
    return d;
}
