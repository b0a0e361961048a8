/*
 * Lets the user set, for each big question, how the width is split between question and answer
 * field. A row combines a check box, a slider and two labels whose common edge follows the slider;
 * CWidthSliderGrid stacks such rows in a scrolling column. Values sit in a row's m_Item and in the
 * grid's m_Items, so they can be set before any window exists and are read from the controls once
 * there are some. The labels move by differences only, so a row's stored value has to match where
 * they stand.
 */
#include "question_search/layout/WidthSlider.h"

#include "platform/afxwin/WinUser.h"
#include "platform/gdi/DC.h"
#include "platform/win/MulDiv.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CWidthSlider, CSliderCtrl)
IMPLEMENT_DYNAMIC(CWidthLabel, CStatic)
IMPLEMENT_DYNAMIC(CWidthSliderContainer, CWnd)
IMPLEMENT_DYNAMIC(CWidthSliderContForPack, CWidthSliderContainer)
IMPLEMENT_DYNAMIC(CWidthSliderGrid, CWnd)

namespace {

// Pixel layout of a row. The slider starts at 21, one pixel below the 20-pixel label band.
const int kInset = 4;         // the row's children stand this far inside its client area
const int kCaptionWidth = 50; // the caption "大問 n"
const int kCheckLeft = 50, kCheckRight = 70;
const int kSliderLeft = 70;
const int kSliderTop = 21; // below the band of the labels
const int kLabelBand = 20;
const int kScrollStep = 10;

// The split's x for a value: value % of the tick span from its start.
int SplitX(const CWidthSlider& s, int nValue) {
    CRect r;
    // The tick positions are relative to the slider, so its left edge is first brought into the
    // row's coordinates.
    s.GetWindowRect(&r);
    s.GetParent()->ScreenToClient(&r);
    const int span = s.GetSpanEnd() - s.GetSpanStart();
    // Example: the slider's left edge at 70, ticks from 10 to 110 and a value of 30 give 70 + 10 +
    // 30 = 110. Values outside 0 to 100 are held at the ends.
    return r.left + s.GetSpanStart() + MulDiv(span, std::max(0, std::min(nValue, 100)), 100);
}

} // namespace

// The slider.

BOOL CWidthSlider::Create(const RECT& rect, CWnd* pParent, UINT nID, int nMin, int nMax, int nValue) {
    if (!CSliderCtrl::Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | TBS_HORZ | TBS_TOP, rect, pParent, nID))
        return FALSE;
    // The slider counts in tens, so 0 to 100 becomes 0 to 10 and a value of 50 stands at position
    // 5. Integer division drops the last digit.
    const int lo = nMin / 10, hi = nMax / 10;
    SetRange(lo, hi, FALSE);
    SetTic(lo);
    SetTic((lo + hi) / 2);
    SetTic(hi);
    SetPos(nValue / 10);
    // Read once range and ticks are in place, since these decide where the ticks lie. SplitX
    // measures with the two ends.
    m_nSpanStart = GetTicPos(lo);
    m_nSpanEnd = GetTicPos(hi);
    m_nTickDistance = GetTicPos((lo + hi) / 2) - m_nSpanStart;
    return TRUE;
}

// The labels.

BOOL CWidthLabel::Create(const CString& text, const RECT& rect, CWnd* pParent, BOOL bEnabled) {
    // The owner-draw style is what brings the painting to DrawItem.
    if (!CStatic::Create(text, WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, rect, pParent)) return FALSE;
    SetFont(CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT)));
    if (!bEnabled) EnableWindow(FALSE);
    return TRUE;
}

// Shifts only the edge at the split: the right one for side 1, otherwise the left one. With the
// split at 150 and dx -20, a label from 70 to 150 ends at 130, and its neighbour from 150 to 230
// starts there.
void CWidthLabel::MoveEdge(int dx) {
    if (!GetSafeHwnd() || !dx) return;
    CRect r;
    GetWindowRect(&r);
    GetParent()->ScreenToClient(&r);
    if (m_nSide == 1)
        r.right += dx;
    else
        r.left += dx;
    // An edge pushed past the other leaves an empty rectangle, not an inverted one.
    if (r.right < r.left) r.right = r.left;
    MoveWindow(&r);
}

void CWidthLabel::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
    CDC* dc = CDC::FromHandle(lpDIS->hDC);
    CRect r(lpDIS->rcItem);
    dc->FillSolidRect(&r, RGB(255, 255, 255));
    dc->FrameRect(&r, CBrush::FromHandle((HBRUSH)::GetStockObject(BLACK_BRUSH)));
    CString text;
    GetWindowText(text);
    // The previous font is selected back at the end, since the device context belongs to the
    // caller.
    CFont* old = dc->SelectObject(CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT)));
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(IsWindowEnabled() ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_GRAYTEXT));
    const CSize size = dc->GetTextExtent(text, text.GetLength());
    // Half of the space left over on each axis centres the text.
    dc->TextOut(r.left + (r.Width() - size.cx) / 2, r.top + (r.Height() - size.cy) / 2, text,
                text.GetLength());
    dc->SelectObject(old);
}

