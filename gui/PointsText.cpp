#include "gui/PointsText.h"

#include "model/core/Units.h"
#include "platform/win/MulDiv.h"

#include <climits>
#include <cstdlib>

namespace {

// atoi that stays defined for any length of digits.
int ToInt(const char* text) {
    const long v = std::strtol(text, nullptr, 10);
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : (int)v;
}

// Half a point as the boxes add it: the half of 5 / 72 inch in tenths, 17.
int HalfPoint() {
    return MulDiv(5, 2540, 72) / 10;
}

// The text split at its first ".": the number before it (0 when the "." comes first) and what
// follows it; dot < 0 without a ".".
struct CSplitText {
    int whole = 0;
    int dot = -1;
    CString after;
};

CSplitText Split(const CString& text) {
    CSplitText s;
    s.dot = text.Find('.');
    if (s.dot < 0) {
        s.whole = ToInt(text);
    } else {
        s.whole = s.dot == 0 ? 0 : ToInt(text.Left(s.dot));
        s.after = text.Mid(s.dot + 1);
    }
    return s;
}

// "" counts as no fraction, "5" as a half point; anything else is no valid fraction.
bool HalfPointFraction(const CString& after, int* add) {
    if (after.IsEmpty()) {
        *add = 0;
        return true;
    }
    if (after == "5") {
        *add = HalfPoint();
        return true;
    }
    return false;
}

} // namespace

BOOL ParseSpacingText(const CString& text, int* value) {
    const CSplitText s = Split(text);
    if (s.whole < 0 || s.whole > 10) return FALSE;
    const char first = s.after.GetAt(0);
    const int tenths = first >= '0' && first <= '9' ? first - '0' : 0;
    if (value) *value = PointsToUnits(s.whole, tenths);
    return TRUE;
}

BOOL StepSpacingText(const CString& text, int step, int lo, int hi, int* whole) {
    if (text.GetLength() <= 1 || text.Find('.') < 0) return FALSE;
    int next = (int)ParseDecimalText(text) + step;
    if (step < 0) ++next;
    if (next < lo || next > hi) return FALSE;
    if (whole) *whole = next;
    return TRUE;
}

FrameWidthResult ParseFrameWidthText(const CString& text, int* width) {
    const CSplitText s = Split(text);
    if (s.whole < 0 || s.whole > 10) return FRAME_WIDTH_BAD_NUMBER;
    int add = 0;
    if (s.dot >= 0 && !HalfPointFraction(s.after, &add)) return FRAME_WIDTH_BAD_FRACTION;
    const int w = MulDiv(s.whole, 2540, 72) + add;
    if (w < 1 || w > 1000) return FRAME_WIDTH_BAD_NUMBER;
    if (width) *width = w;
    return FRAME_WIDTH_OK;
}
