/*
 * Serves large blocks on Linux from their own anonymous private mappings, rounded up to 2 MB;
 * smaller blocks, and all blocks on other platforms, use the ordinary operator new.
 */
#include "platform/BigMemory.h"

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
// Rounds up to a whole number of 2 MB pages: 1 MB + 1 byte becomes 2 MB, and 3 MB becomes 4 MB.
size_t span(size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }
}  // namespace

size_t grantedSize(size_t bytes) { return mapped(bytes) ? span(bytes) : bytes; }

void* allocate(size_t bytes) {
#if defined(__linux__)
    if (mapped(bytes)) {
        const size_t n = span(bytes);
        // Not marked for huge pages (see BigMemory.h).
        void* m = mmap(nullptr, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (m == MAP_FAILED) throw std::bad_alloc();
        return m;
    }
#endif
    return ::operator new(bytes);
}

void release(void* p, size_t bytes) noexcept {
    if (!p) return;
#if defined(__linux__)
    // The caller's byte count must match the one given to allocate, so that the same branch is
    // taken and munmap gets the same rounded length.
    if (mapped(bytes)) {
        munmap(p, span(bytes));
        return;
    }
#endif
    ::operator delete(p);
}

}  // namespace mem
