/*
 * Turns XML text or the bytes of a file into a libxml2 tree held in the document's state, or into
 * a parse error held there instead. Both public entry points check the size limit, bring their
 * input to UTF-8 where they can and end in Parse. A file's encoding is settled by its leading
 * bytes first, then by the name in its XML declaration. Parse fills the tree, drops blank text
 * unless told to keep it, and puts the declaration back as a node, which the saving code later
 * reads to choose the output encoding.
 */
#include "platform/win/CodePage.h"
#include "platform/xml/XmlDom.h"
#include "platform/xml/XmlLoadBounds.h"
#include "platform/xml/XmlState.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

using namespace xmldom;

namespace xmldom {

// Changes A to Z and leaves other bytes alone, so the result does not depend on the locale.
std::string LowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
    return s;
}

// Encoding names that mean the Japanese system code page; its bytes are read and written as
// cp932, never as strict Shift_JIS.
bool IsCp932Name(const std::string& enc) {
    std::string e = LowerAscii(enc);
    return e == "shift-jis" || e == "shift_jis" || e == "sjis" || e == "x-sjis" || e == "cp932" ||
           e == "windows-31j" || e == "ms_kanji" || e == "csshiftjis" || e == "ms932";
}

// Big-endian names are not listed, because saving under these names writes little-endian bytes.
// Loading does not ask here: it knows UTF-16 by its first bytes.
bool IsUtf16Name(const std::string& enc) {
    std::string e = LowerAscii(enc);
    return e == "utf-16" || e == "utf-16le" || e == "ucs-2" || e == "unicode" || e == "iso-10646-ucs-2";
}

// An empty name counts as UTF-8, which is what XML assumes when nothing is declared.
bool IsUtf8Name(const std::string& enc) {
    std::string e = LowerAscii(enc);
    return e.empty() || e == "utf-8" || e == "utf8";
}

// The pseudo-attributes of an XML declaration at the start of the text.
bool ReadDeclaration(const char* p, size_t n, std::string& version, std::string& encoding,
                     std::string& standalone) {
    // Six bytes are needed because p[5] is read next. That byte must be white space, which keeps
    // "<?xml-stylesheet" from passing as a declaration.
    if (n < 6 || std::memcmp(p, "<?xml", 5) != 0) return false;
    if (p[5] != ' ' && p[5] != '\t' && p[5] != '\r' && p[5] != '\n') return false;
    size_t i = 5;
    while (i + 1 < n && !(p[i] == '?' && p[i + 1] == '>')) {
        while (i < n && (p[i] == ' ' || p[i] == '\t' || p[i] == '\r' || p[i] == '\n')) ++i;
        size_t b = i;
        while (i < n && p[i] != '=' && p[i] != ' ' && p[i] != '?') ++i;
        std::string name(p + b, i - b);
        while (i < n && p[i] == ' ') ++i;
        // A malformed pseudo-attribute ends the scan, but the values read before it stay and the
        // result is still true. Strings for attributes that do not appear are left as the caller
        // passed them.
        if (i >= n || p[i] != '=') break;
        ++i;
        while (i < n && p[i] == ' ') ++i;
        if (i >= n || (p[i] != '"' && p[i] != '\'')) break;
        char q = p[i++];
        b = i;
        while (i < n && p[i] != q) ++i;
        // A value whose closing quote is absent becomes empty and does not run to the end of the
        // text.
        std::string value(p + b, i < n ? i - b : 0);
        if (i < n) ++i;
        if (name == "version") version = value;
        if (name == "encoding") encoding = value;
        if (name == "standalone") standalone = value;
    }
    return true;
}

// Writes the parts in the fixed order XML demands, whatever order they were read in. An empty
// version with encoding "utf-8" gives version="1.0" encoding="utf-8".
std::string DeclarationData(const std::string& version, const std::string& encoding,
                            const std::string& standalone) {
    std::string s = "version=\"" + (version.empty() ? std::string("1.0") : version) + "\"";
    if (!encoding.empty()) s += " encoding=\"" + encoding + "\"";
    if (!standalone.empty()) s += " standalone=\"" + standalone + "\"";
    return s;
}

} // namespace xmldom

