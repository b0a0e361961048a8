// Copy, cut and paste of the sheet view: the private node list, plain text and pictures.
#include "model/core/XmlChars.h"
#include "model/edit/EditChar.h"
#include "model/edit/EditNode.h"
#include "model/edit/EditObject.h"
#include "model/edit/EditUndo.h"
#include "model/draw/Dib.h"
#include "model/formula/EditMath.h"
#include "model/formula/EditMathChar.h"
#include "model/sheet/EditPrint.h"
#include "model/sheet/SheetTypes.h"
#include "model/textparts/EditFloat.h"
#include "model/textparts/EditKan.h"
#include "platform/afxwin/CmdTarget.h"
#include "platform/afxwin/UiServices.h"
#include "platform/imaging/DibImage.h"
#include "platform/imaging/Imaging.h"
#include "platform/gdi/GdiApi.h"
#include "platform/win/CodePage.h"
#include "platform/win/MulDiv.h"
#include "sheet_editor/view/FloatingFrame.h"
#include "sheet_editor/view/NodeClipboard.h"
#include "sheet_editor/view/PasteRules.h"
#include "sheet_editor/view/TolvaView.h"
#include "sheet_editor/view/ViewInputIds.h"
#include "sheet_editor/view/ViewTexts.h"

#include <cstring>

namespace {

// Moves selected nodes out to the clipboard and brings clipboard data back in at the caret.
// Copying serializes the selected siblings to bytes, or reduces them to Unicode text or a DIB, and
// hands the result over under a single format. Pasting tries the node list first, then text, then
// a picture. Nodes and text go in through RunEdit, while a picture builds its own undo group and
// ends in CreateImageObject. The paths share m_Caret, which supplies the selection and moves with
// the insertions, and the undo group, which collects the changes of one paste as one step.
BOOL PutOnClipboard(UINT format, std::vector<BYTE> bytes) {
    return AfxGetUiServices()->SetClipboard({CClipboardItem{format, std::move(bytes)}});
}

// A character of another kind with the node's text and format.
template <class CHAR> CEditNode* Converted(CEditNode* n) {
    // The cast requires a CEditChar or a class derived from it, so callers choose this only for
    // character nodes. The source stays with the caller, who still has to delete it.
    CHAR* c = new CHAR;
    c->CopyFrom(static_cast<CEditChar*>(n));
    return c;
}

} // namespace

BOOL CTolvaView::HasSelection() const {
    // Both ends are needed: a caret node without an anchor is a plain caret, and the copy commands
    // do nothing then.
    return m_Caret.m_pAnchor != nullptr && m_Caret.m_pNode != nullptr;
}

void CTolvaView::OnUpdateHasSelection(CCmdUI* pCmdUI) {
    pCmdUI->Enable(HasSelection());
}

// --- copy and cut ---

BOOL CTolvaView::CopySelection() {
    // Returns FALSE when there is nothing to copy, when storing fails or when the clipboard
    // refuses the bytes. OnEditCut relies on this result before it deletes anything.
    const std::vector<CEditNode*> nodes = SelectedSiblings(m_Caret);
    if (nodes.empty()) return FALSE;
    std::vector<BYTE> bytes;
    if (!StoreNodeList(nodes, &bytes)) return FALSE;
    return PutOnClipboard(GetNodeListFormat(), std::move(bytes));
}

void CTolvaView::OnEditCopy() {
    if (HasSelection()) CopySelection();
}

void CTolvaView::OnEditCut() {
    // What could not be copied stays in the sheet.
    if (!HasSelection() || !CopySelection()) return;
    RunEdit(
        [](CEditCaret* caret, CEditUndoList* group) { return caret->m_pNode->DeleteSelection(caret, group); },
        EDIT_TAKE_FORMAT | EDIT_RELAYOUT_BY_HINT);
}

void CTolvaView::OnCopyPlainText() {
    if (!HasSelection()) return;
    CStringW text;
    for (CEditNode* n : SelectedSiblings(m_Caret)) {
        // Only document nodes at which the caret can stop add text; other siblings in the
        // selection are passed over.
        if (!(NodeTypeOf(n) & NodeBits::DocumentNode) || !n->IsCaretStop()) continue;
        CStringW part;
        n->GetAllText(part);
        text += part;
    }
    // One extra zeroed WCHAR terminates the text, as CF_UNICODETEXT requires. For "abc" the buffer
    // has 8 bytes, of which 6 are copied over.
    std::vector<BYTE> bytes((size_t)(text.GetLength() + 1) * 2, 0);
    std::memcpy(bytes.data(), text.GetString(), (size_t)text.GetLength() * 2);
    PutOnClipboard(CF_UNICODETEXT, std::move(bytes));
}

