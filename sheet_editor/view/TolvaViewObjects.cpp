// The sheet view's pictures, figures and embedded objects: inserting them inline or in a
// floating frame of their own, the picture-resize mode, and the object the view has selected
// or open.
#include "model/edit/EditChar.h"
#include "model/edit/EditObject.h"
#include "model/edit/EditUndo.h"
#include "model/sheet/SheetTypes.h"
#include "model/textparts/EditFloat.h"
#include "platform/afxwin/FileDialog.h"
#include "platform/afxwin/UiServices.h"
#include "platform/ole/dialogs/OleInsertDialog.h"
#include "sheet_editor/document/TolvaCntrItem.h"
#include "sheet_editor/view/FloatingFrame.h"
#include "sheet_editor/view/ObjectTexts.h"
#include "sheet_editor/view/TolvaView.h"
#include "sheet_editor/view/ViewTexts.h"

#include <memory>
#include <utility>

// The class id in text form, braces included, as CLSIDFromString expects it. OnInsertFigureInline
// creates its object from this class.
const char kFigureClassId[] = "{88A50C3E-FCBB-4F5D-8784-27AC55F201ED}";

namespace {

bool IsParagraph(CEditNode* pNode) {
    return NodeTypeOf(pNode) == NodeCode::EditSentence;
}

} // namespace

// --- helpers of the commands ---

RECT CTolvaView::DefaultObjectRect() const {
    RECT rc{0, 0, kDefaultObjectSize, kDefaultObjectSize};
    CEditNode* node = m_Caret.m_pNode;
    if (node && (NodeTypeOf(node) & NodeBits::DocumentNode)) {
        const POINT at{node->m_Layout.rcNode.left, node->m_Layout.rcNode.top};
        rc = RECT{at.x, at.y, at.x + kDefaultObjectSize, at.y + kDefaultObjectSize};
    }
    return rc;
}

void CTolvaView::ShowObjectMessage(const CString& text) {
    ShowViewMessage(text, MB_OK | MB_ICONEXCLAMATION);
}

// The caller owns the picture it gets. Null means cancelled or unreadable, and the user has
// already been told of the latter.
CEditGraphic* CTolvaView::LoadPictureFromDialog() {
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, ViewText(kImageFilter),
                    this);
    if (dlg.DoModal() != IDOK) return nullptr;
    const CString path = dlg.GetPathName();
    auto picture = std::make_unique<CEditGraphic>();
    // A file that is no picture would go in as an empty picture of no size: refused instead.
    if (path.IsEmpty() || !picture->LoadImageFile(path, &m_Mapper)) {
        ShowObjectMessage(ViewText(kImageUnreadable) + path);
        return nullptr;
    }
    return picture.release();
}

// Takes over the undo group, which the caller must not touch afterwards. An empty group is deleted
// rather than added, so that no undo step does nothing. The document must exist and is marked as
// changed in either case.
void CTolvaView::FinishInsertion(CEditUndoList* pGroup, CEditNode* pDirty) {
    CTolvaDoc* doc = GetDocument();
    if (pGroup->GetCount() > 0)
        doc->AddUndo(pGroup);
    else
        delete pGroup;
    doc->SetModifiedFlag(TRUE);
    if (pDirty) pDirty->SetSentenceDirty(TRUE);
}

// --- pictures ---

void CTolvaView::OnInsertImageInline() {
    CEditNode* caret = m_Caret.m_pNode;
    // The caret's parent is checked before the dialog opens, so nobody picks a file for a place
    // inside a formula, where no picture may go.
    if (!GetDocument() || !caret || (NodeTypeOf(caret->GetEditParent()) & NodeBits::Formula)) return;
    CEditGraphic* picture = LoadPictureFromDialog();
    if (!picture) return;
    auto* group = new CEditUndoList;
    try {
        InsertBeforeCaret(&m_Caret, picture, group);
    } catch (...) {
    }
    // An exception above is swallowed, so the undo group tells the outcome: without a record the
    // picture never entered the sheet and still has to be deleted here.
    if (group->GetCount() == 0) {
        delete picture; // the model refused it
        delete group;
        return;
    }
    FinishInsertion(group, caret);
    OnUpdate(nullptr, HINT_RELAYOUT, nullptr);
}

void CTolvaView::OnInsertImage() {
    CEditNode* caret = m_Caret.m_pNode;
    if (!GetDocument() || !caret || !IsParagraph(caret->GetEditParent())) return;
    CEditGraphic* picture = LoadPictureFromDialog();
    if (!picture) return;
    CreateImageObject(picture, new CEditUndoList);
}

// Works as a switch: a second call leaves the picture mode. The caret's node is taken without a
// test of its type; OnUpdateImageSize enables its command only on a picture.
void CTolvaView::OnImageSize() {
    if (!m_Caret.m_pNode) return;
    if (m_nEditMode == VIEW_MODE_PICTURE) {
        m_nEditMode = VIEW_MODE_TEXT;
        m_pResizedPicture = nullptr;
    } else {
        m_nEditMode = VIEW_MODE_PICTURE;
        m_pResizedPicture = m_Caret.m_pNode;
    }
    Invalidate(FALSE);
}

