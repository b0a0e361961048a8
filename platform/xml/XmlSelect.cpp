#include "platform/xml/XmlDom.h"
#include "platform/xml/XmlState.h"

#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlIO.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>
#include <libxslt/imports.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <algorithm>
#include <cstring>

using namespace xmldom;

namespace {

IXMLDOMNodePtr WrapNode(const std::shared_ptr<CDocState>& st, xmlNodePtr n) {
    if (n == (xmlNodePtr)st->doc) return IXMLDOMNodePtr(IXMLDOMNode(st, nullptr));
    return IXMLDOMNodePtr(IXMLDOMNode(st, n));
}

// Evaluates the expression from the node; the nodes found, in document order.
std::vector<xmlNodePtr> Select(const IXMLDOMNode& from, const char16_t* xpath) {
    const std::shared_ptr<CDocState>& st = from.State();
    xmlNodePtr node = from.Raw();
    std::string expr = ToUtf8(xpath);
    CErrorCapture cap;
    xmlXPathContextPtr ctx = xmlXPathNewContext(node->doc);
    if (!ctx) Fail(E_OUTOFMEMORY, "out of memory");
    ctx->node = node;
    for (const auto& ns : st->namespaces)
        xmlXPathRegisterNs(ctx, BAD_CAST ns.first.c_str(), BAD_CAST ns.second.c_str());
    xmlXPathObjectPtr res = xmlXPathEvalExpression(BAD_CAST expr.c_str(), ctx);
    xmlXPathFreeContext(ctx);
    if (!res) Fail(E_FAIL, cap.Text().empty() ? "Invalid XPath expression: " + expr : cap.Text());
    if (res->type != XPATH_NODESET) {
        xmlXPathFreeObject(res);
        Fail(E_FAIL, "Expression does not return a DOM node: " + expr);
    }
    std::vector<xmlNodePtr> out;
    if (res->nodesetval) {
        for (int i = 0; i < res->nodesetval->nodeNr; ++i) {
            xmlNodePtr n = res->nodesetval->nodeTab[i];
            if (n && n->type != XML_NAMESPACE_DECL) out.push_back(n);
        }
    }
    xmlXPathFreeObject(res);
    return out;
}

void DropDeclaration(xmlDocPtr d) {
    xmlNodePtr c = d->children;
    if (c && c->type == XML_PI_NODE && xmlStrEqual(c->name, BAD_CAST "xml")) {
        xmlUnlinkNode(c);
        xmlFreeNode(c);
    }
}

// A document of its own holding a copy of the node (or of the whole document).
xmlDocPtr CopyAsDocument(xmlNodePtr n) {
    xmlDocPtr d;
    if (n->type == XML_DOCUMENT_NODE || n->type == XML_HTML_DOCUMENT_NODE) {
        d = xmlCopyDoc((xmlDocPtr)n, 1);
        if (!d) Fail(E_OUTOFMEMORY, "out of memory");
    } else {
        d = xmlNewDoc(BAD_CAST "1.0");
        if (!d) Fail(E_OUTOFMEMORY, "out of memory");
        xmlNodePtr copy = xmlDocCopyNode(n, d, 1);
        if (!copy) {
            xmlFreeDoc(d);
            Fail(E_OUTOFMEMORY, "out of memory");
        }
        xmlAddChild((xmlNodePtr)d, copy);
    }
    DropDeclaration(d);
    return d;
}

// The namespace record a node of the tree under `top` names, as a copy of that tree would find
// it: by prefix, from the node up to `top`. Null where the copy would look outside the tree.
xmlNsPtr InScopeWithin(xmlNodePtr from, xmlNodePtr top, const xmlChar* prefix) {
    for (xmlNodePtr p = from;; p = p->parent) {
        for (xmlNsPtr d = p->nsDef; d; d = d->next)
            if (xmlStrEqual(d->prefix, prefix)) return d;
        if (p == top) return nullptr;
    }
}

// Whether the node names the namespace a copy of the tree would give it.
bool NamesOwnNamespace(xmlNodePtr el, xmlNodePtr top, xmlNsPtr ns) {
    if (!ns) return true;
    if (ns == el->doc->oldNs) return true; // the xml prefix: every document has its own
    return InScopeWithin(el, top, ns->prefix) == ns;
}

bool IsPlainChild(xmlNodePtr c) {
    return c->type == XML_ELEMENT_NODE || c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE ||
           c->type == XML_COMMENT_NODE || c->type == XML_PI_NODE;
}

// A copy merges neighbouring text nodes.
bool MergesText(xmlNodePtr c) {
    return c->type == XML_TEXT_NODE && c->prev && c->prev->type == XML_TEXT_NODE && c->prev->name == c->name;
}

// Whether the tree under the detached element would copy to the very same tree: every namespace
// it names declared within it, nothing but elements, text, comments and instructions, no IDs, no
// text nodes side by side, and no node of it remembered as detached but the element itself.
bool MovesAsCopied(const CDocState& st, xmlNodePtr top) {
    if (top->type != XML_ELEMENT_NODE || top->parent || !top->doc) return false;
    for (xmlNodePtr d : st.detached) {
        if (d == top) continue;
        for (xmlNodePtr p = d->parent; p; p = p->parent)
            if (p == top) return false;
    }
    for (xmlNodePtr n = top; n;) {
        if (!IsPlainChild(n) || MergesText(n)) return false;
        if (n->type == XML_ELEMENT_NODE) {
            if (!NamesOwnNamespace(n, top, n->ns)) return false;
            for (xmlAttrPtr a = n->properties; a; a = a->next) {
                if (a->atype != 0 || !NamesOwnNamespace(n, top, a->ns)) return false;
                for (xmlNodePtr t = a->children; t; t = t->next)
                    if (t->type != XML_TEXT_NODE || MergesText(t)) return false;
            }
        }
        if (n->type == XML_ELEMENT_NODE && n->children) {
            n = n->children;
            continue;
        }
        while (n != top && !n->next) n = n->parent;
        n = n == top ? nullptr : n->next;
    }
    return true;
}

void MoveNodeTo(xmlNodePtr n, xmlDocPtr from, xmlDocPtr to) {
    n->doc = to;
    // What a copy leaves out: the parser's notes in unused fields and lines of anything but
    // elements.
    n->psvi = nullptr;
    n->_private = nullptr;
    n->extra = 0;
    if (n->type == XML_ELEMENT_NODE) {
        n->content = nullptr;
        if (n->ns && n->ns == from->oldNs) n->ns = xmlSearchNs(to, n, BAD_CAST "xml");
    } else {
        n->line = 0;
    }
}

// The detached element moved whole into a document of its own, which shares the dictionary
// its names come from; null, and nothing changed, where a copy would differ from it.
xmlDocPtr MoveAsDocument(CDocState& st, xmlNodePtr top) {
    if (!MovesAsCopied(st, top)) return nullptr;
    xmlDocPtr from = top->doc;
    xmlDocPtr d = xmlNewDoc(BAD_CAST "1.0");
    if (!d) Fail(E_OUTOFMEMORY, "out of memory");
    if (from->dict) {
        d->dict = from->dict;
        xmlDictReference(d->dict);
    }
    st.detached.erase(std::remove(st.detached.begin(), st.detached.end(), top), st.detached.end());
    for (xmlNodePtr n = top; n;) {
        MoveNodeTo(n, from, d);
        if (n->type == XML_ELEMENT_NODE) {
            for (xmlAttrPtr a = n->properties; a; a = a->next) {
                a->doc = d;
                a->psvi = nullptr;
                a->_private = nullptr;
                if (a->ns && a->ns == from->oldNs) a->ns = xmlSearchNs(d, n, BAD_CAST "xml");
                for (xmlNodePtr t = a->children; t; t = t->next) MoveNodeTo(t, from, d);
            }
            if (n->children) {
                n = n->children;
                continue;
            }
        }
        while (n != top && !n->next) n = n->parent;
        n = n == top ? nullptr : n->next;
    }
    top->parent = (xmlNodePtr)d;
    d->children = d->last = top;
    return d;
}

// Whether the stylesheet strips white space from its input (xsl:strip-space here or in an
// import): the only change the processor makes to the document it runs over.
bool StripsInput(xsltStylesheetPtr style) {
    for (xsltStylesheetPtr s = style; s; s = xsltNextImport(s))
        if (s->stripSpaces) return true;
    return false;
}

// The document a transformation runs over: the node's own document where the processor leaves
// it as it was, its XML declaration put aside meanwhile; else a copy.
class CTransformSource {
public:
    CTransformSource(xmlNodePtr n, xsltStylesheetPtr style) {
        if (n->type != XML_DOCUMENT_NODE || StripsInput(style)) {
            m_doc = CopyAsDocument(n);
            m_copy = true;
            return;
        }
        m_doc = (xmlDocPtr)n;
        xmlNodePtr c = m_doc->children;
        if (c && c->type == XML_PI_NODE && xmlStrEqual(c->name, BAD_CAST "xml")) {
            m_declaration = c;
            xmlUnlinkNode(c);
        }
    }
    ~CTransformSource() {
        if (m_copy) {
            xmlFreeDoc(m_doc);
        } else if (m_declaration) {
            xmlNodePtr first = m_doc->children;
            m_declaration->parent = (xmlNodePtr)m_doc;
            m_declaration->next = first;
            if (first)
                first->prev = m_declaration;
            else
                m_doc->last = m_declaration;
            m_doc->children = m_declaration;
        }
    }
    CTransformSource(const CTransformSource&) = delete;
    CTransformSource& operator=(const CTransformSource&) = delete;
    xmlDocPtr Doc() const { return m_doc; }

private:
    xmlDocPtr m_doc = nullptr;
    xmlNodePtr m_declaration = nullptr;
    bool m_copy = false;
};

} // namespace

