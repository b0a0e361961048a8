/*
 * Runs a property page that edits three fonts, their italic flags and one common size. The face
 * boxes are created with the page window, then placed and filled in OnInitDialog, where the size
 * box is also attached and given its text. While the page is open, OnCommand only notes that a
 * face was picked; the fonts and sizes change in OnOK. Each row index 0 to 2 selects the same row
 * in the id arrays, the face boxes, the choices and Font.
 */
#include "gui/FontPageBase.h"

#include "gui/FontSizeCombo.h"
#include "gui/PointsText.h"
#include "model/core/Units.h"
#include "model/draw/FontList.h"
#include "platform/afxwin/DataExchange.h"
#include "platform/afxwin/Icon.h"

#include <cstdlib>

IMPLEMENT_DYNAMIC(CFontPageBase, CPropertyPage)

BEGIN_MESSAGE_MAP(CFontPageBase, CPropertyPage)
ON_WM_CREATE()
END_MESSAGE_MAP()

namespace {

// Fonts of this kind carry icon 150 in the face boxes, the others icon 151.
const DWORD kIconFlag = 0x40000;

} // namespace

CFontPageBase::CFontPageBase(UINT nIDTemplate, const FONT_PAGE_IDS& ids, BOOL italic2)
    : CPropertyPage(nIDTemplate), m_bItalic2(italic2), m_Ids(ids) {}

// Row 0 and 1 give the first two fonts and any other value the third, so callers must keep to 0 to
// 2.
LOGFONTA* CFontPageBase::Font(int row) {
    return row == 0 ? &m_Font1 : row == 1 ? &m_Font2 : &m_Font3;
}

void CFontPageBase::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, m_Ids.size, m_SizeBox);
    DDX_Check(pDX, m_Ids.italic[0], m_bItalic1);
    DDX_Check(pDX, m_Ids.italic[1], m_bItalic2);
    DDX_Check(pDX, m_Ids.italic[2], m_bItalic3);
}

int CFontPageBase::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CPropertyPage::OnCreate(lpCreateStruct) == -1) return -1;
    // WM_CREATE comes before the template's controls exist, so the boxes get a dummy rectangle
    // here and FillFaceBox moves them onto their placeholders later.
    for (int row = 0; row < 3; ++row)
        m_FaceBox[row].Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST,
                              CRect(0, 0, 10, 208), this, m_Ids.face[row]);
    return 0;
}

BOOL CFontPageBase::OnInitDialog() {
    // The base call runs the data exchange that attaches m_SizeBox to its control, so it must
    // precede every use of that box.
    CPropertyPage::OnInitDialog();
    MakeListFont(&m_ListFont);
    m_Icons.Create(16, 16, ILC_COLOR4, 0, 2);
    m_Icons.Add(::LoadIcon(nullptr, MAKEINTRESOURCE(151)));
    m_Icons.Add(::LoadIcon(nullptr, MAKEINTRESOURCE(150)));
    for (int row = 0; row < 3; ++row) FillFaceBox(row);

    m_SizeBox.LimitText(4);
    for (int i = 0; i < GetFontSizeItemCount(); ++i) m_SizeBox.AddString(GetFontSizeItem(i));
    CString text;
    FormatPointsText(std::abs(m_Ids.shownSize == 0 ? m_nSize1 : m_nSize2), text);
    const int item = m_SizeBox.FindStringExact(-1, text);
    if (item >= 0)
        m_SizeBox.SetCurSel(item);
    else
        m_SizeBox.SetWindowText(text);

    m_FaceBox[0].SetFocus();
    // FALSE tells the dialog manager to leave the focus on the first face box.
    return FALSE;
}

void CFontPageBase::FillFaceBox(int row) {
    CComboBoxEx& box = m_FaceBox[row];
    if (CWnd* ph = GetDlgItem(m_Ids.placeholder[row])) {
        CRect r;
        ph->GetWindowRect(&r);
        ScreenToClient(&r);
        ph->ShowWindow(SW_HIDE);
        // The width comes from the placeholder, but 208 is the height with the list dropped down.
        box.MoveWindow(r.left, r.top, r.Width(), 208);
    }
    box.SetImageList(&m_Icons);
    box.SetItemHeight(-1, 16);
    box.SetFont(&m_ListFont);
    const int n = GetInstalledFontCount();
    for (int i = 0; i < n; ++i) {
        LOGFONTA lf{};
        NEWTEXTMETRICEXA tm{};
        GetInstalledFont(i, &lf);
        GetInstalledFontMetric(i, &tm);
        COMBOBOXEXITEM item{};
        item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
        // Entry index and font-list index are the same, which lets OnOK pass the chosen index to
        // MakeChosenFont.
        item.iItem = i;
        item.pszText = lf.lfFaceName;
        item.iImage = item.iSelectedImage = (tm.ntmTm.ntmFlags & kIconFlag) ? 1 : 0;
        box.InsertItem(&item);
    }
    box.SetCurSel(m_Choice[row].Begin(Font(row)->lfFaceName));
}

BOOL CFontPageBase::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if (code == CBN_SELCHANGE || code == CBN_SELENDOK)
        for (int row = 0; row < 3; ++row)
            if (id == m_Ids.face[row]) m_Choice[row].Picked();
    return CPropertyPage::OnCommand(wParam, lParam);
}

void CFontPageBase::OnOK() {
    for (int row = 0; row < 3; ++row) {
        const int chosen = m_Choice[row].Chosen(m_FaceBox[row].GetCurSel());
        // A negative result leaves the row's font as it was.
        if (chosen >= 0) MakeChosenFont(chosen, Font(row));
    }
    CString text;
    const int sel = m_SizeBox.GetCurSel();
    if (sel >= 0)
        m_SizeBox.GetLBText(sel, text);
    else
        m_SizeBox.GetWindowText(text);
    int size = 0;
    if (!ParseFontSizeText(text, &size)) size = -PointsToUnits(10, 5);
    m_nSize1 = m_nSize2 = m_nSize3 = size;
    // Fetches the italic boxes into their members before the base class finishes the page.
    UpdateData(TRUE);
    CPropertyPage::OnOK();
}
