// The view's commands that the drawing tools carry out, and the settings sheets it opens.
#include "figure_editor/app/GorvanDoc.h"
#include "figure_editor/app/GorvanView.h"
#include "figure_editor/app/GorvanViewCommands.h"

void CGorvanView::RunToolOperation(UINT) {}

BOOL CGorvanView::AskRotation(int*) {
    return FALSE;
}

void CGorvanView::OnGridSettings() {}

void CGorvanView::OnPaperSize() {}
