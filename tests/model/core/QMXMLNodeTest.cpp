/*
 * Checks the document tree node: text and its blank flag, navigation, moving children, archive
 * bytes and copying. A node appended to a parent belongs to that parent; removing it hands it back
 * to the caller, while the deleting calls free it. Archive tests compare the exact stream and then
 * load it again, and the last tests feed mismatched or damaged streams, which must end in a
 * failure value or an archive exception.
 */
#include "model/core/QMXMLNode.h"

#include "platform/afx/MemFile.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

// A node class of its own: its field first, then the node part.
class CNodeTestLeaf : public CQMXMLNode {
    DECLARE_SERIAL(CNodeTestLeaf)
public:
    CNodeTestLeaf() : CQMXMLNode(0x01000001) {}
    int m_nExtra = 0;
    // Storing and loading must use the same order. Because the extra field precedes the node part,
    // this class cannot read the stream of a plain node, which a later test relies on.
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring())
            ar << m_nExtra;
        else
            ar >> m_nExtra;
        CQMXMLNode::Serialize(ar);
    }
};

namespace {

typedef std::vector<BYTE> Bytes;

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
// The NUL is left out, because class names in the archive carry a length instead.
Bytes Ascii(const char* s) {
    return Bytes(s, s + strlen(s));
}
// Little-endian, as the archive writes ints.
Bytes Int(int v) {
    return {(BYTE)v, (BYTE)(v >> 8), (BYTE)(v >> 16), (BYTE)(v >> 24)};
}

// A null node the compiler cannot see through, as callers get one at run time.
CQMXMLNode* NullNode() {
    CQMXMLNode* p = nullptr;
    // The empty assembler statement claims to change p, so the compiler cannot assume that it is
    // null and drop the null checks inside the called methods.
    asm("" : "+r"(p));
    return p;
}

// The new node belongs to the caller until it is appended to a parent.
CQMXMLNode* Node(int type, const char16_t* text) {
    CQMXMLNode* p = new CQMXMLNode(type);
    p->SetText(text);
    return p;
}

} // namespace

// Registers the class by name so that an archive can create it on loading. The schema number 1
// appears in the stream right after the new-class tag.
IMPLEMENT_SERIAL(CNodeTestLeaf, CQMXMLNode, 1)

TEST(QMXMLNode, Defaults) {
    CQMXMLNode n;
    EXPECT_EQ(n.m_nType, 0);
    EXPECT_EQ(n.m_pParent, nullptr);
    EXPECT_EQ(n.m_nSpare, 1);
    EXPECT_EQ(n.m_bBlank, 0);
    EXPECT_EQ(n.m_nTemplateKind, 0);
    EXPECT_EQ(n.m_nMode, 0);
    EXPECT_EQ(n.GetChildCount(), 0);
    EXPECT_EQ(CQMXMLNode(0x20000000).m_nType, 0x20000000);
    EXPECT_STREQ(n.GetRuntimeClass()->m_lpszClassName, "CQMXMLNode");
    EXPECT_EQ(n.GetRuntimeClass()->m_wSchema, 1u);
}

TEST(QMXMLNode, NullNodeOperationsReturnTheirFailureValues) {
    // Each call must return its failure value without touching memory: -1 for indexes, null for
    // nodes and 0 for flags.
    CQMXMLNode* null = NullNode();
    CQMXMLNode child;
    EXPECT_EQ(null->SetText(u"a"), 0);
    EXPECT_EQ(null->SetText(CStringW(u" ")), 0);
    EXPECT_EQ(null->SetText(u' '), 0);
    EXPECT_EQ(null->GetIndexInParent(), -1);
    EXPECT_EQ(null->GetRoot(), nullptr);
    EXPECT_EQ(null->FindAncestor(0, TRUE), nullptr);
    EXPECT_EQ(null->FindAncestorByMask(-1, TRUE), nullptr);
    null->Detach();
    EXPECT_EQ(null->DetachAndDelete(), nullptr);
    EXPECT_EQ(null->HasChild(&child), 0);
    EXPECT_EQ(null->HasDescendant(&child), 0);
    EXPECT_EQ(null->AppendChild(&child), -1);
    // A refused append must not leave the child pointing at a parent.
    EXPECT_EQ(child.m_pParent, nullptr);
    null->InsertChild(0, &child);
    EXPECT_EQ(child.m_pParent, nullptr);
    null->RemoveChildren(0, 1);
    null->RemoveChild(&child);
    null->RemoveAllChildren();
}

