/*
 * Converts lengths between 0.01 mm and points, and writes and reads them as text. Going out,
 * HalfPoints splits a length into whole points and a half, and HalfPointsText spells the pair.
 * Coming in, ScanNumber takes the digits apart, the magnitude is converted, and the sign is
 * applied last. The text functions catch what is thrown inside them; the parsers then answer 0.
 */
#include "model/core/Units.h"

#include "model/core/TextScan.h"
#include "platform/win/MulDiv.h"

#include <cstdint>
#include <string>

namespace {

// Half points of a length, on 64 bits so that the magnitude of any int fits.
void HalfPoints(int64_t length, int64_t& points, int& fraction) {
    const int64_t scaled = length * 72;
    const int64_t p = scaled / 2540;
    // Hundredths of a point left over. For 371, scaled is 26712, p is 10, the remainder is 1312
    // and h is 51; 40 to 60 counts as a half, so the result is 10.5. Above 60 the next whole point
    // is taken.
    const int64_t h = (scaled % 2540) * 100 / 2540;
    if (h > 60) {
        points = p + 1;
        fraction = 0;
    } else if (h >= 40) {
        points = p;
        fraction = 5;
    } else {
        points = p;
        fraction = 0;
    }
}

std::string HalfPointsText(int64_t points, int fraction) {
    std::string s = std::to_string(points);
    if (fraction != 0) s += "." + std::to_string(fraction);
    return s;
}

} // namespace

// The two parts are rounded separately: 10 points give 353 (from 352.78) and 5 tenths give 18
// (from 17.64).
int PointsToUnits(int points, int tenths) {
    return MulDiv(points, 2540, 72) + MulDiv(tenths, 254, 72);
}

void UnitsToHalfPoints(int length, int& points, int& fraction) {
    int64_t p = 0;
    HalfPoints(length, p, fraction);
    points = (int)p;
}

int UnitsToPointsTenths(int length, int& points, int& tenths) {
    const int64_t scaled = (int64_t)length * 72;
    points = (int)(scaled / 2540);
    // Cut to hundredths, then to tenths: 371 leaves 51 and gives 5, while 352, at 9.97 points,
    // gives 9 and 9.
    tenths = (int)((scaled % 2540) * 100 / 2540 / 10);
    return tenths;
}

void FormatPoints(int length, CStringW& out) {
    try {
        // HalfPoints compares its remainder with positive limits, so the sign is taken off here
        // and put back as text. The 64-bit negation also holds for INT_MIN.
        const int64_t magnitude = length < 0 ? -(int64_t)length : (int64_t)length;
        int64_t points = 0;
        int fraction = 0;
        HalfPoints(magnitude, points, fraction);
        std::string s = (length < 0 ? "-" : "") + HalfPointsText(points, fraction) + "pt";
        // The text is complete before out is cleared, so a failure while building it leaves out as
        // it was.
        out.Empty();
        AppendAscii(out, s.c_str());
    } catch (...) {
    }
}

void FormatPointsText(int length, CString& out) {
    try {
        int64_t points = 0;
        int fraction = 0;
        HalfPoints(length, points, fraction);
        out = HalfPointsText(points, fraction).c_str();
    } catch (...) {
    }
}

int ParseLength(const CStringW& text) {
    try {
        const char16_t* s = text.GetString();
        const int mm = text.Find(u"mm");
        const int dot = text.Find(u'.');
        const int pt = text.Find(u"pt");
        // Index 0 would mean no number before the unit. Millimetres are tried first, so they win
        // when both units occur; the number is read from the start of the text in either case.
        if (mm > 0) {
            CScannedNumber n = ScanNumber(s, dot > 0);
            if (!n.hasInteger) return 0;
            // Hundredths of a millimetre; digits beyond the second are dropped.
            const int64_t mm = n.integer > kMaxSheetLength ? kMaxSheetLength : n.integer;
            // "2.5mm" gives 200 + 50 + 0 = 250; a missing digit counts as 0.
            int64_t value = mm * 100 + n.firstDigit * 10 + n.secondDigit;
            return ClampLength(n.negative ? -value : value);
        }
        if (pt > 0) {
            CScannedNumber n = ScanNumber(s, dot > 0);
            if (!n.hasInteger) return 0;
            // Tenths of a point; digits beyond the first are dropped.
            const int tenths = n.firstDigit;
            // Held first to a count of points whose conversion cannot overflow.
            const int points = n.integer > kMaxSheetLength ? kMaxSheetLength : (int)n.integer;
            // Even 10000000 points make only about 353 million units, within int, before
            // ClampLength cuts them to the bound.
            const int64_t value = (int64_t)PointsToUnits(points, tenths);
            return ClampLength(n.negative ? -value : value);
        }
        return 0;
    } catch (...) {
        return 0;
    }
}

int ParsePointsText(const CString& text) {
    try {
        const char* s = (const char*)text;
        CScannedNumber n = ScanNumber(s, true);
        int64_t value = MulDiv(ClampInt(n.integer), 2540, 72);
        // The half adds 176 / 10 = 17, so "10.5" and "10.25" both give 353 + 17 = 370, one less
        // than PointsToUnits(10, 5).
        if (n.hasPoint && n.fractionDigits > 0) value += MulDiv(5, 2540, 72) / 10;
        return ClampInt(n.negative ? -value : value);
    } catch (...) {
        return 0;
    }
}

double ParseDecimalText(const CString& text) {
    try {
        const char* s = (const char*)text;
        CScannedNumber n = ScanNumber(s, true);
        double value = (double)n.integer;
        // Both fields cover the same digits, so "2.75" is 2 + 75 / 100.
        if (n.fractionDigits > 0) value += n.fraction / n.fractionScale;
        return n.negative ? -value : value;
    } catch (...) {
        return 0.0;
    }
}
