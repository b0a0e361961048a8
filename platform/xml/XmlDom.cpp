/*
 * Gives libxml2 trees the interface of the MSXML document object model. A handle pairs a shared
 * CDocState with a raw node pointer, where a null pointer stands for the state's current document.
 * Nodes that are created or taken out of a tree are recorded in the state and not freed, so
 * handles to them stay usable until the state's destructor frees whatever still has no parent.
 * Prefixed names created before their prefix is in scope keep the whole "p:name" as their name,
 * and inserting or declaring binds them later. Text crosses the interface as UTF-16 and is held as
 * UTF-8.
 */
#include "platform/xml/XmlDom.h"
#include "platform/xml/XmlState.h"

#include <libxml/tree.h>
#include <libxml/xmlstring.h>

#include <algorithm>
#include <cstring>

using namespace xmldom;

namespace xmldom {

// The document pointer stays null when libxml2 cannot allocate; IXMLDOMDocument::Create checks for
// that, as nothing is reported here.
CDocState::CDocState() {
    doc = xmlNewDoc(BAD_CAST "1.0");
}

CDocState::~CDocState() {
    // Parentless nodes first: their names and namespace records may live in the trees below.
    // The roots are all found before any is freed, as freeing one frees what hangs below it.
    std::vector<xmlNodePtr> roots;
    // A recorded node that was inserted again has a parent and is freed with its tree, so only
    // nodes still parentless count as roots.
    for (xmlNodePtr n : detached)
        if (!n->parent) roots.push_back(n);
    std::sort(roots.begin(), roots.end());
    // A node that was removed, inserted and removed again can be recorded twice. Sorting brings
    // equal pointers together so that each root is freed once.
    roots.erase(std::unique(roots.begin(), roots.end()), roots.end());
    for (xmlNodePtr n : roots) {
        if (n->type == XML_ATTRIBUTE_NODE)
            xmlFreeProp((xmlAttrPtr)n);
        else
            xmlFreeNode(n);
    }
    // These records were cut out of their elements by removeAttribute, so no tree frees them. They
    // go after the detached nodes, which may still point at them.
    for (xmlNsPtr ns : retiredNs) xmlFreeNs(ns);
    for (xmlDocPtr d : retired) xmlFreeDoc(d);
    if (doc) xmlFreeDoc(doc);
}

// The old document is kept until the destructor runs, because handles given out earlier may still
// point into it. A null argument leaves the state with a new empty document.
void CDocState::Replace(xmlDocPtr fresh) {
    if (doc) retired.push_back(doc);
    doc = fresh ? fresh : xmlNewDoc(BAD_CAST "1.0");
}

// Builds the name as it is written in markup. A bound node with prefix "w" and name "p" gives
// "w:p"; an unbound one made by createElement holds "w:p" as its whole name and gives the same
// result. A node in a default namespace has no prefix and gives the bare name.
std::string QName(xmlNodePtr n) {
    xmlNsPtr ns = nullptr;
    if (n->type == XML_ELEMENT_NODE)
        ns = n->ns;
    else if (n->type == XML_ATTRIBUTE_NODE)
        ns = ((xmlAttrPtr)n)->ns;
    std::string s;
    if (ns && ns->prefix) {
        s = (const char*)ns->prefix;
        s += ':';
    }
    if (n->name) s += (const char*)n->name;
    return s;
}

} // namespace xmldom

