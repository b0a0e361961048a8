/*
 * Writes and reads fixed-size text fields, overwriting the whole field each time so that nothing
 * of a longer earlier text remains. The setters share PutPadded and differ in whether a NUL
 * follows the text. The getters measure with LengthUpTo, then trim blanks or, for a normalised
 * formula, stop at the first one.
 */
#include "figure_editor/graphs/GraphText.h"

#include "platform/win/CodePage.h"

#include <cstring>

namespace {

// The length of text that fits in limit bytes without splitting a two-byte character.
size_t FittingLength(const char* text, size_t limit) {
    size_t n = 0;
    while (text[n]) {
        // A lead byte right before the NUL counts as one byte, so the scan cannot step over the
        // terminator.
        const size_t step = IsDBCSLeadByte((BYTE)text[n]) && text[n + 1] ? 2 : 1;
        if (n + step > limit) break;
        n += step;
    }
    return n;
}

// Copies the text that fits, then fills the rest of the field: a NUL first when asked, blanks
// after it.
void PutPadded(char* field, size_t size, const char* text, bool terminate) {
    // With a NUL, n is at most size - 1, so field[n] stays inside the field. A null text is stored
    // as an empty one.
    const size_t limit = terminate ? size - 1 : size;
    const size_t n = text ? FittingLength(text, limit) : 0;
    if (n) std::memcpy(field, text, n);
    std::memset(field + n, ' ', size - n);
    if (terminate) field[n] = '\0';
}

size_t LengthUpTo(const char* field, size_t size, bool stopAtBlank) {
    // The size is tested before the byte, because a text that fills its field has no NUL to stop
    // at.
    size_t n = 0;
    while (n < size && field[n] && !(stopAtBlank && field[n] == ' ')) ++n;
    return n;
}

CString Trimmed(const char* field, size_t n) {
    size_t start = 0;
    while (start < n && field[start] == ' ') ++start;
    while (n > start && field[n - 1] == ' ') --n;
    return CString(field + start, (int)(n - start));
}

} // namespace

void SetBoundText(char (&field)[kBoundTextBytes], const char* text) {
    PutPadded(field, sizeof field, text, false);
}

CString GetBoundText(const char (&field)[kBoundTextBytes]) {
    return Trimmed(field, LengthUpTo(field, sizeof field, false));
}

void SetTypedFormula(char (&field)[kFormulaTextBytes], const char* text) {
    PutPadded(field, sizeof field, text, true);
}

CString GetTypedFormula(const char (&field)[kFormulaTextBytes]) {
    return Trimmed(field, LengthUpTo(field, sizeof field, false));
}

void SetNormalFormula(char (&field)[kFormulaTextBytes], const char* text) {
    PutPadded(field, sizeof field, text, false);
}

CString GetNormalFormula(const char (&field)[kFormulaTextBytes]) {
    return CString(field, (int)LengthUpTo(field, sizeof field, true));
}
