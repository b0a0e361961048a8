// Replaying one action of the undo history, record by record by op code. The window that
// replays gives access to the part of its state that the records restore.
#pragma once
#include "platform/win/WinTypes.h"

class CEditNode;
class CEditUndoList;
class CUndoHistory;

class CUndoViewState {
public:
    virtual ~CUndoViewState() = default;
    // 0 text, 2 picture resize, 3 field size, 4 name-field editing.
    virtual void SetEditMode(int nMode) = 0;
    // The name field being edited in mode 4; null for none.
    virtual void SetEditedNameField(CEditNode* pNameField) = 0;
    virtual void SetCaretNode(CEditNode* pNode) = 0;
    // Copies the caret into the caret kept while a name field is edited.
    virtual void SaveCaret() = 0;
    // The sheet whose page placement flags the name-field records change.
    virtual CEditNode* GetSheetRoot() = 0;
};

enum { EDIT_MODE_TEXT = 0, EDIT_MODE_NAME_FIELD = 4 };

// Undo walks the records from the last to the first writing the old state, redo from the first
// to the last writing the new one. Nodes taken out go to the history's removed nodes. Returns
// FALSE when a record ended the replay (a name-field record whose node is not a name field, or
// a failure inside the model); the records before it stay replayed, and the caller then skips
// its refresh.
BOOL ReplayUndoAction(CEditUndoList* pAction, BOOL bUndo, CUndoViewState* pView, CUndoHistory* pHistory);