IXMLDOMNodePtr IXMLDOMNode::selectSingleNode(const char16_t* xpath) const {
    std::vector<xmlNodePtr> found = Select(*this, xpath);
    if (found.empty()) return nullptr;
    return WrapNode(m_doc, found.front());
}

IXMLDOMNodeListPtr IXMLDOMNode::selectNodes(const char16_t* xpath) const {
    std::vector<xmlNodePtr> found = Select(*this, xpath);
    std::vector<IXMLDOMNodePtr> items;
    items.reserve(found.size());
    for (xmlNodePtr n : found) items.push_back(WrapNode(m_doc, n));
    return IXMLDOMNodeListPtr(IXMLDOMNodeList(std::move(items)));
}

namespace {

// One run of a stylesheet over a copy of a node: the compiled stylesheet and its result tree.
struct CTransformRun {
    xsltStylesheetPtr style = nullptr;
    xmlDocPtr result = nullptr;
    CTransformRun() = default;
    CTransformRun(const CTransformRun&) = delete;
    CTransformRun& operator=(const CTransformRun&) = delete;
    ~CTransformRun() {
        if (result) xmlFreeDoc(result);
        if (style) xsltFreeStylesheet(style);
    }
};

// Runs the stylesheet over a copy of the node, within the bounds of a transformation; throws
// `E_ABORT` past a bound and `E_FAIL` with the processor's messages on any other failure.
void RunTransform(const IXMLDOMNode& node, IXMLDOMNodePtr& stylesheet, bool taken, CTransformRun& run,
                  CErrorCapture& cap) {
    if (!stylesheet) Fail(E_INVALIDARG, "The stylesheet is null.");
    // The stylesheet is compiled from a copy: compiling strips and rewrites its nodes. A
    // stylesheet handed over goes itself where its copy would be the same.
    xmlDocPtr sdoc = nullptr;
    if (taken) {
        const IXMLDOMNode& owner = stylesheet.Object();
        sdoc = MoveAsDocument(*owner.State(), owner.Raw());
        if (sdoc) stylesheet = nullptr;
    }
    if (!sdoc) sdoc = CopyAsDocument(stylesheet.Object().Raw());
    run.style = xsltParseStylesheetDoc(sdoc);
    if (!run.style) {
        xmlFreeDoc(sdoc);
        Fail(E_FAIL, cap.Text().empty() ? std::string("The stylesheet is not valid XSLT.") : cap.Text());
    }
    if (run.style->errors > 0)
        Fail(E_FAIL, cap.Text().empty() ? std::string("The stylesheet is not valid XSLT.") : cap.Text());
    CTransformSource source(node.Raw(), run.style);
    xmlDocPtr src = source.Doc();
    // The stylesheet comes with the document: it runs within bounds of time, memory and work.
    CTransformBound bound;
    xsltTransformContextPtr ctxt = xsltNewTransformContext(run.style, src);
    bound.Watch(ctxt);
    xsltSecurityPrefsPtr sec = xsltNewSecurityPrefs();
    if (!ctxt || !sec) {
        if (sec) xsltFreeSecurityPrefs(sec);
        if (ctxt) xsltFreeTransformContext(ctxt);
        Fail(E_OUTOFMEMORY, "out of memory");
    }
    // Transformation never writes files or reaches the network.
    xsltSetSecurityPrefs(sec, XSLT_SECPREF_WRITE_FILE, xsltSecurityForbid);
    xsltSetSecurityPrefs(sec, XSLT_SECPREF_CREATE_DIRECTORY, xsltSecurityForbid);
    xsltSetSecurityPrefs(sec, XSLT_SECPREF_READ_NETWORK, xsltSecurityForbid);
    xsltSetSecurityPrefs(sec, XSLT_SECPREF_WRITE_NETWORK, xsltSecurityForbid);
    xsltSetCtxtSecurityPrefs(sec, ctxt);
    run.result = xsltApplyStylesheetUser(run.style, src, nullptr, nullptr, nullptr, ctxt);
    bool failed = !run.result || ctxt->state == XSLT_STATE_ERROR || ctxt->state == XSLT_STATE_STOPPED;
    const std::string over = bound.Exceeded();
    bound.Watch(nullptr);
    xsltFreeTransformContext(ctxt);
    xsltFreeSecurityPrefs(sec);
    if (!over.empty()) Fail(E_ABORT, over);
    if (failed) Fail(E_FAIL, cap.Text().empty() ? std::string("The transformation failed.") : cap.Text());
}

// The result as text in UTF-16, whatever the stylesheet's output encoding said.
std::u16string ResultText(CTransformRun& run, CErrorCapture& cap) {
    std::string out;
    bool failed = false;
    xmlOutputBufferPtr buf = xmlAllocOutputBuffer(nullptr);
    if (buf && xsltSaveResultTo(buf, run.result, run.style) >= 0) {
        const xmlChar* content = xmlOutputBufferGetContent(buf);
        size_t len = xmlOutputBufferGetSize(buf);
        if (content) out.assign((const char*)content, len);
    } else {
        failed = true;
    }
    if (buf) xmlOutputBufferClose(buf);
    if (failed) Fail(E_FAIL, cap.Text().empty() ? std::string("The transformation failed.") : cap.Text());
    if (out.compare(0, 6, "<?xml ") == 0) {
        size_t end = out.find("?>");
        if (end != std::string::npos) out.replace(0, end + 2, "<?xml version=\"1.0\" encoding=\"UTF-16\"?>");
    }
    return ToUtf16(out.data(), out.size());
}

// A result tree that reads back from its text exactly as it stands: an XML document with one
// element at the top, no text beside it and no text written unescaped.
bool IsPlainResultTree(const CTransformRun& run) {
    const xmlDocPtr d = run.result;
    if (d->type != XML_DOCUMENT_NODE) return false;
    if (run.style->method && !xmlStrEqual(run.style->method, BAD_CAST "xml")) return false;
    int elements = 0;
    for (xmlNodePtr c = d->children; c; c = c->next) {
        if (c->type == XML_ELEMENT_NODE)
            ++elements;
        else if (c->type != XML_COMMENT_NODE && c->type != XML_PI_NODE)
            return false;
    }
    if (elements != 1) return false;
    // Deeper than a parse takes: its text gives the parse error a load of it would give.
    std::vector<std::pair<xmlNodePtr, unsigned>> stack{{xmlDocGetRootElement(d), 1}};
    while (!stack.empty()) {
        auto [n, depth] = stack.back();
        stack.pop_back();
        if (depth > xmlParserMaxDepth) return false;
        for (xmlNodePtr c = n->children; c; c = c->next) {
            if (c->type == XML_TEXT_NODE && c->name == xmlStringTextNoenc) return false;
            if (c->type == XML_ELEMENT_NODE) stack.emplace_back(c, depth + 1);
        }
    }
    return true;
}

} // namespace

