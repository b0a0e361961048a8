/*
 * Turns numbers into question and serial marks by table lookup. Single-character styles share
 * FormatSequence, except the circled ideographs, which start again after ten. The parenthesised
 * styles format an inner text and wrap it, while full-width and kanji numerals are put together
 * from hundreds, tens and units and then padded. The tables are constant and no state is kept
 * between calls.
 */
#include "model/core/Numbering.h"

namespace {

// Each table is indexed by n mod its length, so its first entry stands for the last number.
const char16_t kKanjiDigits[] = u"〇一二三四五六七八九十";
// Eleven entries, so the digits 0 to 9 are found at their own index.
const char16_t kFullWidthDigits[] = u"０１２３４５６７８９０";
const char16_t kCircledNumbers[] = u"⑳①②③④⑤⑥⑦⑧⑨⑩⑪⑫⑬⑭⑮⑯⑰⑱⑲";
// 1 finds ア at index 1, and 46 wraps to index 0, where ン stands.
const char16_t kKatakanaOrder[] =
    u"ンアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲ";
const char16_t kLowerAlpha[] = u"ｚａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙ";
const char16_t kUpperAlpha[] = u"ＺＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹ";
const char16_t kCircledIdeographs[] = u"㊉㊀㊁㊂㊃㊄㊅㊆㊇㊈";

// N also counts the literal's closing NUL, which must not take part in the modulus.
template <size_t N> constexpr int TableLength(const char16_t (&)[N]) {
    return (int)N - 1;
}
// A character lost from or added to a table would change its modulus and so the mark that its last
// number gets.
static_assert(TableLength(kKanjiDigits) == 11 && TableLength(kFullWidthDigits) == 11 &&
                  TableLength(kCircledNumbers) == 20 && TableLength(kKatakanaOrder) == 46 &&
                  TableLength(kLowerAlpha) == 26 && TableLength(kUpperAlpha) == 26 &&
                  TableLength(kCircledIdeographs) == 10,
              "numbering tables");

const char16_t kCircledZero = u'\x24EA'; // ⓪
const char16_t kBeyondEnd = u'\x25CF';   // ●
const char16_t kIdeographicSpace = u'\x3000';
const char16_t kZeroKanji = u'零';
const char16_t kTenKanji = u'十';
const char16_t kHundredKanji = u'百';

// Needs n of 0 or more: a negative remainder would index before the table, so callers test the
// sign first.
template <size_t N> char16_t Entry(const char16_t (&table)[N], int n) {
    return table[n % TableLength(table)];
}

// The shared shape of the sequences: 0 → zero text, 1..last → the table, above → ●.
template <size_t N> void FormatSequence(int n, CStringW& out, const char16_t (&table)[N], char16_t zero) {
    try {
        out.Empty();
        if (n < 0) return;
        if (n == 0)
            out += zero;
        else if (n <= TableLength(table))
            out += Entry(table, n);
        else
            out += kBeyondEnd;
    } catch (...) {
    }
}

void Parenthesise(CStringW& out, const CStringW& inner) {
    try {
        out.Empty();
        out += u'(';
        out += inner;
        out += u')';
    } catch (...) {
    }
}

// Widths count characters: "５" with a minWidth of 3 gets two spaces in front. A width of 0 or less
// pads nothing.
void PadLeft(CStringW& out, int minWidth) {
    if (minWidth <= 0 || out.GetLength() >= minWidth) return;
    CStringW padded;
    for (int i = out.GetLength(); i < minWidth; ++i) padded += kIdeographicSpace;
    padded += out;
    out = padded;
}

} // namespace

void FormatCircledNumber(int n, CStringW& out) {
    FormatSequence(n, out, kCircledNumbers, kCircledZero);
}

void FormatKatakanaNumber(int n, CStringW& out) {
    FormatSequence(n, out, kKatakanaOrder, kIdeographicSpace);
}

void FormatLowerAlpha(int n, CStringW& out) {
    FormatSequence(n, out, kLowerAlpha, kIdeographicSpace);
}

void FormatUpperAlpha(int n, CStringW& out) {
    FormatSequence(n, out, kUpperAlpha, kIdeographicSpace);
}

void FormatParenNumber(int n, CStringW& out) {
    CStringW inner;
    // Width 0 keeps padding out of the parentheses.
    FormatFullWidthNumber(n, inner, 0);
    Parenthesise(out, inner);
}

void FormatParenKatakana(int n, CStringW& out) {
    CStringW inner;
    FormatKatakanaNumber(n, inner);
    Parenthesise(out, inner);
}

void FormatParenLowerAlpha(int n, CStringW& out) {
    CStringW inner;
    FormatLowerAlpha(n, inner);
    Parenthesise(out, inner);
}

void FormatParenUpperAlpha(int n, CStringW& out) {
    CStringW inner;
    FormatUpperAlpha(n, inner);
    Parenthesise(out, inner);
}

void FormatCircledKanjiNumber(int n, CStringW& out) {
    try {
        out.Empty();
        if (n < 0) return;
        // No upper end here: 23 gives ㊂ and 20 gives ㊉.
        out += n == 0 ? kCircledZero : Entry(kCircledIdeographs, n);
    } catch (...) {
    }
}

void FormatFullWidthNumber(int n, CStringW& out, int minWidth) {
    try {
        out.Empty();
        // 1000 becomes 0 and prints "０". A negative number keeps its sign in the remainder, so
        // none of the branches below adds a digit.
        n %= 1000;
        if (n >= 100) {
            out += Entry(kFullWidthDigits, n / 100);
            n %= 100;
        }
        // For 305 the hundreds leave 5, which is not above 9, so the other branch supplies the
        // zero and the result is "３０５"; a plain 5 stays "５".
        if (n > 9) {
            out += Entry(kFullWidthDigits, n / 10);
            n %= 10;
        } else if (out.GetLength() > 0) {
            out += Entry(kFullWidthDigits, 0); // the zero tens digit after hundreds
        }
        if (n >= 0) out += Entry(kFullWidthDigits, n);
        PadLeft(out, minWidth);
    } catch (...) {
    }
}

void FormatKanjiNumber(int n, CStringW& out, int minWidth) {
    try {
        out.Empty();
        if (n == 0) {
            out += kZeroKanji;
        } else {
            n %= 1000;
            if (n >= 100) {
                // A leading one is not written: 100 is 百, 200 is 二百.
                if (n / 100 > 1) out += Entry(kKanjiDigits, n / 100);
                out += kHundredKanji;
                n %= 100;
            }
            // Above 10, not from 10: 20 gives 二十 with no unit left, while 110 leaves 10 for the
            // table below and gives 百十.
            if (n > 10) {
                if (n / 10 > 1) out += Entry(kKanjiDigits, n / 10);
                out += kTenKanji;
                n %= 10;
            }
            if (n > 0) out += Entry(kKanjiDigits, n); // 10 alone is 十, the table's last entry
        }
        PadLeft(out, minWidth);
    } catch (...) {
    }
}
