// Stored trees from files and the clipboard that a damaged or hostile source made: each is an
// archive error, never a crash, a cycle, a node of the wrong class or a blown stack.
#include "EditTestUtil.h"

#include "model/core/Units.h"
#include "model/formula/EditFenced.h"
#include "model/formula/EditIntegral.h"
#include "model/formula/EditSigma.h"
#include "model/formula/EditSub.h"
#include "model/formula/EditUnderover.h"
#include "model/sheet/EditSentence.h"
#include "model/textparts/EditKan.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

using namespace edittest;

namespace {

// Stores the node while one of its embedded members holds the node itself: the stream then names
// the node, as its own member's child, by a back-reference.
template <class T> std::vector<BYTE> StoredWithMemberHoldingOwner(std::function<CEditNode&(T&)> member) {
    T owner;
    CEditNode& m = member(owner);
    m.AppendChild(&owner);
    std::vector<BYTE> b = StoreObject(&owner);
    m.RemoveChild(&owner);
    return b;
}

TEST(HostileArchive, EmbeddedMembersCannotTakeTheirOwnerAsChild) {
    std::vector<std::pair<const char*, std::vector<BYTE>>> streams = {
        {"kanbun hyphen",
         StoredWithMemberHoldingOwner<CEditKan>([](CEditKan& k) -> CEditNode& { return k.m_Hyphen; })},
        {"fence open",
         StoredWithMemberHoldingOwner<CEditFenced>([](CEditFenced& f) -> CEditNode& { return f.m_Open; })},
        {"fence close",
         StoredWithMemberHoldingOwner<CEditFenced>([](CEditFenced& f) -> CEditNode& { return f.m_Close; })},
        {"prescript letter", StoredWithMemberHoldingOwner<CEditOPresubSub>(
                                 [](CEditOPresubSub& s) -> CEditNode& { return s.m_Letter; })},
        {"sum sign", StoredWithMemberHoldingOwner<CEditSigmaSubsup>(
                         [](CEditSigmaSubsup& s) -> CEditNode& { return s.m_Sign.m_Sign; })},
        {"over accent",
         StoredWithMemberHoldingOwner<CEditOver2>([](CEditOver2& o) -> CEditNode& { return o.m_Accent; })},
        {"under-over accent", StoredWithMemberHoldingOwner<CEditUnderover2>(
                                  [](CEditUnderover2& o) -> CEditNode& { return o.m_UnderAccent; })},
        {"operator", StoredWithMemberHoldingOwner<CEditOUnderover>(
                         [](CEditOUnderover& o) -> CEditNode& { return o.m_Operator; })},
        {"integral glyph", StoredWithMemberHoldingOwner<CEditIntegralSubsup>(
                               [](CEditIntegralSubsup& i) -> CEditNode& { return i.m_Glyph.m_Glyph; })},
        {"bare integral glyph", StoredWithMemberHoldingOwner<CEditIntegral>(
                                    [](CEditIntegral& i) -> CEditNode& { return i.m_Glyph.m_Glyph; })},
    };
    for (const auto& s : streams) EXPECT_TRUE(LoadFails(s.second)) << s.first;
}

TEST(HostileArchive, ChildrenMustBeOfAClassTheirParentHolds) {
    struct Case {
        const char* what;
        std::function<CEditNode*()> make;
    };
    const Case cases[] = {
        {"plain node in a paragraph",
         [] {
             CEditSentence* s = new CEditSentence;
             s->AppendChild(new CQMXMLNode);
             s->AppendChild(new CEditCR);
             return s;
         }},
        {"child below a character",
         [] {
             CEditContainer* c = MakeLine(u"a");
             c->GetChildAt(0)->AppendChild(new CEditChar(u'b'));
             return c;
         }},
        {"character with the paragraph code",
         [] {
             CEditContainer* c = MakeLine(u"ab");
             c->GetChildAt(1)->m_nType = NodeCode::EditSentence;
             return c;
         }},
        {"plain container with the kanbun code",
         [] {
             CEditSentence* s = new CEditSentence;
             s->AppendChild(MakeLine(u"a", NodeCode::EditKan));
             s->AppendChild(new CEditCR);
             return s;
         }},
        {"paragraph with the code of a line break",
         [] {
             CEditSentence* s = new CEditSentence;
             s->AppendChild(new CEditCR);
             s->m_nType = NodeCode::EditCR;
             return s;
         }},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CEditNode> tree(c.make());
        EXPECT_TRUE(LoadFails(StoreObject(tree.get()))) << c.what;
    }
    // The same trees in their proper form load.
    std::unique_ptr<CEditContainer> good(MakeLine(u"ab"));
    std::unique_ptr<CObject> back(LoadObject(StoreObject(good.get())));
    EXPECT_NE(dynamic_cast<CEditContainer*>(back.get()), nullptr);
}

// Containers nested n deep around one line break, written as the archive writes them: the
// children come last in a node's form, so the stream is every container's head, then the break.
std::vector<BYTE> NestedContainers(int depth) {
    CEditContainer empty;
    std::vector<BYTE> head = StoreObject(&empty);
    const size_t classTag = 6 + std::strlen("CEditContainer"); // new-class tag, schema, name
    head[head.size() - 4] = 1;                                 // one child
    std::vector<BYTE> again = {0x01, 0x80};
    again.insert(again.end(), head.begin() + (long)classTag, head.end());
    std::vector<BYTE> b = head;
    for (int i = 1; i < depth; ++i) b.insert(b.end(), again.begin(), again.end());
    CEditCR cr;
    std::vector<BYTE> leaf = StoreObject(&cr);
    b.insert(b.end(), leaf.begin(), leaf.end());
    return b;
}

TEST(HostileArchive, NestingIsBounded) {
    std::unique_ptr<CObject> fine(LoadObject(NestedContainers(100)));
    ASSERT_NE(fine, nullptr);
    CEditNode* n = static_cast<CEditNode*>(fine.get());
    int depth = 1;
    while (n->GetChildCount()) {
        n = n->GetEditChild(0);
        ++depth;
    }
    EXPECT_EQ(depth, 101);
    for (int deep : {CQMXMLNode::kMaxLoadNesting + 1, 50000})
        EXPECT_TRUE(LoadFails(NestedContainers(deep))) << deep;
    // The deepest tree the archive takes is laid out, placed and drawn.
    std::unique_ptr<CObject> deepest(LoadObject(NestedContainers(CQMXMLNode::kMaxLoadNesting)));
    ASSERT_NE(deepest, nullptr);
    FixedDevice dev;
    CEditMapper m = UnitMapper();
    CEditContainer* top = static_cast<CEditContainer*>(deepest.get());
    LayOut(top, dev, m, 10000);
    EDIT_LAYOUT_CONTEXT d = ZeroLayoutContext();
    top->Draw(&dev.dc, &m, &d);
    EXPECT_GT(top->m_Layout.nHeight, 0);
}

// Stored lengths that the layout adds, doubles and scales: beyond the sheet's bounds the stream
// is a damaged one.
TEST(HostileArchive, LengthsThatWouldOverflowTheLayoutAreRefused) {
    struct Case {
        const char* what;
        std::function<void(CEditContainer*)> spoil;
    };
    const Case cases[] = {
        {"line spacing", [](CEditContainer* c) { c->m_LineSpacingAttr.m_spacing = INT_MAX; }},
        {"margin", [](CEditContainer* c) { c->m_MarginAttr.m_left = INT_MIN; }},
        {"font height", [](CEditContainer* c) { c->GetEditChild(0)->m_Layout.lf.lfHeight = INT_MIN; }},
        {"fixed width", [](CEditContainer* c) { c->m_FixedSize.m_first = 2000000000; }},
        {"serial size", [](CEditContainer* c) { c->GetEditChild(0)->m_BangoAttr.m_size = -2000000000; }},
    };
    for (const Case& k : cases) {
        std::unique_ptr<CEditContainer> c(MakeLine(u"ab"));
        EXPECT_FALSE(LoadFails(StoreObject(c.get()))) << k.what;
        k.spoil(c.get());
        EXPECT_TRUE(LoadFails(StoreObject(c.get()))) << k.what;
    }
    // Measures and places, which the next layout recomputes, come back held to the bounds.
    std::unique_ptr<CEditContainer> c(MakeLine(u"ab"));
    c->GetEditChild(0)->m_Layout.nWidth = INT_MAX;
    c->GetEditChild(0)->m_Layout.rcNode = RECT{INT_MIN, 0, INT_MAX, 10};
    std::unique_ptr<CObject> back(LoadObject(StoreObject(c.get())));
    CEditNode* a = static_cast<CEditNode*>(back.get())->GetEditChild(0);
    EXPECT_EQ(a->m_Layout.nWidth, kMaxSheetLength);
    EXPECT_EQ(a->m_Layout.rcNode.left, -kMaxSheetCoordinate);
    EXPECT_EQ(a->m_Layout.rcNode.right, kMaxSheetCoordinate);
    EXPECT_EQ(a->m_Layout.rcNode.bottom, 10);
}

} // namespace
