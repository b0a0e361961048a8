#include "platform/xml/XmlState.h"

#include <libexslt/exslt.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxslt/xsltutils.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace xmldom {

namespace {

// Writes the UTF-8 form of one code point; returns the position after it.
char* PutUtf8(char* o, char32_t c) {
    if (c < 0x80) {
        *o++ = (char)c;
    } else if (c < 0x800) {
        *o++ = (char)(0xC0 | (c >> 6));
        *o++ = (char)(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *o++ = (char)(0xE0 | (c >> 12));
        *o++ = (char)(0x80 | ((c >> 6) & 0x3F));
        *o++ = (char)(0x80 | (c & 0x3F));
    } else {
        *o++ = (char)(0xF0 | (c >> 18));
        *o++ = (char)(0x80 | ((c >> 12) & 0x3F));
        *o++ = (char)(0x80 | ((c >> 6) & 0x3F));
        *o++ = (char)(0x80 | (c & 0x3F));
    }
    return o;
}

// No run of ASCII units taken at once.
struct NoAsciiRun {
    size_t operator()(size_t, char*) const { return 0; }
};

// UTF-16 units, each read by `unit(i)`, as UTF-8. A unit gives at most three bytes and a pair
// four, so the text is written into room made once. `run(i, o)` may write a run of ASCII units
// from unit i at o and say how many it wrote.
template <class Unit, class Run = NoAsciiRun> std::string Utf8Of(size_t n, Unit unit, Run run = Run()) {
    std::string out;
    out.resize(n * 3);
    char* const begin = &out[0];
    char* o = begin;
    for (size_t i = 0; i < n; ++i) {
        if (const size_t k = run(i, o)) {
            o += k;
            i += k - 1;
            continue;
        }
        char32_t c = unit(i);
        if (c < 0x80) {
            *o++ = (char)c;
            continue;
        }
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n) {
            const char32_t d = unit(i + 1);
            if (d >= 0xDC00 && d <= 0xDFFF) {
                o = PutUtf8(o, 0x10000 + ((c - 0xD800) << 10) + (d - 0xDC00));
                ++i;
                continue;
            }
        }
        if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;
        o = PutUtf8(o, c);
    }
    out.resize((size_t)(o - begin));
    return out;
}

std::string Utf8Of(const char16_t* s, size_t n) {
    return Utf8Of(n, [s](size_t i) { return (char32_t)s[i]; });
}

// Per thread, as libxml2 calls its handlers on the thread that parses.
thread_local CErrorCapture* g_capture = nullptr;

void StructuredHandler(void*, xmlErrorPtr e) {
    if (!g_capture || !e) return;
    g_capture->SetFirst(e->code, e->line, e->int2);
    if (e->message) g_capture->Add(e->message);
}

void GenericHandler(void*, const char* fmt, ...) {
    if (!g_capture) return;
    char buf[1024];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    g_capture->Add(buf);
}

// Outside entities are never fetched: documents are self-contained.
xmlParserInputPtr RefuseEntity(const char*, const char*, xmlParserCtxtPtr) {
    return nullptr;
}

void InstallHandlers() {
    static std::once_flag once;
    std::call_once(once, [] {
        InstallCountingAllocator();
        xmlInitParser();
        exsltRegisterAll();
        xmlSetExternalEntityLoader(RefuseEntity);
        // libxslt's handler is one for the process.
        xsltSetGenericErrorFunc(nullptr, GenericHandler);
    });
    // The handlers are per thread in libxml2; set them each time.
    xmlSetStructuredErrorFunc(nullptr, StructuredHandler);
    xmlSetGenericErrorFunc(nullptr, GenericHandler);
}

} // namespace

std::string ToUtf8(const char16_t* s) {
    if (!s) return std::string();
    size_t n = 0;
    while (s[n]) ++n;
    return Utf8Of(s, n);
}

std::string ToUtf8(const std::u16string& s) {
    return Utf8Of(s.data(), s.size());
}

std::string Utf8FromUtf16Bytes(const char* bytes, size_t count, bool bigEndian) {
    const unsigned char* b = (const unsigned char*)bytes;
    const size_t hi = bigEndian ? 0 : 1, lo = 1 - hi;
    const size_t n = count / 2;
    auto unit = [b, hi, lo](size_t i) { return (char32_t)(b[2 * i + lo] | (b[2 * i + hi] << 8)); };
    if (bigEndian) return Utf8Of(n, unit);
    // Markup is mostly ASCII: four such units at a time.
    auto run = [b, n](size_t i, char* o) -> size_t {
        if (i + 4 > n) return 0;
        uint64_t v;
        std::memcpy(&v, b + 2 * i, 8);
        if (v & 0xFF80FF80FF80FF80ull) return 0;
        o[0] = (char)b[2 * i], o[1] = (char)b[2 * i + 2], o[2] = (char)b[2 * i + 4], o[3] = (char)b[2 * i + 6];
        return 4;
    };
    return Utf8Of(n, unit, run);
}

void AppendUtf16(std::u16string& out, const char* p, size_t len) {
    const unsigned char* s = (const unsigned char*)p;
    // Never more units than bytes: room is made once and trimmed after.
    const size_t start = out.size();
    out.resize(start + len);
    char16_t* const begin = &out[0];
    char16_t* o = begin + start;
    size_t i = 0;
    while (i < len) {
        unsigned char b = s[i];
        char32_t c;
        size_t extra;
        if (b < 0x80) {
            *o++ = (char16_t)b;
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            c = b & 0x1F;
            extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F;
            extra = 2;
        } else if ((b & 0xF8) == 0xF0) {
            c = b & 0x07;
            extra = 3;
        } else {
            *o++ = u'\xFFFD';
            ++i;
            continue;
        }
        if (i + extra >= len) {
            *o++ = u'\xFFFD';
            break;
        }
        bool ok = true;
        for (size_t k = 1; k <= extra; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (s[i + k] & 0x3F);
        }
        if (!ok) {
            *o++ = u'\xFFFD';
            ++i;
            continue;
        }
        i += extra + 1;
        if (c >= 0x10000) {
            c -= 0x10000;
            *o++ = (char16_t)(0xD800 + (c >> 10));
            *o++ = (char16_t)(0xDC00 + (c & 0x3FF));
        } else {
            *o++ = (char16_t)c;
        }
    }
    out.resize((size_t)(o - begin));
}

std::u16string ToUtf16(const char* s, size_t len) {
    std::u16string out;
    out.reserve(len);
    AppendUtf16(out, s, len);
    return out;
}

std::u16string ToUtf16(const xmlChar* s) {
    if (!s) return std::u16string();
    const char* p = (const char*)s;
    size_t n = 0;
    while (p[n]) ++n;
    return ToUtf16(p, n);
}

CErrorCapture::CErrorCapture() : m_outer(g_capture) {
    InstallHandlers();
    g_capture = this;
}

CErrorCapture::~CErrorCapture() {
    g_capture = m_outer;
}

void CErrorCapture::Add(const char* msg) {
    if (m_text.size() > 4096) return;
    m_text += msg;
}

void CErrorCapture::SetFirst(int code, int line, int column) {
    if (m_code != 0) return;
    m_code = code;
    m_line = line;
    m_column = column;
}

void Fail(HRESULT hr, const std::string& what) {
    std::string s = what;
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    throw _com_error(hr, ToUtf16(s.data(), s.size()));
}

} // namespace xmldom
