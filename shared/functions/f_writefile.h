#pragma once

#include <QByteArray>
#include <QString>

// Replaces the file with the binary data; the number of bytes written, or -1 when the file cannot be
// opened or any chunk fails to be written.
qint32 f_writefile(const QString &as_filename, const QByteArray &as_data);
