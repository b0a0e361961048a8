// What the drawing tools are in the middle of, shared by every tool, the view and the
// document's undo: the current shape code, the clicks of a construction so far, whether a tool
// holds the pointer, and the points and handles that the steps of a construction remember.
// One set serves the process: there is one document and one view.
#pragma once
#include "platform/win/Rect.h"
#include "platform/win/WinTypes.h"

struct CToolState {
    // 0 is the selection tool, 1 to 66 the shapes of the tool table.
    int nCurShape = 0;
    // Completed clicks of the current construction.
    int nClickCount = 0;
    BOOL bToolCapture = FALSE;
    // The snapped point of the last press, and the last pointer position a tool saw (a
    // construction may have constrained it).
    CPoint ptDown;
    CPoint ptLast;
    // ptDown and ptLast when the first and the second click of a construction completed.
    CPoint ptRef1Down;
    CPoint ptRef1Last;
    CPoint ptRef2Down;
    CPoint ptRef2Last;
    // Where the two reference lines of a bisector cross.
    CPoint ptCross;
    // 1 to 8 box handles, 9 and above construction points; 0 none.
    int nDragHandle = 0;
    // The handle the move handling dragged last: a figure made at a later click starts there.
    int nLastDragHandle = 0;
    // The select tool's mode: none, net (rubber band), move, handle drag.
    int nSelectMode = 0;
    // The pointer position of the previous move step.
    CPoint ptSelectLast;
};

enum SelectMode { kSelectNone = 0, kSelectNet = 1, kSelectMove = 2, kSelectHandle = 3 };

extern CToolState g_ToolState;
