#pragma once

#include "platform/winapi/wsadata.h"

#include <QPointer>
#include <QString>

namespace rt {
class Window;
}

// Plain records shared by the whole system; value types, every member zero or empty when new.

struct str_print
{
    qint16 top = 0;
    qint16 bottom = 0;
    qint16 left = 0;
    qint16 right = 0;
    double rowspacing = 0;
    qint16 papersize = 0;
    bool operator==(const str_print &) const = default;
};

// Toolbar alignment as the toolbar window stores it.
enum class toolbaralignment : qint16
{
    alignatleft = 0,
    alignattop = 1,
    alignatright = 2,
    alignatbottom = 3,
    floating = 4
};

struct str_toolbarattributes
{
    qint16 i_index = 0;
    QPointer<rt::Window> w_window; // valid only while that window is open
    bool b_visible = false;
    toolbaralignment ta_alignment = toolbaralignment::alignatleft;
    QString s_name;
};

// The printed fields of one invoice, for the invoice windows.
struct str_fpmx_main_str
{
    QString kprq, kpsj, skm, zgswjg_dm, jddm, jdhm, tpdm, tphm, jqbh, zgswjg_mc, kpr, fpbz, ghdw, sfzhm, cllx, cpxh, cd,
        hgzs, jkzmsh, sjdh, fdjhm, cjhm, jshj, xhdwmc, nsrsbh, dh, zh, dz, khyh, zzssl, zzsse, cjfy, dw, xcrs, bz,
        number;
};
