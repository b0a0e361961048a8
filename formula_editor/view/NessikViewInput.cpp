// The keyboard, the input method and the palettes' characters: caret moves, typed characters in
// the face of their class, Backspace, Enter and Delete. Each change is one undo group.
#include "formula_editor/document/EditMathSentence.h"
#include "formula_editor/view/NessikView.h"
#include "gui/InputCharFont.h"
#include "model/draw/DefaultFonts.h"
#include "model/draw/FontList.h"
#include "model/draw/Ime.h"
#include "model/edit/EditNode.h"
#include "model/edit/EditUndo.h"
#include "platform/ime/Imm.h"
#include "platform/win/CodePage.h"
#include "storage/ExportCharMapping.h"

#include <cstring>
#include <cwctype>
#include <vector>

namespace {

// The name has 12 characters and its null, so the strcpy into a face name of LF_FACESIZE (32)
// bytes fits.
const char kGaijiFace[] = "Orvane Gaiji";
// Walks to a caret stop end here even if the model never reaches one.
const int kMaxCaretWalk = 100000;

// A null node is no stop, so the result can be used without a check before it.
BOOL IsStop(CEditNode* pNode) {
    return pNode && (pNode->GetType() & NodeBits::DocumentNode) && pNode->IsCaretStop();
}

// The face and italic flag of a character's class: digits, other ASCII, full-width, and the
// full-width characters of the gaiji table in the gaiji face. The size and the rest stay.
void ChooseInputFace(CEditCaret* pCaret, WCHAR ch) {
    LOGFONTA face{};
    int italic = 0;
    // The ASCII test comes first so that full-width digits do not count as digits: '7' takes the
    // numeric face, 'x' and '+' the math face, and U+FF17 the operator face.
    const bool ascii = ch < 0x80;
    if (ascii && std::iswdigit((wint_t)ch)) {
        GetMathNumericFont(&face);
        italic = GetMathNumericFontItalic();
    } else if (ascii) {
        GetMathFont(&face);
        italic = GetMathFontItalic();
    } else {
        GetMathOperatorFont(&face);
        italic = GetMathOperatorFontItalic();
        WCHAR mapped = 0;
        // Only the table's answer matters here. The mapped code is dropped and the character goes
        // in unchanged, unlike in OnInsertString.
        if (MapCharForExport(ch, &mapped)) std::strcpy(face.lfFaceName, kGaijiFace);
    }
    // Ends the name within the array before it is read as a C string.
    face.lfFaceName[LF_FACESIZE - 1] = 0;
    ApplyFontFace(&pCaret->m_InputFont, face.lfFaceName);
    // lfItalic is a single byte, so the int is reduced to 0 or 1 first; a plain copy of 256 would
    // become 0.
    pCaret->m_InputFont.lfItalic = italic ? 1 : 0;
}

} // namespace

// Keys.

