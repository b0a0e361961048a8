#include "storage/LoadHeap.h"

#include "platform/xml/XmlLoadBounds.h"

#include <malloc.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

// The heap is grown once by this much at start, untouched: address space, not memory.
const int kReserve = 256 << 20;
const int kTopPad = 32 << 20;         // each later growth at least this much
const int kTrimThreshold = 512 << 20; // free memory at the top kept up to this much
const int kMmapThreshold = 32 << 20;  // blocks below this come from the heap, not mappings of their own
const size_t kGrowth = 16 << 20;      // a block larger than a fresh heap's top, to make it grow

// What a load fills per byte of its file, at least (the samples fill 23 to 28), and the most
// faulted in ahead of one (a block the heap keeps); below the least a thread is not worth its
// start.
const size_t kFilledPerByte = 16;
const size_t kMostAhead = kMmapThreshold - (1 << 20);
const size_t kLeastAhead = 2 << 20;

bool g_prepared = false;

} // namespace

void PrepareLoadHeap() {
    if (g_prepared) return;
    g_prepared = true;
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

void ReleaseFreedHeap() {
    // A pad beyond any heap's top keeps the process heap's reserve; free blocks inside every
    // heap are released (their contents are of no one).
    malloc_trim((size_t)1 << 40);
}

CLoadPrefault::CLoadPrefault(const char* path) {
    struct stat info;
    if (!g_prepared || !path || stat(path, &info) != 0 || !S_ISREG(info.st_mode) ||
        (unsigned long long)info.st_size > GetXmlLoadLimits().fileBytes)
        return;
    const size_t fileBytes = (size_t)info.st_size;
    const size_t bytes = std::min(fileBytes, kMostAhead / kFilledPerByte) * kFilledPerByte;
    if (bytes < kLeastAhead) return;
    // A block of that size is where the load's first allocations go once it is freed: the heap
    // keeps it (it is below the mapping threshold and the heap is not trimmed), untouched.
    void* block = std::malloc(bytes);
    if (!block) return;
    const uintptr_t page = (uintptr_t)getpagesize();
    const uintptr_t start = ((uintptr_t)block + page - 1) & ~(page - 1);
    const uintptr_t end = ((uintptr_t)block + bytes) & ~(page - 1);
    std::free(block);
    if (end <= start) return;
    // Faulting a page in leaves what it holds as it is, so the load may use it meanwhile; a
    // kernel without the advice refuses it and the load faults as before.
    try {
        m_thread = std::thread([start, end] { madvise((void*)start, end - start, MADV_POPULATE_WRITE); });
    } catch (...) {
    }
}

CLoadPrefault::~CLoadPrefault() {
    if (m_thread.joinable()) m_thread.join();
}
