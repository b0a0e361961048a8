/*
 * Builds the question toolbar from resource 303 and lays an owner-drawn child button over a gap
 * reserved in it.
 */
#include "sheet_editor/shell/QuestionToolBar.h"

#include "gui/ToolBarBitmaps.h"
#include "sheet_editor/shell/BarPictures.h"

BOOL CQuestionToolBar::Create(CFrameWnd* pParent) {
    const DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY |
                        CBRS_SIZE_DYNAMIC | CBRS_HIDE_INPLACE;
    if (!CreateEx(pParent, TBSTYLE_FLAT, style, CRect(0, 0, 0, 0), 303)) return FALSE;
    if (!LoadToolBarWithPictures(*this, 303)) return FALSE;
    SetWindowText(CString(u"問題ツール"));
    SetHeight(30);
    const int index = CommandToIndex(ID_QUESTION_ADD_RESEARCH);
    if (index < 0) return TRUE; // a bar without the button still works
    // The item becomes a 38-pixel separator before GetItemRect runs, so the rectangle read back is
    // the gap that the child button then covers.
    SetButtonInfo(index, ID_QUESTION_ADD_RESEARCH, TBBS_SEPARATOR, 38);
    CRect r;
    GetItemRect(index, &r);
    if (!m_researchButton.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW,
                                 CRect(r.left, r.top, r.left + 38, r.bottom), this, ID_QUESTION_ADD_RESEARCH))
        return FALSE;
    m_researchButton.LoadBitmaps(365, 366, 364, 363);
    return TRUE;
}
