/*
 * Implements the paper settings sheet, one page for the paper format and one for the margins. Each
 * page holds its values twice, as numbers for the caller and as the texts its controls exchange.
 * SetValues fills both, DoDataExchange moves the texts and the radio choices, and GetValues turns
 * the texts back into numbers. A page that was never opened therefore answers from the texts
 * SetValues wrote.
 */
#include "question_search/layout/PageConfigSheet.h"

#include "platform/afxwin/CommonControls.h"
#include "platform/afxwin/ComboBox.h"
#include "platform/afxwin/DataExchange.h"
#include "question_search/generation/QmpLayout.h"

IMPLEMENT_DYNCREATE(CPropPagePageFormat, CPropertyPage)
IMPLEMENT_DYNCREATE(CPropPagePageMargin, CPropertyPage)
IMPLEMENT_DYNAMIC(CPropSheetPageConfig, CPropertySheet)

namespace {

// The position in this table is the paper number: nPaper 1 is "B4". The combo box list and both
// conversions use the table.
const char* const kPapers[] = {"A4", "B4", "B5"};

enum {
    IDC_PAPER = 23015,
    IDC_PORTRAIT = 23016,
    IDC_NO_COLUMNS = 23020,
    IDC_LINE_SPACING = 23022,
    IDC_LINE_SPIN = 23023,
    IDC_LETTER_SPACING = 23024,
    IDC_LETTER_SPIN = 23025,
};
enum {
    IDC_MARGIN_TOP = 23005,
    IDC_MARGIN_TOP_SPIN = 23006,
    IDC_MARGIN_LEFT = 23007,
    IDC_MARGIN_LEFT_SPIN = 23008,
    IDC_MARGIN_RIGHT = 23009,
    IDC_MARGIN_RIGHT_SPIN = 23010,
    IDC_MARGIN_BOTTOM = 23011,
    IDC_MARGIN_BOTTOM_SPIN = 23012,
};

const int kSpacingMax = 10;
const int kMarginMax = 100;

CString Decimal(int v) {
    CString s;
    s.Format("%d", v);
    return s;
}

void SetSpin(CWnd* page, UINT id, int lo, int hi) {
    // Ends do nothing when the page has no such control.
    if (auto* spin = static_cast<CSpinButtonCtrl*>(page->GetDlgItem(id))) spin->SetRange32(lo, hi);
}

} // namespace

int LayoutLeadingInt(const CString& text) {
    // cp932 bytes: no trail byte is a digit, a sign or a blank, so bytes serve as characters.
    std::u16string wide;
    // Without the cast through unsigned char a signed byte would be sign-extended: 0x82 would
    // become 0xFF82 instead of 0x0082.
    for (int i = 0; i < text.GetLength(); ++i) wide += (char16_t)(unsigned char)text[i];
    return qmp::LeadingInt(wide);
}

void RemoveAllPages(CPropertySheet* pSheet) {
    while (pSheet->GetPageCount() > 0) pSheet->RemovePage(0);
}

// "ページ".

CPropPagePageFormat::CPropPagePageFormat() : CPropertyPage(IDD) {
    m_psp.dwFlags &= ~PSP_HASHELP;
    // Goes through SetValues because the member initialisers leave the texts empty, and GetValues
    // would read an empty line spacing as 0 instead of 4.
    SetValues(PageFormatValues{0, 0, 0, 4, 0});
}

void CPropPagePageFormat::SetValues(const PageFormatValues& v) {
    m_nPaper = v.nPaper;
    m_nOrientation = v.nOrientation;
    m_nColumns = v.nColumns;
    m_nLineSpacing = v.nLineSpacing;
    m_nLetterSpacing = v.nLetterSpacing;
    // A paper number outside the table gives an empty text, which matches no entry in GetValues,
    // so the number comes back unchanged.
    m_strPaper = m_nPaper >= 0 && m_nPaper < kPaperCount ? CString(kPapers[m_nPaper]) : CString();
    m_strLineSpacing = Decimal(m_nLineSpacing);
    m_strLetterSpacing = Decimal(m_nLetterSpacing);
}

