/*
 * Lets the user edit a graph figure: its axes, its formulas and the colour fills placed by
 * clicking in the preview. The dialog works on copies set before it opens and read back after OK;
 * row i of either list stands for record i, so list and array are changed together. Edits go into
 * m_axis or the records and then invalidate the preview frame, whose owner-draw message repaints
 * the picture off screen. Fills are found afresh at each paint by tracing the region around a seed
 * point on an enlarged mask of the curves. Two pages, graphs and fills, share one window by hiding
 * each other's controls.
 */
#include "figure_editor/graphs/dialogs/GraphEditDlg.h"

#include "figure_editor/graphs/GraphGeometry.h"
#include "figure_editor/graphs/GraphRenderer.h"
#include "figure_editor/graphs/GraphText.h"
#include "figure_editor/graphs/dialogs/ExprDlg.h"
#include "figure_editor/graphs/dialogs/GraphAxisSheet.h"
#include "figure_editor/graphs/dialogs/GraphWizardDlg.h"
#include "figure_editor/objects/FillTracer.h"
#include "figure_editor/objects/ImageExporter.h"
#include "platform/afx/ScopedCLocale.h"
#include "platform/afxwin/Button.h"
#include "platform/afxwin/DataExchange.h"
#include "platform/afxwin/Edit.h"
#include "platform/afxwin/UiServices.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

IMPLEMENT_DYNAMIC(CGraphCheckListBox, CCheckListBox)
IMPLEMENT_DYNAMIC(CGraphEditDlg, CDialog)

namespace {

const UINT kFrame = 1039, kListLabel = 1218, kGraphList = 1086, kFillList = 1088;
const UINT kDeleteGraph = 1032, kModifyGraph = 1034, kNewGraph = 1033, kWizard = 1036;
const UINT kColorPicker = 1219, kPatternPicker = 1220, kDetails = 1194, kPageSwitch = 1040;
const UINT kDeleteFill = 1035, kDeleteAllFills = 1037, kFillSample = 1222;
const COLORREF kPreviewGrey = 0x808080;
const COLORREF kSeedGreen = 0x00FF00;
// The first try's outline limit; a region that reaches it is traced again with twice as many.
const int kFirstOutlineLimit = 16000;
// Slack added to the widest text when the horizontal scroll range is set, in pixels.
const int kExtentMargin = 30;

// The graph page's own controls, and the fill page's.
const UINT kGraphPageIds[] = {kWizard, kGraphList, kDeleteGraph, kModifyGraph, kNewGraph, 1002, 1212,
                              1003,    1004,       1214,         1005,         1001,      1006, kDetails,
                              1038,    1216,       1031,         1030,         1215,      IDOK, IDCANCEL};
// Controls in neither table, such as the preview frame, the list label and the page switch, stay
// visible on both pages. OK and Cancel are in the graph table, so they are hidden while fills are
// edited.
const UINT kFillPageIds[] = {kFillList,       kColorPicker, kPatternPicker, kDeleteFill,
                             kDeleteAllFills, 1217,         kFillSample};

// The graph creation wizard itself, unless a caller sets another runner.
BOOL RunGraphWizard(CWnd* pParent, GraphWizardResult& result) {
    // The result is written after OK alone, so a cancelled wizard leaves the caller's structure as
    // it was.
    CGraphWizardDlg dlg(pParent);
    if (dlg.DoModal() != IDOK) return FALSE;
    result.formula1 = dlg.GetFormula1();
    result.formula2 = dlg.GetFormula2();
    result.mode = dlg.GetMode();
    result.defmin = dlg.GetDefMin();
    result.defmax = dlg.GetDefMax();
    return TRUE;
}

// The runner is a function-local static, built at first use, so it can be replaced before the
// first dialog exists. It is returned by reference because SetGraphWizardRunner assigns through
// it.
GraphWizardRunner& WizardRunner() {
    static GraphWizardRunner runner = RunGraphWizard;
    return runner;
}

// The record fields are fixed-size arrays that may be filled to the last byte without a
// terminator, so the length is bounded by the field size. Trailing blanks are then dropped.
CString TrimmedRight(const char* field, size_t size) {
    CString s(field, (int)strnlen(field, size));
    s.TrimRight(' ');
    return s;
}

// Formats a seed as list text, for example "x=1.50 y=-2.00" for 1.5 and -2. The C locale keeps the
// decimal point a dot whatever the user's settings are.
CString FillText(const GraphPaint& paint) {
    CScopedCLocale c;
    char text[80];
    std::snprintf(text, sizeof text, "x=%.2f y=%.2f", paint.posx, paint.posy);
    return text;
}

// Makes 480 logical units cover 96 pixels, which is five units a pixel: logical (700, 300) lands
// on pixel (140, 60). The map mode is set first because GDI ignores extents in the fixed modes.
void SetFiveTimesMapping(CDC* pDC) {
    pDC->SetMapMode(MM_ANISOTROPIC);
    pDC->SetWindowExt(480, 480);
    pDC->SetViewportExt(96, 96);
    pDC->SetWindowOrg(0, 0);
}

} // namespace

// An empty runner restores the built-in wizard, so the stored function can be called afterwards.
void SetGraphWizardRunner(GraphWizardRunner runner) {
    WizardRunner() = runner ? std::move(runner) : GraphWizardRunner(RunGraphWizard);
}

