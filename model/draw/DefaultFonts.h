// The nine default fonts that new text takes: text, half-width letters and digits in both writing
// directions, and the three formula fonts, each with an italic flag and a size in 0.01 mm.
#pragma once
#include "platform/win/WinTypes.h"

struct DEFAULT_FONT_ENTRY {
    LOGFONTA lf;
    int32_t italic;
    int32_t size; // 0.01 mm
};

// Entry indexes.
enum {
    DEFAULT_FONT_TEXT = 0,
    DEFAULT_FONT_HANKAKU = 1,
    DEFAULT_FONT_NUMERIC = 2,
    DEFAULT_FONT_TEXT_VERTICAL = 3,
    DEFAULT_FONT_HANKAKU_VERTICAL = 4,
    DEFAULT_FONT_NUMERIC_VERTICAL = 5,
    DEFAULT_FONT_MATH = 6,
    DEFAULT_FONT_MATH_NUMERIC = 7,
    DEFAULT_FONT_MATH_OPERATOR = 8,
    DEFAULT_FONT_COUNT = 9
};

class CDefaultFonts {
public:
    CDefaultFonts(); // the table's initial values
    DEFAULT_FONT_ENTRY m_Entries[DEFAULT_FONT_COUNT];
};

// The process-wide table, constructed before the program's own start-up.
extern CDefaultFonts g_DefaultFonts;

// Text fonts (entry 0, or 3 when vertical is nonzero).
void GetDefaultFont(LOGFONTA* lf, int vertical);
void SetDefaultFont(const LOGFONTA* lf, int vertical);
int GetDefaultFontItalic(int vertical);
void SetDefaultFontItalic(int italic, int vertical);
int GetDefaultFontSize();
void SetDefaultFontSize(int size);
// Half-width letters (entry 1 or 4).
void GetHankakuFont(LOGFONTA* lf, int vertical);
void SetHankakuFont(const LOGFONTA* lf, int vertical);
int GetHankakuFontItalic(int vertical);
void SetHankakuFontItalic(int italic, int vertical);
int GetHankakuFontSize();
void SetHankakuFontSize(int size);
// Digits (entry 2 or 5).
void GetNumericFont(LOGFONTA* lf, int vertical);
void SetNumericFont(const LOGFONTA* lf, int vertical);
int GetNumericFontItalic(int vertical);
void SetNumericFontItalic(int italic, int vertical);
int GetNumericFontSize();
void SetNumericFontSize(int size);
// Formula letters (entry 6), digits (7) and operators (8).
void GetMathFont(LOGFONTA* lf);
void SetMathFont(const LOGFONTA* lf);
int GetMathFontItalic();
void SetMathFontItalic(int italic);
int GetMathFontSize();
void SetMathFontSize(int size);
void GetMathNumericFont(LOGFONTA* lf);
void SetMathNumericFont(const LOGFONTA* lf);
int GetMathNumericFontItalic();
void SetMathNumericFontItalic(int italic);
int GetMathNumericFontSize();
void SetMathNumericFontSize(int size);
void GetMathOperatorFont(LOGFONTA* lf);
void SetMathOperatorFont(const LOGFONTA* lf);
int GetMathOperatorFontItalic();
void SetMathOperatorFontItalic(int italic);
int GetMathOperatorFontSize();
void SetMathOperatorFontSize(int size);
