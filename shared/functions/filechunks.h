#pragma once

#include <QByteArray>
#include <QString>

// The common body of the two file writers: replaces the file with the bytes, whole or not at all. Returns
// the bytes written, or -1 when the file cannot be written whole; the old file then stays as it was.
namespace funcs {

qint32 writeChunked(const QString &fileName, const QByteArray &data);

} // namespace funcs
