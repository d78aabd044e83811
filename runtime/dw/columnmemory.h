#pragma once

#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

namespace rt::dw {

// The memory of the row store's columns: plain values in one piece that grows in place. A large column is
// mapped from the system on its own and grows by remapping its pages, never by copying them, so a column can
// grow by an eighth at a time (no half-empty capacity) at no cost, and what a cleared list held goes back at
// once instead of staying resident between other allocations of the general heap. Small columns use the heap.
namespace columnmemory {
void *grow(void *p, size_t oldBytes, size_t newBytes); // p may be null; throws on exhaustion
void release(void *p, size_t bytes);
}

template<typename T> class ColumnVector
{
    static_assert(std::is_trivially_copyable_v<T>);

public:
    ColumnVector() = default;
    explicit ColumnVector(size_t n, T v = T()) { assign(n, v); }
    ColumnVector(const ColumnVector &other) { *this = other; }
    ColumnVector(ColumnVector &&other) noexcept { swap(other); }
    ~ColumnVector() { columnmemory::release(m_data, m_capacity * sizeof(T)); }
    ColumnVector &operator=(const ColumnVector &other)
    {
        if (this != &other) {
            resize(0);
            reserve(other.m_size);
            if (other.m_size)
                std::memcpy(m_data, other.m_data, other.m_size * sizeof(T));
            m_size = other.m_size;
        }
        return *this;
    }
    ColumnVector &operator=(ColumnVector &&other) noexcept
    {
        ColumnVector(std::move(other)).swap(*this);
        return *this;
    }
    void swap(ColumnVector &other) noexcept
    {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
        std::swap(m_capacity, other.m_capacity);
    }

    size_t size() const { return m_size; }
    size_t capacity() const { return m_capacity; }
    bool empty() const { return m_size == 0; }
    T *data() { return m_data; }
    const T *data() const { return m_data; }
    T &operator[](size_t i) { return m_data[i]; }
    const T &operator[](size_t i) const { return m_data[i]; }
    T *begin() { return m_data; }
    T *end() { return m_data + m_size; }
    const T *begin() const { return m_data; }
    const T *end() const { return m_data + m_size; }

    void reserve(size_t n)
    {
        if (n <= m_capacity)
            return;
        m_data = static_cast<T *>(columnmemory::grow(m_data, m_capacity * sizeof(T), n * sizeof(T)));
        m_capacity = n;
    }
    void push_back(T v)
    {
        if (m_size == m_capacity)
            reserve(m_size + m_size / 8 + 16);
        m_data[m_size++] = v;
    }
    void resize(size_t n, T v = T())
    {
        reserve(n);
        for (size_t i = m_size; i < n; ++i)
            m_data[i] = v;
        m_size = n;
    }
    void assign(size_t n, T v)
    {
        m_size = 0;
        resize(n, v);
    }

private:
    T *m_data = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
};

} // namespace rt::dw
