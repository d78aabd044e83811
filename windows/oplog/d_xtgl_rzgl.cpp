#include "windows/oplog/d_xtgl_rzgl.h"

#include "runtime/sql/dialect.h"
#include "windows/kit/listobjects.h"

using namespace rt::dw;

QList<Code> d_xtgl_rzgl_user_types()
{
    return { { QStringLiteral("管理员"), QStringLiteral("1") }, { QStringLiteral("开票员"), QStringLiteral("2") } };
}

QList<Code> d_xtgl_rzgl_operations()
{
    return {
        { QStringLiteral("登陆"), QStringLiteral("01") },
        { QStringLiteral("退出"), QStringLiteral("02") },
        { QStringLiteral("开具"), QStringLiteral("03") },
        { QStringLiteral("作废"), QStringLiteral("04") },
        { QStringLiteral("更改"), QStringLiteral("05") },
        { QStringLiteral("删除"), QStringLiteral("06") },
        { QStringLiteral("导入"), QStringLiteral("07") },
        { QStringLiteral("恢复"), QStringLiteral("08") },
        { QStringLiteral("出错"), QStringLiteral("09") },
    };
}

Definition d_xtgl_rzgl()
{
    const QList<Code> userTypes = d_xtgl_rzgl_user_types();
    const QList<Code> operations = d_xtgl_rzgl_operations();

    Definition d;
    d.name = QStringLiteral("d_xtgl_rzgl");
    d.style = Style::Grid;
    // The counter is a whole number: a file's counter that does not fit is refused, never rounded.
    d.columns = {
        { QStringLiteral("rz_sj"), ColumnType::DateTime, 0, QStringLiteral("RZ_SJ"), {}, {} },
        { QStringLiteral("rz_jsq"), ColumnType::Long, 0, QStringLiteral("RZ_JSQ"), {}, {} },
        { QStringLiteral("yh_id"), ColumnType::Char, 20, QStringLiteral("YH_ID"), {}, {} },
        { QStringLiteral("yh_lx"), ColumnType::Char, 1, QStringLiteral("YH_LX"), userTypes, {} },
        { QStringLiteral("cz_lx"), ColumnType::Char, 2, QStringLiteral("CZ_LX"), operations, {} },
        { QStringLiteral("cz_ym"), ColumnType::Char, 50, QStringLiteral("CZ_YM"), {}, {} },
        { QStringLiteral("cz_bm"), ColumnType::Char, 40, QStringLiteral("CZ_BM"), {}, {} },
        { QStringLiteral("cz_jg"), ColumnType::Char, 100, QStringLiteral("CZ_JG"), {}, {} },
    };
    // Entries of one time stamp stand in a fixed order, the later counter first.
    d.sql = QStringLiteral("SELECT RZ_SJ, RZ_JSQ, YH_ID, YH_LX, CZ_LX, CZ_YM, CZ_BM, CZ_JG FROM QTXTRZGL "
                           "WHERE RZ_SJ >= :adt_kprq_qs AND RZ_SJ <= :adt_kprq_zz AND ")
        + rt::Dialect::likeCondition(QStringLiteral("YH_ID")).replace(u'?', QStringLiteral(":as_yh_id"))
        + QStringLiteral(" AND (YH_LX = :as_yh_lx OR :as_yh_lx = '0') AND (CZ_LX = :as_cz_lx OR :as_cz_lx = '00') "
                         "ORDER BY RZ_SJ DESC, RZ_JSQ DESC");
    d.arguments = {
        { QStringLiteral("adt_kprq_qs"), ColumnType::DateTime },
        { QStringLiteral("adt_kprq_zz"), ColumnType::DateTime },
        { QStringLiteral("as_yh_id"), ColumnType::Char },
        { QStringLiteral("as_yh_lx"), ColumnType::Char },
        { QStringLiteral("as_cz_lx"), ColumnType::Char },
    };
    d.update = { QStringLiteral("QTXTRZGL"), { QStringLiteral("rz_sj"), QStringLiteral("rz_jsq") }, {} };
    d.headerHeight = 72;
    d.detailHeight = 72;

    Object time = kit::listField(QStringLiteral("rz_sj"), 210, 590);
    time.edit.kind = EditKind::EditMask;
    time.edit.mask = QStringLiteral("yyyy-mm-dd  hh:mm:ss");

    d.objects = {
        kit::listHeader(QStringLiteral("t_serial"), QStringLiteral("序号"), 9, 192),
        kit::listHeader(QStringLiteral("rz_sj_t"), QStringLiteral("日志时间"), 210, 590),
        kit::listHeader(QStringLiteral("rz_jsq_t"), QStringLiteral("计数器"), 4549, 384, false),
        kit::listHeader(QStringLiteral("yh_id_t"), QStringLiteral("用户ＩＤ"), 809, 366),
        kit::listHeader(QStringLiteral("yh_lx_t"), QStringLiteral("用户类型"), 1184, 279),
        kit::listHeader(QStringLiteral("cz_lx_t"), QStringLiteral("操作类型"), 1472, 279),
        kit::listHeader(QStringLiteral("cz_ym_t"), QStringLiteral("操作页面"), 1760, 910),
        kit::listHeader(QStringLiteral("cz_bm_t"), QStringLiteral("操作表名"), 2679, 622),
        kit::listHeader(QStringLiteral("cz_jg_t"), QStringLiteral("操作结果"), 3310, 1230),
        kit::listSerial(9, 192),
        time,
        kit::listField(QStringLiteral("rz_jsq"), 4549, 384, false),
        kit::listField(QStringLiteral("yh_id"), 809, 366),
        kit::listField(QStringLiteral("yh_lx"), 1184, 279),
        kit::listField(QStringLiteral("cz_lx"), 1472, 279),
        kit::listField(QStringLiteral("cz_ym"), 1760, 910),
        kit::listField(QStringLiteral("cz_bm"), 2679, 622),
        kit::listField(QStringLiteral("cz_jg"), 3310, 1230),
    };
    return d;
}
