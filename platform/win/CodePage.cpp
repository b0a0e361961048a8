/*
 * Converts text between UTF-16LE and either cp932 or UTF-8 through iconv. MultiByteToWideChar and
 * WideCharToMultiByte pick a converter for the thread, let Convert build the whole result in a
 * string, and only then measure it or copy it out. A size query therefore does the same work as
 * the real call, and an output that is too small is left untouched. PathToWide builds on the
 * strict mode of MultiByteToWideChar to tell the two encodings apart.
 */
#include "platform/win/CodePage.h"
#include "platform/win/WidePath.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <string>

namespace {

// One converter per direction and code page, kept for the life of its thread (a converter holds
// its shift state: two threads must not share one).
struct Converter {
    // (iconv_t)-1 is what iconv_open returns on failure, so the destructor must not close it.
    iconv_t cd = (iconv_t)-1;
    Converter(const char* to, const char* from) { cd = iconv_open(to, from); }
    ~Converter() {
        if (cd != (iconv_t)-1) iconv_close(cd);
    }
    void Reset() { iconv(cd, nullptr, nullptr, nullptr, nullptr); }
};

Converter& ToWide(UINT cp) {
    // The LE form is named because plain "UTF-16" would make iconv put a byte order mark before
    // the text. Every code page other than CP_UTF8 falls to the cp932 converter.
    static thread_local Converter acp("UTF-16LE", "CP932");
    static thread_local Converter utf8("UTF-16LE", "UTF-8");
    return cp == CP_UTF8 ? utf8 : acp;
}
Converter& FromWide(UINT cp) {
    static thread_local Converter acp("CP932", "UTF-16LE");
    static thread_local Converter utf8("UTF-8", "UTF-16LE");
    return cp == CP_UTF8 ? utf8 : acp;
}

// Converts in, replacing each sequence iconv refuses by `bad` and skipping one input character:
// `step` bytes, or for cp932 input a lead byte with its trail. `refused` counts the replacements.
std::string Convert(Converter& c, const char* in, size_t inLen, const char* bad, size_t badLen, size_t step,
                    bool dbcsInput = false, size_t* refused = nullptr) {
    std::string out;
    out.reserve(inLen * 2 + 4);
    // The converter outlives the call, so state left by an earlier text has to be cleared first.
    c.Reset();
    char buf[1024];
    char* src = const_cast<char*>(in);
    size_t left = inLen;
    while (left > 0) {
        char* dst = buf;
        size_t room = sizeof buf;
        size_t r = iconv(c.cd, &src, &left, &dst, &room);
        out.append(buf, dst - buf);
        if (r == (size_t)-1) {
            // E2BIG only means buf is full: src and left have already moved past what was
            // converted, so the next round goes on from there without a reset.
            if (errno == E2BIG) continue;
            // EILSEQ or EINVAL (a truncated sequence at the end): one replacement, skip on.
            out.append(bad, badLen);
            if (refused) ++*refused;
            size_t n = dbcsInput && IsDBCSLeadByte((BYTE)*src) ? 2 : step;
            // The clamp matters when a lead byte is the last byte of the input: n is 2 but left is
            // 1, and an unclamped subtraction would wrap left around.
            size_t skip = n < left ? n : left;
            src += skip;
            left -= skip;
            c.Reset();
        }
    }
    return out;
}

} // namespace

size_t WideLength(LPCWSTR s) {
    size_t n = 0;
    if (s)
        while (s[n]) ++n;
    return n;
}

// The gap between the ranges, 0xA0 to 0xDF, holds the single-byte half-width katakana.
BOOL IsDBCSLeadByte(BYTE b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR src, int srcBytes, LPWSTR dst, int dstUnits) {
    if (!src || srcBytes == 0 || srcBytes < -1 || dstUnits < 0) return 0;
    // With -1 the NUL is converted and counted too, so "ab" gives 3 units; an explicit length adds
    // no terminator.
    size_t len = srcBytes == -1 ? std::strlen(src) + 1 : (size_t)srcBytes;
    static const char16_t question = u'?';
    size_t refused = 0;
    std::string wide =
        Convert(ToWide(codePage), src, len, (const char*)&question, 2, 1, codePage != CP_UTF8, &refused);
    // Tested before the size query, so a strict caller learns of bad input without supplying a
    // buffer. A "?" that stands in the source itself is not counted as refused.
    if (refused && (flags & MB_ERR_INVALID_CHARS)) return 0;
    int units = (int)(wide.size() / 2);
    if (dstUnits == 0) return units;
    if (!dst || units > dstUnits) return 0;
    std::memcpy(dst, wide.data(), wide.size());
    return units;
}

int WideCharToMultiByte(UINT codePage, DWORD, LPCWSTR src, int srcUnits, LPSTR dst, int dstBytes,
                        LPCSTR defaultChar, BOOL* usedDefaultChar) {
    // Cleared before the argument checks, so the flag is set even when the call fails.
    if (usedDefaultChar) *usedDefaultChar = FALSE;
    if (!src || srcUnits == 0 || srcUnits < -1 || dstBytes < 0) return 0;
    size_t units = srcUnits == -1 ? WideLength(src) + 1 : (size_t)srcUnits;
    const char* bad = defaultChar && *defaultChar ? defaultChar : "?";
    std::string narrow = Convert(FromWide(codePage), (const char*)src, units * 2, bad, std::strlen(bad), 2);
    if (usedDefaultChar) {
        // Round-trip check tells whether a replacement happened.
        std::string again = Convert(ToWide(codePage), narrow.data(), narrow.size(), "?\0", 2, 1);
        *usedDefaultChar = again.size() != units * 2 || std::memcmp(again.data(), src, units * 2) != 0;
    }
    int bytes = (int)narrow.size();
    if (dstBytes == 0) return bytes;
    if (!dst || bytes > dstBytes) return 0;
    std::memcpy(dst, narrow.data(), narrow.size());
    return bytes;
}

std::u16string PathToWide(const char* path) {
    if (!path || !*path) return std::u16string();
    // UTF-8 goes first because its strict check turns down most cp932 text: the bytes 83 65 cannot
    // begin a UTF-8 character, so they are read as one cp932 character.
    for (UINT cp : {(UINT)CP_UTF8, (UINT)CP_932}) {
        int n = MultiByteToWideChar(cp, MB_ERR_INVALID_CHARS, path, -1, nullptr, 0);
        if (n <= 0) continue;
        std::u16string w((size_t)n, u'\0');
        MultiByteToWideChar(cp, MB_ERR_INVALID_CHARS, path, -1, (LPWSTR)w.data(), n);
        // n includes the NUL, which the string must not carry as content: "a/b" gives n = 4 and a
        // length of 3.
        w.resize((size_t)n - 1);
        return w;
    }
    return std::u16string();
}