// One row.

BEGIN_MESSAGE_MAP(CWidthSliderContainer, CWnd)
ON_WM_HSCROLL()
ON_BN_CLICKED(CWidthSliderContainer::IDC_SET, OnSetClicked)
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CWidthSliderContainer::CWidthSliderContainer() = default;
CWidthSliderContainer::~CWidthSliderContainer() {
    // Done in this destructor's body, while the member controls are still alive; they are
    // destroyed only after it.
    if (GetSafeHwnd()) DestroyWindow();
}

BOOL CWidthSliderContainer::Create(const RECT& rect, CWnd* pParent, UINT nID, int nMin, int nMax,
                                   const CString& caption) {
    // Stored before the window is made because CreateChildren needs the range and the caption.
    m_nMin = nMin;
    m_nMax = nMax;
    m_strCaptionBase = caption;
    if (!CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, rect,
                  pParent, nID))
        return FALSE;
    SetRowFont();
    CreateChildren();
    return TRUE;
}

void CWidthSliderContainer::SetRowFont() {
    // The row owns a copy of the default GUI font, made once and used by the window and the
    // caption.
    if (!m_Font.GetSafeHandle()) {
        LOGFONTA lf{};
        CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT))->GetLogFont(&lf);
        m_Font.CreateFontIndirect(&lf);
    }
    SetFont(&m_Font, FALSE);
}

// Builds the controls from m_Item, so an item given before Create appears straight away. Slider
// first, then labels: their common edge is measured on the slider.
void CWidthSliderContainer::CreateChildren() {
    CRect c;
    GetClientRect(&c);
    c.DeflateRect(kInset, kInset);
    CString caption;
    // The width of 2 pads one-digit numbers, so captions line up from row to row.
    caption.Format("%s%2d", m_strCaptionBase.GetString(), m_Item.nBig);
    m_Caption.Create(caption, WS_CHILD | WS_VISIBLE | SS_CENTERIMAGE,
                     CRect(c.left, c.top, c.left + kCaptionWidth, c.bottom), this);
    m_Caption.SetFont(&m_Font);
    m_Check.Create("", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                   CRect(kCheckLeft, c.top, kCheckRight, c.bottom), this, IDC_SET);
    m_Check.SetCheck(m_Item.bSet ? BST_CHECKED : BST_UNCHECKED);
    m_Slider.Create(CRect(kSliderLeft, c.top + kSliderTop, c.right, c.bottom), this, IDC_SLIDER, m_nMin,
                    m_nMax, m_Item.nValue);
    // The labels meet at the slider's middle first, then move to the value.
    const int middle = SplitX(m_Slider, 50);
    const CRect band(kSliderLeft, c.top, c.right, c.top + kLabelBand);
    m_nCentreWidth = band.Width();
    m_Question.Create(CString(u"問題"), CRect(band.left, band.top, middle, band.bottom), this);
    m_Answer.Create(CString(u"解答欄"), CRect(middle, band.top, band.right, band.bottom), this);
    // This notice covers the whole band and is created disabled, which makes DrawItem write it in
    // grey.
    m_Unset.Create(CString(u"配置を設定しない"), band, this, FALSE);
    // Must start from 50, the value at which the labels were just placed.
    MoveSplit(50, m_Item.nValue);
    UpdateState();
}

// Moves both labels by the distance between the two values' split positions. nOld has to be the
// value the labels stand at now; any other would leave them displaced from then on. Over a
// 100-pixel tick span, 30 to 50 moves the edge right by 20.
void CWidthSliderContainer::MoveSplit(int nOld, int nNew) {
    if (!m_Slider.GetSafeHwnd()) return;
    const int dx = SplitX(m_Slider, nNew) - SplitX(m_Slider, nOld);
    m_Question.MoveEdge(dx);
    m_Answer.MoveEdge(dx);
}

// Brings the controls in line with m_Item.bSet. Unset, the notice shows and slider and labels are
// disabled; the check box is not touched, so the row can be switched on again.
void CWidthSliderContainer::UpdateState() {
    if (!GetSafeHwnd()) return;
    const BOOL set = m_Item.bSet != 0;
    m_Unset.ShowWindow(set ? SW_HIDE : SW_SHOW);
    m_Slider.EnableWindow(set);
    m_Question.EnableWindow(set);
    m_Answer.EnableWindow(set);
}

