// The process heap as a load wants it. A load makes hundreds of thousands of small objects in
// memory the process has never touched: on ordinary 4 KiB pages every page costs a fault, and the
// first load in a process paid several times a later one. Called once at start, before the
// first load.
#pragma once

// Grows the heap in large steps, keeps it once grown, and lets the kernel back it with huge
// pages where the system allows them (transparent huge pages on "madvise" or "always").
void PrepareLoadHeap();