namespace {

// The current document is wrapped with a null node, so that such a handle follows the state when
// Replace puts another document in its place. Other nodes are wrapped by their own pointer, and a
// null node gives a null handle.
IXMLDOMNodePtr Wrap(const std::shared_ptr<CDocState>& st, xmlNodePtr n) {
    if (!n) return nullptr;
    if (n == (xmlNodePtr)st->doc) return IXMLDOMNodePtr(IXMLDOMNode(st, nullptr));
    return IXMLDOMNodePtr(IXMLDOMNode(st, n));
}

bool IsDocument(xmlNodePtr n) {
    return n->type == XML_DOCUMENT_NODE || n->type == XML_HTML_DOCUMENT_NODE;
}

bool CanHaveChildren(xmlNodePtr n) {
    return n->type == XML_ELEMENT_NODE || IsDocument(n) || n->type == XML_DOCUMENT_FRAG_NODE;
}

// An attribute's value is a list of child nodes. One text child is read directly; a longer list,
// or one with entity references, is joined by xmlNodeGetContent, whose string has to be freed
// here. No children means an empty value.
std::string AttrValue(xmlAttrPtr a) {
    xmlNodePtr c = a->children;
    if (!c) return std::string();
    if (!c->next && c->type == XML_TEXT_NODE && c->content) return (const char*)c->content;
    xmlChar* v = xmlNodeGetContent((xmlNodePtr)a);
    std::string s = v ? (const char*)v : "";
    xmlFree(v);
    return s;
}

// Sets the raw value: no entity references are read out of it.
void SetAttrValue(xmlAttrPtr a, const std::string& v) {
    // The old value nodes can be freed at once because firstChild and childNodes never hand out an
    // attribute's children.
    if (a->children) xmlFreeNodeList(a->children);
    // Cleared before the allocation below, so that a failure leaves an attribute with an empty
    // value and not with pointers to freed nodes.
    a->children = a->last = nullptr;
    xmlNodePtr t = xmlNewDocText(a->doc, BAD_CAST v.c_str());
    if (!t) Fail(E_OUTOFMEMORY, "out of memory");
    t->parent = (xmlNodePtr)a;
    a->children = a->last = t;
}

// Compares names as written, prefix included, and not by namespace URI: two prefixes bound to one
// URI name two different attributes here.
xmlAttrPtr FindAttr(xmlNodePtr el, const std::string& qname) {
    for (xmlAttrPtr a = el->properties; a; a = a->next)
        if (QName((xmlNodePtr)a) == qname) return a;
    return nullptr;
}

// "xmlns" gives the empty prefix, "xmlns:p" gives "p"; false for any other name.
bool NamespaceDeclName(const std::string& name, std::string& prefix) {
    if (name == "xmlns") {
        prefix.clear();
        return true;
    }
    // The length test turns away a bare "xmlns:", which is exactly 6 characters long and has no
    // prefix after the colon.
    if (name.compare(0, 6, "xmlns:") == 0 && name.size() > 6) {
        prefix = name.substr(6);
        return true;
    }
    return false;
}

// Looks only at the declarations made on this element, not at those of its ancestors. The default
// namespace has a null prefix in libxml2 and is matched by the empty string.
xmlNsPtr FindNsDef(xmlNodePtr el, const std::string& prefix) {
    for (xmlNsPtr ns = el->nsDef; ns; ns = ns->next) {
        const char* p = ns->prefix ? (const char*)ns->prefix : "";
        if (prefix == p) return ns;
    }
    return nullptr;
}

// Splits at the first colon and needs text on both sides. For "w:p" the colon is at 1 and the size
// is 3, giving "w" and "p"; "w:" fails as 1 + 1 reaches the size 2, and ":p" fails on position 0.
// On false the outputs are left as they were.
bool SplitQName(const std::string& q, std::string& prefix, std::string& local) {
    size_t c = q.find(':');
    if (c == std::string::npos || c == 0 || c + 1 >= q.size()) return false;
    prefix = q.substr(0, c);
    local = q.substr(c + 1);
    return true;
}

// Binds prefixed names made by createElement / createAttribute to the namespaces that their
// new ancestors declare.
void ResolvePrefixes(CDocState& st, xmlNodePtr root) {
    // The count of unresolved names serves to skip the walk when nothing waits. The walk below
    // goes through the subtree in document order without recursion, so deep trees cost no stack. A
    // name whose prefix is not in scope yet is left whole.
    if (st.unresolved == 0 || root->type != XML_ELEMENT_NODE) return;
    std::string prefix, local;
    xmlNodePtr n = root;
    while (n) {
        if (n->type == XML_ELEMENT_NODE) {
            if (!n->ns && SplitQName((const char*)n->name, prefix, local)) {
                xmlNsPtr ns = xmlSearchNs(n->doc, n, BAD_CAST prefix.c_str());
                if (ns) {
                    // With "w" in scope, "w:p" becomes the name "p" plus a pointer to the record
                    // of "w". QName therefore reads the same before and after.
                    xmlNodeSetName(n, BAD_CAST local.c_str());
                    n->ns = ns;
                    // The test keeps the count from wrapping below zero: insertBefore may set it
                    // to 1 for a copied subtree that holds several waiting names.
                    if (st.unresolved) --st.unresolved;
                }
            }
            for (xmlAttrPtr a = n->properties; a; a = a->next) {
                if (!a->ns && SplitQName((const char*)a->name, prefix, local)) {
                    xmlNsPtr ns = xmlSearchNs(n->doc, n, BAD_CAST prefix.c_str());
                    if (ns) {
                        xmlNodeSetName((xmlNodePtr)a, BAD_CAST local.c_str());
                        a->ns = ns;
                    }
                }
            }
        }
        // Only elements are entered. The children of an entity reference belong to its declaration
        // and must not be renamed from here.
        if (n->children && n->type == XML_ELEMENT_NODE) {
            n = n->children;
            continue;
        }
        while (n != root && !n->next) n = n->parent;
        // Climbing stops at the root, so the root's own siblings are left alone.
        if (n == root) break;
        n = n->next;
    }
}

// Splices the child in by hand, before ref or at the end when ref is null. xmlAddChild may merge a
// text node into neighbouring text and free it, which would leave a handle to it dangling; here
// the node itself stays in the tree. The child must already be unlinked and belong to the parent's
// document, and ref must be a child of that parent.
void Link(xmlNodePtr parent, xmlNodePtr child, xmlNodePtr ref) {
    child->parent = parent;
    if (ref) {
        child->next = ref;
        child->prev = ref->prev;
        if (ref->prev)
            ref->prev->next = child;
        else
            parent->children = child;
        ref->prev = child;
    } else {
        child->next = nullptr;
        child->prev = parent->last;
        if (parent->last)
            parent->last->next = child;
        else
            parent->children = child;
        parent->last = child;
    }
}

// Takes the node out of its tree and hands it to the state, so handles to it remain usable and the
// destructor frees it if it is not inserted again.
void Unlink(CDocState& st, xmlNodePtr n) {
    if (n->type == XML_ATTRIBUTE_NODE) {
        xmlNodePtr el = n->parent;
        if (el) {
            // Attributes hang on the element's property list and not among its children, so
            // removing the first one has to move el->properties.
            xmlAttrPtr a = (xmlAttrPtr)n;
            if (a->prev)
                a->prev->next = a->next;
            else
                el->properties = a->next;
            if (a->next) a->next->prev = a->prev;
        }
        n->parent = n->next = n->prev = nullptr;
    } else {
        xmlUnlinkNode(n);
    }
    // Recorded in both cases; a node left out of this record would have no owner once it is out of
    // the tree.
    st.Detached(n);
}

xmlDocPtr DocOf(const IXMLDOMNode& n) {
    return n.State()->doc;
}

// Joins the text and CDATA content of n and of everything below it in document order; comments and
// processing instructions add nothing. An element a holding "x", an element b with "y", and then
// "z" gives "xyz".
void AppendText(std::string& out, xmlNodePtr n) {
    for (xmlNodePtr c = n; c;) {
        if ((c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) && c->content)
            out += (const char*)c->content;
        if (c->children && (c->type == XML_ELEMENT_NODE || c->type == XML_ENTITY_REF_NODE ||
                            c->type == XML_DOCUMENT_FRAG_NODE || IsDocument(c))) {
            if (c->type == XML_ENTITY_REF_NODE) {
                // Children of an entity reference belong to the entity declaration.
                xmlChar* v = xmlNodeGetContent(c);
                if (v) out += (const char*)v;
                xmlFree(v);
            } else {
                c = c->children;
                continue;
            }
        }
        while (c != n && !c->next) c = c->parent;
        // Tested before moving to the next node, so the siblings of n are not read into the
        // result.
        if (c == n) break;
        c = c->next;
    }
}

} // namespace

// ---- IXMLDOMNode ----

_xmlNode* IXMLDOMNode::Raw() const {
    // An empty handle throws E_POINTER here, which makes this the common check of the members that
    // start with Raw().
    if (!m_doc) throw _com_error(E_POINTER);
    return m_node ? m_node : (xmlNodePtr)m_doc->doc;
}

