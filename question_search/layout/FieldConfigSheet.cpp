/*
 * Connects the layout settings sheet to its three pages. A caller sets values on the sheet, which
 * hands them to the page objects; each page keeps them in its members or its grid, so they can be
 * set before there is a window. OnInitDialog then builds the controls from what was stored. The
 * pattern page follows the user's changes at once, while the width page writes its sliders back to
 * its records in OnOK. AddPages decides which pages appear, so SetShowLayoutPage has to be called
 * before it.
 */
#include "question_search/layout/FieldConfigSheet.h"

#include "platform/afxwin/ComboBox.h"
#include "platform/afxwin/Static.h"
#include "question_search/layout/PageConfigSheet.h"

IMPLEMENT_DYNCREATE(CPropPagePageSequence, CPropertyPage)
IMPLEMENT_DYNCREATE(CPropPageFieldViewPart, CPropertyPage)
IMPLEMENT_DYNCREATE(CPropPageFieldLayout, CPropertyPage)
IMPLEMENT_DYNAMIC(CPropSheetFieldConfig, CPropertySheet)

namespace {

enum { IDC_PATTERN = 23001, IDC_PATTERN_PICTURE = 23002 };
// The three preset IDs must stay consecutive and in order: the message map takes them as a range
// and OnPreset turns them into an index by subtraction.
enum {
    IDC_PRESET_FIELDS = 876,
    IDC_PRESET_ANSWERS = 877,
    IDC_PRESET_EXPLANATIONS = 878,
    IDC_FIELD_GRID = 879
};
// The mode IDs follow the values of m_nMode, so mode 0 is 887, mode 1 is 888 and mode 2 is 889.
enum {
    IDC_MODE_NONE = 887,
    IDC_MODE_PACK = 888,
    IDC_MODE_EACH = 889,
    IDC_PACK_CORNER = 890,
    IDC_GRID_AREA = 886
};
enum { IDC_PACK_ROW = 891, IDC_SLIDER_GRID = 892 };

// Indexed by pattern number, in the same order as kPatternNames.
const UINT kPatternBitmaps[CPropPagePageSequence::kPatterns] = {21003, 21004, 21005, 21006};
const char16_t* const kPatternNames[CPropPagePageSequence::kPatterns] = {u"しない", u"パターン１",
                                                                         u"パターン２", u"パターン３"};
const int kRowHeight = 60;
// Slider position for a row without a width of its own; it reaches a record only if the row is
// stored as set.
const int kUnsetValue = 50;
const int kSplitMin = 0, kSplitMax = 100;

// Gives the control's place in the page's client coordinates, which is what Create needs for a
// child window put in its place.
CRect ItemRect(CWnd* page, UINT id) {
    CRect r;
    if (CWnd* item = page->GetDlgItem(id)) {
        item->GetWindowRect(&r);
        page->ScreenToClient(&r);
    }
    return r;
}

} // namespace

// "別紙解答".

BEGIN_MESSAGE_MAP(CPropPagePageSequence, CPropertyPage)
ON_CBN_SELCHANGE(IDC_PATTERN, OnPatternChanged)
END_MESSAGE_MAP()

CPropPagePageSequence::CPropPagePageSequence() : CPropertyPage(IDD) {
    m_psp.dwFlags &= ~PSP_HASHELP;
    // There is no window yet, so this sets only the number and the name.
    SetValues(0);
}

// A number outside 0 to 3 is kept and returned by GetValues, but its name is empty and no picture
// is shown for it.
void CPropPagePageSequence::SetValues(int nPattern) {
    m_nPattern = nPattern;
    m_strPattern = nPattern >= 0 && nPattern < kPatterns ? CString(kPatternNames[nPattern]) : CString();
    if (GetSafeHwnd()) {
        // Selecting from code sends no CBN_SELCHANGE, so the picture has to be refreshed by the
        // call below.
        if (auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_PATTERN))) list->SetCurSel(nPattern);
        ShowPattern();
    }
}

int CPropPagePageSequence::GetValues() {
    return m_nPattern;
}

BOOL CPropPagePageSequence::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // The page object can outlive its window, so bitmaps loaded for an earlier window are used
    // again.
    for (int i = 0; i < kPatterns; ++i)
        if (!m_Bitmaps[i].GetSafeHandle()) m_Bitmaps[i].LoadBitmap(kPatternBitmaps[i]);
    if (auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_PATTERN))) {
        // The list must keep the order of kPatternNames, because OnPatternChanged takes the list
        // position as the pattern number.
        for (const char16_t* name : kPatternNames) list->AddString(CString(name));
        list->SetCurSel(list->FindStringExact(-1, m_strPattern));
    }
    ShowPattern();
    return TRUE;
}