void CNessikView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // An exception from the model ends here, so the base class still gets the key.
    try {
        const BOOL shift = GetKeyState(VK_SHIFT) < 0;
        switch (nChar) {
        case VK_PRIOR:
            OnVScroll(SB_PAGEUP, 0, nullptr);
            break;
        case VK_NEXT:
            OnVScroll(SB_PAGEDOWN, 0, nullptr);
            break;
        case VK_END:
        case VK_HOME:
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
            MoveCaret(nChar, shift);
            break;
        default:
            break;
        }
        // Page Up and Page Down move the view and not the caret, so scrolling back to the caret
        // would undo them. Shift alone moves nothing. Other keys bring the caret back into view,
        // even those the switch ignores.
        if (nChar != VK_PRIOR && nChar != VK_NEXT && nChar != VK_SHIFT) ScrollCaretIntoView();
    } catch (...) {
    }
    CView::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CNessikView::MoveCaret(UINT key, BOOL bShift) {
    if (!m_Caret.m_pNode) return;
    const BOOL vertical = key == VK_UP || key == VK_DOWN;
    // A run of Up and Down keeps aiming at the column it started from; a move by another key gives
    // that column up.
    m_Caret.m_bKeepRememberedX = vertical ? TRUE : FALSE;
    if (key == VK_LEFT || key == VK_RIGHT) {
        // To a caret stop first. A step that leaves the caret where it was ends the walk: the
        // caret stays where the last step put it.
        for (int i = 0; i < kMaxCaretWalk && !IsStop(m_Caret.m_pNode); ++i) {
            // Node and side are kept to detect a step without progress. The walk passes FALSE for
            // the selection flag even with Shift down; only the key's own step below gets bShift.
            CEditNode* before = m_Caret.m_pNode;
            const int side = m_Caret.m_nNodeSide;
            if (key == VK_LEFT)
                before->CaretBackward(&m_Caret, FALSE);
            else
                before->CaretForward(&m_Caret, FALSE);
            // A step that lost the node is put back on the old one. If the side is unchanged too,
            // the next test ends the walk.
            if (!m_Caret.m_pNode) m_Caret.m_pNode = before;
            if (m_Caret.m_pNode == before && m_Caret.m_nNodeSide == side) break;
        }
    }
    // The key's own step starts here, after the walk, so one press can both reach a stop and move
    // on from it.
    CEditNode* node = m_Caret.m_pNode;
    CEditNode* moved = nullptr;
    switch (key) {
    case VK_END:
        moved = node->CaretLineEnd(&m_Caret, bShift);
        break;
    case VK_HOME:
        moved = node->CaretLineStart(&m_Caret, bShift);
        break;
    case VK_LEFT:
        moved = node->CaretBackward(&m_Caret, bShift);
        break;
    case VK_RIGHT:
        moved = node->CaretForward(&m_Caret, bShift);
        break;
    case VK_UP:
        moved = node->CaretPrevLine(&m_Caret, bShift);
        break;
    case VK_DOWN:
        moved = node->CaretNextLine(&m_Caret, bShift);
        break;
    default:
        break;
    }
    (void)moved;
    // The new position is read from m_Caret, not from the returned node; a move that ran out of
    // nodes falls back to the starting one.
    if (!m_Caret.m_pNode) m_Caret.m_pNode = node;
    SyncCaret(TRUE);
    Invalidate(FALSE);
}

// Typed characters.

void CNessikView::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    try {
        InsertTypedChar(nChar);
        if (m_Caret.m_pNode) ScrollCaretIntoView();
    } catch (...) {
    }
    CView::OnChar(nChar, nRepCnt, nFlags);
}

void CNessikView::InsertTypedChar(UINT ch) {
    if (!m_Caret.m_pNode) return;
    // Outside the formula Enter alone passes; even Backspace is refused.
    if (IsCaretOutsideFormula() && ch != '\r') return;
    // Tested before the control character filter below, which would otherwise drop both: Backspace
    // is 8 and Enter 13, under 0x20.
    if (ch == '\b' || ch == '\r') {
        if (ch == '\b')
            TypeBackspace();
        else
            TypeReturn();
        m_Caret.m_bKeepRememberedX = FALSE;
        return;
    }
    if (ch == '\t' || ch == '\n' || ch < 0x20 || ch == 0x7f) return;
    char bytes[3];
    // The message's low byte goes to m_CharInput, and nothing is inserted until Take reports a
    // character. The buffer has room for two bytes and a null, which the conversion to CStringW
    // needs.
    if (!m_CharInput.Take((BYTE)ch, bytes)) return;
    m_Caret.m_bKeepRememberedX = FALSE;
    const CStringW text(bytes);
    if (text.IsEmpty()) return;

    // Taken before the face is chosen, so the class face serves this one character: after a digit
    // the caret's input format is the earlier one again, not the numeric face.
    const CInputFormatCopy saved(m_Caret);
    ChooseInputFace(&m_Caret, text.GetAt(0));
    // The deletion of the selection and the insertion share this group, so one undo brings both
    // back.
    CEditUndoList* group = new CEditUndoList;
    if (m_Caret.m_pAnchor) {
        if (m_Caret.m_pNode->DeleteSelection(&m_Caret, group)) {
            if (m_Caret.m_pNode) m_Caret.m_pNode->SetSentenceDirty(TRUE);
            LayoutFormula();
            SyncCaret(TRUE);
            // Chosen again so that the character gets its class face whatever the deletion and
            // SyncCaret did to the input font.
            ChooseInputFace(&m_Caret, text.GetAt(0));
            Invalidate(FALSE);
        }
        // Cleared even when nothing was deleted, or the old anchor would form a selection with the
        // moved caret.
        m_Caret.ClearAnchor();
    }
    CNessikDoc* doc = GetDocument();
    if (m_Caret.m_pNode && m_Caret.m_pNode->InsertChar(&m_Caret, text, group)) {
        doc->SetModifiedFlag();
        if (m_Caret.m_pNode) m_Caret.m_pNode->SetSentenceDirty(TRUE);
        // Restored before SyncCaret; the other order would overwrite whatever SyncCaret sets in
        // the saved fields.
        saved.RestoreTo(&m_Caret);
        LayoutFormula();
        SyncCaret(TRUE);
        Invalidate(FALSE);
        TellContainer();
    } else {
        saved.RestoreTo(&m_Caret);
    }
    PushOrDelete(group);
}

