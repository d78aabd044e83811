#include "runtime/files/regularfile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <vector>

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
    void reset(int fd)
    {
        close();
        m_fd = fd;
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

bool writeAll(int fd, const char *data, qsizetype size, off_t at)
{
    qsizetype done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd, data + done, size_t(size - done), at + done);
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

// The first `size` bytes of `from` to the start of `to`.
bool copyAll(int from, qint64 size, int to)
{
    std::vector<char> buffer(size_t(std::clamp<qint64>(size, 1, 1 << 20)));
    for (qint64 done = 0; done < size;) {
        const ssize_t n
            = ::pread(from, buffer.data(), size_t(std::min<qint64>(size - done, qint64(buffer.size()))), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        if (!writeAll(to, buffer.data(), n, off_t(done)))
            return false;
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

// A symbolic link is replaced through the file it names: that file is renamed over, and the link stays.
QByteArray resolved(const QByteArray &path)
{
    struct stat st
    {
    };
    if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    char *real = ::realpath(path.constData(), nullptr);
    if (!real)
        return path; // a link to nothing is refused as it stands
    const QByteArray target(real);
    ::free(real);
    return target;
}

// A rename is only on disk once its folder is.
void syncFolder(const QByteArray &folder)
{
    const Descriptor d(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (d.get() >= 0)
        ::fsync(d.get());
}

// A file of our own in `folder`: unnamed, so that a crash leaves nothing there, or named (in `name`) where the
// file system has no unnamed files or a name is asked for.
int createIn(const QByteArray &folder, const QByteArray &base, QByteArray *name, bool unnamed = true)
{
#ifdef O_TMPFILE
    if (unnamed) {
        const int fd = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fd >= 0)
            return fd;
    }
#endif
    QByteArray named = folder + "/." + base + ".XXXXXX";
    const int fd2 = ::mkostemp(named.data(), O_CLOEXEC);
    if (fd2 >= 0)
        *name = named;
    return fd2;
}

enum class Replaced
{
    Done,
    Failed,
    NotPossible
};

} // namespace

// Where a FileReplacement's new contents wait.
struct FileSpool
{
    Descriptor fd;
    bool beside = false; // in the target's folder, so that it can take the target's name
    QByteArray name; // a spool that has a name; removed unless it became the target
    qint64 size = 0;
    int error = 0; // of the first step that failed
    ~FileSpool()
    {
        if (!name.isEmpty())
            ::unlink(name.constData());
    }
};

namespace {

// For a file that cannot be replaced by a rename without losing its links or owner: room for the new
// contents is reserved before the first byte changes, so the file cannot end short on a full disk.
bool writeInPlace(const QByteArray &path, int spool, qint64 size)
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
    if (size > st.st_size) {
        const int e = ::posix_fallocate(fd.get(), 0, off_t(size));
        if (e != 0) {
            errno = e;
            return false;
        }
    }
    if (!copyAll(spool, size, fd.get()))
        return false;
    if (size < st.st_size && ::ftruncate(fd.get(), off_t(size)) != 0)
        return false;
    return ::fsync(fd.get()) == 0 && fd.close();
}

// The spool beside the target takes its name once its contents are on disk. `old` is the target's status
// when it exists.
Replaced takeName(const QByteArray &path, FileSpool &s, const struct stat *old, mode_t newMode)
{
    const QByteArray folder = folderOf(path);
    const QByteArray base = baseOf(path);
    const int fd = s.fd.get();
    if (old) {
        struct stat mine
        {
        };
        if (::fstat(fd, &mine) != 0)
            return Replaced::Failed;
        if ((mine.st_uid != old->st_uid || mine.st_gid != old->st_gid) && ::fchown(fd, old->st_uid, old->st_gid) != 0)
            return Replaced::NotPossible;
    }
    // After the owner: a change of owner clears the set-id bits.
    if (::fchmod(fd, old ? old->st_mode & 07777 : newMode) != 0 || ::fsync(fd) != 0)
        return Replaced::Failed;
    if (s.name.isEmpty()) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
        // A new file takes its name in one step; an existing one is replaced through a name of its own.
        if (!old && ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, path.constData(), AT_SYMLINK_FOLLOW) == 0) {
            if (!s.fd.close())
                return Replaced::Failed;
            syncFolder(folder);
            return Replaced::Done;
        }
        for (int attempt = 0; attempt < 100 && s.name.isEmpty(); ++attempt) {
            const QByteArray name
                = folder + "/." + base + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
            if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0)
                s.name = name;
            else if (errno != EEXIST)
                break;
        }
        if (s.name.isEmpty()) {
            if (errno != ENOENT)
                return Replaced::Failed;
            // Without /proc an unnamed file cannot be given a name: its contents go into a named one.
            QByteArray name;
            const int copy = createIn(folder, base, &name, false);
            if (copy < 0)
                return Replaced::Failed;
            Descriptor unnamed(s.fd.release());
            s.fd.reset(copy);
            s.name = name;
            if (!copyAll(unnamed.get(), s.size, copy))
                return Replaced::Failed;
            return takeName(path, s, old, newMode);
        }
    }
    if (!s.fd.close() || ::rename(s.name.constData(), path.constData()) != 0)
        return Replaced::Failed;
    s.name.clear(); // it is the target now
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

mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool replaceFile(const QString &nativePath, const QByteArray &bytes, mode_t newMode)
{
    FileReplacement replacement(nativePath, newMode);
    return replacement.write(bytes) && replacement.commit();
}

FileReplacement::FileReplacement(const QString &nativePath, mode_t newMode)
    : m_path(resolved(QFile::encodeName(nativePath)))
    , m_newMode(newMode)
    , m_spool(std::make_unique<FileSpool>())
{
    if (m_path.isEmpty()) {
        m_spool->error = ENOENT;
        return;
    }
    struct stat st
    {
    };
    if (::lstat(m_path.constData(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
        m_spool->error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL; // a FIFO or a device is never replaced
        return;
    }
    int fd = createIn(folderOf(m_path), baseOf(m_path), &m_spool->name);
    m_spool->beside = fd >= 0;
    if (fd < 0 && (errno == EACCES || errno == EPERM)) {
        // A folder this user may not write: the contents wait in the temporary folder, for a write in place.
        QByteArray name;
        fd = createIn(QFile::encodeName(QDir::tempPath()), "qorvi", &name);
        if (fd >= 0 && !name.isEmpty())
            ::unlink(name.constData());
    }
    if (fd < 0)
        m_spool->error = errno;
    m_spool->fd.reset(fd);
}

FileReplacement::~FileReplacement() = default;

bool FileReplacement::write(const char *data, qsizetype n)
{
    FileSpool &s = *m_spool;
    if (s.error)
        return false;
    if (!writeAll(s.fd.get(), data, n, off_t(s.size))) {
        s.error = errno;
        return false;
    }
    s.size += n;
    return true;
}

bool FileReplacement::commit()
{
    FileSpool &s = *m_spool;
    if (s.error || s.fd.get() < 0) {
        errno = s.error ? s.error : EBADF;
        return false;
    }
    struct stat st
    {
    };
    const bool exists = ::lstat(m_path.constData(), &st) == 0;
    if (!exists && errno != ENOENT)
        return false;
    // A rename would turn a hard link into a file of its own: the other names would keep the old contents.
    if (exists && (S_ISLNK(st.st_mode) || (S_ISREG(st.st_mode) && st.st_nlink > 1)))
        return writeInPlace(m_path, s.fd.get(), s.size);
    if (exists && !S_ISREG(st.st_mode)) {
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    // The folder's permission would allow a rename over a file this user may not write.
    if (exists && ::access(m_path.constData(), W_OK) != 0)
        return false;
    if (s.beside) {
        switch (takeName(m_path, s, exists ? &st : nullptr, m_newMode)) {
        case Replaced::Done:
            return true;
        case Replaced::Failed:
            return false;
        case Replaced::NotPossible:
            // Another user's file in a shared folder.
            break;
        }
    } else if (!exists) {
        errno = EACCES; // a folder this user may not write takes no new file
        return false;
    }
    return writeInPlace(m_path, s.fd.get(), s.size);
}

} // namespace rt