bool IXMLDOMNode::IsSame(const IXMLDOMNode& o) const {
    // Settled before Raw(), which would throw on an empty handle: two empty handles are the same,
    // an empty and a filled one are not. Otherwise the node pointers decide, however many handles
    // were made for the node.
    if (!IsValid() || !o.IsValid()) return IsValid() == o.IsValid();
    return Raw() == o.Raw();
}

DOMNodeType IXMLDOMNode::nodeType() const {
    // An empty handle answers NODE_INVALID here instead of throwing, unlike the members that go
    // straight to Raw().
    if (!m_doc) return NODE_INVALID;
    switch (Raw()->type) {
    case XML_ELEMENT_NODE:
        return NODE_ELEMENT;
    case XML_ATTRIBUTE_NODE:
        return NODE_ATTRIBUTE;
    case XML_TEXT_NODE:
        return NODE_TEXT;
    case XML_CDATA_SECTION_NODE:
        return NODE_CDATA_SECTION;
    case XML_ENTITY_REF_NODE:
        return NODE_ENTITY_REFERENCE;
    case XML_ENTITY_NODE:
        return NODE_ENTITY;
    case XML_PI_NODE:
        return NODE_PROCESSING_INSTRUCTION;
    case XML_COMMENT_NODE:
        return NODE_COMMENT;
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE:
        return NODE_DOCUMENT;
    case XML_DOCUMENT_TYPE_NODE:
    case XML_DTD_NODE:
        return NODE_DOCUMENT_TYPE;
    case XML_DOCUMENT_FRAG_NODE:
        return NODE_DOCUMENT_FRAGMENT;
    case XML_NOTATION_NODE:
        return NODE_NOTATION;
    default:
        return NODE_INVALID;
    }
}

std::u16string IXMLDOMNode::nodeName() const {
    xmlNodePtr n = Raw();
    switch (n->type) {
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE: {
        std::string q = QName(n);
        return ToUtf16(q.data(), q.size());
    }
    case XML_TEXT_NODE:
        return u"#text";
    case XML_CDATA_SECTION_NODE:
        return u"#cdata-section";
    case XML_COMMENT_NODE:
        return u"#comment";
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE:
        return u"#document";
    case XML_DOCUMENT_FRAG_NODE:
        return u"#document-fragment";
    default:
        // Covers the remaining types, which use the name libxml2 stores; for a processing
        // instruction that is its target.
        return ToUtf16(n->name);
    }
}

std::u16string IXMLDOMNode::nodeValue() const {
    xmlNodePtr n = Raw();
    switch (n->type) {
    case XML_ATTRIBUTE_NODE: {
        std::string v = AttrValue((xmlAttrPtr)n);
        return ToUtf16(v.data(), v.size());
    }
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
        return ToUtf16(n->content);
    default:
        // Elements, documents and fragments have no value of their own and give an empty string,
        // which cannot be told from an empty text node by the result alone.
        return std::u16string();
    }
}

void IXMLDOMNode::put_nodeValue(const char16_t* value) {
    xmlNodePtr n = Raw();
    std::string v = ToUtf8(value);
    switch (n->type) {
    case XML_ATTRIBUTE_NODE:
        // xmlNodeSetContent would read entity references out of an attribute's new value, so
        // attributes take the raw path of SetAttrValue. For the types below it stores the string
        // as it is.
        SetAttrValue((xmlAttrPtr)n, v);
        return;
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
        xmlNodeSetContent(n, BAD_CAST v.c_str());
        return;
    default:
        Fail(E_FAIL, "This operation cannot be performed with a node of this type.");
    }
}

std::u16string IXMLDOMNode::text() const {
    xmlNodePtr n = Raw();
    std::string s;
    if (n->type == XML_ATTRIBUTE_NODE)
        s = AttrValue((xmlAttrPtr)n);
    else if (n->type == XML_COMMENT_NODE || n->type == XML_PI_NODE) {
        if (n->content) s = (const char*)n->content;
    } else
        AppendText(s, n);
    return ToUtf16(s.data(), s.size());
}

// On an element or fragment, all children are replaced by one text node. The other types pass to
// put_nodeValue, except documents, which are refused. The old children are unlinked and not freed,
// as handles to them may exist.
void IXMLDOMNode::put_text(const char16_t* value) {
    xmlNodePtr n = Raw();
    if (n->type != XML_ELEMENT_NODE && n->type != XML_DOCUMENT_FRAG_NODE) {
        if (IsDocument(n)) Fail(E_FAIL, "This operation cannot be performed with a node of type DOCUMENT.");
        put_nodeValue(value);
        return;
    }
    while (n->children) Unlink(*m_doc, n->children);
    std::string v = ToUtf8(value);
    // Empty text leaves the node without children instead of adding an empty text node, so
    // hasChildNodes is then false.
    if (v.empty()) return;
    xmlNodePtr t = xmlNewDocText(n->doc, BAD_CAST v.c_str());
    if (!t) Fail(E_OUTOFMEMORY, "out of memory");
    Link(n, t, nullptr);
}

std::u16string IXMLDOMNode::xml() const {
    std::u16string out;
    WriteXml(out, Raw(), CTarget::Unicode);
    return out;
}

// A bound node already stores just the local part, while an unbound one still stores "w:p" and has
// to be split. Both give "p".
std::u16string IXMLDOMNode::baseName() const {
    xmlNodePtr n = Raw();
    if (n->type == XML_ELEMENT_NODE || n->type == XML_ATTRIBUTE_NODE || n->type == XML_PI_NODE) {
        std::string prefix, local, q = (const char*)n->name;
        if (SplitQName(q, prefix, local)) return ToUtf16(local.data(), local.size());
        return ToUtf16(q.data(), q.size());
    }
    return std::u16string();
}

// Derived from the lengths of the two names, so it works for bound and unbound nodes alike. For
// "w:p" and "p", 3 is greater than 1 + 1 and the first 3 - 1 - 1 = 1 characters give "w"; for a
// plain "p", 1 is not greater than 2 and the result is empty.
std::u16string IXMLDOMNode::prefix() const {
    std::u16string name = nodeName(), base = baseName();
    if (name.size() > base.size() + 1 && (nodeType() == NODE_ELEMENT || nodeType() == NODE_ATTRIBUTE))
        return name.substr(0, name.size() - base.size() - 1);
    return std::u16string();
}

