/*
 * Exercises undo and redo through the document: a test builds an action as a list of records,
 * hands it over with AddUndo, replays it on the fixture's view and compares node texts or node
 * pointers. The history also holds nodes taken out of the sheet, so some tests follow a detached
 * node from RetireNode until ClearUndo frees it. The name field tests start in the middle of
 * editing a field, and two of them finish that editing through EndEditing before replaying it.
 */
#include "model/edit/EditChar.h"
#include "model/edit/EditUndo.h"
#include "model/sheet/EditKimeiran.h"
#include "model/sheet/EditSentence.h"
#include "sheet_editor/document/NameFields.h"
#include "tests/sheet_editor/document/DocumentTestUtil.h"

#include <gtest/gtest.h>

using doctest::CNewDocTest;
using doctest::CSampleDocTest;
using doctest::CTestDoc;

namespace {

std::string TextOf(CQMXMLNode* n) {
    CStringW s;
    n->GetAllText(s);
    return sheetdump::Utf8(s);
}

// One typed character before the node, as its own action.
CEditUndoList* TypeBefore(CEditNode* ref, char16_t c) {
    // The insertion is carried out here as well as recorded, because AddUndo is given actions that
    // have already happened. The record holds the new node and the reference it stands before, so
    // a replay can take the node out and put it back at the same place.
    auto* action = new CEditUndoList;
    CEditNode* ch = new CEditChar((WCHAR)c);
    action->AddRecord(UndoOp::InsertedBefore, ch, ref, 0, nullptr);
    ref->InsertBefore(ch);
    return action;
}

using HistoryTest = CNewDocTest;

} // namespace

TEST_F(HistoryTest, TheViewsUndoAndRedoReplayOneActionAndMarkTheDocument) {
    CEditNode* line = sheet->GetEditChild(0);
    CEditNode* first = line->GetEditChild(0);
    // Both characters go in before the same node, so the line then starts with "ab": a stands
    // before first, then b slips in between them. Undo takes out b, then a.
    doc.AddUndo(TypeBefore(first, u'a'));
    doc.AddUndo(TypeBefore(first, u'b'));
    const std::string typed = TextOf(line);
    doc.SetModifiedFlag(FALSE);

    ASSERT_TRUE(doc.ReplayUndo(&doc.m_view));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.m_view.m_pCaret, first); // the record's reference gets the caret
    ASSERT_TRUE(doc.ReplayUndo(&doc.m_view));
    EXPECT_FALSE(doc.ReplayUndo(&doc.m_view)); // nothing older
    // With both actions undone the position equals their number, 2; an empty history reads -1
    // instead.
    EXPECT_EQ(doc.GetHistory().GetPosition(), 2);
    ASSERT_TRUE(doc.ReplayRedo(&doc.m_view));
    ASSERT_TRUE(doc.ReplayRedo(&doc.m_view));
    EXPECT_EQ(TextOf(line), typed);
    // Cleared again so that a mark seen below could come only from the refused redo.
    doc.SetModifiedFlag(FALSE);
    EXPECT_FALSE(doc.ReplayRedo(&doc.m_view));
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(HistoryTest, AStoppedReplayLeavesTheDocumentUnmarked) {
    // A plain character stands where the record's name field belongs. Redo of entering has to edit
    // that node, so it must stop and return FALSE, with the view still in mode 0.
    CEditChar notAField((WCHAR)u'x');
    auto* action = new CEditUndoList;
    action->AddRecord(UndoOp::EnterNameField, &notAField, nullptr, 0, nullptr);
    doc.AddUndo(action);
    doc.SetModifiedFlag(FALSE);
    ASSERT_TRUE(doc.ReplayUndo(&doc.m_view)); // undo of entering needs no field
    doc.SetModifiedFlag(FALSE);
    EXPECT_FALSE(doc.ReplayRedo(&doc.m_view));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.m_view.m_nMode, 0);
}

TEST_F(HistoryTest, NodesTheSheetRetiresGoToTheHistory) {
    CEditNode* part = sheet->GetEditChild(0);
    part->Detach();
    sheet->RetireNode(part);
    EXPECT_EQ(doc.GetHistory().GetRemovedNodes(), std::vector<CQMXMLNode*>{part});
    // The node is held in one place only: with the history as its sink, the sheet keeps no retired
    // node of its own.
    EXPECT_TRUE(sheet->GetRetiredNodes().empty());
    doc.ClearUndo(); // frees it: it is in no sheet
    EXPECT_TRUE(doc.GetHistory().GetRemovedNodes().empty());
    // A loaded sheet gets the same sink.
    const std::string in = folder + "in/";
    std::filesystem::create_directories(in);
    ASSERT_TRUE(doc.OnOpenDocument(storagetest::WriteSample(in, printsample::SampleSheet(1)).c_str()));
    // Fetched from the document again, because opening the file replaced the sheet and the
    // fixture's sheet pointer no longer names the one shown.
    CEditNode* loaded = doc.GetEditPrint()->GetEditChild(0);
    loaded->Detach();
    doc.GetEditPrint()->RetireNode(loaded);
    EXPECT_EQ(doc.GetHistory().GetRemovedNodes(), std::vector<CQMXMLNode*>{loaded});
}

