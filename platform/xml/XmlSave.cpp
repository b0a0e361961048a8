/*
 * Writes a libxml2 tree as XML text in UTF-16 and stores it in a file in the encoding the document
 * declares. CWriter walks the tree, escapes text and adds namespace declarations that are not in
 * scope. For a cp932 target it replaces characters the code page lacks with numeric references
 * where markup allows them. Saving first looks for the "xml" node that loading put in the tree,
 * since its encoding decides both how the text is written and how it is converted. The bytes are
 * complete before the disk is touched, and they reach the target name by a rename.
 */
#include "platform/win/CodePage.h"
#include "platform/xml/XmlDom.h"
#include "platform/xml/XmlState.h"

#include <libxml/tree.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace xmldom;

namespace xmldom {
// Defined in XmlLoad.cpp, so loading and saving read encoding names alike. The signatures must
// change in both places together.
std::string LowerAscii(std::string s);
bool IsCp932Name(const std::string& enc);
bool IsUtf16Name(const std::string& enc);
bool IsUtf8Name(const std::string& enc);
bool ReadDeclaration(const char* p, size_t n, std::string& version, std::string& encoding,
                     std::string& standalone);
} // namespace xmldom

namespace {

// Whether cp932 holds the character and gives it back unchanged.
bool Cp932Holds(char16_t c) {
    if (c < 0x80) return true;
    // Half of a surrogate pair cannot be converted alone.
    if (c >= 0xD800 && c <= 0xDFFF) return false;
    // Answers are kept per character: -1 not asked yet, 0 no, 1 yes. Each character therefore goes
    // through iconv at most once.
    static std::vector<signed char> known(0x10000, -1);
    if (known[c] >= 0) return known[c] != 0;
    static iconv_t to = iconv_open("CP932", "UTF-16LE");
    static iconv_t from = iconv_open("UTF-16LE", "CP932");
    bool ok = false;
    // If either converter could not be opened, characters from 0x80 up count as not held and are
    // written as references where that is possible.
    if (to != (iconv_t)-1 && from != (iconv_t)-1) {
        char in[2] = {(char)(c & 0xFF), (char)(c >> 8)};
        char mid[8], back[8];
        char* ip = in;
        char* mp = mid;
        size_t il = 2, ml = sizeof mid;
        // Puts the converter back in its starting state, so an earlier failed character cannot
        // affect this one.
        iconv(to, nullptr, nullptr, nullptr, nullptr);
        if (iconv(to, &ip, &il, &mp, &ml) != (size_t)-1) {
            size_t mlen = sizeof mid - ml;
            char* mp2 = mid;
            char* bp = back;
            size_t bl = sizeof back;
            iconv(from, nullptr, nullptr, nullptr, nullptr);
            // The way back must give exactly the same two bytes. A character that cp932 would turn
            // into a similar one is thereby refused.
            if (iconv(from, &mp2, &mlen, &bp, &bl) != (size_t)-1 && sizeof back - bl == 2)
                ok = (unsigned char)back[0] == (c & 0xFF) && (unsigned char)back[1] == (c >> 8);
        }
    }
    known[c] = ok ? 1 : 0;
    return ok;
}

// Appends the text of one node and what lies below it to a string it does not own. Node and
// Element call each other down the tree, while m_scope follows the namespaces declared on the way.
class CWriter {
public:
    CWriter(std::u16string& out, CTarget target) : m_out(out), m_target(target) {
        // The xml prefix is bound from the start in XML, so an attribute such as xml:space causes
        // no declaration.
        m_scope.emplace_back("xml", (const char*)XML_XML_NAMESPACE);
    }

