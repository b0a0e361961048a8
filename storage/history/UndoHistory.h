// The undo history of one document: its actions newest first, the position that undo and redo
// move, and the nodes that edits took out of the tree, kept alive while a record may still put
// them back. It knows no document or view: the sheet editor's document and the formula editor
// forward to it.
#pragma once
#include "platform/win/WinTypes.h"

#include <deque>
#include <unordered_set>
#include <vector>

class CEditNode;
class CEditUndoList;
class CQMXMLNode;

class CUndoHistory {
public:
    // More actions than this are never kept before a push: the oldest goes first.
    enum { MAX_ACTIONS = 32768 };

    CUndoHistory();
    // Deletes the actions. Removed nodes are freed only by ClearUndo, which is told the sheet:
    // some of them may be back in a sheet that is already gone.
    virtual ~CUndoHistory();
    CUndoHistory(const CUndoHistory&) = delete;
    CUndoHistory& operator=(const CUndoHistory&) = delete;

    // Takes the action, drops the undone ones and pushes it; its removed nodes are remembered.
    // Returns 0; after an exception the action is deleted, not kept.
    int AddUndo(CEditUndoList* pAction);
    // The action to undo (the position moves one step older) or null.
    CEditUndoList* GetUndo();
    // The action to redo (the position moves one step newer) or null.
    CEditUndoList* GetRedo();
    // Deletes every action and frees the removed nodes that are not in the sheet; the position
    // becomes -1.
    void ClearUndo(CQMXMLNode* pSheetRoot);
    // Deletes every action but keeps the removed nodes, which the caret may still stand in:
    // they go at the next ClearUndo. The position becomes -1.
    void DropActions();
    // Remembers a detached node, once however often it is named.
    void AddRemovedNode(CQMXMLNode* pNode);
    // Frees the removed nodes that are no longer in the sheet (the root's tree or, for a sheet
    // root, its floating layer and its name-field template); a removed node inside another
    // removed node goes with it.
    void PurgeRemovedNodes(CQMXMLNode* pSheetRoot);

    int GetPosition() const { return m_nPosition; }
    int GetCount() const { return (int)m_Actions.size(); }
    CEditUndoList* GetAt(int nIndex) const; // 0 = newest; null out of range
    const std::vector<CQMXMLNode*>& GetRemovedNodes() const { return m_Removed; }

    // A sink for the sheet's own retired nodes (CEditPrint::SetRetiredNodeSink), context = the
    // history.
    static void RetiredNodeSink(void* pContext, CEditNode* pNode);

protected:
    // Deletes one action with its records.
    virtual void DestroyAction(CEditUndoList* pAction);

private:
    std::deque<CEditUndoList*> m_Actions; // head = newest
    int m_nPosition;
    std::vector<CQMXMLNode*> m_Removed; // freed from the tail
    std::unordered_set<CQMXMLNode*> m_RemovedSet;

    // Deletes the action; an exception in one deletion does not stop the caller's loop.
    void DestroyQuietly(CEditUndoList* pAction);
};
