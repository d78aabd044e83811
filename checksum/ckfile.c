#if !defined(_WIN32)
#define _FILE_OFFSET_BITS 64
#define _GNU_SOURCE
#endif

#include "ckfile.h"

#include <libdeflate.h>
#include <stdlib.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// The file is summed through one buffer of this size, so memory stays the same whatever the file's size.
// 256 KiB keeps the buffer in the second-level cache between the read and the sum.
enum
{
    CHUNK_BYTES = 256 * 1024
};

#if defined(_WIN32)

CKFILE_EXPORT uint32_t CKFILE_CALL crccheck(const char *path)
{
    if (path == NULL || *path == '\0')
        return 0;
    // Only a file on disk is summed. A pipe or device is refused by its name, since even asking for its
    // attributes opens it and takes an instance from the pipe's server.
    if ((path[0] == '\\' || path[0] == '/') && (path[1] == '\\' || path[1] == '/') && path[2] == '.'
        && (path[3] == '\\' || path[3] == '/'))
        return 0;
    DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)))
        return 0;
    HANDLE file = CreateFileA(
        path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        return 0;
    }
    LARGE_INTEGER size;
    unsigned char *buffer = NULL;
    uint32_t crc = 0;
    int whole = 0;
    if (GetFileSizeEx(file, &size) && (buffer = (unsigned char *)malloc(CHUNK_BYTES)) != NULL) {
        unsigned long long left = (unsigned long long)size.QuadPart;
        while (left > 0) {
            DWORD want = left < CHUNK_BYTES ? (DWORD)left : CHUNK_BYTES;
            DWORD got = 0;
            if (!ReadFile(file, buffer, want, &got, NULL) || got == 0)
                break;
            crc = libdeflate_crc32(crc, buffer, got);
            left -= got;
        }
        whole = left == 0;
    }
    CloseHandle(file);
    free(buffer);
    return whole ? crc : 0;
}

#else

// Reads up to `want` bytes, going on after interruptions; the count read, 0 at the end, -1 on an error.
static ssize_t readSome(int fd, unsigned char *buffer, size_t want)
{
    for (;;) {
        ssize_t got = read(fd, buffer, want);
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

// Opens the file for reading only when it is a regular file, without opening anything else even for a moment:
// opening a FIFO, even without blocking, would release a writer waiting on it, which a close then kills with
// SIGPIPE. A path-only descriptor touches nothing; the file it names is then opened through it, so a file put in
// the path's place meanwhile is never the one opened.
static int openRegular(const char *path)
{
    int fd;
#if defined(O_PATH)
    int probe = open(path, O_PATH | O_CLOEXEC);
    if (probe < 0)
        return -1;
    struct stat st;
    if (fstat(probe, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(probe);
        return -1;
    }
    char self[64];
    snprintf(self, sizeof self, "/proc/self/fd/%d", probe);
    fd = open(self, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    close(probe);
    if (fd >= 0 || errno != ENOENT)
        return fd;
        // No /proc: the type is checked before the open and again after it.
#endif
    struct stat named;
    if (stat(path, &named) != 0 || !S_ISREG(named.st_mode))
        return -1;
    fd = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return -1;
    struct stat opened;
    if (fstat(fd, &opened) != 0 || opened.st_dev != named.st_dev || opened.st_ino != named.st_ino) {
        close(fd);
        return -1;
    }
    return fd;
}

CKFILE_EXPORT uint32_t CKFILE_CALL crccheck(const char *path)
{
    if (path == NULL || *path == '\0')
        return 0;
    int fd = openRegular(path);
    if (fd < 0)
        return 0;
    struct stat st;
    unsigned char *buffer = NULL;
    uint32_t crc = 0;
    int whole = 0;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (buffer = (unsigned char *)malloc(CHUNK_BYTES)) != NULL) {
        posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
        // The size at the open is what is summed: bytes a writer appends meanwhile are not read, and a file
        // that shrinks under the read is not read whole.
        unsigned long long left = (unsigned long long)st.st_size;
        while (left > 0) {
            size_t want = left < CHUNK_BYTES ? (size_t)left : CHUNK_BYTES;
            ssize_t got = readSome(fd, buffer, want);
            if (got <= 0)
                break;
            crc = libdeflate_crc32(crc, buffer, (size_t)got);
            left -= (unsigned long long)got;
        }
        whole = left == 0;
    }
    close(fd);
    free(buffer);
    return whole ? crc : 0;
}

#endif
