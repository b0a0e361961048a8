/*
 * Replays undo actions against real model nodes: an action is recorded, its change is in place,
 * and ReplayUndoAction runs with TRUE to undo and FALSE to redo. The tree, the stored bytes or the
 * view are then compared with what was noted earlier. FakeView catches the mode, edited field,
 * caret and saves that a replay sets, while CUndoHistory gathers the nodes a replay takes out of
 * the tree. Undo walks the records from last to first and redo from first to last, so the order of
 * recording matters. ClearUndo, given the root, frees the gathered nodes that the root does not
 * hold.
 */
#include "storage/history/UndoReplay.h"

#include "model/draw/Caret.h"
#include "model/edit/EditChar.h"
#include "model/edit/EditContainer.h"
#include "model/edit/EditUndo.h"
#include "model/sheet/EditKimeiran.h"
#include "model/sheet/EditPrint.h"
#include "model/sheet/EditSentence.h"
#include "model/textparts/EditKan.h"
#include "model/textparts/EditKunten.h"
#include "storage/history/UndoHistory.h"
#include "tests/model/ModelTestUtil.h"

#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <memory>

namespace {

// The view state as the replay leaves it.
struct FakeView : CUndoViewState {
    // Starts at 0, which is also a mode a replay can set; a test that must tell "set to 0" from
    // "not set" puts -1 here first.
    int mode = 0;
    CEditNode* edited = nullptr;
    CEditNode* caret = nullptr;
    int saves = 0;
    // Null unless a test sets it. The name field test does, because the page flags are written
    // only when the root is a sheet.
    CEditNode* root = nullptr;
    void SetEditMode(int m) override { mode = m; }
    void SetEditedNameField(CEditNode* n) override { edited = n; }
    void SetCaretNode(CEditNode* n) override { caret = n; }
    void SaveCaret() override { ++saves; }
    CEditNode* GetSheetRoot() override { return root; }
};

// The stored form of a node, relayout flags cleared first: equal bytes, equal state.
std::vector<BYTE> Snapshot(CEditNode* n) {
    // This changes the node itself, so bRelayout has to be checked before a snapshot is taken, not
    // after.
    n->SetRelayoutDeep(FALSE);
    return modeltest::StoreObject(n);
}

// A standard kanbun block that has been in the hyphen form once: that form sizes the hyphen,
// which no undo record carries.
CEditKan* MakeKanbun() {
    auto* kan = new CEditKan;
    kan->m_nFrameMode = 0;
    kan->BuildFrameFromText(u"学", FALSE, nullptr);
    // The null undo list keeps this round trip out of any record. Without the trip, the snapshot
    // taken before the change would lack the hyphen's size and could not match the one taken after
    // the undo.
    kan->SetFrameMode(1, nullptr, nullptr);
    kan->SetFrameMode(0, nullptr, nullptr);
    return kan;
}

// Returns a copy, so a list taken now stays as it is while the tree changes. Comparing two lists
// compares pointers: an equal-looking new node in the same place does not pass.
std::vector<CQMXMLNode*> Children(CQMXMLNode* n) {
    return n->GetChildren();
}

} // namespace

