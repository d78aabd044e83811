#pragma once

#include <QString>

// Wraps a text into lines of at most ai_len GBK bytes joined by CR-LF, never cutting a double-byte
// character: a character that would straddle a line's end opens the next line. A line holds at least one
// whole character, so a width of 1 still ends; a width of 0 or less gives the text unchanged.
// The empty text (never null) for null.
QString f_get_string(const QString &as_str, qint16 ai_len);
