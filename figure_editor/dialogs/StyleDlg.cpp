/*
 * Shows a figure's fill, line, mark and arrow settings in ten picker lists and writes the choices
 * back on OK. The setters store each value, some with a matching list position, and OnInitDialog
 * attaches the pickers, fills them and selects those positions. Change handlers then keep
 * dependent lists in step: colours redraw other lists, line type and width restrict each other,
 * and an arrow style controls its size list. The figure's group and subkind decide which lists are
 * enabled or shown. The value members stay unchanged until OnOK reads the pickers.
 */
#include "figure_editor/dialogs/StyleDlg.h"

#include "platform/afxwin/DataExchange.h"

IMPLEMENT_DYNCREATE(CStyleDlg, CPropertyPage)

namespace {

const int kFirstPattern = -1, kLastPattern = 5;
const int kMaxWidth = 8;
const int kMaxLineType = 5;
const int kMaxArrowStyle = 6;
const int kMaxArrowSize = 8;
const int kMaxMark = 3;
const int kLineGroup = 1, kCurveGroup = 2, kLatticeGroup = 8, kScienceGroup = 9, kGraphGroup = 10;
const int kSpring = 7, kArc = 4, kEllipticArc = 6, kNumberLine = 2;
const UINT kMarkLabel = 1096;
// The arrows group: title, rule, the four labels and the four lists.
const UINT kArrowControls[] = {1163, 1164, 1165, 1166, 1167, 1168, 1026, 1027, 1028, 1029};

// Values go in ascending order, so an entry's position is its value minus first: width 3 sits at
// position 2 and pattern -1 at position 0.
void FillRange(CStyleCombo* pCombo, int first, int last) {
    for (int v = first; v <= last; ++v) pCombo->AddItem(v);
}

void FillColors(CStyleCombo* pCombo) {
    // The no-colour entry takes position 0 and moves the standard colours up by one, which is why
    // the callers select the colour's index plus 1.
    pCombo->AddColor(STYLE_NO_COLOR);
    for (COLORREF c : g_StyleStandardColors) pCombo->AddColor(c);
}

} // namespace

BEGIN_MESSAGE_MAP(CStyleDlg, CPropertyPage)
ON_CBN_SELCHANGE(1041, OnFillColorChange)
ON_CBN_SELCHANGE(1008, OnLineColorChange)
ON_CBN_SELCHANGE(1009, OnLineTypeChange)
ON_CBN_SELCHANGE(1010, OnLineWidthChange)
ON_CBN_SELCHANGE(1026, OnStartStyleChange)
ON_CBN_SELCHANGE(1027, OnEndStyleChange)
END_MESSAGE_MAP()

CStyleDlg::CStyleDlg() : CPropertyPage(IDD) {
    m_psp.dwFlags &= ~PSP_HASHELP;
}

CStyleDlg::~CStyleDlg() {
    // The pickers belong to the page. If it was never shown they are still null, and deleting null
    // does nothing.
    for (CStyleCombo* p : {m_pFillColors, m_pPatterns, m_pLineColors, m_pWidths, m_pTypes, m_pStartStyles,
                           m_pStartSizes, m_pEndStyles, m_pEndSizes, m_pMarks})
        delete p;
}

int CStyleDlg::StandardIndex(COLORREF color) {
    for (int i = 0; i < 16; ++i)
        if (g_StyleStandardColors[i] == color) return i;
    return -1;
}

void CStyleDlg::SetKind(int nGroup, int nSubkind) {
    m_nGroup = nGroup;
    m_nSubkind = nSubkind;
}

void CStyleDlg::SetFillColor(COLORREF color) {
    m_crFill = color;
    m_nFillIndex = StandardIndex(color);
}

void CStyleDlg::SetPattern(int nPattern) {
    m_nPattern = nPattern;
    // Despite its name this holds the pattern value; OnInitDialog adds 1 because the list starts
    // at -1, so pattern 2 opens at position 3.
    m_nPatternPos = nPattern;
}

void CStyleDlg::SetLineColor(COLORREF color) {
    m_crLine = color;
    m_nLineIndex = StandardIndex(color);
}

void CStyleDlg::SetLineWidth(int nWidth) {
    m_nLineWidth = nWidth;
    // The width list starts at 1, so width 1 is position 0.
    m_nWidthPos = nWidth - 1;
}

void CStyleDlg::SetLineType(int nType) {
    m_nLineType = nType;
    // A type outside 0 to 5 becomes -1, which leaves the list with nothing selected.
    m_nTypePos = nType >= 0 && nType <= kMaxLineType ? nType : -1;
}