namespace {

// What other programs get of an embedded object: its presentation as a 24-bit picture of its
// size at 96 dots per inch, on white.
BOOL ObjectPicture(CEditObject* pObject, std::vector<BYTE>* pDib) {
    CEditObjectItem* item = pObject ? pObject->GetItem() : nullptr;
    const RECT& rc = pObject ? pObject->m_Layout.rcNode : RECT{0, 0, 0, 0};
    // The layout rectangle counts 2540 units to the inch, so a width of 5080 units gives 192
    // pixels.
    const int width = MulDiv(rc.right - rc.left, 96, 2540), height = MulDiv(rc.bottom - rc.top, 96, 2540);
    // An object without an item or with an empty area has no picture. The limit of 8192 a side
    // keeps the pixel buffer to about 200 MB at most.
    if (!item || width <= 0 || height <= 0 || width > 8192 || height > 8192) return FALSE;
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    // Made compatible with the screen and not with the memory DC, which starts out with a
    // monochrome bitmap and would yield a monochrome one.
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
    ::ReleaseDC(nullptr, screen);
    BOOL made = FALSE;
    if (memory && bitmap) {
        HGDIOBJ old = ::SelectObject(memory, bitmap);
        RECT area{0, 0, width, height};
        ::FillRect(memory, &area, (HBRUSH)::GetStockObject(WHITE_BRUSH));
        // An exception from the drawing must not leave this function early, or the bitmap and the
        // DC below would never be released.
        try {
            item->Draw(CDC::FromHandle(memory), &area);
        } catch (...) {
        }
        ::SelectObject(memory, old);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        // A positive height means bottom-up rows, the usual order of a packed DIB.
        info.bmiHeader.biHeight = height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        // DIB rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes
        // 16.
        const size_t stride = ((size_t)width * 3 + 3) & ~(size_t)3;
        // Header and pixels lie in one block with nothing between them, since a 24-bit DIB needs
        // no colour table.
        pDib->assign(sizeof(BITMAPINFOHEADER) + stride * (size_t)height, 0);
        info.bmiHeader.biSizeImage = (DWORD)(stride * (size_t)height);
        std::memcpy(pDib->data(), &info.bmiHeader, sizeof(BITMAPINFOHEADER));
        // GetDIBits must not be called while the bitmap is selected into a DC, hence the old
        // object was put back first. It returns the number of rows copied, so anything but the
        // full height counts as failure.
        made = ::GetDIBits(memory, bitmap, 0, (UINT)height, pDib->data() + sizeof(BITMAPINFOHEADER), &info,
                           DIB_RGB_COLORS) == height;
    }
    if (bitmap) ::DeleteObject(bitmap);
    if (memory) ::DeleteDC(memory);
    return made;
}

} // namespace

void CTolvaView::OnCopyObjectPicture() {
    if (!HasSelection()) return;
    const std::vector<CEditNode*> selected = SelectedSiblings(m_Caret);
    // An embedded object first: the picture of its presentation.
    for (CEditNode* n : selected) {
        // The object may be the selected node itself or lie somewhere inside it.
        CEditNode* object = NodeTypeOf(n) == NodeCode::EditObject
                                ? n
                                : static_cast<CEditNode*>(n->FindDescendant((int)NodeCode::EditObject));
        if (!object) continue;
        std::vector<BYTE> dib;
        if (ObjectPicture(static_cast<CEditObject*>(object), &dib)) PutOnClipboard(CF_DIB, std::move(dib));
        // The first object found settles the command: even when its picture cannot be made, the
        // graphics below are not tried.
        return;
    }
    for (CEditNode* n : selected) {
        CEditGraphic* picture =
            NodeTypeOf(n) == NodeCode::EditGraphic
                ? static_cast<CEditGraphic*>(n)
                : static_cast<CEditGraphic*>(n->FindDescendant((int)NodeCode::EditGraphic));
        // A graphic without image data does not end the search; the next selected node is looked
        // at.
        if (!picture || !picture->m_hImage) continue;
        const size_t size = GlobalSize(picture->m_hImage);
        const BYTE* p = static_cast<const BYTE*>(GlobalLock(picture->m_hImage));
        if (!p) return;
        std::vector<BYTE> bytes(p, p + size);
        GlobalUnlock(picture->m_hImage);
        PutOnClipboard(CF_DIB, std::move(bytes));
        return;
    }
}