// The four range edits have consecutive ids and share one handler, which tells them apart by id.
// Check marks in either list lead to the same repaint.
BEGIN_MESSAGE_MAP(CGraphEditDlg, CDialog)
ON_BN_CLICKED(kNewGraph, OnNewGraph)
ON_BN_CLICKED(kModifyGraph, OnModifyGraph)
ON_BN_CLICKED(kDeleteGraph, OnDeleteGraph)
ON_BN_CLICKED(kWizard, OnWizard)
ON_CLBN_CHKCHANGE(kGraphList, OnCheckChange)
ON_LBN_SELCHANGE(kGraphList, OnGraphSelChange)
ON_CONTROL_RANGE(EN_CHANGE, 1002, 1005, OnRangeChange)
ON_EN_CHANGE(1031, OnPitchChange)
ON_BN_CLICKED(1001, OnAxisShown)
ON_BN_CLICKED(1006, OnTicksShown)
ON_BN_CLICKED(1030, OnGridShown)
ON_BN_CLICKED(kDetails, OnAxisSettings)
ON_BN_CLICKED(1038, OnExportImage)
ON_BN_CLICKED(kPageSwitch, OnSwitchPage)
ON_CLBN_CHKCHANGE(kFillList, OnCheckChange)
ON_LBN_SELCHANGE(kFillList, OnFillSelChange)
ON_BN_CLICKED(kDeleteFill, OnDeleteFill)
ON_BN_CLICKED(kDeleteAllFills, OnDeleteAllFills)
ON_CBN_SELCHANGE(kColorPicker, OnFillColorChange)
ON_WM_LBUTTONDOWN()
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CGraphEditDlg::CGraphEditDlg(CWnd* pParent) : CDialog(IDD, pParent) {
    m_charFont.face = CString(u"ＭＳ Ｐゴシック");
    // The axis and both arrays are initialised in full, so a caller need set just the records it
    // has.
    InitGraphAxis(m_axis);
    for (GraphItem& item : m_items) InitGraphItem(item);
    for (GraphPaint& paint : m_paints) InitGraphPaint(paint);
}

// The range, pitch and display flags live twice: in m_axis, which the drawing uses, and in members
// bound to the controls. Both are set here, and before the dialog opens, since the base
// OnInitDialog moves the members into the controls.
void CGraphEditDlg::SetAxis(const GraphAxis& axis) {
    m_axis = axis;
    m_nMinX = axis.minx;
    m_nMaxX = axis.maxx;
    m_nMinY = axis.miny;
    m_nMaxY = axis.maxy;
    m_bAxis = axis.axisdisp;
    m_bScale = axis.scaledisp;
    m_bGrid = axis.griddisp;
    m_dPitch = axis.pitch;
}

// An index outside the array is ignored. The used records have to be contiguous from 0, because
// OnInitDialog stops listing at the first unused one.
void CGraphEditDlg::SetGraphItem(int n, const GraphItem& item) {
    if (n >= 0 && n < kGraphItemCount) m_items[n] = item;
}

void CGraphEditDlg::SetGraphPaint(int n, const GraphPaint& paint) {
    if (n >= 0 && n < kGraphPaintCount) m_paints[n] = paint;
}

// Copies the control members back into m_axis before handing it out, so they win over m_axis if
// the two differ. That write is why the method is not const.
void CGraphEditDlg::GetAxis(GraphAxis& axis) {
    m_axis.minx = m_nMinX;
    m_axis.maxx = m_nMaxX;
    m_axis.miny = m_nMinY;
    m_axis.maxy = m_nMaxY;
    m_axis.axisdisp = m_bAxis;
    m_axis.griddisp = m_bGrid;
    m_axis.pitch = m_dPitch;
    m_axis.scaledisp = m_bScale;
    axis = m_axis;
}

// An index outside the array leaves the caller's record as it was.
void CGraphEditDlg::GetGraphItem(int n, GraphItem& item) const {
    if (n >= 0 && n < kGraphItemCount) item = m_items[n];
}

void CGraphEditDlg::GetGraphPaint(int n, GraphPaint& paint) const {
    if (n >= 0 && n < kGraphPaintCount) paint = m_paints[n];
}

// The limits are checked when saving. The first failure ends the exchange, so with a bad value in
// 1003 the controls listed after it are not read and their members keep their old values.
void CGraphEditDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, 1002, m_nMinX);
    DDV_MinMaxInt(pDX, m_nMinX, -99, 99);
    DDX_Text(pDX, 1003, m_nMaxX);
    DDV_MinMaxInt(pDX, m_nMaxX, -99, 99);
    DDX_Text(pDX, 1004, m_nMinY);
    DDV_MinMaxInt(pDX, m_nMinY, -99, 99);
    DDX_Text(pDX, 1005, m_nMaxY);
    DDV_MinMaxInt(pDX, m_nMaxY, -99, 99);
    DDX_Check(pDX, 1001, m_bAxis);
    DDX_Check(pDX, 1030, m_bGrid);
    DDX_Text(pDX, 1031, m_dPitch);
    DDV_MinMaxDouble(pDX, m_dPitch, 0.1, 99);
    DDX_Check(pDX, 1006, m_bScale);
}

// Builds the row text from the mode: "r=" for polar, both formulas for parametric, "y=" for the
// rest. The formulas are copied first because trimming changes a string in place, so " 2x " gives
// "y=2x" without touching the argument.
CString CGraphEditDlg::GraphText(int nMode, const CString& formula1, const CString& formula2) {
    CString f1 = formula1, f2 = formula2;
    f1.TrimLeft(' ').TrimRight(' ');
    f2.TrimLeft(' ').TrimRight(' ');
    if (nMode == kGraphPolar) return "r=" + f1;
    if (nMode == kGraphParametric) return "x=" + f1 + ", y=" + f2;
    return "y=" + f1;
}

// Replaces a template control with a check list in the same place and under the same id. The
// placeholder is destroyed first, so that GetDlgItem finds the new list. m_fontEdit has to exist
// by now.
void CGraphEditDlg::CreateList(CGraphCheckListBox& list, UINT nID) {
    CRect rc;
    if (CWnd* placeholder = GetDlgItem(nID)) {
        placeholder->GetWindowRect(&rc);
        ScreenToClient(&rc);
        placeholder->DestroyWindow();
    }
    // There is no LBS_SORT here, and there must not be: AddString then appends, which keeps row i
    // paired with record i.
    list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | LBS_NOTIFY |
                    LBS_OWNERDRAWFIXED | LBS_HASSTRINGS,
                rc, this, nID);
    list.SetFont(&m_fontEdit);
}