namespace {

// Null and empty content count as blank too.
bool IsBlank(const xmlChar* s) {
    if (!s) return true;
    for (; *s; ++s)
        if (*s != ' ' && *s != '\t' && *s != '\r' && *s != '\n') return false;
    return true;
}

// 1 for xml:space="preserve", 0 for "default", -1 when the element does not say.
int SpaceRule(xmlNodePtr el) {
    // The namespace is compared by its URI, not its prefix. A value other than the two known ones
    // gives -1, so the element follows its parent.
    for (xmlAttrPtr a = el->properties; a; a = a->next) {
        if (!a->ns || !a->ns->href || !xmlStrEqual(a->name, BAD_CAST "space") ||
            !xmlStrEqual(a->ns->href, XML_XML_NAMESPACE))
            continue;
        xmlChar* v = xmlNodeGetContent((xmlNodePtr)a);
        int r = -1;
        if (v && xmlStrEqual(v, BAD_CAST "preserve")) r = 1;
        if (v && xmlStrEqual(v, BAD_CAST "default")) r = 0;
        xmlFree(v);
        return r;
    }
    return -1;
}

// Number of UTF-16 units in the first `chars` characters of a UTF-8 line.
LONG Utf16Column(const std::string& text, int line, int column) {
    // Walks to the line, then steps over whole UTF-8 sequences by their lead byte. With "a", a
    // four-byte character and "b", column 3 becomes 4, because the middle character takes two
    // UTF-16 units. A line or column of zero or less means no position is known and comes back
    // unchanged.
    if (line <= 0 || column <= 0) return column;
    size_t i = 0;
    for (int l = 1; l < line && i < text.size(); ++i)
        if (text[i] == '\n') ++l;
    LONG units = 0;
    for (int c = 1; c < column && i < text.size() && text[i] != '\n'; ++c) {
        unsigned char b = (unsigned char)text[i];
        size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        units += len == 4 ? 2 : 1;
        i += len;
    }
    return units + 1;
}

// Gives the line without its LF or CRLF and takes at most 1024 bytes of it, so that a document
// written on one huge line does not end up whole in the error.
std::u16string LineText(const std::string& text, int line) {
    size_t i = 0;
    for (int l = 1; l < line && i < text.size(); ++i)
        if (text[i] == '\n') ++l;
    size_t e = text.find('\n', i);
    if (e == std::string::npos) e = text.size();
    if (e > i && text[e - 1] == '\r') --e;
    if (e - i > 1024) e = i + 1024;
    return ToUtf16(text.data() + i, e - i);
}

// Gives up the current document before recording the error, so a failed load does not leave the
// earlier tree beside the new error. Trailing line ends and spaces are cut from the reason, as
// libxml2 messages end in a newline.
void Failed(CDocState& st, LONG code, LONG line, LONG pos, const std::string& reason, std::u16string src,
            const std::u16string& url) {
    st.Replace(nullptr);
    IXMLDOMParseError e;
    e.m_code = code;
    e.m_line = line;
    e.m_linepos = pos;
    std::string r = reason;
    while (!r.empty() && (r.back() == '\n' || r.back() == ' ')) r.pop_back();
    e.m_reason = ToUtf16(r.data(), r.size());
    e.m_srcText = std::move(src);
    e.m_url = url;
    st.error = e;
}

// Returns VARIANT_FALSE so that callers can report and leave in one statement. The buffer has room
// for the sentence and a 20-digit limit.
VARIANT_BOOL TooLarge(CDocState& st, size_t limit, const std::u16string& url) {
    char reason[120];
    snprintf(reason, sizeof reason, "The file is larger than the %zu bytes a document may have.", limit);
    Failed(st, kXmlFileTooLarge, 0, 0, reason, u"", url);
    return VARIANT_FALSE;
}

// Parses UTF-8 text (or bytes in their declared encoding when `utf8` is false).
VARIANT_BOOL Parse(CDocState& st, const std::string& text, bool utf8, const std::u16string& url) {
    // Made before the parser runs, so that it is in place when the first error is raised.
    CErrorCapture cap;
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt) {
        Failed(st, E_OUTOFMEMORY, 0, 0, "out of memory", u"", url);
        return VARIANT_FALSE;
    }
    int options = XML_PARSE_NONET | XML_PARSE_NOENT | XML_PARSE_BIG_LINES;
    // Text that was converted may still declare its old encoding, such as Shift_JIS. Without this
    // option the parser would believe the declaration and decode UTF-8 bytes wrongly.
    if (utf8) options |= XML_PARSE_IGNORE_ENC;
    std::string u = ToUtf8(url);
    xmlDocPtr d = xmlCtxtReadMemory(ctxt, text.data(), (int)text.size(), u.empty() ? nullptr : u.c_str(),
                                    utf8 ? "UTF-8" : nullptr, options);
    // A namespace error, such as an undeclared prefix, can still yield a tree. It counts as
    // failure here, which is why the error branch may have a tree to free.
    bool ok = d && ctxt->wellFormed && ctxt->nsWellFormed;
    if (!ok) {
        // This points into the parser context, so its message is copied to a string before the
        // context is freed.
        xmlErrorPtr e = &ctxt->lastError;
        int code = cap.Code() ? cap.Code() : e->code;
        int line = cap.Code() ? cap.Line() : e->line;
        int col = cap.Code() ? cap.Column() : e->int2;
        std::string reason =
            cap.Text().empty() ? std::string(e->message ? e->message : "Invalid XML.") : cap.Text();
        // Only the first message: later ones follow from it.
        size_t nl = reason.find('\n');
        if (nl != std::string::npos) reason.resize(nl);
        if (d) xmlFreeDoc(d);
        xmlFreeParserCtxt(ctxt);
        LONG pos = utf8 ? Utf16Column(text, line, col) : col;
        // The low 12 bits of the libxml2 code are added to a fixed base: code 76 gives 0xC00CE04C.
        Failed(st, (LONG)(0xC00CE000u + (unsigned)(code & 0xFFF)), line, pos, reason,
               utf8 ? LineText(text, line) : u"", url);
        return VARIANT_FALSE;
    }
    xmlFreeParserCtxt(ctxt);
    if (!st.preserveWhiteSpace) DropBlankText(d);
    std::string version, encoding, standalone;
    // libxml2 does not keep the declaration as a node, so one named "xml" is built and linked by
    // hand as the first child. The old first child, or the document's last pointer when there was
    // none, must be set as well to keep the list whole.
    if (ReadDeclaration(text.data(), text.size(), version, encoding, standalone)) {
        std::string data = DeclarationData(version, encoding, standalone);
        xmlNodePtr pi = xmlNewDocPI(d, BAD_CAST "xml", BAD_CAST data.c_str());
        if (pi) {
            pi->parent = (xmlNodePtr)d;
            pi->next = d->children;
            if (d->children)
                d->children->prev = pi;
            else
                d->last = pi;
            d->children = pi;
        }
    }
    st.Replace(d);
    // Clears the error an earlier load may have left.
    st.error = IXMLDOMParseError();
    return VARIANT_TRUE;
}

