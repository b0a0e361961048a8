// Growable arrays of the class library. Indexes must lie in range, as with the originals;
// SetAtGrow and InsertAt grow the array as needed.
#pragma once
#include "platform/afx/Archive.h"
#include "platform/afx/Object.h"
#include "platform/afx/String.h"

#include <type_traits>
#include <vector>

// Keeps its elements by value in one vector. A call that grows the array can move them, so
// references from ElementAt or operator[] and pointers from GetData must not be held across it.
// For pointer elements, copying copies the pointers and removal deletes nothing they point to.
template <class TYPE, class ARG_TYPE = const TYPE&> class CArray : public CObject {
public:
    CArray() = default;
    CArray(const CArray& src) : CObject(), m_data(src.m_data) {}
    CArray& operator=(const CArray& src) {
        m_data = src.m_data;
        return *this;
    }

    INT_PTR GetSize() const { return (INT_PTR)m_data.size(); }
    INT_PTR GetCount() const { return (INT_PTR)m_data.size(); }
    // -1 for an empty array, so a loop up to and including it runs zero times.
    INT_PTR GetUpperBound() const { return (INT_PTR)m_data.size() - 1; }
    BOOL IsEmpty() const { return m_data.empty(); }
    // nGrowBy is accepted for compatibility; growth is geometric.
    void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1) {
        (void)nGrowBy;
        // New elements are value-initialised: zero for numbers, null for pointers. A negative size
        // empties the array.
        m_data.resize(nNewSize > 0 ? (size_t)nNewSize : 0);
    }
    void FreeExtra() { m_data.shrink_to_fit(); }
    void RemoveAll() { m_data.clear(); }

    const TYPE& GetAt(INT_PTR nIndex) const { return m_data[(size_t)nIndex]; }
    TYPE& GetAt(INT_PTR nIndex) { return m_data[(size_t)nIndex]; }
    void SetAt(INT_PTR nIndex, ARG_TYPE newElement) { m_data[(size_t)nIndex] = newElement; }
    TYPE& ElementAt(INT_PTR nIndex) { return m_data[(size_t)nIndex]; }
    const TYPE& operator[](INT_PTR nIndex) const { return m_data[(size_t)nIndex]; }
    TYPE& operator[](INT_PTR nIndex) { return m_data[(size_t)nIndex]; }
    const TYPE* GetData() const { return m_data.data(); }
    TYPE* GetData() { return m_data.data(); }

    void SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement) {
        if (nIndex < 0) return;
        // Index 5 in an array of 2 gives 6 elements, with 2 to 4 value-initialised.
        if ((size_t)nIndex >= m_data.size()) m_data.resize((size_t)nIndex + 1);
        m_data[(size_t)nIndex] = newElement;
    }
    INT_PTR Add(ARG_TYPE newElement) {
        m_data.push_back(newElement);
        return (INT_PTR)m_data.size() - 1;
    }
    INT_PTR Append(const CArray& src) {
        INT_PTR old = GetSize();
        m_data.insert(m_data.end(), src.m_data.begin(), src.m_data.end());
        return old;
    }
    void Copy(const CArray& src) { m_data = src.m_data; }
    // An index beyond the end grows the array first.
    void InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount = 1) {
        if (nIndex < 0 || nCount <= 0) return;
        // An index equal to the size appends. Index 5 in an array of 2 first pads it to 5, then
        // inserts, leaving 6 for one new element.
        if ((size_t)nIndex > m_data.size()) m_data.resize((size_t)nIndex);
        m_data.insert(m_data.begin() + nIndex, (size_t)nCount, TYPE(newElement));
    }
    void InsertAt(INT_PTR nStartIndex, const CArray* pNewArray) {
        if (nStartIndex < 0 || !pNewArray) return;
        if ((size_t)nStartIndex > m_data.size()) m_data.resize((size_t)nStartIndex);
        // The copy lets an array be inserted into itself; a vector may not insert a range of its
        // own elements.
        std::vector<TYPE> copy(pNewArray->m_data);
        m_data.insert(m_data.begin() + nStartIndex, copy.begin(), copy.end());
    }
    // The range is cut to the existing elements.
    void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1) {
        if (nIndex < 0 || nCount <= 0 || (size_t)nIndex >= m_data.size()) return;
        // RemoveAt(3, 10) on 5 elements: end is 13, cut to 5, so elements 3 and 4 go.
        size_t end = (size_t)nIndex + (size_t)nCount;
        if (end > m_data.size()) end = m_data.size();
        m_data.erase(m_data.begin() + nIndex, m_data.begin() + end);
    }

    // The count (WriteCount form), then the elements: raw little-endian bytes for plain
    // values, the ANSI form for CString.
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar.WriteCount((DWORD)m_data.size());
            for (const TYPE& e : m_data) StoreElement(ar, e);
        } else {
            DWORD n = ar.ReadCount();
            // Filled aside and swapped in at the end, so a read that throws leaves the old
            // contents in place. No space is reserved from the count, so a damaged count runs into
            // the end of the stream instead of one huge allocation.
            std::vector<TYPE> data;
            for (DWORD i = 0; i < n; ++i) {
                TYPE e{};
                LoadElement(ar, e);
                data.push_back(e);
            }
            m_data.swap(data);
        }
    }

