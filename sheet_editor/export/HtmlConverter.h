// The HTML export: the XSL-FO of a loaded print file as one HTML page. Formulas and embedded
// objects become PNG pictures and linked pictures are copied, all into the folder beside the
// page named after it with ".files" appended; the folder is made when the first file goes
// into it.
#pragma once

#include "model/draw/Mapper.h"
#include "platform/gdi/GdiTypes.h"
#include "sheet_editor/export/XmlConverter.h"

#include <set>

class CHtmlConverter : public CXmlConverter {
public:
    CHtmlConverter();
    ~CHtmlConverter() override;

    // Writes the page at the path. With deleteSources the print file given to Load and the
    // linked files that went into the page are deleted afterwards. TRUE when the page was
    // saved; the page replaces an old file only when it was written whole.
    BOOL WriteFile(const char* path, BOOL deleteSources);

    // One FO element with its subtree, appended below the target; the children of one. The
    // last argument is handed down unchanged.
    BOOL WriteNode(const IXMLDOMNodePtr& pSource, const IXMLDOMNodePtr& pTarget, int nPass);
    BOOL WriteChildren(const IXMLDOMNodePtr& pSource, const IXMLDOMNodePtr& pTarget, int nPass);

    // "<folder>/<name>.files" of the page being written.
    const CString& GetImageFolder() const { return m_strImageFolder; }

private:
    IXMLDOMElementPtr AppendElement(const IXMLDOMNodePtr& pTarget, const char16_t* name);
    void WriteInlineContainer(const IXMLDOMNodePtr& pSource, const IXMLDOMNodePtr& pTarget,
                              const std::u16string& id, int nPass);
    void WriteForeignObject(const IXMLDOMNodePtr& pSource, const IXMLDOMNodePtr& pTarget,
                            const CPartEntry& part);
    void WriteObject(const IXMLDOMNodePtr& pObject, const IXMLDOMNodePtr& pTarget);
    void WriteFormula(const IXMLDOMNodePtr& pMath, const IXMLDOMNodePtr& pTarget);
    void WritePicture(const IXMLDOMNodePtr& pGraphic, const IXMLDOMNodePtr& pTarget);
    // The img element's src: the page's name, ".files", a backslash, the file name.
    std::u16string ImageSource(const std::u16string& fileName) const;
    // The path of a file in the image folder, the folder made when it is missing (a folder
    // that cannot be made ends the element being written: it throws).
    CString ImagePath(const CString& fileName);
    // Draws the object of the linked file at the size (0.01 mm) into the image folder as PNG.
    void RenderObject(const CString& linkedFile, SIZE size, const CString& fileName);
    // A device bitmap as an 8-bit palette PNG in the image folder; a failed save is not
    // reported.
    void SaveBitmapAsPng(HDC hdc, HBITMAP hBitmap, const CString& fileName);

    CString m_strOutputPath;
    CString m_strOutputDrive;
    CString m_strOutputDir;
    CString m_strOutputName;
    CString m_strOutputExt;
    CString m_strImageFolder;
    IXMLDOMDocument2Ptr m_pHtml;
    CEditMapper m_Mapper;
    // Pictures already in the image folder: a picture linked twice is copied once.
    std::set<CString> m_CopiedPictures;
    // Linked files that went into the page, deleted at the end when asked to.
    std::set<CString> m_UsedFiles;
    int m_nDepth = 0;
};