BOOL CStyleDlg::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // All ten pickers are attached before anything else, as the filling and enabling below use
    // their pointers.
    AttachStyleCombo(m_pFillColors, CStyleCombo::kindColor, 0, 1041, this);
    AttachStyleCombo(m_pPatterns, CStyleCombo::kindPattern, 0, 1043, this);
    AttachStyleCombo(m_pLineColors, CStyleCombo::kindColor, 0, 1008, this);
    AttachStyleCombo(m_pWidths, CStyleCombo::kindLine, CStyleCombo::lineWidths, 1010, this);
    AttachStyleCombo(m_pTypes, CStyleCombo::kindLine, CStyleCombo::lineTypes, 1009, this);
    AttachStyleCombo(m_pStartStyles, CStyleCombo::kindArrow, CStyleCombo::startStyle, 1026, this);
    AttachStyleCombo(m_pStartSizes, CStyleCombo::kindArrow, CStyleCombo::startSize, 1028, this);
    AttachStyleCombo(m_pEndStyles, CStyleCombo::kindArrow, CStyleCombo::endStyle, 1027, this);
    AttachStyleCombo(m_pEndSizes, CStyleCombo::kindArrow, CStyleCombo::endSize, 1029, this);
    AttachStyleCombo(m_pMarks, CStyleCombo::kindMark, 0, 1040, this);

    // A colour outside the 16 shows the no-colour entry.
    FillColors(m_pFillColors);
    // Standard colour 3 selects position 4, and the index -1 of an unlisted colour selects
    // position 0.
    m_pFillColors->SetCurSel(m_nFillIndex + 1);
    FillPatterns(m_crFill, m_nPatternPos + 1);
    FillColors(m_pLineColors);
    m_pLineColors->SetCurSel(m_nLineIndex + 1);
    // The lists are still empty, so there is no selection to keep; the next three lines set the
    // opening ones.
    FillLineLists(m_crLine, FALSE);
    m_pTypes->SetCurSel(m_nTypePos);
    m_pWidths->SetCurSel(m_nWidthPos);
    m_pMarks->SetCurSel(m_nMark);

    m_pStartStyles->SetStartArrowStyle(m_nStartStyle);
    m_pStartSizes->SetStartArrowStyle(m_nStartStyle);
    m_pEndStyles->SetEndArrowStyle(m_nEndStyle);
    m_pEndSizes->SetEndArrowStyle(m_nEndStyle);
    FillRange(m_pStartStyles, 0, kMaxArrowStyle);
    FillRange(m_pStartSizes, 0, kMaxArrowSize);
    FillRange(m_pEndStyles, 0, kMaxArrowStyle);
    FillRange(m_pEndSizes, 0, kMaxArrowSize);
    m_pStartStyles->SetCurSel(m_nStartStyle);
    m_pStartSizes->SetCurSel(m_nStartSize);
    m_pEndStyles->SetCurSel(m_nEndStyle);
    m_pEndSizes->SetCurSel(m_nEndSize);

    // Fill lists are disabled by group, or by group and subkind together: subkind 4 turns them off
    // in group 2 but not in group 8.
    const BOOL bNoFill = m_nGroup == kLineGroup || m_nGroup == kScienceGroup || m_nGroup == kGraphGroup ||
                         (m_nGroup == kCurveGroup && (m_nSubkind == kArc || m_nSubkind == kEllipticArc)) ||
                         (m_nGroup == kLatticeGroup && m_nSubkind == kNumberLine);
    m_pFillColors->EnableWindow(!bNoFill);
    m_pPatterns->EnableWindow(!bNoFill);
    const BOOL bSpring = m_nGroup == kLineGroup && m_nSubkind == kSpring;
    m_pTypes->EnableWindow(!bSpring);

    // A spring is in the line group but is left out here, so it gets no mark list and its arrow
    // lists are disabled.
    const BOOL bLine = m_nGroup == kLineGroup && !bSpring;
    if (CWnd* label = GetDlgItem(kMarkLabel)) label->ShowWindow(bLine ? SW_SHOW : SW_HIDE);
    m_pMarks->ShowWindow(bLine ? SW_SHOW : SW_HIDE);
    m_pStartStyles->EnableWindow(bLine);
    m_pEndStyles->EnableWindow(bLine);
    // The same rule as in RefillSizes, applied to the opening values: a size can be chosen only
    // when there is an arrow style.
    m_pStartSizes->EnableWindow(bLine && m_nStartStyle > 0);
    m_pEndSizes->EnableWindow(bLine && m_nEndStyle > 0);

    // Showing the arrow group is separate from enabling it, so ShowArrows(FALSE) hides all ten
    // controls, even for a line.
    for (UINT id : kArrowControls)
        if (CWnd* w = GetDlgItem(id)) w->ShowWindow(m_bArrows ? SW_SHOW : SW_HIDE);
    return TRUE;
}

void CStyleDlg::FillPatterns(COLORREF color, int nPos) {
    // Emptying the list drops its selection, so the position to restore comes in as a parameter.
    m_pPatterns->ResetContent();
    m_pPatterns->SetPatternColor(color);
    FillRange(m_pPatterns, kFirstPattern, kLastPattern);
    m_pPatterns->SetCurSel(nPos);
}

