#pragma once

#include <QByteArray>
#include <QString>

// The common body of the two file writers: replaces the file with the bytes, written in chunks of
// 32,765 bytes. Returns the bytes written, or -1 at the first chunk that is not written whole (the
// chunks before it stay in the file) or when the file cannot be opened.
namespace funcs {

constexpr qsizetype writeChunkBytes = 32765;

qint32 writeChunked(const QString &fileName, const QByteArray &data);

} // namespace funcs