TEST(QMXMLNode, TextAndBlankFlag) {
    CQMXMLNode n;
    // Text counts as blank when it is empty or holds only ASCII spaces; the ideographic space
    // U+3000 does not count. SetText returns the flag that it stores.
    struct {
        const char16_t* text;
        int blank;
    } cases[] = {{u"   ", 1}, {u" a", 0}, {u"", 1}, {u"\u3000", 0}};
    for (auto& c : cases) {
        EXPECT_EQ(n.SetText(c.text), c.blank) << (const char*)CStringW(c.text).GetAnsi();
        EXPECT_EQ(n.m_bBlank, c.blank);
    }
    n.SetText(u'x');
    EXPECT_EQ(n.m_strText, u"x");
    EXPECT_EQ(n.m_bBlank, 0);
    n.SetText(CStringW(u" "));
    EXPECT_EQ(n.m_bBlank, 1);

    CQMXMLNode para(0x20000001);
    para.AppendChild(Node(0x01000001, u"a"));
    // In the collected text this node type contributes a line break in place of its own text, so
    // "x" does not appear.
    para.AppendChild(Node(0x11001002, u"x"));
    CQMXMLNode* b = Node(0x20000002, u"b");
    b->AppendChild(Node(0x01000001, u"c"));
    para.AppendChild(b);
    // The preset text shows that GetAllText replaces the string. It gathers depth first, each node
    // before its children.
    CStringW all(u"stale");
    para.GetAllText(all);
    EXPECT_EQ(all, u"a\r\nbc");
}

