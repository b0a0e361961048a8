/*
 * Lets the user pick an answer sheet pattern and shows its picture for the writing direction. The
 * pattern index drives both the combo box and the picture table, so the two must keep the same
 * order. The buttons pass their work to the document interface and do nothing without one, though
 * the reset asks for confirmation first.
 */
#include "sheet_editor/shell/PageFieldPage.h"

#include "gui/ResourceBitmap.h"
#include "platform/afxwin/ComboBox.h"
#include "platform/afxwin/DataExchange.h"
#include "platform/afxwin/Static.h"
#include "platform/afxwin/UiServices.h"

IMPLEMENT_DYNAMIC(CPageFieldPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CPageFieldPage, CPropertyPage)
ON_CBN_SELCHANGE(1032, OnPatternChange)
ON_BN_CLICKED(1192, OnAnswerDisplay)
ON_BN_CLICKED(1193, OnNameField)
ON_BN_CLICKED(1314, OnResetFieldSizes)
END_MESSAGE_MAP()

namespace {

const char16_t* const kPatterns[] = {u"しない", u"パターン１", u"パターン２", u"パターン３"};
// The first index is the direction, the second the pattern: pattern 2 gives 348 across and 404
// down.
const UINT kPictures[2][4] = {{349, 347, 348, 346}, {405, 403, 404, 402}};

} // namespace

UINT CPageFieldPage::PatternBitmap(int pattern, int vertical) {
    if (pattern < 0 || pattern > 3) return 0;
    return kPictures[vertical == 1 ? 1 : 0][pattern];
}

CPageFieldPage::CPageFieldPage() : CPropertyPage(IDD) {
    m_psp.dwFlags &= ~PSP_HASHELP;
}

void CPageFieldPage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_CBIndex(pDX, 1032, m_nPattern);
}

BOOL CPageFieldPage::OnInitDialog() {
    if (auto* box = static_cast<CComboBox*>(GetDlgItem(1032)))
        for (const char16_t* p : kPatterns) box->AddString(CString(p));
    // The base call selects m_nPattern in the list, which therefore has to be filled already.
    CPropertyPage::OnInitDialog();
    // Selecting an entry from code sends no CBN_SELCHANGE, so the first picture is shown by a
    // direct call.
    OnPatternChange();
    return TRUE;
}

void CPageFieldPage::OnPatternChange() {
    auto* box = static_cast<CComboBox*>(GetDlgItem(1032));
    if (box) ShowPattern(box->GetCurSel());
}

void CPageFieldPage::ShowPattern(int pattern) {
    const UINT id = PatternBitmap(pattern, m_nVertical);
    auto* picture = static_cast<CStatic*>(GetDlgItem(1033));
    // With nothing selected the index is -1 and the id 0, and the current picture stays.
    if (!id || !picture) return;
    CBitmap next;
    if (!LoadResourceBitmap(&next, id)) return;
    picture->SetBitmap(next);
    // The old bitmap is deleted only after the control has received the new one. Detach then hands
    // ownership to the member, so the local's destructor does not destroy the picture on display.
    m_Picture.DeleteObject();
    m_Picture.Attach(next.Detach());
}

void CPageFieldPage::OnAnswerDisplay() {
    if (m_pDoc) m_pDoc->EditAnswerDisplay(nullptr);
}

void CPageFieldPage::OnNameField() {
    if (m_pDoc) m_pDoc->EditNameField(nullptr);
}

void CPageFieldPage::OnResetFieldSizes() {
    const CString question(
        u"この操作を行うと、全てのフィールドのサイズがリセットされます。\n\n実行してよろしいですか？");
    if (AfxMessageBox(question, MB_OKCANCEL | MB_ICONINFORMATION) != IDOK) return;
    if (m_pDoc) m_pDoc->ResetFieldSizes();
}
