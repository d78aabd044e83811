#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <memory>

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

// The mode an ordinary create gives a new file: 0666 less the process's umask.
mode_t newFileMode();

// Replaces the file with `bytes` whole or not at all: after a failure (no room, no permission, a crash) the
// old file is there byte for byte, after success the new one is complete on disk. An existing file keeps its
// mode, owner, group and links; a new one gets `newMode`. What is no regular file (a FIFO, a device, a
// folder) is refused and left as it is. False on failure, with errno set.
bool replaceFile(const QString &nativePath, const QByteArray &bytes, mode_t newMode);

struct FileSpool;

// The same for contents written in pieces: they wait in an unnamed file (beside the target where its folder
// allows) until commit() replaces the file with them. Without a commit the old file stays as it was.
class FileReplacement
{
public:
    FileReplacement(const QString &nativePath, mode_t newMode);
    ~FileReplacement();
    FileReplacement(const FileReplacement &) = delete;
    FileReplacement &operator=(const FileReplacement &) = delete;

    // False once any write has failed; the replacement can then only be dropped.
    bool write(const char *data, qsizetype n);
    bool write(const QByteArray &bytes) { return write(bytes.constData(), bytes.size()); }
    // False on failure, with errno set; the old file is then as it was.
    bool commit();

private:
    QByteArray m_path;
    mode_t m_newMode;
    std::unique_ptr<FileSpool> m_spool;
};

} // namespace rt
