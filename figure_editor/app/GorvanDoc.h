// The figure document: the ordered list of figures (the head is drawn first, the tail lies on
// top), which it owns, and the paper they lie on.
#pragma once
#include "platform/afxwin/Document.h"
#include "platform/win/Rect.h"

class CDrawObj;

class CGorvanDoc : public COleDocument {
    DECLARE_DYNCREATE(CGorvanDoc)
public:
    CGorvanDoc();
    ~CGorvanDoc() override;

    CObList* GetFigureList() { return &m_objects; }
    // Appends the figure at the top, makes this its document and marks the document changed.
    void Add(CDrawObj* pObj);
    // Deletes every figure.
    void DeleteContents() override;

    CSize GetPaperSize() const { return m_paperSize; }
    void SetPaperSize(int cx, int cy) { m_paperSize = CSize(cx, cy); }
    // The paper at the current zoom.
    CSize GetZoomedSize() const;

    // The angle of a new two-lines figure, in degrees.
    int nAngle = 90;

protected:
    CObList m_objects;
    CSize m_paperSize{500, 400};
};
