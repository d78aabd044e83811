// crc_bench FILE [ROUNDS]: throughput of crccheck against reading the file and summing it with libdeflate
// directly, and against a plain read, all on the same page-cached file in one run; and crccheck's peak memory.
// Each measurement runs in a child process of its own, so its peak resident size is its own.

#include "ckfile.h"

#include <libdeflate.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr std::size_t chunkBytes = 256 * 1024;

struct Result
{
    double seconds = 0;
    std::uint32_t value = 0;
    long peakKiB = 0;
    bool ok = false;
};

bool readAll(int fd, unsigned char *buffer, std::size_t size)
{
    while (size > 0) {
        const ssize_t got = read(fd, buffer, size);
        if (got <= 0)
            return false;
        buffer += got;
        size -= std::size_t(got);
    }
    return true;
}

// Runs one measurement in a child: the child reports the time and the value through a pipe, the parent takes
// the child's peak resident size from its rusage.
Result inChild(const std::function<std::uint32_t()> &work)
{
    int pipefd[2];
    if (pipe(pipefd) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipefd[0]);
        const auto start = std::chrono::steady_clock::now();
        const std::uint32_t value = work();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const Result r { seconds, value, 0, true };
        const bool sent = write(pipefd[1], &r, sizeof r) == ssize_t(sizeof r);
        _exit(sent ? 0 : 1);
    }
    close(pipefd[1]);
    Result r;
    const bool got = pid > 0 && read(pipefd[0], &r, sizeof r) == ssize_t(sizeof r);
    close(pipefd[0]);
    int status = 0;
    rusage usage {};
    if (pid > 0)
        wait4(pid, &status, 0, &usage);
    if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    r.peakKiB = usage.ru_maxrss;
    return r;
}

// The best of several rounds: the page cache and the CPU clock settle after the first.
Result best(int rounds, const std::function<std::uint32_t()> &work)
{
    Result best;
    for (int i = 0; i < rounds; ++i) {
        const Result r = inChild(work);
        if (!r.ok)
            return {};
        if (!best.ok || r.seconds < best.seconds)
            best = r;
        best.peakKiB = std::max(best.peakKiB, r.peakKiB);
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: crc_bench FILE [ROUNDS]\n");
        return 2;
    }
    const char *path = argv[1];
    const int rounds = argc == 3 ? std::max(1, std::atoi(argv[2])) : 5;
    struct stat st;
    if (stat(path, &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fprintf(stderr, "crc_bench: %s is not a readable file\n", path);
        return 1;
    }
    const auto size = std::size_t(st.st_size);

    const auto chunkedRead = [path](bool sum) -> std::uint32_t {
        const int fd = open(path, O_RDONLY);
        if (fd < 0)
            _exit(1);
        std::vector<unsigned char> buffer(chunkBytes);
        std::uint32_t crc = 0;
        for (;;) {
            const ssize_t got = read(fd, buffer.data(), buffer.size());
            if (got < 0)
                _exit(1);
            if (got == 0)
                break;
            crc = sum ? libdeflate_crc32(crc, buffer.data(), std::size_t(got)) : crc ^ buffer[0];
        }
        close(fd);
        return crc;
    };
    const auto wholeRead = [path, size]() -> std::uint32_t {
        const int fd = open(path, O_RDONLY);
        auto *buffer = static_cast<unsigned char *>(std::malloc(std::max<std::size_t>(size, 1)));
        if (fd < 0 || buffer == nullptr || !readAll(fd, buffer, size))
            _exit(1);
        close(fd);
        const std::uint32_t crc = libdeflate_crc32(0, buffer, size);
        std::free(buffer);
        return crc;
    };

    // Brings the file into the page cache before anything is timed.
    inChild([&] { return chunkedRead(false); });

    const Result base = inChild([] { return 0u; });
    const Result check = best(rounds, [path] { return crccheck(path); });
    const Result whole = best(rounds, wholeRead);
    const Result chunked = best(rounds, [&] { return chunkedRead(true); });
    const Result plain = best(rounds, [&] { return chunkedRead(false); });
    if (!check.ok || !whole.ok || !chunked.ok || !plain.ok) {
        std::fprintf(stderr, "crc_bench: a measurement failed\n");
        return 1;
    }

    const double mib = double(size) / (1024.0 * 1024.0);
    const auto line = [mib](const char *what, const Result &r) {
        std::printf("%-44s %9.1f MiB/s  %8.4f s  crc %08X  peak %ld KiB\n", what, mib / r.seconds, r.seconds,
            unsigned(r.value), r.peakKiB);
    };
    std::printf("file %s, %.1f MiB, best of %d rounds\n", path, mib, rounds);
    line("crccheck", check);
    line("read whole file + libdeflate_crc32", whole);
    line("read 256 KiB chunks + libdeflate_crc32", chunked);
    line("plain read, 256 KiB chunks", plain);
    std::printf("crccheck / read whole file + libdeflate_crc32: %.2f\n", whole.seconds / check.seconds);
    std::printf("crccheck / read chunks + libdeflate_crc32:     %.2f\n", chunked.seconds / check.seconds);
    std::printf("crccheck peak memory: %ld KiB (an empty child process: %ld KiB, so %ld KiB for the call)\n",
        check.peakKiB, base.peakKiB, check.peakKiB - base.peakKiB);
    const bool same = check.value == whole.value && check.value == chunked.value;
    std::printf("values agree: %s\n", same ? "yes" : "NO");
    return same ? 0 : 1;
}
