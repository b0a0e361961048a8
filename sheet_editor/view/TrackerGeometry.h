// How the view's resize trackers bend a dragged rectangle (client pixels). Handles are numbered
// as the rectangle tracker numbers them: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left,
// 4 top, 5 right, 6 bottom, 7 left, 8 the middle (a move).
#pragma once
#include "platform/win/WinTypes.h"

// A corner cannot pass the opposite edges: an inverted drag collapses to zero width or height.
// While Shift is held a corner keeps the start rectangle's proportions about the opposite corner,
// and an edge or the middle gives the start rectangle back.
void AdjustAspectRect(int nHandle, RECT* pRect, const RECT& start, BOOL bShift);

// The field tracker: as above, then the width (axis 0) or the height (any other axis) kept
// within the limits by moving the dragged edge.
void AdjustFieldRect(int nHandle, RECT* pRect, const RECT& start, BOOL bShift, int nAxis, SIZE minimum,
                     SIZE maximum);
