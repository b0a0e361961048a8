// The XML document object model the system works with: documents, nodes, XPath selection and
// XSLT, through smart-pointer wrappers. Text goes in as UTF-16 (`const char16_t*`, null taken
// as empty) and comes out as std::u16string. A failed call throws `_com_error`; calling through
// a null pointer throws `_com_error(E_POINTER)`.
//
// Nodes stay alive while any pointer refers to them: a node removed from its tree, or created
// and never inserted, lives as long as its document object does (every pointer keeps its
// document object alive). Lists (`childNodes`, `selectNodes`, `attributes`) are snapshots.
#pragma once
#include "platform/win/ComError.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

struct _xmlNode;

namespace xmldom {
struct CDocState;
}

enum DOMNodeType {
    NODE_INVALID = 0,
    NODE_ELEMENT = 1,
    NODE_ATTRIBUTE = 2,
    NODE_TEXT = 3,
    NODE_CDATA_SECTION = 4,
    NODE_ENTITY_REFERENCE = 5,
    NODE_ENTITY = 6,
    NODE_PROCESSING_INSTRUCTION = 7,
    NODE_COMMENT = 8,
    NODE_DOCUMENT = 9,
    NODE_DOCUMENT_TYPE = 10,
    NODE_DOCUMENT_FRAGMENT = 11,
    NODE_NOTATION = 12
};

class IXMLDOMNode;
class IXMLDOMElement;
class IXMLDOMAttribute;
class IXMLDOMText;
class IXMLDOMCDATASection;
class IXMLDOMComment;
class IXMLDOMProcessingInstruction;
class IXMLDOMDocument;
class IXMLDOMDocument2;
class IXMLDOMNodeList;
class IXMLDOMNamedNodeMap;
class IXMLDOMParseError;

// A reference to one interface object. Converting between pointer types asks the node whether
// it is of the target kind and gives a null pointer when it is not.
template <class T> class CXmlPtr {
public:
    CXmlPtr() = default;
    CXmlPtr(std::nullptr_t) {}
    explicit CXmlPtr(const T& obj) : m_obj(obj) {}
    // From an interface pointer taken from another smart pointer (a null pointer gives null).
    CXmlPtr(const T* p) {
        if (p) m_obj = *p;
    }
    template <class U> CXmlPtr(const CXmlPtr<U>& other) {
        if (other && T::Accepts(other.Object())) m_obj = T(other.Object());
    }
    template <class U> CXmlPtr& operator=(const CXmlPtr<U>& other) {
        m_obj = T();
        if (other && T::Accepts(other.Object())) m_obj = T(other.Object());
        return *this;
    }
    CXmlPtr& operator=(std::nullptr_t) {
        m_obj = T();
        return *this;
    }

    // Creates a document object for a DOM document program id ("Msxml2.DOMDocument.4.0").
    HRESULT CreateInstance(const char16_t* progId);
    void Release() { m_obj = T(); }

    T* operator->() const {
        if (!m_obj.IsValid()) throw _com_error(E_POINTER);
        return &m_obj;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return m_obj.IsValid(); }
    bool operator!() const { return !m_obj.IsValid(); }
    const T& Object() const { return m_obj; }
    // The interface pointer, for functions that take one; valid while this pointer lives and
    // refers to the same node.
    T* GetInterfacePtr() const { return m_obj.IsValid() ? &m_obj : nullptr; }
    operator T*() const { return GetInterfacePtr(); }
    template <class U> bool operator==(const CXmlPtr<U>& o) const { return m_obj.IsSame(o.Object()); }
    template <class U> bool operator!=(const CXmlPtr<U>& o) const { return !m_obj.IsSame(o.Object()); }
    bool operator==(std::nullptr_t) const { return !m_obj.IsValid(); }
    bool operator!=(std::nullptr_t) const { return m_obj.IsValid(); }

private:
    mutable T m_obj;
};

typedef CXmlPtr<IXMLDOMNode> IXMLDOMNodePtr;
typedef CXmlPtr<IXMLDOMElement> IXMLDOMElementPtr;
typedef CXmlPtr<IXMLDOMAttribute> IXMLDOMAttributePtr;
typedef CXmlPtr<IXMLDOMText> IXMLDOMTextPtr;
typedef CXmlPtr<IXMLDOMCDATASection> IXMLDOMCDATASectionPtr;
typedef CXmlPtr<IXMLDOMComment> IXMLDOMCommentPtr;
typedef CXmlPtr<IXMLDOMProcessingInstruction> IXMLDOMProcessingInstructionPtr;
typedef CXmlPtr<IXMLDOMDocument> IXMLDOMDocumentPtr;
typedef CXmlPtr<IXMLDOMDocument2> IXMLDOMDocument2Ptr;
typedef CXmlPtr<IXMLDOMNodeList> IXMLDOMNodeListPtr;
typedef CXmlPtr<IXMLDOMNamedNodeMap> IXMLDOMNamedNodeMapPtr;
typedef CXmlPtr<IXMLDOMParseError> IXMLDOMParseErrorPtr;