// The spacings and the paper are worked out from their texts; orientation and columns are already
// numbers, since the radio buttons exchange them directly. Null for out still updates the members.
void CPropPagePageFormat::GetValues(PageFormatValues* out) {
    for (int i = 0; i < kPaperCount; ++i)
        if (m_strPaper == kPapers[i]) m_nPaper = i; // an unmatched text keeps the index
    m_nLineSpacing = LayoutLeadingInt(m_strLineSpacing);
    m_nLetterSpacing = LayoutLeadingInt(m_strLetterSpacing);
    if (out) *out = PageFormatValues{m_nPaper, m_nOrientation, m_nColumns, m_nLineSpacing, m_nLetterSpacing};
}

BOOL CPropPagePageFormat::OnInitDialog() {
    // The list and the spin ranges must be ready before the base call, which runs the first data
    // exchange and selects m_strPaper in the combo box. The choice is matched by text, so the
    // order of the list does not matter.
    if (auto* paper = static_cast<CComboBox*>(GetDlgItem(IDC_PAPER)))
        for (const char* p : kPapers) paper->AddString(p);
    SetSpin(this, IDC_LINE_SPIN, 0, kSpacingMax);
    SetSpin(this, IDC_LETTER_SPIN, 0, kSpacingMax);
    CPropertyPage::OnInitDialog();
    return TRUE;
}

void CPropPagePageFormat::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_CBString(pDX, IDC_PAPER, m_strPaper);
    // DDX_Radio takes the first button of a group and exchanges a zero-based index, so portrait is
    // 0; likewise no columns is 0 in the next line.
    DDX_Radio(pDX, IDC_PORTRAIT, m_nOrientation);
    DDX_Radio(pDX, IDC_NO_COLUMNS, m_nColumns);
    DDX_Text(pDX, IDC_LINE_SPACING, m_strLineSpacing);
    DDX_Text(pDX, IDC_LETTER_SPACING, m_strLetterSpacing);
}

// "余白".

CPropPagePageMargin::CPropPagePageMargin() : CPropertyPage(IDD) {
    m_psp.dwFlags &= ~PSP_HASHELP;
    // Writes the texts as well as the numbers; GetValues reads only the texts.
    SetValues(PageMarginValues{10, 10, 10, 10});
}

void CPropPagePageMargin::SetValues(const PageMarginValues& v) {
    m_nTop = v.nTop;
    m_nBottom = v.nBottom;
    m_nLeft = v.nLeft;
    m_nRight = v.nRight;
    m_strTop = Decimal(m_nTop);
    m_strBottom = Decimal(m_nBottom);
    m_strLeft = Decimal(m_nLeft);
    m_strRight = Decimal(m_nRight);
}

void CPropPagePageMargin::GetValues(PageMarginValues* out) {
    // A margin text without a leading number, such as an emptied field, gives 0.
    m_nTop = LayoutLeadingInt(m_strTop);
    m_nBottom = LayoutLeadingInt(m_strBottom);
    m_nLeft = LayoutLeadingInt(m_strLeft);
    m_nRight = LayoutLeadingInt(m_strRight);
    if (out) *out = PageMarginValues{m_nTop, m_nBottom, m_nLeft, m_nRight};
}

BOOL CPropPagePageMargin::OnInitDialog() {
    for (UINT spin :
         {IDC_MARGIN_TOP_SPIN, IDC_MARGIN_BOTTOM_SPIN, IDC_MARGIN_LEFT_SPIN, IDC_MARGIN_RIGHT_SPIN})
        SetSpin(this, spin, 0, kMarginMax);
    CPropertyPage::OnInitDialog();
    return TRUE;
}

void CPropPagePageMargin::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_MARGIN_TOP, m_strTop);
    DDX_Text(pDX, IDC_MARGIN_BOTTOM, m_strBottom);
    DDX_Text(pDX, IDC_MARGIN_LEFT, m_strLeft);
    DDX_Text(pDX, IDC_MARGIN_RIGHT, m_strRight);
}

// The sheet.

CPropSheetPageConfig::CPropSheetPageConfig(CWnd* pParent) : CPropertySheet(CString(u"用紙設定"), pParent) {
    // Without an Apply button the values are taken over only when the sheet closes with OK.
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    m_psh.dwFlags &= ~PSH_HASHELP;
}

void CPropSheetPageConfig::AddPages() {
    // Emptying the sheet first lets AddPages be called again without listing a page twice. The
    // pages are members of the sheet, so removing them loses none of their values.
    RemoveAllPages(this);
    AddPage(&m_PageFormat);
    AddPage(&m_PageMargin);
}
