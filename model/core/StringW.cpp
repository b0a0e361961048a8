/*
 * Holds UTF-16 text in a std::u16string, converts it to and from the system code page, and offers
 * searching, cutting, classification, archive storage and printf-style formatting. Character
 * classes and case go through one shared Unicode locale, so they do not depend on the program's
 * settings. The narrow form is built on request into a buffer that the string owns and replaces at
 * the next request. Formatting parses the wide format itself and hands only single numbers and
 * pointers to snprintf. Storing and loading trap their own failures.
 */
#include "model/core/StringW.h"

#include "platform/afx/ScopedCLocale.h"
#include "platform/win/CodePage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwctype>
#include <locale.h>
#include <vector>
#include <wctype.h>

IMPLEMENT_SERIAL(CStringW, CObject, 1)

namespace {

// Character classes and case of the whole of Unicode, whatever the program's locale.
locale_t UnicodeCtype() {
    // Built once, on first use, and kept for the life of the program. If C.UTF-8 is not installed,
    // the C locale takes its place and only ASCII letters and spaces are recognised.
    static locale_t loc = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", (locale_t)0);
        return l ? l : newlocale(LC_CTYPE_MASK, "C", (locale_t)0);
    }();
    return loc;
}
bool IsSpaceUnit(WCHAR c) {
    return iswspace_l((wint_t)c, UnicodeCtype()) != 0;
}
bool IsAlphaUnit(WCHAR c) {
    return iswalpha_l((wint_t)c, UnicodeCtype()) != 0;
}
WCHAR LowerUnit(WCHAR c) {
    wint_t r = towlower_l((wint_t)c, UnicodeCtype());
    // Case is mapped unit by unit, so the length cannot change; a result that does not fit in one
    // unit leaves the character as it was.
    return r <= 0xFFFF ? (WCHAR)r : c;
}
WCHAR UpperUnit(WCHAR c) {
    wint_t r = towupper_l((wint_t)c, UnicodeCtype());
    return r <= 0xFFFF ? (WCHAR)r : c;
}

const char16_t kOperators[] = u"+-/(){}[],<>±＋－×÷（）｛｝［］〔〕〈〉＜＞≦≧＝≠≒，←→↑↓｜￣∫Σ";
const char16_t kNoLineStart[] = u"、。，々〉》」』】〕゛゜ゝゞ・ヽヾ！％）°’”‰′″℃!%),.:;]}";
// The sizes include the closing zero. The check stops the build when an edit or a wrongly decoded
// source file changes the number of units.
static_assert(sizeof(kOperators) / sizeof(char16_t) == 44, "43 operator units");
static_assert(sizeof(kNoLineStart) / sizeof(char16_t) == 37, "36 no-line-start units");

bool InSet(const char16_t* set, WCHAR c) {
    // The closing zero ends the search, so a zero unit is not in any set.
    for (; *set; ++set)
        if (*set == c) return true;
    return false;
}

std::u16string FromAnsi(const char* psz) {
    if (!psz || !*psz) return std::u16string();
    int n = MultiByteToWideChar(CP_ACP, 0, psz, -1, nullptr, 0);
    // The length -1 makes the count include the terminator: \"ab\" gives 3, an empty text 1, and a
    // failure 0.
    if (n <= 1) return std::u16string();
    std::u16string w((size_t)n, u'\0');
    MultiByteToWideChar(CP_ACP, 0, psz, -1, &w[0], n);
    w.resize(WideLength(w.c_str()));
    return w;
}

std::string ToAnsi(const std::u16string& w) {
    if (w.empty()) return std::string();
    // ASCII is the same bytes in the system code page.
    if (std::all_of(w.begin(), w.end(), [](char16_t c) { return c < 0x80; })) return std::string(w.begin(), w.end());
    // A load converts the same few face names thousands of times.
    thread_local std::u16string lastWide;
    thread_local std::string lastAnsi;
    // The initial empty lastWide cannot give a false hit, because an empty w has already returned.
    if (w == lastWide) return lastAnsi;
    // A unit gives at most two bytes.
    std::string a(w.size() * 2, '\0');
    int n = WideCharToMultiByte(CP_ACP, 0, w.data(), (int)w.size(), &a[0], (int)a.size(), nullptr, nullptr);
    // Reached when the guess of two bytes was too small, as with a UTF-8 code page, where U+3042
    // takes three. The exact size is then asked for and the text converted again; if that fails
    // too, the result is empty.
    if (n <= 0) {
        n = WideCharToMultiByte(CP_ACP, 0, w.data(), (int)w.size(), nullptr, 0, nullptr, nullptr);
        a.assign(n > 0 ? (size_t)n : 0, '\0');
        if (n > 0) WideCharToMultiByte(CP_ACP, 0, w.data(), (int)w.size(), &a[0], n, nullptr, nullptr);
    }
    a.resize(n > 0 ? (size_t)n : 0);
    lastWide = w;
    lastAnsi = a;
    return a;
}

} // namespace

