/*
 * Translates between the caller's paper dimensions and spacings and what the controls show: a
 * paper index, an orientation and spacing texts in points. OnInitDialog converts one way and
 * Accept the other. Accept is the single way back, used by the sheet's OK and by both print
 * buttons, and the sheet stays open when it returns FALSE.
 */
#include "sheet_editor/shell/PageSizePage.h"

#include "gui/MatrixSizeDlg.h"
#include "gui/ResourceBitmap.h"
#include "model/core/Units.h"
#include "platform/afxwin/ComboBox.h"
#include "platform/afxwin/CommonControls.h"
#include "platform/afxwin/DataExchange.h"
#include "platform/afxwin/Static.h"
#include "sheet_editor/shell/PageSetupSheet.h"
#include "sheet_editor/shell/SpacingText.h"

IMPLEMENT_DYNAMIC(CPageSizePage, CPropertyPage)

BEGIN_MESSAGE_MAP(CPageSizePage, CPropertyPage)
ON_NOTIFY(UDN_DELTAPOS, 1280, OnLineSpacingSpin)
ON_NOTIFY(UDN_DELTAPOS, 1026, OnCharSpacingSpin)
ON_BN_CLICKED(1207, OnPrint)
ON_BN_CLICKED(1208, OnPrintPreview)
END_MESSAGE_MAP()

namespace {

// Sides are in millimetres. The order is also the order of the combo box, so an index serves both.
const PAPER_SIZE kPapers[] = {{"A4", 210, 297}, {"B4", 257, 364}, {"B5", 182, 257}};

} // namespace

int GetPaperCount() {
    return (int)(sizeof kPapers / sizeof kPapers[0]);
}

const PAPER_SIZE* GetPaper(int index) {
    return index >= 0 && index < GetPaperCount() ? &kPapers[index] : nullptr;
}

// Both sides must match exactly, since 257 belongs to B4 and B5 alike. 297 by 210 gives index 0
// and orientation 1; without a match the outputs are left untouched.
BOOL FindPaper(int width, int height, int* index, int* orientation) {
    for (int i = 0; i < GetPaperCount(); ++i) {
        const PAPER_SIZE& p = kPapers[i];
        if (width == p.shortSide && height == p.longSide) {
            *index = i;
            *orientation = 0;
            return TRUE;
        }
        if (width == p.longSide && height == p.shortSide) {
            *index = i;
            *orientation = 1;
            return TRUE;
        }
    }
    return FALSE;
}

CPageSizePage::CPageSizePage() : CPropertyPage(IDD) {
    m_psp.dwFlags &= ~PSP_HASHELP;
}

void CPageSizePage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_CBIndex(pDX, 1004, m_nPaperIndex);
    DDX_Radio(pDX, 1013, m_nOrientation);
    DDX_Radio(pDX, 1034, m_nColumns);
    DDX_Text(pDX, 1278, m_strLineSpacing);
    DDX_Text(pDX, 1025, m_strCharSpacing);
}

BOOL CPageSizePage::OnInitDialog() {
    FormatPointsText(m_nLineSpacing, m_strLineSpacing);
    FormatPointsText(m_nCharSpacing, m_strCharSpacing);
    if (auto* papers = static_cast<CComboBox*>(GetDlgItem(1004)))
        for (int i = 0; i < GetPaperCount(); ++i) papers->AddString(kPapers[i].name);
    // The base call sends the members to the controls, so the spacing texts and the paper list are
    // prepared before it.
    CPropertyPage::OnInitDialog();
    if (m_nVertical == 1) {
        // Each pair is a picture control and the bitmap it shows for vertical writing; otherwise
        // the dialog's own pictures stay.
        const UINT pictures[2][2] = {{1216, 406}, {1217, 407}};
        for (int i = 0; i < 2; ++i) {
            auto* picture = static_cast<CStatic*>(GetDlgItem(pictures[i][0]));
            if (picture && LoadResourceBitmap(&m_Columns[i], pictures[i][1]))
                picture->SetBitmap(m_Columns[i]);
        }
    }
    SetSpinRange(this, 1280, 0, 10);
    SetSpinRange(this, 1026, 0, 10);
    int index = 0, orientation = 0;
    if (FindPaper(m_nPaperWidth, m_nPaperHeight, &index, &orientation)) {
        m_nPaperIndex = index;
        m_nOrientation = orientation;
    } else {
        // An unlisted paper is shown as upright A4, and accepting the page then stores 210 by 297.
        m_nPaperIndex = 0;
        m_nOrientation = 0;
    }
    // The paper was chosen after the base call had filled the controls, so they are filled again.
    UpdateData(FALSE);
    return TRUE;
}

void CPageSizePage::OnLineSpacingSpin(NMHDR* pNMHDR, LRESULT* pResult) {
    OnSpacingSpin(this, 1278, pNMHDR, pResult);
}

void CPageSizePage::OnCharSpacingSpin(NMHDR* pNMHDR, LRESULT* pResult) {
    OnSpacingSpin(this, 1025, pNMHDR, pResult);
}

BOOL CPageSizePage::Accept() {
    if (!UpdateData(TRUE)) return FALSE;
    // Both texts are read into locals, so an error in the second does not leave the first spacing
    // already changed.
    int line = m_nLineSpacing, chars = m_nCharSpacing;
    if (!ReadSpacingText(this, m_strLineSpacing, u"行間", &line)) return FALSE;
    if (!ReadSpacingText(this, m_strCharSpacing, u"文字間", &chars)) return FALSE;
    m_nLineSpacing = line;
    m_nCharSpacing = chars;
    if (const PAPER_SIZE* p = GetPaper(m_nPaperIndex)) {
        // Orientation 1 swaps the sides: B5 becomes 257 wide and 182 high.
        m_nPaperWidth = m_nOrientation == 1 ? p->longSide : p->shortSide;
        m_nPaperHeight = m_nOrientation == 1 ? p->shortSide : p->longSide;
    }
    return TRUE;
}

void CPageSizePage::EndSheet(int nResult) {
    // EndDialog bypasses the sheet's OnOK and its call to Accept, so that step is made here.
    if (!Accept()) return;
    if (CPropertySheet* sheet = GetSheet()) sheet->EndDialog(nResult);
}

void CPageSizePage::OnPrint() {
    EndSheet(IDC_PAGE_PRINT);
}

void CPageSizePage::OnPrintPreview() {
    EndSheet(IDC_PAGE_PREVIEW);
}
