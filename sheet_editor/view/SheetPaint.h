// Laying the sheet out and drawing it as the sheet view does, on any device context: the view's
// off-screen bitmap, a printer, or the fixed-metrics device of the tests.
#pragma once
#include "gui/CaretBoxFrame.h"
#include "platform/win/WinTypes.h"

#include <utility>
#include <vector>

class CDC;
class CEditCaret;
class CEditMapper;
class CEditNode;
class CEditPrint;

// The sheet root of a tree, null when the root is not a sheet.
CEditPrint* SheetRootOf(CEditNode* pRoot);

// Measures the text in sheet units at 96 dots per inch whatever the zoom and the device, then
// places lines, columns and pages. FALSE when the root is no sheet. After an edit (bEdited) only
// what the edit changed is measured and placed again, with the same result.
BOOL LayoutSheetOn(CDC* pDC, CEditMapper* pMapper, CEditNode* pRoot, BOOL bEdited = FALSE);

// Page n (1-based) of the stacked pages, in sheet units: pages stand one below the other with
// the sheet's gap before each.
RECT SheetPageRect(CEditPrint* pSheet, int nPage);

// The mapping that the mapper's scale gives a context: MM_ANISOTROPIC, dots per inch over
// 2540 x 100 / zoom.
void SetSheetMapping(CDC* pDC, const CEditMapper& mapper);

// The screen's drawing context draws through the mapper in pixels: MM_TEXT, and in vertical
// writing the window origin moves so that sheet y 0 is the client area's right edge. Gives the
// origin set.
POINT SetSheetScreenOrigin(CDC* pDC, BOOL bVertical, int nClientWidth);

// White paper for every page, the sheet, and on the screen the selection and the frame of the
// box that holds the caret. Nothing when the context has nothing to draw into.
void DrawSheet(CDC* pDC, CEditMapper* pMapper, CEditNode* pRoot, CEditCaret* pCaret);
// Takes the paper DrawSheet fills out of the clip of a context in the screen's pixels (before
// its origin moves), so that the background under it is not filled first; horizontal writing
// only, FALSE and nothing changed otherwise.
BOOL ExcludeSheetPaper(CDC* pDC, const CEditMapper& mapper, CEditNode* pRoot, const RECT& clip);

// What the sheet's drawing on the screen is made of before an edit: where each paragraph and
// name field stands, the pages, and the caret's box frame.
struct SheetPaintState {
    std::vector<std::pair<CEditNode*, RECT>> children;
    std::vector<RECT> names;
    int pages = 0;
    RECT frame{0, 0, 0, 0};
    BOOL known = FALSE; // FALSE: the caret was outside the paragraphs, or there was a selection
};
void RecordSheetPaintState(CEditPrint* pSheet, CEditCaret* pCaret, SheetPaintState* pOut);

// After the relayout that followed the edit: the part of the sheet (sheet units) whose drawing
// may differ from before, every paragraph measured or placed again, moved or gone with the room
// it draws beyond its boxes. FALSE when the whole screen must be drawn; TRUE with an empty
// rectangle when nothing changed.
BOOL ChangedSheetArea(CEditPrint* pSheet, CEditCaret* pCaret, const SheetPaintState& before, RECT* pArea);
