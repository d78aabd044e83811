/*
 * Builds data window definitions in memory, so tests can retrieve, edit and save against real
 * tables without loading a layout. The small helpers fill one column or one object each; the two
 * list builders combine them with a query, its arguments and the table and key an update writes
 * to. Each call returns a fresh value, so a test may alter its copy, as one does with a column's
 * type, without touching another test.
 */
#pragma once

#include "runtime/dw/definition.h"

// Small layouts over the schema's tables, shaped like the system's own lists and forms.
namespace fixtures {

using namespace rt::dw;

// Codes pair the shown text with the stored value, in that order: { "管理员", "1" } shows 管理员 for a
// stored 1. Number and time columns below pass width 0.
inline Column col(const QString &name, ColumnType type, int width, const QString &db, QList<Code> codes = {})
{
    Column c;
    c.name = name;
    c.type = type;
    c.width = width;
    c.dbName = db;
    c.codes = codes;
    return c;
}

// The fixed y of 8 and height of 56 leave 8 units below in the 72-unit bands the lists set: 8 + 56
// + 8 = 72.
inline Object text(const QString &name, const QString &t, int x, int width, Band band = Band::Header)
{
    Object o;
    o.name = name;
    o.kind = ObjectKind::Text;
    o.band = band;
    o.text = t;
    o.x = x;
    o.y = 8;
    o.width = width;
    o.height = 56;
    o.border = border::Raised;
    return o;
}

// The object takes its column's name, so the name must match one in the definition's columns. The
// band is left at the default of Object.
inline Object field(const QString &column, int x, int width, int tab = 0)
{
    Object o;
    o.name = column;
    o.kind = ObjectKind::Column;
    o.column = column;
    o.x = x;
    o.y = 8;
    o.width = width;
    o.height = 56;
    o.tabOrder = tab;
    return o;
}

// A user list: QTYHXX by type, "0" for all.
inline Definition users()
{
    Definition d;
    d.name = QStringLiteral("d_test_users");
    // Keep this order equal to the SELECT list below; imported and exported lines carry their
    // values in it too.
    d.columns = { col("yh_id", ColumnType::Char, 20, "YH_ID"), col("yh_mc", ColumnType::Char, 40, "YH_MC"),
        col("yh_kl", ColumnType::Char, 20, "YH_KL"),
        col("yh_lx", ColumnType::Char, 1, "YH_LX", { { "管理员", "1" }, { "开票员", "2" } }),
        col("isenter", ColumnType::Char, 1, "ISENTER", { { "代替", "1" }, { "不代替", "0" } }),
        col("fpsyzs", ColumnType::Number, 0, "FPSYZS"), col("bssyts", ColumnType::Number, 0, "BSSYTS") };
    // With "0" the first comparison holds for every row; with "1" only rows of type 1 pass. Tests
    // address rows by number, so they need the ORDER BY.
    d.sql = QStringLiteral("SELECT YH_ID, YH_MC, YH_KL, YH_LX, ISENTER, FPSYZS, BSSYTS FROM QTYHXX "
                           "WHERE (:as_yh_lx = '0' OR YH_LX = :as_yh_lx) ORDER BY YH_ID");
    d.arguments = { { "as_yh_lx", ColumnType::Char } };
    d.update = { "QTYHXX", { "yh_id" }, {} };
    d.headerHeight = 72;
    d.detailHeight = 72;
    Object serial;
    serial.name = "compute_serial";
    serial.kind = ObjectKind::Compute;
    serial.expression = "getrow()";
    serial.x = 9;
    serial.y = 8;
    serial.width = 174;
    serial.height = 56;
    d.objects
        = { text("t_serial", "序号", 9, 174), serial, text("yh_id_t", "用户ＩＤ", 192, 370), field("yh_id", 192, 370),
              text("yh_mc_t", "用户名称", 571, 393), field("yh_mc", 571, 393), text("yh_lx_t", "用户类型", 974, 274),
              field("yh_lx", 974, 274), text("yh_kl_t", "用户口令", 3136, 343), field("yh_kl", 3136, 343) };
    // Objects 8 and 9 are the yh_kl heading and its column; adding an object before them shifts
    // these indexes.
    d.objects[8].visible = false;
    d.objects[9].visible = false;
    return d;
}

// The log list: QTXTRZGL between two times, LIKE on the user, type and operation with "0"/"00" for all.
inline Definition log()
{
    Definition d;
    d.name = QStringLiteral("d_test_log");
    const QList<Code> ops = { { "登陆", "01" }, { "退出", "02" }, { "开具", "03" }, { "作废", "04" }, { "更改", "05" },
        { "删除", "06" }, { "导入", "07" }, { "恢复", "08" }, { "出错", "09" } };
    d.columns = { col("rz_sj", ColumnType::DateTime, 0, "RZ_SJ"), col("rz_jsq", ColumnType::Number, 0, "RZ_JSQ"),
        col("yh_id", ColumnType::Char, 20, "YH_ID"),
        col("yh_lx", ColumnType::Char, 1, "YH_LX", { { "管理员", "1" }, { "开票员", "2" } }),
        col("cz_lx", ColumnType::Char, 2, "CZ_LX", ops), col("cz_ym", ColumnType::Char, 50, "CZ_YM"),
        col("cz_bm", ColumnType::Char, 40, "CZ_BM"), col("cz_jg", ColumnType::Char, 100, "CZ_JG") };
    d.sql = QStringLiteral("SELECT RZ_SJ, RZ_JSQ, YH_ID, YH_LX, CZ_LX, CZ_YM, CZ_BM, CZ_JG FROM QTXTRZGL "
                           "WHERE RZ_SJ BETWEEN :adt_qs AND :adt_zz AND YH_ID LIKE :as_yh_id "
                           "AND (:as_yh_lx = '0' OR YH_LX = :as_yh_lx) AND (:as_cz_lx = '00' OR CZ_LX = :as_cz_lx) "
                           "ORDER BY RZ_SJ DESC");
    // Values given to retrieve follow this order: from, to, user pattern, type, operation.
    d.arguments = { { "adt_qs", ColumnType::DateTime }, { "adt_zz", ColumnType::DateTime },
        { "as_yh_id", ColumnType::Char }, { "as_yh_lx", ColumnType::Char }, { "as_cz_lx", ColumnType::Char } };
    // Time and counter form the key together, so two entries of the same time stay apart by their
    // counters.
    d.update = { "QTXTRZGL", { "rz_sj", "rz_jsq" }, {} };
    d.headerHeight = 72;
    d.detailHeight = 72;
    d.objects
        = { text("rz_sj_t", "日志时间", 210, 590), field("rz_sj", 210, 590), text("yh_id_t", "用户ＩＤ", 809, 366),
              field("yh_id", 809, 366), text("cz_jg_t", "操作结果", 3310, 1230), field("cz_jg", 3310, 1230) };
    // Index 1 is the rz_sj column, right after its heading.
    d.objects[1].edit.kind = EditKind::EditMask;
    d.objects[1].edit.mask = "yyyy-mm-dd  hh:mm:ss";
    return d;
}

} // namespace fixtures
