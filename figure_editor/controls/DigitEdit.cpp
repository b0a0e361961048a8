/*
 * Passes typed digits and control characters such as backspace on to CEdit, and a full stop only
 * while the text holds none.
 */
#include "figure_editor/controls/DigitEdit.h"

IMPLEMENT_DYNAMIC(CDigitEdit, CEdit)

BEGIN_MESSAGE_MAP(CDigitEdit, CEdit)
ON_WM_CHAR()
END_MESSAGE_MAP()

void CDigitEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    bool pass = (nChar >= '0' && nChar <= '9') || nChar < 0x20;
    if (nChar == '.') {
        CString text;
        GetWindowText(text);
        pass = text.Find('.') < 0;
    }
    if (pass) CEdit::OnChar(nChar, nRepCnt, nFlags);
}
