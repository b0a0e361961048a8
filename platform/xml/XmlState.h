// Inside of the document object: the libxml2 trees it owns and its settings. Not for callers.
#pragma once
#include "platform/xml/XmlDom.h"

#include <libxml/tree.h>

struct _xsltTransformContext;

#include <string>
#include <utility>
#include <vector>

namespace xmldom {

struct CDocState {
    CDocState();
    ~CDocState();
    CDocState(const CDocState&) = delete;
    CDocState& operator=(const CDocState&) = delete;

    // Puts a fresh tree in place of the current one; the old tree lives on for the pointers
    // that may still refer into it.
    void Replace(xmlDocPtr fresh);
    // Remembers a node that has no parent, to be freed with the document object when it still
    // has none then.
    void Detached(xmlNodePtr n) { detached.push_back(n); }

    xmlDocPtr doc = nullptr;
    std::vector<xmlDocPtr> retired;
    std::vector<xmlNodePtr> detached; // may repeat a node
    // Namespace records undeclared while nodes may still name them.
    std::vector<xmlNsPtr> retiredNs;
    // Prefixed elements made by name whose prefix no ancestor bound yet.
    size_t unresolved = 0;

    bool async = true;
    bool preserveWhiteSpace = false;
    bool validateOnParse = true;
    bool resolveExternals = false;
    std::u16string selectionLanguage = u"XPath";
    std::u16string selectionNamespaces;
    std::vector<std::pair<std::string, std::string>> namespaces; // prefix, uri (UTF-8)
    std::vector<std::pair<std::u16string, std::u16string>> otherProperties;

    IXMLDOMParseError error;
};

// Text conversions at the boundary. Unpaired surrogates and broken UTF-8 become U+FFFD.
std::string ToUtf8(const char16_t* s);
std::string ToUtf8(const std::u16string& s);
std::u16string ToUtf16(const xmlChar* s);
std::u16string ToUtf16(const char* s, size_t len);
// Appends the UTF-16 form of UTF-8 text.
void AppendUtf16(std::u16string& out, const char* s, size_t len);
// UTF-16 bytes (an odd last byte left out) as UTF-8, as ToUtf8 gives them.
std::string Utf8FromUtf16Bytes(const char* bytes, size_t count, bool bigEndian);

// Collects the messages libxml2 and libxslt report while one object of this kind lives.
class CErrorCapture {
public:
    CErrorCapture();
    ~CErrorCapture();
    const std::string& Text() const { return m_text; }
    void Add(const char* msg);
    int Code() const { return m_code; }
    int Line() const { return m_line; }
    int Column() const { return m_column; }
    void SetFirst(int code, int line, int column);

private:
    CErrorCapture* m_outer;
    std::string m_text;
    int m_code = 0, m_line = 0, m_column = 0;
};

// Drops the text nodes made only of white space, except where xml:space="preserve" holds.
void DropBlankText(xmlDocPtr d);

// Throws the error of a failed call with its description.
[[noreturn]] void Fail(HRESULT hr, const std::string& what);

// Serializer: the node as XML text. `encodable` tells which characters the target encoding
// holds; others are written as character references.
enum class CTarget { Unicode, Cp932 };
void WriteXml(std::u16string& out, xmlNodePtr node, CTarget target);

// Qualified name of an element or attribute (UTF-8).
std::string QName(xmlNodePtr n);

// Gives the XML libraries allocation functions that count what they hold; called once before
// the libraries are first used.
void InstallCountingAllocator();

// Holds one transformation to the limits of GetXsltLimits from construction to destruction.
// Watch() is the libxslt context to stop; Exceeded() tells which bound was passed, if any.
class CTransformBound {
public:
    CTransformBound();
    ~CTransformBound();
    CTransformBound(const CTransformBound&) = delete;
    CTransformBound& operator=(const CTransformBound&) = delete;
    void Watch(_xsltTransformContext* ctxt);
    // Empty while every bound holds, else the description of the failure.
    std::string Exceeded() const;
};

} // namespace xmldom
