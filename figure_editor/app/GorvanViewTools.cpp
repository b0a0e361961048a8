// The view's commands that the drawing tools carry out, and the rotation angle it asks for.
#include "figure_editor/app/GorvanDoc.h"
#include "figure_editor/app/GorvanView.h"
#include "figure_editor/app/GorvanViewCommands.h"
#include "figure_editor/app/tools/DrawTool.h"
#include "figure_editor/app/ToolState.h"
#include "figure_editor/app/frames/FigureBars.h"
#include "figure_editor/app/frames/InPlaceFrame.h"
#include "figure_editor/dialogs/NumberInputDlg.h"
#include "figure_editor/objects/ShapeCodes.h"

void CGorvanView::RunToolOperation(UINT nCommand) {
    switch (nCommand) {
    case ID_TEXT_ADD:
    case ID_TEXT_EDIT:
        CDrawTool::StartInPlaceEdit(this);
        break;
    case ID_TEXT_FONT:
        CDrawTool::ChangeFont(this);
        break;
    case ID_OBJECT_EDIT:
        CDrawTool::EditGraph(this);
        break;
    case ID_OBJECT_PROPERTIES:
        CDrawTool::OpenFormatSheet(this, CPoint(0, 0));
        break;
    default:
        break;
    }
}

BOOL CGorvanView::AskRotation(int* pDegrees) {
    CNumberInputDlg dlg(this);
    dlg.SetCaption(CString(u"回転（角度入力）"));
    dlg.SetHint(CString(u"反時計回りに回転させる角度を入力してください"));
    dlg.SetPrompt(CString(u"回転角度"));
    dlg.SetUnit(CString(u"°"));
    dlg.SetValue(*pDegrees);
    dlg.SetRange(0, 359);
    if (dlg.DoModal() != IDOK) return FALSE;
    *pDegrees = dlg.GetValue();
    return TRUE;
}

// The grid and paper sheets come with their pages.
void CGorvanView::OnGridSettings() {}

void CGorvanView::OnPaperSize() {}

// The shape commands of both ranges make their shape the current tool.
void CGorvanView::OnShapeCommand(UINT nID) {
    for (int code = 1; code <= kShapeCodeCount; ++code)
        if (ShapeMenuCommand(code) == nID || ShapeInPlaceCommand(code) == nID) {
            SetTool((UINT)code);
            return;
        }
}

namespace {

// The group of a group button: the buttons stand in the bar's order, not the groups'.
int GroupOfButton(UINT nID) {
    static const UINT kButtons[] = {32796, 32797, 32800, 32798, 32801, 32799, 32802, 32803, 32804, 32805, 32806};
    for (int g = 0; g < (int)(sizeof kButtons / sizeof kButtons[0]); ++g)
        if (kButtons[g] == nID) return g + 1;
    return 0;
}

} // namespace

void CGorvanView::OnGroupButton(UINT nID) {
    const int group = GroupOfButton(nID);
    CFrameWnd* frame = GetBarFrame();
    CFigureBars* bars = CFigureBars::Of(frame);
    if (!group || !bars) return;
    // The in-place bar has the four edit buttons and a separator before the selection tool.
    const int button = dynamic_cast<CInPlaceFrame*>(frame) ? group + 6 : group + 1;
    bars->ShowToolPopup(group, button);
}

void CGorvanView::OnUpdateGroupButton(CCmdUI* pCmdUI) {
    pCmdUI->SetRadio(ShapeGroupOf(g_ToolState.nCurShape) == GroupOfButton(pCmdUI->m_nID));
}

void CGorvanView::OnUpdateSelectTool(CCmdUI* pCmdUI) {
    pCmdUI->SetRadio(g_ToolState.nCurShape == 0);
}