// A name whose prefix has not been bound yet has no namespace record and gives an empty string,
// even though prefix() already reports its prefix.
std::u16string IXMLDOMNode::namespaceURI() const {
    xmlNodePtr n = Raw();
    xmlNsPtr ns = nullptr;
    if (n->type == XML_ELEMENT_NODE) ns = n->ns;
    if (n->type == XML_ATTRIBUTE_NODE) ns = ((xmlAttrPtr)n)->ns;
    return ns ? ToUtf16(ns->href) : std::u16string();
}

IXMLDOMNodePtr IXMLDOMNode::parentNode() const {
    xmlNodePtr n = Raw();
    // libxml2 keeps the owning element in an attribute's parent field, but in the DOM an attribute
    // has no parent.
    if (n->type == XML_ATTRIBUTE_NODE) return nullptr;
    return Wrap(m_doc, n->parent);
}

IXMLDOMNodePtr IXMLDOMNode::firstChild() const {
    xmlNodePtr n = Raw();
    // An attribute's value nodes stay hidden, and an entity reference's child pointer leads into
    // the declaration, which is not part of this tree.
    if (n->type == XML_ATTRIBUTE_NODE || n->type == XML_ENTITY_REF_NODE) return nullptr;
    return Wrap(m_doc, n->children);
}

IXMLDOMNodePtr IXMLDOMNode::lastChild() const {
    xmlNodePtr n = Raw();
    if (n->type == XML_ATTRIBUTE_NODE || n->type == XML_ENTITY_REF_NODE) return nullptr;
    return Wrap(m_doc, n->last);
}

IXMLDOMNodePtr IXMLDOMNode::previousSibling() const {
    xmlNodePtr n = Raw();
    // For an attribute these links lead to the element's other attributes, which are not siblings
    // in the DOM.
    if (n->type == XML_ATTRIBUTE_NODE || IsDocument(n)) return nullptr;
    return Wrap(m_doc, n->prev);
}

IXMLDOMNodePtr IXMLDOMNode::nextSibling() const {
    xmlNodePtr n = Raw();
    if (n->type == XML_ATTRIBUTE_NODE || IsDocument(n)) return nullptr;
    return Wrap(m_doc, n->next);
}

// The list is filled at the time of the call; nodes inserted or removed afterwards do not change
// it. That makes it usable for loops that alter the tree as they go.
IXMLDOMNodeListPtr IXMLDOMNode::childNodes() const {
    xmlNodePtr n = Raw();
    std::vector<IXMLDOMNodePtr> items;
    if (n->type != XML_ATTRIBUTE_NODE && n->type != XML_ENTITY_REF_NODE)
        for (xmlNodePtr c = n->children; c; c = c->next) items.push_back(Wrap(m_doc, c));
    return IXMLDOMNodeListPtr(IXMLDOMNodeList(std::move(items)));
}

VARIANT_BOOL IXMLDOMNode::hasChildNodes() const {
    xmlNodePtr n = Raw();
    if (n->type == XML_ATTRIBUTE_NODE || n->type == XML_ENTITY_REF_NODE) return VARIANT_FALSE;
    return n->children ? VARIANT_TRUE : VARIANT_FALSE;
}

// Namespace declarations are kept in nsDef and not in the property list, so they do not appear in
// this map although getAttribute can read them. Nodes other than elements give null.
IXMLDOMNamedNodeMapPtr IXMLDOMNode::attributes() const {
    xmlNodePtr n = Raw();
    if (n->type != XML_ELEMENT_NODE) return nullptr;
    std::vector<IXMLDOMNodePtr> items;
    for (xmlAttrPtr a = n->properties; a; a = a->next) items.push_back(Wrap(m_doc, (xmlNodePtr)a));
    return IXMLDOMNamedNodeMapPtr(IXMLDOMNamedNodeMap(std::move(items)));
}

IXMLDOMDocumentPtr IXMLDOMNode::ownerDocument() const {
    if (IsDocument(Raw())) return nullptr;
    // The null node makes this a handle to whatever document the state holds, as in Wrap.
    return IXMLDOMDocumentPtr(IXMLDOMDocument(IXMLDOMNode(m_doc, nullptr)));
}

IXMLDOMNodePtr IXMLDOMNode::appendChild(const IXMLDOMNodePtr& newChild) {
    return insertBefore(newChild, nullptr);
}

// Moves or copies newChild to the place before refChild, or to the end when refChild is null. The
// checks and the copy come before any unlinking, so a refused insertion leaves both trees as they
// were. Callers should go on with the returned handle, which for a node of another document is not
// the one passed in.
IXMLDOMNodePtr IXMLDOMNode::insertBefore(const IXMLDOMNodePtr& newChild, const IXMLDOMNodePtr& refChild) {
    xmlNodePtr parent = Raw();
    if (!newChild) Fail(E_INVALIDARG, "The new child is null.");
    if (!CanHaveChildren(parent)) Fail(E_FAIL, "This node cannot have children.");
    xmlNodePtr child = newChild.Object().Raw();
    if (child->type == XML_ATTRIBUTE_NODE || IsDocument(child) || child->type == XML_DTD_NODE)
        Fail(E_INVALIDARG, "This node cannot be inserted here.");
    xmlNodePtr ref = refChild ? refChild.Object().Raw() : nullptr;
    if (ref && ref->parent != parent) Fail(E_INVALIDARG, "The reference node is not a child of this node.");
    // Inserting a node before itself changes nothing. Going on would unlink the very node that
    // marks the place.
    if (child == ref) return newChild;
    // The walk starts at the parent itself, so it refuses both a node put into itself and one put
    // below its own descendant. Either would turn the tree into a cycle.
    for (xmlNodePtr p = parent; p; p = p->parent)
        if (p == child) Fail(E_FAIL, "A node cannot be inserted below itself.");
    if (IsDocument(parent)) {
        if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE)
            Fail(E_FAIL, "Text cannot be inserted at the top level of a document.");
        if (child->type == XML_ELEMENT_NODE) {
            xmlNodePtr root = xmlDocGetRootElement((xmlDocPtr)parent);
            // The present root passes when it is only being moved within the document, for
            // instance behind a comment.
            if (root && root != child)
                Fail(E_FAIL, "Only one top level element is allowed in an XML document.");
        }
    }
    const std::shared_ptr<CDocState>& st = m_doc;
    bool copied = false;
    if (child->doc != parent->doc) {
        // Another document's node: it moves here as a copy.
        xmlNodePtr copy = xmlDocCopyNode(child, parent->doc, 1);
        if (!copy) Fail(E_OUTOFMEMORY, "out of memory");
        // The original is taken out of its tree but stays with its own state, and the caller's old
        // handle still points at it. Only the copy belongs to this document.
        if (child->parent) Unlink(*newChild.Object().State(), child);
        child = copy;
        copied = true;
    } else if (child->parent) {
        // No entry in the detached record is needed, since the node gets its new parent straight
        // away.
        xmlUnlinkNode(child);
    }
    Link(parent, child, ref);
    // The count of waiting names belongs to a state and does not travel with a copy. It is raised
    // to at least 1 so that ResolvePrefixes walks the copied subtree instead of returning at once.
    if (copied && st->unresolved == 0) st->unresolved = 1;
    ResolvePrefixes(*st, child);
    return Wrap(st, child);
}

