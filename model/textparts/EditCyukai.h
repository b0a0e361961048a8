// In-text answers: a run of text that is an answer written into the question. Shown in red
// while answers are shown; while they are hidden it keeps its place and draws nothing.
#pragma once

#include "model/edit/EditContainer.h"

class CEditCyukai : public CEditContainer {
    DECLARE_SERIAL(CEditCyukai)
public:
    CEditCyukai();
    ~CEditCyukai() override;

    CEditNode* HitTest(int x, int y, int* pAfter) override;
    void Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    int Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) override;
    void Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    CEditNode* CaretBackward(CEditCaret* pCaret, BOOL extend) override;

    // Gives a new empty answer its closing line break and the default text font.
    void InitContent();
};

// Shared by the one-row runs (in-text answers, numbered underlines).
namespace RowRun {
// The first child that accepts the point, else the first or last child of a line that
// encloses y when x lies before the first child or after the last one.
CEditNode* HitTest(CEditContainer* node, int x, int y, int* pAfter);
// Lays the children out as a container in one row; explicit line breaks still end lines.
void LayoutRow(CEditContainer* node, CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx);
// Places the children of the node's line 0 side by side from x at y, then any children of
// later lines after them on the same row.
void ArrangeRow(CEditContainer* node, int x, int y, const EDIT_LAYOUT_CONTEXT* pCtx, int vertical);
// The backward caret move of answers and floating frames: the generic move, else the node's
// first visible previous sibling (its last child when that is a container).
CEditNode* CaretBackward(CEditNode* node, CEditCaret* pCaret, BOOL extend);
} // namespace RowRun
