/*
 * Converts font sizes between point text and 0.01 mm and holds the list that the size boxes offer.
 * Parsing accepts a narrow form and leaves the result alone on refusal.
 */
#include "gui/FontSizeText.h"

#include "model/core/Units.h"
#include "platform/win/MulDiv.h"

#include <cstring>

const char* const kFontSizeList[kFontSizeListCount] = {"8",  "9",  "10", "10.5", "11", "12", "14", "16", "18",
                                                       "20", "22", "24", "26",   "28", "36", "48", "72"};

namespace {

// Whole points of 1 to 900, digits only; -1 otherwise.
int ReadPoints(const char* s, size_t n) {
    // Three digits at most keep v within 999, and an empty whole part refuses ".5".
    if (n == 0 || n > 3) return -1;
    int v = 0;
    for (size_t i = 0; i < n; ++i) {
        if (s[i] < '0' || s[i] > '9') return -1;
        v = v * 10 + (s[i] - '0');
    }
    return v >= 1 && v <= 900 ? v : -1;
}

} // namespace

BOOL ParseFontSizeText(const char* text, int* size) {
    if (!text) return FALSE;
    const char* dot = strchr(text, '.');
    const size_t whole = dot ? (size_t)(dot - text) : strlen(text);
    const int points = ReadPoints(text, whole);
    if (points < 0) return FALSE;
    int units = MulDiv(points, 2540, 72);
    if (dot && dot[1]) {
        if (strcmp(dot + 1, "5") != 0) return FALSE;
        // Half a point is taken as a tenth of five points: 176 / 10 truncates to 17, where direct
        // rounding would give 18. So "12.5" yields 423 + 17 = 440.
        units += MulDiv(5, 2540, 72) / 10;
    }
    if (size) *size = units;
    return TRUE;
}

CString FontSizeText(int size) {
    CString s;
    FormatPointsText(size, s);
    return s;
}

int FindFontSizeListEntry(const char* text) {
    if (!text) return -1;
    for (int i = 0; i < kFontSizeListCount; ++i)
        if (strcmp(kFontSizeList[i], text) == 0) return i;
    return -1;
}
