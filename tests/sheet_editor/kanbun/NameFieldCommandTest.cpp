// The name-field command: into name-field editing on the field the mouse chose, out of it as a
// click outside does, and undo and redo of both.
#include "model/edit/EditUndo.h"
#include "sheet_editor/view/KanbunIds.h"
#include "tests/sheet_editor/kanbun/KanbunTestUtil.h"

namespace {

using kanbuntest::KanbunViewTest;

// Drives the name-field command through WM_COMMAND, as a menu would, and checks the view's edit
// mode, the chosen field and the undo records. The tests set m_pEditedNameField directly in place
// of a mouse click. The same command enters the editing from text mode and leaves it when already
// there, so the order of the calls decides what each one does.
class NameFieldCommandTest : public KanbunViewTest {
protected:
    void Command(UINT id) { view->SendMessage(WM_COMMAND, id); }
};

TEST_F(NameFieldCommandTest, TogglesAndUndoes) {
    OpenWindow();
    Open(2, true);
    ASSERT_EQ(Sheet()->m_NameLayer.GetChildCount(), 1);
    CEditNode* field = Sheet()->m_NameLayer.GetEditChild(0);
    // Taken before the command, since the entry record has to hold this caret node as its m_pRef.
    CEditNode* caret = view->GetCaret().m_pNode;
    view->m_pEditedNameField = field;
    // Cleared so that the later check shows that entering the mode does not mark the document as
    // modified.
    doc->SetModifiedFlag(FALSE);

    Command(ID_VIEW_EDIT_NAME_FIELD);
    EXPECT_EQ(view->GetEditMode(), VIEW_MODE_NAME_FIELD);
    CEditUndoList* entered = NewestAction();
    ASSERT_EQ(entered->GetCount(), 1);
    EXPECT_EQ(entered->GetAt(0)->m_nOperation, UndoOp::EnterNameField);
    EXPECT_EQ(entered->GetAt(0)->m_pNode, field);
    EXPECT_EQ(entered->GetAt(0)->m_pRef, caret);
    EXPECT_EQ(entered->GetAt(0)->m_nOldValue, VIEW_MODE_TEXT);
    EXPECT_FALSE(doc->IsModified());

    Command(ID_VIEW_EDIT_NAME_FIELD);
    EXPECT_EQ(view->GetEditMode(), VIEW_MODE_TEXT);
    EXPECT_EQ(view->m_pEditedNameField, nullptr);
    EXPECT_EQ(NewestAction()->GetAt(0)->m_nOperation, UndoOp::LeaveNameField);

    // Undo right after leaving is back in the editing, on the same field.
    view->SendMessage(WM_COMMAND, ID_VIEW_EDIT_UNDO);
    EXPECT_EQ(view->GetEditMode(), VIEW_MODE_NAME_FIELD);
    EXPECT_EQ(view->m_pEditedNameField, field);
    EXPECT_EQ(Sheet()->m_NameLayer.GetEditChild(0), field);
    // The second undo takes back the entry itself, so one redo enters again on the same field.
    view->SendMessage(WM_COMMAND, ID_VIEW_EDIT_UNDO);
    EXPECT_EQ(view->GetEditMode(), VIEW_MODE_TEXT);
    view->SendMessage(WM_COMMAND, ID_VIEW_EDIT_REDO);
    EXPECT_EQ(view->GetEditMode(), VIEW_MODE_NAME_FIELD);
    EXPECT_EQ(view->m_pEditedNameField, field);
}

TEST_F(NameFieldCommandTest, WithoutAChosenFieldNothingHappens) {
    OpenWindow();
    Open(1, true);
    view->m_pEditedNameField = nullptr;
    // Comparing the counts shows that a refused command leaves no empty undo action behind.
    const int before = UndoCount();
    Command(ID_VIEW_EDIT_NAME_FIELD);
    EXPECT_EQ(view->GetEditMode(), VIEW_MODE_TEXT);
    EXPECT_EQ(UndoCount(), before);
}

} // namespace
