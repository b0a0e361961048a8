// The object the container holds for a figure: the figure document's XML as native data, the
// paper as its extent in 0.01 mm (at the screen's 96 dots per inch) and a drawing of its
// figures. Pending in-place edits are committed before the container gets a new picture.
#pragma once
#include "platform/ole/OleServerItem.h"
#include "platform/win/Rect.h"

#include <vector>

class CGorvanDoc;

class CGorvanSrvrItem : public COleServerItem {
    DECLARE_DYNAMIC(CGorvanSrvrItem)
public:
    explicit CGorvanSrvrItem(CGorvanDoc* pDoc);
    ~CGorvanSrvrItem() override;

    CGorvanDoc* GetDocument() const { return m_pDoc; }

    void Serialize(CArchive& ar) override;
    BOOL OnDraw(CDC* pDC, CSize& rSize) override;
    void OnUpdate(CObject* pSender, LPARAM lHint, CObject* pHint, DVASPECT nDrawAspect) override;
    BOOL OnGetExtent(DVASPECT nDrawAspect, CSize& rSize) override;

    // The paper size the item last took from the document (object units).
    CSize GetItemSize() const { return m_size; }

private:
    std::vector<BYTE> StoreDocument() const;

    CGorvanDoc* m_pDoc;
    CSize m_size;
    // The data last loaded whole, and what the document wrote for it right after.
    std::vector<BYTE> m_loaded, m_loadedStored;
};
