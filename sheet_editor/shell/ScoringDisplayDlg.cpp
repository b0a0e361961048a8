/*
 * Runs the scoring dialog around a child grid that is created where a placeholder control stood.
 * Score rows go straight through to the grid's row list. A click on a radio is read into the
 * members by UpdateData and then pushed into that list, after which the grid redraws itself from
 * it.
 */
#include "sheet_editor/shell/ScoringDisplayDlg.h"

#include "platform/afxwin/Button.h"
#include "platform/afxwin/DataExchange.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CScoringDisplayDlg, CDialog)

BEGIN_MESSAGE_MAP(CScoringDisplayDlg, CDialog)
ON_WM_PAINT()
ON_BN_CLICKED(1196, OnVisibilityClicked)
ON_BN_CLICKED(1197, OnVisibilityClicked)
ON_BN_CLICKED(1187, OnBracketClicked)
ON_BN_CLICKED(1188, OnBracketClicked)
END_MESSAGE_MAP()

CScoringDisplayDlg::CScoringDisplayDlg(CWnd* pParent) : CDialog(IDD, pParent) {
    LOGFONTA lf{};
    lf.lfHeight = 16;
    lf.lfWeight = 800;
    lf.lfCharSet = 128;
    lf.lfOutPrecision = 3;
    lf.lfClipPrecision = 2;
    lf.lfQuality = 1;
    lf.lfPitchAndFamily = 0x11;
    const CString face(u"ＭＳ ゴシック");
    // At most LF_FACESIZE - 1 bytes are copied into the zeroed structure, so the face name stays
    // terminated.
    std::memcpy(lf.lfFaceName, face.GetString(), (size_t)std::min(face.GetLength(), LF_FACESIZE - 1));
    m_BoldFont.CreateFontIndirect(&lf);
}

void CScoringDisplayDlg::SetScoreRows(const ScoreRow* rows, int count) {
    m_Grid.m_Rows.SetRows(rows, count);
}

BOOL CScoringDisplayDlg::GetScoreRows(ScoreRow* rows, int count) const {
    return m_Grid.m_Rows.GetRows(rows, count);
}

void CScoringDisplayDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, 1187, m_nBracketStyle);
    DDX_Radio(pDX, 1196, m_nVisibility);
}

BOOL CScoringDisplayDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CRect r;
    if (CWnd* placeholder = GetDlgItem(1254)) {
        placeholder->GetWindowRect(&r);
        ScreenToClient(&r);
        placeholder->DestroyWindow();
    }
    // Trims the height to a multiple of seven so that the slots divide it without a remainder: 300
    // pixels give 42 a slot and 294 in all.
    r.bottom = r.top + r.Height() / SCORE_SLOTS * SCORE_SLOTS;
    m_Grid.m_Rows.m_first = 1;
    if (m_Grid.CreateGrid(this)) {
        // The grid needs its final rectangle before Layout, which derives the row height from it.
        m_Grid.MoveWindow(&r);
        m_Grid.Layout();
    }
    for (UINT id : {1189u, 1198u, 1199u})
        if (CWnd* w = GetDlgItem(id)) w->SetFont(&m_BoldFont);
    EnableBrackets();
    ApplyVisibility(m_nVisibility);
    ApplyBracketStyle(m_nBracketStyle);
    return TRUE;
}

void CScoringDisplayDlg::OnPaint() {
    CDialog::OnPaint();
}

void CScoringDisplayDlg::EnableBrackets() {
    for (UINT id : {1187u, 1188u})
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(m_nVisibility == 1);
}

void CScoringDisplayDlg::ApplyVisibility(int v) {
    for (UINT id : {1196u, 1197u})
        if (auto* radio = static_cast<CButton*>(GetDlgItem(id)))
            radio->SetCheck((id == 1196) == (v == 0) ? BST_CHECKED : BST_UNCHECKED);
    m_Grid.m_Rows.ApplyVisibility(v);
    // The rows take the setting even while the grid has no window; the redraw alone needs one.
    if (m_Grid.GetSafeHwnd()) m_Grid.Refresh();
}

void CScoringDisplayDlg::ApplyBracketStyle(int style) {
    m_Grid.m_Rows.m_bracketStyle = style;
    if (m_Grid.GetSafeHwnd()) m_Grid.Refresh();
}

void CScoringDisplayDlg::OnVisibilityClicked() {
    // The members must be read first, because EnableBrackets and ApplyVisibility work from
    // m_nVisibility.
    UpdateData(TRUE);
    EnableBrackets();
    ApplyVisibility(m_nVisibility);
}

void CScoringDisplayDlg::OnBracketClicked() {
    UpdateData(TRUE);
    ApplyBracketStyle(m_nBracketStyle);
}
