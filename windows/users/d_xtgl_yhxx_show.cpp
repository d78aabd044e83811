#include "windows/users/d_xtgl_yhxx_show.h"

#include "windows/kit/listobjects.h"
#include "windows/users/d_xtgl_yhxx_columns.h"

using namespace rt::dw;

namespace {

Object header(const QString &name, const QString &text, int x, int width, bool visible = true)
{
    Object o = kit::listHeader(name, text, x, width, visible);
    // The longest header, "是否用回车键代替Tab键", fits its column only a point smaller than the rows.
    o.fontPoints = 8;
    return o;
}

} // namespace

Definition d_xtgl_yhxx_show()
{
    Definition d;
    d.name = QStringLiteral("d_xtgl_yhxx_show");
    d.style = Style::Grid;
    d.columns = d_xtgl_yhxx_columns();
    d.sql = QStringLiteral("SELECT YH_ID, YH_MC, YH_KL, YH_LX, ISENTER, FPSYZS, BSSYTS FROM QTYHXX "
                           "WHERE YH_LX = :as_yh_lx OR :as_yh_lx = '0' ORDER BY YH_ID");
    d.arguments = { { QStringLiteral("as_yh_lx"), ColumnType::Char } };
    d.update = d_xtgl_yhxx_update();
    d.headerHeight = 72;
    d.detailHeight = 72;

    d.objects = {
        header(QStringLiteral("t_serial"), QStringLiteral("序号"), 9, 174),
        header(QStringLiteral("yh_id_t"), QStringLiteral("用户ＩＤ"), 192, 370),
        header(QStringLiteral("yh_mc_t"), QStringLiteral("用户名称"), 571, 393),
        header(QStringLiteral("yh_lx_t"), QStringLiteral("用户类型"), 974, 274),
        header(QStringLiteral("isenter_t"), QStringLiteral("是否用回车键代替Tab键"), 1257, 576),
        header(QStringLiteral("fpsyzs_t"), QStringLiteral("发票剩余张数提示（张）"), 1842, 635),
        header(QStringLiteral("bssyts_t"), QStringLiteral("报税剩余天数提示（天）"), 2487, 640),
        header(QStringLiteral("yh_kl_t"), QStringLiteral("用户口令"), 3136, 343, false),
        kit::listSerial(9, 174),
        kit::listField(QStringLiteral("yh_id"), 192, 370),
        kit::listField(QStringLiteral("yh_mc"), 571, 393),
        kit::listField(QStringLiteral("yh_lx"), 974, 274),
        kit::listField(QStringLiteral("isenter"), 1257, 576),
        kit::listField(QStringLiteral("fpsyzs"), 1842, 635),
        kit::listField(QStringLiteral("bssyts"), 2487, 640),
        // Retrieved for the save's key and the form, never shown.
        kit::listField(QStringLiteral("yh_kl"), 3136, 343, false),
    };
    d.objects[d.objectIndex(QStringLiteral("fpsyzs"))].alignment = 1;
    d.objects[d.objectIndex(QStringLiteral("bssyts"))].alignment = 1;
    return d;
}