CStringW::CStringW(WCHAR ch) : m_text(1, ch) {}
CStringW::CStringW(const WCHAR* psz) : m_text(psz ? psz : u"") {}
CStringW::CStringW(const char* pszAnsi) : m_text(FromAnsi(pszAnsi)) {}
CStringW::CStringW(const WCHAR* pch, int nLength) {
    // A null pointer or a length of 0 or less leaves the string empty. Zero units within the
    // length are kept.
    if (pch && nLength > 0) m_text.assign(pch, (size_t)nLength);
}

CStringW::~CStringW() {
    DropAnsi();
}

void CStringW::DropAnsi() const {
    delete[] m_pAnsi;
    m_pAnsi = nullptr;
}

CStringW& CStringW::operator=(const CStringW& src) {
    // Only the text is copied; each string keeps its own narrow buffer, so the two cannot free the
    // same one.
    if (this != &src) m_text = src.m_text;
    return *this;
}
CStringW& CStringW::operator=(CStringW&& src) noexcept {
    m_text = std::move(src.m_text);
    return *this;
}
CStringW& CStringW::operator=(WCHAR ch) {
    m_text.assign(1, ch);
    return *this;
}
CStringW& CStringW::operator=(const WCHAR* psz) {
    // The source may lie inside this string.
    std::u16string t(psz ? psz : u"");
    m_text.swap(t);
    return *this;
}
CStringW& CStringW::operator=(const char* pszAnsi) {
    // The converted text is complete before the old one is replaced, so pszAnsi may be this
    // string's own GetAnsi result.
    m_text = FromAnsi(pszAnsi);
    return *this;
}
CStringW& CStringW::operator+=(const CStringW& s) {
    m_text += s.m_text;
    return *this;
}
CStringW& CStringW::operator+=(const WCHAR* psz) {
    // A copy is appended, so psz may point into this string even when the append moves its
    // storage. Null adds nothing.
    if (psz) m_text += std::u16string(psz);
    return *this;
}
CStringW& CStringW::operator+=(WCHAR ch) {
    m_text += ch;
    return *this;
}
CStringW operator+(const CStringW& a, const CStringW& b) {
    CStringW r(a);
    r += b;
    return r;
}
void CStringW::Empty() {
    m_text.clear();
}

WCHAR CStringW::GetAt(int nIndex) const {
    // Out of range gives 0, which a stored zero unit also gives.
    return nIndex >= 0 && nIndex < GetLength() ? m_text[(size_t)nIndex] : u'\0';
}

const char* CStringW::GetAnsi() const {
    // Each call frees the previous buffer, so an earlier pointer dies here even if the text has
    // not changed. The result also dies with the string.
    DropAnsi();
    std::string a = ToAnsi(m_text);
    m_pAnsi = new char[a.size() + 1];
    std::memcpy(m_pAnsi, a.c_str(), a.size() + 1);
    return m_pAnsi;
}

WCHAR* CStringW::AllocWideCopy() const {
    // An empty text gives null, not an empty copy. Otherwise the caller owns the array and frees
    // it with delete[].
    if (m_text.empty()) return nullptr;
    // The parentheses zero the array, which supplies the terminator that memcpy does not copy.
    WCHAR* p = new WCHAR[m_text.size() + 1]();
    std::memcpy(p, m_text.data(), m_text.size() * sizeof(WCHAR));
    return p;
}