void CPropPagePageSequence::ShowPattern() {
    auto* picture = static_cast<CStatic*>(GetDlgItem(IDC_PATTERN_PICTURE));
    if (!picture) return;
    const bool known = m_nPattern >= 0 && m_nPattern < kPatterns;
    // A null bitmap clears the picture left by an earlier pattern.
    picture->SetBitmap(known ? (HBITMAP)m_Bitmaps[m_nPattern].GetSafeHandle() : nullptr);
}

void CPropPagePageSequence::OnPatternChanged() {
    auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_PATTERN));
    const int sel = list ? list->GetCurSel() : -1;
    // With nothing selected the last pattern stays in force.
    if (sel < 0) return;
    m_nPattern = sel;
    m_strPattern = CString(kPatternNames[sel]);
    ShowPattern();
}

// "表示".

BEGIN_MESSAGE_MAP(CPropPageFieldViewPart, CPropertyPage)
ON_COMMAND_RANGE(IDC_PRESET_FIELDS, IDC_PRESET_EXPLANATIONS, OnPreset)
END_MESSAGE_MAP()

CPropPageFieldViewPart::CPropPageFieldViewPart() : CPropertyPage(IDD) {
    m_psp.dwFlags &= ~PSP_HASHELP;
}

void CPropPageFieldViewPart::SetValues(const QmpQuestionLayout* rows, int count) {
    m_FieldGrid.SetRows(rows, count);
}

// The count is not used: the grid decides how many rows it writes, so the buffer must have room
// for them.
void CPropPageFieldViewPart::GetValues(QmpQuestionLayout* out, int) {
    m_FieldGrid.GetRows(out);
}

BOOL CPropPageFieldViewPart::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    if (m_FieldGrid.SubclassDlgItem(IDC_FIELD_GRID, this)) m_FieldGrid.CreateGrid();
    return FALSE; // the grid has the focus
}

void CPropPageFieldViewPart::OnPreset(UINT nID) {
    // For example, 878 gives preset 2.
    m_FieldGrid.ApplyPreset((int)(nID - IDC_PRESET_FIELDS));
}

// "配置".

BEGIN_MESSAGE_MAP(CPropPageFieldLayout, CPropertyPage)
ON_COMMAND_RANGE(IDC_MODE_NONE, IDC_MODE_EACH, OnMode)
END_MESSAGE_MAP()

CPropPageFieldLayout::CPropPageFieldLayout() : CPropertyPage(IDD) {
    m_psp.dwFlags &= ~PSP_HASHELP;
}

void CPropPageFieldLayout::SetValues(const QmpBigQuestionRecord* records, int count) {
    // A null pointer or a count of zero or less empties the list.
    m_Records.assign(records, records + (records && count > 0 ? count : 0));
}

void CPropPageFieldLayout::GetValues(QmpBigQuestionRecord* out, int count) {
    if (!out) return;
    // Stops at the shorter of the two, leaving further entries of the caller's buffer untouched.
    for (int i = 0; i < count && i < (int)m_Records.size(); ++i) out[i] = m_Records[(size_t)i];
}

int CPropPageFieldLayout::GetRowCount() {
    return (int)m_Records.size();
}

// A split of -1 means no width: it becomes an unset item at 50, while a split of 30 becomes a set
// item at 30.
std::vector<WidthSliderItem> CPropPageFieldLayout::RowsToItems() {
    std::vector<WidthSliderItem> items;
    for (const QmpBigQuestionRecord& r : m_Records)
        items.push_back(r.nSplit == -1 ? WidthSliderItem{r.nNumber, FALSE, kUnsetValue}
                                       : WidthSliderItem{r.nNumber, TRUE, r.nSplit});
    return items;
}

// Splits 30 and 30 give mode 1, 30 and 40 give mode 2, and so do 30 and -1, since one unset row
// breaks the sameness. All rows at -1, or no rows, give mode 0.
int CPropPageFieldLayout::ChooseMode(const std::vector<WidthSliderItem>& items) {
    bool anySet = false, allSame = true;
    for (const WidthSliderItem& it : items) {
        anySet = anySet || it.bSet;
        allSame = allSame && it.bSet && it.nValue == items.front().nValue;
    }
    if (!anySet) return 0;
    return allSame ? 1 : 2;
}

