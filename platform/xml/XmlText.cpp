#include "platform/xml/XmlState.h"

#include <libexslt/exslt.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxslt/xsltutils.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace xmldom {

namespace {

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += (char)c;
    } else if (c < 0x800) {
        out += (char)(0xC0 | (c >> 6));
        out += (char)(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += (char)(0xE0 | (c >> 12));
        out += (char)(0x80 | ((c >> 6) & 0x3F));
        out += (char)(0x80 | (c & 0x3F));
    } else {
        out += (char)(0xF0 | (c >> 18));
        out += (char)(0x80 | ((c >> 12) & 0x3F));
        out += (char)(0x80 | ((c >> 6) & 0x3F));
        out += (char)(0x80 | (c & 0x3F));
    }
}

std::string Utf8Of(const char16_t* s, size_t n) {
    std::string out;
    out.reserve(n + n / 2);
    for (size_t i = 0; i < n; ++i) {
        char32_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return out;
}

CErrorCapture* g_capture = nullptr;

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
    });
    // The handlers are per thread in libxml2; set them each time.
    xmlSetStructuredErrorFunc(nullptr, StructuredHandler);
    xmlSetGenericErrorFunc(nullptr, GenericHandler);
    xsltSetGenericErrorFunc(nullptr, GenericHandler);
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

void AppendUtf16(std::u16string& out, const char* p, size_t len) {
    const unsigned char* s = (const unsigned char*)p;
    size_t i = 0;
    while (i < len) {
        unsigned char b = s[i];
        char32_t c;
        size_t extra;
        if (b < 0x80) {
            out += (char16_t)b;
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
            out += u'\xFFFD';
            ++i;
            continue;
        }
        if (i + extra >= len) {
            out += u'\xFFFD';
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
            out += u'\xFFFD';
            ++i;
            continue;
        }
        i += extra + 1;
        if (c >= 0x10000) {
            c -= 0x10000;
            out += (char16_t)(0xD800 + (c >> 10));
            out += (char16_t)(0xDC00 + (c & 0x3FF));
        } else {
            out += (char16_t)c;
        }
    }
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
