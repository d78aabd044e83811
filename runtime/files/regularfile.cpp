#include "runtime/files/regularfile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QRandomGenerator>

#include <cerrno>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rt {

namespace {

// No picture the program shows comes near this; a bigger file is no picture of ours.
constexpr qint64 maxPictureBytes = 64 * 1024 * 1024;

class Descriptor
{
public:
    explicit Descriptor(int fd = -1)
        : m_fd(fd)
    {
    }
    ~Descriptor() { close(); }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    // False when the close reports an error (the data may not have reached the disk).
    bool close()
    {
        if (m_fd < 0)
            return true;
        const int saved = errno;
        const bool done = ::close(m_fd) == 0;
        if (done)
            errno = saved;
        m_fd = -1;
        return done;
    }

private:
    int m_fd;
};

bool writeAll(int fd, const QByteArray &bytes, off_t at)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), at + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        done += n;
    }
    return true;
}

QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArray(".");
    return slash == 0 ? QByteArray("/") : path.left(slash);
}

QByteArray baseOf(const QByteArray &path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// A rename is only on disk once its folder is.
void syncFolder(const QByteArray &folder)
{
    const Descriptor d(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (d.get() >= 0)
        ::fsync(d.get());
}

// For a file that cannot be replaced by a rename without losing its links or owner: room for the new
// contents is reserved before the first byte changes, so the file cannot end short on a full disk.
bool writeInPlace(const QByteArray &path, const QByteArray &bytes)
{
    Descriptor fd(::open(path.constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0)
        return false;
    struct stat st
    {
    };
    if (::fstat(fd.get(), &st) != 0)
        return false;
    if (!S_ISREG(st.st_mode)) {
        errno = EINVAL;
        return false;
    }
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return false;
    if (bytes.size() > st.st_size) {
        const int e = ::posix_fallocate(fd.get(), 0, off_t(bytes.size()));
        if (e != 0) {
            errno = e;
            return false;
        }
    }
    if (!writeAll(fd.get(), bytes, 0))
        return false;
    if (bytes.size() < st.st_size && ::ftruncate(fd.get(), off_t(bytes.size())) != 0)
        return false;
    return ::fsync(fd.get()) == 0 && fd.close();
}

enum class Replaced
{
    Done,
    Failed,
    NotPossible
};

// The new contents in a file of their own beside the target, renamed over it once they are on disk.
// `old` is the target's status when it exists.
Replaced replaceByRename(
    const QByteArray &path, const QByteArray &bytes, const struct stat *old, mode_t newMode, bool unnamed = true)
{
    const QByteArray folder = folderOf(path);
    const QByteArray base = baseOf(path);
    QByteArray name;
    bool named = false;
    int raw = -1;
#ifdef O_TMPFILE
    // Unnamed until it is complete, so a crash before then leaves nothing beside the target.
    if (unnamed)
        raw = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, S_IRUSR | S_IWUSR);
#endif
    if (raw < 0) {
        name = folder + "/." + base + ".XXXXXX";
        raw = ::mkostemp(name.data(), O_CLOEXEC);
        named = raw >= 0;
    }
    if (raw < 0)
        return old && (errno == EACCES || errno == EPERM) ? Replaced::NotPossible : Replaced::Failed;
    Descriptor fd(raw);
    const auto failed = [&](Replaced result) {
        const int saved = errno;
        if (named)
            ::unlink(name.constData());
        errno = saved;
        return result;
    };
    if (old) {
        struct stat mine
        {
        };
        if (::fstat(fd.get(), &mine) != 0)
            return failed(Replaced::Failed);
        if ((mine.st_uid != old->st_uid || mine.st_gid != old->st_gid)
            && ::fchown(fd.get(), old->st_uid, old->st_gid) != 0)
            return failed(Replaced::NotPossible);
    }
    // After the owner: a change of owner clears the set-id bits.
    if (::fchmod(fd.get(), old ? old->st_mode & 07777 : newMode) != 0)
        return failed(Replaced::Failed);
    if (!writeAll(fd.get(), bytes, 0) || ::fsync(fd.get()) != 0)
        return failed(Replaced::Failed);
    if (!named) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd.get());
        // A new file takes its name in one step; an existing one is replaced through a name of its own.
        if (!old && ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, path.constData(), AT_SYMLINK_FOLLOW) == 0) {
            if (!fd.close())
                return Replaced::Failed;
            syncFolder(folder);
            return Replaced::Done;
        }
        for (int attempt = 0; attempt < 100 && !named; ++attempt) {
            name = folder + "/." + base + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
            if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0)
                named = true;
            else if (errno != EEXIST)
                break;
        }
        // Without /proc an unnamed file cannot be given a name: a named one serves instead.
        if (!named)
            return errno == ENOENT ? replaceByRename(path, bytes, old, newMode, false) : Replaced::Failed;
    }
    if (!fd.close())
        return failed(Replaced::Failed);
    if (::rename(name.constData(), path.constData()) != 0)
        return failed(Replaced::Failed);
    syncFolder(folder);
    return Replaced::Done;
}

} // namespace