void CPropPageFieldLayout::FillFromRows() {
    std::vector<WidthSliderItem> items = RowsToItems();
    // Must come before the rows are marked as set below, or mode 0 could not be told from the
    // others.
    m_nMode = ChooseMode(items);
    // Mode 1 implies at least one item, so front() is valid here.
    const WidthSliderItem pack{0, TRUE, m_nMode == 1 ? items.front().nValue : kUnsetValue};
    m_Pack.SetItem(&pack);
    // With no width set anywhere the rows still show set, ready for mode 2.
    if (m_nMode == 0)
        for (WidthSliderItem& it : items) it.bSet = TRUE;
    m_Grid.SetItems(items.data(), (int)items.size());
}

BOOL CPropPageFieldLayout::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // Two controls of the dialog template only mark places: the single row starts at the corner
    // control and takes the area's width. A corner at 10, 20 and a width of 300 give 10, 20, 310,
    // 80.
    const CRect corner = ItemRect(this, IDC_PACK_CORNER), area = ItemRect(this, IDC_GRID_AREA);
    // Sets m_nMode, which the radio buttons and the enabling below depend on.
    FillFromRows();
    m_Pack.Create(CRect(corner.left, corner.top, corner.left + area.Width(), corner.top + kRowHeight), this,
                  IDC_PACK_ROW, kSplitMin, kSplitMax, CString());
    m_Grid.Create(area, this, IDC_SLIDER_GRID, kSplitMin, kSplitMax, CString(u"大問"), kRowHeight);
    CheckRadioButton(IDC_MODE_NONE, IDC_MODE_EACH, IDC_MODE_NONE + m_nMode);
    EnableByMode();
    return TRUE;
}

void CPropPageFieldLayout::EnableByMode() {
    if (m_Pack.GetSafeHwnd()) m_Pack.EnableAll(m_nMode == 1);
    if (m_Grid.GetSafeHwnd()) m_Grid.EnableAll(m_nMode == 2);
}

// Changes only the mode and the enabling; the records stay as they are until OnOK, so trying out
// modes loses no widths.
void CPropPageFieldLayout::OnMode(UINT nID) {
    m_nMode = (int)(nID - IDC_MODE_NONE);
    EnableByMode();
}

// Mode 0 overwrites each split with -1, mode 1 gives all records the single row's value, and mode
// 2 takes the rows one by one.
void CPropPageFieldLayout::StoreFromControls() {
    if (m_nMode == 0) {
        for (QmpBigQuestionRecord& r : m_Records) r.nSplit = -1;
    } else if (m_nMode == 1) {
        WidthSliderItem pack{};
        m_Pack.GetItem(&pack);
        for (QmpBigQuestionRecord& r : m_Records) r.nSplit = pack.nValue;
    } else {
        std::vector<WidthSliderItem> items((size_t)m_Grid.GetCount());
        m_Grid.GetItems(items.data());
        // Rows and records are paired by position, not by nNumber, so the grid must keep the order
        // it was filled in.
        for (size_t i = 0; i < m_Records.size() && i < items.size(); ++i)
            m_Records[i].nSplit = items[i].bSet ? items[i].nValue : -1;
    }
}

void CPropPageFieldLayout::OnOK() {
    StoreFromControls();
    CPropertyPage::OnOK();
}

// The sheet.

CPropSheetFieldConfig::CPropSheetFieldConfig(CWnd* pParent, BOOL bResearch)
    : CPropertySheet(CString(u"レイアウト設定"), pParent), m_bResearch(bResearch) {
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    m_psh.dwFlags &= ~PSH_HASHELP;
}

// The count is remembered because GetBigQuestionRecords receives only a buffer and passes this
// count on to the page.
void CPropSheetFieldConfig::SetBigQuestionRecords(const QmpBigQuestionRecord* records, int count) {
    m_nBigQuestions = count > 0 ? count : 0;
    m_FieldLayout.SetValues(records, count);
}

void CPropSheetFieldConfig::SetQuestionLayouts(const QmpQuestionLayout* rows, int count) {
    m_nLayouts = count > 0 ? count : 0;
    m_FieldViewPart.SetValues(rows, count);
}

void CPropSheetFieldConfig::AddPages() {
    // Lets AddPages be called again without adding a page twice.
    RemoveAllPages(this);
    AddPage(&m_PageSequence);
    AddPage(&m_FieldViewPart);
    // Without this page the records still come back through the sheet's getter, as they were set.
    if (m_bShowLayout) AddPage(&m_FieldLayout);
}
