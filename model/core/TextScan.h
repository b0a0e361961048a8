// Small helpers for reading and writing the number texts of lengths, font sizes and names in
// the C locale, on narrow and UTF-16 text alike.
#pragma once

#include "model/core/StringW.h"

#include <cstdint>
#include <climits>

// A number read as "[space][sign]digits[.digits]"; the sign applies to the whole value.
struct CScannedNumber {
    bool negative = false;
    bool hasInteger = false; // at least one digit before the point
    int64_t integer = 0;     // magnitude, saturated
    bool hasPoint = false;   // a point right after the integer digits
    int fractionDigits = 0;
    int firstDigit = 0;       // first digit after the point
    int secondDigit = 0;      // second digit after the point
    double fraction = 0;      // the fraction digits as an integer ...
    double fractionScale = 1; // ... and 10 to the power of their number
};

inline int ClampInt(int64_t v) {
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : (int)v;
}

inline bool IsScanSpace(unsigned c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

template <class Ch> CScannedNumber ScanNumber(const Ch* s, bool readFraction) {
    CScannedNumber n;
    if (!s) return n;
    while (IsScanSpace((unsigned)*s)) ++s;
    if (*s == '-' || *s == '+') n.negative = *s++ == '-';
    for (; *s >= '0' && *s <= '9'; ++s) {
        n.hasInteger = true;
        if (n.integer < ((int64_t)1 << 40)) n.integer = n.integer * 10 + (*s - '0');
    }
    if (readFraction && *s == '.') {
        n.hasPoint = true;
        for (++s; *s >= '0' && *s <= '9'; ++s) {
            const int d = *s - '0';
            if (n.fractionDigits == 0) n.firstDigit = d;
            if (n.fractionDigits == 1) n.secondDigit = d;
            if (n.fractionDigits < 18) {
                n.fraction = n.fraction * 10 + d;
                n.fractionScale *= 10;
            }
            ++n.fractionDigits;
        }
    }
    return n;
}

// Appends an ASCII text unit by unit.
inline void AppendAscii(CStringW& out, const char* text) {
    for (; text && *text; ++text) out += (char16_t)(unsigned char)*text;
}
