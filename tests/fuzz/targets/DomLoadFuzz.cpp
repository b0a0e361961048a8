// The XML document object as print files, figure and formula documents reach it: bytes from a
// file (encoding from the byte-order mark or the declaration), then the walks the readers make.
#include "platform/xml/XmlDom.h"
#include "tests/fuzz/FuzzTarget.h"

#include <string>

namespace {

void Walk(const IXMLDOMNodePtr& node, int depth) {
    if (!node || depth > 300) return;
    node->nodeName();
    node->nodeValue();
    if (IXMLDOMNamedNodeMapPtr attrs = node->attributes())
        for (LONG i = 0; i < attrs->length(); ++i) attrs->item(i)->nodeValue();
    for (IXMLDOMNodePtr c = node->firstChild(); c; c = c->nextSibling()) Walk(c, depth + 1);
}

} // namespace

QM_FUZZ_TARGET(dom_load) {
    const std::string path = qmfuzz::WriteScratch("input.xml", data, size);
    if (path.empty()) return 0;
    std::u16string upath(path.begin(), path.end());
    try {
        IXMLDOMDocumentPtr doc;
        doc.CreateInstance(u"Msxml2.DOMDocument.4.0");
        doc->put_async(VARIANT_FALSE);
        if (!doc->load(upath.c_str())) {
            doc->parseError()->reason();
            return 0;
        }
        Walk(doc, 0);
        doc->xml();
        doc->setProperty(
            u"SelectionNamespaces",
            u"xmlns:xsl='http://www.w3.org/1999/XSL/Transform' xmlns:fo='http://www.w3.org/1999/XSL/Format'");
        doc->selectNodes(u"//xsl:template | //fo:flow/* | /print/dmon/smon");
        // The text form goes back in the way a pasted or generated document comes.
        IXMLDOMDocumentPtr again;
        again.CreateInstance(u"Msxml2.DOMDocument.4.0");
        again->loadXML(doc->xml().c_str());
        doc->save(upath.c_str());
    } catch (_com_error&) {
    }
    return 0;
}