void CTolvaView::OnUpdateImageSize(CCmdUI* pCmdUI) {
    pCmdUI->Enable(NodeTypeOf(m_Caret.m_pNode) == NodeCode::EditGraphic);
}

// --- embedded objects ---

BOOL CTolvaView::AddObjectNode(CTolvaCntrItem* pItem, const RECT& rc) {
    CTolvaDoc* doc = GetDocument();
    CEditObject* node = new CEditObject;
    node->AttachItem(pItem);
    node->m_Layout.rcNode = rc;
    auto* group = new CEditUndoList;
    try {
        InsertBeforeCaret(&m_Caret, node, group);
    } catch (...) {
    }
    if (group->GetCount() > 0) {
        doc->AddUndo(group);
    } else {
        delete group;
        delete node; // not in the sheet: the node takes its item with it
        return FALSE;
    }
    doc->SetModifiedFlag(TRUE);
    node->SetSentenceDirty(TRUE);
    // The layout comes before the update, so that the new node has its place when the view is
    // refreshed.
    LayoutSheet(nullptr);
    OnUpdate(nullptr, HINT_RELAYOUT, nullptr);
    return TRUE;
}

void CTolvaView::FailObjectCreation(CTolvaCntrItem* pItem) {
    // The qualified name calls the base class's Delete directly, passing over any override. The
    // item must not be used after this.
    if (pItem) pItem->COleClientItem::Delete(TRUE);
    ShowObjectMessage(ViewText(kObjectCreateFailed));
}

// Reports a failure to the user itself, so callers need no message of their own. A null item is
// refused silently.
BOOL CTolvaView::OpenItem(COleClientItem* pItem, LONG nVerb) {
    if (!pItem) return FALSE;
    if (pItem->DoVerb(nVerb, this)) return TRUE;
    if (auto* item = dynamic_cast<CTolvaCntrItem*>(pItem))
        item->ReportServerFailure();
    else
        ShowObjectMessage(pItem->GetLastErrorText());
    return FALSE;
}

void CTolvaView::AfterObjectInsert(CTolvaCntrItem* pItem) {
    ActivateItem(pItem);
    // Null rectangles make an item that is active in place ask its container again for its
    // position, which the insertion may have changed.
    if (COleClientItem* active = GetDocument()->COleItemContainer::GetInPlaceActiveItem(this))
        active->SetItemRects(nullptr, nullptr);
}

// Returns TRUE only if an object now stands in the sheet; OnInsertObject relies on this to take
// its frame away again. Once the wait cursor is on, every way out has to end it.
BOOL CTolvaView::InsertOleObject() {
    CTolvaDoc* doc = GetDocument();
    if (!doc || !m_Caret.m_pNode) return FALSE;
    RECT rc = DefaultObjectRect();
    COleInsertDialog dlg(IOF_SELECTCREATENEW, nullptr);
    if (dlg.DoModal() != IDOK) return FALSE;
    BeginWaitCursor();
    auto* item = new CTolvaCntrItem(doc);
    if (!dlg.CreateItem(item)) {
        EndWaitCursor();
        FailObjectCreation(item);
        return FALSE;
    }
    item->UpdateLink();
    // In horizontal writing the item adjusts the rectangle to its own extent. In vertical writing
    // only an object from a file does so, with its sides swapped: an extent of 6000 by 4000 at
    // corner (100, 200) gives {100, 200, 4100, 6200}. Other objects keep the default square.
    if (!m_Mapper.m_bVertical) {
        item->UpdateExtent(&rc);
    } else if (dlg.GetSelectionType() == COleInsertDialog::insertFromFile) {
        CSize extent;
        if (item->GetCachedExtent(&extent)) {
            std::swap(extent.cx, extent.cy);
            if (extent.cx != rc.right - rc.left || extent.cy != rc.bottom - rc.top)
                rc = RECT{rc.left, rc.top, rc.left + extent.cx, rc.top + extent.cy};
        }
    }
    const BOOL added = AddObjectNode(item, rc);
    EndWaitCursor();
    if (!added) return FALSE;
    // Only a new, still empty object is opened for editing; one from a file already has its
    // content.
    if (dlg.GetSelectionType() == COleInsertDialog::createNewItem) OpenItem(item);
    AfterObjectInsert(item);
    return TRUE;
}

void CTolvaView::OnInsertObjectInline() {
    InsertOleObject();
}

CEditNode* CTolvaView::OpenFrameForObject() {
    CEditNode* start = m_Caret.m_pNode;
    if (!GetDocument() || !start || !IsParagraph(start->GetEditParent())) return nullptr;
    auto* group = new CEditUndoList;
    CEditNode* frame = nullptr;
    try {
        frame = OpenFloatingFrameAtCaret(&m_Caret, group);
    } catch (...) {
    }
    // Called even when no frame came back: whatever was recorded before the failure is in the
    // sheet and must stay undoable.
    FinishInsertion(group, start);
    // Laid out at once, because DefaultObjectRect next reads the rectangle of the caret's node.
    if (frame) LayoutSheet(nullptr);
    return frame;
}

