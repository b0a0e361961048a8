// Formula trees made in code, the MathML conversions around the XML text, and a dump of a
// tree that names classes, rows, characters and their formats.
#pragma once

#include "model/formula/EditFenced.h"
#include "model/formula/EditFrac.h"
#include "model/formula/EditIntegral.h"
#include "model/formula/EditMath.h"
#include "model/formula/EditMathChar.h"
#include "model/formula/EditMatrix.h"
#include "model/formula/EditSigma.h"
#include "model/formula/EditSub.h"
#include "model/formula/EditUnderover.h"
#include "model/mathml/MathMLReader.h"
#include "model/mathml/MathMLWriter.h"
#include "model/xml/ElementNodes.h"
#include "model/xml/MathWriter.h"

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>

namespace mathml_test {

// A character format; zero fields keep the formula default.
struct Fmt {
    const char* face = nullptr;
    int size = 0; // 0.01 mm
    int italic = -1;
    int bold = 0;
    COLORREF color = 0;
    int bango = 0; // serial-number type
    const char16_t* bangoText = nullptr;
};

inline void ApplyFmt(CEditNode* c, const Fmt& f) {
    LOGFONTA& lf = c->m_Layout.lf;
    if (f.face) {
        strncpy(lf.lfFaceName, f.face, sizeof(lf.lfFaceName) - 1);
        lf.lfFaceName[sizeof(lf.lfFaceName) - 1] = 0;
    }
    if (f.size) lf.lfHeight = -f.size;
    if (f.italic >= 0) lf.lfItalic = (BYTE)f.italic;
    if (f.bold) lf.lfWeight = 700;
    c->m_ColorAttr.m_color = f.color;
    if (f.bango) {
        c->m_BangoAttr.m_type = f.bango;
        if (f.bangoText) c->m_BangoAttr.m_text = f.bangoText;
    }
    c->SyncFormatFromLogFont();
}

// Appends one math character per unit of the text.
inline void AddText(CEditNode* p, const char16_t* text, const Fmt& f = Fmt()) {
    for (const char16_t* q = text; *q; ++q) {
        CEditMathChar* c = new CEditMathChar((int)*q);
        ApplyFmt(c, f);
        p->AppendChild(c);
    }
}

inline void CloseRow(CEditNode* p) {
    p->AppendChild(new CEditMathCR);
}

// Appends rows of text, each closed by a formula line break.
template <class T> T* WithRows(T* p, std::initializer_list<const char16_t*> rows) {
    for (const char16_t* r : rows) {
        AddText(p, r);
        CloseRow(p);
    }
    return p;
}

inline CEditMath* Formula() {
    return new CEditMath;
}

// Formula tree -> element tree -> DOM -> XML text.
inline std::u16string ToXml(CEditNode* pFormula, bool answer = false) {
    std::unique_ptr<CQMXMLNode> math(BuildFormulaMathElement(pFormula, answer));
    IXMLDOMDocumentPtr doc;
    doc.CreateInstance(u"Msxml2.DOMDocument.4.0");
    IXMLDOMElementPtr el = doc->createElement(u"math");
    doc->appendChild(el);
    WriteMathAttributes(math.get(), doc, el);
    return doc->xml();
}

// XML text -> DOM -> element tree -> formula tree (null when the text does not parse).
inline CEditMath* FromXml(const std::u16string& xml) {
    IXMLDOMDocumentPtr doc;
    doc.CreateInstance(u"Msxml2.DOMDocument.4.0");
    if (!doc->loadXML(xml.c_str())) return nullptr;
    std::unique_ptr<CQMXMLNode> math(CreateXMLNode(ELEM_MATH));
    ReadMathDomTree(math.get(), doc->documentElement());
    return BuildFormulaFromMathElement(math.get());
}

const char* ClassName(DWORD type);
// The tree as text: Class(children...), characters as 'text'{format}, line breaks as "/".
std::string Dump(CEditNode* p, bool formats = true);

// An element tree as text: name'text'(children), mo marked "*" when stretchy.
std::string DumpElements(CQMXMLNode* p);

} // namespace mathml_test
