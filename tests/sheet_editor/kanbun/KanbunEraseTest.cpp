// The erase commands of the kanbun context menu, their update handler, and their undo.
#include "model/edit/EditUndo.h"
#include "platform/afxwin/CmdTarget.h"
#include "sheet_editor/view/KanbunIds.h"
#include "tests/sheet_editor/kanbun/KanbunTestUtil.h"

namespace {

using kanbuntest::KanbunViewTest;

// The seven parts in order, "/" between them: opening bracket, main character, right kana, left
// kana, punctuation, return mark, closing bracket. Each "|" is the line break that ends a part and
// stays when the part is emptied.
const char kFull[] = "「|/学|/ビテ|/マナ|/○|/レ|/」|";
// The hyphenated form has no punctuation part and no closing bracket part, which are written "-".
// An empty part is "|".
const char kHyphen[] = "|/而|/シテ|/|/-/二|/-";

class KanbunEraseTest : public KanbunViewTest {
protected:
    void Command(UINT id) { view->SendMessage(WM_COMMAND, id); }
    void Undo() { view->SendMessage(WM_COMMAND, ID_VIEW_EDIT_UNDO); }
    BOOL Enabled(UINT id) { return AfxQueryCommandState(view, id).m_bEnabled; }
};

TEST_F(KanbunEraseTest, EachCommandEmptiesItsPartsAndUndoes) {
    struct Case {
        UINT id;
        const char* after;
        // The number of characters taken out, line breaks not counted. For the last case that is
        // 「, ビテ, マナ, ○, レ and 」: 1 + 2 + 2 + 1 + 1 + 1 = 8.
        int removed;
    } cases[] = {
        {ID_VIEW_ERASE_KANA_RIGHT, "「|/学|/|/マナ|/○|/レ|/」|", 2},
        {ID_VIEW_ERASE_KANA_LEFT, "「|/学|/ビテ|/|/○|/レ|/」|", 2},
        {ID_VIEW_ERASE_KANA_RETURN, "「|/学|/|/|/○|/|/」|", 5},
        {ID_VIEW_ERASE_PUNCT, "「|/学|/ビテ|/マナ|/|/レ|/」|", 1},
        {ID_VIEW_ERASE_RETURN, "「|/学|/ビテ|/マナ|/○|/|/」|", 1},
        {ID_VIEW_ERASE_BRACKETS, "|/学|/ビテ|/マナ|/○|/レ|/|", 2},
        {ID_VIEW_ERASE_ALL_KUNTEN, "|/学|/|/|/|/|/|", 8},
    };
    OpenBlocks();
    // All cases share one sheet, so each relies on the undo of the one before; the assertion on
    // kFull stops the test if a block was not fully restored.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CEditKan* block = Block(0);
        ASSERT_EQ(Parts(block), kFull);
        CEditNode* after = static_cast<CEditNode*>(block->GetNextSibling());
        PutCaret(block);
        // Kept to prove that the command added a new group and that the counts below are not read
        // from an older one.
        CEditUndoList* before = NewestAction();
        Command(c.id);
        EXPECT_EQ(Parts(block), c.after);
        CEditUndoList* group = NewestAction();
        ASSERT_NE(group, before);
        ASSERT_EQ(group->GetCount(), c.removed);
        for (int i = 0; i < group->GetCount(); ++i) {
            EXPECT_EQ(group->GetAt(i)->m_nOperation, UndoOp::RemovedAt);
            // Characters leave from the front of their part: once ビ is removed at 0, テ has moved
            // up to 0 and is removed there too.
            EXPECT_EQ(group->GetAt(i)->m_nIndex, 0);
            EXPECT_EQ(group->GetAt(i)->m_pRef, after);
        }
        EXPECT_EQ(view->GetCaret().m_pNode, after);
        EXPECT_TRUE(doc->IsModified());
        Undo();
        EXPECT_EQ(Parts(block), kFull);
    }
}