void CStyleDlg::FillLineLists(COLORREF color, BOOL bKeep) {
    struct {
        CStyleCombo* pCombo;
        int first, last;
    } lists[] = {{m_pWidths, 1, kMaxWidth}, {m_pTypes, 0, kMaxLineType}, {m_pMarks, 0, kMaxMark}};
    for (auto& l : lists) {
        // The position is read before the list is emptied. It still fits afterwards because the
        // same range of values is put back.
        const int kept = l.pCombo->GetCurSel();
        l.pCombo->ResetContent();
        l.pCombo->SetLineColor(color);
        FillRange(l.pCombo, l.first, l.last);
        if (bKeep) l.pCombo->SetCurSel(kept);
    }
}

void CStyleDlg::OnFillColorChange() {
    // The pattern list is refilled below, so the handler does nothing until that picker exists and
    // has a window.
    if (!m_pPatterns || !m_pPatterns->m_hWnd) return;
    m_bFillPicked = TRUE;
    int color = 0;
    // With no value to read, the patterns are drawn in colour 0. This affects the list only, as
    // m_crFill is not touched here.
    if (!GetChosenStyleValue(m_pFillColors, color)) color = 0;
    // GetCurSel is evaluated before FillPatterns empties the list, so the chosen pattern survives
    // the colour change.
    FillPatterns((COLORREF)color, m_pPatterns->GetCurSel());
}

void CStyleDlg::OnLineColorChange() {
    if (!m_pWidths || !m_pWidths->m_hWnd) return;
    m_bLinePicked = TRUE;
    int color = 0;
    if (!GetChosenStyleValue(m_pLineColors, color)) color = 0;
    FillLineLists((COLORREF)color, TRUE);
}

// A broken line is always of width 1, and a wider line always solid.
void CStyleDlg::OnLineTypeChange() {
    // Position 0 of the width list is width 1. Selecting from code sends no change notification,
    // so this handler and OnLineWidthChange do not set each other off.
    if (m_hWnd && m_pTypes && m_pTypes->GetCurSel() > 0) m_pWidths->SetCurSel(0);
}

void CStyleDlg::OnLineWidthChange() {
    // Any position above 0 is a width of 2 or more, and that moves the type back to 0.
    if (m_hWnd && m_pWidths && m_pWidths->GetCurSel() > 0) m_pTypes->SetCurSel(0);
}

void CStyleDlg::RefillSizes(CStyleCombo* pSizes, CStyleCombo* pStyles, BOOL bStart) {
    if (!m_hWnd || !pSizes || !pStyles) return;
    const int style = pStyles->GetCurSel();
    // Covers style 0 and also -1, an empty selection. The old size is lost here: going from size 5
    // to no arrow and then to style 2 gives size 0.
    if (style <= 0) {
        pSizes->ResetContent();
        pSizes->AddItem(0);
        pSizes->SetCurSel(0);
        pSizes->EnableWindow(FALSE);
        return;
    }
    // Between two real styles the size stays: position 5 under style 2 is still position 5 under
    // style 3.
    const int kept = pSizes->GetCurSel();
    pSizes->ResetContent();
    if (bStart)
        pSizes->SetStartArrowStyle(style);
    else
        pSizes->SetEndArrowStyle(style);
    FillRange(pSizes, 0, kMaxArrowSize);
    pSizes->SetCurSel(kept);
    pSizes->EnableWindow(TRUE);
}

void CStyleDlg::OnStartStyleChange() {
    RefillSizes(m_pStartSizes, m_pStartStyles, TRUE);
}

void CStyleDlg::OnEndStyleChange() {
    RefillSizes(m_pEndSizes, m_pEndStyles, FALSE);
}

void CStyleDlg::OnOK() {
    // A member is overwritten only when its picker reports a value; otherwise it keeps what the
    // setter stored.
    int value = 0;
    // An unlisted colour stays unless the person picked another entry.
    if ((m_nFillIndex >= 0 || m_bFillPicked) && GetChosenStyleValue(m_pFillColors, value)) m_crFill = (COLORREF)value;
    if (GetChosenStyleValue(m_pPatterns, value)) m_nPattern = value;
    if ((m_nLineIndex >= 0 || m_bLinePicked) && GetChosenStyleValue(m_pLineColors, value)) m_crLine = (COLORREF)value;
    if (GetChosenStyleValue(m_pWidths, value)) m_nLineWidth = value;
    if (GetChosenStyleValue(m_pTypes, value)) m_nLineType = value;
    if (GetChosenStyleValue(m_pStartStyles, value)) m_nStartStyle = value;
    if (GetChosenStyleValue(m_pStartSizes, value)) m_nStartSize = value;
    if (GetChosenStyleValue(m_pEndStyles, value)) m_nEndStyle = value;
    if (GetChosenStyleValue(m_pEndSizes, value)) m_nEndSize = value;
    if (GetChosenStyleValue(m_pMarks, value)) m_nMark = value;
    // The base handler runs last, once all the members hold their final values.
    CPropertyPage::OnOK();
}
