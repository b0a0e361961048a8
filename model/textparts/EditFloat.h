// Floating frames, which the text of their paragraph wraps around, and pictures: decoded
// images kept as packed DIBs, drawn stretched into their frame and stored with the node.
#pragma once

#include "model/edit/EditContainer.h"
#include "platform/afx/String.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/imaging/Imaging.h"

class CEditFloat : public CEditContainer {
    DECLARE_SERIAL(CEditFloat)
public:
    CEditFloat();
    ~CEditFloat() override;

    void Serialize(CArchive& ar) override;
    CEditNode* HitTest(int x, int y, int* pAfter) override;
    void Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    void Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    CEditNode* CaretBackward(CEditCaret* pCaret, BOOL extend) override;

    int GetWrapSide() const { return m_FloatRecord.m_second; }
    // The float record from an fo:float element (nothing for any other element), and back.
    void SetPositionFromFoNode(const CQMXMLNode* pElement);
    void CopyPositionToFoNode(CQMXMLNode* pElement);

public:
    // First int: carried to and from the print file unchanged; second: wrap side, 1 left,
    // 2 right, 0 neither.
    CPairAttr m_FloatRecord;
};

class CEditGraphic : public CEditNode {
    DECLARE_SERIAL(CEditGraphic)
public:
    CEditGraphic();
    ~CEditGraphic() override;

    // A stream that claims more image bytes than it holds, or whose image is not a readable
    // DIB, fails the load and leaves the picture as it was.
    void Serialize(CArchive& ar) override;
    void Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    int Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) override;
    void Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;

    BOOL LoadImageFile(LPCSTR path, CEditMapper* pMapper);
    // Writes the picture in the format it was loaded from, at the bit depth of its own image.
    BOOL SaveImageFile(LPCSTR path);
    void GetImageExtension(CString* pOut);
    void FreeImage();

public:
    HGLOBAL m_hImage; // packed DIB, owned
    int m_nPixelWidth;
    int m_nPixelHeight;
    HPALETTE m_hPalette; // from the DIB's colour table, owned
    IMAGE_FILE_INFO m_FileInfo;
    CString m_strPath;
};

// File extension for an image-format code ("img" for codes outside the table).
const char* ImageExtensionOfFormat(int format);