// The file's UTF-16 text from byte `from` on, as UTF-8.
std::string Utf8FromBytes(const std::string& b, size_t from, bool bigEndian) {
    return Utf8FromUtf16Bytes(b.data() + from, b.size() - from, bigEndian);
}

} // namespace

// Text made only of white space goes, except where xml:space="preserve" holds.
void xmldom::DropBlankText(xmlDocPtr d) {
    // Pending elements wait on this stack with the rule they inherit, so deep nesting does not use
    // up the call stack. The order of visits does not matter, since each entry carries its own
    // rule.
    std::vector<std::pair<xmlNodePtr, bool>> stack;
    for (xmlNodePtr c = d->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE) stack.emplace_back(c, false);
    while (!stack.empty()) {
        auto [el, inherited] = stack.back();
        stack.pop_back();
        int rule = SpaceRule(el);
        // An element's own xml:space wins over the inherited one: "default" inside a "preserve"
        // parent makes blank text go again.
        bool preserve = rule < 0 ? inherited : rule == 1;
        for (xmlNodePtr c = el->children; c;) {
            // Taken before the node may be freed.
            xmlNodePtr next = c->next;
            if (c->type == XML_TEXT_NODE && !preserve && IsBlank(c->content)) {
                xmlUnlinkNode(c);
                xmlFreeNode(c);
            } else if (c->type == XML_ELEMENT_NODE) {
                stack.emplace_back(c, preserve);
            }
            c = next;
        }
    }
}

VARIANT_BOOL IXMLDOMDocument::loadXML(const char16_t* text) {
    size_t units = 0;
    while (text && text[units]) ++units;
    const size_t limit = GetXmlLoadLimits().fileBytes;
    // A UTF-16 unit has two bytes, so a limit of 268435456 bytes allows 134217728 units. Halving
    // the limit avoids an overflow that doubling the count could bring.
    if (units > limit / 2) return TooLarge(*m_doc, limit, u"");
    // The byte order mark is skipped because ReadDeclaration expects "<?xml" at the very first
    // byte.
    const size_t skip = units > 0 && text[0] == u'\xFEFF' ? 1 : 0;
    std::string u = ToUtf8(text ? text + skip : u"");
    return Parse(*m_doc, u, true, u"");
}

