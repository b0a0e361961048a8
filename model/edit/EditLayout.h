// Layout records of nodes, layout boxes and lines, and the argument record of layout,
// arrangement and drawing. The first two are stored raw in the node archive, so their
// 32-bit layouts are fixed byte for byte.
#pragma once

#include "platform/win/WinTypes.h"

#include <cstddef>

// The raw records are written as they lie in memory: that is their stored form only on a
// little-endian machine.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "stored layouts are little-endian");

class CEditNode;
typedef struct HFONT__* HFONT;

struct EDIT_LAYOUT_INFO {
    LONG nVertical;       // sheet root only: the sheet is written vertically
    LONG nHidden;         // non-zero hides the node and its subtree; 2 = hidden by the model
    LONG bRelayout;       // must be measured again
    LONG bCaretStop;      // the caret may stand before this node
    LONG bSentenceEdited; // paragraph content changed since creation or load
    LONG nWidth;
    LONG nHeight;
    LONG nAscent; // top to baseline
    LONG nAxis;   // top to middle line
    RECT rcNode;
    RECT rcRef; // characters: left = drawing x, top = baseline y
    RECT rcCell;
    LOGFONTA lf;
    TEXTMETRICA tm;
    TEXTMETRICA tmRef; // stored, never filled
    LONG nLine;
    LONG nIndexInLine;
    LONG nBox;
    LONG nPage;
};

static_assert(sizeof(EDIT_LAYOUT_INFO) == 272, "EDIT_LAYOUT_INFO layout");
static_assert(offsetof(EDIT_LAYOUT_INFO, nWidth) == 20 && offsetof(EDIT_LAYOUT_INFO, nAxis) == 32 &&
                  offsetof(EDIT_LAYOUT_INFO, rcNode) == 36 && offsetof(EDIT_LAYOUT_INFO, rcRef) == 52 &&
                  offsetof(EDIT_LAYOUT_INFO, rcCell) == 68 && offsetof(EDIT_LAYOUT_INFO, lf) == 84 &&
                  offsetof(EDIT_LAYOUT_INFO, tm) == 144 && offsetof(EDIT_LAYOUT_INFO, tmRef) == 200 &&
                  offsetof(EDIT_LAYOUT_INFO, nLine) == 256 &&
                  offsetof(EDIT_LAYOUT_INFO, nIndexInLine) == 260 &&
                  offsetof(EDIT_LAYOUT_INFO, nBox) == 264 && offsetof(EDIT_LAYOUT_INFO, nPage) == 268,
              "EDIT_LAYOUT_INFO offsets");

// Zero fills the record (the state before any reset).
void InitLayoutInfo(EDIT_LAYOUT_INFO* info);
// Defaults: relayout and caret stop 1, page 1, the horizontal default text font, the rest 0.
void ResetLayoutInfo(EDIT_LAYOUT_INFO* info);

struct EDIT_LINE_INFO {
    EDIT_LAYOUT_INFO info; // width, height (spacing included), ascent, axis, line rectangle
    LONG nFirst;           // first child index, -1 when empty
    LONG nLast;            // last child index (paragraphs), -1 otherwise
    LONG nCount;           // children in the line; floating frames excluded
    LONG nNonBreakCount;   // of those, not line breaks (paragraphs)
    LONG nAscentOverAxis;  // formula rows: greatest ascent - axis
    LONG nDepthBelowAxis;  // greatest height - axis
    LONG nDepthBelowBase;  // greatest height - ascent
    LONG nIndent;          // hanging indent before the first child (paragraphs)
    LONG nSpaceCount;      // spaces, a trailing one not counted (paragraphs)
    LONG nSlack;           // available width - width (paragraphs)
    LONG bWrapped;         // ended because the next child did not fit
    LONG bWordWrapped;     // cut back before a half-width word
    LONG nReserved;
    LONG nLargestFont; // greatest |lfHeight| among the children
};

static_assert(sizeof(EDIT_LINE_INFO) == 328, "EDIT_LINE_INFO layout");
static_assert(offsetof(EDIT_LINE_INFO, nFirst) == 272 && offsetof(EDIT_LINE_INFO, nCount) == 280 &&
                  offsetof(EDIT_LINE_INFO, nAscentOverAxis) == 288 &&
                  offsetof(EDIT_LINE_INFO, nDepthBelowBase) == 296 &&
                  offsetof(EDIT_LINE_INFO, nSlack) == 308 && offsetof(EDIT_LINE_INFO, bWrapped) == 312 &&
                  offsetof(EDIT_LINE_INFO, nLargestFont) == 324,
              "EDIT_LINE_INFO offsets");

// Initialises the layout block and resets the record.
void InitLineInfo(EDIT_LINE_INFO* line);
// Layout block reset, first = last = -1, counts 0, the tail from offset 288 zero.
void ResetLineInfo(EDIT_LINE_INFO* line);
// Line height rule: max(ascent + depth below baseline, axis + depth below axis).
LONG LineHeightOf(const EDIT_LINE_INFO* line);

// Handed by a parent to each child's Layout, Arrange and Draw; always created zeroed and
// filled field by field; lives only for the call. Not stored.
struct EDIT_LAYOUT_CONTEXT {
    LONG nAvailWidth;
    LONG nFullWidth;
    LONG nAvailHeight;
    LONG nPage;
    LONG nColumnWidth;
    LONG nColumnHeight;
    LONG nColumn;
    LONG x;
    LONG y;
    LONG nLineAscent;
    LONG nLineAxis;
    LONG nLineSpacing;
    LONG nLetterSpacing;
    HFONT hFont;           // layout: a ready measuring font; draw: the selected display font
    LONG nBox;             // arrange: which box of the node
    const LONG* pFilter;   // draw: null, or a pair (0, box index)
    CEditNode* pLastDrawn; // draw: in, last node of the previous box; out, last child in the box
    const RECT* pDrawArea; // draw: null, or the area to be painted: a plain character farther
                           // from it than its own size is left out
};

// A zeroed context.
inline EDIT_LAYOUT_CONTEXT ZeroLayoutContext() {
    EDIT_LAYOUT_CONTEXT c{};
    return c;
}
