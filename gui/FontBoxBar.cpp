/*
 * Turns focus and key events of the two boxes into WM_NOTIFY messages to the bar's owner. The
 * focus handlers keep m_nFocusBox, the id of the focused box or 0, which PreTranslateMessage reads
 * to route Enter and OnUpdateCmdUI to hold back the sync.
 */
#include "gui/FontBoxBar.h"

#include <QFontMetrics>
#include <QWidget>

#include <algorithm>

BEGIN_MESSAGE_MAP(CFontBoxBar, CToolBar)
ON_CONTROL_RANGE(CBN_SETFOCUS, IDC_FONT_BOX_FIRST, IDC_FONT_BOX_LAST, OnBoxSetFocus)
ON_CONTROL_RANGE(CBN_KILLFOCUS, IDC_FONT_BOX_FIRST, IDC_FONT_BOX_LAST, OnBoxKillFocus)
END_MESSAGE_MAP()

int CFontBoxBar::SizeBoxWidth(int width) {
    if (QWidget* probe = m_fontNameBox.GetWidget())
        width = std::max(width, probe->fontMetrics().horizontalAdvance(QStringLiteral("10.5")) + 34);
    return width;
}

int CFontBoxBar::GetSelectedFont(LOGFONTA* out) {
    const int sel = m_fontNameBox.GetSelectedFont(out);
    if (sel < 0) return -1;
    int size = 0;
    // Text that is no size gives height 0, not a failure; only a missing face returns -1.
    out->lfHeight = GetFontSize(&size) ? size : 0;
    out->lfWidth = 0;
    return sel;
}

void CFontBoxBar::SendNotify(UINT id, UINT code) {
    CWnd* pBox = id == m_nNameId ? static_cast<CWnd*>(&m_fontNameBox) : static_cast<CWnd*>(&m_fontSizeBox);
    NMHDR nm{};
    nm.hwndFrom = pBox->GetSafeHwnd();
    nm.idFrom = id;
    nm.code = code;
    // SendMessage returns after the owner has handled it, so nm can live on the stack.
    if (CWnd* pOwner = GetOwner()) pOwner->SendMessage(WM_NOTIFY, id, (LPARAM)&nm);
}

void CFontBoxBar::OnBoxSetFocus(UINT nID) {
    if (nID == m_nNameId || nID == m_nSizeId) m_nFocusBox = (int)nID;
}

void CFontBoxBar::OnBoxKillFocus(UINT) {
    // Moving between the boxes relies on this arriving before the other box's OnBoxSetFocus, which
    // would otherwise be undone.
    m_nFocusBox = 0;
}

BOOL CFontBoxBar::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && m_nFocusBox != 0) {
        SendNotify((UINT)m_nFocusBox, NM_FORMAT_ENTER);
        return TRUE;
    }
    return CToolBar::PreTranslateMessage(pMsg);
}

void CFontBoxBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    CToolBar::OnUpdateCmdUI(pTarget, bDisableIfNoHndler);
    if (m_nFocusBox == 0) SendNotify(m_nSizeId, NM_FORMAT_SYNC);
}
