// The process heap as a load wants it. A load makes hundreds of thousands of small objects in
// memory the process has never touched: on ordinary 4 KiB pages every page costs a fault, and the
// first load in a process paid several times a later one. Called once at start, before the
// first load.
#pragma once

#include <thread>

// Grows the heap in large steps, keeps it once grown, and lets the kernel back it with huge
// pages where the system allows them (transparent huge pages on "madvise" or "always").
void PrepareLoadHeap();

// What the calling thread's heap holds free goes back to the system, the process heap's reserve
// excepted: a thread's own heap is not shared with the main thread, so what a load freed on it
// would otherwise stay resident beside the main thread's.
void ReleaseFreedHeap();

// While one lives, the fresh heap that a load of the file is about to fill is faulted in on a
// thread of its own, beside the load instead of in its way. Only after PrepareLoadHeap, for a
// file within the size limit, only as much as its load fills at least, and only where the kernel
// can fault pages in without writing them; else nothing happens.
class CLoadPrefault {
public:
    explicit CLoadPrefault(const char* path);
    ~CLoadPrefault();
    CLoadPrefault(const CLoadPrefault&) = delete;
    CLoadPrefault& operator=(const CLoadPrefault&) = delete;

private:
    std::thread m_thread;
};
