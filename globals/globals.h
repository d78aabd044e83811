#pragma once

#include "runtime/sql/transaction.h"
#include "runtime/ui/window.h"
#include "shared/records/records.h"

#include <QString>
#include <array>

// The application's global state. Every deliverable reads and writes these directly.

// An array of the system's kind, indexed from 1.
template<class T, int N> struct garray
{
    std::array<T, N> items {};
    T &operator[](int i) { return items.at(static_cast<std::size_t>(i - 1)); }
    const T &operator[](int i) const { return items.at(static_cast<std::size_t>(i - 1)); }
    static constexpr int upperBound() { return N; }
};

struct environment
{
    int screenwidth = 0;
    int screenheight = 0;
};

extern QString gs_sysdir;
extern environment ge_environment;
extern str_print gs_prnset;
extern str_print gs_pdef;
extern qint16 gi_menu_location;
extern qint16 gs_qorvi_pagename_len;
extern garray<QString, 33> gs_qorvi_pagename_english;
extern garray<QString, 33> gs_qorvi_pagename_chinese;
extern qint16 gs_qorvi_tablename_len;
extern garray<QString, 4> gs_qorvi_tablename_chinese;
extern garray<QString, 4> gs_qorvi_tablename_english;
extern qint16 gi_enteristab;
extern QString gs_yh_id;
extern QString gs_yh_mc;
extern QString gs_yh_kl;
extern QString gs_yh_lx;
extern QString gs_isenter;
extern qint32 gl_fpsyzs;
extern qint32 gl_kpzzsjts;
extern QString gs_windowname;
extern bool gb_response;
extern QString gs_jddm;
extern QString gs_jdhm;
extern QString gs_fpzzhm;
extern QString gs_qsfphm;
extern qint32 gi_kyzs;
extern QString gs_xzbz;
extern QString gs_xhdw_dm;
extern QString gs_xhdw_mc;
extern QString gs_zgswjg_dm;
extern QString gs_zgswjg_mc;
extern QString gs_dh;
extern QString gs_zh;
extern QString gs_dz;
extern QString gs_khyh;
extern double gd_zzssl;
extern bool gb_exit;
extern QString gs_tooltip;
extern qint16 gi_kpdwlx;

// The system objects of the application object.
extern rt::Transaction sqlca;
inline rt::Message &message = rt::message();

// Puts every global back to its initial value (a new application object; tests start from it).
void resetGlobals();
