// The base of the exports that work on print XML rather than on the node tree (HTML and text):
// it loads a print file, runs the stylesheet the file carries to get XSL-FO, tells the writing
// direction, and keeps the list of question parts from which the writers take question
// numbers and scores.
//
// A converter is made, loaded once and written once. Messages (parse errors, files that cannot
// be read) go to the message sink; without one they go to standard error.
#pragma once

#include "model/core/StringW.h"
#include "platform/afx/Object.h"
#include "platform/afx/String.h"
#include "platform/xml/XmlDom.h"

class CEditPrint;
class CQMXMLNode;
class IStorageMessageSink;

// "dir/name.ext" taken apart as the path splitter of the C runtime does it: no drive on this
// system, the folder with its trailing separator, the name without and the extension with its
// dot (only a dot after the name's first character starts one).
struct CExportPath {
    explicit CExportPath(const char* path);
    CString m_strDrive;
    CString m_strDir;
    CString m_strName;
    CString m_strExt;
};

class CXmlConverter : public CObject {
public:
    CXmlConverter();
    ~CXmlConverter() override;
    CXmlConverter(const CXmlConverter&) = delete;
    CXmlConverter& operator=(const CXmlConverter&) = delete;

    // Loads the print file and puts the XSL-FO of its stylesheet in its place. TRUE on success.
    virtual BOOL Load(const char* path);

    void SetMessageSink(IStorageMessageSink* pSink) { m_pMessages = pSink; }
    BOOL IsVertical() const { return m_bVertical; }
    // TRUE after the last Load succeeded; the writers write nothing otherwise.
    BOOL IsLoaded() const { return m_bLoaded; }
    // The XSL-FO after a successful load.
    const IXMLDOMDocument2Ptr& GetDocument() const { return m_pDocument; }
    // The part list: one entry per element of the stylesheet's flow; null before a load.
    const CQMXMLNode* GetPartList() const;

protected:
    // The question a part entry stands for. An entry past the end of the list stands for none:
    // its numbers write nothing and its scores read as those of a big question's own part.
    struct CPartEntry {
        bool bInList = false;
        int nBig = 0;
        int nSmall = 0;
    };
    CPartEntry CurrentPart() const;
    // The cursor moves on at a part's own box: a block container that stands in the flow
    // itself. The name field's box in the static content and boxes inside a part move nothing.
    void AdvancePartAt(const IXMLDOMNodePtr& pContainer);

    // The texts of a big-question number ("dno"), a small-question number ("no") and a score
    // ("hai", from its attributes) in the sheet's writing direction; empty for nothing.
    CStringW BigNumberText(const CPartEntry& part) const;
    CStringW SmallNumberText(const CPartEntry& part) const;
    CStringW ScoreText(const IXMLDOMNodePtr& pScore, const CPartEntry& part) const;

    void ShowMessage(const CStringW& text);
    // Deletes the print file handed to Load, when the writer was asked to delete its sources.
    void DeleteSourceFile();

    BOOL m_bDeleteSources = FALSE;
    CString m_strSourcePath;
    CString m_strSourceDrive;
    CString m_strSourceDir;
    CString m_strSourceName;
    CString m_strSourceExt;
    IXMLDOMDocument2Ptr m_pDocument;
    BOOL m_bVertical = FALSE;
    BOOL m_bLoaded = FALSE;
    int m_nPartCursor = 0;
    int m_nImageCounter = 0;
    // The scratch sheet that holds the part list; made by the derived converter.
    CEditPrint* m_pSheet = nullptr;

private:
    BOOL LoadAndTransform(const char* path);
    // Fills the part entries' question indices from their select paths; FALSE for a path that
    // names no question part and no text box.
    BOOL IndexParts();
    void ShowParseError(const char* what);

    IStorageMessageSink* m_pMessages = nullptr;
};

// A text in the system code page (cp932), as the exports write names and messages.
CString ExportAnsi(const std::u16string& text);
