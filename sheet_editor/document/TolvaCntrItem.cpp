/*
 * Links an embedded object's server with the sheet node that shows the object. Notifications
 * arrive in the On... overrides, which call the base class, adjust the node's rectangle where
 * needed, and send hints to the document's views; a changed rectangle also marks the document
 * modified and the node's sentence dirty. Node, document and view may each be absent, so they are
 * tested before use. The overrides let no exception out to their caller. Items made without a
 * document join it later through RegisterSheetItems.
 */
#include "sheet_editor/document/TolvaCntrItem.h"

#include "model/core/Switches.h"
#include "model/draw/Mapper.h"
#include "model/sheet/SheetTypes.h"
#include "platform/afx/Exception.h"
#include "platform/afxwin/UiServices.h"
#include "platform/afxwin/WinApp.h"
#include "sheet_editor/document/DocumentTexts.h"
#include "sheet_editor/document/TolvaDoc.h"

#include <utility>

IMPLEMENT_DYNCREATE(CTolvaCntrItem, COleClientItem)

namespace {
const WCHAR kServerFailed[] =
    u"オブジェクトを編集するプログラムとの通信に失敗しました。オブジェクトは最後の表示のまま残ります。\n\n";

// The server was lost (crashed, hung, sent garbage) rather than refusing one request.
bool LostServer(SCODE sc) {
    return sc == RPC_E_DISCONNECTED || sc == RPC_E_SERVERFAULT || sc == RPC_E_TIMEOUT ||
           sc == CO_E_SERVER_EXEC_FAILURE;
}
} // namespace

CTolvaCntrItem::CTolvaCntrItem(CTolvaDoc* pContainer) : COleClientItem(pContainer) {}

CTolvaCntrItem::~CTolvaCntrItem() {
    // The node is unlinked only while it still points here; a node that has meanwhile been given
    // another item keeps that one.
    if (m_pNode && m_pNode->GetItem() == this) m_pNode->AttachItem(nullptr);
}

CTolvaDoc* CTolvaCntrItem::GetDocument() const {
    return dynamic_cast<CTolvaDoc*>(COleClientItem::GetDocument());
}

void CTolvaCntrItem::UpdateViews(LPARAM lHint) {
    // Only HINT_OBJECT_RECT carries the node, telling the views which object is meant; other hints
    // go out with a null object.
    if (CTolvaDoc* doc = GetDocument())
        doc->UpdateAllViews(nullptr, lHint, lHint == HINT_OBJECT_RECT ? m_pNode : nullptr);
}

ITolvaItemView* CTolvaCntrItem::GetItemView() const {
    CTolvaDoc* doc = GetDocument();
    return doc ? dynamic_cast<ITolvaItemView*>(doc->GetFirstDocView()) : nullptr;
}

BOOL CTolvaCntrItem::UpdateExtent(RECT* pRect) {
    CSize extent;
    if (!pRect || !GetCachedExtent(&extent, GetDrawAspect())) return FALSE;
    // An equal size reports FALSE, so callers can take TRUE as a real change. For example, a
    // rectangle 10,20,110,70 with an extent of 120 by 50 gets right = 130, keeps bottom = 70, and
    // gives TRUE.
    if (extent.cx == pRect->right - pRect->left && extent.cy == pRect->bottom - pRect->top) return FALSE;
    pRect->right = pRect->left + extent.cx;
    pRect->bottom = pRect->top + extent.cy;
    return TRUE;
}

void CTolvaCntrItem::ReportServerFailure() {
    const CString text = CString(kServerFailed) + GetLastErrorText();
    // Recorded before the box opens, so that an OLE_CLOSED arriving meanwhile with the same text
    // does not report it a second time.
    m_strReported = GetLastErrorText();
    AfxGetUiServices()->MessageBox(AfxGetMainWnd(), text, CString(kAppCaption), MB_OK | MB_ICONEXCLAMATION);
}

