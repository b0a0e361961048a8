// The object the container holds: the formula's native data, its size in 0.01 mm (root + 0.5 mm
// both ways) and its picture, drawn at 96 dots per inch one unit in from the origin.
#pragma once

#include "platform/ole/OleServerItem.h"

class CNessikDoc;

class CNessikSrvrItem : public COleServerItem {
    DECLARE_DYNAMIC(CNessikSrvrItem)
public:
    explicit CNessikSrvrItem(CNessikDoc* pDoc);
    ~CNessikSrvrItem() override;

    CNessikDoc* GetDocument() const { return m_pDoc; }

    void Serialize(CArchive& ar) override;
    BOOL OnDraw(CDC* pDC, CSize& rSize) override;
    BOOL OnGetExtent(DVASPECT nDrawAspect, CSize& rSize) override;

private:
    CNessikDoc* m_pDoc;
    // The tree changed since its last layout: measure it again first.
    void EnsureLayout();
};
