// Erasing kinds of reading marks from kanbun blocks: each command empties its parts of a block
// down to their closing line breaks.
#pragma once
#include "platform/win/WinTypes.h"

class CEditCaret;
class CEditKan;
class CEditNode;
class CEditUndoList;

// Whether the id is one of the seven erase commands.
BOOL IsKanbunEraseCommand(UINT nCmd);

// Empties the parts the command names. Each removed character is recorded as taken out at index
// 0 of its part with the caret target as caret node, and the record keeps it alive; "訓点　全消去"
// then gives a hyphenated block its standard form again (through the caret and the group).
void EraseKanbunMarks(CEditKan* pKan, UINT nCmd, CEditNode* pCaretTarget, CEditCaret* pCaret,
                      CEditUndoList* pGroup);
