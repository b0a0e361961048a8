/*
 * Supplies what the layout code shares: default settings, paper sizes, part names, and the path
 * text that identifies one part of one question. PartPath writes such a path from a record and
 * ScanPartPath reads it back, both relying on the same name table. Around them stand the document
 * loader and small text and number conversions, which answer bad input with a fallback value.
 * Nothing here keeps state between calls.
 */
#include "question_search/generation/QmpLayout.h"

#include "platform/win/CodePage.h"

#include <charconv>
#include <climits>
#include <cmath>

namespace {

// The index is the part kind, so the order has to match kPartDai to kPartSetsu.
const char16_t* const kPartNames[kPartKinds] = {u"dai", u"ran", u"kai", u"setsu"};

const char16_t kSelectionNamespaces[] =
    u"xmlns:xsl='http://www.w3.org/1999/XSL/Transform' xmlns:fo='http://www.w3.org/1999/XSL/Format'";

// A fixed set that does not depend on the locale; wide blanks such as U+3000 do not count as white
// space.
bool IsSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v';
}

// sscanf's reading of the two part-path forms, without its buffers: literal text, "%d" (white
// space, a sign, at least one digit) and "%s" (white space, then everything up to white space).
class CPathScanner {
public:
    // The scanner keeps a reference, so the text must outlive it.
    explicit CPathScanner(const std::u16string& text) : m_text(text) {}
    bool Literal(const char16_t* lit) {
        // On a mismatch the position stays behind the characters that did match; a failed scan
        // cannot be resumed with another form.
        for (; *lit; ++lit, ++m_at)
            if (m_at >= m_text.size() || m_text[m_at] != *lit) return false;
        return true;
    }
    bool Int(int* pValue) {
        SkipSpace();
        size_t at = m_at;
        if (at < m_text.size() && (m_text[at] == u'+' || m_text[at] == u'-')) ++at;
        const size_t digits = at;
        while (at < m_text.size() && m_text[at] >= u'0' && m_text[at] <= u'9') ++at;
        // A sign without digits is no number, and *pValue keeps its old value.
        if (at == digits) return false;
        *pValue = qmp::LeadingInt(m_text.substr(m_at, at - m_at));
        m_at = at;
        return true;
    }
    // Takes everything up to white space, slashes included: "dai/x" is one word, which PartKind
    // then answers with -1.
    bool Word(std::u16string* pWord) {
        SkipSpace();
        const size_t from = m_at;
        while (m_at < m_text.size() && !IsSpace(m_text[m_at])) ++m_at;
        *pWord = m_text.substr(from, m_at - from);
        return !pWord->empty();
    }

private:
    void SkipSpace() {
        while (m_at < m_text.size() && IsSpace(m_text[m_at])) ++m_at;
    }
    const std::u16string& m_text;
    size_t m_at = 0;
};

} // namespace

QmpPageSettings DefaultPageSettings() {
    // In QmpSetting order: A4 portrait, one column, 10 mm margins, 4 half points (2.0pt) of line
    // spacing, no letter spacing, flow left alone.
    return QmpPageSettings{kPaperA4, 0, 0, 10, 10, 10, 10, 4, 0, -1};
}

void PaperSize(int nPaper, int* pHeight, int* pWidth) {
    // Height comes first. The B sizes are the JIS ones, which are larger than ISO B4 and B5.
    static const int kSizes[kPaperCount][2] = {{297, 210}, {364, 257}, {257, 182}};
    if (nPaper < 0 || nPaper >= kPaperCount) nPaper = kPaperA4;
    *pHeight = kSizes[nPaper][0];
    *pWidth = kSizes[nPaper][1];
}

const char16_t* PartName(int nKind) {
    return nKind >= 0 && nKind < kPartKinds ? kPartNames[nKind] : nullptr;
}

int PartKind(const std::u16string& name) {
    for (int k = 0; k < kPartKinds; ++k)
        if (name == kPartNames[k]) return k;
    return -1;
}

std::u16string PartPath(const QmpPartRecord& record) {
    const char16_t* name = PartName(record.nKind);
    if (!name) return std::u16string();
    // Record {2, 3, kPartKai} gives "/print/dmon[2]/smon[3]/kai"; with nSmall 0 it gives
    // "/print/dmon[2]/mon/kai".
    std::u16string path = u"/print/dmon[" + qmp::Decimal(record.nBig) + u"]/";
    path += record.nSmall <= 0 ? std::u16string(u"mon") : u"smon[" + qmp::Decimal(record.nSmall) + u"]";
    return path + u"/" + name;
}