protected:
    // The branch is chosen at compile time. A pointer element must hold the address of the CObject
    // base itself, as reinterpret_cast adjusts nothing. Other types are written as their memory
    // image, padding included, so they must be plain values without pointers inside.
    static void StoreElement(CArchive& ar, const TYPE& e) {
        if constexpr (std::is_same_v<TYPE, CString>)
            ar << e;
        else if constexpr (std::is_pointer_v<TYPE>)
            ar.WriteObject(reinterpret_cast<const CObject*>(e));
        else
            ar.Write(&e, sizeof(TYPE));
    }
    // Has to mirror StoreElement branch by branch, or the stream gets out of step. An object
    // stored twice comes back as the same pointer twice.
    static void LoadElement(CArchive& ar, TYPE& e) {
        if constexpr (std::is_same_v<TYPE, CString>)
            ar >> e;
        else if constexpr (std::is_pointer_v<TYPE>)
            e = reinterpret_cast<TYPE>(ar.ReadObject(nullptr));
        else
            ar.Read(&e, sizeof(TYPE));
    }

    std::vector<TYPE> m_data;
};

// Three bytes 1, 2, 3 are archived as 03 00 01 02 03: a WORD count, then one byte each.
class CByteArray : public CArray<BYTE, BYTE> {};
class CWordArray : public CArray<WORD, WORD> {};
class CDWordArray : public CArray<DWORD, DWORD> {};
class CUIntArray : public CArray<UINT, UINT> {};
class CStringArray : public CArray<CString, const CString&> {};
// Pointers are not owned. CObArray stores its objects as tagged objects; a CPtrArray cannot
// be archived.
class CPtrArray : public CArray<void*, void*> {
public:
    // Consumes and produces no bytes, not even a count, and leaves the elements unchanged.
    void Serialize(CArchive&) override {}
};
class CObArray : public CArray<CObject*, CObject*> {};

// A pointer array that hands out TYPE instead of its base's pointer type.
template <class BASE_CLASS, class TYPE> class CTypedPtrArray : public BASE_CLASS {
public:
    // These hide the base versions without overriding them, so a call through a BASE_CLASS
    // reference still yields the base pointer type.
    TYPE GetAt(INT_PTR nIndex) const { return (TYPE)BASE_CLASS::GetAt(nIndex); }
    // Reinterprets the slot itself, so TYPE must be a pointer whose address equals that of the
    // base pointer stored there.
    TYPE& ElementAt(INT_PTR nIndex) { return (TYPE&)BASE_CLASS::ElementAt(nIndex); }
    void SetAt(INT_PTR nIndex, TYPE ptr) { BASE_CLASS::SetAt(nIndex, ptr); }
    void SetAtGrow(INT_PTR nIndex, TYPE ptr) { BASE_CLASS::SetAtGrow(nIndex, ptr); }
    INT_PTR Add(TYPE ptr) { return BASE_CLASS::Add(ptr); }
    void InsertAt(INT_PTR nIndex, TYPE ptr, INT_PTR nCount = 1) { BASE_CLASS::InsertAt(nIndex, ptr, nCount); }
    TYPE operator[](INT_PTR nIndex) const { return (TYPE)BASE_CLASS::GetAt(nIndex); }
    TYPE& operator[](INT_PTR nIndex) { return (TYPE&)BASE_CLASS::ElementAt(nIndex); }
};
