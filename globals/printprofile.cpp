/*
 * Moves print settings between a profile file and two global records, one for the built-in
 * defaults and one for the values in force. Reading fills the defaults first and then uses them as
 * fallbacks. Writing changes only the file, so the values in force stay the same until the
 * settings are read again.
 */
#include "globals/printprofile.h"

#include "globals/globals.h"
#include "runtime/files/profilefile.h"
#include "runtime/text/number.h"

#include <QString>

namespace {

const QString kSection = QStringLiteral("prn_conf");
const QString kTop = QStringLiteral("TOP");
const QString kBottom = QStringLiteral("BOTTOM");
const QString kLeft = QStringLiteral("LEFT");
const QString kRight = QStringLiteral("RIGHT");
const QString kRowSpacing = QStringLiteral("ROWSPACING");
const QString kPaperSize = QStringLiteral("PAPERSIZE");

qint16 printSetting(const QString &file, const QString &key, qint16 defaultValue)
{
    // The reader refuses a value beyond 16 bits and gives the default, as for a missing key.
    return static_cast<qint16>(rt::ProfileFile::profileInt(file, kSection, key, defaultValue));
}

void writeSetting(const QString &file, const QString &key, const QString &text)
{
    rt::ProfileFile::setProfileString(file, kSection, key, text);
}

QString integerText(qint16 value)
{
    // Widened explicitly to the 64-bit integer type before the conversion to text.
    return rt::num::toText(qint64(value));
}

} // namespace

void qorvi_read_print_settings(const QString &iniPath)
{
    // The defaults must be set before the reads below, which take their fallbacks from them:
    // without a TOP key, gs_prnset.top becomes 96.
    gs_pdef.top = 96;
    gs_pdef.bottom = 96;
    gs_pdef.left = 110;
    gs_pdef.right = 110;
    gs_pdef.rowspacing = 1.2;
    gs_pdef.papersize = 12;
    gs_prnset.top = printSetting(iniPath, kTop, gs_pdef.top);
    gs_prnset.bottom = printSetting(iniPath, kBottom, gs_pdef.bottom);
    gs_prnset.left = printSetting(iniPath, kLeft, gs_pdef.left);
    gs_prnset.right = printSetting(iniPath, kRight, gs_pdef.right);
    // Read as text because the spacing has a fraction; 1.2 would not survive the integer reader.
    const QString spacing
        = rt::ProfileFile::profileString(iniPath, kSection, kRowSpacing, rt::num::toText(gs_pdef.rowspacing));
    // A text that is no number keeps the default rather than a spacing of 0.
    gs_prnset.rowspacing = rt::num::toDouble(spacing).value_or(gs_pdef.rowspacing);
    gs_prnset.papersize = printSetting(iniPath, kPaperSize, gs_pdef.papersize);
}

void qorvi_write_print_settings(const QString &iniPath, const QString &top, const QString &bottom, const QString &left,
    const QString &right, const QString &rowspacing)
{
    // The texts are stored unchecked; a bad one shows its effect only when the settings are next
    // read.
    writeSetting(iniPath, kTop, top);
    writeSetting(iniPath, kBottom, bottom);
    writeSetting(iniPath, kLeft, left);
    writeSetting(iniPath, kRight, right);
    writeSetting(iniPath, kRowSpacing, rowspacing);
}

// Needs gs_pdef filled by an earlier qorvi_read_print_settings; after resetGlobals it would write
// the record's initial values instead.
void qorvi_write_print_defaults(const QString &iniPath)
{
    qorvi_write_print_settings(iniPath, integerText(gs_pdef.top), integerText(gs_pdef.bottom),
        integerText(gs_pdef.left), integerText(gs_pdef.right), rt::num::toText(gs_pdef.rowspacing));
    // Written separately, because the shared writer above leaves the paper size out.
    writeSetting(iniPath, kPaperSize, integerText(gs_pdef.papersize));
}
