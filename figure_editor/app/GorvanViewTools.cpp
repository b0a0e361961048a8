// The view's commands that the drawing tools carry out, and the rotation angle it asks for.
#include "figure_editor/app/GorvanDoc.h"
#include "figure_editor/app/GorvanView.h"
#include "figure_editor/app/GorvanViewCommands.h"
#include "figure_editor/app/tools/DrawTool.h"
#include "figure_editor/app/tools/FormatSheet.h"
#include "figure_editor/dialogs/NumberInputDlg.h"
#include "figure_editor/objects/ShapeCodes.h"

// Both text ids start the same in-place edit, and an id not listed here does nothing.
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

// *pDegrees is both the angle the dialog opens with and the answer. It is written only on OK, so
// after a cancel the caller still has its old value. The range 0 to 359 means that a full turn is
// entered as 0.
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

void CGorvanView::OnGridSettings() {
    RunGridSheet(this);
}

void CGorvanView::OnPaperSize() {
    RunPaperSheet(this);
}

// The shape commands of both ranges make their shape the current tool.
void CGorvanView::OnShapeCommand(UINT nID) {
    // A shape has one code but two possible command ids, so either id selects the same tool. The
    // first matching code ends the search, and an id that matches none leaves the current tool
    // alone.
    for (int code = 1; code <= kShapeCodeCount; ++code)
        if (ShapeMenuCommand(code) == nID || ShapeInPlaceCommand(code) == nID) {
            SetTool((UINT)code);
            return;
        }
}