class IXMLDOMNode {
public:
    IXMLDOMNode() = default;
    IXMLDOMNode(std::shared_ptr<xmldom::CDocState> doc, _xmlNode* node)
        : m_doc(std::move(doc)), m_node(node) {}
    static bool Accepts(const IXMLDOMNode&) { return true; }

    // Qualified name ("fo:block", "xml:space"), or "#text", "#cdata-section", "#comment",
    // "#document"; a processing instruction's target.
    std::u16string nodeName() const;
    DOMNodeType nodeType() const;
    // Text, CDATA, comment and instruction content, attribute value; empty for other nodes.
    std::u16string nodeValue() const;
    void put_nodeValue(const char16_t* value);
    // The text of the node and its descendants run together; setting it on an element or a
    // document replaces all children with one text node.
    std::u16string text() const;
    void put_text(const char16_t* value);
    // The node written as XML text (UTF-16, nothing added between elements).
    std::u16string xml() const;
    std::u16string baseName() const;
    std::u16string prefix() const;
    std::u16string namespaceURI() const;

    IXMLDOMNodePtr parentNode() const;
    IXMLDOMNodePtr firstChild() const;
    IXMLDOMNodePtr lastChild() const;
    IXMLDOMNodePtr previousSibling() const;
    IXMLDOMNodePtr nextSibling() const;
    IXMLDOMNodeListPtr childNodes() const;
    VARIANT_BOOL hasChildNodes() const;
    // Attributes in document (or creation) order; null for anything but an element.
    IXMLDOMNamedNodeMapPtr attributes() const;
    IXMLDOMDocumentPtr ownerDocument() const;

    // Tree changes return the node inserted or removed. A node that belongs to another
    // document is moved there as a copy, and the copy is returned.
    IXMLDOMNodePtr appendChild(const IXMLDOMNodePtr& newChild);
    IXMLDOMNodePtr insertBefore(const IXMLDOMNodePtr& newChild, const IXMLDOMNodePtr& refChild = nullptr);
    IXMLDOMNodePtr removeChild(const IXMLDOMNodePtr& child);
    IXMLDOMNodePtr replaceChild(const IXMLDOMNodePtr& newChild, const IXMLDOMNodePtr& oldChild);
    IXMLDOMNodePtr cloneNode(VARIANT_BOOL deep) const;

    // XPath 1.0 with the document's "SelectionNamespaces" prefixes, from this node.
    IXMLDOMNodePtr selectSingleNode(const char16_t* xpath) const;
    IXMLDOMNodeListPtr selectNodes(const char16_t* xpath) const;

    // XSLT 1.0: this node (usually the document) through the stylesheet, which may be a
    // document or an element, also one removed from this document. Result as text.
    std::u16string transformNode(const IXMLDOMNodePtr& stylesheet) const;
    // The same, with the result tree put in place of the output document's tree (white space
    // dropped as a load of its text would drop it), without going through text. A result that
    // is no single-element document does not become a tree: FALSE, and its text in `text`.
    bool transformNodeToObject(const IXMLDOMNodePtr& stylesheet, IXMLDOMDocument& out,
                               std::u16string* text) const;
    // The same with a stylesheet element removed from its document and handed over: it is
    // compiled itself where that gives what its copy would, and `stylesheet` is then null. The
    // caller uses no node of it after.
    bool transformNodeToObjectTaking(IXMLDOMNodePtr& stylesheet, IXMLDOMDocument& out,
                                     std::u16string* text) const;

    // Wrapper plumbing.
    bool IsValid() const { return m_doc != nullptr; }
    bool IsSame(const IXMLDOMNode& o) const;
    _xmlNode* Raw() const;
    const std::shared_ptr<xmldom::CDocState>& State() const { return m_doc; }

protected:
    std::shared_ptr<xmldom::CDocState> m_doc;
    _xmlNode* m_node = nullptr; // null with a state: the document node itself

private:
    bool TransformToObject(IXMLDOMNodePtr& stylesheet, bool taken, IXMLDOMDocument& out,
                           std::u16string* text) const;
};

class IXMLDOMElement : public IXMLDOMNode {
public:
    IXMLDOMElement() = default;
    explicit IXMLDOMElement(const IXMLDOMNode& n) : IXMLDOMNode(n) {}
    static bool Accepts(const IXMLDOMNode& n) { return n.nodeType() == NODE_ELEMENT; }

