/*
 * Defines the program's shared variables with their starting values and can put those values back
 * later. The starting values stand twice, in the definitions and in resetGlobals, so a change to
 * one must be made in the other. The text arrays are the exception: their slots are built as null
 * texts, and an initialiser at the end of the file turns them into empty ones.
 */
#include "globals/globals.h"

QString gs_sysdir = QStringLiteral("");
environment ge_environment;
str_print gs_prnset;
str_print gs_pdef;
qint16 gi_menu_location = 5;
qint16 gs_qorvi_pagename_len = 33;
garray<QString, 33> gs_qorvi_pagename_english;
garray<QString, 33> gs_qorvi_pagename_chinese;
qint16 gs_qorvi_tablename_len = 4;
garray<QString, 4> gs_qorvi_tablename_chinese;
garray<QString, 4> gs_qorvi_tablename_english;
qint16 gi_enteristab = 1;
QString gs_yh_id = QStringLiteral("");
QString gs_yh_mc = QStringLiteral("");
QString gs_yh_kl = QStringLiteral("");
QString gs_yh_lx = QStringLiteral("");
QString gs_isenter = QStringLiteral("");
qint32 gl_fpsyzs = 0;
qint32 gl_kpzzsjts = 0;
QString gs_windowname = QStringLiteral("");
bool gb_response = false;
QString gs_jddm = QStringLiteral("");
QString gs_jdhm = QStringLiteral("");
QString gs_fpzzhm = QStringLiteral("");
QString gs_qsfphm = QStringLiteral("");
qint32 gi_kyzs = 0;
QString gs_xzbz = QStringLiteral("");
QString gs_xhdw_dm = QStringLiteral("");
QString gs_xhdw_mc = QStringLiteral("");
QString gs_zgswjg_dm = QStringLiteral("");
QString gs_zgswjg_mc = QStringLiteral("");
QString gs_dh = QStringLiteral("");
QString gs_zh = QStringLiteral("");
QString gs_dz = QStringLiteral("");
QString gs_khyh = QStringLiteral("");
double gd_zzssl = 0;
bool gb_exit = true;
QString gs_tooltip = QStringLiteral("1");
qint16 gi_kpdwlx = 0;

// resetGlobals does not touch this object.
rt::Transaction sqlca;

namespace {
// An empty text of the system is "", never the null text.
template<int N> void emptyAll(garray<QString, N> &a)
{
    // Goes through the underlying storage, so the 1-based index of garray plays no part.
    for (auto &s : a.items)
        s = QStringLiteral("");
}
} // namespace

void resetGlobals()
{
    gs_sysdir = QStringLiteral("");
    // An empty brace list gives each member its default again, here 0 for both sizes.
    ge_environment = {};
    gs_prnset = {};
    gs_pdef = {};
    gi_menu_location = 5;
    gs_qorvi_pagename_len = 33;
    emptyAll(gs_qorvi_pagename_english);
    emptyAll(gs_qorvi_pagename_chinese);
    gs_qorvi_tablename_len = 4;
    emptyAll(gs_qorvi_tablename_chinese);
    emptyAll(gs_qorvi_tablename_english);
    gi_enteristab = 1;
    // A new text variable that starts empty must be added to this list, or it keeps its old value
    // over a reset.
    for (QString *s : { &gs_yh_id, &gs_yh_mc, &gs_yh_kl, &gs_yh_lx, &gs_isenter, &gs_windowname, &gs_jddm, &gs_jdhm,
             &gs_fpzzhm, &gs_qsfphm, &gs_xzbz, &gs_xhdw_dm, &gs_xhdw_mc, &gs_zgswjg_dm, &gs_zgswjg_mc, &gs_dh, &gs_zh,
             &gs_dz, &gs_khyh })
        *s = QStringLiteral("");
    gl_fpsyzs = 0;
    gl_kpzzsjts = 0;
    gb_response = false;
    gi_kyzs = 0;
    gd_zzssl = 0;
    gb_exit = true;
    gs_tooltip = QStringLiteral("1");
    gi_kpdwlx = 0;
}

namespace {
// The page arrays start with "" in each slot, not the null text.
const int initArrays = [] {
    // Variables of one source file are initialised in the order of their definitions, so the
    // arrays exist by now. This initialiser must stay below them.
    emptyAll(gs_qorvi_pagename_english);
    emptyAll(gs_qorvi_pagename_chinese);
    emptyAll(gs_qorvi_tablename_chinese);
    emptyAll(gs_qorvi_tablename_english);
    // The value is unused; it only lets the block run as the initialiser of a constant.
    return 0;
}();
} // namespace
