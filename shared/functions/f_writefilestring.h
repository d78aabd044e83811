#pragma once

#include <QString>

// Replaces the file with the text as GBK bytes; the number of bytes written, or -1 when the text holds a
// character GBK cannot (the file is left as it was), the file cannot be opened or a chunk fails to be written.
qint32 f_writefilestring(const QString &as_filename, const QString &as_data);
