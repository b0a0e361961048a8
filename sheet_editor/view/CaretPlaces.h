// Where the editing commands take their range of siblings and where they put the caret after
// they took nodes out of the sheet: always on a node that is still in the sheet, never on one
// that went with the deletion.
#pragma once
#include "platform/win/WinTypes.h"

class CEditCaret;
class CEditNode;
class CEditPrint;

// The selected children [*pFirst, *pLast] of the caret node's parent: the anchor and the caret
// node are siblings there (the later one stands after the range). FALSE without a selection, or
// when the two stand in different containers.
BOOL GetSelectedChildren(CEditCaret* pCaret, int* pFirst, int* pLast);

// The node's first caret stop; null when it has none.
CEditNode* FirstCaretStop(CEditNode* pNode);

// The first caret stop of the sheet's child at nIndex or, failing that, of the nearest child
// that has one (the later ones first), passing over pExcept; null when no child has one.
CEditNode* NearestSheetStop(CEditPrint* pSheet, int nIndex, CEditNode* pExcept = nullptr);

// The node is part of the sheet's tree.
BOOL IsInSheet(CEditPrint* pSheet, CEditNode* pNode);
