// Preloaded into a program under test (LD_PRELOAD) to give it the disk faults a machine gives:
//   QORVI_FAULT_DIR=/abs/folder   only files below this folder are touched
//   QORVI_FAULT=full              writes there get QORVI_FAULT_ROOM bytes in all (default 0), then ENOSPC;
//                                 reserving room fails with ENOSPC
//   QORVI_FAULT=kill:N            the process is killed (SIGKILL) at its Nth step there, before the step:
//                                 a write, sync, truncation, reservation, link or rename
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

static const char *folder(void)
{
    const char *d = getenv("QORVI_FAULT_DIR");
    return d && *d ? d : NULL;
}

static int below(const char *path)
{
    const char *d = folder();
    if (!d || !path)
        return 0;
    char full[PATH_MAX * 2];
    if (path[0] != '/') {
        char cwd[PATH_MAX];
        if (!getcwd(cwd, sizeof cwd))
            return 0;
        snprintf(full, sizeof full, "%s/%s", cwd, path);
        path = full;
    }
    const size_t n = strlen(d);
    return strncmp(path, d, n) == 0 && (path[n] == '/' || path[n] == '\0');
}

static int fdBelow(int fd)
{
    if (!folder())
        return 0;
    char link[64];
    char target[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, target, sizeof target - 1);
    if (n <= 0)
        return 0;
    target[n] = '\0';
    return below(target);
}

static int full(void)
{
    const char *f = getenv("QORVI_FAULT");
    return f && strcmp(f, "full") == 0;
}

// One step below the folder: counted, and the process killed at the chosen one.
static void step(void)
{
    const char *f = getenv("QORVI_FAULT");
    if (!f || strncmp(f, "kill:", 5) != 0)
        return;
    static long count = 0;
    if (++count == atol(f + 5))
        raise(SIGKILL);
}

static long room = -1;

// How much of a write of `want` bytes still fits; -1 with ENOSPC when nothing does.
static ssize_t fits(size_t want)
{
    if (room < 0) {
        const char *r = getenv("QORVI_FAULT_ROOM");
        room = r ? atol(r) : 0;
    }
    if (want == 0)
        return 0;
    if (room <= 0) {
        errno = ENOSPC;
        return -1;
    }
    const size_t n = want < (size_t)room ? want : (size_t)room;
    room -= (long)n;
    return (ssize_t)n;
}

// Whether a reservation of `len` bytes fits; the writes into it later count again, which only makes it harder.
static int reservable(off_t len)
{
    if (room < 0)
        fits(0);
    return (long)len <= room;
}

#define NEXT(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

// A write of `*count` bytes to `fd`: counted as a step, and cut to what fits; 0 when nothing does.
static int writable(int fd, size_t *count)
{
    if (!fdBelow(fd))
        return 1;
    step();
    if (!full())
        return 1;
    const ssize_t n = fits(*count);
    if (n < 0)
        return 0;
    *count = (size_t)n;
    return 1;
}

ssize_t write(int fd, const void *buf, size_t count)
{
    if (!writable(fd, &count))
        return -1;
    return NEXT(write)(fd, buf, count);
}

ssize_t pwrite(int fd, const void *buf, size_t count, off_t offset)
{
    if (!writable(fd, &count))
        return -1;
    return NEXT(pwrite)(fd, buf, count, offset);
}

ssize_t pwrite64(int fd, const void *buf, size_t count, off_t offset)
{
    return pwrite(fd, buf, count, offset);
}

ssize_t writev(int fd, const struct iovec *iov, int iovcnt)
{
    if (fdBelow(fd)) {
        step();
        if (full()) {
            errno = ENOSPC;
            return -1;
        }
    }
    return NEXT(writev)(fd, iov, iovcnt);
}

int posix_fallocate(int fd, off_t offset, off_t len)
{
    if (fdBelow(fd)) {
        step();
        if (full() && !reservable(len))
            return ENOSPC;
    }
    return NEXT(posix_fallocate)(fd, offset, len);
}

int posix_fallocate64(int fd, off_t offset, off_t len)
{
    return posix_fallocate(fd, offset, len);
}

int fallocate(int fd, int mode, off_t offset, off_t len)
{
    if (fdBelow(fd)) {
        step();
        if (full() && !reservable(len)) {
            errno = ENOSPC;
            return -1;
        }
    }
    return NEXT(fallocate)(fd, mode, offset, len);
}

int fsync(int fd)
{
    if (fdBelow(fd))
        step();
    return NEXT(fsync)(fd);
}

int fdatasync(int fd)
{
    if (fdBelow(fd))
        step();
    return NEXT(fdatasync)(fd);
}

int ftruncate(int fd, off_t length)
{
    if (fdBelow(fd))
        step();
    return NEXT(ftruncate)(fd, length);
}

int rename(const char *from, const char *to)
{
    if (below(from) || below(to))
        step();
    return NEXT(rename)(from, to);
}

int renameat(int fromDir, const char *from, int toDir, const char *to)
{
    if ((fromDir == AT_FDCWD && below(from)) || (toDir == AT_FDCWD && below(to)))
        step();
    return NEXT(renameat)(fromDir, from, toDir, to);
}

int link(const char *from, const char *to)
{
    if (below(to))
        step();
    return NEXT(link)(from, to);
}

int linkat(int fromDir, const char *from, int toDir, const char *to, int flags)
{
    if (toDir == AT_FDCWD && below(to))
        step();
    return NEXT(linkat)(fromDir, from, toDir, to, flags);
}