// The removed node stays with the state and can be inserted again through the returned handle,
// which is the one passed in.
IXMLDOMNodePtr IXMLDOMNode::removeChild(const IXMLDOMNodePtr& child) {
    xmlNodePtr parent = Raw();
    if (!child) Fail(E_INVALIDARG, "The child is null.");
    xmlNodePtr c = child.Object().Raw();
    if (c->parent != parent || c->type == XML_ATTRIBUTE_NODE)
        Fail(E_INVALIDARG, "The node is not a child of this node.");
    Unlink(*m_doc, c);
    return child;
}

IXMLDOMNodePtr IXMLDOMNode::replaceChild(const IXMLDOMNodePtr& newChild, const IXMLDOMNodePtr& oldChild) {
    xmlNodePtr parent = Raw();
    if (!oldChild || oldChild.Object().Raw()->parent != parent)
        Fail(E_INVALIDARG, "The node is not a child of this node.");
    // With equal handles insertBefore would leave the node where it is, and removeChild would then
    // take it out.
    if (newChild == oldChild) return oldChild;
    // Inserted first because the old child marks the place. A refused new child fails here, before
    // anything has been removed.
    insertBefore(newChild, oldChild);
    return removeChild(oldChild);
}

IXMLDOMNodePtr IXMLDOMNode::cloneNode(VARIANT_BOOL deep) const {
    xmlNodePtr n = Raw();
    if (IsDocument(n)) {
        // A cloned document gets a state of its own, so the clone's life does not depend on this
        // one. The settings for selecting nodes go along with it.
        IXMLDOMDocument d = IXMLDOMDocument::Create();
        CDocState& ds = *d.State();
        xmlDocPtr copy = xmlCopyDoc((xmlDocPtr)n, deep ? 1 : 0);
        if (!copy) Fail(E_OUTOFMEMORY, "out of memory");
        // Create has already made an empty document; it is freed before the copy takes its place.
        xmlFreeDoc(ds.doc);
        ds.doc = copy;
        ds.preserveWhiteSpace = m_doc->preserveWhiteSpace;
        ds.selectionLanguage = m_doc->selectionLanguage;
        ds.selectionNamespaces = m_doc->selectionNamespaces;
        ds.namespaces = m_doc->namespaces;
        return IXMLDOMNodePtr(d);
    }
    xmlNodePtr copy;
    if (n->type == XML_ATTRIBUTE_NODE) {
        xmlAttrPtr a = xmlNewDocProp(n->doc, n->name, nullptr);
        if (!a) Fail(E_OUTOFMEMORY, "out of memory");
        // The clone points at the same namespace record as the original. Both belong to this
        // state, whose destructor frees parentless nodes before the trees that hold such records.
        a->ns = ((xmlAttrPtr)n)->ns;
        SetAttrValue(a, AttrValue((xmlAttrPtr)n));
        copy = (xmlNodePtr)a;
    } else {
        // The value 2 asks libxml2 for the attributes and namespaces but not the children, so a
        // shallow clone of an element keeps its attributes.
        copy = xmlDocCopyNode(n, n->doc, deep ? 1 : 2);
        if (!copy) Fail(E_OUTOFMEMORY, "out of memory");
    }
    m_doc->Detached(copy);
    return Wrap(m_doc, copy);
}

// ---- IXMLDOMElement ----

std::optional<std::u16string> IXMLDOMElement::getAttribute(const char16_t* name) const {
    xmlNodePtr el = Raw();
    std::string q = ToUtf8(name), prefix;
    // Declarations are looked up among the element's namespace records, as they are not in its
    // property list. An absent name gives no value at all, which is distinct from an attribute set
    // to the empty string.
    if (NamespaceDeclName(q, prefix)) {
        if (xmlNsPtr ns = FindNsDef(el, prefix)) return ToUtf16(ns->href);
        return std::nullopt;
    }
    xmlAttrPtr a = FindAttr(el, q);
    if (!a) return std::nullopt;
    std::string v = AttrValue(a);
    return ToUtf16(v.data(), v.size());
}

void IXMLDOMElement::setAttribute(const char16_t* name, const char16_t* value) {
    xmlNodePtr el = Raw();
    std::string q = ToUtf8(name), v = ToUtf8(value), prefix, local;
    if (q.empty() || xmlValidateQName(BAD_CAST q.c_str(), 0) != 0) Fail(E_FAIL, "Invalid attribute name.");
    if (NamespaceDeclName(q, prefix)) {
        if (xmlNsPtr ns = FindNsDef(el, prefix)) {
            xmlFree((xmlChar*)ns->href);
            // The record is changed in place, so every node bound to it reports the new URI at
            // once.
            ns->href = xmlStrdup(BAD_CAST v.c_str());
        } else if (!xmlNewNs(el, BAD_CAST v.c_str(), prefix.empty() ? nullptr : BAD_CAST prefix.c_str())) {
            Fail(E_FAIL, "Invalid namespace declaration.");
        }
        // The new declaration may bring into scope a prefix that names in this element or below it
        // were waiting for.
        ResolvePrefixes(*m_doc, el);
        return;
    }
    // xmlNewNsProp adds an attribute without looking for one of the same name; this search keeps
    // names unique on the element.
    if (xmlAttrPtr a = FindAttr(el, q)) {
        SetAttrValue(a, v);
        return;
    }
    xmlAttrPtr a = nullptr;
    if (SplitQName(q, prefix, local)) {
        // With the prefix in scope, the attribute is stored under its local name with the
        // namespace record. Otherwise the next step stores the whole "p:a" without a namespace,
        // and FindAttr finds it under the same name either way.
        if (xmlNsPtr ns = xmlSearchNs(el->doc, el, BAD_CAST prefix.c_str()))
            a = xmlNewNsProp(el, ns, BAD_CAST local.c_str(), BAD_CAST v.c_str());
    }
    if (!a) a = xmlNewNsProp(el, nullptr, BAD_CAST q.c_str(), BAD_CAST v.c_str());
    if (!a) Fail(E_OUTOFMEMORY, "out of memory");
}