// The scroll range grows but does not shrink. A text 200 wide sets it to 230; a later one of 180
// fails the test 230 - 30 < 180 and changes nothing. The text is measured in the list's own font,
// as the device context starts with another.
void CGraphEditDlg::WidenExtent(CGraphCheckListBox& list, const CString& text) {
    CClientDC dc(&list);
    CFont* old = dc.SelectObject(list.GetFont());
    const int width = dc.GetTextExtent(text, text.GetLength()).cx;
    dc.SelectObject(old);
    if (list.GetHorizontalExtent() - kExtentMargin < width) list.SetHorizontalExtent(width + kExtentMargin);
}

// The base call fills the edits while m_listGraph has no window yet, and the change handlers use
// that to ignore those first notifications. The font is created before the lists that take it.
BOOL CGraphEditDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_fontEdit.CreatePointFont(120, CString(u"ＭＳ ゴシック"));
    for (UINT id : {1002u, 1003u, 1004u, 1005u, 1031u})
        if (CWnd* w = GetDlgItem(id)) w->SetFont(&m_fontEdit);

    // Item i is record i: the used records come first and the lists stop at the first unused.
    CreateList(m_listGraph, kGraphList);
    for (int i = 0; i < kGraphItemCount && m_items[i].mode != kGraphUnused; ++i) {
        const GraphItem& item = m_items[i];
        const CString text =
            GraphText(item.mode, GetTypedFormula(item.formula1), GetTypedFormula(item.formula2));
        const int at = m_listGraph.AddString(text);
        m_listGraph.SetCheck(at, item.grpdisp);
        // Selecting each row as it is added leaves the last one selected. Selecting from code
        // sends no notification, so UpdateButtons is called at the end.
        m_listGraph.SetCurSel(at);
        WidenExtent(m_listGraph, text);
    }
    CreateList(m_listFill, kFillList);
    m_listFill.ShowWindow(SW_HIDE);
    for (int i = 0; i < kGraphPaintCount && m_paints[i].grppaint != kGraphPaintEnd; ++i) {
        const CString text = FillText(m_paints[i]);
        const int at = m_listFill.AddString(text);
        m_listFill.SetCheck(at, m_paints[i].grppaint);
        m_listFill.SetCurSel(at);
        WidenExtent(m_listFill, text);
        // After the loop this holds the colour of the last listed fill, or its earlier value if
        // there are none.
        m_crFill = m_paints[i].logbrush.lbColor;
    }

    m_cmbColor.SubclassDlgItem(kColorPicker, this);
    m_cmbColor.SetPatternColor(m_crFill);
    m_cmbColor.AddColor(0x800000);
    m_cmbColor.AddColor(0xC0C0C0);
    m_cmbColor.SetCurSel(0);
    m_cmbPattern.SubclassDlgItem(kPatternPicker, this);
    m_cmbPattern.SetPatternColor(m_crFill);
    // Row 0 carries -1, which means a solid fill; the six hatch styles from 0 to HS_DIAGCROSS
    // follow in rows 1 to 6.
    for (int pattern = -1; pattern <= HS_DIAGCROSS; ++pattern) m_cmbPattern.AddItem(pattern);
    m_cmbPattern.SetCurSel(0);

    UpdateButtons();
    GetDlgItem(kDetails)->EnableWindow(m_bScale);
    // FALSE tells the dialog manager not to set the focus itself, since UpdateButtons may have
    // moved it to the New button.
    return FALSE;
}

// Sets which buttons can be used on the current page, from the list count and selection. It has to
// be called after either changes, and after m_nPage changes.
void CGraphEditDlg::UpdateButtons() {
    auto* newGraph = static_cast<CButton*>(GetDlgItem(kNewGraph));
    auto* del = static_cast<CButton*>(GetDlgItem(kDeleteGraph));
    auto* modify = static_cast<CButton*>(GetDlgItem(kModifyGraph));
    if (m_nPage == 1) {
        const int n = m_listGraph.GetCount();
        // Ten graphs fill the records: neither way of adding one is open then.
        newGraph->EnableWindow(n < kGraphItemCount);
        GetDlgItem(kWizard)->EnableWindow(n < kGraphItemCount);
        if (n == 0 || m_listGraph.GetCurSel() < 0) {
            // With a full list and no selection the New button is disabled too, and a disabled
            // window must not be given the focus.
            if (newGraph->IsWindowEnabled()) {
                newGraph->SetFocus();
                newGraph->SetButtonStyle(BS_DEFPUSHBUTTON);
            }
            for (CButton* b : {del, modify}) {
                b->EnableWindow(FALSE);
                // A disabled button gives up the default style, so that it does not remain the one
                // marked for the Enter key.
                b->SetButtonStyle(BS_PUSHBUTTON);
            }
        } else {
            del->EnableWindow(TRUE);
            modify->EnableWindow(TRUE);
        }
    } else {
        const BOOL selected = m_listFill.GetCurSel() >= 0;
        for (UINT id : {kDeleteFill, kDeleteAllFills}) {
            auto* b = static_cast<CButton*>(GetDlgItem(id));
            b->EnableWindow(selected);
            if (!selected) b->SetButtonStyle(BS_PUSHBUTTON);
        }
    }
}

// Just marks the frame for repainting; the picture is drawn later through OnDrawItem. The
// background is not erased because DrawPreview covers the whole area, and erasing would flicker.
void CGraphEditDlg::RefreshPreview() {
    if (CWnd* frame = GetDlgItem(kFrame)) frame->InvalidateRect(nullptr, FALSE);
}

