// The open benchmarks' child processes: this program started again to do one thing in a fresh
// process and print what it took.
#pragma once

#include <string>

namespace benchview {

// This program's own file.
std::string SelfPath();

// Where QM_BENCH_CHILD names a child's work ("load-twice" or "open-once" on the file argv[1],
// "write-samples" into the folder argv[1]),
// does it, prints its figures and ends the process; false where this is no child.
bool RunChildMode(int argc, char** argv, int* pCode);

// Removes the open benchmarks' scratch folder, when one was made.
void RemoveScratch();

} // namespace benchview
