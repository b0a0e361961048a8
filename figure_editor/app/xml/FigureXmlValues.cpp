// The value encodings of the figure XML.
#include "figure_editor/app/xml/FigureXmlValues.h"

#include "platform/win/CodePage.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace figure_xml {

namespace {

const int kColorDigits = 6;

// The -1 also covers the closing NUL, so ReadColor's loop stops at the end of a short value
// instead of reading past it.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

int ClampToInt(long long v) {
    return v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : (int)v;
}

} // namespace

int ReadInt(const char* value) {
    if (!value) return 0;
    // strtoll stops at the ends of the 64-bit range, so the clamp holds for longer runs of digits
    // too: "99999999999" reads as 2147483647.
    return ClampToInt(std::strtoll(value, nullptr, 10));
}

int ReadWord(const char* value) {
    // "-1" reads as 65535 and "65536" as 0.
    return ReadInt(value) & 0xFFFF;
}

COLORREF ReadColor(const char* value) {
    // An empty value must leave here, since the loop starts at the second character, which would
    // lie past its NUL.
    if (!value || !*value) return 0;
    COLORREF rgb = 0;
    // "#FF0000" gives 0x00FF0000, which is pure blue in a COLORREF; "#1F" stops at its NUL and
    // gives 0x1F.
    for (int i = 1; i <= kColorDigits; ++i) {
        const int d = HexDigit(value[i]);
        if (d < 0) break;
        rgb = rgb * 16 + (COLORREF)d;
    }
    return rgb;
}

double ReadReal(const char* value) {
    return value ? std::strtod(value, nullptr) : 0.0;
}

const char* Reference(char c) {
    switch (c) {
    case '&':
        return "&amp;";
    case '"':
        return "&quot;";
    case '\'':
        return "&apos;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    // An attribute value's own tabs and line ends would read back as blanks.
    case '\t':
        return "&#9;";
    case '\n':
        return "&#10;";
    case '\r':
        return "&#13;";
    default:
        return nullptr;
    }
}

void AppendEscaped(std::string& out, const char* text, size_t length) {
    // Going byte by byte cannot split a cp932 character: its trail bytes start at 0x40, above the
    // characters that Reference replaces.
    for (size_t i = 0; i < length; ++i) {
        if (const char* ref = Reference(text[i]))
            out += ref;
        else
            out += text[i];
    }
}

void SetCharField(char* field, size_t width, const char* value) {
    // No NUL is written: the blanks mark the end that CharFieldText looks for, and a value that
    // fills the field has no end mark.
    std::memset(field, ' ', width);
    if (!value) return;
    const size_t length = std::strlen(value);
    size_t fit = 0;
    while (fit < length) {
        // With width 2, an "a" and a two-byte character after it leave "a" and one blank. A lead
        // byte that ends the value counts as a single byte.
        const size_t step = IsDBCSLeadByte((BYTE)value[fit]) && fit + 1 < length ? 2 : 1;
        if (fit + step > width) break;
        fit += step;
    }
    std::memcpy(field, value, fit);
}

std::string CharFieldText(const char* field, size_t width) {
    size_t n = 0;
    while (n < width && field[n] != ' ' && field[n] != '\0') ++n;
    return std::string(field, n);
}

void ReadPath(const char* path, POINT* pts, int count) {
    // "10,-20,30" with count 2 gives (10,-20) and (30,0): p stays on the NUL at the end, so the
    // coordinates left over become 0.
    const char* p = path ? path : "";
    auto next = [&p]() {
        bool negative = false;
        if (*p == '-') {
            negative = true;
            ++p;
        }
        long long v = 0;
        while (*p >= '0' && *p <= '9') {
            // Past INT_MAX further digits are consumed but no longer added, so v cannot overflow
            // and ClampToInt cuts it to the end of the range.
            if (v <= INT_MAX) v = v * 10 + (*p - '0');
            ++p;
        }
        if (*p) ++p; // the separator
        return ClampToInt(negative ? -v : v);
    };
    for (int i = 0; i < count; ++i) {
        pts[i].x = next();
        pts[i].y = next();
    }
}

std::string ToAnsi(const char16_t* text, size_t length) {
    if (!text || length == 0) return std::string();
    // Names and numbers are ASCII, which both code pages spell alike.
    size_t ascii = 0;
    while (ascii < length && text[ascii] < 0x80) ++ascii;
    if (ascii == length) return std::string(text, text + length);
    // A UTF-16 unit becomes at most two bytes.
    std::vector<char> buf(length * 2);
    const int n =
        WideCharToMultiByte(CP_ACP, 0, text, (int)length, buf.data(), (int)buf.size(), nullptr, nullptr);
    return std::string(buf.data(), n > 0 ? (size_t)n : 0);
}

std::u16string FromAnsi(const char* text, size_t length) {
    if (!text || length == 0) return std::u16string();
    size_t ascii = 0;
    while (ascii < length && (unsigned char)text[ascii] < 0x80) ++ascii;
    if (ascii == length) return std::u16string(text, text + length);
    // cp932 yields at most one UTF-16 unit per byte, so length units are enough; the resize drops
    // those left unused.
    std::u16string wide(length, u'\0');
    const int n = MultiByteToWideChar(CP_ACP, 0, text, (int)length, &wide[0], (int)length);
    wide.resize(n > 0 ? (size_t)n : 0);
    return wide;
}

std::string ToAnsiWithReferences(const std::u16string& text) {
    if (text.empty()) return std::string();
    std::vector<char> buf(text.size() * 2);
    BOOL lost = FALSE;
    int n = WideCharToMultiByte(CP_ACP, 0, text.data(), (int)text.size(), buf.data(), (int)buf.size(),
                                nullptr, &lost);
    if (!lost) return std::string(buf.data(), n > 0 ? (size_t)n : 0);
    // Only some characters have no cp932 form: those go as character references.
    std::string out;
    out.reserve(text.size() * 2);
    for (size_t i = 0; i < text.size();) {
        size_t units = 1;
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, written as one
            // reference.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            units = 2;
        }
        char one[4];
        BOOL usedDefault = FALSE;
        const int m = WideCharToMultiByte(CP_ACP, 0, text.data() + i, (int)units, one, (int)sizeof one,
                                          nullptr, &usedDefault);
        if (usedDefault || m <= 0) {
            // The longest reference, "&#x10FFFF;", takes 10 characters and a NUL.
            char ref[16];
            std::snprintf(ref, sizeof ref, "&#x%04X;", (unsigned)c);
            out += ref;
        } else {
            out.append(one, (size_t)m);
        }
        i += units;
    }
    return out;
}

} // namespace figure_xml