// Edits record n, which must be a valid index. The record is written from the dialog and text is
// set after OK with a non-empty first formula; on FALSE the caller must not use text.
BOOL CGraphEditDlg::RunExprDlg(int n, CString& text) {
    CExprDlg dlg(this);
    dlg.SetData(m_axis, m_items[n]);
    if (dlg.DoModal() != IDOK || dlg.m_strFormula1.IsEmpty()) return FALSE;
    dlg.GetData(m_items[n]);
    text = GraphText(m_items[n].mode, dlg.m_strFormula1, dlg.m_strFormula2);
    return TRUE;
}

// The caller passes the current row count as n, so the appended row gets the same index as the
// record. The expression dialog starts from whatever record n holds, which is how the wizard hands
// over its result.
void CGraphEditDlg::AddGraph(int n) {
    CString text;
    if (RunExprDlg(n, text)) {
        const int at = m_listGraph.AddString(text);
        m_listGraph.SetCheck(at, 1);
        m_listGraph.SetCurSel(at);
        WidenExtent(m_listGraph, text);
        RefreshPreview();
    }
}

void CGraphEditDlg::OnNewGraph() {
    UpdateData(TRUE);
    const int n = m_listGraph.GetCount();
    if (n < kGraphItemCount) AddGraph(n);
    UpdateButtons();
}

void CGraphEditDlg::OnModifyGraph() {
    UpdateData(TRUE);
    const int i = m_listGraph.GetCurSel();
    CString text;
    if (i >= 0 && i < kGraphItemCount && RunExprDlg(i, text)) {
        // A list box cannot change a row's text, so the row is deleted and inserted again at the
        // same index. Its check mark goes with the old row and is saved first.
        const int check = m_listGraph.GetCheck(i);
        m_listGraph.DeleteString(i);
        m_listGraph.InsertString(i, text);
        m_listGraph.SetCheck(i, check);
        m_listGraph.SetCurSel(i);
        WidenExtent(m_listGraph, text);
        RefreshPreview();
    }
    UpdateButtons();
}

void CGraphEditDlg::OnDeleteGraph() {
    const int i = m_listGraph.GetCurSel();
    if (i >= 0 && i < kGraphItemCount) {
        // The question names the first formula of the record. "No" is the default button, so a
        // stray Enter deletes nothing.
        const CString text = CString(u"選択されている") + CString(u"式 [") +
                             TrimmedRight(m_items[i].formula1, sizeof m_items[i].formula1) + "] " +
                             CString(u"が削除されます\n") +
                             CString(u"一旦削除すると元に戻すことはできません\n\n") +
                             CString(u"削除しますか？");
        if (AfxGetUiServices()->MessageBox(this, text, CString(u"削除確認"),
                                           MB_YESNO | MB_DEFBUTTON2 | MB_ICONEXCLAMATION) == IDYES) {
            m_listGraph.DeleteString(i);
            // Moves the later records down one place, as the list did with its rows. Deleting row
            // 1 of three moves record 2 to 1 and the unused record 3 to 2. The last slot has no
            // successor and is marked unused by hand.
            for (int k = i; k + 1 < kGraphItemCount; ++k) m_items[k] = m_items[k + 1];
            m_items[kGraphItemCount - 1].mode = kGraphUnused;
            RefreshPreview();
        }
    }
    UpdateButtons();
}

// The wizard's result is written into the first free record, then AddGraph opens the expression
// dialog on it, so the user still has to confirm there. An unchanged row count shows that this did
// not happen.
void CGraphEditDlg::OnWizard() {
    UpdateData(TRUE);
    const int n = m_listGraph.GetCount();
    GraphWizardResult result;
    if (n < kGraphItemCount && WizardRunner() && WizardRunner()(this, result)) {
        GraphItem& item = m_items[n];
        SetTypedFormula(item.formula1, result.formula1);
        SetTypedFormula(item.formula2, result.formula2);
        item.mode = result.mode;
        SetBoundText(item.defmin, result.defmin);
        SetBoundText(item.defmax, result.defmax);
        const int before = m_listGraph.GetCount();
        AddGraph(n);
        // No record is left defined that the list does not show.
        if (m_listGraph.GetCount() == before) item.mode = kGraphUnused;
    }
    UpdateButtons();
}

void CGraphEditDlg::OnGraphSelChange() {
    UpdateButtons();
}

// The marks are not copied to the records here: drawing reads them from the list, and OnOK stores
// them.
void CGraphEditDlg::OnCheckChange() {
    RefreshPreview();
}

void CGraphEditDlg::OnRangeChange(UINT nID) {
    // The flag stops the handler from re-entering through the edits it rewrites below. Without a
    // list window the dialog is still being set up.
    if (m_bInChange || !m_listGraph.m_hWnd) return;
    CString text;
    GetDlgItemText(nID, text);
    // An empty field or a lone minus is a number still being typed; exchanging it would bring up
    // an error message between two keystrokes.
    if (text.IsEmpty() || text == "-") return;
    m_bInChange = TRUE;
    UpdateData(TRUE);
    const bool x = nID == 1002 || nID == 1003;
    // The references let the same code serve both axes.
    int& lower = x ? m_nMinX : m_nMinY;
    int& upper = x ? m_nMaxX : m_nMaxY;
    // Typing a minimum of 12 against a maximum of 10 swaps the pair, and both edits are rewritten
    // as 10 and 12. Equal limits are let through, which is why OnLButtonDown tests for a zero
    // span.
    if (upper < lower) {
        std::swap(lower, upper);
        SetDlgItemInt(x ? 1002 : 1004, lower);
        SetDlgItemInt(x ? 1003 : 1005, upper);
    }
    if (x) {
        m_axis.minx = lower;
        m_axis.maxx = upper;
    } else {
        m_axis.miny = lower;
        m_axis.maxy = upper;
    }
    m_bInChange = FALSE;
    RefreshPreview();
}

