// The editing operations on the sole selected figure that the tools and the view's commands
// share: in-place text and formula editing, the font dialog and the graph editor, with the
// graph and text steps that end a new figure's construction.
#include "figure_editor/app/GorvanDoc.h"
#include "figure_editor/app/GorvanGlobals.h"
#include "figure_editor/app/GorvanView.h"
#include "figure_editor/app/tools/DrawTool.h"
#include "figure_editor/app/tools/GraphEditor.h"
#include "figure_editor/objects/DrawObj.h"
#include "platform/afxwin/FontDialog.h"
#include "platform/afxwin/WinUser.h"

#include <algorithm>
#include <memory>

namespace {

constexpr UINT kTextEditId = 32808;
constexpr UINT kFormulaEditId = 1;
constexpr int kTextLimit = 255;
constexpr int kGroupGraph = 10;
constexpr int kGroupText = 11;
constexpr int kSubkindFormula = 2;

// The runner is built on the first call, so it can be set from another file's static
// initialisation without depending on the order. It starts empty, which RunGraphEditor checks for.
GraphEditorRunner& Runner() {
    static GraphEditorRunner runner;
    return runner;
}

CDrawObj* SoleSelected(CGorvanView* pView) {
    CObList& selection = pView->GetSelection();
    return selection.GetCount() == 1 ? static_cast<CDrawObj*>(selection.GetHead()) : nullptr;
}

// Groups whose figures may carry a text inside.
bool CarriesText(const CDrawObj* obj) {
    // Group 3 is left out on purpose of the range: 2, 4, 5, 6 and 7 pass.
    const int g = obj->m_nGroup;
    return g == 2 || (g >= 4 && g <= 7);
}

// The figure's box as the screen shows it: zoomed, then placed by the scroll position.
CRect ScreenBox(CGorvanView* pView, const CDrawObj* obj) {
    // The box is a copy, so normalising and zooming it leave the figure untouched. A zoomed box at
    // (300, 200) with a scroll position of (100, 50) ends up at (200, 150).
    CRect box = obj->m_position;
    box.NormalizeRect();
    CGorvanView::DocToDevice(&box);
    box -= pView->GetScrollPosition();
    return box;
}

void OpenTextEditor(CGorvanView* pView, CDrawObj* obj, BOOL bWithText) {
    // An existing window means the editor is already open; creating it again would lose what is
    // being typed.
    if (obj->m_editText.GetSafeHwnd()) return;
    if (!obj->m_editText.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, ScreenBox(pView, obj),
                                pView, kTextEditId))
        return;
    obj->m_editText.SetLimitText(kTextLimit);
    // The font object may still hold the font of an earlier edit, which is freed before a new one
    // is attached. The font is a member because an edit control uses the handle without owning it,
    // so it must outlive this call.
    obj->m_font.DeleteObject();
    LOGFONTA lf;
    obj->GetLogFont(&lf, nullptr);
    if (obj->m_font.CreateFontIndirect(&lf)) obj->m_editText.SetFont(&obj->m_font);
    if (bWithText) obj->m_editText.SetWindowText(obj->m_strText);
    obj->m_editText.SetFocus();
    // The whole text is selected, so the first key typed replaces it.
    obj->m_editText.SetSel(0, -1);
}

void OpenFormulaEditor(CGorvanView* pView, CDrawObj* obj) {
    if (obj->m_mathCtrl.GetSafeHwnd()) return;
    // The window gives itself an empty formula; the label's own text then replaces it.
    if (!obj->m_mathCtrl.Create(ScreenBox(pView, obj), pView, kFormulaEditId)) return;
    obj->m_mathCtrl.SetMathXml(obj->m_strMath);
    obj->m_dispMath.Clear();
    obj->m_dispMath.SetMathXml(obj->m_strMath);
    pView->ShowFormulaBar(TRUE);
    obj->m_mathCtrl.SetFocus();
    if (CGorvanDoc* doc = pView->GetDocument()) doc->SetModifiedFlag(TRUE);
}

// The graph editor on a graph figure; TRUE when it was confirmed.
BOOL EditGraphFigure(CGorvanView* pView, CDrawObj* obj) {
    // The editor works on copies of the font, axis, items and paints. They are written back only
    // after it is confirmed, so cancelling leaves the figure as it was.
    auto records = std::make_unique<GraphEditRecords>();
    records->font = obj->m_charFont;
    records->axis = obj->m_graphAxis;
    std::copy(std::begin(obj->m_graphItem), std::end(obj->m_graphItem), records->items);
    std::copy(std::begin(obj->m_graphPaint), std::end(obj->m_graphPaint), records->paints);
    if (!RunGraphEditor(pView, *records)) return FALSE;
    obj->m_charFont = records->font;
    obj->m_graphAxis = records->axis;
    std::copy(std::begin(records->items), std::end(records->items), obj->m_graphItem);
    std::copy(std::begin(records->paints), std::end(records->paints), obj->m_graphPaint);
    const GraphAxis& a = obj->m_graphAxis;
    const double yRange = (double)a.maxy - a.miny;
    // The ratio is width over height of the plane: x from -10 to 10 and y from -5 to 5 give 20 /
    // 10 = 2. A y range of zero gives 0 instead of a division by zero, and the box is then not
    // resized.
    const double ratio = yRange != 0 ? ((double)a.maxx - a.minx) / yRange : 0.0;
    if (obj->m_dAspect != 0) {
        obj->SetAspect(ratio);
        if (ratio != 0) {
            // Square first, so that the aspect rule starts from the plane's own proportions.
            const int side = std::min(obj->m_position.Width(), obj->m_position.Height());
            // A box of 300 by 200 gives a side of 200, so handle 5 is sent to the top-left corner
            // plus (200, 200).
            obj->MoveHandleTo(5, obj->m_ptTopLeft + CSize(side, side), pView);
        }
    }
    if (CGorvanDoc* doc = obj->m_pDocument) doc->SetModifiedFlag(TRUE);
    return TRUE;
}

} // namespace