namespace qmp {

const char16_t kFoUri[] = u"http://www.w3.org/1999/XSL/Format";

IXMLDOMDocument2Ptr LoadDocument(const char* path) {
    try {
        const std::u16string wide = PathToWide(path);
        if (wide.empty()) return nullptr;
        IXMLDOMDocument2Ptr dom;
        if (FAILED(dom.CreateInstance(u"Msxml2.DOMDocument.4.0"))) return nullptr;
        // With async off, load() returns after parsing, so its result covers the whole file.
        dom->put_async(VARIANT_FALSE);
        if (!dom->load(wide.c_str())) return nullptr;
        dom->setProperty(u"SelectionLanguage", u"XPath");
        // Prefixes in a query are looked up in this list, not in the document's own declarations;
        // without it the xsl: and fo: queries could not resolve.
        dom->setProperty(u"SelectionNamespaces", kSelectionNamespaces);
        return dom;
    } catch (...) {
        return nullptr;
    }
}

int LeadingInt(const std::u16string& text) {
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    long long v = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        v = v * 10 + (text[i] - u'0');
        // The cap is one above INT_MAX so that "-2147483648" still comes out exactly, while a
        // positive 2147483648 ends as INT_MAX. Capping at each digit also keeps v from
        // overflowing.
        if (v > (long long)INT_MAX + 1) v = (long long)INT_MAX + 1; // a long digit run saturates
    }
    if (negative) v = -v;
    return (int)(v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : v);
}

double LeadingNumber(const std::u16string& text) {
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) ++i;
    // The number's characters are ASCII; anything else ends it.
    std::string ascii;
    for (; i < text.size() && text[i] < 0x80 && !IsSpace(text[i]); ++i) ascii += (char)text[i];
    const char* first = ascii.c_str();
    // from_chars does not accept a leading plus sign, so it is skipped here.
    if (*first == '+') ++first;
    double v = 0;
    std::from_chars_result r =
        std::from_chars(first, ascii.c_str() + ascii.size(), v, std::chars_format::general);
    // No number, one out of range, and "inf" or "nan" all end as 0.
    if (r.ec != std::errc() || !std::isfinite(v)) return 0;
    return v;
}

int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : v > hi ? hi : v;
}

std::u16string Decimal(int v) {
    return Ascii(std::to_string(v).c_str());
}

std::u16string Ascii(const char* text) {
    std::u16string s;
    // Going through unsigned char maps bytes from 0x80 up to U+0080 to U+00FF instead of
    // sign-extending them. A null text gives an empty string.
    for (; text && *text; ++text) s += (char16_t)(unsigned char)*text;
    return s;
}

std::u16string AttributeOf(const IXMLDOMNodePtr& node, const char16_t* name, const std::u16string& fallback) {
    IXMLDOMElementPtr element = node;
    if (!element) return fallback;
    std::optional<std::u16string> v = element->getAttribute(name);
    // An attribute that is present but empty gives the empty text, not the fallback.
    return v ? *v : fallback;
}

bool ScanPartPath(const std::u16string& text, QmpPartRecord* pRecord) {
    CPathScanner scan(text);
    std::u16string name;
    // "/smon[3]/" does not contain "/mon/", so this search tells the two forms apart.
    if (text.find(u"/mon/") != std::u16string::npos) {
        // Numbers go straight into the record, so a scan that fails later can leave nBig changed.
        if (!scan.Literal(u"/print/dmon[") || !scan.Int(&pRecord->nBig) || !scan.Literal(u"]/mon/") ||
            !scan.Word(&name))
            return false;
        pRecord->nSmall = 0;
    } else if (!scan.Literal(u"/print/dmon[") || !scan.Int(&pRecord->nBig) || !scan.Literal(u"]/smon[") ||
               !scan.Int(&pRecord->nSmall) || !scan.Literal(u"]/") || !scan.Word(&name)) {
        return false;
    }
    // "/print/dmon[2]/smon[3]/kai" ends as 2, 3, kPartKai; width and visibility are not touched.
    pRecord->nKind = PartKind(name);
    return true;
}

} // namespace qmp
