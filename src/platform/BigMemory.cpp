#include "platform/BigMemory.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace mem {

namespace {
bool mapped(size_t bytes) {
#if defined(__linux__)
    return bytes >= kMappedFrom;
#else
    (void)bytes;
    return false;
#endif
}
size_t span(size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }
}  // namespace

size_t grantedSize(size_t bytes) { return mapped(bytes) ? span(bytes) : bytes; }

void* allocate(size_t bytes) {
#if defined(__linux__)
    if (mapped(bytes)) {
        const size_t n = span(bytes);
        void* m = mmap(nullptr, n + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (m == MAP_FAILED) throw std::bad_alloc();
        auto* base = static_cast<char*>(m);
        // An offset into the mapping, not a pointer made from an integer.
        const size_t misalign = reinterpret_cast<uintptr_t>(base) % kHugePage;
        char* aligned = misalign ? base + (kHugePage - misalign) : base;
        // The unaligned head and tail go back at once.
        if (aligned > base) munmap(base, size_t(aligned - base));
        if (base + kHugePage > aligned) munmap(aligned + n, size_t(base + kHugePage - aligned));
        madvise(aligned, n, MADV_HUGEPAGE);
        return aligned;
    }
#endif
    return ::operator new(bytes);
}

void release(void* p, size_t bytes) noexcept {
    if (!p) return;
#if defined(__linux__)
    if (mapped(bytes)) {
        munmap(p, span(bytes));
        return;
    }
#endif
    ::operator delete(p);
}

}  // namespace mem
