#pragma once

#include <cstddef>
#include <vector>

namespace rt::dw {

// The memory of the row store's columns. A large column is mapped from the system on its own, so that what a
// growing column leaves behind goes back at once: from the general heap, the freed pieces of a list grown to a
// million rows stay resident between the live ones. Small columns come from the heap as ever.
namespace columnmemory {
void *allocate(size_t bytes);
void release(void *p, size_t bytes);
}

template <typename T>
struct ColumnAllocator
{
    using value_type = T;
    ColumnAllocator() = default;
    template <typename U>
    ColumnAllocator(const ColumnAllocator<U> &)
    {
    }
    T *allocate(size_t n) { return static_cast<T *>(columnmemory::allocate(n * sizeof(T))); }
    void deallocate(T *p, size_t n) { columnmemory::release(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const ColumnAllocator<U> &) const
    {
        return true;
    }
};

template <typename T>
using ColumnVector = std::vector<T, ColumnAllocator<T>>;

} // namespace rt::dw
