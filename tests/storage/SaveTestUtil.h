// Helpers of the save tests: a DOM standing in for a print file's data element and template,
// small sheets and element trees built in code, a tiny picture, whole files as bytes.
#pragma once

#include "model/edit/EditChar.h"
#include "model/sheet/EditKimeiran.h"
#include "model/sheet/EditPrint.h"
#include "model/sheet/EditSentence.h"
#include "model/textparts/EditFloat.h"
#include "model/xml/ElementNodes.h"
#include "platform/afx/String.h"
#include "platform/imaging/Imaging.h"
#include "platform/win/GlobalMemory.h"
#include "platform/xml/XmlDom.h"
#include "storage/PrintStorage.h"
#include "storage/SaveSupport.h"
#include "tests/storage/support/SheetDump.h"
#include "tests/storage/support/TestFiles.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace savetest {

using sheetdump::Utf8;

// A part's data element and a template's block container in one document, as the stylesheet
// writer hands them to the FO writer.
struct FoDom {
    IXMLDOMDocument2Ptr dom;
    IXMLDOMElementPtr data;
    IXMLDOMElementPtr box;
    FoDom() {
        dom = CreateXmlDocument();
        dom->loadXML(
            u"<print><dai/><xsl:stylesheet xmlns:xsl='http://www.w3.org/1999/XSL/Transform' "
            u"xmlns:fo='http://www.w3.org/1999/XSL/Format'><xsl:template/></xsl:stylesheet></print>");
        data = dom->documentElement()->firstChild();
        IXMLDOMNodePtr tmpl = dom->documentElement()->lastChild()->firstChild();
        box = dom->createElement(u"fo:block-container");
        tmpl->appendChild(box);
    }
    // The written XML without the namespace declarations that serialising a subtree adds.
    static std::string Strip(std::string s) {
        for (const char* decl : {" xmlns:fo=\"http://www.w3.org/1999/XSL/Format\"",
                                 " xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\""}) {
            for (size_t at; (at = s.find(decl)) != std::string::npos;) s.erase(at, std::strlen(decl));
        }
        return s;
    }
    std::string Fo() const { return Strip(Utf8(box->xml())); }
    std::string Data() const { return Utf8(data->xml()); }
};

// Element nodes made in code.
template <class T> T* Add(CQMXMLNode* parent, int code) {
    T* n = dynamic_cast<T*>(CreateXMLNode(code));
    parent->AppendChild(n);
    return n;
}

// A default-format inline of the text (ＭＳ Ｐ明朝, 10.5 pt, black).
inline CFoInlineNode* AddInline(CQMXMLNode* parent, const CStringW& text) {
    CFoInlineNode* in = Add<CFoInlineNode>(parent, ELEM_FO_INLINE);
    if (!text.IsEmpty()) in->SetText(text);
    return in;
}

inline void AppendText(CEditNode* parent, const CStringW& text) {
    for (int i = 0; i < text.GetLength(); ++i) parent->AppendChild(new CEditChar(text.GetAt(i)));
}

// A paragraph of one question part holding the text and its closing line break.
inline CEditSentence* AddPart(CEditPrint* sheet, int big, int small, int kind, const CStringW& text) {
    CEditSentence* s = new CEditSentence;
    s->m_nBigIndex = big;
    s->m_nSmallIndex = small;
    s->m_nPartKind = kind;
    AppendText(s, text);
    s->AppendChild(new CEditCR);
    sheet->AppendChild(s);
    return s;
}

// A sheet of big questions, each with its four parts.
inline std::unique_ptr<CEditPrint> MakeSheet(int bigQuestions) {
    std::unique_ptr<CEditPrint> sheet(new CEditPrint);
    for (int b = 1; b <= bigQuestions; ++b)
        for (int kind = 1; kind <= 4; ++kind) AddPart(sheet.get(), b, 0, kind, u"問題");
    return sheet;
}

// A 2 x 2 picture in 24 bits that saves as PNG.
inline CEditGraphic* MakePicture(int width = 1000, int height = 500) {
    const int row = 8; // 2 pixels of 3 bytes, padded to 4
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 40 + row * 2);
    BYTE* p = (BYTE*)GlobalLock(h);
    const DWORD header[] = {40, 2, 2};
    std::memcpy(p, header, sizeof header);
    p[12] = 1;  // planes
    p[14] = 24; // bits
    p[40] = 0xFF;
    GlobalUnlock(h);
    CEditGraphic* g = new CEditGraphic;
    g->m_hImage = h;
    g->m_nPixelWidth = g->m_nPixelHeight = 2;
    g->m_FileInfo.Format = IMAGE_FORMAT_PNG;
    g->m_Layout.nWidth = width;
    g->m_Layout.nHeight = height;
    return g;
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace savetest