    std::u16string tagName() const { return nodeName(); }
    // The attribute's value, or nothing when the element has no attribute of that name.
    std::optional<std::u16string> getAttribute(const char16_t* name) const;
    // Replaces the value of an attribute of that name in its place, else adds it at the end.
    // "xmlns" and "xmlns:p" declare namespaces.
    void setAttribute(const char16_t* name, const char16_t* value);
    void removeAttribute(const char16_t* name);
    IXMLDOMAttributePtr getAttributeNode(const char16_t* name) const;
    // Sets an attribute node made by createAttribute: it takes the place of an attribute of
    // the same name (which is returned), else it goes after the others.
    IXMLDOMAttributePtr setAttributeNode(const IXMLDOMAttributePtr& attr);
    // Descendant elements of that qualified name ("*" for all), in document order.
    IXMLDOMNodeListPtr getElementsByTagName(const char16_t* name) const;
};

class IXMLDOMAttribute : public IXMLDOMNode {
public:
    IXMLDOMAttribute() = default;
    explicit IXMLDOMAttribute(const IXMLDOMNode& n) : IXMLDOMNode(n) {}
    static bool Accepts(const IXMLDOMNode& n) { return n.nodeType() == NODE_ATTRIBUTE; }
    std::u16string name() const { return nodeName(); }
    std::u16string value() const { return nodeValue(); }
    void put_value(const char16_t* v) { put_nodeValue(v); }
};

class IXMLDOMText : public IXMLDOMNode {
public:
    IXMLDOMText() = default;
    explicit IXMLDOMText(const IXMLDOMNode& n) : IXMLDOMNode(n) {}
    static bool Accepts(const IXMLDOMNode& n) {
        DOMNodeType t = n.nodeType();
        return t == NODE_TEXT || t == NODE_CDATA_SECTION;
    }
    std::u16string data() const { return nodeValue(); }
    void put_data(const char16_t* v) { put_nodeValue(v); }
};

class IXMLDOMCDATASection : public IXMLDOMText {
public:
    IXMLDOMCDATASection() = default;
    explicit IXMLDOMCDATASection(const IXMLDOMNode& n) : IXMLDOMText(n) {}
    static bool Accepts(const IXMLDOMNode& n) { return n.nodeType() == NODE_CDATA_SECTION; }
};

class IXMLDOMComment : public IXMLDOMNode {
public:
    IXMLDOMComment() = default;
    explicit IXMLDOMComment(const IXMLDOMNode& n) : IXMLDOMNode(n) {}
    static bool Accepts(const IXMLDOMNode& n) { return n.nodeType() == NODE_COMMENT; }
    std::u16string data() const { return nodeValue(); }
};

class IXMLDOMProcessingInstruction : public IXMLDOMNode {
public:
    IXMLDOMProcessingInstruction() = default;
    explicit IXMLDOMProcessingInstruction(const IXMLDOMNode& n) : IXMLDOMNode(n) {}
    static bool Accepts(const IXMLDOMNode& n) { return n.nodeType() == NODE_PROCESSING_INSTRUCTION; }
    std::u16string target() const { return nodeName(); }
    std::u16string data() const { return nodeValue(); }
};

class IXMLDOMParseError {
public:
    IXMLDOMParseError() = default;
    static bool Accepts(const IXMLDOMParseError&) { return true; }
    bool IsValid() const { return m_valid; }
    bool IsSame(const IXMLDOMParseError&) const { return false; }

    // 0 after a successful load; a failure code (negative as an HRESULT) otherwise.
    LONG errorCode() const { return m_code; }
    // 1-based line and position within the line (in UTF-16 units) where the error was found.
    LONG line() const { return m_line; }
    LONG linepos() const { return m_linepos; }
    LONG filepos() const { return m_filepos; }
    std::u16string reason() const { return m_reason; }
    std::u16string srcText() const { return m_srcText; }
    std::u16string url() const { return m_url; }

    bool m_valid = false;
    LONG m_code = 0, m_line = 0, m_linepos = 0, m_filepos = 0;
    std::u16string m_reason, m_srcText, m_url;
};

class IXMLDOMNodeList {
public:
    IXMLDOMNodeList() = default;
    explicit IXMLDOMNodeList(std::vector<IXMLDOMNodePtr> items)
        : m_items(std::make_shared<std::vector<IXMLDOMNodePtr>>(std::move(items))) {}
    static bool Accepts(const IXMLDOMNodeList&) { return true; }
    bool IsValid() const { return m_items != nullptr; }
    bool IsSame(const IXMLDOMNodeList& o) const { return m_items == o.m_items; }

    LONG length() const { return (LONG)m_items->size(); }
    // Null for an index outside the list.
    IXMLDOMNodePtr item(LONG index) const;
    // The next node of the walk, null at the end.
    IXMLDOMNodePtr nextNode();
    void reset() { m_next = 0; }

protected:
    std::shared_ptr<std::vector<IXMLDOMNodePtr>> m_items;
    size_t m_next = 0;
};