    void Node(xmlNodePtr n) {
        switch (n->type) {
        case XML_ELEMENT_NODE:
            Element(n);
            break;
        // Reached when an attribute itself is the node to write. Element writes its own attributes
        // and does not come through here.
        case XML_ATTRIBUTE_NODE:
            Utf8(QName(n));
            m_out += u"=\"";
            AttrValue((xmlAttrPtr)n);
            m_out += u'"';
            break;
        case XML_TEXT_NODE:
            Escaped(n->content, Mode::Text);
            break;
        case XML_CDATA_SECTION_NODE:
            m_out += u"<![CDATA[";
            Escaped(n->content, Mode::CData);
            m_out += u"]]>";
            break;
        case XML_COMMENT_NODE:
            m_out += u"<!--";
            Escaped(n->content, Mode::Raw);
            m_out += u"-->";
            break;
        case XML_PI_NODE:
            m_out += u"<?";
            Escaped(n->name, Mode::Raw);
            if (n->content && *n->content) {
                m_out += u' ';
                Escaped(n->content, Mode::Raw);
            }
            m_out += u"?>";
            break;
        case XML_ENTITY_REF_NODE:
            m_out += u'&';
            Escaped(n->name, Mode::Raw);
            m_out += u';';
            break;
        case XML_DOCUMENT_NODE:
        case XML_HTML_DOCUMENT_NODE:
            for (xmlNodePtr c = n->children; c; c = c->next) {
                // The document type is left out of the output.
                if (c->type == XML_DTD_NODE) continue;
                Node(c);
                // Top-level nodes stand on lines of their own, where white space does not count as
                // content. Fragments get no such breaks, because there they would become text.
                m_out += u"\r\n";
            }
            break;
        case XML_DOCUMENT_FRAG_NODE:
            for (xmlNodePtr c = n->children; c; c = c->next) Node(c);
            break;
        default:
            break;
        }
    }

private:
    enum class Mode { Text, Attr, CData, Raw };

    void Utf8(const std::string& s) { AppendUtf16(m_out, s.data(), s.size()); }

    // The range test comes first, so the narrowing cast does not cut a larger code point down to
    // some other character.
    bool Holds(char32_t c) const {
        if (m_target == CTarget::Unicode) return true;
        return c < 0x10000 && Cp932Holds((char16_t)c);
    }

    // Splits code points past 0xFFFF into a surrogate pair: U+1F600 leaves 0xF600, which gives
    // 0xD83D and 0xDE00.
    void Put(char32_t c) {
        if (c >= 0x10000) {
            c -= 0x10000;
            m_out += (char16_t)(0xD800 + (c >> 10));
            m_out += (char16_t)(0xDC00 + (c & 0x3FF));
        } else {
            m_out += (char16_t)c;
        }
    }

    // Uses the decimal form: U+1F600 becomes &#128512;.
    void Reference(char32_t c) {
        std::string r = "&#" + std::to_string((unsigned long)c) + ";";
        Utf8(r);
    }

    // The entity or reference that stands for a character in text, or in an attribute value
    // (where the quote and the white space that parsing would fold are kept as references).
    static const char16_t* EscapeOf(char32_t c, bool attr) {
        switch (c) {
        case '&':
            return u"&amp;";
        case '<':
            return u"&lt;";
        case '>':
            return u"&gt;";
        // Escaped in text as well, because a parser turns a bare carriage return into a line feed
        // and the character would be lost on reading.
        case '\r':
            return u"&#13;";
        case '"':
            return attr ? u"&quot;" : nullptr;
        case '\t':
            return attr ? u"&#9;" : nullptr;
        case '\n':
            return attr ? u"&#10;" : nullptr;
        default:
            return nullptr;
        }
    }

    // Decodes the UTF-8 one character at a time and writes it as the mode demands. Null writes
    // nothing.
    void Escaped(const xmlChar* s, Mode mode) {
        if (!s) return;
        const unsigned char* p = s;
        while (*p) {
            char32_t c;
            unsigned char b = *p;
            size_t len = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : 4;
            // Keeps the data bits of the lead byte, and the loop below adds six bits per following
            // byte. E3 81 82 gives 0x3, then 0xC1, then 0x3042. The loop also stops at the
            // terminating zero, so a sequence cut short does not lead past the end.
            c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
            size_t k = 1;
            for (; k < len && p[k]; ++k) c = (c << 6) | (p[k] & 0x3F);
            p += k;
            switch (mode) {
            case Mode::Text:
            case Mode::Attr:
                if (const char16_t* e = EscapeOf(c, mode == Mode::Attr))
                    m_out += e;
                else if (!Holds(c))
                    Reference(c);
                else
                    Put(c);
                break;
            case Mode::CData:
                // "]]>" would end the section: close it between "]]" and ">" and open a new one.
                if (c == '>' && m_out.size() >= 2 && m_out[m_out.size() - 1] == u']' &&
                    m_out[m_out.size() - 2] == u']' && m_cdataRun >= 2) {
                    // Content a]]>b leaves as a]]]]><![CDATA[>b, which reads back as the same text
                    // in two sections.
                    m_out += u"]]><![CDATA[>";
                    m_cdataRun = 0;
                    continue;
                } else if (!Holds(c)) {
                    // A reference inside a section would be plain text, so the section is closed
                    // around it and opened again after it.
                    m_out += u"]]>";
                    Reference(c);
                    m_out += u"<![CDATA[";
                    m_cdataRun = 0;
                    continue;
                }
                Put(c);
                m_cdataRun = c == ']' ? m_cdataRun + 1 : 0;
                break;
            // Names, comments and processing instructions have no escapes, so characters go out as
            // they are, even those the target lacks.
            case Mode::Raw:
                Put(c);
                break;
            }
        }
        if (mode == Mode::CData) m_cdataRun = 0;
    }

