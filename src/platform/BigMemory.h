#pragma once
// Memory for the big arrays of a large result (its rows, its row index, a grid's rows).
//
// Pieces of 1 MB and more are mapped on their own, rounded up to 2 MB, and go back to the
// system as soon as they are released; smaller pieces come from the ordinary heap, so
// short results stay small. The mapping keeps small pages: a fresh huge page is zeroed
// whole when it is first written, and on a virtual machine asking for them made a million
// rows over ODBC take half as long again, and a million-row lot range from SQLite more.

#include <cstddef>
#include <new>

namespace mem {

inline constexpr size_t kHugePage = size_t(2) << 20;
inline constexpr size_t kMappedFrom = size_t(1) << 20;

// The size allocate() really gives for a request (big pieces round up to huge pages).
size_t grantedSize(size_t bytes);
// At least `bytes`; release() takes it back with the same `bytes`.
void* allocate(size_t bytes);
void release(void* p, size_t bytes) noexcept;

// An allocator for std::vector and the like.
template <typename T>
struct BigAllocator {
    using value_type = T;
    BigAllocator() = default;
    template <typename U>
    BigAllocator(const BigAllocator<U>&) noexcept {}
    T* allocate(size_t n) {
        if (n > size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(mem::allocate(n * sizeof(T)));
    }
    void deallocate(T* p, size_t n) noexcept { mem::release(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const BigAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace mem