void CWidthSliderContainer::ReadControls() {
    // Without a window the stored item is the only truth and stays.
    if (!GetSafeHwnd()) return;
    m_Item.bSet = m_Check.GetCheck() == BST_CHECKED ? TRUE : FALSE;
    m_Item.nValue = m_Slider.GetValue();
}

void CWidthSliderContainer::SetItem(const WidthSliderItem* pItem) {
    if (!pItem) return;
    // Kept before the item is overwritten, because the labels still stand at this value.
    const int old = m_Item.nValue;
    m_Item = *pItem;
    // Before Create, storing is enough: CreateChildren shows the item later.
    if (!GetSafeHwnd()) return;
    CString caption;
    caption.Format("%s%2d", m_strCaptionBase.GetString(), m_Item.nBig);
    m_Caption.SetWindowText(caption);
    m_Check.SetCheck(m_Item.bSet ? BST_CHECKED : BST_UNCHECKED);
    m_Slider.SetPos(m_Item.nValue / 10);
    MoveSplit(old, m_Item.nValue);
    UpdateState();
}

void CWidthSliderContainer::GetItem(WidthSliderItem* pOut) {
    // Refreshes the item from the controls first; a null pOut still gets that far.
    ReadControls();
    if (pOut) *pOut = m_Item;
}

void CWidthSliderContainer::SetChecked(BOOL bChecked) {
    m_Item.bSet = bChecked ? TRUE : FALSE;
    if (GetSafeHwnd()) m_Check.SetCheck(bChecked ? BST_CHECKED : BST_UNCHECKED);
    // Setting the check from code sends no click, so OnSetClicked does not run and the state is
    // updated here.
    UpdateState();
}

void CWidthSliderContainer::EnableAll(BOOL bEnable) {
    if (!GetSafeHwnd()) return;
    m_Caption.EnableWindow(bEnable);
    m_Check.EnableWindow(bEnable);
    if (bEnable) {
        // Slider and labels must not simply be enabled, because a row whose check is off keeps
        // them disabled.
        UpdateState();
    } else {
        // A disabled row shows the notice even if its check is on; enabling it again hides the
        // notice through UpdateState.
        m_Unset.ShowWindow(SW_SHOW);
    }
    EnableWindow(bEnable);
}

void CWidthSliderContainer::OnHScroll(UINT, UINT, CScrollBar* pScrollBar) {
    // The slider reports its movement as a horizontal scroll to its parent. Messages naming
    // another control are ignored.
    if (pScrollBar && pScrollBar->m_hWnd != m_Slider.m_hWnd) return;
    const int value = m_Slider.GetValue();
    // The labels move before the new value is stored, as the old one tells where they stand.
    if (value != m_Item.nValue) MoveSplit(m_Item.nValue, value);
    m_Item.nValue = value;
}

void CWidthSliderContainer::OnSetClicked() {
    // The automatic check box has already toggled when the click arrives, so its state is simply
    // read.
    m_Item.bSet = m_Check.GetCheck() == BST_CHECKED ? TRUE : FALSE;
    UpdateState();
}

BOOL CWidthSliderContainer::OnEraseBkgnd(CDC* pDC) {
    CRect r;
    GetClientRect(&r);
    pDC->FillSolidRect(&r, GetSysColor(COLOR_BTNFACE));
    // TRUE tells the system that the background is done.
    return TRUE;
}

void CWidthSliderContForPack::CreateChildren() {
    // The base call must come first, because it creates the controls changed below.
    CWidthSliderContainer::CreateChildren();
    m_Check.ShowWindow(SW_HIDE);
    m_Caption.SetWindowText(CString(u"一括設定"));
    // With its check box hidden the row could not be switched on by the user, so it starts
    // switched on with the slider usable.
    SetChecked(TRUE);
}

// The scrolling column of rows.

BEGIN_MESSAGE_MAP(CWidthSliderGrid, CWnd)
ON_WM_VSCROLL()
ON_WM_HSCROLL()
ON_WM_MOUSEWHEEL()
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CWidthSliderGrid::CWidthSliderGrid() = default;
CWidthSliderGrid::~CWidthSliderGrid() {
    // The rows go first, each destroying its own window while the grid window still exists.
    m_Rows.clear();
    if (GetSafeHwnd()) DestroyWindow();
}