// Each case changes one fresh node through its setter, or by hand with a matching record, and
// takes the stored bytes before and after. Undo must give back the first bytes and redo the
// second.
TEST(UndoReplay, EveryAttributeOpUndoesAndRedoes) {
    LOGFONTA other;
    // strcpy below fills only the name and its terminator, so the rest of the face array and the
    // fields not set here would otherwise hold random bytes.
    std::memset(&other, 0, sizeof other);
    other.lfHeight = -500;
    other.lfWeight = 700;
    std::strcpy(other.lfFaceName, "IPAGothic");
    // make returns a node the loop then owns; change has to alter its stored form and record op,
    // possibly among other records. relayout is the flag expected after the undo and again after
    // the redo.
    struct Case {
        int op;
        std::function<CEditNode*()> make;
        std::function<void(CEditNode*, CEditUndoList*)> change;
        bool relayout;
    } cases[] = {
        {UndoOp::FixedSize, [] { return new CEditSentence; },
         [](CEditNode* n, CEditUndoList* u) {
             // The old value is read from the field in this call, so the record must come before
             // the assignment; the other way round it would hold 1500 twice and undo nothing.
             u->AddValueRecord(UndoOp::FixedSize, n, n->m_FixedSize.m_first, 1500);
             n->m_FixedSize.m_first = 1500;
         },
         false},
        {UndoOp::FontSize, [] { return new CEditChar((WCHAR)u'a'); },
         [](CEditNode* n, CEditUndoList* u) {
             n->SetFontSize(SIZE{123, 456}, u);
         },
         true},
        {UndoOp::Bold, [] { return new CEditChar((WCHAR)u'a'); },
         [](CEditNode* n, CEditUndoList* u) { n->SetBold(TRUE, u); }, true},
        {UndoOp::Italic, [] { return new CEditChar((WCHAR)u'a'); },
         [](CEditNode* n, CEditUndoList* u) { n->SetItalic(1, u); }, true},
        {UndoOp::Face, [] { return new CEditChar((WCHAR)u'a'); },
         [&](CEditNode* n, CEditUndoList* u) {
             // The face lookup needs installed fonts; the record is the setter's.
             LOGFONTA after = n->m_Layout.lf;
             // Starting from the node's current font leaves the face as the one difference between
             // the two fonts in the record.
             std::strcpy(after.lfFaceName, "IPAMincho");
             u->AddFontRecord(UndoOp::Face, n, n->m_Layout.lf, after);
             n->m_Layout.lf = after;
         },
         true},
        {UndoOp::TextColor, [] { return new CEditChar((WCHAR)u'a'); },
         [](CEditNode* n, CEditUndoList* u) { n->SetTextColor(RGB(200, 10, 30), u); }, true},
        {UndoOp::ShadingColor, [] { return new CEditChar((WCHAR)u'a'); },
         [](CEditNode* n, CEditUndoList* u) { n->SetShadingColor(RGB(1, 2, 3), u); }, true},
        {UndoOp::ShadingPattern, [] { return new CEditChar((WCHAR)u'a'); },
         [](CEditNode* n, CEditUndoList* u) { n->SetShadingPattern(4, u); }, true},
        {UndoOp::FlatWidth, [] { return new CEditChar((WCHAR)u'a'); },
         [](CEditNode* n, CEditUndoList* u) { n->SetFlatWidth(TRUE, u); }, true},
        {UndoOp::CondensedWidth, [] { return new CEditChar((WCHAR)u'a'); },
         [](CEditNode* n, CEditUndoList* u) { n->SetCondensedWidth(TRUE, u); }, true},
        {UndoOp::Subscript, [] { return new CEditChar((WCHAR)u'a'); },
         [](CEditNode* n, CEditUndoList* u) { n->SetSubscript(TRUE, u); }, true},
        {UndoOp::Superscript, [] { return new CEditChar((WCHAR)u'a'); },
         [](CEditNode* n, CEditUndoList* u) { n->SetSuperscript(TRUE, u); }, true},
        {UndoOp::LogFont, [] { return new CEditChar((WCHAR)u'a'); },
         [&](CEditNode* n, CEditUndoList* u) { n->SetLogFont(&other, u); }, true},
        {UndoOp::UnderlineKind, [] { return new CEditChar((WCHAR)u'a'); },
         [](CEditNode* n, CEditUndoList* u) { n->SetUnderlineKind(2, u); }, true},
        {UndoOp::UnderlineWidth, [] { return new CEditChar((WCHAR)u'a'); },
         [](CEditNode* n, CEditUndoList* u) { n->SetUnderlineWidth(35, u); }, true},
        {UndoOp::StrikeKind, [] { return new CEditChar((WCHAR)u'a'); },
         [](CEditNode* n, CEditUndoList* u) { n->SetStrikeKind(1, u); }, true},
        {UndoOp::StrikeWidth, [] { return new CEditChar((WCHAR)u'a'); },
         [](CEditNode* n, CEditUndoList* u) { n->SetStrikeWidth(20, u); }, true},
        {UndoOp::BorderKind, [] { return new CEditChar((WCHAR)u'a'); },
         [](CEditNode* n, CEditUndoList* u) { n->SetBorderKind(3, u); }, true},
        {UndoOp::BorderWidth, [] { return new CEditChar((WCHAR)u'a'); },
         [](CEditNode* n, CEditUndoList* u) { n->SetBorderWidth(40, u); }, true},
        {UndoOp::KanUnderlineKind, [] { return new CEditChar((WCHAR)u'a'); },
         [](CEditNode* n, CEditUndoList* u) { n->SetKanUnderlineKind(1, u); }, true},
        {UndoOp::KanUnderlineWidth, [] { return new CEditChar((WCHAR)u'a'); },
         [](CEditNode* n, CEditUndoList* u) { n->SetKanUnderlineWidth(15, u); }, true},
        {UndoOp::BlockUnderlineKind, [] { return new CEditChar((WCHAR)u'a'); },
         [](CEditNode* n, CEditUndoList* u) { n->SetBlockUnderlineKind(2, u); }, true},
        {UndoOp::BlockUnderlineWidth, [] { return new CEditChar((WCHAR)u'a'); },
         [](CEditNode* n, CEditUndoList* u) { n->SetBlockUnderlineWidth(25, u); }, true},
        {UndoOp::Alignment, [] { return new CEditCR; },
         [](CEditNode* n, CEditUndoList* u) { static_cast<CEditCR*>(n)->SetAlignment(2, u); }, true},
        {UndoOp::KanFrameMode, [] { return MakeKanbun(); },
         [](CEditNode* n, CEditUndoList* u) {
             CEditKan* kan = static_cast<CEditKan*>(n);
             CEditCaret caret;
             // The caret stands inside part 1 when the form changes, whereas MakeKanbun switches
             // without a caret.
             caret.m_pNode = kan->GetPart1()->GetEditChild(0);
             kan->SetFrameMode(1, &caret, u);
         },
         false},
        {UndoOp::SerialStyle, [] { return new CEditChar((WCHAR)u'a'); },
         [](CEditNode* n, CEditUndoList* u) { n->SetSerialStyle(6, u); }, true},
        {UndoOp::SerialSize, [] { return new CEditChar((WCHAR)u'a'); },
         [](CEditNode* n, CEditUndoList* u) { n->SetSerialFontSize(529, u); }, true},
        {UndoOp::SerialFace, [] { return new CEditChar((WCHAR)u'a'); },
         [](CEditNode* n, CEditUndoList* u) { n->SetSerialFace("IPAPMincho", u); }, true},
        {UndoOp::SerialNumber, [] { return new CEditChar((WCHAR)u'a'); },
         [](CEditNode* n, CEditUndoList* u) { n->SetSerialNumber(7, u); }, true},
        {UndoOp::SerialText, [] { return new CEditChar((WCHAR)u'a'); },
         [](CEditNode* n, CEditUndoList* u) { n->SetSerialText(u"（ア）", u); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        std::unique_ptr<CEditNode> node(c.make());
        std::vector<BYTE> before = Snapshot(node.get());
        // The child pointers are kept beside the bytes, since a rebuilt part could store the same
        // bytes and still be another node.
        std::vector<CQMXMLNode*> parts = Children(node.get());
        CEditUndoList action;
        c.change(node.get(), &action);
        std::vector<BYTE> after = Snapshot(node.get());
        // A change without effect would make both comparisons below pass whatever the replay did.
        ASSERT_NE(before, after);
        // A setter may write several records, so it is enough that one of them carries the op
        // under test.
        bool recorded = false;
        for (int i = 0; i < action.GetCount(); ++i)
            recorded = recorded || action.GetAt(i)->m_nOperation == c.op;
        ASSERT_TRUE(recorded);

        FakeView view;
        CUndoHistory history;
        ASSERT_TRUE(ReplayUndoAction(&action, TRUE, &view, &history));
        // The snapshot above cleared the flag, so if it is set here the replay set it. The check
        // must stay ahead of the next Snapshot, which clears it again for the redo.
        EXPECT_EQ(node->m_Layout.bRelayout != 0, c.relayout);
        EXPECT_EQ(Snapshot(node.get()), before);
        EXPECT_EQ(Children(node.get()), parts); // the very parts that were taken out
        ASSERT_TRUE(ReplayUndoAction(&action, FALSE, &view, &history));
        EXPECT_EQ(node->m_Layout.bRelayout != 0, c.relayout);
        EXPECT_EQ(Snapshot(node.get()), after);
        // Parts the redo took out again are the history's to free.
        for (CQMXMLNode* p : history.GetRemovedNodes())
            if (!node->HasDescendant(p)) delete p;
    }
}

// Each op is recorded and carried out by hand on the line a, c, CR, with b going in or out at
// index 1. Undoing an insertion must give a, c, CR and undoing a removal a, b, c, CR; redo gives
// the opposite.
TEST(UndoReplay, EveryStructuralOpPutsBackTheSameNode) {
    struct Case {
        int op;
        bool inserted; // the action put the node in; else it took it out
        bool byIndex;  // recorded with parent and index; else before a reference
    } cases[] = {
        {UndoOp::InsertedBefore, true, false},  {UndoOp::InsertedAt, true, true},
        {UndoOp::RemovedForward, false, false}, {UndoOp::RemovedBackward, false, false},
        {UndoOp::RemovedAt, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        CEditContainer line;
        CEditNode* a = new CEditChar((WCHAR)u'a');
        CEditNode* c2 = new CEditChar((WCHAR)u'c');
        CEditNode* cr = new CEditCR;
        line.AppendChild(a);
        line.AppendChild(c2);
        line.AppendChild(cr);
        CEditNode* b = new CEditChar((WCHAR)u'b');
        // Taken before b is in the line, so it is the expected list without b for insertions and
        // removals alike.
        std::vector<CQMXMLNode*> without = Children(&line);
        std::vector<CQMXMLNode*> with = {a, b, c2, cr};
        // A removal needs b in the line before it is recorded and taken out; an insertion starts
        // with b outside.
        if (!c.inserted) line.InsertChild(1, b);
        CEditUndoList action;
        if (c.byIndex)
            action.AddIndexedRecord(c.op, b, c2, 1, &line, 0, nullptr);
        else
            action.AddRecord(c.op, b, c2, 0, nullptr);
        // The record only describes the change, so the line is brought to the matching state here;
        // the undo below starts from it.
        if (c.inserted)
            line.InsertChild(1, b);
        else
            b->Detach();

        CUndoHistory history;
        FakeView view;
        ASSERT_TRUE(ReplayUndoAction(&action, TRUE, &view, &history));
        EXPECT_EQ(Children(&line), c.inserted ? without : with);
        // The caret goes to the reference c2, even for the records that place b by parent and
        // index.
        EXPECT_EQ(view.caret, c2);
        ASSERT_TRUE(ReplayUndoAction(&action, FALSE, &view, &history));
        EXPECT_EQ(Children(&line), c.inserted ? with : without);
        // Undo and redo again: the node out of the tree is listed once.
        ASSERT_TRUE(ReplayUndoAction(&action, TRUE, &view, &history));
        ASSERT_TRUE(ReplayUndoAction(&action, FALSE, &view, &history));
        // After the last redo an inserted b is back in the line and still listed, while a removed
        // b is out of it.
        EXPECT_EQ(history.GetRemovedNodes(), std::vector<CQMXMLNode*>{b});
        // Frees b if it is out of the line. If it is in, the line keeps it and frees it with its
        // other children.
        history.ClearUndo(&line);
    }
}

TEST(UndoReplay, AWholeActionReplaysBackwardThenForward) {
    // Two backspaces in one action: undo puts both characters back in their places.
    CEditContainer line;
    for (char16_t ch : std::u16string(u"abcd")) line.AppendChild(new CEditChar((WCHAR)ch));
    line.AppendChild(new CEditCR);
    std::vector<CQMXMLNode*> full = Children(&line);
    CEditUndoList action;
    CEditCaret caret;
    // The caret stands on d, with three characters before it, so both deletions have something to
    // take.
    caret.m_pNode = line.GetEditChild(3);
    ASSERT_TRUE(caret.m_pNode->DeleteBackward(&caret, &action));
    ASSERT_TRUE(caret.m_pNode->DeleteBackward(&caret, &action));
    ASSERT_EQ(line.GetChildCount(), 3);
    // Five children are now three. The redo must come back to exactly these nodes, not just to
    // this count.
    std::vector<CQMXMLNode*> cut = Children(&line);

    CUndoHistory history;
    // With an older action below it, GetUndo has to return the newest one for the comparison with
    // full to hold.
    history.AddUndo(new CEditUndoList); // an older action
    // The history deletes the actions it holds, so the one on the stack cannot be pushed. Its
    // records are copied into a heap action; op, node and reference are enough to replay these
    // deletions.
    CEditUndoList* pushed = new CEditUndoList;
    for (int i = 0; i < action.GetCount(); ++i) {
        CEditUndoRecord* r = action.GetAt(i);
        pushed->AddRecord(r->m_nOperation, r->m_pNode, r->m_pRef, 0, nullptr);
    }
    history.AddUndo(pushed);
    // Pushing the action has already listed its two removed characters, before any replay.
    EXPECT_EQ(history.GetRemovedNodes().size(), 2u);

    FakeView view;
    // GetUndo also moves the history's position past the action; that is what lets GetRedo return
    // the same action below.
    ASSERT_TRUE(ReplayUndoAction(history.GetUndo(), TRUE, &view, &history));
    EXPECT_EQ(Children(&line), full);
    ASSERT_TRUE(ReplayUndoAction(history.GetRedo(), FALSE, &view, &history));
    EXPECT_EQ(Children(&line), cut);
    EXPECT_EQ(history.GetRemovedNodes().size(), 2u);
    // Clearing with the characters out of the line frees them; back in, it would not.
    ReplayUndoAction(history.GetUndo(), TRUE, &view, &history);
    // The last undo put both listed characters back under line, so clearing must empty the list
    // without freeing them.
    history.ClearUndo(&line);
    EXPECT_EQ(Children(&line), full);
}

// Replays one placement or removal on page 2 with two kinds of root. The name layer changes in
// both, but the page's flag only when the root is a sheet; with the other root it must still be 7.
TEST(UndoReplay, NameFieldPlacementsFollowTheRecords) {
    struct Case {
        int op;
        int data;               // the record's data word
        int undoFlag, redoFlag; // the page's placement flag after each
    } cases[] = {
        {UndoOp::NameFieldPlaced, 1, 0, 1},
        {UndoOp::NameFieldRemoved, 0, 1, 0},
        {UndoOp::NameFieldRemoved, 1, 1, 1}, // taken out to be placed again: the flag stays
    };
    for (const Case& c : cases) {
        for (bool printRoot : {true, false}) {
            SCOPED_TRACE(std::to_string(c.op) + (printRoot ? " sheet" : " other root"));
            CEditPrint sheet;
            CEditContainer otherRoot;
            CEditNode* anchor = new CEditChar((WCHAR)u'x');
            sheet.AppendChild(anchor);
            auto* field = new CEditKimeiran;
            const bool placed = c.op == UndoOp::NameFieldPlaced;
            // A removal can only be recorded and carried out on a field that is already on the
            // layer.
            if (!placed) sheet.m_NameLayer.AppendChild(field);
            CEditUndoList action;
            // The 2 is the page whose flag the replay writes. The data word travels in the
            // record's pointer argument, hence the cast through intptr_t.
            action.AddIndexedRecord(c.op, field, anchor, 0, &sheet.m_NameLayer, 2, (void*)(intptr_t)c.data);
            if (placed)
                sheet.m_NameLayer.AppendChild(field);
            else
                field->Detach();
            sheet.SetPageNameField(2, 7); // neither value: shows whether the replay wrote it

            CUndoHistory history;
            FakeView view;
            // The cast gives both branches a common type; CEditPrint* and CEditContainer* would
            // otherwise have to convert to one another.
            view.root = printRoot ? static_cast<CEditNode*>(&sheet) : &otherRoot;
            ASSERT_TRUE(ReplayUndoAction(&action, TRUE, &view, &history));
            EXPECT_EQ(sheet.m_NameLayer.GetChildCount(), placed ? 0 : 1);
            EXPECT_EQ(sheet.GetPageNameField(2), printRoot ? c.undoFlag : 7);
            EXPECT_EQ(view.caret, anchor);
            ASSERT_TRUE(ReplayUndoAction(&action, FALSE, &view, &history));
            EXPECT_EQ(sheet.m_NameLayer.GetChildCount(), placed ? 1 : 0);
            EXPECT_EQ(sheet.GetPageNameField(2), printRoot ? c.redoFlag : 7);
            // A field that the redo took off the layer is freed here; one still on the layer stays
            // with the sheet.
            history.ClearUndo(&sheet);
        }
    }
}

// Mode records can stop a replay. Undoing a leave in mode 4 and redoing an enter need a name field
// as their node; given another node the replay returns FALSE and leaves mode, edited field, caret
// and save count alone. Mode 2 needs no field.
TEST(UndoReplay, NameFieldEditingModesAreRestored) {
    CEditKimeiran field;
    CEditChar notAField((WCHAR)u'x');
    CEditChar ref((WCHAR)u'r');
    struct Case {
        const char* what;
        int op;
        BOOL undo;
        CEditNode* node;
        int oldMode;
        // Whether the replay runs to the end. It is also the expected return value, and decides
        // whether the caret moves to ref.
        bool goesOn;
        int mode;
        CEditNode* edited;
        int saves;
    } cases[] = {
        {"undo leaving: back into the field", UndoOp::LeaveNameField, TRUE, &field, 4, true, 4, &field, 0},
        {"undo leaving picture resizing", UndoOp::LeaveNameField, TRUE, &notAField, 2, true, 2, nullptr, 0},
        {"undo leaving into a non-field", UndoOp::LeaveNameField, TRUE, &notAField, 4, false, -1, nullptr, 0},
        {"redo leaving", UndoOp::LeaveNameField, FALSE, &field, 4, true, 0, nullptr, 1},
        {"undo entering", UndoOp::EnterNameField, TRUE, &field, 0, true, 0, nullptr, 0},
        {"redo entering", UndoOp::EnterNameField, FALSE, &field, 0, true, 4, &field, 1},
        {"redo entering a non-field", UndoOp::EnterNameField, FALSE, &notAField, 0, false, -1, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CEditChar styled((WCHAR)u's');
        // Fixes the starting weight without a record, so the recorded change below runs from
        // normal to bold.
        styled.SetBold(FALSE, nullptr);
        CEditUndoList action;
        // An attribute record that the replay reaches before the mode record in both directions.
        if (!c.undo) styled.SetBold(TRUE, &action);
        // Undo starts at the last record and redo at the first, so the bold record is added after
        // this one for undo and before it for redo.
        action.AddRecord(c.op, c.node, &ref, c.oldMode, nullptr);
        if (c.undo) styled.SetBold(TRUE, &action);
        // Puts the weight opposite to what the replay must produce: bold before an undo, normal
        // before a redo. The weight check then fails if the bold record was skipped.
        styled.SetBold(c.undo ? TRUE : FALSE, nullptr);
        FakeView view;
        view.mode = -1;
        // No history is passed, as neither the bold nor the mode record takes a node out of a
        // tree.
        EXPECT_EQ(ReplayUndoAction(&action, c.undo, &view, nullptr), c.goesOn ? TRUE : FALSE);
        EXPECT_EQ(view.mode, c.mode);
        EXPECT_EQ(view.edited, c.edited);
        EXPECT_EQ(view.saves, c.saves);
        EXPECT_EQ(view.caret, c.goesOn ? &ref : nullptr);
        // The record before the mode record stays replayed.
        EXPECT_EQ(styled.m_Layout.lf.lfWeight, c.undo ? FW_NORMAL : FW_BOLD);
    }
}

// Two good records stand around three that must have no effect. Undo meets the alignment of cr
// first and the italic of ch last, so it has to get past all three to reset the italic.
TEST(UndoReplay, UnknownOpsAndMisplacedAlignmentsArePassedOver) {
    CEditChar ch((WCHAR)u'a');
    CEditCR cr;
    CEditUndoList action;
    ch.SetItalic(1, &action);
    action.AddValueRecord(999, &ch, 1, 2);
    // The low 16 bits are 5, so an op number cut to a 16-bit word would be taken for another op.
    action.AddRecord(0x10005, &ch, &cr, 0, nullptr);
    action.AddValueRecord(UndoOp::Alignment, &ch, 0, 2); // not a line break
    cr.SetAlignment(1, &action);
    ch.SetRelayoutDeep(FALSE);
    FakeView view;
    ASSERT_TRUE(ReplayUndoAction(&action, TRUE, &view, nullptr));
    EXPECT_EQ(ch.m_Layout.lf.lfItalic, 0);
    EXPECT_EQ(cr.m_LineFormat.m_align, 0);
    // Shows that the record 0x10005 did nothing: its reference cr did not become the caret, and ch
    // got no parent.
    EXPECT_EQ(view.caret, nullptr);
    EXPECT_EQ(ch.GetParent(), nullptr);
    // A null action is refused with FALSE rather than taken as an empty one.
    EXPECT_FALSE(ReplayUndoAction(nullptr, TRUE, &view, nullptr));
}

// The model's own ReplayUndoList adds a node to the vector each time it detaches it. Undo, redo,
// undo therefore gives typed twice, and the history must reduce that to one entry.
TEST(UndoReplay, NodesTheModelsReplayDetachesTwiceAreListedOnce) {
    CEditContainer line;
    CEditNode* cr = new CEditCR;
    line.AppendChild(cr);
    CEditNode* typed = new CEditChar((WCHAR)u'a');
    cr->InsertBefore(typed);
    CEditUndoList action;
    action.AddRecord(UndoOp::InsertedBefore, typed, cr, 0, nullptr);
    std::vector<CEditNode*> detached;
    ReplayUndoList(&action, TRUE, &detached, nullptr);
    ReplayUndoList(&action, FALSE, &detached, nullptr);
    ReplayUndoList(&action, TRUE, &detached, nullptr);
    ASSERT_EQ(detached, (std::vector<CEditNode*>{typed, typed}));
    CUndoHistory history;
    for (CEditNode* n : detached) history.AddRemovedNode(n);
    EXPECT_EQ(history.GetRemovedNodes(), std::vector<CQMXMLNode*>{typed});
    // typed is out of the line after the last undo, so it is freed here, once; a second entry
    // would free it again.
    history.ClearUndo(&line);
    EXPECT_EQ(line.GetChildCount(), 1);
}