// Backspace, Enter and Delete: the model's edit at the caret as one group; the container is told
// when it changed something.
void CNessikView::RunCaretEdit(int (CEditNode::*edit)(CEditCaret*, CEditUndoList*), BOOL bRelayoutByUpdate) {
    if (!m_Caret.m_pNode) return;
    CEditUndoList* group = new CEditUndoList;
    // A zero result means no change: no modified flag, no layout and no word to the container. The
    // group still goes to PushOrDelete.
    if ((m_Caret.m_pNode->*edit)(&m_Caret, group)) {
        GetDocument()->SetModifiedFlag();
        if (m_Caret.m_pNode) m_Caret.m_pNode->SetSentenceDirty(TRUE);
        // Delete leaves the refresh to OnUpdate, after the caret is synced. Backspace and Enter
        // lay the formula out first, so that SyncCaret works on the new positions.
        if (bRelayoutByUpdate) {
            SyncCaret(TRUE);
            OnUpdate(nullptr, 0, nullptr);
        } else {
            LayoutFormula();
            SyncCaret(TRUE);
            Invalidate(FALSE);
        }
        TellContainer();
    }
    PushOrDelete(group);
}

void CNessikView::TypeBackspace() {
    RunCaretEdit(&CEditNode::DeleteBackward, FALSE);
}

void CNessikView::TypeReturn() {
    RunCaretEdit(&CEditNode::InsertLineBreak, FALSE);
}

void CNessikView::OnEditClear() {
    try {
        DeleteForward();
    } catch (...) {
    }
}

void CNessikView::DeleteForward() {
    RunCaretEdit(&CEditNode::DeleteForward, TRUE);
}

// The input method.

LRESULT CNessikView::OnImeComposition(WPARAM, LPARAM lParam) {
    const HWND hwnd = GetSafeHwnd();
    HIMC imc = (lParam & GCS_RESULTSTR) ? ImmGetContext(hwnd) : nullptr;
    // Without a result string the composition is still running, and the default handling goes on
    // showing it.
    if (!imc) return Default();
    // The input methods here always answer in UTF-16; a longer result is cut at 4096 bytes.
    std::vector<BYTE> buffer(4096, 0);
    // Two bytes are held back so that the zeroed buffer always ends in a null: at most 4094 bytes,
    // or 2047 UTF-16 units, are read.
    ImmGetCompositionStringW(imc, GCS_RESULTSTR, buffer.data(), (DWORD)buffer.size() - 2);
    ImmReleaseContext(hwnd, imc);
    try {
        InsertImeResult(CStringW(reinterpret_cast<const WCHAR*>(buffer.data())));
    } catch (...) {
    }
    // Default is not called for a result, because it would send the same text again as character
    // messages and insert it twice.
    return 0;
}