TEST(QMXMLNode, TreeOperations) {
    std::unique_ptr<CQMXMLNode> root(Node(0x20000000, u"root"));
    CQMXMLNode* a = Node(0x20000001, u"a");
    CQMXMLNode* b = Node(0x20000002, u"b");
    CQMXMLNode* a1 = Node(0x01000001, u"a1");
    CQMXMLNode* a2 = Node(0x01000002, u"a2");
    CQMXMLNode* b1 = Node(0x01000003, u"b1");
    EXPECT_EQ(root->AppendChild(a), 0);
    EXPECT_EQ(root->AppendChild(b), 1);
    a->AppendChild(a1);
    a->AppendChild(a2);
    b->AppendChild(b1);

    // A node without a parent reports index 0, not -1.
    EXPECT_EQ(root->GetIndexInParent(), 0);
    EXPECT_EQ(b->GetIndexInParent(), 1);
    EXPECT_EQ(b1->GetRoot(), root.get());
    EXPECT_EQ(root->FindAncestor(0x20000000, FALSE), nullptr);
    EXPECT_EQ(root->FindAncestor(0x20000000, TRUE), root.get());
    EXPECT_EQ(a1->FindAncestor(0x20000000, FALSE), root.get());
    // The mask search accepts a type that contains the bits, so it stops at a (0x20000001), while
    // the exact search above goes on to the root.
    EXPECT_EQ(a1->FindAncestorByMask(0x20000000, FALSE), a);
    EXPECT_EQ(a1->FindAncestorByMask(0x01000000, TRUE), a1);
    EXPECT_EQ(root->HasChild(a), 1);
    EXPECT_EQ(root->HasChild(a1), 0);
    EXPECT_EQ(root->HasDescendant(a1), 1);
    EXPECT_EQ(a->HasDescendant(b1), 0);
    // A node is not its own descendant here, yet FindDescendant below does test the starting node.
    EXPECT_EQ(root->HasDescendant(root.get()), 0);

    EXPECT_EQ(a1->GetNextSibling(), a2);
    EXPECT_EQ(a2->GetNextSibling(), nullptr);
    EXPECT_EQ(a2->GetPrevSibling(), a1);
    EXPECT_EQ(a1->GetPrevSibling(), nullptr);
    EXPECT_EQ(root->GetNextSibling(), nullptr);
    // The level search crosses parents: after a2, the last child of a, comes b1, the first child
    // of b.
    EXPECT_EQ(a2->GetNextInLevel(), b1);
    EXPECT_EQ(b1->GetPrevInLevel(), a2);
    EXPECT_EQ(a1->GetPrevInLevel(), nullptr);
    EXPECT_EQ(root->GetFirstChild(), a);
    EXPECT_EQ(root->GetLastChild(), b);
    EXPECT_EQ(a1->GetFirstChild(), nullptr);
    EXPECT_EQ(root->IndexOfChild(b), 1);
    EXPECT_EQ(root->IndexOfChild(b1), -1);
    EXPECT_EQ(root->FindDescendant(0x01000003), b1);
    EXPECT_EQ(root->FindDescendant(0x20000000), root.get());
    EXPECT_EQ(root->FindDescendant(0x7), nullptr);
    // Several nodes match the mask, and the first in document order wins.
    EXPECT_EQ(root->FindDescendantByMask(0x01000000), a1);

    root->m_nMode = 6;
    root->PropagateMode();
    EXPECT_EQ(b1->m_nMode, 6);

    // Removing hands nodes back; a node that is not a child changes nothing.
    CQMXMLNode stranger;
    a->RemoveChild(&stranger);
    // b1 has a parent, but not this one, so the child count of a stays at 2.
    a->RemoveChild(b1);
    EXPECT_EQ(a->GetChildCount(), 2);
    a->RemoveChild(a1);
    EXPECT_EQ(a1->m_pParent, nullptr);
    EXPECT_EQ(a->GetFirstChild(), a2);
    // The receiver marks the place and the argument is the node inserted, so a1 ends up in front
    // of a2.
    a2->InsertBefore(a1);
    EXPECT_EQ(a->GetFirstChild(), a1);
    EXPECT_EQ(a1->m_pParent, a);
    // Without a parent there is no list to insert into, so the call returns 0.
    EXPECT_EQ(stranger.InsertBefore(a1), 0);
    CQMXMLNode* end = Node(1, u"end");
    // An index past the end appends, and a negative one inserts at the front.
    a->InsertChild(99, end);
    EXPECT_EQ(a->GetLastChild()->m_strText, u"end");
    a->InsertChild(-5, Node(2, u"front"));
    EXPECT_EQ(a->GetChildAt(0)->m_strText, u"front");
    EXPECT_EQ(a->GetChildAt(1), a1);
    a->DeleteChildAt(0);
    // Unlike inserting, deleting at an index out of range does nothing, which leaves a1, a2 and
    // end.
    a->DeleteChildAt(99);
    EXPECT_EQ(a->GetChildCount(), 3);
    a->RemoveChildren(1, 100); // cut to the existing children
    EXPECT_EQ(a->GetChildCount(), 1);
    EXPECT_EQ(a2->m_pParent, nullptr);
    // RemoveChildren only unlinked these two, so the test has to free them.
    delete a2;
    delete end;

    b1->Detach();
    EXPECT_EQ(b->GetChildCount(), 0);
    EXPECT_EQ(b1->m_pParent, nullptr);
    b->AppendChild(b1);
    // The result is null on success too, so it can be assigned to the pointer, which is invalid
    // from here on.
    EXPECT_EQ(b1->DetachAndDelete(), nullptr);
    EXPECT_EQ(b->GetChildCount(), 0);

    root->RemoveAllChildren();
    EXPECT_EQ(a->m_pParent, nullptr);
    // RemoveAllChildren left a and b alive, so they can be appended again before DeleteAllChildren
    // frees them.
    root->AppendChild(a);
    root->AppendChild(b);
    root->DeleteAllChildren();
    EXPECT_EQ(root->GetChildCount(), 0);
}

