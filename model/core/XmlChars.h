// The characters a print file can hold. The sheet keeps only these: a character that XML 1.0
// cannot carry (a control code, U+FFFE, U+FFFF, a lone surrogate) would make a file that no
// longer parses, so it never enters the sheet by typing, pasting or loading.
#pragma once

#include "model/core/StringW.h"

#include <string>

// A UTF-16 unit that may stand in text by itself (surrogates are taken in pairs elsewhere).
// Tab, line feed and carriage return are allowed: the callers give them their own meaning.
inline bool IsXmlTextUnit(unsigned c) {
    return c == 0x09 || c == 0x0A || c == 0x0D || (c >= 0x20 && c < 0xD800) || (c >= 0xE000 && c <= 0xFFFD);
}

// A unit that goes into the sheet as a typed character: one XML 1.0 holds and no control code.
inline bool IsTypedTextUnit(unsigned c) {
    return c >= 0x20 && c != 0x7F && IsXmlTextUnit(c);
}

// The text with every unit the test refuses left out; a surrogate pair stays.
template <class Keep> CStringW KeepChars(const CStringW& text, Keep keep) {
    const std::u16string& s = text.str();
    std::u16string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
            out += c;
            out += s[++i];
        } else if (keep((unsigned)c)) {
            out += c;
        }
    }
    return out.size() == s.size() ? text : CStringW(out.data(), (int)out.size());
}

// The text with every character that XML 1.0 cannot hold left out.
inline CStringW KeepXmlChars(const CStringW& text) {
    return KeepChars(text, IsXmlTextUnit);
}

// The text with every character that XML 1.0 cannot hold and every control code left out.
inline CStringW KeepTypedChars(const CStringW& text) {
    return KeepChars(text, IsTypedTextUnit);
}
