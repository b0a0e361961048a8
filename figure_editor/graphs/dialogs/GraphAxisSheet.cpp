/*
 * Runs a two-tab property sheet for a graph's axes: one page edits ticks, labels and intervals,
 * the other line colour, width, arrow heads and the label font. The caller stores values through
 * setters before DoModal, the pages copy them into their controls when their windows are created,
 * and OK reads the controls back for the getters. The style page keeps plain fields beside six
 * owned combo objects, and a change of arrow style or colour rebuilds the dependent list while the
 * dialog is open.
 */
#include "figure_editor/graphs/dialogs/GraphAxisSheet.h"

#include "platform/afxwin/Button.h"
#include "platform/afxwin/DataExchange.h"


IMPLEMENT_DYNCREATE(CGraphScalePage, CPropertyPage)
IMPLEMENT_DYNAMIC(CAxisStylePage, CPropertyPage)
IMPLEMENT_DYNCREATE(CGraphStylePage, CAxisStylePage)
IMPLEMENT_DYNCREATE(CGrpAxisDlg, CAxisStylePage)
IMPLEMENT_DYNAMIC(CGraphAxisSheet, CPropertySheet)

namespace {

const double kMaxInterval = 999.99;
const int kMaxWidth = 8;
const int kMaxArrowStyle = 4;
const int kMaxArrowSize = 8;

} // namespace

CGraphScalePage::CGraphScalePage() : CPropertyPage(IDD) {}

// DDX_Radio exchanges the zero-based position of the chosen button within its group, so a value of
// 2 in m_nLabelX means the third button from id 1199. Each range check directly follows its own
// DDX_Text, because a failed check returns the focus to the control exchanged last.
void CGraphScalePage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Radio(pDX, 1199, m_nLabelX);
    DDX_Radio(pDX, 1195, m_nMainX);
    DDX_Radio(pDX, 1202, m_nSubX);
    DDX_Radio(pDX, 1214, m_nLabelY);
    DDX_Radio(pDX, 1210, m_nMainY);
    DDX_Radio(pDX, 1217, m_nSubY);
    DDX_Text(pDX, 1208, m_dSpanMainX);
    DDV_MinMaxDouble(pDX, m_dSpanMainX, 0, kMaxInterval);
    DDX_Text(pDX, 1209, m_dSpanSubX);
    DDV_MinMaxDouble(pDX, m_dSpanSubX, 0, kMaxInterval);
    DDX_Text(pDX, 1223, m_dSpanMainY);
    DDV_MinMaxDouble(pDX, m_dSpanMainY, 0, kMaxInterval);
    DDX_Text(pDX, 1224, m_dSpanSubY);
    DDV_MinMaxDouble(pDX, m_dSpanSubY, 0, kMaxInterval);
}

BEGIN_MESSAGE_MAP(CAxisStylePage, CPropertyPage)
ON_BN_CLICKED(1154, OnAuto)
ON_BN_CLICKED(1156, OnSpecified)
ON_BN_CLICKED(1159, OnFont)
ON_CBN_SELCHANGE(1026, OnStartStyleChange)
ON_CBN_SELCHANGE(1027, OnEndStyleChange)
ON_CBN_SELCHANGE(1008, OnColorChange)
END_MESSAGE_MAP()

CAxisStylePage::CAxisStylePage(UINT nIDTemplate) : CPropertyPage(nIDTemplate) {
    m_psp.dwFlags &= ~PSP_HASHELP;
}

CAxisStylePage::~CAxisStylePage() {
    // The page owns these combos. Pointers are still null if OnInitDialog has not run, and delete
    // accepts null.
    for (CStyleCombo* p : {m_pColors, m_pWidths, m_pStartStyles, m_pStartSizes, m_pEndStyles, m_pEndSizes})
        delete p;
}

void CAxisStylePage::SetCharFont(CCharFont font) {
    m_font.SetCharFont(font);
}

void CAxisStylePage::GetFontLogFont(LOGFONTA* pLogFont, CDC*) {
    m_font.GetLogFont(pLogFont);
}

// An index of -1 means the colour is not among the sixteen compared here. OnInitDialog adds one
// because its list begins with the no-colour row: index 3 selects row 4, and -1 selects row 0.
void CAxisStylePage::SetLineColor(COLORREF color) {
    m_crLine = color;
    m_nColorIndex = -1;
    for (int i = 0; i < 16; ++i)
        if (g_StyleStandardColors[i] == color) m_nColorIndex = i;
}

void CAxisStylePage::SetLineWidth(int nWidth) {
    m_nLineWidth = nWidth;
    // The width list starts at 1, so width 3 sits in row 2.
    m_nWidthIndex = nWidth - 1;
}

void CAxisStylePage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    m_font.DoDataExchange(pDX);
}

