#include "storage/history/UndoHistory.h"

#include "model/edit/EditNode.h"
#include "model/edit/EditUndo.h"
#include "model/sheet/EditPrint.h"

namespace {

// The node's parent when the parent really holds it (a stale link does not count).
CQMXMLNode* HoldingParent(const CQMXMLNode* p) {
    CQMXMLNode* parent = p->GetParent();
    return parent && parent->HasChild(p) ? parent : nullptr;
}

} // namespace

CUndoHistory::CUndoHistory() : m_nPosition(-1) {}

CUndoHistory::~CUndoHistory() {
    for (CEditUndoList* a : m_Actions) DestroyQuietly(a);
}

void CUndoHistory::DestroyAction(CEditUndoList* pAction) {
    delete pAction;
}

void CUndoHistory::DestroyQuietly(CEditUndoList* pAction) {
    try {
        DestroyAction(pAction);
    } catch (...) {
    }
}

CEditUndoList* CUndoHistory::GetAt(int nIndex) const {
    return nIndex >= 0 && nIndex < (int)m_Actions.size() ? m_Actions[(size_t)nIndex] : nullptr;
}

int CUndoHistory::AddUndo(CEditUndoList* pAction) {
    if (!pAction) return 0;
    try {
        // The undone actions cannot be redone once something new is done.
        for (int n = m_nPosition; n > 0 && !m_Actions.empty(); --n) {
            CEditUndoList* undone = m_Actions.front();
            m_Actions.pop_front();
            DestroyAction(undone);
        }
        if (m_Actions.size() > (size_t)MAX_ACTIONS) {
            CEditUndoList* oldest = m_Actions.back();
            m_Actions.pop_back();
            DestroyAction(oldest);
        }
        for (int i = 0; i < pAction->GetCount(); ++i) {
            CEditUndoRecord* r = pAction->GetAt(i);
            if (r && (r->m_nOperation & UndoOp::RemoveBit)) AddRemovedNode(r->m_pNode);
        }
        m_Actions.push_front(pAction);
        m_nPosition = 0;
    } catch (...) {
        DestroyQuietly(pAction);
    }
    return 0;
}

CEditUndoList* CUndoHistory::GetUndo() {
    if (m_Actions.empty() || m_nPosition < 0 || m_nPosition >= (int)m_Actions.size()) return nullptr;
    return m_Actions[(size_t)m_nPosition++];
}

CEditUndoList* CUndoHistory::GetRedo() {
    if (m_nPosition <= 0 || m_nPosition > (int)m_Actions.size()) return nullptr;
    return m_Actions[(size_t)--m_nPosition];
}

void CUndoHistory::ClearUndo(CQMXMLNode* pSheetRoot) {
    DropActions();
    PurgeRemovedNodes(pSheetRoot);
}

void CUndoHistory::DropActions() {
    while (!m_Actions.empty()) {
        CEditUndoList* a = m_Actions.front();
        m_Actions.pop_front();
        DestroyQuietly(a);
    }
    m_nPosition = -1;
}

void CUndoHistory::AddRemovedNode(CQMXMLNode* pNode) {
    if (!pNode || m_RemovedSet.count(pNode)) return;
    m_Removed.push_back(pNode);
    try {
        m_RemovedSet.insert(pNode);
    } catch (...) {
        m_Removed.pop_back();
        throw;
    }
}

void CUndoHistory::PurgeRemovedNodes(CQMXMLNode* pSheetRoot) {
    // A sheet root also holds the name fields of its layer and the template they are copied from.
    CQMXMLNode* layer = nullptr;
    CQMXMLNode* nameTemplate = nullptr;
    if (pSheetRoot && (DWORD)pSheetRoot->GetType() == NodeCode::EditPrint) {
        layer = &static_cast<CEditPrint*>(pSheetRoot)->m_NameLayer;
        nameTemplate = &static_cast<CEditPrint*>(pSheetRoot)->m_NameTemplate;
    }
    // Decide every node before freeing any: a node still in the sheet is only forgotten, a node
    // inside another removed node goes with it, the others are freed. Deleting one of those
    // changes nothing the others are decided on, so the result is that of taking the list from
    // its tail one node at a time.
    std::vector<CQMXMLNode*> doomed;
    for (size_t i = m_Removed.size(); i-- > 0;) {
        CQMXMLNode* node = m_Removed[i];
        bool inSheet = false, insideRemoved = false;
        for (CQMXMLNode* p = node; p && !inSheet; p = HoldingParent(p)) {
            inSheet = p == pSheetRoot || (layer && (p == layer || p == nameTemplate));
            if (p != node && m_RemovedSet.count(p)) insideRemoved = true;
        }
        if (!inSheet && !insideRemoved) doomed.push_back(node);
    }
    m_Removed.clear();
    m_RemovedSet.clear();
    for (CQMXMLNode* node : doomed) node->DetachAndDelete();
}

void CUndoHistory::RetiredNodeSink(void* pContext, CEditNode* pNode) {
    try {
        static_cast<CUndoHistory*>(pContext)->AddRemovedNode(pNode);
    } catch (...) {
        // Out of memory: the node is not freed with the others, which only leaks it.
    }
}
