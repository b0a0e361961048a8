// Typing, the editing keys and the caret moves of the sheet view.
#include "model/core/XmlChars.h"
#include "model/edit/EditNode.h"
#include "model/edit/EditUndo.h"
#include "model/sheet/SheetTypes.h"
#include "platform/afxwin/Wnd.h"
#include "platform/win/CodePage.h"
#include "sheet_editor/view/InputCharFont.h"
#include "sheet_editor/view/TolvaView.h"
#include "sheet_editor/view/ViewInputIds.h"

#include <cstring>

namespace {

BOOL ShiftIsDown() {
    return ::GetKeyState(VK_SHIFT) < 0;
}

} // namespace

void CTolvaView::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if ((m_nEditMode == VIEW_MODE_TEXT || m_nEditMode == VIEW_MODE_NAME_FIELD) && m_Caret.m_pNode) {
        InsertTypedChar(nChar);
        ScrollCaretIntoView();
    }
    CView::OnChar(nChar, nRepCnt, nFlags);
}

void CTolvaView::InsertTypedChar(UINT nChar) {
    switch (nChar) {
    case 0x08:
        TypeBackspace();
        m_Caret.m_bKeepRememberedX = 0;
        return;
    case 0x0D:
        TypeReturn();
        m_Caret.m_bKeepRememberedX = 0;
        return;
    case 0x09:
    case 0x0A:
        return;
    }
    // Any other control code (Ctrl with a letter arrives as one) is no character of the sheet.
    if (nChar < 0x20 || nChar == 0x7F) return;
    // WM_CHAR carries cp932: a double-byte character comes in two messages.
    char bytes[3];
    if (!m_CharInput.Take((BYTE)nChar, bytes)) return;
    if (!m_Caret.m_pNode) return;
    m_Caret.m_bKeepRememberedX = 0;
    CStringW text = KeepTypedChars(CStringW(bytes));
    if (text.IsEmpty() || !m_Caret.m_pNode->GetParent()) return;

    // The selection goes before the class face is set: the caret then stands where the
    // character goes, and the face is not overwritten by the format of the text before it.
    BOOL takeFormat = TRUE;
    const BOOL inserted = RunEdit(
        [&](CEditCaret* caret, CEditUndoList* group) {
            const CInputFormatCopy saved(*caret);
            takeFormat = ApplyTypedCharFont(caret, &text, IsCaretInFormula(caret), m_Mapper.m_bVertical);
            if (!caret->m_pNode->InsertChar(caret, text, group)) return FALSE;
            saved.RestoreTo(caret);
            return TRUE;
        },
        EDIT_REPLACES_SELECTION);
    // Only the character's class knows whether the caret takes the new character's format.
    if (inserted && takeFormat) SyncCaret(TRUE);
}

void CTolvaView::TypeBackspace() {
    if (!m_Caret.m_pNode) return;
    RunEdit(
        [](CEditCaret* caret, CEditUndoList* group) { return caret->m_pNode->DeleteBackward(caret, group); },
        EDIT_TAKE_FORMAT);
}

void CTolvaView::TypeReturn() {
    if (!m_Caret.m_pNode) return;
    RunEdit(
        [](CEditCaret* caret, CEditUndoList* group) { return caret->m_pNode->InsertLineBreak(caret, group); },
        0);
}

void CTolvaView::OnEditClear() {
    if (m_Caret.m_pNode) DeleteForward();
}

BOOL CTolvaView::DeleteForward() {
    return RunEdit(
        [](CEditCaret* caret, CEditUndoList* group) { return caret->m_pNode->DeleteForward(caret, group); },
        EDIT_TAKE_FORMAT | EDIT_RELAYOUT_BY_HINT);
}

LRESULT CTolvaView::OnInsertString(WPARAM wParam, LPARAM lParam) {
    if (!m_Caret.m_pNode || !IsTypedTextUnit((unsigned)wParam)) return 0;
    m_Caret.m_bKeepRememberedX = 0;
    const CStringW text((WCHAR)wParam);
    LOGFONTA face{};
    const BOOL hasFace = lParam != 0;
    if (hasFace) std::memcpy(&face, reinterpret_cast<const void*>(lParam), sizeof face);
    face.lfFaceName[LF_FACESIZE - 1] = 0;
    // The palette's face only for this character: the input format stays as it was.
    const CInputFormatCopy saved(m_Caret);
    RunEdit(
        [&](CEditCaret* caret, CEditUndoList* group) {
            if (hasFace) {
                caret->SetInputFace(face.lfFaceName);
                caret->m_InputFont.lfWeight = FW_NORMAL;
                caret->m_InputFont.lfItalic = 0;
                caret->m_InputFont.lfUnderline = 0;
                caret->m_InputFont.lfStrikeOut = 0;
            }
            return caret->m_pNode->InsertChar(caret, text, group);
        },
        EDIT_REPLACES_SELECTION);
    saved.RestoreTo(&m_Caret);
    return 0;
}

