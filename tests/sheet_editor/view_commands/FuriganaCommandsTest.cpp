// Adding and deleting furigana through the view: exactly the selected plain characters become
// the base, whatever was passed over stays, and groups dissolve back into their characters.
#include "model/edit/EditChar.h"
#include "model/textparts/EditRuby.h"
#include "sheet_editor/view/ViewCommandIds.h"
#include "tests/sheet_editor/view_commands/CommandTest.h"

namespace {

using commandtest::CommandTest;

// One formula as markup. The paragraph dumps show it just as "<math>", so its content never
// matters to the expected strings.
const char16_t kFraction[] = u"<mfrac><mi>x</mi><mn>2</mn></mfrac>";

class FuriganaCommandsTest : public CommandTest {
protected:
    // Walks the direct children of the paragraph and counts n down at each group: the type test
    // comes first in the condition, so other nodes leave n alone. Ruby(1) passes the first group
    // and returns the second; with too few groups the result is null.
    CEditRuby* Ruby(int n = 0) {
        CEditNode* p = Paragraph();
        for (int i = 0; i < p->GetChildCount(); ++i)
            if (NodeTypeOf(p->GetEditChild(i)) == NodeCode::EditRuby && n-- == 0)
                return static_cast<CEditRuby*>(p->GetEditChild(i));
        return nullptr;
    }
};

// A selection runs up to its end node without taking it in, so "あ" to "う" gives the base "あい". In
// the dump "<ruby:あい||>" the first bar closes the base and the second is the row end of the still
// empty reading.
TEST_F(FuriganaCommandsTest, TwoSelectedCharactersBecomeABaseWithAnEmptyReading) {
    OpenText([](printsample::CPartWriter& w) { w.Text(u"あいう"); });
    EXPECT_FALSE(State(ID_FURIGANA_ADD).m_bEnabled);
    Select(FindChar(u"あ"), FindChar(u"う"));
    EXPECT_TRUE(State(ID_FURIGANA_ADD).m_bEnabled);
    // Cleared here so that the check after the command shows that the command itself marks the
    // document.
    doc->SetModifiedFlag(FALSE);
    Command(ID_FURIGANA_ADD);
    EXPECT_EQ(Children(Paragraph()), "<ruby:あい||>う|");
    CEditRuby* ruby = Ruby();
    ASSERT_NE(ruby, nullptr);
    ASSERT_NE(ruby->GetReading(), nullptr);
    CEditNode* reading = ruby->GetReading();
    EXPECT_EQ(view->GetCaret().m_pNode, reading->GetEditChild(0)); // the reading is typed at once
    EXPECT_EQ(view->GetCaret().m_pAnchor, nullptr);
    // The default height is read from a freshly built node instead of being written as a number,
    // so the test holds if that default changes. The reading and its row end must each be half of
    // their own default.
    const LONG fresh = CEditRubyText().m_Layout.lf.lfHeight;
    EXPECT_EQ(reading->m_Layout.lf.lfHeight, fresh / 2);
    EXPECT_EQ(reading->GetEditChild(0)->m_Layout.lf.lfHeight, CEditCR().m_Layout.lf.lfHeight / 2);
    EXPECT_TRUE(doc->IsModified());
    Command(ID_VIEW_EDIT_UNDO);
    EXPECT_EQ(Children(Paragraph()), "あいう|");
    Command(ID_VIEW_EDIT_REDO);
    EXPECT_EQ(Children(Paragraph()), "<ruby:あい||>う|");
}

TEST_F(FuriganaCommandsTest, WhatIsPassedOverStaysAndOnlyTheCopiedCharactersGo) {
    struct Case {
        const char* name;
        std::function<void(printsample::CPartWriter&)> text;
        const char16_t *from, *to; // the selection: from the first up to the second
        const char* after;
    } cases[] = {
        {"formula first",
         [](printsample::CPartWriter& w) { w.Text(u"あ").Formula(kFraction).Text(u"かきく"); }, u"か", u"|",
         "あ<math><ruby:かきく||>|"},
        {"formula between",
         [](printsample::CPartWriter& w) { w.Text(u"あ").Formula(kFraction).Text(u"いうえ"); }, u"あ", u"え",
         "<ruby:あいう||><math>え|"},
        {"kanbun between",
         [](printsample::CPartWriter& w) {
             // The kanbun node shows as "<?>" in the dump. Its characters are not plain ones, so
             // the base becomes "あい" and the node ends up behind the new group.
             w.Text(u"あ").Kanbun(false, u"学", u"マナ", u"", u"レ").Text(u"いう");
         },
         u"あ", u"う", "<ruby:あい||><?>う|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenText(c.text);
        const std::string before = Children(Paragraph());
        CEditNode* first = FindChar(c.from);
        // "|": up to the paragraph's end; the selection starts before the formula for the first case.
        CEditNode* last =
            c.to[0] == u'|' ? Paragraph()->GetEditChild(Paragraph()->GetChildCount() - 1) : FindChar(c.to);
        // The table names "か" as the start, but this case must begin one node earlier, on the
        // formula, to show that a selection may open with something that is passed over.
        if (std::string(c.name) == "formula first") first = Find(NodeCode::EditMath);
        Select(first, last);
        Command(ID_FURIGANA_ADD);
        EXPECT_EQ(Children(Paragraph()), c.after);
        Command(ID_VIEW_EDIT_UNDO);
        EXPECT_EQ(Children(Paragraph()), before);
        CloseWindow();
    }
}

// The selection holds just the formula, because "い" is its excluded end. The command therefore
// finds no base, and it must leave neither an undo action nor a modified flag behind.
TEST_F(FuriganaCommandsTest, ASelectionWithoutPlainCharactersChangesNothing) {
    OpenText([](printsample::CPartWriter& w) { w.Text(u"あ").Formula(kFraction).Text(u"い"); });
    Select(Find(NodeCode::EditMath), FindChar(u"い"));
    doc->SetModifiedFlag(FALSE);
    Command(ID_FURIGANA_ADD);
    EXPECT_EQ(Children(Paragraph()), "あ<math>い|");
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(FuriganaCommandsTest, DeletingAtTheCaretDissolvesItsGroup) {
    OpenText([](printsample::CPartWriter& w) { w.Text(u"あ").Ruby(u"計算", u"けいさん").Text(u"い"); });
    PutCaret(FindChar(u"あ"));
    EXPECT_FALSE(State(ID_FURIGANA_DELETE).m_bEnabled);
    CEditNode* reading = Ruby()->GetReading();
    // The search is limited to the reading's subtree. A caret in the reading counts as being in
    // the group, while the one before "あ" did not.
    PutCaret(FindChar(u"さ", reading));
    EXPECT_TRUE(State(ID_FURIGANA_DELETE).m_bEnabled);
    Command(ID_FURIGANA_DELETE);
    EXPECT_EQ(Children(Paragraph()), "あ計算い|");
    EXPECT_EQ(view->GetCaret().m_pNode, FindChar(u"い")); // after the restored characters
    Command(ID_VIEW_EDIT_UNDO);
    EXPECT_EQ(Children(Paragraph()), "あ<ruby:計算|けいさん|>い|");
}

// The selection covers group, plain "と", group; both groups dissolve in a single action, so one
// undo must bring back both readings.
TEST_F(FuriganaCommandsTest, DeletingASelectionDissolvesEveryGroupInIt) {
    OpenText([](printsample::CPartWriter& w) {
        w.Ruby(u"計算", u"けいさん").Text(u"と").Ruby(u"問題", u"もんだい").Text(u"。");
    });
    Select(Ruby(0), FindChar(u"。"));
    EXPECT_TRUE(State(ID_FURIGANA_DELETE).m_bEnabled); // the anchor is a group
    Command(ID_FURIGANA_DELETE);
    EXPECT_EQ(Children(Paragraph()), "計算と問題。|");
    EXPECT_EQ(view->GetCaret().m_pAnchor, nullptr);
    EXPECT_EQ(UndoCount(), 1);
    Command(ID_VIEW_EDIT_UNDO);
    EXPECT_EQ(Children(Paragraph()), "<ruby:計算|けいさん|>と<ruby:問題|もんだい|>。|");
}

} // namespace