void CGraphEditDlg::OnPitchChange() {
    if (m_bInChange || !m_listGraph.m_hWnd) return;
    CString text;
    GetDlgItemText(1031, text);
    // These are the beginnings of a number. "0" is below the minimum of 0.1, so validating it
    // would interrupt someone typing "0.5"; the length test covers "0." and "1.".
    if (text.IsEmpty() || text == "0" || (text.GetLength() == 2 && text[1] == '.')) return;
    auto* edit = static_cast<CEdit*>(GetDlgItem(1031));
    // A leading point is completed to "0." and the caret put behind it, so typing can go on. The
    // flag mutes the change notification that SetWindowText causes.
    if (text == ".") {
        m_bInChange = TRUE;
        edit->SetWindowText("0.");
        edit->SetSel(2, 2);
        m_bInChange = FALSE;
        return;
    }
    m_bInChange = TRUE;
    UpdateData(TRUE);
    m_axis.pitch = m_dPitch;
    m_bInChange = FALSE;
    RefreshPreview();
}

void CGraphEditDlg::OnAxisShown() {
    UpdateData(TRUE);
    m_axis.axisdisp = m_bAxis;
    RefreshPreview();
}

void CGraphEditDlg::OnTicksShown() {
    UpdateData(TRUE);
    m_axis.scaledisp = m_bScale;
    // The axis settings can be opened only while ticks are shown, the same rule OnInitDialog
    // applies.
    GetDlgItem(kDetails)->EnableWindow(m_bScale);
    RefreshPreview();
}

void CGraphEditDlg::OnGridShown() {
    UpdateData(TRUE);
    m_axis.griddisp = m_bGrid;
    RefreshPreview();
}

// Copies the axis into the sheet, runs it, and copies the values back after OK; cancelling leaves
// m_axis and m_charFont alone. The pages are members of the local sheet, so their getters still
// work once the windows are gone.
void CGraphEditDlg::OnAxisSettings() {
    CGraphAxisSheet sheet(this, 0);
    CGraphScalePage& scale = sheet.m_scalePage;
    scale.SetMainX(m_axis.mainx);
    scale.SetSubX(m_axis.subx);
    scale.SetLabelX(m_axis.labelx);
    scale.SetSpanMainX(m_axis.spanmainx);
    scale.SetSpanSubX(m_axis.spansubx);
    scale.SetMainY(m_axis.mainy);
    scale.SetSubY(m_axis.suby);
    scale.SetLabelY(m_axis.labely);
    scale.SetSpanMainY(m_axis.spanmainy);
    scale.SetSpanSubY(m_axis.spansuby);
    CGraphStylePage& style = sheet.m_stylePage;
    // A point size of 0 means the automatic font. The page then keeps its own defaults.
    if (m_charFont.point != 0) style.SetCharFont(m_charFont);
    style.SetLineColor(m_axis.logpen.lopnColor);
    style.SetLineWidth(m_axis.logpen.lopnWidth.x);
    style.SetStartArrowStyle(m_axis.arrowststyle);
    style.SetStartArrowSize(m_axis.arrowstsize);
    style.SetEndArrowStyle(m_axis.arrowedstyle);
    style.SetEndArrowSize(m_axis.arrowedsize);
    if (sheet.DoModal() == IDOK) {
        m_axis.mainx = scale.GetMainX();
        m_axis.subx = scale.GetSubX();
        m_axis.labelx = scale.GetLabelX();
        m_axis.spanmainx = scale.GetSpanMainX();
        m_axis.spansubx = scale.GetSpanSubX();
        m_axis.mainy = scale.GetMainY();
        m_axis.suby = scale.GetSubY();
        m_axis.labely = scale.GetLabelY();
        m_axis.spanmainy = scale.GetSpanMainY();
        m_axis.spansuby = scale.GetSpanSubY();
        m_axis.logpen.lopnColor = style.GetLineColor();
        // LOGPEN holds the width in a POINT whose y GDI ignores; both parts are kept equal.
        m_axis.logpen.lopnWidth.x = m_axis.logpen.lopnWidth.y = style.GetLineWidth();
        m_axis.arrowststyle = style.GetStartArrowStyle();
        m_axis.arrowstsize = style.GetStartArrowSize();
        m_axis.arrowedstyle = style.GetEndArrowStyle();
        m_axis.arrowedsize = style.GetEndArrowSize();
        m_charFont.point = style.GetFontPoint();
        if (m_charFont.point != 0) {
            m_charFont.face = style.GetFontFace();
            m_charFont.rgb = style.GetFontColor();
            m_charFont.weight = style.GetFontWeight();
            m_charFont.strikeout = style.GetFontStrikeOut();
            m_charFont.underline = style.GetFontUnderline();
            m_charFont.bold = style.GetFontBold();
            m_charFont.italic = style.GetFontItalic();
        } else {
            m_charFont.face = CString(u"ＭＳ Ｐ明朝");
            m_charFont.rgb = 0;
            m_charFont.weight = 400;
            m_charFont.strikeout = m_charFont.underline = m_charFont.bold = m_charFont.italic = 0;
        }
    }
    RefreshPreview();
}

