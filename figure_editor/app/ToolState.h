// What the drawing tools are in the middle of: the current shape code, the clicks of a
// construction so far and whether a tool holds the pointer. The tools keep it; the view reads it
// to know when the triangle preview shows.
#pragma once
#include "platform/win/WinTypes.h"

struct CToolState {
    int nCurShape = 0;
    int nClickCount = 0;
    BOOL bToolCapture = FALSE;
};

extern CToolState g_ToolState;