// A name that is not present is accepted silently, for attributes and declarations alike.
void IXMLDOMElement::removeAttribute(const char16_t* name) {
    xmlNodePtr el = Raw();
    std::string q = ToUtf8(name), prefix;
    if (NamespaceDeclName(q, prefix)) {
        // The record may still be named by nodes below: keep it alive, just undeclare it here.
        for (xmlNsPtr* link = &el->nsDef; *link; link = &(*link)->next) {
            // The loop holds the address of the link and not the record, so the first declaration
            // is cut out the same way as a later one.
            const char* p = (*link)->prefix ? (const char*)(*link)->prefix : "";
            if (prefix == p) {
                xmlNsPtr ns = *link;
                *link = ns->next;
                ns->next = nullptr;
                m_doc->retiredNs.push_back(ns);
                return;
            }
        }
        return;
    }
    if (xmlAttrPtr a = FindAttr(el, q)) Unlink(*m_doc, (xmlNodePtr)a);
}

IXMLDOMAttributePtr IXMLDOMElement::getAttributeNode(const char16_t* name) const {
    // Searches the property list only, so a namespace declaration gives null here although
    // getAttribute returns its URI.
    xmlAttrPtr a = FindAttr(Raw(), ToUtf8(name));
    return Wrap(m_doc, (xmlNodePtr)a);
}

// Puts the attribute node on the element and returns the one it replaced, or null when there was
// none or the node is already there. A node in use by another element has to be removed from it
// first.
IXMLDOMAttributePtr IXMLDOMElement::setAttributeNode(const IXMLDOMAttributePtr& attr) {
    xmlNodePtr el = Raw();
    if (!attr) Fail(E_INVALIDARG, "The attribute is null.");
    xmlAttrPtr a = (xmlAttrPtr)attr.Object().Raw();
    if (a->parent == el) return nullptr;
    if (a->parent) Fail(E_FAIL, "The attribute is in use by another element.");
    std::string q = QName((xmlNodePtr)a), prefix;
    if (NamespaceDeclName(q, prefix)) {
        // A node named like a namespace declaration is turned into a real declaration through
        // setAttribute. The node passed in stays parentless.
        std::u16string name = ToUtf16(q.data(), q.size()), value = attr->value();
        setAttribute(name.c_str(), value.c_str());
        return nullptr;
    }
    if (a->doc != el->doc) {
        // A node of another document is copied under its whole qualified name and without a
        // namespace, because its record lives in the other tree. The last step of this method
        // binds the prefix as this element sees it.
        xmlAttrPtr copy = xmlNewDocProp(el->doc, BAD_CAST q.c_str(), nullptr);
        if (!copy) Fail(E_OUTOFMEMORY, "out of memory");
        SetAttrValue(copy, AttrValue(a));
        m_doc->Detached((xmlNodePtr)copy);
        a = copy;
    }
    xmlAttrPtr old = FindAttr(el, q);
    a->parent = el;
    // The new attribute takes the old one's position in the list, so the order of attributes is
    // kept. The old one is recorded as detached and remains usable through the returned handle.
    if (old) {
        a->prev = old->prev;
        a->next = old->next;
        if (old->prev)
            old->prev->next = a;
        else
            el->properties = a;
        if (old->next) old->next->prev = a;
        old->parent = nullptr;
        old->prev = old->next = nullptr;
        m_doc->Detached((xmlNodePtr)old);
    } else {
        a->next = nullptr;
        a->prev = nullptr;
        if (!el->properties) {
            el->properties = a;
        } else {
            xmlAttrPtr last = el->properties;
            while (last->next) last = last->next;
            last->next = a;
            a->prev = last;
        }
    }
    std::string local;
    // The search starts at the element, so its own declarations count as well as those of its
    // ancestors.
    if (!a->ns && SplitQName(q, prefix, local)) {
        if (xmlNsPtr ns = xmlSearchNs(el->doc, el, BAD_CAST prefix.c_str())) {
            xmlNodeSetName((xmlNodePtr)a, BAD_CAST local.c_str());
            a->ns = ns;
        }
    }
    return Wrap(m_doc, (xmlNodePtr)old);
}

// Collects the elements below root in document order, without root itself. Names are compared as
// written, so "w:p" does not find the same element under another prefix; "*" takes all of them.
// The list is fixed at the call.
static IXMLDOMNodeListPtr ElementsByTagName(const std::shared_ptr<CDocState>& st, xmlNodePtr root,
                                            const std::string& q) {
    std::vector<IXMLDOMNodePtr> items;
    bool any = q == "*";
    xmlNodePtr n = root->children;
    while (n) {
        if (n->type == XML_ELEMENT_NODE) {
            if (any || QName(n) == q) items.push_back(Wrap(st, n));
            if (n->children) {
                n = n->children;
                continue;
            }
        }
        while (n && n != root && !n->next) n = n->parent;
        // Reached when climbing finds no further sibling below root; nodes beside root are not
        // visited.
        if (!n || n == root) break;
        n = n->next;
    }
    return IXMLDOMNodeListPtr(IXMLDOMNodeList(std::move(items)));
}

IXMLDOMNodeListPtr IXMLDOMElement::getElementsByTagName(const char16_t* name) const {
    return ElementsByTagName(m_doc, Raw(), ToUtf8(name));
}

// ---- lists ----

IXMLDOMNodePtr IXMLDOMNodeList::item(LONG index) const {
    // An index below 0 or past the end gives null and not an error. The sign is tested before the
    // cast, which would turn a negative index into a huge one.
    if (index < 0 || (size_t)index >= m_items->size()) return nullptr;
    return (*m_items)[index];
}

// The position is kept in the list object and moves only on success, so calls after the last item
// go on returning null.
IXMLDOMNodePtr IXMLDOMNodeList::nextNode() {
    if (m_next >= m_items->size()) return nullptr;
    return (*m_items)[m_next++];
}