VARIANT_BOOL IXMLDOMDocument::load(const char16_t* path) {
    std::u16string url = path ? path : u"";
    std::string p = ToUtf8(url);
    std::string bytes;
    FILE* f = p.empty() ? nullptr : std::fopen(p.c_str(), "rb");
    if (!f) {
        // With an empty path fopen is not called and errno says nothing about this load, hence the
        // second test. Other reasons for failing to open are reported as access denied.
        bool missing = errno == ENOENT || p.empty();
        Failed(*m_doc, missing ? (LONG)0x80070002 : (LONG)0x80070005, 0, 0,
               missing ? "The system cannot locate the object specified." : "Access is denied.", u"", url);
        return VARIANT_FALSE;
    }
    struct stat info;
    const size_t limit = GetXmlLoadLimits().fileBytes;
    // A regular file that is too large is refused before a byte is read. The read loop checks
    // again, which also covers a file that grows meanwhile.
    if (fstat(fileno(f), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        if ((unsigned long long)info.st_size > limit) {
            std::fclose(f);
            return TooLarge(*m_doc, limit, url);
        }
        bytes.reserve((size_t)info.st_size);
    }
    char buf[65536];
    size_t n;
    // What fstat cannot size (a pipe) is held to the same bound as it is read.
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        if (bytes.size() + n > limit) {
            std::fclose(f);
            return TooLarge(*m_doc, limit, url);
        }
        bytes.append(buf, n);
    }
    // A zero from fread means either the end or an error, and ferror must be asked before the file
    // is closed.
    bool readError = std::ferror(f);
    std::fclose(f);
    if (readError) {
        Failed(*m_doc, (LONG)0x8007001E, 0, 0, "The file could not be read.", u"", url);
        return VARIANT_FALSE;
    }
    const unsigned char* b = (const unsigned char*)bytes.data();
    size_t len = bytes.size();
    // The file's bytes go as soon as their text in UTF-8 is made: never two whole copies beside
    // the tree being built.
    auto parseConverted = [&](std::string text) {
        // Swapping with an empty string gives the memory back, which clear() need not do. The
        // argument was already converted when this runs, so the bytes are no longer needed.
        std::string().swap(bytes);
        return Parse(*m_doc, text, true, url);
    };
    if (len >= 2 && b[0] == 0xFF && b[1] == 0xFE) return parseConverted(Utf8FromBytes(bytes, 2, false));
    if (len >= 2 && b[0] == 0xFE && b[1] == 0xFF) return parseConverted(Utf8FromBytes(bytes, 2, true));
    if (len >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
        bytes.erase(0, 3);
        return Parse(*m_doc, bytes, true, url);
    }
    // UTF-16 without a byte order mark shows itself by the zero bytes around "<?". These tests
    // must come before ReadDeclaration, which compares single bytes and would find no declaration.
    if (len >= 4 && b[0] == '<' && b[1] == 0 && b[2] == '?' && b[3] == 0)
        return parseConverted(Utf8FromBytes(bytes, 0, false));
    if (len >= 4 && b[0] == 0 && b[1] == '<' && b[2] == 0 && b[3] == '?')
        return parseConverted(Utf8FromBytes(bytes, 0, true));
    std::string version, encoding, standalone;
    ReadDeclaration(bytes.data(), bytes.size(), version, encoding, standalone);
    if (IsUtf8Name(encoding)) return Parse(*m_doc, bytes, true, url);
    if (IsCp932Name(encoding)) {
        std::u16string w;
        if (len > 0) {
            // The first call only measures, the second fills. An empty file skips both and goes to
            // the parser as empty text.
            int units = MultiByteToWideChar(CP_932, 0, bytes.data(), (int)len, nullptr, 0);
            w.resize(units);
            if (units > 0) MultiByteToWideChar(CP_932, 0, bytes.data(), (int)len, (LPWSTR)w.data(), units);
        }
        std::string().swap(bytes);
        std::string text = ToUtf8(w);
        std::u16string().swap(w);
        return Parse(*m_doc, text, true, url);
    }
    // Other encodings are left to libxml2, which decodes by the declaration. Errors then carry the
    // parser's own column and no source line, as the text is not UTF-8 here.
    return Parse(*m_doc, bytes, false, url);
}