// --- cursor keys ---

void CTolvaView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (nChar == VK_PRIOR || nChar == VK_NEXT) {
        const BOOL back = nChar == VK_PRIOR;
        // In vertical writing the pages run right to left along the backward horizontal bar.
        if (!m_Mapper.m_bVertical)
            ScrollBy(TRUE, back ? SB_PAGEUP : SB_PAGEDOWN);
        else
            ScrollBy(FALSE, back ? SB_PAGEDOWN : SB_PAGEUP);
    } else {
        if (m_nEditMode == VIEW_MODE_TEXT || m_nEditMode == VIEW_MODE_NAME_FIELD)
            HandleCursorKey(nChar, ShiftIsDown());
        if (nChar != VK_SHIFT) ScrollCaretIntoView();
    }
    CView::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CTolvaView::HandleCursorKey(UINT nChar, BOOL bExtend) {
    const BOOL vertical = m_Mapper.m_bVertical;
    switch (nChar) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
        break;
    default:
        return;
    }
    // The arrows turn with the writing: in vertical writing lines are columns, right to left.
    const BOOL lineMove =
        vertical ? (nChar == VK_LEFT || nChar == VK_RIGHT) : (nChar == VK_UP || nChar == VK_DOWN);
    m_Caret.m_bKeepRememberedX = lineMove ? 1 : 0;
    switch (nChar) {
    case VK_LEFT:
        vertical ? MoveCaretLineDown(bExtend) : MoveCaretBackward(bExtend);
        break;
    case VK_UP:
        vertical ? MoveCaretBackward(bExtend) : MoveCaretLineUp(bExtend);
        break;
    case VK_RIGHT:
        vertical ? MoveCaretLineUp(bExtend) : MoveCaretForward(bExtend);
        break;
    case VK_DOWN:
        vertical ? MoveCaretForward(bExtend) : MoveCaretLineDown(bExtend);
        break;
    case VK_END:
        MoveCaretLineEnd(bExtend);
        break;
    case VK_HOME:
        MoveCaretLineStart(bExtend);
        break;
    }
}

namespace {

typedef CEditNode* (CEditNode::*CARET_MOVE)(CEditCaret*, BOOL);

BOOL IsDocumentStop(CEditNode* pNode) {
    return (NodeTypeOf(pNode) & NodeBits::DocumentNode) && pNode->IsCaretStop();
}

// One caret move and the caret placed after it. The caret may stand on a node that is no stop of
// its own (after an edit, say): with bPrepare, steps without extending bring it to one first.
void RunCaretMove(CTolvaView* pView, CARET_MOVE move, BOOL bPrepare, BOOL bExtend) {
    CEditCaret& caret = pView->GetCaret();
    if (!caret.m_pNode) return;
    for (int guard = 0; bPrepare && caret.m_pNode && !IsDocumentStop(caret.m_pNode) && guard < 1024;
         ++guard) {
        CEditNode* before = caret.m_pNode;
        if (!(before->*move)(&caret, FALSE) || caret.m_pNode == before) break;
    }
    if (!caret.m_pNode) return;
    (caret.m_pNode->*move)(&caret, bExtend);
    pView->SyncCaret(TRUE);
    pView->Invalidate(FALSE);
}

} // namespace

void CTolvaView::MoveCaretBackward(BOOL bExtend) {
    RunCaretMove(this, &CEditNode::CaretBackward, TRUE, bExtend);
}

void CTolvaView::MoveCaretForward(BOOL bExtend) {
    RunCaretMove(this, &CEditNode::CaretForward, TRUE, bExtend);
}

void CTolvaView::MoveCaretLineUp(BOOL bExtend) {
    RunCaretMove(this, &CEditNode::CaretPrevLine, FALSE, bExtend);
}

void CTolvaView::MoveCaretLineDown(BOOL bExtend) {
    RunCaretMove(this, &CEditNode::CaretNextLine, FALSE, bExtend);
}

void CTolvaView::MoveCaretLineEnd(BOOL bExtend) {
    RunCaretMove(this, &CEditNode::CaretLineEnd, FALSE, bExtend);
}

void CTolvaView::MoveCaretLineStart(BOOL bExtend) {
    RunCaretMove(this, &CEditNode::CaretLineStart, FALSE, bExtend);
}
