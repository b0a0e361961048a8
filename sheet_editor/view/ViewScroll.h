// The arithmetic of the sheet view's scrolling. The view scrolls by moving the mapper's origin
// (sheet units), never by moving pixels; the bars show that origin in screen orientation, and in
// vertical writing the horizontal bar runs backward (its right end is sheet y 0, the first
// column). Everything here works on plain values so that it can be checked without a window.
#pragma once
#include "platform/win/WinTypes.h"

class CEditMapper;

// Sheet units of one line step (10 mm).
enum { VIEW_SCROLL_LINE = 1000 };

// One bar: range 0..nMax, the visible part nPage and the position, in sheet units. A bar whose
// extent fits the window has all three 0 and is not shown.
struct VIEW_SCROLL_BAR {
    int nMax;
    int nPage;
    int nPos;
};

struct VIEW_SCROLL_BARS {
    VIEW_SCROLL_BAR v;
    VIEW_SCROLL_BAR h;
};

// The scroll request of a bar, whatever message carried it.
enum class ViewScrollAction { LineUp, LineDown, PageUp, PageDown, Thumb, None };

// The size of a pixel size in sheet units, in screen orientation (x across the screen).
SIZE ViewDocSizeOnScreen(const CEditMapper& mapper, SIZE pixels);

// Limits the mapper's origin to the sheet and gives both bars for a window of that many pixels.
// pExtent is the sheet's document extent in sheet orientation, null without a sheet (the
// window's own size then). FALSE, and nothing changes, when the window has no area.
BOOL ComputeViewScrollBars(CEditMapper* pMapper, const SIZE* pExtent, SIZE pixels, VIEW_SCROLL_BARS* pBars);

// The step a bar request makes from the bar's state (track position for the thumb).
int ViewScrollStep(ViewScrollAction action, const VIEW_SCROLL_BAR& bar, int nTrackPos);

// Moves the origin coordinate that the bar follows by the step, limited to 0..the bar's maximum.
void ApplyViewScrollStep(CEditMapper* pMapper, BOOL bVerticalBar, int nStep, int nBarMax);

// Where the origin must go so that a point is in view. Each axis is in sheet orientation; a
// flag is set only for an axis that has to move.
struct VIEW_SCROLL_TARGET {
    BOOL bMoveX;
    int x;
    BOOL bMoveY;
    int y;
};

// pt and size: the caret box (or a dragged point with size 0) in sheet units; visible and
// thickness: the window and a scroll bar's thickness in sheet units, sheet orientation.
VIEW_SCROLL_TARGET ViewScrollTargetFor(const CEditMapper& mapper, const VIEW_SCROLL_BARS& bars, SIZE visible,
                                       SIZE thickness, POINT pt, SIZE size);
