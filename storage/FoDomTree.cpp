// The XSL-FO of a transformed print file as an element tree of the model. The DOM's own
// libxml2 nodes are walked directly: a sheet's XSL-FO has hundreds of thousands of nodes, and
// a pointer object and a name string for each would cost more than the rest of the walk.
#include "model/core/QMXMLNode.h"
#include "model/xml/ElementNames.h"
#include "platform/xml/XmlState.h"
#include "storage/PrintStorage.h"

#include <libxml/tree.h>

#include <memory>

namespace {

// Text from libxml2 (UTF-8), converted as the DOM converts it.
CStringW Wide(const xmlChar* s) {
    const std::u16string w = xmldom::ToUtf16(s);
    return CStringW(w.data(), (int)w.size());
}

// The qualified name ("fo:block"), as the element-name table spells it.
CStringW QualifiedName(const xmlChar* prefix, const xmlChar* name) {
    if (!prefix) return Wide(name);
    std::u16string q = Wide(prefix).str();
    q += u':';
    q += Wide(name).str();
    return CStringW(q.data(), (int)q.size());
}

int ElementCode(xmlNodePtr n) {
    return ElementCodeFromName(QualifiedName(n->ns ? n->ns->prefix : nullptr, n->name));
}

void CopyRawAttributes(CQMXMLNode* pElement, xmlNodePtr n) {
    for (xmlAttrPtr a = n->properties; a; a = a->next) {
        const CStringW name = QualifiedName(a->ns ? a->ns->prefix : nullptr, a->name);
        // A value is one text node, unless entity references split it.
        if (a->children && !a->children->next && a->children->type == XML_TEXT_NODE) {
            CQMXMLNode::SetAttribute(pElement, name, Wide(a->children->content));
        } else {
            xmlChar* v = xmlNodeGetContent((xmlNodePtr)a);
            CQMXMLNode::SetAttribute(pElement, name, Wide(v));
            xmlFree(v);
        }
    }
}

void ReadRawTree(CQMXMLNode* pElement, xmlNodePtr n, CNodeBudget& budget) {
    CopyRawAttributes(pElement, n);
    for (xmlNodePtr c = n->children; c; c = c->next) {
        if (c->type == XML_ELEMENT_NODE) {
            std::unique_ptr<CQMXMLNode> child(CreateXMLNode(ElementCode(c)));
            if (!child) continue;
            budget.Take(1);
            CQMXMLNode* p = child.release();
            pElement->AppendChild(p);
            ReadRawTree(p, c, budget);
        } else if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) {
            pElement->SetText(Wide(c->content));
        }
    }
}

xmlNodePtr ElementOf(const IXMLDOMNodePtr& pDom) {
    xmlNodePtr n = pDom ? pDom->Raw() : nullptr;
    return n && n->type == XML_ELEMENT_NODE ? n : nullptr;
}

} // namespace

CQMXMLNode* CreateFoElementTree(const IXMLDOMNodePtr& pDom, size_t maxElements) {
    try {
        xmlNodePtr n = ElementOf(pDom);
        if (!n) return nullptr;
        const int code = ElementCode(n);
        if (!(code & ELEM_CLASS_XSL)) return nullptr;
        std::unique_ptr<CQMXMLNode> node(CreateXMLNode(code));
        if (!node) return nullptr;
        CNodeBudget budget;
        budget.Reset(maxElements);
        ReadRawTree(node.get(), n, budget);
        return node.release();
    } catch (...) {
        return nullptr;
    }
}

void ReadFoDomTree(CQMXMLNode* pElement, const IXMLDOMNodePtr& pDom) {
    xmlNodePtr n = ElementOf(pDom);
    CNodeBudget budget;
    budget.Reset(kFoElementLimit);
    if (pElement && n) ReadRawTree(pElement, n, budget);
}

void CopyFoAttributes(CQMXMLNode* pElement, const IXMLDOMNodePtr& pDom) {
    xmlNodePtr n = ElementOf(pDom);
    if (pElement && n) CopyRawAttributes(pElement, n);
}
