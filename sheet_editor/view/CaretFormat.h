// Where the caret of the sheet view stands and which format it gives the next typed character.
// The caret takes its box from the caret node; its input format comes from the text before it
// (or, at the start of a paragraph, from the caret node itself), with the kanbun block as the
// one node whose format is never taken.
#pragma once
#include "platform/win/WinTypes.h"

class CEditCaret;
class CEditNode;

// The caret box in sheet units, in the layout's own orientation.
struct VIEW_CARET_BOX {
    int x;
    int y;
    int cx;
    int cy;
};

// What placing the caret takes as its input format.
struct CARET_FORMAT_SOURCE {
    CEditNode* pNode;  // the node whose format is copied; null: the input format stays
    BOOL bDefaultFont; // a kanbun block: the input font becomes the default text font
};

// A character of the sheet's text: a document node, no line break, a caret stop, character bit.
BOOL IsSheetCharacter(CEditNode* pNode);

CARET_FORMAT_SOURCE FindCaretFormatSource(CEditNode* pCaretNode);

// The node's character format (its font, colour, shading and border) into the input format.
void TakeNodeFormat(CEditCaret* pCaret, CEditNode* pNode);

// The caret box from the caret node and, with bTakeFormat, the input format from its source; the
// caret keeps the caret node's type. FALSE, and nothing changes, without a caret node.
BOOL SyncCaretState(CEditCaret* pCaret, BOOL bTakeFormat, BOOL bVertical, VIEW_CARET_BOX* pBox);