// Matches the qualified name as written, case included; a null name is searched as an empty
// string.
IXMLDOMNodePtr IXMLDOMNamedNodeMap::getNamedItem(const char16_t* name) const {
    std::u16string n = name ? name : u"";
    for (const IXMLDOMNodePtr& p : *m_items)
        if (p->nodeName() == n) return p;
    return nullptr;
}

// ---- IXMLDOMDocument ----

bool IsXmlDocumentProgId(const char16_t* progId) {
    // The name is lowered for ASCII letters only. The first two names are matched as beginnings,
    // so a version suffix after them is accepted, while the last one has to match in full.
    std::u16string p = progId ? progId : u"";
    for (char16_t& c : p)
        if (c >= u'A' && c <= u'Z') c = c - u'A' + u'a';
    return p.rfind(u"msxml2.domdocument", 0) == 0 || p.rfind(u"msxml2.freethreadeddomdocument", 0) == 0 ||
           p == u"microsoft.xmldom";
}

IXMLDOMDocument IXMLDOMDocument::Create() {
    auto st = std::make_shared<CDocState>();
    // The constructor cannot report a failed allocation, so it is checked here before a handle
    // exists.
    if (!st->doc) throw _com_error(E_OUTOFMEMORY);
    return IXMLDOMDocument(IXMLDOMNode(st, nullptr));
}

IXMLDOMParseErrorPtr IXMLDOMDocument::parseError() const {
    IXMLDOMParseError e = m_doc->error;
    // The caller gets a copy marked valid whether or not a load has failed, so its fields can be
    // read in either case; a later change of the state's error does not alter it.
    e.m_valid = true;
    return IXMLDOMParseErrorPtr(e);
}

IXMLDOMElementPtr IXMLDOMDocument::documentElement() const {
    return Wrap(m_doc, xmlDocGetRootElement(DocOf(*this)));
}

// The element starts parentless and is recorded with the state. A prefixed name is stored whole,
// as there is no ancestor yet in which to look up the prefix, and raising the count makes
// ResolvePrefixes look at it on insertion.
IXMLDOMElementPtr IXMLDOMDocument::createElement(const char16_t* tagName) {
    std::string q = ToUtf8(tagName);
    if (q.empty() || xmlValidateQName(BAD_CAST q.c_str(), 0) != 0) Fail(E_FAIL, "Invalid element name.");
    xmlNodePtr n = xmlNewDocNode(DocOf(*this), nullptr, BAD_CAST q.c_str(), nullptr);
    if (!n) Fail(E_OUTOFMEMORY, "out of memory");
    m_doc->Detached(n);
    if (q.find(':') != std::string::npos) ++m_doc->unresolved;
    return Wrap(m_doc, n);
}

IXMLDOMAttributePtr IXMLDOMDocument::createAttribute(const char16_t* name) {
    std::string q = ToUtf8(name), prefix, local;
    if (q.empty() || xmlValidateQName(BAD_CAST q.c_str(), 0) != 0) Fail(E_FAIL, "Invalid attribute name.");
    xmlDocPtr d = DocOf(*this);
    xmlAttrPtr a;
    // The "xml" prefix is predefined and needs no declaration, so it can be bound at once. Other
    // prefixes stay in the name until setAttributeNode finds them in scope.
    if (SplitQName(q, prefix, local) && prefix == "xml") {
        a = xmlNewDocProp(d, BAD_CAST local.c_str(), nullptr);
        if (a) a->ns = xmlSearchNs(d, (xmlNodePtr)d, BAD_CAST "xml");
    } else {
        a = xmlNewDocProp(d, BAD_CAST q.c_str(), nullptr);
    }
    if (!a) Fail(E_OUTOFMEMORY, "out of memory");
    m_doc->Detached((xmlNodePtr)a);
    return Wrap(m_doc, (xmlNodePtr)a);
}

IXMLDOMTextPtr IXMLDOMDocument::createTextNode(const char16_t* data) {
    std::string v = ToUtf8(data);
    xmlNodePtr n = xmlNewDocText(DocOf(*this), BAD_CAST v.c_str());
    if (!n) Fail(E_OUTOFMEMORY, "out of memory");
    m_doc->Detached(n);
    return Wrap(m_doc, n);
}

IXMLDOMCDATASectionPtr IXMLDOMDocument::createCDATASection(const char16_t* data) {
    std::string v = ToUtf8(data);
    xmlNodePtr n = xmlNewCDataBlock(DocOf(*this), BAD_CAST v.c_str(), (int)v.size());
    if (!n) Fail(E_OUTOFMEMORY, "out of memory");
    m_doc->Detached(n);
    return Wrap(m_doc, n);
}

IXMLDOMCommentPtr IXMLDOMDocument::createComment(const char16_t* data) {
    std::string v = ToUtf8(data);
    xmlNodePtr n = xmlNewDocComment(DocOf(*this), BAD_CAST v.c_str());
    if (!n) Fail(E_OUTOFMEMORY, "out of memory");
    m_doc->Detached(n);
    return Wrap(m_doc, n);
}

IXMLDOMProcessingInstructionPtr IXMLDOMDocument::createProcessingInstruction(const char16_t* target,
                                                                             const char16_t* data) {
    std::string t = ToUtf8(target), v = ToUtf8(data);
    if (t.empty() || xmlValidateName(BAD_CAST t.c_str(), 0) != 0) Fail(E_FAIL, "Invalid target name.");
    xmlNodePtr n = xmlNewDocPI(DocOf(*this), BAD_CAST t.c_str(), BAD_CAST v.c_str());
    if (!n) Fail(E_OUTOFMEMORY, "out of memory");
    m_doc->Detached(n);
    return Wrap(m_doc, n);
}