void CTolvaView::OnInsertObject() {
    // Kept from before the frame is opened, since that may move the caret into it. The caret must
    // be back here before the frame is detached.
    CEditNode* start = m_Caret.m_pNode;
    CEditNode* frame = OpenFrameForObject();
    if (!frame) return;
    if (InsertOleObject()) return;
    // Cancelled or failed: the frame goes again, as an action of its own; the line breaks
    // round its place stay.
    m_Caret.m_pNode = start;
    auto* removal = new CEditUndoList;
    // The frame is detached, not deleted: the undo record refers to it, so that undoing can put it
    // back.
    frame->Detach();
    removal->AddRecord(UndoOp::RemovedForward, frame, start, 0, nullptr);
    FinishInsertion(removal, start);
    OnUpdate(nullptr, HINT_RELAYOUT, nullptr);
}

void CTolvaView::OnInsertFigureInline() {
    CTolvaDoc* doc = GetDocument();
    if (!doc || !m_Caret.m_pNode) return;
    RECT rc = DefaultObjectRect();
    CLSID clsid;
    CLSIDFromString(kFigureClassId, &clsid);
    auto* item = new CTolvaCntrItem(doc);
    if (!item->CreateNewItem(clsid, OLERENDER_DRAW, 0, nullptr)) {
        FailObjectCreation(item);
        return;
    }
    item->UpdateLink();
    // May change the rectangle, so it has to come before AddObjectNode copies it into the node.
    item->UpdateExtent(&rc);
    if (!AddObjectNode(item, rc)) return;
    OpenItem(item);
    AfterObjectInsert(item);
}

void CTolvaView::OnInsertFigure() {
    if (OpenFrameForObject()) OnInsertFigureInline();
}

void CTolvaView::OnUpdateInsertFigure(CCmdUI* pCmdUI) {
    pCmdUI->Enable(TRUE);
}

void CTolvaView::ActivateItem(COleClientItem* pItem) {
    CTolvaDoc* doc = GetDocument();
    // Choosing the item already selected only repaints. A null item always gets through, which is
    // how a click on ordinary text closes the object open in place.
    if (!pItem || pItem != m_pSelection) {
        COleClientItem* active = doc ? doc->COleItemContainer::GetInPlaceActiveItem(this) : nullptr;
        if (active && active != pItem) {
            // Marked before closing, as the object may save changes into the document while it
            // closes.
            doc->SetModifiedFlag(TRUE);
            if (m_Caret.m_pNode) m_Caret.m_pNode->SetSentenceDirty(TRUE);
            active->Close(OLECLOSE_SAVEIFDIRTY);
        }
        m_pSelection = pItem;
    }
    Invalidate(FALSE);
}

// The node type is tested before the static cast, which would be wrong for any other node. A null
// result means that there is no object to act on, and callers use it that way.
COleClientItem* CTolvaView::ObjectItemOf(CEditNode* pNode) {
    if (NodeTypeOf(pNode) != NodeCode::EditObject) return nullptr;
    return dynamic_cast<CTolvaCntrItem*>(static_cast<CEditObject*>(pNode)->GetItem());
}

// The verb menu: the object under the caret performs the chosen verb (the first is its
// primary verb).
void CTolvaView::OnObjectVerb(UINT nID) {
    // The command's distance from the first id is the verb number: the first gives 0, the primary
    // verb, and the third gives 2.
    if (COleClientItem* item = ObjectItemOf(m_Caret.m_pNode)) OpenItem(item, (LONG)(nID - ID_OLE_VERB_FIRST));
}

void CTolvaView::OnUpdateObjectVerb(CCmdUI* pCmdUI) {
    pCmdUI->Enable(ObjectItemOf(m_Caret.m_pNode) != nullptr);
}

void CTolvaView::OnCancelEditItem() {
    CTolvaDoc* doc = GetDocument();
    if (!doc) return;
    if (COleClientItem* active = doc->COleItemContainer::GetInPlaceActiveItem(this)) {
        doc->SetModifiedFlag(TRUE);
        if (m_Caret.m_pNode) m_Caret.m_pNode->SetSentenceDirty(TRUE);
        // Closing saves what was changed in the object; nothing is thrown away. Unlike
        // ActivateItem, this leaves m_pSelection as it is.
        active->Close(OLECLOSE_SAVEIFDIRTY);
    }
}

#ifdef QM_VIEW_TRACKERS
void CTolvaView::GetObjectTrackerRect(CEditNode* pNode, CRectTracker* pTracker) {
    if (NodeTypeOf(pNode) != NodeCode::EditObject || !pTracker) return;
    // Works on a copy, so the node's own rectangle stays in document coordinates.
    RECT rc = pNode->m_Layout.rcNode;
    DocToClient(&rc);
    pTracker->m_rect = rc;
}
#endif

// --- the view as the document's items see it ---

void CTolvaView::ItemDocToClient(RECT* pRect) const {
    DocToClient(pRect);
}

const CEditMapper& CTolvaView::GetItemMapper() const {
    return m_Mapper;
}
