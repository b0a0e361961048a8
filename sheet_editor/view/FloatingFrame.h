// A new floating frame at the caret, on a line of its own: a line break before it unless the
// caret starts a line, the frame (wrapped on the right, below in vertical writing) holding only
// its own line break, and a line break after it. Every insertion is recorded in the group.
#pragma once

class CEditCaret;
class CEditNode;
class CEditUndoList;

// The frame; the caret then stands on the frame's line break, so what is inserted next goes into
// it. Null, and nothing changes, without a caret node that has a parent.
CEditNode* OpenFloatingFrameAtCaret(CEditCaret* pCaret, CEditUndoList* pGroup);

// Inserts the node before the caret node and records it (inserted before the caret node).
void InsertBeforeCaret(CEditCaret* pCaret, CEditNode* pNode, CEditUndoList* pGroup);
