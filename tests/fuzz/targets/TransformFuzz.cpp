// The transformation a print file asks for: the stylesheet it carries run over the rest of it,
// within tight bounds so that runaway stylesheets end quickly.
#include "platform/xml/XmlDom.h"
#include "tests/fuzz/FuzzTarget.h"

#include <string>

QM_FUZZ_TARGET(transform) {
    XsltLimits limits;
    limits.seconds = 1;
    limits.bytes = (size_t)64 << 20;
    limits.xpathSteps = 5000000;
    SetXsltLimits(limits);
    const std::u16string text = qmfuzz::TextOf(data, size);
    try {
        IXMLDOMDocumentPtr doc;
        doc.CreateInstance(u"Msxml2.DOMDocument.4.0");
        if (!doc->loadXML(text.c_str())) return 0;
        doc->setProperty(u"SelectionNamespaces", u"xmlns:xsl='http://www.w3.org/1999/XSL/Transform'");
        IXMLDOMNodePtr sheet = doc->selectSingleNode(u"//xsl:stylesheet | //xsl:transform");
        if (!sheet) sheet = doc->documentElement();
        if (sheet->parentNode() && sheet != doc->documentElement()) sheet->parentNode()->removeChild(sheet);
        std::u16string fo = doc->transformNode(sheet);
        IXMLDOMDocumentPtr result;
        result.CreateInstance(u"Msxml2.DOMDocument.4.0");
        result->loadXML(fo.c_str());
    } catch (_com_error&) {
    }
    return 0;
}
