// The text export: the XSL-FO of a loaded print file as plain cp932 text, one line per block,
// question numbers and scores as they print, formulas in a linear notation, gaiji characters as
// black squares.
#pragma once

#include "sheet_editor/export/XmlConverter.h"

#include <string>

class CTextConverter : public CXmlConverter {
public:
    CTextConverter();
    ~CTextConverter() override;

    // Writes the text file at the path; with deleteSources the print file given to Load goes
    // afterwards. The file is replaced only by a complete one. TRUE when it was written.
    BOOL WriteFile(const char* path, BOOL deleteSources);

    // One FO element, the children of one, and the same pair for MathML; the text goes to the
    // end of `out`. The last argument is handed down unchanged.
    BOOL WriteNode(const IXMLDOMNodePtr& pElement, std::string& out, int nPass);
    BOOL WriteChildren(const IXMLDOMNodePtr& pElement, std::string& out, int nPass);
    BOOL WriteMathNode(const IXMLDOMNodePtr& pElement, std::string& out, int nPass);
    BOOL WriteMathChildren(const IXMLDOMNodePtr& pElement, std::string& out, int nPass);

private:
    typedef BOOL (CTextConverter::*ElementWriter)(const IXMLDOMNodePtr&, std::string&, int);
    BOOL WriteChildrenWith(ElementWriter write, const IXMLDOMNodePtr& pElement, std::string& out, int nPass);
    void WriteForeignObject(const IXMLDOMNodePtr& pObject, std::string& out, int nPass);
    void WriteInlineContainer(const IXMLDOMNodePtr& pContainer, std::string& out, int nPass);

    int m_nDepth = 0;
};
