/*
 * Converts colour texts to and from COLORREF values, and splits, reads and builds the steps of
 * element paths. One constant table of sixteen names serves both colour directions, so a named
 * colour survives a round trip. Exceptions are caught inside the functions, which then give a
 * fallback or whatever they had built so far.
 */
#include "model/core/ColorText.h"

#include "model/core/TextScan.h"

#include <string>

namespace {

struct CNamedColor {
    const char16_t* lower;
    const char16_t* name;
    COLORREF color;
};

// COLORREF holds red in its lowest byte, so red is 0x0000FF here and navy 0x800000. The first
// spelling is compared with lower-cased input, the second is written out.
const CNamedColor kNamedColors[16] = {
    {u"black", u"Black", 0x000000},   {u"silver", u"Silver", 0xC0C0C0},   {u"gray", u"Gray", 0x808080},
    {u"white", u"White", 0xFFFFFF},   {u"maroon", u"Maroon", 0x000080},   {u"red", u"Red", 0x0000FF},
    {u"purple", u"Purple", 0x800080}, {u"fuchsia", u"Fuchsia", 0xFF00FF}, {u"green", u"Green", 0x008000},
    {u"lime", u"Lime", 0x00FF00},     {u"olive", u"Olive", 0x008080},     {u"yellow", u"Yellow", 0x00FFFF},
    {u"navy", u"Navy", 0x800000},     {u"blue", u"Blue", 0xFF0000},       {u"teal", u"Teal", 0x808000},
    {u"aqua", u"Aqua", 0xFFFF00},
};

int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

} // namespace

COLORREF ParseColor(const CStringW& text) {
    try {
        CStringW t = text;
        t.TrimLeft();
        t.TrimRight();
        t.MakeLower();
        for (const CNamedColor& c : kNamedColors)
            if (t == c.lower) return c.color;
        if (t.GetLength() == 0 || t.GetAt(0) != u'#') return 0;
        const char16_t* p = t.GetString() + 1;
        while (IsScanSpace(*p)) ++p;
        uint32_t n = 0;
        // Reading stops at the first character that is no hexadecimal digit. "#ff8000" gives n =
        // 0xff8000, hence red 255, green 128, blue 0; of a longer run the last six digits count.
        for (int d; (d = HexValue(*p)) >= 0; ++p) n = (n << 4) | (uint32_t)d;
        return RGB((BYTE)((n >> 16) & 0xff), (BYTE)((n >> 8) & 0xff), (BYTE)(n & 0xff));
    } catch (...) {
        return 0;
    }
}

CStringW ColorToName(COLORREF color) {
    CStringW out;
    try {
        for (const CNamedColor& c : kNamedColors)
            if (c.color == color) return CStringW(c.name);
        static const char kDigits[] = "0123456789abcdef";
        // Taking the parts red first turns 0x0080FF into "#ff8000", the order that ParseColor
        // reads.
        const BYTE parts[3] = {GetRValue(color), GetGValue(color), GetBValue(color)};
        out += u'#';
        for (BYTE b : parts) {
            out += (char16_t)kDigits[b >> 4];
            out += (char16_t)kDigits[b & 15];
        }
    } catch (...) {
    }
    return out;
}

int ParseBracketIndex(const CStringW& step) {
    try {
        if (step.GetLength() == 0) return -1;
        const int open = step.Find(u'[');
        const int close = step.Find(u']');
        if (open < 0) return close < 0 ? 1 : 0;
        // Catches "[]" and a "]" before the "[", where the length taken below would be zero or
        // negative. For "smon[12]" it is 7 - 4 - 1 = 2.
        if (close < 0 || close - open - 1 < 1) return 0;
        const CStringW inside = step.Mid(open + 1, close - open - 1);
        const CScannedNumber n = ScanNumber(inside.GetString(), false);
        return ClampInt(n.negative ? -n.integer : n.integer);
    } catch (...) {
        return 0;
    }
}

void FormatIndexedName(CStringW& out, const CStringW& base, int index) {
    try {
        out.Empty();
        if (index < 0) return;
        out = base;
        if (index == 0) return;
        out += u'[';
        AppendAscii(out, std::to_string(index).c_str());
        out += u']';
    } catch (...) {
    }
}

CStringW FormatIndexedName(const CStringW& base, int index) {
    CStringW out;
    FormatIndexedName(out, base, index);
    return out;
}

void SplitSlashPath(std::vector<CStringW>& steps, const CStringW& path) {
    try {
        if (path.GetLength() == 0) return;
        CStringW p = path;
        const int open = p.Find(u'{');
        if (open >= 0) p.Delete(open, 1);
        // Searched in the shortened copy, because removing the "{" moved the characters behind it.
        const int close = p.Find(u'}');
        if (close >= 0) p.Delete(close, 1);
        if (p.GetLength() == 0) return;
        steps.clear();
        const char16_t* s = p.GetString();
        const int length = p.GetLength();
        int start = 0;
        // Runs one past the last character so that the final step is closed too: "/print//dai"
        // gives "print" and "dai".
        for (int i = 0; i <= length; ++i) {
            if (i == length || s[i] == u'/') {
                if (i > start) steps.push_back(p.Mid(start, i - start));
                start = i + 1;
            }
        }
    } catch (...) {
    }
}