TEST(QMXMLNode, ArchivedTreeBytesAndLoadBack) {
    CQMXMLNode root(0x20000000);
    root.SetText(u"r");
    // Distinct values in the fields make a swapped order show up in the stream.
    root.m_nSpare = 7;
    root.m_nTemplateKind = 3;
    root.m_nMode = 2;
    root.AppendChild(Node(0x01000001, u"a"));
    root.AppendChild(Node(0x01000002, u""));
    CNodeTestLeaf* leaf = new CNodeTestLeaf;
    leaf->m_nExtra = 9;
    leaf->SetText(u"z");
    root.AppendChild(leaf);

    CMemFile f;
    CArchive ar(&f, CArchive::store);
    ar << &root;
    // Closing flushes the buffer, so that the length and bytes read next are complete.
    ar.Close();
    Bytes got((size_t)f.GetLength());
    f.SeekToBegin();
    f.Read(got.data(), (UINT)got.size());

    // A node is stored as text, type, spare, blank flag, template kind, mode, child count and then
    // its children. The text length counts bytes with the terminator: "r" takes 4 and an empty
    // text takes 2. Classes and objects share one numbering from 1, so the tag 0x8001 means a new
    // object of class 1, and the leaf's class gets number 5 after three objects.
    Bytes want = Concat({
        {0xFF, 0xFF, 1, 0, 10, 0},
        Ascii("CQMXMLNode"), // new class 1, root object 2
        Int(4),
        {'r', 0, 0, 0},
        Int(0x20000000),
        Int(7),
        Int(0),
        Int(3),
        Int(2),
        Int(3),
        {0x01, 0x80}, // class 1 again, object 3
        Int(4),
        {'a', 0, 0, 0},
        Int(0x01000001),
        Int(1),
        Int(0),
        Int(0),
        Int(0),
        Int(0),
        {0x01, 0x80}, // object 4
        Int(2),
        {0, 0},
        Int(0x01000002),
        Int(1),
        Int(1),
        Int(0),
        Int(0),
        Int(0),
        {0xFF, 0xFF, 1, 0, 13, 0},
        Ascii("CNodeTestLeaf"), // new class 5, object 6
        Int(9),
        Int(4),
        {'z', 0, 0, 0},
        Int(0x01000001),
        Int(1),
        Int(0),
        Int(0),
        Int(0),
        Int(0),
    });
    EXPECT_EQ(got, want);

    f.SeekToBegin();
    CArchive in(&f, CArchive::load);
    CQMXMLNode* loaded = nullptr;
    in >> loaded;
    ASSERT_NE(loaded, nullptr);
    // The loaded tree belongs to the caller, and this owner frees it even when a later assertion
    // leaves the test.
    std::unique_ptr<CQMXMLNode> owner(loaded);
    EXPECT_EQ(loaded->m_strText, u"r");
    EXPECT_EQ(loaded->m_nType, 0x20000000);
    EXPECT_EQ(loaded->m_nSpare, 7);
    EXPECT_EQ(loaded->m_bBlank, 0);
    EXPECT_EQ(loaded->m_nTemplateKind, 3);
    EXPECT_EQ(loaded->m_nMode, 2);
    ASSERT_EQ(loaded->GetChildCount(), 3);
    EXPECT_EQ(loaded->GetChildAt(0)->m_strText, u"a");
    EXPECT_EQ(loaded->GetChildAt(1)->m_bBlank, 1);
    // The cast in the next check is valid only if the archive recreated the derived class.
    ASSERT_TRUE(loaded->GetChildAt(2)->IsKindOf(RUNTIME_CLASS(CNodeTestLeaf)));
    EXPECT_EQ(static_cast<CNodeTestLeaf*>(loaded->GetChildAt(2))->m_nExtra, 9);
    // Parent pointers are not in the stream, so loading has to set them again.
    for (CQMXMLNode* c : loaded->GetChildren()) EXPECT_EQ(c->m_pParent, loaded);
}

