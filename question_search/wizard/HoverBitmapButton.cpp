/*
 * Draws a button from one of five bitmaps chosen by its marked, hover and drawing state.
 * SetBitmaps loads the pictures, checks that they share one size and fits the window to them; it
 * has to succeed before DrawItem has something reliable to show. SetMarked and Enable change the
 * state that SelectBitmap reads at the next paint.
 */
#include "question_search/wizard/HoverBitmapButton.h"

#include "platform/afxwin/Icon.h"

BEGIN_MESSAGE_MAP(CHoverBitmapButton, CHoverTrackButton)
ON_WM_SETCURSOR()
END_MESSAGE_MAP()

BOOL CHoverBitmapButton::Init(const HOVER_BUTTON_BITMAPS& spec) {
    SetButtonStyle(kButtonStyle);
    return SetBitmaps(spec);
}

BOOL CHoverBitmapButton::SetBitmaps(const HOVER_BUTTON_BITMAPS& spec) {
    m_Spec = spec;
    DeleteAllBitmaps();
    if (!LoadAllBitmaps() || !HaveSameSize()) return FALSE;
    const BOOL bVisible = IsWindowVisible();
    if (bVisible) ShowWindow(SW_HIDE);
    // SizeToContent takes its size from m_bitmap, so the normal picture is loaded there a second
    // time.
    m_bitmap.DeleteObject();
    m_bitmap.LoadBitmap(GetNormalId());
    SizeToContent();
    if (bVisible) ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL CHoverBitmapButton::LoadAllBitmaps() {
    const int ids[kPictureCount] = {GetNormalId(), GetHoverId(), GetPressedId(), GetMarkedId(),
                                    GetDisabledId()};
    for (int i = 0; i < kPictureCount; ++i)
        if (!m_Pictures[i].LoadBitmap(ids[i])) return FALSE;
    BITMAP bm{};
    m_Pictures[kNormal].GetBitmap(&bm);
    m_nWidth = bm.bmWidth;
    m_nHeight = bm.bmHeight;
    return TRUE;
}

// DrawItem copies every picture with the normal one's width and height, so a different size would
// be cut or leave a gap.
BOOL CHoverBitmapButton::HaveSameSize() {
    for (CBitmap& picture : m_Pictures) {
        BITMAP bm{};
        if (!picture.GetBitmap(&bm) || bm.bmWidth != m_nWidth || bm.bmHeight != m_nHeight) return FALSE;
    }
    return TRUE;
}

void CHoverBitmapButton::DeleteAllBitmaps() {
    for (CBitmap& picture : m_Pictures) picture.DeleteObject();
}

void CHoverBitmapButton::SetMarked(BOOL bMarked) {
    m_bMarked = bMarked;
    // m_bMarked is set first because Enable reads it: a marked button with nAutoDisable stays
    // disabled whatever is asked.
    if (m_Spec.nAutoDisable) Enable(!bMarked);
    Invalidate(FALSE);
}

void CHoverBitmapButton::Enable(BOOL bEnable) {
    EnableWindow(m_Spec.nAutoDisable && m_bMarked ? FALSE : bEnable);
}

CHoverBitmapButton::Picture CHoverBitmapButton::SelectBitmap(UINT itemState) const {
    if (itemState & ODS_SELECTED) return kPressed;
    // Marked is tested before disabled, so a button disabled by its mark shows the marked picture
    // and not the disabled one.
    if (m_bMarked) return kMarked;
    if ((itemState & ODS_FOCUS) || m_bHover) return kHover;
    if (itemState & ODS_DISABLED) return kDisabled;
    return kNormal;
}

void CHoverBitmapButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
    if (!lpDIS) return;
    const Picture picture = SelectBitmap(lpDIS->itemState);
    CBitmap& bitmap = m_Pictures[picture];
    if (!bitmap.GetSafeHandle()) return;
    const int ids[kPictureCount] = {GetNormalId(), GetHoverId(), GetPressedId(), GetMarkedId(),
                                    GetDisabledId()};
    m_nDrawnId = ids[picture];
    HDC memory = ::CreateCompatibleDC(lpDIS->hDC);
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::BitBlt(lpDIS->hDC, lpDIS->rcItem.left, lpDIS->rcItem.top, m_nWidth, m_nHeight, memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
}

BOOL CHoverBitmapButton::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    if (nHitTest == HTCLIENT && m_Spec.nCursor != 0) {
        ::SetCursor(::LoadCursor(nullptr, MAKEINTRESOURCE(m_Spec.nCursor)));
        return TRUE;
    }
    return CHoverTrackButton::OnSetCursor(pWnd, nHitTest, message);
}
