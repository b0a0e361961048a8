// The load of the file named on the command line, begun beside the start-up. A thread reads the
// file and runs the load's DOM half (parse, stylesheet, transformation, FO element tree) while the
// main thread builds the window; the first load afterwards takes the result if it is of the same
// file, unchanged, under the same limits, and otherwise loads as ever. Main thread only.
#pragma once

// After the XML libraries may be initialised (PrepareLoadHeap first, if at all).
void StartLoadPrefetch(const char* path);
// What was not taken goes (waiting for the thread first).
void DiscardLoadPrefetch();
// Waits for the thread; whether it has a result to offer.
bool LoadPrefetchReady();
// How many loads took a prepared result so far.
unsigned LoadPrefetchesTaken();