char* CStringW::AllocAnsiCopy() const {
    if (m_text.empty()) return nullptr;
    std::string a = ToAnsi(m_text);
    // The size follows the unit count, not the converted length: \"ab\" gets 5 bytes. A longer
    // conversion is cut to fit, and the last byte stays zero.
    size_t n = 2 * m_text.size() + 1;
    char* p = new char[n]();
    std::memcpy(p, a.data(), a.size() < n - 1 ? a.size() : n - 1);
    return p;
}

int CStringW::Compare(const WCHAR* psz) const {
    const WCHAR* a = GetString();
    const WCHAR* b = psz ? psz : u"";
    // Compares unit values without any locale, up to the first zero. For \"ab\" against \"abc\"
    // the loop stops at 0 and 'c', giving -1. Null counts as empty.
    for (; *a && *a == *b; ++a, ++b) {
    }
    return *a == *b ? 0 : (*a < *b ? -1 : 1);
}

int CStringW::Find(WCHAR ch, int nStart) const {
    if (nStart < 0 || nStart >= GetLength()) return -1;
    size_t r = m_text.find(ch, (size_t)nStart);
    return r == std::u16string::npos ? -1 : (int)r;
}

int CStringW::Find(const WCHAR* pszSub) const {
    // An empty search text is found at 0, even in an empty string; FindOneOf answers -1 for an
    // empty set.
    if (!pszSub || !*pszSub) return 0;
    size_t r = m_text.find(pszSub);
    return r == std::u16string::npos ? -1 : (int)r;
}

int CStringW::FindOneOf(const WCHAR* pszSet) const {
    if (!pszSet || !*pszSet) return -1;
    size_t r = m_text.find_first_of(pszSet);
    return r == std::u16string::npos ? -1 : (int)r;
}

int CStringW::FindOneNotOf(const WCHAR* pszSet) const {
    if (m_text.empty()) return -1;
    // Every character lies outside an empty set, so the first one is the answer. Empty text was
    // settled above with -1.
    if (!pszSet || !*pszSet) return 0;
    size_t r = m_text.find_first_not_of(pszSet);
    return r == std::u16string::npos ? -1 : (int)r;
}

CStringW CStringW::Mid(int nFirst, int nCount) const {
    // A negative start moves to 0 without shortening the count: Mid(-2, 3) of \"abcdef\" is
    // \"abc\".
    if (nFirst < 0) nFirst = 0;
    if (nCount < 0) nCount = 0;
    CStringW r;
    // substr throws for a start beyond the end, hence the test; it cuts an overlong count by
    // itself.
    if (nFirst < GetLength()) r.m_text = m_text.substr((size_t)nFirst, (size_t)nCount);
    return r;
}

CStringW CStringW::Left(int nCount) const {
    return Mid(0, nCount);
}

CStringW CStringW::Right(int nCount) const {
    if (nCount < 0) nCount = 0;
    if (nCount >= GetLength()) return *this;
    // For \"abcde\" and 2 this is Mid(3, 2), \"de\".
    return Mid(GetLength() - nCount, nCount);
}

int CStringW::Delete(int nIndex, int nCount) {
    int len = GetLength();
    if (nCount <= 0 || len == 0) return len;
    if (nIndex < 0) nIndex = 0;
    // An index past the end is pulled back to the last character, so Delete(99, 1) on \"abc\"
    // removes \"c\" and returns 2.
    if (nIndex >= len) nIndex = len - 1;
    int n = nCount < len - nIndex ? nCount : len - nIndex;
    m_text.erase((size_t)nIndex, (size_t)n);
    return GetLength();
}

void CStringW::TrimLeft() {
    size_t i = 0;
    while (i < m_text.size() && IsSpaceUnit(m_text[i])) ++i;
    m_text.erase(0, i);
}

void CStringW::TrimRight() {
    size_t n = m_text.size();
    while (n > 0 && IsSpaceUnit(m_text[n - 1])) --n;
    m_text.resize(n);
}

void CStringW::MakeLower() {
    for (auto& c : m_text) c = LowerUnit(c);
}

void CStringW::MakeUpper() {
    for (auto& c : m_text) c = UpperUnit(c);
}

BOOL CStringW::IsBlank() const {
    // Only U+0020 counts, unlike the trim methods, which take any Unicode space: a lone tab trims
    // to nothing but is not blank. Empty text is blank.
    for (WCHAR c : m_text)
        if (c != u' ') return FALSE;
    return TRUE;
}

