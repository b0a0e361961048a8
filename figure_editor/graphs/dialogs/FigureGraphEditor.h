// The graph editor run for a graph figure of the drawing tools.
#pragma once
#include "figure_editor/app/tools/GraphEditor.h"

// Loads the editor with the records, runs it modally over the parent and hands the records back
// on OK.
BOOL RunFigureGraphEditor(CWnd* pParent, GraphEditRecords& records);
