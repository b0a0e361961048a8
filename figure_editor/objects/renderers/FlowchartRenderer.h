// The fifteen flowchart symbols of group 7, each fixed relative to the figure's box so that it
// stretches with the box both ways. The renderer keeps nothing between calls.
#pragma once
#include "platform/afx/Afx.h"
#include "platform/gdi/DC.h"

// The subkinds, in the order of the flowchart tool's menu.
enum FlowchartSymbol {
    kFlowProcess = 1,
    kFlowAlternateProcess = 2,
    kFlowDecision = 3,
    kFlowData = 4,
    kFlowDocument = 5,
    kFlowMultipleDocuments = 6,
    kFlowTerminator = 7,
    kFlowPreparation = 8,
    kFlowManualInput = 9,
    kFlowManualOperation = 10,
    kFlowConnector = 11,
    kFlowCard = 12,
    kFlowPunchedTape = 13,
    kFlowStoredData = 14,
    kFlowExternalStorage = 15,
};
constexpr int kFlowchartSymbolCount = 15;

class CFlowchartRenderer : public CObject {
public:
    // Symbol nSubkind in box (object units, as given: a mirrored box mirrors the symbol). The
    // caller selected the figure's pen or the null pen and its brush or the hollow brush; only
    // the bands of the terminator and the external storage fill with pBrush itself, when bFill.
    // bLine and pPen are not read. Another subkind fills the box black.
    void Draw(CDC* pDC, CRect box, int nSubkind, BOOL bFill, CBrush* pBrush, BOOL bLine, CPen* pPen);
};