BOOL CStringW::IsDigits() const {
    // Only ASCII 0 to 9 pass, with no sign or decimal point. Empty text gives TRUE, so callers
    // that need a number must test for it.
    for (WCHAR c : m_text)
        if (c < u'0' || c > u'9') return FALSE;
    return TRUE;
}

BOOL CStringW::IsOperatorText() const {
    // U+2322 counts only when it stands alone; it is not looked for in longer text.
    if (m_text.size() == 1 && m_text[0] == 0x2322) return TRUE;
    for (WCHAR c : m_text)
        if (!InSet(kOperators, c)) return FALSE;
    return TRUE;
}

BOOL CStringW::IsNoLineStartText() const {
    // Every character must be in the set, so one other character makes the answer FALSE; empty
    // text gives TRUE.
    for (WCHAR c : m_text)
        if (!InSet(kNoLineStart, c)) return FALSE;
    return TRUE;
}

BOOL CStringW::IsLetterText() const {
    // One letter passes, but longer text passes only if it is all straight quotes: \"x\" is TRUE,
    // \"xy\" is FALSE. Empty text is TRUE.
    if (m_text.size() == 1 && IsAlphaUnit(m_text[0])) return TRUE;
    for (WCHAR c : m_text)
        if (c != u'\'' && c != u'"') return FALSE;
    return TRUE;
}

