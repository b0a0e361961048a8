// A formula as the text of one MathML "math" element, the form in which figure labels keep
// their formulas: written with the MathML writer, read back through the DOM and the reader.
#include "model/edit/NodeCodes.h"
#include "model/formula/EditMath.h"
#include "model/mathml/MathMLWriter.h"
#include "model/xml/MathWriter.h"
#include "model/core/StringW.h"
#include "platform/xml/XmlDom.h"

#include <memory>

namespace {

const char16_t kDomClass[] = u"Msxml2.DOMDocument.4.0";
// Put in front of the element's text, as the stored labels were written in cp932.
const char16_t kDeclaration[] = u"<?xml version='1.0' encoding='Shift-JIS'?>";

} // namespace

int CEditEditMath::GetMathXml(CString& out) {
    try {
        CEditNode* pFormula = GetChildCount() > 0 ? GetEditChild(0) : nullptr;
        if (!pFormula || pFormula->GetType() != NodeCode::EditMath) return 0;
        std::unique_ptr<CQMXMLNode> math(BuildFormulaMathElement(pFormula));
        if (!math) return 0;
        IXMLDOMDocumentPtr doc;
        if (FAILED(doc.CreateInstance(kDomClass))) return 0;
        doc->put_async(VARIANT_FALSE);
        IXMLDOMElementPtr element = doc->createElement(u"math");
        doc->appendChild(element);
        WriteMathAttributes(math.get(), doc, element);
        const CString text(element->xml().c_str());
        out = text;
        return out.GetLength();
    } catch (_com_error&) {
    } catch (CException* ex) {
        ex->Delete();
    } catch (...) {
    }
    return 0;
}

int CEditEditMath::SetMathXml(LPCSTR xml) {
    if (!xml || !*xml) return 0;
    try {
        const CStringW text(xml);
        std::u16string source(kDeclaration);
        source += text.GetString();
        IXMLDOMDocumentPtr doc;
        if (FAILED(doc.CreateInstance(kDomClass))) return 0;
        doc->put_async(VARIANT_FALSE);
        if (!doc->loadXML(source.c_str())) return 0;
        IXMLDOMElementPtr root = doc->documentElement();
        if (!root || root->nodeName() != u"math") return 0;
        // The reader replaces the content only once it has built the new formula.
        ReadMathML(root);
        return 1;
    } catch (_com_error&) {
    } catch (CException* ex) {
        ex->Delete();
    } catch (...) {
    }
    return 0;
}
