// The XSL-FO of a transformed print file as an element tree of the model. The DOM's own
// libxml2 nodes are walked directly: a sheet's XSL-FO has hundreds of thousands of nodes, and
// a pointer object and a name string for each would cost more than the rest of the walk.
#include "model/core/QMXMLNode.h"
#include "model/core/XmlChars.h"
#include "model/xml/ElementNames.h"
#include "platform/xml/XmlState.h"
#include "storage/PrintStorage.h"

#include <libxml/tree.h>

#include <cstring>
#include <memory>
#include <unordered_map>
#include <utility>

namespace {

// Names and values on their way from libxml2 (UTF-8) to the element tree, converted as the
// DOM converts them. A tree repeats a few dozen names over and over: each is converted and
// looked up once per walk, by the addresses libxml2 keeps it at (they stay put while the tree
// is walked, and one address always holds the same name).
class CRawTreeReader {
public:
    explicit CRawTreeReader(size_t maxElements) { m_budget.Reset(maxElements); }

    int ElementCode(xmlNodePtr n) {
        CName& name = NameOf(n->ns ? n->ns->prefix : nullptr, n->name);
        if (name.code < 0) name.code = ElementCodeFromName(name.text);
        return name.code;
    }

    void CopyAttributes(CQMXMLNode* pElement, xmlNodePtr n) {
        for (xmlAttrPtr a = n->properties; a; a = a->next) {
            const CStringW& name = NameOf(a->ns ? a->ns->prefix : nullptr, a->name).text;
            // A value is one text node, unless entity references split it.
            if (a->children && !a->children->next && a->children->type == XML_TEXT_NODE) {
                CQMXMLNode::SetAttribute(pElement, name, Wide(a->children->content));
            } else {
                xmlChar* v = xmlNodeGetContent((xmlNodePtr)a);
                CQMXMLNode::SetAttribute(pElement, name, KeepXmlChars(Wide(v)));
                xmlFree(v);
            }
        }
    }

    void ReadTree(CQMXMLNode* pElement, xmlNodePtr n) {
        CopyAttributes(pElement, n);
        for (xmlNodePtr c = n->children; c; c = c->next) {
            if (c->type == XML_ELEMENT_NODE) {
                std::unique_ptr<CQMXMLNode> child(CreateXMLNode(ElementCode(c)));
                if (!child) continue;
                m_budget.Take(1);
                CQMXMLNode* p = child.release();
                pElement->AppendChild(p);
                ReadTree(p, c);
            } else if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) {
                // The transform may give characters that no print file can hold: they stay out.
                pElement->SetText(KeepXmlChars(Wide(c->content)));
            }
        }
    }

private:
    struct CName {
        CStringW text;
        int code = -1; // looked up when first asked for
    };
    struct CKeyHash {
        size_t operator()(const std::pair<const xmlChar*, const xmlChar*>& k) const {
            return std::hash<const void*>()(k.first) * 31 + std::hash<const void*>()(k.second);
        }
    };

    // The qualified name ("fo:block"), as the element-name table spells it.
    CName& NameOf(const xmlChar* prefix, const xmlChar* local) {
        auto [it, added] = m_names.try_emplace({prefix, local});
        if (added) {
            m_text.clear();
            if (prefix) {
                Append(prefix);
                m_text += u':';
            }
            Append(local);
            it->second.text = CStringW(m_text.data(), (int)m_text.size());
        }
        return it->second;
    }

    void Append(const xmlChar* s) {
        if (s) xmldom::AppendUtf16(m_text, (const char*)s, std::strlen((const char*)s));
    }

    CStringW Wide(const xmlChar* s) {
        m_text.clear();
        Append(s);
        return CStringW(m_text.data(), (int)m_text.size());
    }

    CNodeBudget m_budget;
    std::unordered_map<std::pair<const xmlChar*, const xmlChar*>, CName, CKeyHash> m_names;
    std::u16string m_text; // room reused by every conversion
};

xmlNodePtr ElementOf(const IXMLDOMNodePtr& pDom) {
    xmlNodePtr n = pDom ? pDom->Raw() : nullptr;
    return n && n->type == XML_ELEMENT_NODE ? n : nullptr;
}

} // namespace

CQMXMLNode* CreateFoElementTree(const IXMLDOMNodePtr& pDom, size_t maxElements) {
    try {
        xmlNodePtr n = ElementOf(pDom);
        if (!n) return nullptr;
        CRawTreeReader reader(maxElements);
        const int code = reader.ElementCode(n);
        if (!(code & ELEM_CLASS_XSL)) return nullptr;
        std::unique_ptr<CQMXMLNode> node(CreateXMLNode(code));
        if (!node) return nullptr;
        reader.ReadTree(node.get(), n);
        return node.release();
    } catch (...) {
        return nullptr;
    }
}

void ReadFoDomTree(CQMXMLNode* pElement, const IXMLDOMNodePtr& pDom) {
    xmlNodePtr n = ElementOf(pDom);
    if (pElement && n) CRawTreeReader(kFoElementLimit).ReadTree(pElement, n);
}

void CopyFoAttributes(CQMXMLNode* pElement, const IXMLDOMNodePtr& pDom) {
    xmlNodePtr n = ElementOf(pDom);
    if (pElement && n) CRawTreeReader(kFoElementLimit).CopyAttributes(pElement, n);
}