TEST(QMXMLNode, CopyToAppendsAfterExistingChildren) {
    CQMXMLNode src(0x20000000);
    src.SetText(u"src");
    src.m_nMode = 6;
    src.AppendChild(Node(1, u"x"));
    src.AppendChild(Node(2, u"y"));
    src.GetChildAt(1)->AppendChild(Node(3, u"deep"));

    CQMXMLNode target;
    CQMXMLNode* kept = Node(9, u"kept");
    // The target's own child must survive as the first one, while its text and mode are
    // overwritten by the source's.
    target.AppendChild(kept);
    EXPECT_TRUE(src.CopyTo(&target));
    EXPECT_EQ(target.m_strText, u"src");
    EXPECT_EQ(target.m_nMode, 6);
    ASSERT_EQ(target.GetChildCount(), 3);
    EXPECT_EQ(target.GetChildAt(0), kept);
    EXPECT_EQ(target.GetChildAt(1)->m_strText, u"x");
    EXPECT_EQ(target.GetChildAt(2)->GetFirstChild()->m_strText, u"deep");
    EXPECT_EQ(target.GetChildAt(2)->GetFirstChild()->m_pParent, target.GetChildAt(2));
    // The children are copies, so both trees can be destroyed independently.
    EXPECT_NE(target.GetChildAt(1), src.GetChildAt(0));
    CStringW all;
    target.GetAllText(all);
    // The kept child's text stands between the source's own text and that of the copied children.
    EXPECT_EQ(all, u"srckeptxydeep");
    EXPECT_FALSE(src.CopyTo(nullptr));
}

TEST(QMXMLNode, CopyToTrapsFailures) {
    // The target reads a stream of another form and runs off its end.
    CQMXMLNode src(1);
    src.AppendChild(Node(2, u"child"));
    // The leaf reads its extra int first, which the plain source did not write, so every later
    // field is taken from the wrong place.
    CNodeTestLeaf target;
    EXPECT_FALSE(src.CopyTo(&target));
}

TEST(QMXMLNode, DamagedStreamsFailCleanly) {
    // Returns the exception's cause, or -1 when loading succeeds, so a stream accepted by mistake
    // fails the comparison. The bytes are taken by value because the memory file needs a writable
    // buffer.
    auto load = [](Bytes b) {
        CMemFile f(b.data(), (UINT)b.size());
        CArchive ar(&f, CArchive::load);
        try {
            CQMXMLNode* n = nullptr;
            ar >> n;
            delete n;
        } catch (CArchiveException* e) {
            int cause = e->m_cause;
            e->Delete();
            return cause;
        }
        return -1;
    };
    // Up to here the class has number 1 and the node number 2, which is why a child tag of 2
    // refers to the node itself. The text is empty, two bytes of terminator.
    Bytes head = Concat({{0xFF, 0xFF, 1, 0, 10, 0}, Ascii("CQMXMLNode"), Int(2), {0, 0}});
    // Type, spare, blank flag, template kind and mode. The child count is left out so that each
    // case can add its own.
    Bytes fields = Concat({Int(0), Int(1), Int(1), Int(0), Int(0)});
    // A child that points back at the node being loaded.
    EXPECT_EQ(load(Concat({head, fields, Int(1), {0x02, 0x00}})), CArchiveException::badIndex);
    // More children announced than stored.
    EXPECT_EQ(load(Concat({head, fields, Int(2), {0x01, 0x80}, Int(2), {0, 0}, fields, Int(0)})),
              CArchiveException::endOfFile);
    // A child of an unregistered class.
    EXPECT_EQ(load(Concat({head, fields, Int(1), {0xFF, 0xFF, 1, 0, 3, 0}, Ascii("Foo")})),
              CArchiveException::badClass);
}