    // A value held in a single text node is written straight from the tree. Otherwise libxml2
    // joins the pieces into a copy, which must be freed here.
    void AttrValue(xmlAttrPtr a) {
        xmlNodePtr c = a->children;
        if (c && !c->next && c->type == XML_TEXT_NODE) {
            Escaped(c->content, Mode::Attr);
            return;
        }
        xmlChar* v = xmlNodeGetContent((xmlNodePtr)a);
        Escaped(v, Mode::Attr);
        xmlFree(v);
    }

    // Declares a namespace that the element or an attribute uses but that is not in scope.
    void Need(xmlNsPtr ns) {
        if (!ns || !ns->href) return;
        std::string prefix = ns->prefix ? (const char*)ns->prefix : "";
        // Searched from the innermost binding outwards. The first entry with this prefix decides,
        // since it hides outer ones; if it names another URI, the prefix has to be declared again.
        for (size_t i = m_scope.size(); i-- > 0;) {
            if (m_scope[i].first == prefix) {
                if (m_scope[i].second == (const char*)ns->href) return;
                break;
            }
        }
        if (prefix.empty() && !*ns->href) return;
        Declare(prefix, (const char*)ns->href);
    }

    // Writes the declaration into the start tag that is still open and records it, so it must run
    // before the tag's closing bracket is written.
    void Declare(const std::string& prefix, const std::string& href) {
        m_out += prefix.empty() ? u" xmlns=\"" : u" xmlns:";
        if (!prefix.empty()) {
            Utf8(prefix);
            m_out += u"=\"";
        }
        Escaped(BAD_CAST href.c_str(), Mode::Attr);
        m_out += u'"';
        m_scope.emplace_back(prefix, href);
    }

    void Element(xmlNodePtr n) {
        // Bindings added from here on belong to this element. Cutting the list back to this size
        // at the end keeps them from its siblings.
        size_t mark = m_scope.size();
        std::string q = QName(n);
        m_out += u'<';
        Utf8(q);
        for (xmlNsPtr ns = n->nsDef; ns; ns = ns->next)
            Declare(ns->prefix ? (const char*)ns->prefix : "", ns->href ? (const char*)ns->href : "");
        // Comes after the element's own declarations, so that those are found and not written
        // twice. It matters when a subtree is written alone: a prefix declared on an ancestor
        // outside it gets its declaration here.
        Need(n->ns);
        for (xmlAttrPtr a = n->properties; a; a = a->next) Need(a->ns);
        for (xmlAttrPtr a = n->properties; a; a = a->next) {
            m_out += u' ';
            Utf8(QName((xmlNodePtr)a));
            m_out += u"=\"";
            AttrValue(a);
            m_out += u'"';
        }
        if (!n->children) {
            m_out += u"/>";
        } else {
            m_out += u'>';
            for (xmlNodePtr c = n->children; c; c = c->next) Node(c);
            m_out += u"</";
            Utf8(q);
            m_out += u'>';
        }
        m_scope.resize(mark);
    }

