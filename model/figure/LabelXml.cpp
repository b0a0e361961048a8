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

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

QM_MODEL_BUILD_ANCHOR

namespace {

const char16_t kDomClass[] = u"Msxml2.DOMDocument.4.0";
// Put in front of the element's text, as the stored labels were written in cp932.
const char16_t kDeclaration[] = u"<?xml version='1.0' encoding='Shift-JIS'?>";

// One character as cp932 bytes; false when the code page has no form for it.
bool AppendCp932(const char16_t* unit, size_t units, std::string& out) {
    char bytes[8];
    BOOL lost = FALSE;
    const int n =
        ::WideCharToMultiByte(932, 0, (LPCWSTR)unit, (int)units, bytes, sizeof bytes, nullptr, &lost);
    if (n <= 0 || lost) return false;
    out.append(bytes, (size_t)n);
    return true;
}

// The serialised element as cp932 text. A character without a cp932 form (the arc accent, the
// vertical braces, the private arrows) becomes a numeric reference, so that it survives where
// the code page would turn it into "?". A CDATA section knows no references: one that holds
// such a character is written as escaped text instead.
std::string ToCp932(const std::u16string& xml, bool inCdata = false) {
    static const std::u16string kOpen = u"<![CDATA[", kClose = u"]]>";
    std::string out;
    for (size_t i = 0; i < xml.size();) {
        if (!inCdata && xml.compare(i, kOpen.size(), kOpen) == 0) {
            const size_t start = i + kOpen.size();
            size_t end = xml.find(kClose, start);
            if (end == std::u16string::npos) end = xml.size();
            const std::u16string content = xml.substr(start, end - start);
            std::string plain;
            bool whole = true;
            for (size_t k = 0; k < content.size() && whole; ++k) whole = AppendCp932(&content[k], 1, plain);
            if (whole) {
                out += "<![CDATA[" + plain + "]]>";
            } else {
                std::u16string escaped;
                for (char16_t c : content)
                    escaped += c == u'<'   ? u"&lt;"
                               : c == u'>' ? u"&gt;"
                               : c == u'&' ? u"&amp;"
                                           : std::u16string(1, c);
                out += ToCp932(escaped, true);
            }
            i = std::min(xml.size(), end + kClose.size());
            continue;
        }
        size_t units = 1;
        if (xml[i] >= 0xD800 && xml[i] < 0xDC00 && i + 1 < xml.size() && xml[i + 1] >= 0xDC00 &&
            xml[i + 1] < 0xE000)
            units = 2;
        if (!AppendCp932(&xml[i], units, out)) {
            const unsigned code =
                units == 2 ? 0x10000u + ((xml[i] - 0xD800u) << 10) + (xml[i + 1] - 0xDC00u) : xml[i];
            char ref[16];
            std::snprintf(ref, sizeof ref, "&#%u;", code);
            out += ref;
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