TEST_F(KanbunEraseTest, EraseAllGivesAHyphenatedBlockItsStandardFormAndOneUndoRestores) {
    OpenBlocks();
    CEditKan* block = Block(1);
    // Frame mode 1 is the hyphenated form and 0 the standard one.
    ASSERT_EQ(block->m_nFrameMode, 1);
    ASSERT_EQ(Parts(block), kHyphen);
    PutCaret(block);
    Command(ID_VIEW_ERASE_ALL_KUNTEN);
    EXPECT_EQ(block->m_nFrameMode, 0);
    // Parts 4 and 6, missing before, now exist and are empty, each with its own line break.
    EXPECT_EQ(Parts(block), "|/而|/|/|/|/|/|");
    // The new parts stay locked as the block is.
    EXPECT_FALSE(block->GetPart4()->GetFirstLeafStop()->IsCaretStop());
    EXPECT_FALSE(block->GetPart6()->GetFirstLeafStop()->IsCaretStop());
    Undo();
    EXPECT_EQ(block->m_nFrameMode, 1);
    // The change of form and the erased marks come back together with the single undo.
    EXPECT_EQ(Parts(block), kHyphen);
}

TEST_F(KanbunEraseTest, EmptyPartsRecordNothingButTheSheetIsModified) {
    OpenBlocks();
    CEditKan* block = Block(3);
    PutCaret(block);
    // Cleared first, so that the flag found set below can only come from the command.
    doc->SetModifiedFlag(FALSE);
    const int before = UndoCount();
    Command(ID_VIEW_ERASE_ALL_KUNTEN);
    EXPECT_EQ(UndoCount(), before);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(Parts(block), "|/習|/|/|/|/|/|");
}

TEST_F(KanbunEraseTest, ASelectionChangesOnlyItsBlocksAndTheCaretEndsAfterIt) {
    OpenBlocks();
    CEditKan* first = Block(0);
    CEditKan* hyphen = Block(1);
    CEditKan* third = Block(2);
    // From the first block to the third: the first, the plain text and the hyphenated block.
    view->GetCaret().m_pAnchor = first;
    // The selection stops before the node at the caret, so the third block is not part of it and
    // keeps its ニ.
    view->SetCaretNode(third);
    Command(ID_VIEW_ERASE_KANA_RIGHT);
    EXPECT_EQ(Parts(first), "「|/学|/|/マナ|/○|/レ|/」|");
    EXPECT_EQ(Parts(hyphen), "|/而|/|/|/-/二|/-");
    EXPECT_EQ(Parts(third), "|/時|/ニ|/|/|/一|/|");
    EXPECT_EQ(Text(Paragraph()).find("子曰") != std::string::npos, true);
    EXPECT_EQ(view->GetCaret().m_pNode, third);
    EXPECT_EQ(view->GetCaret().m_pAnchor, nullptr);
    // ビテ and シテ make four removals, and both blocks share one group, so one undo would cover the
    // whole selection.
    EXPECT_EQ(NewestAction()->GetCount(), 4);
}

TEST_F(KanbunEraseTest, TheCommandsNeedABlockAtTheCaretOrAtTheSelectionsStart) {
    OpenBlocks();
    CEditKan* block = Block(0);
    CEditNode* plain = FindChar(u"子");
    ASSERT_NE(plain, nullptr);
    struct Case {
        const char* name;
        CEditNode* anchor;
        CEditNode* caret;
        BOOL enabled;
    } cases[] = {
        {"caret on a block", nullptr, block, TRUE},
        {"caret inside a block", nullptr, block->GetPart1()->GetEditChild(0), TRUE},
        {"caret on plain text", nullptr, plain, FALSE},
        {"selection from a block", block, Block(1), TRUE},
        {"selection from plain text", plain, Block(1), FALSE},
        {"no caret", nullptr, nullptr, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->GetCaret().m_pAnchor = c.anchor;
        view->SetCaretNode(c.caret);
        // The loop needs the erase ids to be consecutive, with the right kana first and the
        // command for all marks last.
        for (UINT id = ID_VIEW_ERASE_KANA_RIGHT; id <= ID_VIEW_ERASE_ALL_KUNTEN; ++id)
            EXPECT_EQ(Enabled(id), c.enabled) << id;
    }
}

} // namespace
