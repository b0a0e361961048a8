// The view's way to the frame's formula-template bar: shown while a formula label is edited.
#include "figure_editor/app/GorvanView.h"
#include "figure_editor/app/frames/FigureBars.h"
#include "platform/afxwin/FrameWnd.h"

void CGorvanView::ShowFormulaBar(BOOL bShow) {
    CFrameWnd* frame = GetBarFrame();
    CFigureBars* bars = CFigureBars::Of(frame);
    CToolBar* bar = bars ? bars->GetFormulaBar() : nullptr;
    if (!bar) return;
    frame->ShowControlBar(bar, bShow, FALSE);
}