class IXMLDOMNamedNodeMap : public IXMLDOMNodeList {
public:
    IXMLDOMNamedNodeMap() = default;
    explicit IXMLDOMNamedNodeMap(std::vector<IXMLDOMNodePtr> items) : IXMLDOMNodeList(std::move(items)) {}
    static bool Accepts(const IXMLDOMNamedNodeMap&) { return true; }
    IXMLDOMNodePtr getNamedItem(const char16_t* name) const;
};

class IXMLDOMDocument : public IXMLDOMNode {
public:
    IXMLDOMDocument() = default;
    explicit IXMLDOMDocument(const IXMLDOMNode& n) : IXMLDOMNode(n.State(), nullptr) {}
    static bool Accepts(const IXMLDOMNode& n) { return n.nodeType() == NODE_DOCUMENT; }
    // A new empty document object.
    static IXMLDOMDocument Create();

    // Loading replaces the document's content; on failure the document is left empty and
    // parseError tells why. White-space-only text is dropped unless preserveWhiteSpace is on
    // or xml:space="preserve" applies.
    VARIANT_BOOL load(const char16_t* path);
    // In-memory text: the encoding named by its declaration is ignored.
    VARIANT_BOOL loadXML(const char16_t* text);
    // Writes the file in the encoding the declaration names ("UTF-16": little endian with a
    // byte-order mark; "Shift-JIS": code page 932; none: UTF-8), replacing it atomically.
    void save(const char16_t* path);
    IXMLDOMParseErrorPtr parseError() const;

    IXMLDOMElementPtr documentElement() const;
    IXMLDOMElementPtr createElement(const char16_t* tagName);
    IXMLDOMAttributePtr createAttribute(const char16_t* name);
    IXMLDOMTextPtr createTextNode(const char16_t* data);
    IXMLDOMCDATASectionPtr createCDATASection(const char16_t* data);
    IXMLDOMCommentPtr createComment(const char16_t* data);
    IXMLDOMProcessingInstructionPtr createProcessingInstruction(const char16_t* target, const char16_t* data);
    // An element or attribute in a namespace, or any other kind of node by type.
    IXMLDOMNodePtr createNode(DOMNodeType type, const char16_t* name, const char16_t* namespaceURI);
    IXMLDOMNodeListPtr getElementsByTagName(const char16_t* name) const;

    VARIANT_BOOL async() const;
    void put_async(VARIANT_BOOL v);
    VARIANT_BOOL preserveWhiteSpace() const;
    void put_preserveWhiteSpace(VARIANT_BOOL v);
    void put_validateOnParse(VARIANT_BOOL v);
    void put_resolveExternals(VARIANT_BOOL v);
    // "SelectionLanguage" ("XPath"), "SelectionNamespaces" ("xmlns:p='uri' ..."); others are kept.
    void setProperty(const char16_t* name, const char16_t* value);
    std::u16string getProperty(const char16_t* name) const;
};

class IXMLDOMDocument2 : public IXMLDOMDocument {
public:
    IXMLDOMDocument2() = default;
    explicit IXMLDOMDocument2(const IXMLDOMNode& n) : IXMLDOMDocument(n) {}
    explicit IXMLDOMDocument2(const IXMLDOMDocument& d)
        : IXMLDOMDocument(static_cast<const IXMLDOMNode&>(d)) {}
};

// The program ids that name a DOM document.
bool IsXmlDocumentProgId(const char16_t* progId);

// Bounds of one transformNode: a stylesheet comes with the document and may be hostile. Past any
// bound the transformation stops and transformNode throws `_com_error(E_ABORT)` whose description
// names the bound (other failures of the transformation are E_FAIL); nothing else changes.
// Memory counts what the XML libraries hold beyond what they held when the transformation started.
#ifndef E_ABORT
#define E_ABORT ((HRESULT)0x80004004L)
#endif
struct XsltLimits {
    double seconds = 20;
    size_t bytes = (size_t)512 << 20;
    unsigned long xpathSteps = 200000000; // XPath evaluation steps, all expressions together
    int templateDepth = 1000;             // nested template calls
};
XsltLimits GetXsltLimits();
void SetXsltLimits(const XsltLimits& limits);

template <class T> HRESULT CXmlPtr<T>::CreateInstance(const char16_t* progId) {
    m_obj = T();
    if (!IsXmlDocumentProgId(progId)) return REGDB_E_CLASSNOTREG;
    if constexpr (std::is_base_of<IXMLDOMNode, T>::value) {
        IXMLDOMDocument d = IXMLDOMDocument::Create();
        if (!T::Accepts(d)) return E_NOINTERFACE;
        m_obj = T(static_cast<const IXMLDOMNode&>(d));
        return S_OK;
    }
    return E_FAIL;
}
