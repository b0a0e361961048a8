// The figure editor's process-wide values.
#pragma once

// The zoom percentage shared by the document and the view.
extern int ZoomPer;
// The size of text whose figure gives none, in tenths of a point: 10 points.
extern int DefaultTextSize;
