// The container item of an embedded object in the sheet: a client item of the document that
// knows the object node showing it, and keeps the node's rectangle, the views and the
// document's modified state in step with what the object's server reports.
#pragma once
#include "model/edit/EditObject.h"
#include "platform/ole/OleClientItem.h"

class CTolvaDoc;
class CEditMapper;
class CEditNode;

// The document's view as its items see it: its client pixels and the sheet's units.
class ITolvaItemView {
public:
    virtual ~ITolvaItemView() = default;
    virtual void ItemDocToClient(RECT* pRect) const = 0;
    virtual const CEditMapper& GetItemMapper() const = 0;
};

class CTolvaCntrItem : public COleClientItem, public CEditObjectItem {
    DECLARE_DYNCREATE(CTolvaCntrItem)
public:
    // Registers the item with the document (none: the item waits for RegisterSheetItems).
    explicit CTolvaCntrItem(CTolvaDoc* pContainer = nullptr);
    ~CTolvaCntrItem() override;

    CTolvaDoc* GetDocument() const;
    // When the server's extent differs from the rectangle's size, the rectangle takes it from
    // its top-left corner: TRUE. Otherwise FALSE and the rectangle stays.
    BOOL UpdateExtent(RECT* pRect);
    // Tells the user that the object's server failed (the last call's reason); the object keeps
    // its last good presentation.
    void ReportServerFailure();

    // The model's item.
    void SetEditNode(CEditObject* pNode) override { m_pNode = pNode; }
    CEditObject* GetEditNode() override { return m_pNode; }
    // Leaves the document; the node frees the item.
    void Delete() override { COleClientItem::Delete(FALSE); }
    BOOL Draw(CDC* pDC, const RECT* pRect) override { return COleClientItem::Draw(pDC, pRect); }
    void Serialize(CArchive& ar) override { COleClientItem::Serialize(ar); }

    // The class library's overridables.
    void OnChange(OLE_NOTIFICATION nCode, DWORD dwParam) override;
    void OnGetItemPosition(CRect& rPosition) override;
    void OnDeactivateUI(BOOL bUndoable) override;
    void OnActivate() override;
    BOOL OnChangeItemPosition(const CRect& rectPos) override;

private:
    CEditObject* m_pNode = nullptr;
    CString m_strReported; // the failure last shown, so that one failure is shown once
    void UpdateViews(LPARAM lHint);
    // The document's first view, through which positions are given; null without one.
    ITolvaItemView* GetItemView() const;
};

// The items of the sheet's object nodes join the document (after a load, which made them with
// no document, and after a paste).
void RegisterSheetItems(CTolvaDoc* pDoc, CEditNode* pRoot);