void CTolvaCntrItem::OnChange(OLE_NOTIFICATION nCode, DWORD dwParam) {
    try {
        COleClientItem::OnChange(nCode, dwParam);
        switch (nCode) {
        case OLE_CHANGED: {
            if (!m_pNode) break;
            UpdateViews(HINT_OBJECT_RECT);
            // While the object is active in place, its rectangle comes from OnChangeItemPosition,
            // and the cached extent must not override it.
            if (IsInPlaceActive()) break;
            CSize extent;
            if (!GetCachedExtent(&extent, GetDrawAspect())) break;
            // The node's rectangle is in the layout's own orientation.
            if (SheetIsVertical) std::swap(extent.cx, extent.cy);
            // A reference into the node, so the assignments below resize the node itself. In a
            // vertical sheet an extent of 300 by 100 has been swapped to 100 by 300 by now.
            RECT& rc = m_pNode->m_Layout.rcNode;
            if (rc.right - rc.left == extent.cx && rc.bottom - rc.top == extent.cy) break;
            // Sent before and after the resize, so that the views hear of the object at both its
            // old and its new rectangle.
            UpdateViews(HINT_OBJECT_RECT);
            rc.right = rc.left + extent.cx;
            rc.bottom = rc.top + extent.cy;
            UpdateViews(HINT_OBJECT_RECT);
            if (CTolvaDoc* doc = GetDocument()) doc->SetModifiedFlag(TRUE);
            m_pNode->SetSentenceDirty(TRUE);
            break;
        }
        // Both cases share the refresh below; only a close caused by a lost server is reported,
        // and only when its text differs from the one last shown.
        case OLE_SAVED:
        case OLE_CLOSED:
            // An open object whose server went away while the sheet waited.
            if (nCode == OLE_CLOSED && LostServer(GetLastStatus()) && GetLastErrorText() != m_strReported)
                ReportServerFailure();
            UpdateViews(HINT_RELAYOUT);
            if (m_pNode) UpdateViews(HINT_OBJECT_RECT);
            break;
        case OLE_RENAMED:
        case OLE_CHANGED_STATE:
        case OLE_CHANGED_ASPECT:
            if (m_pNode) UpdateViews(HINT_OBJECT_RECT);
            break;
        default:
            break;
        }
    } catch (CException* e) {
        // Class library exceptions are caught by pointer and have to be released with Delete.
        e->Delete();
    } catch (...) {
    }
}

BOOL CTolvaCntrItem::OnChangeItemPosition(const CRect& rectPos) {
    try {
        // If the base class refuses the position, nothing of the node has been touched yet. Once
        // it has accepted, the answer is TRUE even without a node or view to update.
        if (!COleClientItem::OnChangeItemPosition(rectPos)) return FALSE;
        ITolvaItemView* view = GetItemView();
        if (!m_pNode || !view) return TRUE;
        UpdateViews(HINT_OBJECT_RECT);
        RECT rc = rectPos;
        view->GetItemMapper().DeviceToDocRect(&rc);
        if (SheetIsVertical) rc = RECT{rc.top, rc.right, rc.bottom, rc.left};
        m_pNode->m_Layout.rcNode = rc;
        UpdateViews(HINT_OBJECT_RECT);
        if (CTolvaDoc* doc = GetDocument()) doc->SetModifiedFlag(TRUE);
        m_pNode->SetSentenceDirty(TRUE);
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    return TRUE;
}

void CTolvaCntrItem::OnGetItemPosition(CRect& rPosition) {
    try {
        ITolvaItemView* view = GetItemView();
        if (!m_pNode || !view) {
            rPosition.SetRectEmpty();
            return;
        }
        // Worked on as a copy, since ItemDocToClient converts in place and the node's layout must
        // stay in sheet units.
        RECT rc = m_pNode->m_Layout.rcNode;
        view->ItemDocToClient(&rc);
        rPosition = rc;
    } catch (...) {
    }
}

void CTolvaCntrItem::OnActivate() {
    try {
        // One item at a time is active in place in a view.
        if (CTolvaDoc* doc = GetDocument()) {
            // Another active item is closed, saving its changes if dirty, before this one
            // activates; the test against this keeps an item from closing itself.
            COleClientItem* other = doc->COleItemContainer::GetInPlaceActiveItem(nullptr);
            if (other && other != this) other->Close(OLECLOSE_SAVEIFDIRTY);
        }
        COleClientItem::OnActivate();
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
}

void CTolvaCntrItem::OnDeactivateUI(BOOL bUndoable) {
    try {
        COleClientItem::OnDeactivateUI(bUndoable);
        // An inside-out object can stay active in place after losing its user interface, so it is
        // told to hide explicitly.
        if (GetMiscStatus(GetDrawAspect()) & OLEMISC_INSIDEOUT) DoVerb(OLEIVERB_HIDE, nullptr);
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
}

namespace {

void RegisterItems(CTolvaDoc* pDoc, CQMXMLNode* pNode) {
    if (!pNode) return;
    // The node type is checked first because the static_cast to CEditObject below is valid for
    // object nodes only. An object without an item, or with one of another class, is passed over.
    if (NodeTypeOf(static_cast<CEditNode*>(pNode)) == NodeCode::EditObject) {
        auto* item = dynamic_cast<CTolvaCntrItem*>(static_cast<CEditObject*>(pNode)->GetItem());
        if (item) pDoc->COleItemContainer::AddItem(item);
    }
    // The walk goes on below every node, object nodes included, so items at any depth are found.
    for (CQMXMLNode* child : pNode->GetChildren()) RegisterItems(pDoc, child);
}

} // namespace

void RegisterSheetItems(CTolvaDoc* pDoc, CEditNode* pRoot) {
    if (pDoc) RegisterItems(pDoc, pRoot);
}
