/*
 * Turns a dialog's static into a clickable link. SubclassLink() attaches the control and prepares
 * style, font and brush; SetLink() stores target and caption and paints them at once if a window
 * exists. A click comes back from the parent as a reflected notification and opens the stored
 * target.
 */
#include "question_search/wizard/URLStatic.h"

#include "platform/afxwin/Icon.h"
#include "platform/afxwin/ShellApi.h"
#include "platform/afxwin/WinApp.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiApi.h"

#include <QWidget>

#include <cstring>

IMPLEMENT_DYNAMIC(URLStatic, CStatic)

BEGIN_MESSAGE_MAP(URLStatic, CStatic)
ON_WM_SETCURSOR()
ON_CONTROL_REFLECT(STN_CLICKED, OnClicked)
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kLinkColour = RGB(0, 0, 255);

} // namespace

BOOL URLStatic::SubclassLink(UINT nID, CWnd* pParent) {
    if (!SubclassDlgItem(nID, pParent)) return FALSE;
    // The cursor is asked for as the mouse moves over it, not only while a button is down.
    if (QWidget* w = GetWidget()) w->setMouseTracking(true);
    // The window must be attached by now, because the style and font setters skip their window
    // calls without one.
    SetNotifyStyle();
    SetLinkFont();
    SetBackgroundBrush();
    return TRUE;
}

void URLStatic::SetLink(const char* pszLink) {
    SetLink(pszLink, pszLink);
}

void URLStatic::SetLink(const char* pszTarget, const char* pszCaption) {
    // A rejected call leaves the previous link in place. The buffer holds 256 bytes, so 255
    // characters and the terminator just fit.
    if (!pszTarget || !pszCaption || std::strlen(pszTarget) > kMaxTarget) return;
    std::strcpy(m_szTarget, pszTarget);
    m_strCaption = pszCaption;
    if (GetSafeHwnd()) {
        SetWindowText(m_strCaption);
        DrawLink();
    }
}

void URLStatic::SetLinkFont() {
    LOGFONTA lf{};
    ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
    // This changes a copy of the stock font's description; the shared stock font stays as it is.
    lf.lfUnderline = TRUE;
    m_font.DeleteObject();
    m_font.CreateFontIndirect(&lf);
    if (GetSafeHwnd()) SetFont(&m_font, FALSE);
}

void URLStatic::SetBackgroundBrush() {
    m_brush.DeleteObject();
    m_brush.CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
}

void URLStatic::SetNotifyStyle() {
    // Without SS_NOTIFY a static sends its parent no STN_CLICKED, and OnClicked() would not run.
    if (GetSafeHwnd()) ModifyStyle(0, SS_NOTIFY);
}

void URLStatic::DrawLink() {
    if (!GetSafeHwnd()) return;
    CClientDC dc(this);
    CRect client;
    GetClientRect(&client);
    if (m_brush.GetSafeHandle()) dc.FillRect(&client, &m_brush);
    CFont* pOld = m_font.GetSafeHandle() ? dc.SelectObject(&m_font) : nullptr;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kLinkColour);
    // Measured after the font is selected, so the width belongs to the underlined font.
    const CSize extent = dc.GetTextExtent(m_strCaption, m_strCaption.GetLength());
    const DWORD style = GetStyle();
    int x = 0;
    // The type bits hold one value, not separate flags, so they are masked and compared. In a
    // client 200 wide, text 80 wide starts at 60 when centred and at 120 when right-aligned.
    if ((style & SS_TYPEMASK) == SS_CENTER)
        x = (client.Width() - extent.cx) / 2;
    else if ((style & SS_TYPEMASK) == SS_RIGHT)
        x = client.Width() - extent.cx;
    // Text wider than the control gives a negative start; it is moved to 0 so the beginning stays
    // visible.
    dc.TextOut(x < 0 ? 0 : x, 0, m_strCaption, m_strCaption.GetLength());
    if (pOld) dc.SelectObject(pOld);
}

BOOL URLStatic::OnSetCursor(CWnd* /*pWnd*/, UINT /*nHitTest*/, UINT /*message*/) {
    ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
    // TRUE ends the cursor handling, so default processing does not replace the hand.
    return TRUE;
}

void URLStatic::OnClicked() {
    if (m_szTarget[0]) ShellExecute(nullptr, nullptr, m_szTarget, nullptr, nullptr, SW_SHOWNORMAL);
}