// --- paste ---

namespace {

// A pasted node at the caret by the paste rules; every insertion is recorded in the group.
void PasteOne(CTolvaView* pView, CEditNode* n, CEditUndoList* pGroup) {
    // This is the view's own caret, taken by reference, so each insertion moves it and the next
    // pasted node lands behind the previous one. The function takes over n: it is either inserted
    // or deleted at the end.
    CEditCaret& caret = pView->GetCaret();
    CEditNode* parent = caret.m_pNode ? caret.m_pNode->GetEditParent() : nullptr;
    switch (ChoosePasteAction(parent, n)) {
    case PasteAction::Insert:
        InsertBeforeCaret(&caret, n, pGroup);
        // The cases that return have put n itself into the sheet; those that break have used only
        // its children or a converted copy, or nothing, and n is deleted below.
        return;
    case PasteAction::TakeApart:
        // Taking the first child each time keeps the order. Each child is detached before it is
        // inserted, so deleting n afterwards cannot take it along. A formula's closing EditMathCR
        // is dropped.
        while (n->GetChildCount()) {
            CEditNode* child = n->GetEditChild(0);
            n->RemoveChild(child);
            if (NodeTypeOf(child) == NodeCode::EditMathCR)
                delete child;
            else
                InsertBeforeCaret(&caret, child, pGroup);
        }
        break;
    case PasteAction::AsMathChar:
        InsertBeforeCaret(&caret, Converted<CEditMathChar>(n), pGroup);
        break;
    case PasteAction::AsKanChar:
        InsertBeforeCaret(&caret, Converted<CEditKanChar>(n), pGroup);
        break;
    case PasteAction::AsChar:
        InsertBeforeCaret(&caret, Converted<CEditChar>(n), pGroup);
        break;
    case PasteAction::WrapInMath: {
        CEditMath* math = new CEditMath;
        math->AppendEmptyArgs(TRUE);
        // The node goes to index 0, ahead of what AppendEmptyArgs has already put into the new
        // formula.
        math->InsertChild(0, n);
        InsertBeforeCaret(&caret, math, pGroup);
        return;
    }
    case PasteAction::InFloatingFrame:
        // A newly opened frame is laid out before the node goes into it.
        if (OpenFloatingFrameAtCaret(&caret, pGroup)) pView->LayoutSheet(nullptr);
        InsertBeforeCaret(&caret, n, pGroup);
        return;
    case PasteAction::Drop:
        break;
    }
    delete n;
}

// Text from another program: its line ends become line breaks where the caret may have one, and
// other control characters are left out.
BOOL InsertPlainText(CEditCaret* pCaret, const CStringW& pasted, CEditUndoList* pGroup) {
    const CStringW text = KeepXmlChars(pasted);
    BOOL changed = FALSE;
    std::u16string run;
    // Characters are gathered and inserted as one string per run. A line end flushes first, so
    // that the text before it stays before it.
    auto flush = [&]() {
        if (!run.empty() && pCaret->m_pNode->InsertString(pCaret, CStringW(run.c_str()), pGroup))
            changed = TRUE;
        run.clear();
    };
    const int n = text.GetLength();
    for (int i = 0; i < n && pCaret->m_pNode; ++i) {
        const WCHAR c = text.GetAt(i);
        if (c == u'\r' || c == u'\n') {
            flush();
            // CR followed by LF is one line end: "ab\r\ncd" gives "ab", one break and "cd", while
            // "\n\r" gives two breaks.
            if (c == u'\r' && i + 1 < n && text.GetAt(i + 1) == u'\n') ++i;
            if (pCaret->m_pNode->InsertLineBreak(pCaret, pGroup)) changed = TRUE;
        } else if (c >= 0x20 && c != 0x7F) {
            run += (char16_t)c;
        }
    }
    // The last run has no line end behind it and is inserted here, unless the caret has lost its
    // node.
    if (pCaret->m_pNode) flush();
    return changed;
}

// The depth its header gives a DIB.
int DibBitsPerPixel(const std::vector<BYTE>& dib) {
    // A DIB starts with the size of its header, which tells the old core header from the later
    // ones. Data too short for its header gives 0.
    if (dib.size() < sizeof(DWORD)) return 0;
    DWORD headerSize;
    std::memcpy(&headerSize, dib.data(), sizeof headerSize);
    if (headerSize == sizeof(BITMAPCOREHEADER) && dib.size() >= sizeof(BITMAPCOREHEADER)) {
        BITMAPCOREHEADER h;
        std::memcpy(&h, dib.data(), sizeof h);
        return h.bcBitCount;
    }
    // Longer headers are accepted too, as they begin with the same fields as BITMAPINFOHEADER.
    if (headerSize < sizeof(BITMAPINFOHEADER) || dib.size() < sizeof(BITMAPINFOHEADER)) return 0;
    BITMAPINFOHEADER h;
    std::memcpy(&h, dib.data(), sizeof h);
    return h.biBitCount;
}

} // namespace

