// Doubly linked lists of the class library, walked with POSITION values:
//
//     for (POSITION pos = list.GetHeadPosition(); pos;) { CObject* p = list.GetNext(pos); ... }
//
// A POSITION stays valid until its element is removed.
#pragma once
#include "platform/afx/Archive.h"
#include "platform/afx/Object.h"
#include "platform/afx/String.h"

#include <type_traits>

// Left incomplete so that callers cannot look inside: a POSITION is the address of a CNode, and
// the list casts it back without checking which list it came from.
struct QM_POSITION_TAG;
typedef QM_POSITION_TAG* POSITION;

// TYPE is what a node stores and ARG_TYPE is how callers pass it in. The list owns its nodes, but
// not what pointer elements point to. The first node's pPrev and the last node's pNext are null,
// and an empty list has both end pointers null and a count of 0.
template <class TYPE, class ARG_TYPE = const TYPE&> class CList : public CObject {
    struct CNode {
        CNode* pNext;
        CNode* pPrev;
        TYPE data;
    };

public:
    CList() = default;
    // A member-wise copy would share the nodes, and both destructors would delete them.
    CList(const CList&) = delete;
    CList& operator=(const CList&) = delete;
    ~CList() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    // The list must not be empty.
    TYPE& GetHead() { return m_pHead->data; }
    const TYPE& GetHead() const { return m_pHead->data; }
    TYPE& GetTail() { return m_pTail->data; }
    const TYPE& GetTail() const { return m_pTail->data; }
    TYPE RemoveHead() {
        CNode* n = m_pHead;
        // The value is copied out first, because FreeNode deletes the node that holds it.
        TYPE v = n->data;
        FreeNode(n);
        return v;
    }
    TYPE RemoveTail() {
        CNode* n = m_pTail;
        TYPE v = n->data;
        FreeNode(n);
        return v;
    }

    // The extra argument selects the private overload, where a null position stands for the head.
    POSITION AddHead(ARG_TYPE newElement) { return InsertBefore(nullptr, newElement, true); }
    POSITION AddTail(ARG_TYPE newElement) { return InsertAfter(nullptr, newElement, true); }
    void AddHead(const CList* pNewList) {
        // Walks backwards because each element goes in front of the previous one: adding {1, 2} to
        // {3} inserts 2, then 1, and gives 1, 2, 3.
        for (CNode* n = pNewList->m_pTail; n; n = n->pPrev) AddHead(n->data);
    }
    void AddTail(const CList* pNewList) {
        for (CNode* n = pNewList->m_pHead; n; n = n->pNext) AddTail(n->data);
    }
    void RemoveAll() {
        for (CNode* n = m_pHead; n;) {
            // Read before the delete, after which n can no longer be followed.
            CNode* next = n->pNext;
            delete n;
            n = next;
        }
        m_pHead = m_pTail = nullptr;
        m_nCount = 0;
    }

    POSITION GetHeadPosition() const { return (POSITION)m_pHead; }
    POSITION GetTailPosition() const { return (POSITION)m_pTail; }
    // Returns the element at rPosition and moves rPosition on, to null after the last one.
    // rPosition must not be null on entry. To remove while walking, keep a copy of the position,
    // call GetNext, then pass the copy to RemoveAt; the advanced position stays valid.
    TYPE& GetNext(POSITION& rPosition) {
        CNode* n = (CNode*)rPosition;
        rPosition = (POSITION)n->pNext;
        return n->data;
    }
    const TYPE& GetNext(POSITION& rPosition) const {
        CNode* n = (CNode*)rPosition;
        rPosition = (POSITION)n->pNext;
        return n->data;
    }
    TYPE& GetPrev(POSITION& rPosition) {
        CNode* n = (CNode*)rPosition;
        rPosition = (POSITION)n->pPrev;
        return n->data;
    }
    const TYPE& GetPrev(POSITION& rPosition) const {
        CNode* n = (CNode*)rPosition;
        rPosition = (POSITION)n->pPrev;
        return n->data;
    }
    TYPE& GetAt(POSITION position) { return ((CNode*)position)->data; }
    const TYPE& GetAt(POSITION position) const { return ((CNode*)position)->data; }
    void SetAt(POSITION pos, ARG_TYPE newElement) { ((CNode*)pos)->data = newElement; }
    // Null is ignored here, whereas GetAt and SetAt dereference the position at once. The position
    // must belong to this list, since FreeNode adjusts this list's ends and count.
    void RemoveAt(POSITION position) {
        if (position) FreeNode((CNode*)position);
    }
    // A null position inserts at the head (InsertBefore) or the tail (InsertAfter).
    POSITION InsertBefore(POSITION position, ARG_TYPE newElement) {
        return InsertBefore(position, newElement, false);
    }
    POSITION InsertAfter(POSITION position, ARG_TYPE newElement) {
        return InsertAfter(position, newElement, false);
    }

    // The first element equal to searchValue after startAfter (from the head when null).
    POSITION Find(ARG_TYPE searchValue, POSITION startAfter = nullptr) const {
        // Starting behind startAfter lets a caller pass the last hit to find the next one. Pointer
        // elements are compared by address.
        CNode* n = startAfter ? ((CNode*)startAfter)->pNext : m_pHead;
        for (; n; n = n->pNext)
            if (n->data == searchValue) return (POSITION)n;
        return nullptr;
    }
    // Null when the index is out of range.
    POSITION FindIndex(INT_PTR nIndex) const {
        // With three elements, 0 to 2 are valid. The walk below takes nIndex steps from the head,
        // so a loop over indexes costs far more than one with GetNext.
        if (nIndex < 0 || nIndex >= m_nCount) return nullptr;
        CNode* n = m_pHead;
        while (nIndex--) n = n->pNext;
        return (POSITION)n;
    }

    // The count (WriteCount form), then the elements: tagged objects for pointers, the ANSI
    // form for CString, raw bytes for plain values.
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar.WriteCount((DWORD)m_nCount);
            for (CNode* n = m_pHead; n; n = n->pNext) {
                // The branch is chosen at compile time and must match the one used for reading
                // below. Pointer elements are reinterpreted, not converted, so the CObject part
                // has to sit at the very start of the object pointed to.
                if constexpr (std::is_same_v<TYPE, CString>)
                    ar << n->data;
                else if constexpr (std::is_pointer_v<TYPE>)
                    ar.WriteObject(reinterpret_cast<const CObject*>(n->data));
                else
                    ar.Write(&n->data, sizeof(TYPE));
            }
        } else {
            // Loaded elements are appended in stored order to whatever the list already holds;
            // call RemoveAll first to replace the content.
            DWORD count = ar.ReadCount();
            for (DWORD i = 0; i < count; ++i) {
                TYPE e{};
                if constexpr (std::is_same_v<TYPE, CString>)
                    ar >> e;
                else if constexpr (std::is_pointer_v<TYPE>)
                    e = reinterpret_cast<TYPE>(ar.ReadObject(nullptr));
                else
                    ar.Read(&e, sizeof(TYPE));
                AddTail(e);
            }
        }
    }

