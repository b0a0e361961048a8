/*
 * Runs edits on array and list collections and checks sizes, contents and return values as it
 * goes, so a later expectation depends on the edits before it. The serialization test writes three
 * arrays through one storing archive into a memory file, checks the leading bytes, then loads them
 * in the same order. The object containers hold bare pointers to locals of the test, except for
 * the object that loading creates.
 */
#include "platform/afx/Afx.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
class CCollItem : public CObject {
    DECLARE_SERIAL(CCollItem)
public:
    int m_n = 0;
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring())
            ar << m_n;
        else
            ar >> m_n;
    }
};
} // namespace
IMPLEMENT_SERIAL(CCollItem, CObject, 1)

TEST(Array, GrowInsertRemove) {
    CArray<int, int> a;
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(a.Add(1), 0);
    EXPECT_EQ(a.Add(2), 1);
    // The contents go from [1, 2] to [0, 1, 2], then to [0, 1, 2, 9, 9] with the next insert,
    // whose index 3 equals the size and so appends.
    a.InsertAt(0, 0);
    a.InsertAt(3, 9, 2);
    EXPECT_EQ(a.GetSize(), 5);
    EXPECT_EQ(a[0], 0);
    EXPECT_EQ(a.GetAt(4), 9);
    a.SetAt(1, 5);
    a[2] = 6;
    EXPECT_EQ(a.GetAt(1) + a.GetAt(2), 11);
    a.RemoveAt(1, 2);
    EXPECT_EQ(a.GetSize(), 3);
    EXPECT_EQ(a[1], 9);
    a.RemoveAt(2, 10); // cut at the end
    EXPECT_EQ(a.GetSize(), 2);
    // Growing [0, 9] to index 5 fills slots 2 to 4 with zero, giving [0, 9, 0, 0, 0, 7].
    a.SetAtGrow(5, 7);
    EXPECT_EQ(a.GetSize(), 6);
    EXPECT_EQ(a[4], 0);
    EXPECT_EQ(a.GetUpperBound(), 5);
    a.SetSize(1);
    EXPECT_EQ(a.GetCount(), 1);
    a.RemoveAll();
    EXPECT_EQ(a.GetSize(), 0);

    CStringArray s;
    s.Add("one");
    s.Add(CString("two"));
    EXPECT_EQ(s[1], "two");

    int x = 1, y = 2;
    CTypedPtrArray<CPtrArray, int*> p;
    p.Add(&x);
    p.Add(&y);
    EXPECT_EQ(*p[1], 2);
    EXPECT_EQ(p.GetAt(0), &x);
}

TEST(Array, SerializeCountsAndElements) {
    CDWordArray d;
    d.Add(1);
    d.Add(0x01020304);
    CStringArray s;
    s.Add("ab");
    CObArray o;
    CCollItem item;
    item.m_n = 5;
    o.Add(&item);
    o.Add(&item);

    CMemFile f;
    {
        CArchive ar(&f, CArchive::store);
        d.Serialize(ar);
        s.Serialize(ar);
        o.Serialize(ar);
        ar.Close();
    }
    std::vector<BYTE> b((size_t)f.GetLength());
    f.SeekToBegin();
    f.Read(b.data(), (UINT)b.size());
    // Counts take two bytes and each DWORD four, low byte first; the string is a length byte and
    // its characters. The object array follows with its count, the new-class tag, schema 1 and 9,
    // the length of the name CCollItem.
    std::vector<BYTE> head = {2, 0, 1, 0, 0, 0, 4, 3, 2, 1, 1, 0, 2, 'a', 'b', 2, 0, 0xFF, 0xFF, 1, 0, 9, 0};
    EXPECT_EQ(std::vector<BYTE>(b.begin(), b.begin() + head.size()), head);

    f.SeekToBegin();
    CArchive ar(&f, CArchive::load);
    CDWordArray d2;
    CStringArray s2;
    CObArray o2;
    d2.Serialize(ar);
    s2.Serialize(ar);
    o2.Serialize(ar);
    EXPECT_EQ(d2.GetSize(), 2);
    EXPECT_EQ(d2[1], 0x01020304u);
    EXPECT_EQ(s2[0], "ab");
    ASSERT_EQ(o2.GetSize(), 2);
    EXPECT_EQ(o2[0], o2[1]);
    EXPECT_EQ(static_cast<CCollItem*>(o2[0])->m_n, 5);
    // Both slots point to the one loaded object and the array does not own it, so it is deleted
    // once.
    delete o2[0];
}

TEST(List, PositionsWalkInsertFindRemove) {
    CObList l;
    CCollItem a, b, c, d;
    l.AddTail(&b);
    l.AddHead(&a);
    POSITION pc = l.AddTail(&c);
    EXPECT_EQ(l.GetCount(), 3);
    EXPECT_EQ(l.GetHead(), &a);
    EXPECT_EQ(l.GetTail(), &c);
    l.InsertBefore(pc, &d);
    std::vector<CObject*> order;
    for (POSITION pos = l.GetHeadPosition(); pos;) order.push_back(l.GetNext(pos));
    EXPECT_EQ(order, (std::vector<CObject*>{&a, &b, &d, &c}));
    order.clear();
    for (POSITION pos = l.GetTailPosition(); pos;) order.push_back(l.GetPrev(pos));
    EXPECT_EQ(order, (std::vector<CObject*>{&c, &d, &b, &a}));

    POSITION pd = l.Find(&d);
    ASSERT_NE(pd, nullptr);
    EXPECT_EQ(l.GetAt(pd), &d);
    // The search starts after d, where only c is left, so a is not found.
    EXPECT_EQ(l.Find(&a, pd), nullptr);
    EXPECT_EQ(l.GetAt(l.FindIndex(1)), &b);
    EXPECT_EQ(l.FindIndex(4), nullptr);
    l.RemoveAt(pd);
    EXPECT_EQ(l.GetCount(), 3);
    EXPECT_EQ(l.RemoveHead(), &a);
    EXPECT_EQ(l.RemoveTail(), &c);
    EXPECT_EQ(l.GetHead(), &b);
    l.InsertAfter(l.GetHeadPosition(), &c);
    EXPECT_EQ(l.GetTail(), &c);
    l.RemoveAll();
    EXPECT_TRUE(l.IsEmpty());
    EXPECT_EQ(l.GetHeadPosition(), nullptr);

    CTypedPtrList<CPtrList, int*> ints;
    int x = 3;
    ints.AddTail(&x);
    POSITION pos = ints.GetHeadPosition();
    EXPECT_EQ(*ints.GetNext(pos), 3);
    EXPECT_EQ(pos, nullptr);
}
