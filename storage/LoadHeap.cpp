#include "storage/LoadHeap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace {

// The heap is grown once by this much at start, untouched: address space, not memory.
const int kReserve = 256 << 20;
const int kTopPad = 32 << 20;         // each later growth at least this much
const int kTrimThreshold = 512 << 20; // free memory at the top kept up to this much
const int kMmapThreshold = 32 << 20;  // blocks below this come from the heap, not mappings of their own
const size_t kGrowth = 16 << 20;      // a block larger than a fresh heap's top, to make it grow

} // namespace

void PrepareLoadHeap() {
    static bool done = false;
    if (done) return;
    done = true;
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
    mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
    // The advice holds for the mapping as it is; a later growth of the heap is a mapping of
    // its own without it. So the heap grows once, far, and takes the advice then.
    mallopt(M_TOP_PAD, kReserve);
    void* block = std::malloc(kGrowth);
    const uintptr_t top = (uintptr_t)sbrk(0);
    const uintptr_t start = (uintptr_t)block & ~(uintptr_t)(getpagesize() - 1);
    if (block && top > start) madvise((void*)start, top - start, MADV_HUGEPAGE);
    std::free(block);
    mallopt(M_TOP_PAD, kTopPad);
}