void SetGraphEditorRunner(GraphEditorRunner runner) {
    Runner() = std::move(runner);
}

BOOL RunGraphEditor(CWnd* pParent, GraphEditRecords& records) {
    // Without a runner the result is the same as a cancelled editor, so EditGraphFigure changes
    // nothing.
    return Runner() ? Runner()(pParent, records) : FALSE;
}

void CDrawTool::StartInPlaceEdit(CGorvanView* pView) {
    CDrawObj* obj = SoleSelected(pView);
    if (!obj) return;
    if ((obj->m_nGroup == kGroupText && obj->m_nSubkind == 1) || CarriesText(obj)) {
        // OpenTextEditor makes this check too, but here it also keeps a second call from marking
        // the document as modified.
        if (obj->m_editText.GetSafeHwnd()) return;
        OpenTextEditor(pView, obj, TRUE);
        if (CGorvanDoc* doc = pView->GetDocument()) doc->SetModifiedFlag(TRUE);
    } else if (obj->m_nGroup == kGroupText && obj->m_nSubkind == kSubkindFormula) {
        OpenFormulaEditor(pView, obj);
    }
}

void CDrawTool::ChangeFont(CGorvanView* pView) {
    CDrawObj* obj = SoleSelected(pView);
    // A figure outside the text group needs a text of its own before its font can be changed; a
    // text or formula figure qualifies even when empty.
    if (!obj || (obj->m_nGroup != kGroupText && obj->m_strText.IsEmpty())) return;
    LOGFONTA lf;
    obj->GetLogFont(&lf, nullptr);
    CFontDialog dlg(&lf, CF_SCREENFONTS | CF_ENABLEHOOK | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS, nullptr,
                    pView);
    dlg.m_cf.rgbColors = obj->m_charFont.rgb;
    // A stored size of 0 means none was set, and the dialog then starts at DefaultTextSize.
    dlg.m_cf.iPointSize = obj->m_charFont.point != 0 ? obj->m_charFont.point : DefaultTextSize;
    if (dlg.DoModal() != IDOK) return;
    obj->SetFontFace(dlg.GetFaceName());
    obj->SetFontPoint(dlg.GetSize());
    obj->SetFontColor((int)dlg.GetColor());
    obj->SetFontWeight(dlg.GetWeight());
    obj->SetFontStrikeOut(dlg.IsStrikeOut());
    obj->SetFontUnderline(dlg.IsUnderline());
    obj->SetFontBold(dlg.IsBold());
    obj->SetFontItalic(dlg.IsItalic());
    obj->UpdateAllViews();
    if (CGorvanDoc* doc = pView->GetDocument()) doc->SetModifiedFlag(TRUE);
}

void CDrawTool::EditGraph(CGorvanView* pView) {
    CDrawObj* obj = SoleSelected(pView);
    if (!obj || obj->m_nGroup != kGroupGraph) return;
    EditGraphFigure(pView, obj);
    // The figure is repainted whether the editor was confirmed or cancelled.
    pView->InvalidateObject(obj);
}

void CDrawTool::OpenFormatSheet(CGorvanView* pView, const CPoint& point) {
    if (CDrawObj* obj = SoleSelected(pView)) pView->OpenFormatSheet(obj, point);
}

// The steps that end a new graph or text figure.

void CDrawTool::FinishGraphStep(CGorvanView* pView) {
    // The construction is closed before the editor opens, so pointer messages handled while it is
    // up find the selection tool and no clicks pending.
    CToolState& s = g_ToolState;
    m_pPoly = nullptr;
    s.nClickCount = 0;
    Release(pView);
    s.nCurShape = kShapeSelect;
    m_pRef1 = nullptr;
    CObList& selection = pView->GetSelection();
    if (selection.IsEmpty()) return;
    CDrawObj* obj = static_cast<CDrawObj*>(selection.GetHead());
    if (EditGraphFigure(pView, obj)) {
        // The snapshot is taken only for a confirmed editor; after a cancel the new figure stays
        // in place without one.
        if (CGorvanDoc* doc = pView->GetDocument()) doc->TakeSnapshot();
    }
    pView->InvalidateObject(obj);
}

void CDrawTool::FinishTextStep(CGorvanView* pView) {
    CToolState& s = g_ToolState;
    // The shape is saved first because the reset below overwrites nCurShape, and the choice
    // between the formula and the text editor at the end depends on it.
    const int shape = s.nCurShape;
    m_pPoly = nullptr;
    s.nClickCount = 0;
    Release(pView);
    s.nCurShape = kShapeSelect;
    m_pRef1 = m_pRef2 = nullptr;
    CObList& selection = pView->GetSelection();
    if (selection.IsEmpty()) return;
    CDrawObj* obj = static_cast<CDrawObj*>(selection.GetHead());
    if (shape == kShapeFormula)
        OpenFormulaEditor(pView, obj);
    else
        OpenTextEditor(pView, obj, FALSE);
}