IXMLDOMNodePtr IXMLDOMDocument::createNode(DOMNodeType type, const char16_t* name,
                                           const char16_t* namespaceURI) {
    std::string uri = ToUtf8(namespaceURI);
    switch (type) {
    case NODE_ELEMENT: {
        IXMLDOMElementPtr el = createElement(name);
        if (!uri.empty()) {
            xmlNodePtr n = el.Object().Raw();
            std::string prefix, local, q = (const char*)n->name;
            bool prefixed = SplitQName(q, prefix, local);
            // With a URI given, the namespace is declared on the new element itself, under its
            // prefix or as the default one. For "w:p" the element declares "w", takes the name "p"
            // and is bound before it has any parent.
            xmlNsPtr ns = xmlNewNs(n, BAD_CAST uri.c_str(), prefixed ? BAD_CAST prefix.c_str() : nullptr);
            if (!ns) Fail(E_FAIL, "Invalid namespace.");
            if (prefixed) {
                xmlNodeSetName(n, BAD_CAST local.c_str());
                // createElement counted this name as waiting; it is bound now, so the count is
                // taken back.
                if (m_doc->unresolved) --m_doc->unresolved;
            }
            n->ns = ns;
        }
        return el;
    }
    case NODE_ATTRIBUTE:
        return createAttribute(name);
    case NODE_TEXT:
        // Text, CDATA and comment nodes have fixed node names, so the name argument is not used
        // for them and they start empty.
        return createTextNode(u"");
    case NODE_CDATA_SECTION:
        return createCDATASection(u"");
    case NODE_COMMENT:
        return createComment(u"");
    case NODE_PROCESSING_INSTRUCTION:
        return createProcessingInstruction(name, u"");
    default:
        Fail(E_INVALIDARG, "This node type cannot be created.");
    }
}

IXMLDOMNodeListPtr IXMLDOMDocument::getElementsByTagName(const char16_t* name) const {
    return ElementsByTagName(m_doc, (xmlNodePtr)DocOf(*this), ToUtf8(name));
}

VARIANT_BOOL IXMLDOMDocument::async() const {
    return m_doc->async ? VARIANT_TRUE : VARIANT_FALSE;
}
void IXMLDOMDocument::put_async(VARIANT_BOOL v) {
    // VARIANT_TRUE is -1, so the test is against VARIANT_FALSE and any other value counts as true.
    m_doc->async = v != VARIANT_FALSE;
}
VARIANT_BOOL IXMLDOMDocument::preserveWhiteSpace() const {
    return m_doc->preserveWhiteSpace ? VARIANT_TRUE : VARIANT_FALSE;
}
void IXMLDOMDocument::put_preserveWhiteSpace(VARIANT_BOOL v) {
    m_doc->preserveWhiteSpace = v != VARIANT_FALSE;
}
void IXMLDOMDocument::put_validateOnParse(VARIANT_BOOL v) {
    m_doc->validateOnParse = v != VARIANT_FALSE;
}
void IXMLDOMDocument::put_resolveExternals(VARIANT_BOOL v) {
    m_doc->resolveExternals = v != VARIANT_FALSE;
}

namespace {

void SkipSpace(const std::u16string& s, size_t& i) {
    while (i < s.size() && (s[i] == u' ' || s[i] == u'\t' || s[i] == u'\r' || s[i] == u'\n')) ++i;
}

// "xmlns:p='uri' xmlns:q="uri"" into its bindings; false when the text is not of that form.
bool ParseSelectionNamespaces(const std::u16string& s,
                              std::vector<std::pair<std::string, std::string>>& out) {
    // For xmlns:p='u' the index passes the keyword to 5, the colon to 6 and the prefix "p" to 7,
    // where the equals sign is; the quote at 8 opens the URI, which runs from 9 to the closing
    // quote at 10. Empty or blank text succeeds without bindings.
    size_t i = 0;
    SkipSpace(s, i);
    while (i < s.size()) {
        if (s.compare(i, 5, u"xmlns") != 0) return false;
        i += 5;
        std::u16string prefix;
        if (i < s.size() && s[i] == u':') {
            ++i;
            size_t b = i;
            while (i < s.size() && s[i] != u'=' && s[i] != u' ' && s[i] != u'\t' && s[i] != u'\r' &&
                   s[i] != u'\n')
                ++i;
            prefix = s.substr(b, i - b);
            if (prefix.empty()) return false;
        }
        SkipSpace(s, i);
        if (i >= s.size() || s[i] != u'=') return false;
        ++i;
        SkipSpace(s, i);
        if (i >= s.size() || (s[i] != u'\'' && s[i] != u'"')) return false;
        // The URI ends at the same kind of quote that opened it, so the other kind may occur
        // inside it.
        char16_t q = s[i++];
        size_t b = i;
        while (i < s.size() && s[i] != q) ++i;
        if (i >= s.size()) return false;
        std::u16string uri = s.substr(b, i - b);
        ++i;
        // A default declaration is accepted but gives no binding, as unprefixed names in XPath 1.0
        // belong to no namespace.
        if (!prefix.empty()) out.emplace_back(ToUtf8(prefix), ToUtf8(uri));
        size_t before = i;
        SkipSpace(s, i);
        // Two bindings need white space between them; at the end of the text none is required.
        if (i < s.size() && i == before) return false;
    }
    return true;
}

} // namespace

void IXMLDOMDocument::setProperty(const char16_t* name, const char16_t* value) {
    std::u16string n = name ? name : u"", v = value ? value : u"";
    if (n == u"SelectionLanguage") {
        if (v != u"XPath" && v != u"XSLPattern") Fail(E_FAIL, "Invalid selection language.");
        m_doc->selectionLanguage = v;
    } else if (n == u"SelectionNamespaces") {
        // Parsed into a local list first, so a malformed value fails with the earlier text and
        // bindings still in force. An empty value parses and removes all bindings.
        std::vector<std::pair<std::string, std::string>> ns;
        if (!ParseSelectionNamespaces(v, ns)) Fail(E_FAIL, "SelectionNamespaces property value is invalid.");
        m_doc->selectionNamespaces = v;
        m_doc->namespaces = std::move(ns);
    } else {
        // Other names are stored without being interpreted. Setting a name again replaces its
        // value, so each appears once and getProperty can take the first match.
        for (auto& p : m_doc->otherProperties)
            if (p.first == n) {
                p.second = v;
                return;
            }
        m_doc->otherProperties.emplace_back(n, v);
    }
}

std::u16string IXMLDOMDocument::getProperty(const char16_t* name) const {
    std::u16string n = name ? name : u"";
    if (n == u"SelectionLanguage") return m_doc->selectionLanguage;
    if (n == u"SelectionNamespaces") return m_doc->selectionNamespaces;
    for (auto& p : m_doc->otherProperties)
        if (p.first == n) return p.second;
    // Reached for a name that is neither one of the two above nor was set before on this document.
    Fail(E_INVALIDARG, "Unknown property.");
}
