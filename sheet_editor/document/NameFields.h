// The name fields placed on the sheet's pages: every one is a copy of the sheet's name-field
// template, and each change to them is recorded so that undo and redo give back the placements,
// the fields and the template exactly.
#pragma once
#include "platform/win/WinTypes.h"

#include <vector>

class CEditKimeiran;
class CEditNode;
class CEditPrint;
class CEditUndoList;

// Gives the sheet's pages the placements (one flag per page, from page 1) and the name-field
// layer one fresh copy of the template per flagged page. The fields that stood on the pages are
// taken out (op 0x20101, value = the page the field stood on), the copies put in (op 0x10101,
// value = its page); each record names the caret node, the layer and the field's own index.
void PlaceNameFields(CEditPrint* pSheet, const std::vector<int>& placements, CEditNode* pCaretNode,
                     CEditUndoList* pUndo);

// Leaving name-field editing: the edited field becomes the template (its children replaced,
// op 0x20003 and 0x10003 with the template as parent) and every placed field is replaced by a
// copy of it (the same ops with the layer as parent). The caller records the mode change first.
void CopyEditedNameField(CEditPrint* pSheet, CEditKimeiran* pEdited, CEditNode* pCaretNode,
                         CEditUndoList* pUndo);