TEST_F(HistoryTest, EmptyingTheDocumentClearsTheHistory) {
    doc.AddUndo(TypeBefore(sheet->GetEditChild(0)->GetEditChild(0), u'a'));
    ASSERT_TRUE(doc.ReplayUndo(&doc.m_view)); // the character is out of the sheet now
    ASSERT_EQ(doc.GetHistory().GetRemovedNodes().size(), 1u);
    doc.ClearHints();
    doc.DeleteContents();
    EXPECT_EQ(doc.GetEditPrint(), nullptr);
    EXPECT_EQ(doc.GetHistory().GetCount(), 0);
    EXPECT_EQ(doc.GetHistory().GetPosition(), -1);
    EXPECT_TRUE(doc.GetHistory().GetRemovedNodes().empty());
    EXPECT_TRUE(doc.m_bStoreAsCabinet);
    EXPECT_EQ(doc.Hints(), std::vector<int>{HINT_EMPTIED});
}

TEST_F(HistoryTest, AReorderWithoutRecordsEndsTheActionsButKeepsWhatItDropped) {
    doc.AddUndo(TypeBefore(sheet->GetEditChild(0)->GetEditChild(0), u'a'));
    // A page break the rearrangement dropped: the caret may still stand in it.
    auto* dropped = new CEditKaiPage;
    dropped->AddMarkerLine();
    sheet->AppendChild(dropped);
    dropped->Detach();
    sheet->RetireNode(dropped);
    // Unlike ClearUndo, this ends the actions without freeing the removed nodes, so the dropped
    // page break can still be read until ClearUndo runs.
    doc.OnSheetReordered();
    EXPECT_EQ(doc.GetUndo(), nullptr);
    EXPECT_EQ(doc.GetHistory().GetPosition(), -1);
    EXPECT_EQ(doc.GetHistory().GetRemovedNodes(), std::vector<CQMXMLNode*>{dropped});
    EXPECT_EQ(dropped->GetChildCount(), 1); // still alive
    doc.ClearUndo();
    EXPECT_TRUE(doc.GetHistory().GetRemovedNodes().empty());
}

namespace {

// Name fields on pages 1 and 2 of two; the view is editing the first one.
class NameFieldEditTest : public CSampleDocTest {
protected:
    void SetUp() override {
        CSampleDocTest::SetUp();
        // The page count and the queued answers have to be in place before EditNameField, which
        // asks for the pages and fills the name layer that edited is taken from.
        sheet->m_nPageCount = 2;
        doctest::AnswerNameFields(doc.m_ui, {1, 1});
        doc.EditNameField(nullptr);
        // Empties the history, so that the first undo in a test meets that test's own action.
        doc.ClearUndo();
        edited = static_cast<CEditKimeiran*>(sheet->m_NameLayer.GetEditChild(0));
        doc.m_view.m_nMode = 4;
        doc.m_view.m_pEdited = edited;
        doc.m_view.m_pCaret = edited->GetEditChild(0);
    }
    // What the view's end of name-field editing does.
    void EndEditing() {
        // The leave record and whatever the copying adds share one action, so a single undo both
        // returns the view to mode 4 and restores the template and the fields.
        auto* action = new CEditUndoList;
        CEditNode* saved = sheet->GetEditChild(0);
        action->AddRecord(UndoOp::LeaveNameField, edited, saved, 4, nullptr);
        doc.m_view.m_nMode = 0;
        doc.m_view.m_pEdited = nullptr;
        CopyEditedNameField(sheet, edited, saved, action);
        doc.AddUndo(action);
    }
    CEditKimeiran* edited = nullptr;
};

} // namespace

