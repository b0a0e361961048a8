#include "storage/history/UndoHistory.h"

#include "model/edit/EditChar.h"
#include "model/edit/EditContainer.h"
#include "model/edit/EditUndo.h"
#include "model/sheet/EditKimeiran.h"
#include "model/sheet/EditPrint.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <set>
#include <stdexcept>

namespace {

// A node that counts its deletions, so that a node freed twice or never shows.
struct CountedNode : CEditNode {
    static int deleted;
    ~CountedNode() override { ++deleted; }
};
int CountedNode::deleted = 0;

// A history that remembers which actions it deleted, and can be told to throw while deleting one.
class WatchedHistory : public CUndoHistory {
public:
    std::vector<CEditUndoList*> destroyed;
    CEditUndoList* throwOn = nullptr;

protected:
    void DestroyAction(CEditUndoList* a) override {
        destroyed.push_back(a);
        CUndoHistory::DestroyAction(a);
        if (a == throwOn) throw std::runtime_error("deleting");
    }
};

bool Destroyed(const WatchedHistory& h, CEditUndoList* a) {
    return std::find(h.destroyed.begin(), h.destroyed.end(), a) != h.destroyed.end();
}

// Pushes n new, empty actions; oldest first.
std::vector<CEditUndoList*> PushNew(CUndoHistory& h, int n) {
    std::vector<CEditUndoList*> pushed;
    for (int i = 0; i < n; ++i) {
        pushed.push_back(new CEditUndoList);
        h.AddUndo(pushed.back());
    }
    return pushed;
}

} // namespace

TEST(UndoHistory, PositionFollowsPushUndoAndRedo) {
    WatchedHistory h;
    CEditUndoList* actions[5];
    for (auto& a : actions) a = new CEditUndoList;
    enum Op { Push, Undo, Redo };
    struct Step {
        Op op;
        int action;   // pushed, or the action expected back (-1: null)
        int position; // afterwards
    } steps[] = {
        {Redo, -1, -1}, {Undo, -1, -1}, // empty history
        {Push, 0, 0},   {Push, 1, 0},   {Push, 2, 0},
        {Redo, -1, 0}, // redo straight after a push does nothing
        {Undo, 2, 1},   {Undo, 1, 2},   {Redo, 1, 1},
        {Undo, 1, 2},   {Push, 3, 0}, // B and C go: the history is D, A
        {Redo, -1, 0},  {Undo, 3, 1},   {Undo, 0, 2},
        {Undo, -1, 2}, // past the oldest: nothing moves
        {Redo, 0, 1},   {Redo, 3, 0},   {Redo, -1, 0},
        {Push, 4, 0},
    };
    int i = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(i++);
        if (s.op == Push) {
            EXPECT_EQ(h.AddUndo(actions[s.action]), 0);
        } else {
            CEditUndoList* got = s.op == Undo ? h.GetUndo() : h.GetRedo();
            EXPECT_EQ(got, s.action < 0 ? nullptr : actions[s.action]);
        }
        EXPECT_EQ(h.GetPosition(), s.position);
    }
    ASSERT_EQ(h.GetCount(), 3);
    EXPECT_EQ(h.GetAt(0), actions[4]);
    EXPECT_EQ(h.GetAt(1), actions[3]);
    EXPECT_EQ(h.GetAt(2), actions[0]);
    EXPECT_EQ(h.destroyed, (std::vector<CEditUndoList*>{actions[2], actions[1]})); // newest first
}

TEST(UndoHistory, The32770thPushDropsTheOldestFirst) {
    WatchedHistory h;
    std::vector<CEditUndoList*> pushed = PushNew(h, CUndoHistory::MAX_ACTIONS + 1);
    EXPECT_EQ(h.GetCount(), 32769);
    EXPECT_TRUE(h.destroyed.empty());
    CEditUndoList* last = new CEditUndoList;
    h.AddUndo(last);
    EXPECT_EQ(h.GetCount(), 32769);
    EXPECT_EQ(h.destroyed, std::vector<CEditUndoList*>{pushed[0]});
    EXPECT_EQ(h.GetAt(0), last);
    EXPECT_EQ(h.GetAt(32768), pushed[1]);
}

TEST(UndoHistory, RemovedNodesAreListedOnce) {
    CUndoHistory h;
    CEditContainer root;
    CEditNode* gone = new CEditChar((WCHAR)u'a');
    CEditNode* other = new CEditChar((WCHAR)u'b');
    CEditNode* inserted = new CEditChar((WCHAR)u'c');
    root.AppendChild(inserted);
    auto* first = new CEditUndoList;
    first->AddRecord(UndoOp::RemovedBackward, gone, &root, 0, nullptr);
    first->AddRecord(UndoOp::RemovedForward, gone, &root, 0, nullptr);
    first->AddRecord(UndoOp::InsertedBefore, inserted, &root, 0, nullptr);
    auto* second = new CEditUndoList;
    second->AddIndexedRecord(UndoOp::RemovedAt, other, nullptr, 0, &root, 0, nullptr);
    second->AddIndexedRecord(UndoOp::NameFieldRemoved, gone, nullptr, 0, &root, 0, nullptr);
    h.AddUndo(first);
    h.AddUndo(second);
    h.AddRemovedNode(gone);
    h.AddRemovedNode(nullptr);
    EXPECT_EQ(h.GetRemovedNodes(), (std::vector<CQMXMLNode*>{gone, other}));
    h.ClearUndo(&root);
    EXPECT_TRUE(h.GetRemovedNodes().empty());
    EXPECT_EQ(root.GetChildCount(), 1);
}

