// The graph editor as the drawing tools see it: a runner over a graph figure's records that the
// program installs (the editor's library draws with the figures, so the tools cannot link it).
#pragma once
#include "figure_editor/graphs/GraphRecords.h"

#include <functional>

class CWnd;

struct GraphEditRecords {
    CCharFont font;
    GraphAxis axis{};
    GraphItem items[kGraphItemCount]{};
    GraphPaint paints[kGraphPaintCount]{};
};

// TRUE on OK, with the records changed.
typedef std::function<BOOL(CWnd* pParent, GraphEditRecords& records)> GraphEditorRunner;
void SetGraphEditorRunner(GraphEditorRunner runner);
// The installed runner; without one the editor answers Cancel.
BOOL RunGraphEditor(CWnd* pParent, GraphEditRecords& records);