TEST_F(NameFieldEditTest, UndoingTheEditGivesTheTemplateBackAndTheSaveKeepsIt) {
    const std::string original = TextOf(&sheet->m_NameTemplate);
    // The node pointers are kept beside the text, since undo must bring back the very same nodes
    // and not just equal copies.
    const std::vector<CQMXMLNode*> templateParts = sheet->m_NameTemplate.GetChildren();
    const std::vector<CQMXMLNode*> fields = sheet->m_NameLayer.GetChildren();
    doc.AddUndo(TypeBefore(edited->GetEditChild(0), u'Z'));
    EndEditing();
    EXPECT_EQ(TextOf(&sheet->m_NameTemplate), "Z" + original);
    ASSERT_EQ(sheet->m_NameLayer.GetChildCount(), 2);
    for (CQMXMLNode* f : sheet->m_NameLayer.GetChildren()) EXPECT_EQ(TextOf(f), "Z" + original);

    // Undo of leaving: back into the edited field, the template and the fields as they were.
    ASSERT_TRUE(doc.ReplayUndo(&doc.m_view));
    EXPECT_EQ(doc.m_view.m_nMode, 4);
    EXPECT_EQ(doc.m_view.m_pEdited, edited);
    EXPECT_EQ(sheet->m_NameTemplate.GetChildren(), templateParts);
    EXPECT_EQ(TextOf(&sheet->m_NameTemplate), original);
    EXPECT_EQ(sheet->m_NameLayer.GetChildren(), fields);
    // Undo of the typing, then the next save writes the name field without it.
    ASSERT_TRUE(doc.ReplayUndo(&doc.m_view));
    EXPECT_EQ(TextOf(edited), original);
    doc.ClearUndo(); // frees the copies, keeps what is back in the template
    EXPECT_EQ(TextOf(&sheet->m_NameTemplate), original);
    const std::string path = folder + "saved.qmp";
    // Stores plain XML, not a cabinet. Reloading it in a second document checks what reached the
    // disk, not only what is in memory.
    doc.m_bStoreAsCabinet = FALSE;
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str())) << doc.LastMessage();
    CTestDoc reloaded(folder + "again/");
    ASSERT_TRUE(reloaded.OnOpenDocument(path.c_str()));
    EXPECT_EQ(TextOf(&reloaded.GetEditPrint()->m_NameTemplate), original);
    for (CQMXMLNode* f : reloaded.GetEditPrint()->m_NameLayer.GetChildren()) EXPECT_EQ(TextOf(f), original);
}

TEST_F(NameFieldEditTest, RedoOfLeavingPutsTheEditBackEverywhere) {
    const std::string original = TextOf(&sheet->m_NameTemplate);
    doc.AddUndo(TypeBefore(edited->GetEditChild(0), u'Z'));
    EndEditing();
    // Taken after the editing ended, so these are the nodes the copying made; redo must put the
    // same ones back and not build new ones.
    const std::vector<CQMXMLNode*> templateParts = sheet->m_NameTemplate.GetChildren();
    const std::vector<CQMXMLNode*> copies = sheet->m_NameLayer.GetChildren();
    ASSERT_TRUE(doc.ReplayUndo(&doc.m_view));
    doc.m_view.m_nSaves = 0;
    ASSERT_TRUE(doc.ReplayRedo(&doc.m_view));
    EXPECT_EQ(doc.m_view.m_nMode, 0);
    EXPECT_EQ(doc.m_view.m_pEdited, nullptr);
    EXPECT_EQ(doc.m_view.m_nSaves, 1);
    EXPECT_EQ(sheet->m_NameTemplate.GetChildren(), templateParts);
    EXPECT_EQ(sheet->m_NameLayer.GetChildren(), copies);
    EXPECT_EQ(TextOf(&sheet->m_NameTemplate), "Z" + original);
}

TEST_F(NameFieldEditTest, EnteringAndLeavingAreReplayedOnTheView) {
    // The old mode in the record is what undo restores, while redo sets the mode the operation
    // leads to. Entering from mode 0 gives 0 on undo and 4 on redo; leaving from mode 4 gives 4,
    // then 0.
    struct Case {
        int op;
        int oldMode;
        int undoMode, redoMode;
        bool undoEdits, redoEdits;
    } cases[] = {
        {UndoOp::EnterNameField, 0, 0, 4, false, true},
        {UndoOp::LeaveNameField, 4, 4, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        CEditNode* ref = sheet->GetEditChild(0);
        auto* action = new CEditUndoList;
        action->AddRecord(c.op, edited, ref, c.oldMode, nullptr);
        doc.AddUndo(action);
        doc.m_view.m_nSaves = 0;
        ASSERT_TRUE(doc.ReplayUndo(&doc.m_view));
        EXPECT_EQ(doc.m_view.m_nMode, c.undoMode);
        EXPECT_EQ(doc.m_view.m_pEdited, c.undoEdits ? edited : nullptr);
        EXPECT_EQ(doc.m_view.m_pCaret, ref);
        ASSERT_TRUE(doc.ReplayRedo(&doc.m_view));
        EXPECT_EQ(doc.m_view.m_nMode, c.redoMode);
        EXPECT_EQ(doc.m_view.m_pEdited, c.redoEdits ? edited : nullptr);
        EXPECT_EQ(doc.m_view.m_nSaves, 1); // the caret kept while editing is refreshed once
    }
}