TEST(UndoHistory, PurgeFreesOnlyWhatLeftTheSheetAndEachNodeOnce) {
    // Every order of the list gives the same result.
    const int orders[][5] = {{0, 1, 2, 3, 4}, {4, 3, 2, 1, 0}, {2, 0, 4, 1, 3}, {3, 4, 0, 2, 1}};
    for (const auto& order : orders) {
        SCOPED_TRACE(order[0] * 10000 + order[1] * 1000 + order[2] * 100 + order[3] * 10 + order[4]);
        CountedNode::deleted = 0;
        {
            CEditPrint sheet;
            CEditContainer* paragraph = new CEditContainer;
            sheet.AppendChild(paragraph);
            CountedNode* back = new CountedNode; // removed, then put back by an undo
            paragraph->AppendChild(back);
            CountedNode* field = new CountedNode; // a name field on a page
            sheet.m_NameLayer.AppendChild(field);
            CountedNode* outer = new CountedNode; // a removed run ...
            CountedNode* inner = new CountedNode; // ... with a removed node inside it
            outer->AppendChild(inner);
            CountedNode* lone = new CountedNode;
            CQMXMLNode* nodes[] = {back, field, outer, inner, lone};

            CUndoHistory h;
            for (int k : order) h.AddRemovedNode(nodes[k]);
            h.PurgeRemovedNodes(&sheet);
            EXPECT_TRUE(h.GetRemovedNodes().empty());
            EXPECT_EQ(CountedNode::deleted, 3); // outer with inner, and lone
            EXPECT_EQ(paragraph->GetChildAt(0), back);
            EXPECT_EQ(sheet.m_NameLayer.GetChildAt(0), field);
        }
        EXPECT_EQ(CountedNode::deleted, 5); // the sheet freed the two it holds, and nothing twice
    }
}

TEST(UndoHistory, ClearingGoesOnPastAnActionThatThrows) {
    WatchedHistory h;
    std::vector<CEditUndoList*> abc = PushNew(h, 3);
    CEditUndoList *a = abc[0], *b = abc[1], *c = abc[2];
    h.GetUndo();
    h.throwOn = b;
    CEditContainer root;
    CountedNode::deleted = 0;
    h.AddRemovedNode(new CountedNode);
    h.ClearUndo(&root);
    EXPECT_EQ(h.destroyed, (std::vector<CEditUndoList*>{c, b, a}));
    EXPECT_EQ(h.GetCount(), 0);
    EXPECT_EQ(h.GetPosition(), -1);
    EXPECT_EQ(h.GetUndo(), nullptr);
    EXPECT_EQ(h.GetRedo(), nullptr);
    EXPECT_EQ(CountedNode::deleted, 1); // the purge still ran
}

TEST(UndoHistory, AnExceptionInThePushKeepsTheHistoryAsFarAsItGot) {
    WatchedHistory h;
    std::vector<CEditUndoList*> abc = PushNew(h, 3);
    CEditUndoList *a = abc[0], *b = abc[1], *c = abc[2];
    h.GetUndo();
    h.GetUndo();
    h.throwOn = c; // the first undone action to go
    CEditUndoList* d = new CEditUndoList;
    EXPECT_EQ(h.AddUndo(d), 0);
    // C went, B was not reached, D is not in the history (and was deleted).
    ASSERT_EQ(h.GetCount(), 2);
    EXPECT_EQ(h.GetAt(0), b);
    EXPECT_EQ(h.GetAt(1), a);
    EXPECT_TRUE(Destroyed(h, d));
    EXPECT_FALSE(Destroyed(h, b));
}

TEST(UndoHistory, TheSheetsRetiredNodesJoinTheRemovedNodes) {
    CountedNode::deleted = 0;
    CUndoHistory h;
    CEditPrint sheet;
    sheet.SetRetiredNodeSink(CUndoHistory::RetiredNodeSink, &h);
    CountedNode* first = new CountedNode;
    CountedNode* second = new CountedNode;
    sheet.RetireNode(first);
    sheet.RetireNode(second);
    sheet.RetireNode(first);
    EXPECT_EQ(h.GetRemovedNodes(), (std::vector<CQMXMLNode*>{first, second}));
    EXPECT_TRUE(sheet.GetRetiredNodes().empty());
    h.ClearUndo(&sheet);
    EXPECT_EQ(CountedNode::deleted, 2);
}
