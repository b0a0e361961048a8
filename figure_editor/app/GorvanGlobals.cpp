/*
 * Defines the globals the editor shares, starting at 100 % zoom.
 */
#include "figure_editor/app/GorvanGlobals.h"

int ZoomPer = 100;
int DefaultTextSize = 100;

#include "figure_editor/app/ToolState.h"

CToolState g_ToolState;