// The rows are selected from the fields here, so the setters have to run before the window is
// created; a later call would not move the combos.
BOOL CAxisStylePage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_font.OnInit(this);

    AttachStyleCombo(m_pColors, CStyleCombo::kindColor, 0, 1008, this);
    AttachStyleCombo(m_pWidths, CStyleCombo::kindLine, CStyleCombo::lineWidths, 1010, this);
    AttachStyleCombo(m_pStartStyles, CStyleCombo::kindArrow, CStyleCombo::startStyle, 1026, this);
    AttachStyleCombo(m_pStartSizes, CStyleCombo::kindArrow, CStyleCombo::startSize, 1028, this);
    AttachStyleCombo(m_pEndStyles, CStyleCombo::kindArrow, CStyleCombo::endStyle, 1027, this);
    AttachStyleCombo(m_pEndSizes, CStyleCombo::kindArrow, CStyleCombo::endSize, 1029, this);

    m_pColors->AddColor(STYLE_NO_COLOR);
    for (COLORREF c : g_StyleStandardColors) m_pColors->AddColor(c);
    m_pColors->SetCurSel(m_nColorIndex + 1);

    m_pWidths->SetLineColor(m_crLine);
    for (int w = 1; w <= kMaxWidth; ++w) m_pWidths->AddItem(w);
    m_pWidths->SetCurSel(m_nWidthIndex);

    for (int s = 0; s <= kMaxArrowStyle; ++s) {
        m_pStartStyles->AddItem(s);
        m_pEndStyles->AddItem(s);
    }
    m_pStartStyles->SetCurSel(m_nStartStyle);
    m_pEndStyles->SetCurSel(m_nEndStyle);
    // The size lists get their arrow style before they are filled, the same order RefillSizes
    // keeps.
    m_pStartSizes->SetStartArrowStyle(m_nStartStyle);
    m_pEndSizes->SetEndArrowStyle(m_nEndStyle);
    for (int s = 0; s <= kMaxArrowSize; ++s) {
        m_pStartSizes->AddItem(s);
        m_pEndSizes->AddItem(s);
    }
    m_pStartSizes->SetCurSel(m_nStartSize);
    m_pEndSizes->SetCurSel(m_nEndSize);
    // A size means nothing without an arrow head, so style 0 leaves its size list disabled.
    m_pStartSizes->EnableWindow(m_nStartStyle > 0);
    m_pEndSizes->EnableWindow(m_nEndStyle > 0);
    return TRUE;
}

void CAxisStylePage::OnAuto() {
    m_font.OnAuto(this);
}

void CAxisStylePage::OnSpecified() {
    m_font.OnSpecified(this);
}

void CAxisStylePage::OnFont() {
    m_font.OnFont(this);
}

// The chosen row survives because its index is saved before ResetContent drops the selection.
// Style 0 shrinks the list to one row, so going from there to style 2 comes back with size 0, not
// the size chosen earlier.
void CAxisStylePage::RefillSizes(CStyleCombo* pSizes, CStyleCombo* pStyles, BOOL bStart) {
    if (!m_hWnd || !pSizes || !pStyles) return;
    int style = 0;
    if (!GetChosenStyleValue(pStyles, style) || style == 0) {
        pSizes->ResetContent();
        pSizes->AddItem(0);
        pSizes->SetCurSel(0);
        pSizes->EnableWindow(FALSE);
        return;
    }
    const int kept = pSizes->GetCurSel();
    pSizes->ResetContent();
    if (bStart)
        pSizes->SetStartArrowStyle(style);
    else
        pSizes->SetEndArrowStyle(style);
    for (int s = 0; s <= kMaxArrowSize; ++s) pSizes->AddItem(s);
    pSizes->SetCurSel(kept);
    pSizes->EnableWindow(TRUE);
}

void CAxisStylePage::OnStartStyleChange() {
    RefillSizes(m_pStartSizes, m_pStartStyles, TRUE);
}

void CAxisStylePage::OnEndStyleChange() {
    RefillSizes(m_pEndSizes, m_pEndStyles, FALSE);
}

// Rebuilds the width list in the new line colour and restores its row. If no colour value can be
// read, the lines use 0, which is black.
void CAxisStylePage::OnColorChange() {
    if (!m_pWidths || !m_pWidths->m_hWnd) return;
    int color = 0;
    if (!GetChosenStyleValue(m_pColors, color)) color = 0;
    const int kept = m_pWidths->GetCurSel();
    m_pWidths->ResetContent();
    m_pWidths->SetLineColor((COLORREF)color);
    for (int w = 1; w <= kMaxWidth; ++w) m_pWidths->AddItem(w);
    m_pWidths->SetCurSel(kept);
}

// A field changes only when its combo yields a value, so a list without a choice keeps the earlier
// setting. A page that was not opened has no window and is not asked, and its getters return what
// the setters stored.
void CAxisStylePage::OnOK() {
    UpdateData(TRUE);
    m_font.OnOK();
    int value = 0;
    if (GetChosenStyleValue(m_pColors, value)) m_crLine = (COLORREF)value;
    if (GetChosenStyleValue(m_pWidths, value)) m_nLineWidth = value;
    if (GetChosenStyleValue(m_pStartStyles, value)) m_nStartStyle = value;
    if (GetChosenStyleValue(m_pStartSizes, value)) m_nStartSize = value;
    if (GetChosenStyleValue(m_pEndStyles, value)) m_nEndStyle = value;
    if (GetChosenStyleValue(m_pEndSizes, value)) m_nEndSize = value;
    CPropertyPage::OnOK();
}

CGraphAxisSheet::CGraphAxisSheet(CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(IDS_CAPTION, pParentWnd, iSelectPage) {
    // Without an Apply button, edits reach the caller through OK alone. The style page clears its
    // help flag in its own constructor, so just the scale page is handled here.
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    m_psh.dwFlags &= ~PSH_HASHELP;
    m_scalePage.m_psp.dwFlags &= ~PSP_HASHELP;
    // AddPage keeps the addresses, so the pages are members that live as long as the sheet. The
    // order gives iSelectPage its meaning: 0 is scale, 1 is style.
    AddPage(&m_scalePage);
    AddPage(&m_stylePage);
}