int CTolvaView::PasteClipboard() {
    CUiServices* ui = AfxGetUiServices();
    // The node list wins over text and pictures offered along with it, since it alone carries the
    // nodes themselves.
    if (ui->HasClipboardFormat(GetNodeListFormat())) return PasteNodeList();
    for (UINT format : {(UINT)CF_UNICODETEXT, (UINT)CF_TEXT}) {
        if (!ui->HasClipboardFormat(format)) continue;
        std::vector<BYTE> data;
        // A format that is offered but yields no data ends the paste; the later formats are not
        // tried.
        if (!ui->GetClipboard(format, data) || data.empty()) return VIEW_PASTE_NOTHING;
        const CStringW text = ClipboardText(format, data);
        if (!m_Caret.m_pNode) return VIEW_PASTE_NOTHING;
        RunEdit(
            [&](CEditCaret* caret, CEditUndoList* group) {
                // A group that holds records counts as a change even when no text went in, so
                // those records are not lost to undo.
                return InsertPlainText(caret, text, group) || group->GetCount() > 0;
            },
            EDIT_REPLACES_SELECTION | EDIT_TAKE_FORMAT | EDIT_RELAYOUT_BY_HINT);
        return VIEW_PASTE_DONE;
    }
    if (ui->HasClipboardFormat(CF_DIB)) return PastePicture();
    return VIEW_PASTE_NOTHING;
}

void CTolvaView::OnEditPaste() {
    if (PasteClipboard() == VIEW_PASTE_DAMAGED)
        ShowViewMessage(ViewText(kPasteDamaged), MB_OK | MB_ICONEXCLAMATION);
}

int CTolvaView::PasteNodeList() {
    std::vector<BYTE> data;
    if (!AfxGetUiServices()->GetClipboard(GetNodeListFormat(), data) || data.empty() || !m_Caret.m_pNode)
        return VIEW_PASTE_NOTHING;
    std::vector<CEditNode*> nodes;
    switch (LoadNodeList(data, &nodes)) {
    case NODE_LIST_DAMAGED:
        return VIEW_PASTE_DAMAGED;
    case NODE_LIST_EMPTY:
        return VIEW_PASTE_NOTHING;
    case NODE_LIST_LOADED:
        break;
    }
    // One undo group for the whole paste: the selection it replaces, a floating frame it opens
    // with its line breaks, and every node, whatever became of it on the way.
    if (m_Caret.m_pNode->FindAncestorByMask((int)NodeBits::InlineAnswer, TRUE)) FilterForInlineAnswer(&nodes);
    // The items of pasted objects join the document (the node archive makes them without one).
    for (CEditNode* n : nodes) RegisterSheetItems(GetDocument(), n);
    // Kept outside the lambda so that the loop after RunEdit knows how far the paste came. It
    // advances before PasteOne runs, because from then on the node belongs to PasteOne.
    size_t next = 0;
    RunEdit(
        [&](CEditCaret* caret, CEditUndoList* group) {
            while (next < nodes.size() && caret->m_pNode) PasteOne(this, nodes[next++], group);
            return group->GetCount() > 0 ? TRUE : FALSE;
        },
        EDIT_REPLACES_SELECTION | EDIT_TAKE_FORMAT | EDIT_RELAYOUT_BY_HINT);
    // A model failure ended the paste early: what did not go in is freed.
    for (; next < nodes.size(); ++next) delete nodes[next];
    return VIEW_PASTE_DONE;
}

