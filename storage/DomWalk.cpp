#include "storage/DomWalk.h"

#include <libxml/tree.h>

#include <cstring>

IXMLDOMNodePtr FindFirstElement(const IXMLDOMNodePtr& pFrom, const char* localName, const char* nsUri) {
    if (!pFrom) return nullptr;
    xmlNodePtr top = pFrom->Raw();
    auto matches = [&](xmlNodePtr n) {
        if (n->type != XML_ELEMENT_NODE || std::strcmp((const char*)n->name, localName) != 0) return false;
        const xmlChar* href = n->ns ? n->ns->href : nullptr;
        return nsUri ? href && std::strcmp((const char*)href, nsUri) == 0 : !href;
    };
    // Pre-order, without recursion: down to the first child, else on to the next sibling of the
    // nearest node that has one.
    for (xmlNodePtr n = top->children; n;) {
        if (matches(n)) return IXMLDOMNodePtr(IXMLDOMNode(pFrom->State(), n));
        if (n->children && n->type == XML_ELEMENT_NODE) {
            n = n->children;
            continue;
        }
        while (n && n != top && !n->next) n = n->parent;
        n = n && n != top ? n->next : nullptr;
    }
    return nullptr;
}
