#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <sys/types.h>

namespace rt {

enum class FileRead
{
    Done,
    CannotOpen, // missing, unreadable, or no regular file (a FIFO, a device, a folder)
    TooLarge, // more than the bound
    ReadError, // opened, but reading failed
};

// Opens `nativePath` for reading only when it is a regular file, checked on the opened descriptor: a FIFO
// never blocks the open and a device is never read. The descriptor (blocking again), or -1.
int openRegularFile(const QString &nativePath);

// Reads a regular file whole into `bytes`, refusing one of more than `maxBytes` (no bound when negative).
FileRead readRegularFile(const QString &nativePath, qint64 maxBytes, QByteArray &bytes);

// A picture from a regular file of a sane size; a null image otherwise.
QImage readImageFile(const QString &nativePath);

// Replaces the file with `bytes` whole or not at all: after a failure (no room, no permission, a crash) the
// old file is there byte for byte, after success the new one is complete on disk. An existing file keeps its
// mode, owner, group and links; a new one gets `newMode`. False on failure, with errno set.
bool replaceFile(const QString &nativePath, const QByteArray &bytes, mode_t newMode);

} // namespace rt
