#pragma once

class QString;

// Sets the built-in print defaults (gs_pdef) and reads the print settings in force (gs_prnset) from the
// [prn_conf] section of kvt.ini, the default for each key that is missing or no number. Start-up alone reads it.
void qorvi_read_print_settings(const QString &iniPath);

// Writes the margins and the row spacing to [prn_conf] as the texts given; the paper size stays as it is.
void qorvi_write_print_settings(const QString &iniPath, const QString &top, const QString &bottom, const QString &left,
    const QString &right, const QString &rowspacing);
// Writes the built-in defaults (gs_pdef) to [prn_conf], the paper size among them.
void qorvi_write_print_defaults(const QString &iniPath);
