// Where a drag selection stands between the node under its start and the node under the mouse:
// siblings select the run between them; nodes in different containers select whole siblings at
// the level where the two meet, never across a paragraph's edge.
#pragma once
#include "platform/win/WinTypes.h"

class CEditCaret;
class CEditNode;

// A node under a point, with side 1 when the point lies on its trailing half.
struct DRAG_HIT {
    CEditNode* pNode;
    int nSide;
};

enum DragOutcome {
    DRAG_NONE,     // nothing under either point: nothing changes
    DRAG_DROPPED,  // no selection can be made: the anchor is cleared
    DRAG_ONE_NODE, // start and end on one node: anchor and caret on it
    DRAG_SELECTED, // anchor and caret set
};

// Sets the caret's anchor and caret node from the two hits; *ppLastCaret is the caret node of the
// last selection, which a selection that cannot reach its end point falls back to.
DragOutcome ResolveDragSelection(CEditCaret* pCaret, DRAG_HIT start, DRAG_HIT end, CEditNode** ppLastCaret);