std::u16string IXMLDOMNode::transformNode(const IXMLDOMNodePtr& stylesheet) const {
    CErrorCapture cap;
    CTransformRun run;
    IXMLDOMNodePtr kept = stylesheet;
    RunTransform(*this, kept, false, run, cap);
    return ResultText(run, cap);
}

bool IXMLDOMNode::transformNodeToObject(const IXMLDOMNodePtr& stylesheet, IXMLDOMDocument& out,
                                        std::u16string* text) const {
    IXMLDOMNodePtr kept = stylesheet;
    return TransformToObject(kept, false, out, text);
}

bool IXMLDOMNode::transformNodeToObjectTaking(IXMLDOMNodePtr& stylesheet, IXMLDOMDocument& out,
                                              std::u16string* text) const {
    return TransformToObject(stylesheet, true, out, text);
}

bool IXMLDOMNode::TransformToObject(IXMLDOMNodePtr& stylesheet, bool taken, IXMLDOMDocument& out,
                                    std::u16string* text) const {
    CErrorCapture cap;
    CTransformRun run;
    RunTransform(*this, stylesheet, taken, run, cap);
    if (!IsPlainResultTree(run)) {
        *text = ResultText(run, cap);
        return false;
    }
    CDocState& st = *out.State();
    if (!st.preserveWhiteSpace) DropBlankText(run.result);
    st.Replace(run.result);
    run.result = nullptr;
    st.error = IXMLDOMParseError();
    return true;
}
