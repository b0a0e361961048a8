// The input method: its result text at the caret, its open state per kind of input, and the
// composition window kept at the caret.
#include "model/core/XmlChars.h"
#include "model/draw/Ime.h"
#include "model/edit/EditNode.h"
#include "model/sheet/SheetTypes.h"
#include "platform/afxwin/Wnd.h"
#include "sheet_editor/view/InputCharFont.h"
#include "sheet_editor/view/TolvaView.h"
#include "platform/ime/Imm.h"
#include "platform/win/CodePage.h"

#include <vector>

int CTolvaView::InsertImeResult(const CStringW& result) {
    const CStringW text = KeepTypedChars(result);
    if (text.IsEmpty() || !m_Caret.m_pNode || !m_Caret.m_pNode->GetParent()) return 0;
    CTolvaDoc* doc = GetDocument();
    if (!doc) return 0;
    int inserted = 0;
    BOOL takeFormat = TRUE;
    // One undo group for the whole result.
    RunEdit(
        [&](CEditCaret* caret, CEditUndoList* group) {
            const BOOL inFormula = IsCaretInFormula(caret);
            for (int i = 0; i < text.GetLength() && caret->m_pNode; ++i) {
                CStringW one(text.GetAt(i));
                const CInputFormatCopy saved(*caret);
                if (!ApplyTypedCharFont(caret, &one, inFormula, m_Mapper.m_bVertical)) takeFormat = FALSE;
                if (!caret->m_pNode->InsertChar(caret, one, group)) continue;
                caret->m_pNode->SetSentenceDirty(TRUE);
                saved.RestoreTo(caret);
                ++inserted;
            }
            return inserted > 0 ? TRUE : FALSE;
        },
        EDIT_REPLACES_SELECTION);
    if (inserted && takeFormat) SyncCaret(TRUE);
    return inserted;
}

LRESULT CTolvaView::OnImeComposition(WPARAM wParam, LPARAM lParam) {
    const HWND hwnd = GetSafeHwnd();
    HIMC imc = (lParam & GCS_RESULTSTR) ? ImmGetContext(hwnd) : nullptr;
    if (!imc) return Default();
    // A zeroed buffer of 4096 bytes: a longer result is cut and still ends with a zero.
    std::vector<BYTE> buffer(4096, 0);
    CStringW text;
    if (ImmGetProperty(GetKeyboardLayout(0), IGP_PROPERTY) & IME_PROP_UNICODE) {
        ImmGetCompositionStringW(imc, GCS_RESULTSTR, buffer.data(), (DWORD)buffer.size() - 2);
        text = CStringW(reinterpret_cast<const WCHAR*>(buffer.data()));
    } else {
        ImmGetCompositionStringA(imc, GCS_RESULTSTR, buffer.data(), (DWORD)buffer.size() - 1);
        text = CStringW(reinterpret_cast<const char*>(buffer.data()));
    }
    ImmReleaseContext(hwnd, imc);
    (void)wParam;
    InsertImeResult(text);
    return 0;
}

BOOL CTolvaView::IsImeOpen() {
    return ::IsImeOpen(GetSafeHwnd());
}

void CTolvaView::SetImeOpen(BOOL bOpen) {
    if ((IsImeOpen() ? TRUE : FALSE) != (bOpen ? TRUE : FALSE)) ::SetImeOpen(GetSafeHwnd(), bOpen);
}

LRESULT CTolvaView::OnImeNotify(WPARAM wParam, LPARAM lParam) {
    const BOOL openStatus = wParam == IMN_SETOPENSTATUS;
    if (openStatus) {
        POINT pt = CWnd::GetCaretPos();
        ::SetImeCompositionPos(GetSafeHwnd(), &pt);
    }
    const LRESULT result = Default();
    (void)lParam;
    if (openStatus) {
        // The formula commands open or close the input method from these when formula input
        // starts and ends.
        if ((DWORD)m_Caret.m_nLastFormatType & NodeBits::Formula)
            m_bImeOpenForMath = IsImeOpen();
        else
            m_bImeOpenForText = IsImeOpen();
    }
    (void)result;
    return 0;
}

LRESULT CTolvaView::OnImeChar(WPARAM, LPARAM) {
    // The text arrives with WM_IME_COMPOSITION.
    Default();
    return 0;
}
