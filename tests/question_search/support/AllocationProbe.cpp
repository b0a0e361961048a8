/*
 * Replaces the plain global new and delete so that tests can count live blocks and make an
 * allocation fail. Allocations count g_failAfter down: FailAfter(2) lets two pass, the third
 * throws std::bad_alloc, and the counter then rests at -1, which means no failure. Deleting null
 * leaves the count alone.
 */
#include "tests/question_search/support/AllocationProbe.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long long> g_live{0};
std::atomic<int> g_failAfter{-1};

void* Allocate(std::size_t n) {
    const int left = g_failAfter.load();
    if (left >= 0) {
        g_failAfter.store(left - 1);
        if (left == 0) throw std::bad_alloc();
    }
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    ++g_live;
    return p;
}

void Free(void* p) noexcept {
    if (!p) return;
    --g_live;
    std::free(p);
}

} // namespace

void* operator new(std::size_t n) {
    return Allocate(n);
}
void* operator new[](std::size_t n) {
    return Allocate(n);
}
void operator delete(void* p) noexcept {
    Free(p);
}
void operator delete[](void* p) noexcept {
    Free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Free(p);
}

namespace allocprobe {

void FailAfter(int n) {
    g_failAfter.store(n);
}

long long Live() {
    return g_live.load();
}

} // namespace allocprobe