int openRegularFile(const QString &nativePath)
{
    if (nativePath.isEmpty()) {
        errno = ENOENT;
        return -1;
    }
    Descriptor fd(::open(QFile::encodeName(nativePath).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0)
        return -1;
    struct stat st
    {
    };
    if (::fstat(fd.get(), &st) != 0)
        return -1;
    if (!S_ISREG(st.st_mode)) {
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return -1;
    }
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return -1;
    return fd.release();
}

FileRead readRegularFile(const QString &nativePath, qint64 maxBytes, QByteArray &bytes)
{
    Descriptor fd(openRegularFile(nativePath));
    if (fd.get() < 0)
        return FileRead::CannotOpen;
    struct stat st
    {
    };
    if (::fstat(fd.get(), &st) != 0)
        return FileRead::ReadError;
    if (maxBytes >= 0 && st.st_size > maxBytes)
        return FileRead::TooLarge;
    // The size is a hint: the file may grow or shrink while it is read, and the bound holds either way.
    QByteArray data;
    qint64 room = qMax<qint64>(st.st_size, 0) + 1;
    if (maxBytes >= 0)
        room = qMin(room, maxBytes + 1);
    data.resize(qsizetype(qMax<qint64>(room, 4096)));
    qsizetype got = 0;
    for (;;) {
        if (got == data.size()) {
            if (maxBytes >= 0 && got > maxBytes)
                return FileRead::TooLarge;
            data.resize(data.size() * 2);
        }
        const ssize_t n = ::read(fd.get(), data.data() + got, size_t(data.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return FileRead::ReadError;
        if (n == 0)
            break;
        got += n;
        if (maxBytes >= 0 && got > maxBytes)
            return FileRead::TooLarge;
    }
    data.truncate(got);
    bytes = data;
    return FileRead::Done;
}

QImage readImageFile(const QString &nativePath)
{
    QByteArray bytes;
    if (readRegularFile(nativePath, maxPictureBytes, bytes) != FileRead::Done)
        return QImage();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    return reader.read();
}

bool replaceFile(const QString &nativePath, const QByteArray &bytes, mode_t newMode)
{
    const QByteArray path = QFile::encodeName(nativePath);
    if (path.isEmpty()) {
        errno = ENOENT;
        return false;
    }
    struct stat st
    {
    };
    const bool exists = ::lstat(path.constData(), &st) == 0;
    if (!exists && errno != ENOENT)
        return false;
    // A rename would turn a link into a file of its own: the other names would keep the old contents.
    if (exists && (S_ISLNK(st.st_mode) || (S_ISREG(st.st_mode) && st.st_nlink > 1)))
        return writeInPlace(path, bytes);
    if (exists && !S_ISREG(st.st_mode)) {
        errno = EINVAL;
        return false;
    }
    // The folder's permission would allow a rename over a file this user may not write.
    if (exists && ::access(path.constData(), W_OK) != 0)
        return false;
    switch (replaceByRename(path, bytes, exists ? &st : nullptr, newMode)) {
    case Replaced::Done:
        return true;
    case Replaced::Failed:
        return false;
    case Replaced::NotPossible:
        // Another user's file in a shared folder, or a folder this user may not write.
        break;
    }
    return writeInPlace(path, bytes);
}

} // namespace rt