BOOL CWidthSliderGrid::Create(const RECT& rect, CWnd* pParent, UINT nID, int nMin, int nMax,
                              const CString& caption, int nRowHeight) {
    m_nMin = nMin;
    m_nMax = nMax;
    m_nRowHeight = nRowHeight;
    m_strCaptionBase = caption;
    if (!CreateEx(WS_EX_STATICEDGE, nullptr, "",
                  WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | WS_CLIPCHILDREN, rect,
                  pParent, nID))
        return FALSE;
    m_pScroll = std::make_unique<ScrollHelper>(this, kScrollStep, kScrollStep);
    // Comes before the rows, since a scroll bar that appears or disappears changes the client
    // width they are given.
    SetUpScrolling();
    CreateRows();
    return TRUE;
}

void CWidthSliderGrid::SetUpScrolling() {
    if (!GetSafeHwnd()) return;
    // Neighbouring rows overlap by one pixel and so share a border line. Three rows of height 50
    // start at 0, 49 and 98 and end at 49 * 3 + 1 = 148. The position returns to 0.
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_POS, 0, (m_nRowHeight - 1) * (int)m_Items.size() + 1, 0, 0, 0};
    SetScrollInfo(SB_VERT, &si, TRUE);
    if (m_pScroll) m_pScroll->UpdatePages();
}

// Rebuilds all rows from m_Items; clearing the old ones destroys their windows. Tops are counted
// from 0, which fits the scroll position SetUpScrolling has just set.
void CWidthSliderGrid::CreateRows() {
    m_Rows.clear();
    if (!GetSafeHwnd()) return;
    CRect c;
    GetClientRect(&c);
    for (int i = 0; i < (int)m_Items.size(); ++i) {
        auto row = std::make_unique<CWidthSliderContainer>();
        // Given before Create, so the controls are built with the right number, check and value.
        row->SetItem(&m_Items[(size_t)i]);
        const int top = (m_nRowHeight - 1) * i;
        row->Create(CRect(0, top, c.Width(), top + m_nRowHeight), this, (UINT)i, m_nMin, m_nMax,
                    m_strCaptionBase);
        // EnableAll reaches only rows that exist, so a new row has the disabled state applied
        // here.
        if (!m_bEnabled) row->EnableAll(FALSE);
        m_Rows.push_back(std::move(row));
    }
}

void CWidthSliderGrid::SetItems(const WidthSliderItem* pItems, int count) {
    // Copies the items; a null pointer or a count of 0 or less leaves an empty grid.
    m_Items.assign(pItems, pItems + (pItems && count > 0 ? count : 0));
    if (!GetSafeHwnd()) return;
    SetUpScrolling();
    CreateRows();
}

// pOut needs room for GetCount() items. Each row's controls are read into m_Items first; items
// without a row are handed out as stored.
void CWidthSliderGrid::GetItems(WidthSliderItem* pOut) {
    if (!pOut) return;
    for (size_t i = 0; i < m_Items.size(); ++i) {
        if (i < m_Rows.size()) m_Rows[i]->GetItem(&m_Items[i]);
        pOut[i] = m_Items[i];
    }
}

int CWidthSliderGrid::GetCount() {
    return (int)m_Items.size();
}

void CWidthSliderGrid::SetAllChecked(BOOL bChecked) {
    // Both copies are changed, so the setting also holds when no rows have been created yet.
    for (WidthSliderItem& item : m_Items) item.bSet = bChecked ? TRUE : FALSE;
    for (auto& row : m_Rows) row->SetChecked(bChecked);
}

void CWidthSliderGrid::EnableAll(BOOL bEnable) {
    // Remembered for the rows that CreateRows makes later.
    m_bEnabled = bEnable;
    for (auto& row : m_Rows) row->EnableAll(bEnable);
    if (GetSafeHwnd()) EnableWindow(bEnable);
}

void CWidthSliderGrid::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    // The window's default processing runs when the helper is absent or answers FALSE, which
    // includes a request that moved nothing.
    if (!m_pScroll || !m_pScroll->OnVScroll(nSBCode, nPos)) CWnd::OnVScroll(nSBCode, nPos, pScrollBar);
}

void CWidthSliderGrid::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    if (!m_pScroll || !m_pScroll->OnHScroll(nSBCode, nPos)) CWnd::OnHScroll(nSBCode, nPos, pScrollBar);
}

BOOL CWidthSliderGrid::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
    if (m_pScroll && m_pScroll->OnMouseWheel(nFlags, zDelta, pt)) return TRUE;
    return CWnd::OnMouseWheel(nFlags, zDelta, pt);
}

void CWidthSliderGrid::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (!m_pScroll || !m_pScroll->OnKeyDown(nChar)) CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

BOOL CWidthSliderGrid::PreTranslateMessage(MSG* pMsg) {
    // Asked before the base class, so that arrows, Space and Home reach a focused slider instead
    // of serving as dialog keys.
    if (m_pScroll && m_pScroll->PreTranslate(pMsg)) return TRUE;
    return CWnd::PreTranslateMessage(pMsg);
}