    std::u16string& m_out;
    CTarget m_target;
    // Pairs of prefix and URI, innermost last; an empty prefix is the default namespace.
    std::vector<std::pair<std::string, std::string>> m_scope;
    // How many "]" in a row the current CDATA content ends with. It tells brackets of the content
    // from those of the markup around it.
    int m_cdataRun = 0;
};

// Writes a temporary file beside the target and renames it over the target, so a reader finds
// either the old content or the new. Being in the same directory keeps the rename within one file
// system. On failure the temporary file is removed and error holds the system's message.
bool WriteAtomically(const std::string& path, const std::string& bytes, std::string& error) {
    std::string tmpl = path + ".XXXXXX";
    // mkstemp writes the chosen name into its argument, so it needs a changeable buffer with a
    // terminating zero.
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat st;
    mode_t mode;
    // mkstemp creates files for the owner alone. An existing target passes on its mode; a new one
    // gets what the umask allows, such as 0644 under 022.
    if (stat(path.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        // The umask can be read only by setting it, so it is set and put back at once.
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    fchmod(fd, mode);
    size_t done = 0;
    bool ok = true;
    while (done < bytes.size()) {
        ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        // write may take fewer bytes than offered, so the loop goes on from where it stopped.
        done += (size_t)w;
    }
    // The data must be on disk before the rename, or a crash could leave the target name on an
    // incomplete file.
    if (ok && fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    if (ok && std::rename(name.data(), path.c_str()) != 0) ok = false;
    if (!ok) {
        error = std::strerror(errno);
        ::unlink(name.data());
    }
    return ok;
}

} // namespace

// Appends to out without clearing it.
void xmldom::WriteXml(std::u16string& out, xmlNodePtr node, CTarget target) {
    CWriter w(out, target);
    w.Node(node);
}

void IXMLDOMDocument::save(const char16_t* path) {
    xmlDocPtr d = m_doc->doc;
    std::string version, encoding, standalone;
    for (xmlNodePtr c = d->children; c; c = c->next) {
        if (c->type == XML_PI_NODE && xmlStrEqual(c->name, BAD_CAST "xml")) {
            // The node holds only what stands between "<?xml " and "?>", so the whole declaration
            // is rebuilt for ReadDeclaration. Without such a node the encoding stays empty and the
            // file is written as UTF-8.
            std::string decl = "<?xml ";
            if (c->content) decl += (const char*)c->content;
            decl += "?>";
            ReadDeclaration(decl.data(), decl.size(), version, encoding, standalone);
            break;
        }
    }
    std::u16string text;
    bool cp932 = IsCp932Name(encoding);
    WriteXml(text, (xmlNodePtr)d, cp932 ? CTarget::Cp932 : CTarget::Unicode);
    std::string bytes;
    if (IsUtf16Name(encoding)) {
        bytes.reserve(text.size() * 2 + 2);
        // The byte order mark comes first, then the low byte of each unit. Loading recognises the
        // file by these two bytes.
        bytes += '\xFF';
        bytes += '\xFE';
        for (char16_t c : text) {
            bytes += (char)(c & 0xFF);
            bytes += (char)(c >> 8);
        }
    } else if (cp932) {
        if (!text.empty()) {
            int n =
                WideCharToMultiByte(CP_932, 0, text.data(), (int)text.size(), nullptr, 0, nullptr, nullptr);
            bytes.resize(n);
            // The second call must fill exactly the size the first one measured; anything else
            // counts as failure.
            if (n <= 0 || WideCharToMultiByte(CP_932, 0, text.data(), (int)text.size(), bytes.data(), n,
                                              nullptr, nullptr) != n)
                Fail(E_FAIL, "The text could not be converted to the document's encoding.");
        }
    } else if (IsUtf8Name(encoding)) {
        bytes = ToUtf8(text);
    } else {
        iconv_t cd = iconv_open(encoding.c_str(), "UTF-16LE");
        // The code after a Fail call relies on it not returning.
        if (cd == (iconv_t)-1) Fail(E_FAIL, "Unsupported encoding " + encoding + ".");
        char* in = (char*)text.data();
        size_t inLeft = text.size() * 2;
        // Four bytes per UTF-16 unit plus 16 spare: 10 units get 56 bytes. What iconv leaves
        // unused is cut off afterwards.
        bytes.resize(text.size() * 4 + 16);
        char* out = bytes.data();
        size_t outLeft = bytes.size();
        size_t r = iconv(cd, &in, &inLeft, &out, &outLeft);
        iconv_close(cd);
        if (r == (size_t)-1) Fail(E_FAIL, "The text does not fit the encoding " + encoding + ".");
        bytes.resize(bytes.size() - outLeft);
    }
    std::string error;
    std::string p = ToUtf8(path);
    if (p.empty()) Fail(E_INVALIDARG, "No path to save to.");
    if (!WriteAtomically(p, bytes, error)) Fail(E_ACCESSDENIED, "The file could not be written: " + error);
}
