/*
 * Works on unsigned magnitudes and restores the sign last, so one rounding formula serves both
 * signs.
 */
#include "platform/win/MulDiv.h"

#include <climits>

int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    const int64_t p = (int64_t)a * (int64_t)b;
    const bool negative = (p < 0) != (c < 0);
    const uint64_t ap = p < 0 ? (uint64_t)(-(p + 1)) + 1 : (uint64_t)p;
    const uint64_t ac = c < 0 ? (uint64_t)(-(int64_t)c) : (uint64_t)c;
    // Adds half the divisor: 7 * 1 / 2 gives (14 + 2) / 4 = 4.
    const uint64_t q = (2 * ap + ac) / (2 * ac);
    if (negative) {
        if (q > (uint64_t)INT_MAX + 1) return -1;
        return (int)(-(int64_t)q);
    }
    if (q > (uint64_t)INT_MAX) return -1;
    return (int)q;
}
