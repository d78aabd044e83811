#include "globals/printprofile.h"

#include "runtime/files/profilefile.h"
#include "runtime/text/number.h"
#include "globals/globals.h"

#include <QString>

namespace {

qint16 printSetting(const QString &file, const QString &key, qint16 defaultValue)
{
    // The reader refuses a value beyond 16 bits and gives the default, as for a missing key.
    return static_cast<qint16>(rt::ProfileFile::profileInt(file, QStringLiteral("prn_conf"), key, defaultValue));
}

} // namespace

void qorvi_read_print_settings(const QString &iniPath)
{
    gs_pdef.top = 96;
    gs_pdef.bottom = 96;
    gs_pdef.left = 110;
    gs_pdef.right = 110;
    gs_pdef.rowspacing = 1.2;
    gs_pdef.papersize = 12;
    gs_prnset.top = printSetting(iniPath, QStringLiteral("TOP"), gs_pdef.top);
    gs_prnset.bottom = printSetting(iniPath, QStringLiteral("BOTTOM"), gs_pdef.bottom);
    gs_prnset.left = printSetting(iniPath, QStringLiteral("LEFT"), gs_pdef.left);
    gs_prnset.right = printSetting(iniPath, QStringLiteral("RIGHT"), gs_pdef.right);
    const QString spacing = rt::ProfileFile::profileString(
        iniPath, QStringLiteral("prn_conf"), QStringLiteral("ROWSPACING"), rt::num::toText(gs_pdef.rowspacing));
    // A text that is no number keeps the default rather than a spacing of 0.
    gs_prnset.rowspacing = rt::num::toDouble(spacing).value_or(gs_pdef.rowspacing);
    gs_prnset.papersize = printSetting(iniPath, QStringLiteral("PAPERSIZE"), gs_pdef.papersize);
}
