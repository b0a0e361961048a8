// Numbering styles of question numbers and underline serials. Each function empties its output
// first; numbers are 0 or more (a negative number gives an empty text).
#pragma once

#include "model/core/StringW.h"

// 0 → ⓪, 1-20 → ①-⑳, above 20 → ●.
void FormatCircledNumber(int n, CStringW& out);
// "(" full-width number ")".
void FormatParenNumber(int n, CStringW& out);
// "(" katakana ")".
void FormatParenKatakana(int n, CStringW& out);
// "(" ａ-ｚ ")".
void FormatParenLowerAlpha(int n, CStringW& out);
// "(" Ａ-Ｚ ")".
void FormatParenUpperAlpha(int n, CStringW& out);
// 0 → ideographic space, 1-46 → ア ... ン in order, above → ●.
void FormatKatakanaNumber(int n, CStringW& out);
// 0 → ideographic space, 1-26 → ａ-ｚ, above → ●.
void FormatLowerAlpha(int n, CStringW& out);
// 0 → ideographic space, 1-26 → Ａ-Ｚ, above → ●.
void FormatUpperAlpha(int n, CStringW& out);
// 0 → ⓪, otherwise the circled ideograph of n mod 10 (㊉ for a multiple of 10).
void FormatCircledKanjiNumber(int n, CStringW& out);
// Full-width digits of n mod 1000, padded on the left with ideographic spaces to minWidth.
void FormatFullWidthNumber(int n, CStringW& out, int minWidth);
// Kanji numeral of n mod 1000 (零 for 0), padded on the left with ideographic spaces to minWidth.
void FormatKanjiNumber(int n, CStringW& out, int minWidth);
