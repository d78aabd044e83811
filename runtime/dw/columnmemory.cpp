#include "columnmemory.h"

#include <QtGlobal>
#include <new>

#ifdef Q_OS_UNIX
#include <sys/mman.h>
#endif

namespace rt::dw::columnmemory {

namespace {
constexpr size_t Mapped = size_t(256) << 10;
}

void *allocate(size_t bytes)
{
#ifdef Q_OS_UNIX
    if (bytes >= Mapped) {
        void *p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            throw std::bad_alloc();
        return p;
    }
#endif
    return ::operator new(bytes);
}

void release(void *p, size_t bytes)
{
#ifdef Q_OS_UNIX
    if (bytes >= Mapped) {
        ::munmap(p, bytes);
        return;
    }
#endif
    ::operator delete(p);
}

} // namespace rt::dw::columnmemory