int CNessikView::InsertImeResult(const CStringW& text) {
    if (!m_Caret.m_pNode || IsCaretOutsideFormula() || text.IsEmpty()) return 0;
    CEditUndoList* group = new CEditUndoList;
    if (m_Caret.m_pAnchor) m_Caret.m_pNode->DeleteSelection(&m_Caret, group);
    m_Caret.ClearAnchor();
    int inserted = 0;
    for (int i = 0; i < text.GetLength() && m_Caret.m_pNode; ++i) {
        const WCHAR ch = text.GetAt(i);
        // Saved and restored for each character, so that each starts from the caret's own format:
        // in "a1" the letter gets the math face and the digit the numeric one.
        const CInputFormatCopy saved(m_Caret);
        ChooseInputFace(&m_Caret, ch);
        // A refused character is skipped and the rest are still tried; the return value counts
        // those that went in.
        if (m_Caret.m_pNode->InsertChar(&m_Caret, CStringW(ch), group)) {
            GetDocument()->SetModifiedFlag();
            if (m_Caret.m_pNode) m_Caret.m_pNode->SetSentenceDirty(TRUE);
            ++inserted;
        }
        saved.RestoreTo(&m_Caret);
    }
    PushOrDelete(group);
    // Layout, redraw and the message to the container come once for the whole string, not once per
    // character.
    if (inserted > 0) {
        LayoutFormula();
        SyncCaret(TRUE);
        Invalidate(FALSE);
        TellContainer();
        ScrollCaretIntoView();
    }
    return inserted;
}

LRESULT CNessikView::OnImeNotify(WPARAM wParam, LPARAM) {
    // When the input method is switched on or off, its composition window is moved to the caret,
    // in client coordinates.
    if (wParam == IMN_SETOPENSTATUS) {
        POINT pt = CWnd::GetCaretPos();
        ::SetImeCompositionPos(GetSafeHwnd(), &pt);
    }
    Default();
    return 0;
}

LRESULT CNessikView::OnImeChar(WPARAM, LPARAM) {
    // The default handling turns this message into WM_CHAR, so the character arrives through
    // OnChar.
    Default();
    return 0;
}

// A character from the palette or the character table, in the face it was sent with unless the
// gaiji table holds it.
LRESULT CNessikView::OnInsertString(WPARAM wParam, LPARAM lParam) {
    if (!m_Caret.m_pNode || IsCaretOutsideFormula()) return 0;
    try {
        m_Caret.m_bKeepRememberedX = FALSE;
        CEditUndoList* group = new CEditUndoList;
        if (m_Caret.m_pAnchor && m_Caret.m_pNode->DeleteSelection(&m_Caret, group)) {
            if (m_Caret.m_pNode) m_Caret.m_pNode->SetSentenceDirty(TRUE);
            LayoutFormula();
            SyncCaret(TRUE);
            Invalidate(FALSE);
        }
        m_Caret.ClearAnchor();
        WCHAR ch = (WCHAR)wParam;
        const CInputFormatCopy saved(m_Caret);
        // A null lParam keeps the current input face and style. Otherwise only the face name is
        // taken from the LOGFONT; weight, italic, underline and strikeout are reset, and the size
        // stays.
        if (const LOGFONTA* lf = reinterpret_cast<const LOGFONTA*>(lParam)) {
            m_Caret.SetInputFace(lf->lfFaceName);
            m_Caret.m_InputFont.lfWeight = FW_NORMAL;
            m_Caret.m_InputFont.lfItalic = 0;
            m_Caret.m_InputFont.lfUnderline = 0;
            m_Caret.m_InputFont.lfStrikeOut = 0;
        }
        WCHAR mapped = 0;
        // Comes after the sent face so that the gaiji face wins. Here the mapped code replaces the
        // character itself.
        if (MapCharForExport(ch, &mapped)) {
            ch = mapped;
            ApplyFontFace(&m_Caret.m_InputFont, kGaijiFace);
        }
        if (m_Caret.m_pNode && m_Caret.m_pNode->InsertChar(&m_Caret, CStringW(ch), group)) {
            GetDocument()->SetModifiedFlag();
            if (m_Caret.m_pNode) m_Caret.m_pNode->SetSentenceDirty(TRUE);
            LayoutFormula();
            SyncCaret(FALSE);
            Invalidate(FALSE);
            TellContainer();
        }
        saved.RestoreTo(&m_Caret);
        PushOrDelete(group);
    } catch (...) {
    }
    return 0;
}
