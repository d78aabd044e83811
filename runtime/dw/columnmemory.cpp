/*
 * Takes and gives back raw memory from two sources, the heap for small blocks and page mappings of
 * their own for large ones. Neither function keeps a record of blocks: the source is worked out
 * anew from the byte counts passed in, so release() needs exactly the size last grown to.
 */
#include "columnmemory.h"

#include <QtGlobal>
#include <cstdlib>
#include <new>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace rt::dw::columnmemory {

namespace {
#ifdef Q_OS_LINUX
constexpr size_t Mapped = size_t(256) << 10;
#endif
}

void *grow(void *p, size_t oldBytes, size_t newBytes)
{
#ifdef Q_OS_LINUX
    if (newBytes >= Mapped) {
        void *q = MAP_FAILED;
        if (p && oldBytes >= Mapped) {
            q = ::mremap(p, oldBytes, newBytes, MREMAP_MAYMOVE);
        } else {
            q = ::mmap(nullptr, newBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (q != MAP_FAILED && p) {
                // Crossing the threshold is the one step that copies here: a heap block cannot be
                // remapped.
                std::memcpy(q, p, oldBytes);
                std::free(p);
            }
        }
        // The old block is still intact at this point, so the caller keeps its data when this
        // throws.
        if (q == MAP_FAILED)
            throw std::bad_alloc();
        return q;
    }
#else
    Q_UNUSED(oldBytes);
#endif
    void *q = std::realloc(p, newBytes);
    if (!q)
        throw std::bad_alloc();
    return q;
}

void release(void *p, size_t bytes)
{
    if (!p)
        return;
#ifdef Q_OS_LINUX
    if (bytes >= Mapped) {
        ::munmap(p, bytes);
        return;
    }
#else
    Q_UNUSED(bytes);
#endif
    std::free(p);
}

} // namespace rt::dw::columnmemory
