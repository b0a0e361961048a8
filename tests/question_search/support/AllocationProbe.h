// The test program's own global allocation: it can be told to fail, and it counts what is live,
// so a test can show that memory running out leaves the run and that nothing is leaked.
#pragma once

namespace allocprobe {

// The allocation after the next n ones throws std::bad_alloc, once; -1 disarms.
void FailAfter(int n);
// Allocations less deallocations so far.
long long Live();

// Disarms at the end of a scope.
struct Disarm {
    ~Disarm() { FailAfter(-1); }
};

} // namespace allocprobe