private:
    // The unnamed bool only tells this overload from the public one. In an empty list at is null,
    // so the new node becomes both head and tail.
    POSITION InsertBefore(POSITION position, ARG_TYPE newElement, bool) {
        CNode* at = position ? (CNode*)position : m_pHead;
        // The initialisers follow the field order pNext, pPrev, data. Inserting B before C in A, C
        // gives B the links C and A; the two branches below then point A and C at B.
        CNode* n = new CNode{at, at ? at->pPrev : nullptr, newElement};
        if (n->pPrev)
            n->pPrev->pNext = n;
        else
            m_pHead = n;
        if (at)
            at->pPrev = n;
        else
            m_pTail = n;
        ++m_nCount;
        return (POSITION)n;
    }
    // Mirror image of InsertBefore: a null position means the tail, and the new node takes over
    // the old successor of at.
    POSITION InsertAfter(POSITION position, ARG_TYPE newElement, bool) {
        CNode* at = position ? (CNode*)position : m_pTail;
        CNode* n = new CNode{at ? at->pNext : nullptr, at, newElement};
        if (n->pNext)
            n->pNext->pPrev = n;
        else
            m_pTail = n;
        if (at)
            at->pNext = n;
        else
            m_pHead = n;
        ++m_nCount;
        return (POSITION)n;
    }
    // Joins the neighbours of n, or moves the list's ends where a neighbour is absent, so removing
    // the sole node sets both ends to null. Positions referring to n are invalid afterwards.
    void FreeNode(CNode* n) {
        if (n->pPrev)
            n->pPrev->pNext = n->pNext;
        else
            m_pHead = n->pNext;
        if (n->pNext)
            n->pNext->pPrev = n->pPrev;
        else
            m_pTail = n->pPrev;
        delete n;
        --m_nCount;
    }

    CNode* m_pHead = nullptr;
    CNode* m_pTail = nullptr;
    INT_PTR m_nCount = 0;
};

// Pointers are not owned.
class CPtrList : public CList<void*, void*> {
public:
    // A void* need not point to a CObject, so the pointer branch of the base must not run; nothing
    // is stored or loaded.
    void Serialize(CArchive&) override {}
};
class CObList : public CList<CObject*, CObject*> {};
class CStringList : public CList<CString, const CString&> {};

// A pointer list that hands out TYPE instead of its base's pointer type.
template <class BASE_CLASS, class TYPE> class CTypedPtrList : public BASE_CLASS {
public:
    // The cast reinterprets the slot inside the node, so assigning through the result replaces the
    // element. TYPE must therefore be a pointer type that needs no address adjustment from the
    // base's pointer type. The const forms return a copy of the pointer instead.
    TYPE& GetHead() { return (TYPE&)BASE_CLASS::GetHead(); }
    TYPE GetHead() const { return (TYPE)BASE_CLASS::GetHead(); }
    TYPE& GetTail() { return (TYPE&)BASE_CLASS::GetTail(); }
    TYPE GetTail() const { return (TYPE)BASE_CLASS::GetTail(); }
    TYPE RemoveHead() { return (TYPE)BASE_CLASS::RemoveHead(); }
    TYPE RemoveTail() { return (TYPE)BASE_CLASS::RemoveTail(); }
    TYPE& GetNext(POSITION& rPosition) { return (TYPE&)BASE_CLASS::GetNext(rPosition); }
    TYPE GetNext(POSITION& rPosition) const { return (TYPE)BASE_CLASS::GetNext(rPosition); }
    TYPE& GetPrev(POSITION& rPosition) { return (TYPE&)BASE_CLASS::GetPrev(rPosition); }
    TYPE GetPrev(POSITION& rPosition) const { return (TYPE)BASE_CLASS::GetPrev(rPosition); }
    TYPE& GetAt(POSITION position) { return (TYPE&)BASE_CLASS::GetAt(position); }
    TYPE GetAt(POSITION position) const { return (TYPE)BASE_CLASS::GetAt(position); }
    // Accepts only TYPE, while AddHead, AddTail and the insert methods are inherited and take the
    // base's pointer type.
    void SetAt(POSITION pos, TYPE newElement) { BASE_CLASS::SetAt(pos, newElement); }
};
