// A formula as the text of one MathML "math" element, the form in which figure labels keep
// their formulas: written with the MathML writer, read back through the DOM and the reader.
// The DOM serialises in memory; no temporary file is needed.
#include "model/edit/NodeCodes.h"
#include "model/edit/BuildGuard.h"
#include "model/formula/EditMath.h"
#include "model/mathml/MathMLWriter.h"
#include "model/xml/MathWriter.h"
#include "model/core/StringW.h"
#include "platform/win/CodePage.h"
#include "platform/xml/XmlDom.h"

#include <cstdio>
#include <memory>
#include <string>

QM_MODEL_BUILD_ANCHOR

namespace {

const char16_t kDomClass[] = u"Msxml2.DOMDocument.4.0";
// Put in front of the element's text, as the stored labels were written in cp932.
const char16_t kDeclaration[] = u"<?xml version='1.0' encoding='Shift-JIS'?>";

// The serialised element as cp932 text. A character without a cp932 form (the arc accent, the
// vertical braces, the private arrows) becomes a numeric reference, so that it survives where
// the code page would turn it into "?"; inside a CDATA section, which knows no references, the
// section is closed around it.
std::string ToCp932(const std::u16string& xml) {
    static const std::u16string kOpen = u"<![CDATA[", kClose = u"]]>";
    std::string out;
    bool inCdata = false;
    for (size_t i = 0; i < xml.size();) {
        if (!inCdata && xml.compare(i, kOpen.size(), kOpen) == 0) inCdata = true;
        if (inCdata && xml.compare(i, kClose.size(), kClose) == 0) inCdata = false;
        size_t units = 1;
        if (xml[i] >= 0xD800 && xml[i] < 0xDC00 && i + 1 < xml.size() && xml[i + 1] >= 0xDC00 &&
            xml[i + 1] < 0xE000)
            units = 2;
        char bytes[8];
        BOOL lost = FALSE;
        const int n =
            ::WideCharToMultiByte(932, 0, (LPCWSTR)&xml[i], (int)units, bytes, sizeof bytes, nullptr, &lost);
        if (n > 0 && !lost) {
            out.append(bytes, (size_t)n);
        } else {
            const unsigned code =
                units == 2 ? 0x10000u + ((xml[i] - 0xD800u) << 10) + (xml[i + 1] - 0xDC00u) : xml[i];
            char ref[16];
            std::snprintf(ref, sizeof ref, "&#%u;", code);
            out += inCdata ? std::string("]]>") + ref + "<![CDATA[" : std::string(ref);
        }
        i += units;
    }
    return out;
}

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
        out = CString(ToCp932(element->xml()));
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
