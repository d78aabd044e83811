#pragma once

class QString;

// Sets the built-in print defaults (gs_pdef) and reads the print settings in force (gs_prnset) from the
// [prn_conf] section of kvt.ini, the default for each key that is missing or no number. Start-up alone reads it.
void qorvi_read_print_settings(const QString &iniPath);