void CGraphEditDlg::ShowControls(const UINT* ids, size_t count, BOOL bShow) {
    // Ids without a control in the template are skipped.
    for (size_t i = 0; i < count; ++i)
        if (CWnd* w = GetDlgItem(ids[i])) w->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

// The page number changes first because UpdateButtons and the preview read it. The group labels
// are shared, so their texts are exchanged instead of being hidden.
void CGraphEditDlg::OnSwitchPage() {
    const BOOL toFills = m_nPage == 1;
    m_nPage = toFills ? 2 : 1;
    SetDlgItemText(kListLabel, CString(toFills ? u"◆塗潰し一覧" : u"◆グラフ一覧"));
    SetDlgItemText(kPageSwitch, CString(toFills ? u"前画面に戻る" : u"塗潰し指定..."));
    SetDlgItemText(1210, CString(toFills ? u"パレット" : u"座標軸"));
    SetDlgItemText(1211, CString(toFills ? u"色" : u"Ｘ軸"));
    SetDlgItemText(1213, CString(toFills ? u"パターン" : u"Ｙ軸"));
    ShowControls(kGraphPageIds, std::size(kGraphPageIds), !toFills);
    ShowControls(kFillPageIds, std::size(kFillPageIds), toFills);
    UpdateButtons();
    DrawFillSample();
    RefreshPreview();
}

// The seed mark in the preview and the sample both show the selected fill, so both are repainted.
void CGraphEditDlg::OnFillSelChange() {
    RefreshPreview();
    DrawFillSample();
    UpdateButtons();
}

void CGraphEditDlg::OnDeleteFill() {
    const int i = m_listFill.GetCurSel();
    if (i >= 0 && i < kGraphPaintCount) {
        m_listFill.DeleteString(i);
        // The records close up exactly as in OnDeleteGraph, and the freed last one becomes an end
        // mark.
        for (int k = i; k + 1 < kGraphPaintCount; ++k) m_paints[k] = m_paints[k + 1];
        m_paints[kGraphPaintCount - 1].grppaint = kGraphPaintEnd;
    }
    RefreshPreview();
    UpdateButtons();
}

void CGraphEditDlg::OnDeleteAllFills() {
    m_listFill.ResetContent();
    // The whole array is marked, not just the listed rows, so no old record can reappear behind
    // the end mark.
    for (GraphPaint& paint : m_paints) {
        paint.grppaint = kGraphPaintEnd;
        paint.posx = paint.posy = 0;
    }
    RefreshPreview();
    UpdateButtons();
}

// Changes the brush for the next fill; fills already placed keep their colour. The pattern list is
// rebuilt to show the new colour, and its row is saved because ResetContent clears the selection.
void CGraphEditDlg::OnFillColorChange() {
    const int sel = m_cmbColor.GetCurSel();
    m_crFill = sel >= 0 ? (COLORREF)m_cmbColor.GetItemData(sel) : 0;
    m_cmbPattern.SetPatternColor(m_crFill);
    const int kept = m_cmbPattern.GetCurSel();
    m_cmbPattern.ResetContent();
    for (int pattern = -1; pattern <= HS_DIAGCROSS; ++pattern) m_cmbPattern.AddItem(pattern);
    m_cmbPattern.SetCurSel(kept);
}

// Gives the frame's client area in the dialog's client coordinates, going through screen
// coordinates. Without a frame the rectangle is empty, so hit tests fail and the export returns
// early.
CRect CGraphEditDlg::PreviewClientRect() const {
    CRect rc(0, 0, 0, 0);
    if (CWnd* frame = GetDlgItem(kFrame)) {
        frame->GetClientRect(&rc);
        frame->ClientToScreen(&rc);
        ScreenToClient(&rc);
    }
    return rc;
}

// On the fill page a click inside the preview adds a fill, with the clicked point turned into
// graph coordinates as its seed.
void CGraphEditDlg::OnLButtonDown(UINT nFlags, CPoint point) {
    CDialog::OnLButtonDown(nFlags, point);
    if (m_nPage != 2) return;
    const CRect rc = PreviewClientRect();
    if (rc.PtInRect(point)) {
        // The limits are widened before subtracting, as SetAxis accepts values for which an int
        // difference could overflow.
        const double dx = (double)((int64_t)m_axis.maxx - m_axis.minx),
                     dy = (double)((int64_t)m_axis.maxy - m_axis.miny);
        if (dx == 0 || dy == 0) {
            // A plane without scale has nowhere to put a seed.
        } else if (m_listFill.GetCount() >= kMaxFills) {
            CString text;
            text.Format(CString(u"塗潰し指定は %d 件までです"), (int)kMaxFills);
            AfxGetUiServices()->MessageBox(this, text, CString(u"確認"), MB_OK);
        } else {
            // The scale and origin of the area the preview draws in: the frame's client area.
            const double s = dx > dy ? rc.Width() / dx : rc.Height() / dy;
            const int u = point.x - rc.left, v = point.y - rc.top;
            const int ox = PlaceInt(-m_axis.minx * s), oy = PlaceInt(m_axis.maxy * s);
            // Clicks near the edge of the plane are ignored: with a plane 200 pixels wide, u has
            // to lie between 2 and 190.
            if (u >= 2 && v >= 2 && u <= PlaceInt(dx * s) - 10 && v <= PlaceInt(dy * s) - 10) {
                // The row count is also the index of the first free record.
                const int k = m_listFill.GetCount();
                GraphPaint& paint = m_paints[k];
                paint.grppaint = 1;
                paint.posx = (u - ox) / s;
                paint.posy = (oy - v) / s;
                const int color = m_cmbColor.GetCurSel();
                const int pattern = m_cmbPattern.GetCurSel();
                paint.logbrush.lbColor = color >= 0 ? (COLORREF)m_cmbColor.GetItemData(color) : 0;
                // The cast through DWORD to int turns the stored item data back into -1 for the
                // solid row, whatever the width of a pointer. GDI ignores the hatch value when the
                // style is BS_SOLID.
                const int hatch = pattern >= 0 ? (int)(DWORD)m_cmbPattern.GetItemData(pattern) : -1;
                paint.logbrush.lbHatch = (decltype(paint.logbrush.lbHatch))hatch;
                paint.logbrush.lbStyle = hatch == -1 ? BS_SOLID : BS_HATCHED;
                const CString text = FillText(paint);
                const int at = m_listFill.AddString(text);
                m_listFill.SetCheck(at, 1);
                m_listFill.SetCurSel(at);
                WidenExtent(m_listFill, text);
                DrawFillSample();
                RefreshPreview();
            }
        }
    }
    UpdateButtons();
}

void CGraphEditDlg::DrawFillSample() {
    if (CWnd* sample = GetDlgItem(kFillSample)) sample->InvalidateRect(nullptr, FALSE);
}

void CGraphEditDlg::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    // Paints the two owner-draw areas; messages for the lists and pickers go to the base class at
    // the end.
    if (!lpDrawItemStruct) return;
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    const CRect rc(lpDrawItemStruct->rcItem);
    if (nIDCtl == (int)kFrame) {
        DrawPreview(pDC, rc);
        return;
    }
    if (nIDCtl == (int)kFillSample) {
        // A frame, white inside, and the selected fill's brush two pixels in from it.
        pDC->FillSolidRect(rc, RGB(255, 255, 255));
        pDC->FrameRect(rc, CBrush::FromHandle((HBRUSH)::GetStockObject(BLACK_BRUSH)));
        // The sample may be asked to paint before the fill list has a window.
        const int i = m_listFill.m_hWnd ? m_listFill.GetCurSel() : -1;
        if (i < 0 || i >= kGraphPaintCount) return;
        CBrush brush;
        if (!brush.CreateBrushIndirect(&m_paints[i].logbrush)) return;
        CRect inner = rc;
        inner.DeflateRect(2, 2);
        // With an opaque white background the gaps of a hatch come out white. The old mode and
        // colour are put back because the device context is borrowed.
        const int oldMode = pDC->SetBkMode(OPAQUE);
        const COLORREF oldBk = pDC->SetBkColor(RGB(255, 255, 255));
        pDC->FillRect(inner, &brush);
        pDC->SetBkColor(oldBk);
        pDC->SetBkMode(oldMode);
        return;
    }
    CDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

// The picture is composed in a bitmap and copied in one step, so its layers do not flicker. The
// bitmap is deselected before its destructor runs, since GDI does not delete a selected bitmap.
void CGraphEditDlg::DrawPreview(CDC* pTarget, const CRect& rcTarget) {
    const int w = rcTarget.Width(), h = rcTarget.Height();
    if (w <= 0 || h <= 0) return;
    CDC mem;
    if (!mem.CreateCompatibleDC(pTarget)) return;
    CBitmap bitmap;
    if (!bitmap.CreateCompatibleBitmap(pTarget, w, h)) return;
    CBitmap* old = mem.SelectObject(&bitmap);
    DrawPicture(&mem, w, h, FALSE);
    pTarget->BitBlt(rcTarget.left, rcTarget.top, w, h, &mem, 0, 0, SRCCOPY);
    mem.SelectObject(old);
}

// Paints in layers: background, axes, fills, then axes and curves again so that the fills do not
// cover them. An export has a white ground and no seed mark.
void CGraphEditDlg::DrawPicture(CDC* pDC, int w, int h, BOOL bExport) {
    // The background is filled while units are still pixels; afterwards w by h units would cover a
    // fifth of each side.
    pDC->FillSolidRect(0, 0, w, h, bExport ? RGB(255, 255, 255) : kPreviewGrey);
    SetFiveTimesMapping(pDC);
    std::vector<int> shown;
    for (int i = 0; i < m_listGraph.GetCount() && i < kGraphItemCount; ++i)
        if (m_listGraph.GetCheck(i) == 1) shown.push_back(i);

    CGraphRenderer back;
    if (bExport && m_charFont.point != 0) back.SetCharFont(m_charFont);
    back.DrawAxes(pDC, 0, 0, w, h, 1, &m_axis, TRUE, TRUE);
    if (bExport)
        for (int i : shown) back.DrawGraph(pDC, 0, 0, w, h, 1, &m_axis, &m_items[i], TRUE, TRUE);
    DrawFills(pDC, w, h);
    if (m_charFont.point != 0) back.SetCharFont(m_charFont);
    back.DrawAxes(pDC, 0, 0, w, h, 1, &m_axis, TRUE, FALSE);
    CGraphRenderer curves;
    if (m_charFont.point != 0) curves.SetCharFont(m_charFont);
    for (int i : shown) curves.DrawGraph(pDC, 0, 0, w, h, 1, &m_axis, &m_items[i], TRUE, FALSE);
    const int sel = m_listFill.m_hWnd ? m_listFill.GetCurSel() : -1;
    if (!bExport && m_nPage == 2 && sel >= 0 && sel < kGraphPaintCount)
        DrawSeedMark(pDC, w, h, m_paints[sel]);
    // Back to pixels, because DrawPreview copies w by h units out of this device context.
    pDC->SetMapMode(MM_TEXT);
}

// Traces each checked fill on a mask and paints the outline as a polygon. The mask has five pixels
// for each preview pixel, matching the five-unit mapping of pDC, so traced points can be used
// there unchanged.
void CGraphEditDlg::DrawFills(CDC* pDC, int w, int h) {
    const GraphPlane plane = MakeGraphPlane(0, 0, w, h, m_axis, true);
    if (!plane.valid) return;
    // The boundaries in black on a white one-bit mask of one pixel per drawing unit.
    const int mw = w * 5, mh = h * 5;
    CDC maskDC;
    // A memory device context starts with a monochrome bitmap, so a bitmap compatible with it has
    // one bit per pixel.
    if (!maskDC.CreateCompatibleDC(nullptr)) return;
    CBitmap mask;
    if (!mask.CreateCompatibleBitmap(&maskDC, mw, mh)) return;
    CBitmap* oldMask = maskDC.SelectObject(&mask);
    maskDC.SetMapMode(MM_TEXT);
    maskDC.PatBlt(0, 0, mw, mh, WHITENESS);
    CGraphRenderer renderer;
    renderer.DrawFrame(&maskDC, 0, 0, w, h, 1, &m_axis, TRUE);
    // Unchecked graphs are left off the mask, so hiding a curve can make a fill spread past it.
    for (int i = 0; i < m_listGraph.GetCount() && i < kGraphItemCount; ++i)
        if (m_listGraph.GetCheck(i) == 1)
            renderer.DrawGraph(&maskDC, 0, 0, w, h, 1, &m_axis, &m_items[i], TRUE, TRUE);

    CFillTracer tracer(&maskDC, &mask);
    // No limit beyond the mask's pixel count is tried. The product is taken in 64 bits, and the
    // cap leaves room for limit + 1 in an int.
    const int pixels = (int)std::min<int64_t>((int64_t)mw * mh, std::numeric_limits<int>::max() - 1);
    int limit = kFirstOutlineLimit;
    std::vector<CPoint> buffer((size_t)limit + 1);
    for (int i = 0; i < m_listFill.GetCount() && i < kGraphPaintCount; ++i) {
        if (m_listFill.GetCheck(i) != 1) continue;
        const GraphPaint& paint = m_paints[i];
        // Turns the seed into a mask pixel. With xs = ys = 20, x0 = y0 = 100 and the seed (2, 2),
        // the values passed to PlaceInt are 5 * 140 + 0.5 = 700.5 and 500.5 - 200 = 300.5.
        const int x = PlaceInt(5.0 * (plane.xs * paint.posx + plane.x0) + 0.5);
        const int y = PlaceInt(5.0 * plane.y0 + 0.5 - 5.0 * plane.ys * paint.posy);
        int n = tracer.TraceOutline(x, y, buffer.data(), limit);
        // The mask has five times the preview's pixels: a long outline is traced again with room.
        while (n >= limit - 1 && limit < pixels) {
            // The limit doubles from 16000 to 32000 and on, and stays raised for the fills that
            // follow. The buffer may move when resized, so its address is taken again.
            limit = (int)std::min<int64_t>(2 * (int64_t)limit, pixels);
            buffer.resize((size_t)limit + 1);
            n = tracer.TraceOutline(x, y, buffer.data(), limit);
        }
        // One point or none gives no area to paint.
        if (n <= 1) continue;
        const LOGBRUSH lb = paint.logbrush;
        const bool solid = lb.lbStyle == BS_SOLID;
        CBrush brush;
        if (!brush.CreateBrushIndirect(&lb)) continue;
        // A solid fill is edged in its own colour, while a hatched one gets no edge. Width 0 makes
        // the pen one pixel wide under any mapping.
        CPen pen(solid ? PS_SOLID : PS_NULL, 0, solid ? lb.lbColor : 0);
        // Transparent mode keeps what was drawn earlier visible between hatch lines.
        const int oldMode = pDC->SetBkMode(solid ? OPAQUE : TRANSPARENT);
        CPen* oldPen = pDC->SelectObject(&pen);
        CBrush* oldBrush = pDC->SelectObject(&brush);
        pDC->Polygon(buffer.data(), n);
        // The old objects go back before the pen and brush are destroyed at the end of the pass.
        pDC->SelectObject(oldBrush);
        pDC->SelectObject(oldPen);
        pDC->SetBkMode(oldMode);
    }
    maskDC.SelectObject(oldMask);
}

// Marks the selected seed with four short diagonals that leave its centre free. The mapped point
// is in pixels and is multiplied by five for the drawing units: (140, 60) becomes (700, 300), and
// the first stroke runs from (675, 275) to (695, 295).
void CGraphEditDlg::DrawSeedMark(CDC* pDC, int w, int h, const GraphPaint& paint) {
    const GraphPlane plane = MakeGraphPlane(0, 0, w, h, m_axis, true);
    if (!plane.valid) return;
    CGraphRenderer renderer;
    const CPoint seed = renderer.MapGraphPoint(pDC, 0, 0, w, h, &m_axis, &paint, TRUE);
    const int x = seed.x * 5, y = seed.y * 5;
    CPen green(PS_SOLID, 2, kSeedGreen);
    CPen* old = pDC->SelectObject(&green);
    const int strokes[4][4] = {{x - 25, y - 25, x - 5, y - 5},
                               {x + 30, y + 30, x + 10, y + 10},
                               {x + 30, y - 25, x + 10, y - 5},
                               {x - 25, y + 30, x - 5, y + 10}};
    for (const auto& s : strokes) {
        pDC->MoveTo(s[0], s[1]);
        pDC->LineTo(s[2], s[3]);
    }
    pDC->SelectObject(old);
}

// Draws the picture afresh at the preview's size instead of copying the screen.
void CGraphEditDlg::OnExportImage() {
    const CRect rc = PreviewClientRect();
    const int w = rc.Width(), h = rc.Height();
    if (w <= 0 || h <= 0) return;
    CClientDC dc(this);
    CDC mem;
    if (!mem.CreateCompatibleDC(&dc)) return;
    CBitmap bitmap;
    // The bitmap is made compatible with the window's context; one made from the new memory
    // context would be monochrome.
    if (!bitmap.CreateCompatibleBitmap(&dc, w, h)) return;
    CBitmap* old = mem.SelectObject(&bitmap);
    DrawPicture(&mem, w, h, TRUE);
    // A bitmap can be selected into one device context at a time, so it is released before it is
    // handed to the exporter.
    mem.SelectObject(old);
    CImageExporter exporter;
    exporter.SaveImage(this, &bitmap);
}

// The check marks live in the lists while the dialog is open and are stored here, before the base
// call closes the windows. For fills the same field holds the mark and the end of the list, so
// records past the last row get kGraphPaintEnd.
void CGraphEditDlg::OnOK() {
    for (int i = 0; i < kGraphItemCount; ++i)
        if (m_items[i].mode != kGraphUnused && i < m_listGraph.GetCount())
            m_items[i].grpdisp = m_listGraph.GetCheck(i);
    for (int k = 0; k < kGraphPaintCount; ++k)
        m_paints[k].grppaint = k < m_listFill.GetCount() ? m_listFill.GetCheck(k) : kGraphPaintEnd;
    CDialog::OnOK();
}