int CTolvaView::PastePicture() {
    CEditNode* at = m_Caret.m_pNode;
    const DWORD parent = at ? NodeTypeOf(at->GetParent()) : 0;
    // Neither a formula nor kanbun can hold a picture.
    if (!at || !parent || (parent & (NodeBits::Formula | NodeBits::Kanbun))) return VIEW_PASTE_NOTHING;
    std::vector<BYTE> dib;
    if (!AfxGetUiServices()->GetClipboard(CF_DIB, dib) || dib.empty()) return VIEW_PASTE_NOTHING;
    if (!IsPackedDib(dib.data(), dib.size())) return VIEW_PASTE_DAMAGED;
    // The picture keeps its image as a global memory handle, so the clipboard bytes are copied
    // into a block of their own.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, dib.size());
    void* p = block ? GlobalLock(block) : nullptr;
    if (!p) {
        if (block) GlobalFree(block);
        return VIEW_PASTE_NOTHING;
    }
    std::memcpy(p, dib.data(), dib.size());
    GlobalUnlock(block);

    CEditGraphic* picture = new CEditGraphic;
    picture->m_hImage = block;
    const CSize pixels = GetDIBSize(block);
    picture->m_nPixelWidth = pixels.cx;
    picture->m_nPixelHeight = pixels.cy;
    SIZE size{pixels.cx, pixels.cy};
    // Converts the pixel size in place to document units, which the layout size uses;
    // m_nPixelWidth and m_nPixelHeight keep the pixels.
    m_Mapper.DeviceToDocSize(&size); // at the zoom of the moment
    picture->m_Layout.nWidth = size.cx;
    picture->m_Layout.nHeight = size.cy;
    picture->m_hPalette = CreateDIBPalette(block);
    std::memset(&picture->m_FileInfo, 0, sizeof picture->m_FileInfo);
    picture->m_FileInfo.Format = IMAGE_FORMAT_PNG;
    picture->m_FileInfo.Width = pixels.cx;
    picture->m_FileInfo.Height = pixels.cy;
    picture->m_FileInfo.BitsPerPixel = DibBitsPerPixel(dib);

    // Made here and not by RunEdit, so that deleting the selection and inserting the picture share
    // one undo step.
    CEditUndoList* group = new CEditUndoList;
    try {
        if (m_Caret.m_pAnchor && m_Caret.m_pNode->DeleteSelection(&m_Caret, group)) {
            GetDocument()->SetModifiedFlag(TRUE);
            m_Caret.m_pNode->SetSentenceDirty(TRUE);
        }
        m_Caret.ClearAnchor();
    } catch (...) {
    }
    // Picture and group both pass to CreateImageObject and must not be touched afterwards.
    CreateImageObject(picture, group);
    return VIEW_PASTE_DONE;
}

void CTolvaView::CreateImageObject(CEditNode* pPicture, CEditUndoList* pGroup) {
    CTolvaDoc* doc = GetDocument();
    // Owns both arguments from the start, so a missing document or caret node frees them here.
    if (!doc || !pPicture || !pGroup || !m_Caret.m_pNode) {
        delete pPicture;
        delete pGroup;
        return;
    }
    try {
        if (OpenFloatingFrameAtCaret(&m_Caret, pGroup)) LayoutSheet(nullptr);
        InsertBeforeCaret(&m_Caret, pPicture, pGroup);
    } catch (...) {
    }
    // The document takes over a group with records; an empty one is deleted, as it would be an
    // undo step that changes nothing.
    if (pGroup->GetCount() > 0)
        doc->AddUndo(pGroup);
    else
        delete pGroup;
    doc->SetModifiedFlag(TRUE);
    if (m_Caret.m_pNode) m_Caret.m_pNode->SetSentenceDirty(TRUE);
    // Brings the view up to date before SyncCaret places the caret in it.
    OnUpdate(nullptr, 0, nullptr);
    SyncCaret(TRUE);
}
