#pragma once

#include <QString>

// Appends blanks so that a text of at most al_len GBK bytes becomes al_len + 1 bytes long, so that what
// follows it lines up; a longer text comes back unchanged, null stays null.
QString f_fill_space(const QString &as_str, qint32 al_len);
