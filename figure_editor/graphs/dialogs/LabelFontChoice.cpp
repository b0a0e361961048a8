/*
 * Holds one label font for a dialog page, either automatic or chosen by the user, with a size of 0
 * in m_nPoint standing for automatic and other sizes counted in tenths of a point. SetCharFont
 * loads the values, DoDataExchange moves the radio choice and the two display texts, and the
 * button handlers show or hide the controls and open the font dialog. OnOK must run after the
 * exchange, because it decides by the choice just read.
 */
#include "figure_editor/graphs/dialogs/LabelFontChoice.h"

#include "platform/afxwin/Button.h"
#include "platform/afxwin/DataExchange.h"
#include "platform/afxwin/FontDialog.h"
#include "platform/win/MulDiv.h"

#include <cstring>

namespace {

const UINT kAuto = 1154, kSpecified = 1156, kFaceShown = 1157, kSizeShown = 1158, kFontButton = 1159;
const int kDefaultPointTenths = 120;

} // namespace

CLabelFontChoice::CLabelFontChoice() : m_strFace(u"ＭＳ Ｐゴシック") {}

void CLabelFontChoice::SetCharFont(const CCharFont& font) {
    m_nPoint = font.point;
    m_strFace = font.face;
    m_crColor = font.rgb;
    m_nWeight = font.weight;
    m_nStrikeOut = font.strikeout;
    m_nUnderline = font.underline;
    m_nBold = font.bold;
    m_nItalic = font.italic;
    if (font.point != 0) {
        m_nChoice = 1;
        m_strFaceShown = font.face;
        m_strSizeShown.Format("%d", font.point / 10);
    }
}

void CLabelFontChoice::DoDataExchange(CDataExchange* pDX) {
    DDX_Radio(pDX, kAuto, m_nChoice);
    DDX_Text(pDX, kFaceShown, m_strFaceShown);
    DDX_Text(pDX, kSizeShown, m_strSizeShown);
}

void CLabelFontChoice::GetLogFont(LOGFONTA* pLogFont) const {
    if (!pLogFont) return;
    *pLogFont = LOGFONTA{};
    // The struct was zeroed and one byte is held back, so a longer face name is cut but still
    // terminated.
    std::strncpy(pLogFont->lfFaceName, m_strFace, sizeof pLogFont->lfFaceName - 1);
    const int size = m_nPoint ? m_nPoint : kDefaultPointTenths;
    // Tenths of a point become pixels at 96 per inch: 120 gives 120 * 96 / 720 = 16.
    pLogFont->lfHeight = MulDiv(size, 96, 720);
    pLogFont->lfWeight = m_nBold ? 700 : 400;
    pLogFont->lfItalic = (BYTE)(m_nItalic ? 1 : 0);
    pLogFont->lfUnderline = (BYTE)(m_nUnderline ? 1 : 0);
    pLogFont->lfStrikeOut = (BYTE)(m_nStrikeOut ? 1 : 0);
    pLogFont->lfCharSet = DEFAULT_CHARSET;
}

void CLabelFontChoice::ShowTexts(CWnd* pPage, BOOL bShow) {
    for (UINT id : {kFaceShown, kSizeShown})
        if (CWnd* w = pPage->GetDlgItem(id)) w->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    if (CWnd* w = pPage->GetDlgItem(kFontButton)) w->EnableWindow(bShow);
}

void CLabelFontChoice::OnInit(CWnd* pPage) {
    ShowTexts(pPage, m_nChoice == 1);
}

void CLabelFontChoice::OnAuto(CWnd* pPage) {
    ShowTexts(pPage, FALSE);
}

void CLabelFontChoice::OnSpecified(CWnd* pPage) {
    ShowTexts(pPage, TRUE);
    // A size from earlier is taken up again without opening the dialog.
    if (m_nPoint != 0) return;
    OnFont(pPage);
    if (m_nPoint != 0) return;
    // Nothing was chosen: back to the automatic font.
    pPage->CheckRadioButton(kAuto, kSpecified, kAuto);
    if (CWnd* w = pPage->GetDlgItem(kAuto)) w->SetFocus();
    ShowTexts(pPage, FALSE);
}

void CLabelFontChoice::OnFont(CWnd* pPage) {
    // Reads the current radio choice first, so that the UpdateData(FALSE) at the end does not put
    // an older one back.
    pPage->UpdateData(TRUE);
    LOGFONTA lf;
    GetLogFont(&lf);
    CFontDialog dlg(&lf, CF_SCREENFONTS | CF_EFFECTS, nullptr, pPage);
    dlg.m_cf.rgbColors = m_crColor;
    // Cancelling leaves the stored font untouched, and OnSpecified relies on that to see that the
    // size is still 0.
    if (dlg.DoModal() != IDOK) return;
    m_strFace = dlg.GetFaceName();
    m_nPoint = dlg.GetSize();
    m_crColor = dlg.GetColor();
    m_nWeight = dlg.GetWeight();
    m_nStrikeOut = dlg.IsStrikeOut() ? 1 : 0;
    m_nUnderline = dlg.IsUnderline() ? 1 : 0;
    m_nBold = m_nWeight == 700 ? 1 : 0;
    m_nItalic = dlg.IsItalic() ? 1 : 0;
    m_strFaceShown = m_strFace;
    m_strSizeShown.Format("%d", m_nPoint / 10);
    pPage->UpdateData(FALSE);
}

void CLabelFontChoice::OnOK() {
    if (m_nChoice == 0) m_nPoint = 0;
}