void CStringW::Serialize(CArchive& ar) {
    try {
        if (ar.IsStoring()) {
            // The stored count is in bytes and includes a two-byte terminator: \"ab\" writes 6,
            // then 61 00 62 00 00 00.
            ar << (int)(2 * m_text.size() + 2);
            std::vector<BYTE> b(2 * m_text.size() + 2, 0);
            for (size_t i = 0; i < m_text.size(); ++i) {
                // The low byte goes first whatever the machine's byte order, and the load puts the
                // units together the same way.
                b[2 * i] = (BYTE)(m_text[i] & 0xFF);
                b[2 * i + 1] = (BYTE)(m_text[i] >> 8);
            }
            ar.Write(b.data(), (UINT)b.size());
            return;
        }
        int nBytes = 0;
        ar >> nBytes;
        // Read in chunks, so that a damaged count fails at the end of the stream rather than
        // in one huge allocation.
        std::u16string t;
        // A negative count is taken as 0 and loads an empty text.
        size_t left = nBytes > 0 ? (size_t)nBytes : 0;
        bool ended = false;
        BYTE chunk[4096];
        while (left > 0) {
            size_t k = left < sizeof chunk ? left : sizeof chunk;
            ar.Read(chunk, (UINT)k);
            left -= k;
            // Chunks are even except the last, whose odd byte is ignored.
            for (size_t i = 0; !ended && i + 1 < k; i += 2) {
                WCHAR c = (WCHAR)(chunk[i] | (chunk[i + 1] << 8));
                if (c == 0)
                    ended = true;
                else
                    t += c;
            }
        }
        // The text is replaced only after everything was read; a failure before this keeps the old
        // text and is not reported to the caller.
        m_text.swap(t);
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
}

namespace {

// Limits width and precision. Since each digit step starts from at most 65536, it reaches at most
// 655369 and cannot overflow an int.
const int kMaxField = 1 << 16;

void AppendAscii(std::u16string& r, const char* s, size_t n) {
    // The cast through unsigned char keeps bytes from 0x80 up from being sign-extended into wrong
    // units.
    for (size_t i = 0; i < n; ++i) r += (char16_t)(unsigned char)s[i];
}

template <class T> void AppendNumber(std::u16string& r, const std::string& spec, T v) {
    char buf[128];
    int n = std::snprintf(buf, sizeof buf, spec.c_str(), v);
    if (n < 0) return;
    // snprintf returns the length it needed, without the terminator. A width of 200 returns 200,
    // so the number is printed again into a buffer of 201.
    if ((size_t)n < sizeof buf) {
        AppendAscii(r, buf, (size_t)n);
        return;
    }
    std::vector<char> big((size_t)n + 1);
    std::snprintf(big.data(), big.size(), spec.c_str(), v);
    AppendAscii(r, big.data(), (size_t)n);
}

void AppendPadded(std::u16string& r, const std::u16string& body, int width, bool left) {
    // A width of 5 and a body of \"ab\" give 3 spaces. A longer body is not cut, and the width -1,
    // meaning none given, adds nothing.
    size_t pad = width > (int)body.size() ? (size_t)width - body.size() : 0;
    if (!left) r.append(pad, u' ');
    r += body;
    if (left) r.append(pad, u' ');
}

// A cp932 text cut to at most nMax bytes without splitting a character.
std::u16string AnsiPrefix(const char* s, int nMax) {
    std::string a;
    for (size_t i = 0; s[i] && (nMax < 0 || (int)i < nMax);) {
        size_t n = IsDBCSLeadByte((BYTE)s[i]) && s[i + 1] ? 2 : 1;
        // A two-byte character that would cross the limit is dropped whole: with nMax 3, two such
        // characters give only the first. A negative nMax sets no limit.
        if (nMax >= 0 && (int)(i + n) > nMax) break;
        a.append(s + i, n);
        i += n;
    }
    return FromAnsi(a.c_str());
}

enum Length { lenNone, lenHH, lenH, lenL, lenLL, lenZ, lenBigL, lenW };

} // namespace

void FormatV(CStringW& out, const WCHAR* pszFormat, va_list args) {
    std::u16string r;
    if (!pszFormat) {
        out.Empty();
        return;
    }
    // snprintf takes the decimal point from the current locale, so this object has to live until
    // the last number is printed.
    CScopedCLocale cLocale;
    va_list ap;
    // Arguments are taken from a copy, so the caller's list stays where it was and the caller
    // still ends it.
    va_copy(ap, args);
    const WCHAR* p = pszFormat;
    while (*p) {
        if (*p != u'%') {
            r += *p++;
            continue;
        }
        // Remembered so that an unfinished or unknown specification can be copied out as written.
        const WCHAR* start = p++;
        if (*p == u'%') {
            r += u'%';
            ++p;
            continue;
        }
        std::string flags;
        while (*p == u'-' || *p == u'+' || *p == u' ' || *p == u'#' || *p == u'0') flags += (char)*p++;
        int width = -1;
        if (*p == u'*') {
            width = va_arg(ap, int);
            if (width < 0) {
                flags += '-';
                // A negative * width means left-aligned: -8 becomes the flag '-' and 8. The limit
                // is tested before negating, because the lowest int has no positive counterpart.
                width = width < -kMaxField ? kMaxField : -width;
            }
            ++p;
        } else {
            while (*p >= u'0' && *p <= u'9') {
                width = (width < 0 ? 0 : width) * 10 + (*p++ - u'0');
                if (width > kMaxField) width = kMaxField;
            }
        }
        if (width > kMaxField) width = kMaxField;
        int prec = -1;
        if (*p == u'.') {
            ++p;
            // A dot without digits means precision 0, so \"%.s\" prints no characters. A negative
            // * precision counts as not given.
            prec = 0;
            if (*p == u'*') {
                prec = va_arg(ap, int);
                if (prec < 0) prec = -1;
                ++p;
            } else {
                while (*p >= u'0' && *p <= u'9') {
                    prec = prec * 10 + (*p++ - u'0');
                    if (prec > kMaxField) prec = kMaxField;
                }
            }
            if (prec > kMaxField) prec = kMaxField;
        }
        Length len = lenNone;
        if (*p == u'h') {
            ++p;
            len = lenH;
            if (*p == u'h') {
                ++p;
                len = lenHH;
            }
        } else if (*p == u'l') {
            ++p;
            len = lenL;
            if (*p == u'l') {
                ++p;
                len = lenLL;
            }
        } else if (p[0] == u'I' && p[1] == u'6' && p[2] == u'4') {
            // The test stops at the first unit that differs, so it does not read beyond the end of
            // the format.
            p += 3;
            len = lenLL;
        } else if (p[0] == u'I' && p[1] == u'3' && p[2] == u'2') {
            p += 3;
            len = lenL;
        } else if (*p == u'I' || *p == u'z' || *p == u'j' || *p == u't') {
            ++p;
            len = lenZ;
        } else if (*p == u'L') {
            ++p;
            len = lenBigL;
        } else if (*p == u'w') {
            ++p;
            len = lenW;
        }
        WCHAR conv = *p;
        if (!conv) {
            // The format ended inside a specification, so its text is kept: \"50%\" stays \"50%\".
            r.append(start, p);
            break;
        }
        ++p;
        std::string spec = "%" + flags;
        if (width >= 0) spec += std::to_string(width);
        if (prec >= 0) spec += "." + std::to_string(prec);
        bool left = flags.find('-') != std::string::npos;
        switch (conv) {
        case u'd':
        case u'i': {
            long long v;
            // With l, the argument is read as an int, as on Windows, where long has 32 bits; ll,
            // I64 and the size prefixes read 64 bits. Reading the wrong size could put later
            // arguments out of step.
            if (len == lenLL || len == lenZ)
                v = va_arg(ap, long long);
            else if (len == lenH)
                v = (short)va_arg(ap, int);
            else if (len == lenHH)
                v = (signed char)va_arg(ap, int);
            else
                v = va_arg(ap, int);
            // The value is now a long long whatever was passed, so the rebuilt specification
            // always says ll: \"%5hd\" prints through \"%5lld\".
            AppendNumber(r, spec + "ll" + (char)conv, v);
            break;
        }
        case u'u':
        case u'o':
        case u'x':
        case u'X': {
            // Reading as unsigned before widening matters: -1 under %x gives ffffffff, not sixteen
            // f's. %hx cuts 0x12345 to 2345.
            unsigned long long v;
            if (len == lenLL || len == lenZ)
                v = va_arg(ap, unsigned long long);
            else if (len == lenH)
                v = (unsigned short)va_arg(ap, unsigned);
            else if (len == lenHH)
                v = (unsigned char)va_arg(ap, unsigned);
            else
                v = va_arg(ap, unsigned);
            AppendNumber(r, spec + "ll" + (char)conv, v);
            break;
        }
        case u'f':
        case u'F':
        case u'e':
        case u'E':
        case u'g':
        case u'G':
        case u'a':
        case u'A':
            // A float passed through the dots arrives as a double, so only L needs another type.
            if (len == lenBigL)
                AppendNumber(r, spec + "L" + (char)conv, va_arg(ap, long double));
            else
                AppendNumber(r, spec + (char)conv, va_arg(ap, double));
            break;
        case u'c':
        case u'C': {
            // The two letters have opposite defaults, as in Windows wide printf: %c is wide unless
            // h is given, %C is narrow unless l or w is.
            bool narrow = conv == u'C' ? (len != lenL && len != lenW) : (len == lenH || len == lenHH);
            int v = va_arg(ap, int);
            std::u16string body;
            if (narrow) {
                char b[2] = {(char)v, 0};
                // FromAnsi returns nothing for an empty string, so a zero character is added by
                // hand to keep its place.
                body = b[0] ? FromAnsi(b) : std::u16string(1, u'\0');
            } else {
                body.assign(1, (WCHAR)v);
            }
            AppendPadded(r, body, width, left);
            break;
        }
        case u's':
        case u'S': {
            bool narrow = conv == u'S' ? (len != lenL && len != lenW) : (len == lenH || len == lenHH);
            std::u16string body;
            if (narrow) {
                const char* s = va_arg(ap, const char*);
                // Here the precision counts bytes of the narrow text; in the wide branch it counts
                // UTF-16 units.
                body = AnsiPrefix(s ? s : "(null)", prec);
            } else {
                const WCHAR* s = va_arg(ap, const WCHAR*);
                if (!s) s = u"(null)";
                size_t n = 0;
                while (s[n] && (prec < 0 || (int)n < prec)) ++n;
                body.assign(s, n);
            }
            AppendPadded(r, body, width, left);
            break;
        }
        case u'p':
            AppendNumber(r, spec + "p", va_arg(ap, void*));
            break;
        // The pointer is taken so that later arguments stay in step, but nothing is stored through
        // it.
        case u'n':
            (void)va_arg(ap, void*);
            break;
        default:
            // An unknown letter is copied out with its whole specification and takes no value
            // argument.
            r.append(start, p);
            break;
        }
    }
    va_end(ap);
    // out is written last, so a %s argument may point at its old text. The length keeps zero units
    // that %c produced.
    out = CStringW(r.data(), (int)r.size());
}

// The compiler does not convert arguments after the format: a CStringW has to be passed as its
// GetString pointer, and each type must match its specification.
void Format(CStringW& out, const WCHAR* pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    FormatV(out, pszFormat, args);
    va_end(args);
}
