/*
 * Connects a property page to a font choice object that holds the values and does the work.
 * SetFont loads that object before the page is shown, the page passes on its data exchange and
 * button clicks, and the getters read the result from the same object.
 */
#include "figure_editor/dialogs/FontDlg.h"

#include "platform/afxwin/DataExchange.h"

IMPLEMENT_DYNCREATE(CFontDlg, CPropertyPage)

BEGIN_MESSAGE_MAP(CFontDlg, CPropertyPage)
ON_BN_CLICKED(1154, OnAuto)
ON_BN_CLICKED(1156, OnSpecified)
ON_BN_CLICKED(1159, OnFont)
END_MESSAGE_MAP()

CFontDlg::CFontDlg() : CPropertyPage(IDD) {
    // Without this flag the page does not enable the sheet's Help button.
    m_psp.dwFlags &= ~PSP_HASHELP;
}

void CFontDlg::SetFont(int nPoint, LPCSTR lpszFace, COLORREF color, int nWeight, int nStrikeOut, int nUnderline,
                       int nBold, int nItalic) {
    CCharFont font;
    font.point = nPoint;
    // A null face name is stored as an empty one.
    font.face = lpszFace ? lpszFace : "";
    font.rgb = color;
    font.weight = nWeight;
    font.strikeout = nStrikeOut;
    font.underline = nUnderline;
    font.bold = nBold;
    font.italic = nItalic;
    m_font.SetCharFont(font);
}

void CFontDlg::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    m_font.DoDataExchange(pDX);
}

BOOL CFontDlg::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // Runs after the base call, whose data exchange has already filled the controls.
    m_font.OnInit(this);
    return TRUE;
}

void CFontDlg::OnAuto() {
    m_font.OnAuto(this);
}

void CFontDlg::OnSpecified() {
    m_font.OnSpecified(this);
}

void CFontDlg::OnFont() {
    m_font.OnFont(this);
}

void CFontDlg::OnOK() {
    UpdateData(TRUE);
    m_font.OnOK();
    CPropertyPage::OnOK();
}
