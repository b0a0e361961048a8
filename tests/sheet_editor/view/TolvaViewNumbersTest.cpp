// Page breaks, underline serial numbers and question numbers in the sheet view: where they go,
// what their settings dialogs show and give, the application's numbering defaults, the update
// states and the history.
#include "gui/NumberingSettingsDlg.h"
#include "model/sheet/EditMonno.h"
#include "model/textparts/EditKan.h"
#include "model/textparts/EditRuby.h"
#include "sheet_editor/view/NumberingDefaults.h"
#include "tests/sheet_editor/view/ViewCommandTest.h"
// After the imaging layer: the window layer's own picture constants would hide its names.
#include "tests/gui/DialogTestUtil.h"

namespace {

using printsample::CPartWriter;
using viewtest::PART;
using viewtest::ViewCommandTest;

using PageBreakTest = ViewCommandTest;

// Clicks a radio button on its round mark, where a person clicks it.
void ClickRadio(CWnd& dialog, int id) {
    QWidget* w = dialogtest::Item(dialog, id);
    // ASSERT_NE leaves this helper and not the calling test, so a missing button is reported with
    // its ID and the test carries on without the click.
    ASSERT_NE(w, nullptr) << id;
    // The point is 6 pixels in from the left edge and half way down, so a control 20 pixels high
    // is clicked at (6, 10). A click at the centre of a wide button could land away from its mark.
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(6, w->height() / 2));
}

// The radio of a number style in the format dialog's big and small columns.
int BigRadio(int style) {
    // Style 0 has an ID outside the row of the others, so it cannot be reached by adding:
    // BigRadio(0) is 1235 and BigRadio(5) is 3005.
    return style ? 3000 + style : 1235;
}
int SmallRadio(int style) {
    // The same split as in BigRadio(): SmallRadio(0) is 1242, SmallRadio(9) is 3109.
    return style ? 3100 + style : 1242;
}

// In an outline a paragraph reads "big.small.part:text|", so {1, 0, 3, A1} gives "1.0.3:A1|", and
// a page break shows as "break" in front of the paragraph it precedes. Each case runs insert,
// undo, redo, delete and undo on one sheet and compares the outline after each step.
TEST_F(PageBreakTest, APageBreakGoesBeforeTheCaretsParagraphAndGoesAgain) {
    struct Case {
        const char* caretIn;
        const char* after;
    } cases[] = {
        {"Q1", "break 1.0.1:Q1| 1.0.3:A1| 2.0.1:Q2|"},
        {"A1", "1.0.1:Q1| break 1.0.3:A1| 2.0.1:Q2|"},
        {"Q2", "1.0.1:Q1| 1.0.3:A1| break 2.0.1:Q2|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caretIn);
        OpenParts({{1, 0, 1, u"Q1"}, {1, 0, 3, u"A1"}, {2, 0, 1, u"Q2"}});
        const std::string before = Outline();
        CaretIn(c.caretIn);
        // The caret is compared by node address. A break put in front of the paragraph must leave
        // the caret on the same node and not just at a similar place.
        CEditNode* caret = view->GetCaret().m_pNode;
        EXPECT_TRUE(State(ID_INSERT_PAGE_BREAK).m_bEnabled);
        Command(ID_INSERT_PAGE_BREAK);
        EXPECT_EQ(Outline(), c.after);
        EXPECT_EQ(view->GetCaret().m_pNode, caret);
        // This pointer is used again after the undo and redo below, so the test relies on redo
        // putting the same break node back into the sheet and not a new one.
        CEditNode* pageBreak = Find(NodeCode::EditKaiPage);
        EXPECT_EQ(sheetdump::Utf8(pageBreak->GetEditChild(0)->GetText()), "----- 改ページ -----");
        Undo();
        EXPECT_EQ(Outline(), before);
        Redo();
        EXPECT_EQ(Outline(), c.after);
        // Deleting it moves the caret to the paragraph that followed it.
        PutCaret(pageBreak->GetEditChild(0));
        EXPECT_TRUE(State(ID_DELETE_PAGE_BREAK).m_bEnabled);
        // With the caret inside a page break only deleting is offered, so a second break cannot be
        // stacked on the first from there.
        EXPECT_FALSE(State(ID_INSERT_PAGE_BREAK).m_bEnabled);
        Command(ID_DELETE_PAGE_BREAK);
        EXPECT_EQ(Outline(), before);
        EXPECT_EQ(view->GetCaret().m_pNode, Part(c.caretIn)->GetEditChild(0));
        EXPECT_FALSE(State(ID_DELETE_PAGE_BREAK).m_bEnabled);
        Undo();
        EXPECT_EQ(Outline(), c.after);
        StartOver();
    }
}

// The usual caret target after a deletion is the following paragraph. Here the break is the
// sheet's last block, so the caret has to fall back to the block in front of it.
TEST_F(PageBreakTest, TheLastPageBreakGivesTheCaretToTheParagraphBefore) {
    // A part whose three numbers are 0 opens as a page break when its text is empty. With a text,
    // like the "note" further down, it opens as a text box and is outlined as "box:note|".
    OpenParts({{1, 0, 1, u"Q1"}, {0, 0, 0, u""}});
    PutCaret(Sheet()->GetEditChild(1)->GetEditChild(0));
    Command(ID_DELETE_PAGE_BREAK);
    EXPECT_EQ(Outline(), "1.0.1:Q1|");
    EXPECT_EQ(view->GetCaret().m_pNode->GetEditParent(), Part("Q1"));
    // A text box takes no page break before it.
    StartOver();
    OpenParts({{1, 0, 1, u"Q1"}, {0, 0, 0, u"note"}});
    CaretIn("note");
    EXPECT_FALSE(State(ID_INSERT_PAGE_BREAK).m_bEnabled);
    // The command is sent although its item is disabled: the handler has to refuse on its own and
    // cannot count on the update state having been asked.
    Command(ID_INSERT_PAGE_BREAK);
    EXPECT_EQ(Outline(), "1.0.1:Q1| box:note|");
}

// Fixture for underline numbers. The numbering defaults belong to the application and not to a
// sheet, and an accepted settings dialog changes them. They are therefore reset before and after
// each test; otherwise a test that expects style 1 with width 1 could start with the style 2 and
// width 3 chosen in another one.
class UnderlineNumberTest : public ViewCommandTest {
protected:
    void SetUp() override {
        ViewCommandTest::SetUp();
        GetUnderlineNumberDefaults().Reset();
    }
    void TearDown() override {
        GetUnderlineNumberDefaults().Reset();
        ViewCommandTest::TearDown();
    }
    CEditNode* Line() { return Paragraph(0); }
    // Gives a position in the form Select() takes: the index of a child node within its paragraph,
    // which need not equal the character's place in the text once furigana or kanbun nodes come
    // before it.
    int IndexOf(const std::u16string& c) { return FindChar(c)->GetIndexInParent(); }
    // "style kind width forced text" of a node's numbering and underline.
    static std::string Numbering(CEditNode* n) {
        // A plain node gives "0 0 0 -1 ", where -1 means that no start number is set and the blank
        // at the end stands before an empty label. Style 2 with underline kind 1 and width 3 gives
        // "2 1 3 -1 ".
        const CBangoAttr& b = n->m_BangoAttr;
        const CDecorationAttr& d = n->m_DecorationAttr;
        return std::to_string(b.m_type) + " " + std::to_string(d.m_underlineKind) + " " +
               std::to_string(d.m_underlineWidth) + " " + std::to_string(b.m_fixedNumber) + " " +
               sheetdump::Utf8(b.m_text);
    }
};

TEST_F(UnderlineNumberTest, InsertingNumbersTheSelectionWithTheDefaults) {
    OpenText([](CPartWriter& t) { t.Text(u"abcd").EndLine(); });
    // Both ends of a selection are included, so 1 to 2 covers "b" and "c" and leaves "a" and "d"
    // as the untouched neighbours checked below.
    Select(Line(), 1, 2);
    Command(ID_INSERT_UNDERLINE_NUMBER);
    for (const char16_t* c : {u"b", u"c"}) {
        CEditNode* n = FindChar(c);
        EXPECT_EQ(Numbering(n), "1 1 1 -1 ");
        EXPECT_EQ(n->m_BangoAttr.m_size, 176);
        // The face name is compared byte by byte and written as escapes, so the result does not
        // depend on the encoding this source is saved in.
        EXPECT_STREQ(n->m_BangoAttr.m_face, "\x82\x6c\x82\x72\x20\x82\x6f\x96\xbe\x92\xa9");
    }
    EXPECT_EQ(Numbering(FindChar(u"a")), "0 0 0 -1 ");
    EXPECT_EQ(Numbering(FindChar(u"d")), "0 0 0 -1 ");
    // A null anchor means that no selection is left; the command drops it once the numbers are in.
    EXPECT_EQ(view->GetCaret().m_pAnchor, nullptr);
    // Two nodes were changed, yet the history holds one action, so a single undo must clear both.
    // The assertion stops the test here because the undo and redo below make sense only with that
    // one action.
    ASSERT_EQ(UndoCount(), 1);
    Undo();
    EXPECT_EQ(Numbering(FindChar(u"b")), "0 0 0 -1 ");
    Redo();
    EXPECT_EQ(Numbering(FindChar(u"c")), "1 1 1 -1 ");
    // Releasing takes the underline with the number.
    Select(Line(), 0, 3);
    // The selection now runs over the whole "abcd", of which just "b" and "c" are numbered. A
    // mixed selection is enough to enable the release.
    EXPECT_TRUE(State(ID_RELEASE_UNDERLINE_NUMBER).m_bEnabled);
    Command(ID_RELEASE_UNDERLINE_NUMBER);
    EXPECT_EQ(Numbering(FindChar(u"b")), "0 0 0 -1 ");
    // The redone insertion is the first action and the release the second.
    EXPECT_EQ(UndoCount(), 2);
    Select(Line(), 0, 3);
    // With no numbered node left in the same range, there is nothing to release.
    EXPECT_FALSE(State(ID_RELEASE_UNDERLINE_NUMBER).m_bEnabled);
}

// A furigana or kanbun node keeps its underline in its shading attributes and not in the
// decoration that plain characters use. Code that reads or clears underlines has to look in the
// place that fits the node type.
TEST_F(UnderlineNumberTest, FuriganaAndKanbunTakeTheirOwnUnderlines) {
    OpenText([](CPartWriter& t) {
        t.Text(u"a")
            .Ruby(u"計算", u"けいさん")
            .Kanbun(false, u"学", u"ビテ", u"", u"レ")
            .Text(u"z")
            .EndLine();
    });
    // The end index is that of "z" itself, so the plain "a", the furigana word, the kanbun
    // character and "z" are numbered by one command.
    Select(Line(), 0, IndexOf(u"z"));
    Command(ID_INSERT_UNDERLINE_NUMBER);
    CEditNode* ruby = Find(NodeCode::EditRuby);
    CEditNode* kan = Find(NodeCode::EditKan);
    EXPECT_EQ(ruby->m_BangoAttr.m_type, 1);
    // For furigana the line is kept on the "after" side of the shading, while the node's own
    // decoration stays at 0.
    EXPECT_EQ(ruby->m_ShadingAttr.m_afterKind, 1);
    EXPECT_EQ(ruby->m_DecorationAttr.m_underlineKind, 0);
    CEditNode* base = static_cast<CEditRuby*>(ruby)->GetBase();
    for (int i = 0; i < base->GetChildCount(); ++i) {
        // The characters of the base text are underlined one by one, but their number type stays
        // 0: the number belongs to the furigana node as a whole, so the characters inside must not
        // carry further ones.
        EXPECT_EQ(base->GetEditChild(i)->m_DecorationAttr.m_underlineKind, 1);
        EXPECT_EQ(base->GetEditChild(i)->m_BangoAttr.m_type, 0);
    }
    EXPECT_EQ(kan->m_BangoAttr.m_type, 1);
    // Kanbun uses the "before" side, the opposite of furigana, with the default kind 1 and width
    // 1.
    EXPECT_EQ(kan->m_ShadingAttr.m_beforeKind, 1);
    EXPECT_EQ(kan->m_ShadingAttr.m_beforeWidth, 1);
}

TEST_F(UnderlineNumberTest, WhereNumbersMayBeInserted) {
    OpenText([](CPartWriter& t) { t.Text(u"ab").EndLine().Text(u"cd").EndLine(); });
    // The index of the first line break is searched for and not assumed. The loop has no upper
    // bound and relies on EndLine() having put a break into the paragraph.
    int lineBreak = 0;
    while (!(NodeTypeOf(Line()->GetEditChild(lineBreak)) & NodeBits::LineBreak)) ++lineBreak;
    // Both lines lie in one paragraph. In the last case the selection starts on the break and ends
    // on the node after it, so the break is no longer the end of the selection, and that alone
    // forbids numbering.
    struct Case {
        const char* name;
        int first, last;
        bool enabled;
    } cases[] = {
        {"plain", 0, 1, true},
        {"one node", 1, 1, true},
        {"ending with a line's line break", 0, lineBreak, true},
        {"a line break inside", lineBreak, lineBreak + 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select(Line(), c.first, c.last);
        // m_bEnabled is compared with TRUE and FALSE and not tested for truth, so that the same
        // line can expect either state.
        EXPECT_EQ(State(ID_INSERT_UNDERLINE_NUMBER).m_bEnabled, c.enabled ? TRUE : FALSE);
        EXPECT_EQ(State(ID_UNDERLINE_NUMBER_SETTINGS).m_bEnabled, c.enabled ? TRUE : FALSE);
        // The menu's own item stays enabled in each of the four cases, even where the settings
        // command is not.
        EXPECT_TRUE(State(ID_UNDERLINE_NUMBER_SETTINGS_MENU).m_bEnabled);
    }
    // The line break that ends the selection keeps its own format.
    Select(Line(), 0, lineBreak);
    Command(ID_INSERT_UNDERLINE_NUMBER);
    EXPECT_EQ(Numbering(FindChar(u"b")), "1 1 1 -1 ");
    EXPECT_EQ(Numbering(Line()->GetEditChild(lineBreak)), "0 0 0 -1 ");
    // Without a selection nothing may be numbered.
    PutCaret(Line()->GetEditChild(1));
    EXPECT_FALSE(State(ID_INSERT_UNDERLINE_NUMBER).m_bEnabled);
    const int actions = UndoCount();
    // Nothing is selected, so the command must leave the history as long as it was. The count is
    // compared with the one taken before because the numbering above has already added an action.
    Command(ID_INSERT_UNDERLINE_NUMBER);
    EXPECT_EQ(UndoCount(), actions);
}

// Two places that look like ordinary text but refuse numbers: a text box, and the content of an
// answer inside a question's paragraph. In both, the state is disabled and the command sent anyway
// changes nothing.
TEST_F(UnderlineNumberTest, TextBoxesAndAnswersTakeNoNumbers) {
    OpenParts({{1, 0, 1, u"ab"}, {0, 0, 0, u"cd"}});
    Select(Part("cd"), 0, 1);
    EXPECT_FALSE(State(ID_INSERT_UNDERLINE_NUMBER).m_bEnabled);
    Command(ID_INSERT_UNDERLINE_NUMBER);
    EXPECT_EQ(FindChar(u"c")->m_BangoAttr.m_type, 0);
    StartOver();
    OpenText([](CPartWriter& t) { t.Text(u"a").Answer([](CPartWriter& a) { a.Text(u"xyz"); }).EndLine(); });
    CEditNode* x = FindChar(u"x");
    // The characters of an answer have the answer's content as parent and not the paragraph, so
    // the selection is made in the parent of "x".
    Select(x->GetEditParent(), 0, 1);
    EXPECT_FALSE(State(ID_INSERT_UNDERLINE_NUMBER).m_bEnabled);
    Command(ID_INSERT_UNDERLINE_NUMBER);
    EXPECT_EQ(x->m_BangoAttr.m_type, 0);
    EXPECT_EQ(UndoCount(), 0);
}

TEST_F(UnderlineNumberTest, FormulasTakeNoNumbers) {
    OpenText([](CPartWriter& t) { t.Text(u"ab").Formula(u"<mi>x</mi><mi>y</mi>").EndLine(); });
    CEditNode* x = FindChar(u"x");
    // First and last index are the same, which selects the single node "x" inside the formula. A
    // one-node selection is allowed in plain text, so the refusal comes from the formula and not
    // from the length.
    Select(x->GetEditParent(), x->GetIndexInParent(), x->GetIndexInParent());
    EXPECT_FALSE(State(ID_INSERT_UNDERLINE_NUMBER).m_bEnabled);
    Command(ID_INSERT_UNDERLINE_NUMBER);
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_EQ(x->m_BangoAttr.m_type, 0);
}

TEST_F(UnderlineNumberTest, SettingsOnPlainTextShowTheDefaultsAndKeepTheChoice) {
    OpenText([](CPartWriter& t) { t.Text(u"abcd").EndLine(); });
    Select(Line(), 0, 1);
    // The script has to be queued before the call that opens the dialog, since that call returns
    // only when the dialog is closed. The lambda works on the open dialog, and IDOK is the result
    // it then closes with.
    ui.AnswerModal(IDOK, [](CWnd& d) {
        dialogtest::Settle(d);
        auto& dialog = dynamic_cast<CNumberingSettingsDlg&>(d);
        // Text without numbers opens the dialog restricted: the custom label, radio 1224, cannot
        // be chosen until the text is numbered. Radio 1219 is style 1, the default after a reset.
        EXPECT_TRUE(dialog.m_bRestricted);
        EXPECT_FALSE(dialogtest::Enabled(d, 1224));
        EXPECT_TRUE(dialogtest::Checked(d, 1219));
        EXPECT_EQ(static_cast<CComboBox*>(d.GetDlgItem(1218))->GetCurSel(), 0);
        EXPECT_EQ(dialogtest::Text(d, 1232), "5");
        // The thick line and bracketed digits.
        dialogtest::Pick(d, 1218, 2);
        ClickRadio(d, 1220);
    });
    EXPECT_EQ(view->UnderlineNumberSettings(), IDOK);
    // Entry 2 of the line list stands for kind 1 with width 3, and radio 1220 is style 2, which
    // together give "2 1 3". The "c" outside the selection stays plain.
    EXPECT_EQ(Numbering(FindChar(u"a")), "2 1 3 -1 ");
    EXPECT_EQ(Numbering(FindChar(u"c")), "0 0 0 -1 ");
    const UNDERLINE_NUMBER_DEFAULTS& defaults = GetUnderlineNumberDefaults();
    EXPECT_EQ(defaults.format.m_type, 2);
    // The chosen look becomes the default, but the start number in the defaults stays at -1, so
    // later numbers are not pinned to a fixed value.
    EXPECT_EQ(defaults.format.m_fixedNumber, -1);
    EXPECT_EQ(defaults.decoration.m_underlineKind, 1);
    EXPECT_EQ(defaults.decoration.m_underlineWidth, 3);
    // The next numbers without the dialog take the new defaults.
    Select(Line(), 2, 3);
    Command(ID_INSERT_UNDERLINE_NUMBER);
    EXPECT_EQ(Numbering(FindChar(u"d")), "2 1 3 -1 ");
}

TEST_F(UnderlineNumberTest, SettingsOnNumberedTextShowItsNumbering) {
    // The line list is not ordered by kind: kind 3 is at position 4 and kind 4 at position 3, and
    // kind 1 with width 3 has position 2 of its own. The dialog therefore has to look up kind and
    // width together.
    struct Case {
        int kind, width; // the underline of the numbered text
        int style;
        int position; // shown in the line list
    } cases[] = {{3, 1, 3, 4}, {4, 1, 4, 3}, {1, 3, 1, 2}, {2, 1, 2, 1}, {7, 1, 5, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        OpenText([](CPartWriter& t) { t.Text(u"abcd").EndLine(); });
        // The numbering on the selection's last node: the first has none.
        CEditNode* b = FindChar(u"b");
        // The attributes are set directly on the node and not by a command, so the history is
        // still empty and the count of 0 after cancelling speaks for the dialog alone.
        b->m_BangoAttr.m_type = c.style;
        b->m_BangoAttr.m_fixedNumber = 3;
        b->m_DecorationAttr.m_underlineKind = c.kind;
        b->m_DecorationAttr.m_underlineWidth = c.width;
        Select(Line(), 0, 1);
        ui.AnswerModal(IDCANCEL, [&](CWnd& d) {
            auto& dialog = dynamic_cast<CNumberingSettingsDlg&>(d);
            EXPECT_FALSE(dialog.m_bRestricted);
            EXPECT_EQ(static_cast<CComboBox*>(d.GetDlgItem(1218))->GetCurSel(), c.position);
            // The style radios have consecutive IDs from 1219 on: style 3 is 1219 + 3 - 1 = 1221.
            EXPECT_TRUE(dialogtest::Checked(d, 1219 + c.style - 1));
            EXPECT_EQ(dialog.m_nStartNumber, 3);
        });
        // Cancelling changes nothing.
        EXPECT_EQ(view->UnderlineNumberSettings(), IDCANCEL);
        EXPECT_EQ(Numbering(FindChar(u"a")), "0 0 0 -1 ");
        EXPECT_EQ(UndoCount(), 0);
        StartOver();
    }
}

TEST_F(UnderlineNumberTest, ACustomLabelAndAStartStayWithTheirText) {
    OpenText([](CPartWriter& t) { t.Text(u"abcd").EndLine(); });
    // One numbered node in the selection is enough to open the dialog unrestricted. Without this
    // line radio 1224 would be disabled and the click on it below would do nothing.
    FindChar(u"a")->m_BangoAttr.m_type = 1;
    Select(Line(), 0, 1);
    ui.AnswerModal(IDOK, [](CWnd& d) {
        dialogtest::Settle(d);
        ClickRadio(d, 1224);
        dialogtest::Type(d, 1225, "注");
    });
    EXPECT_EQ(view->UnderlineNumberSettings(), IDOK);
    // The custom label is style 6, matching its radio: 1219 + 6 - 1 = 1224. The typed label is
    // stored on both selected nodes.
    EXPECT_EQ(Numbering(FindChar(u"a")), "6 1 1 -1 注");
    EXPECT_EQ(Numbering(FindChar(u"b")), "6 1 1 -1 注");
    // The custom label is no default.
    EXPECT_EQ(GetUnderlineNumberDefaults().format.m_type, 1);
    EXPECT_EQ(sheetdump::Utf8(GetUnderlineNumberDefaults().format.m_text), "");
    // A start number goes to the selection, never to the defaults.
    Select(Line(), 0, 1);
    ui.AnswerModal(IDOK, [](CWnd& d) {
        dialogtest::Settle(d);
        ClickRadio(d, 1219);
        dialogtest::Pick(d, 1226, 3);
    });
    EXPECT_EQ(view->UnderlineNumberSettings(), IDOK);
    // Going back to style 1 also empties the label, and entry 3 of the start list arrives as the
    // fixed number 3.
    EXPECT_EQ(Numbering(FindChar(u"a")), "1 1 1 3 ");
    EXPECT_EQ(GetUnderlineNumberDefaults().format.m_fixedNumber, -1);
    Select(Line(), 2, 3);
    // "c" and "d" are numbered from the defaults and get -1, which shows that the start 3 chosen
    // for "ab" did not leak into them.
    Command(ID_INSERT_UNDERLINE_NUMBER);
    EXPECT_EQ(Numbering(FindChar(u"c")), "1 1 1 -1 ");
}

class QuestionNumberTest : public ViewCommandTest {
protected:
    void OpenTwo(bool vertical = false) {
        OpenParts({{1, 0, 1, u"Q1"}, {1, 1, 1, u"Q1-1"}, {2, 0, 1, u"Q2"}, {2, 1, 1, u"Q2-1"}}, vertical);
    }
    // The first number node of the paragraph.
    CEditNumberBase* Number(const std::string& text) {
        // The paragraph is looked up by its text, and a number node adds nothing to that text, so
        // "Q1" still finds it after a number is inserted. The result is null both for an unknown
        // text and for a paragraph without a number.
        CEditNode* p = Part(text);
        for (int i = 0; p && i < p->GetChildCount(); ++i)
            if (NodeTypeOf(p->GetEditChild(i)) & NodeBits::QuestionNumber)
                return static_cast<CEditNumberBase*>(p->GetEditChild(i));
        return nullptr;
    }
};

TEST_F(QuestionNumberTest, TheFirstNumberTakesTheDirectionsStyleAndTheNextOnesCopyIt) {
    // Without an earlier number the style follows the writing direction: 0 and 1 for big and small
    // in a horizontal sheet, 2 and 3 in a vertical one.
    struct Case {
        bool vertical;
        int bigStyle, smallStyle;
    } cases[] = {{false, 0, 1}, {true, 2, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vertical);
        OpenTwo(c.vertical);
        CaretIn("Q1");
        CEditNode* caret = view->GetCaret().m_pNode;
        Command(ID_INSERT_BIG_NUMBER);
        ASSERT_NE(Number("Q1"), nullptr);
        EXPECT_EQ(NodeTypeOf(Number("Q1")), NodeCode::EditDmonno);
        EXPECT_EQ(Number("Q1")->m_nStyle, c.bigStyle);
        // The caret stays after the new number.
        EXPECT_EQ(view->GetCaret().m_pNode, caret);
        // The number is inserted in front of the caret's node, so the caret keeps its node and
        // gains the number as previous sibling.
        EXPECT_EQ(caret->GetPrevSibling(), Number("Q1"));
        CaretIn("Q1-1");
        Command(ID_INSERT_SMALL_NUMBER);
        EXPECT_EQ(NodeTypeOf(Number("Q1-1")), NodeCode::EditMonno);
        EXPECT_EQ(Number("Q1-1")->m_nStyle, c.smallStyle);
        // A second number copies the first.
        Number("Q1")->m_nStyle = 4;
        CaretIn("Q2");
        Command(ID_INSERT_BIG_NUMBER);
        // Style 4 was set by hand because it is neither direction's default (0 or 2); a new number
        // that had ignored the first one would be noticed.
        EXPECT_EQ(Number("Q2")->m_nStyle, 4);
        // Two big numbers and one small one make three actions. The style set directly on the
        // first number is not in the history.
        EXPECT_EQ(UndoCount(), 3);
        Undo();
        EXPECT_EQ(Number("Q2"), nullptr);
        Redo();
        EXPECT_NE(Number("Q2"), nullptr);
        StartOver();
    }
}

TEST_F(QuestionNumberTest, EachNumberBelongsToItsKindOfParagraph) {
    OpenParts({{1, 0, 1, u"Q1"}, {1, 1, 1, u"Q1-1"}, {0, 0, 0, u"note"}});
    const viewtest::ENABLED_CASE cases[] = {
        {"Q1", ID_INSERT_BIG_NUMBER, true},    {"Q1", ID_INSERT_SMALL_NUMBER, false},
        {"Q1-1", ID_INSERT_BIG_NUMBER, false}, {"Q1-1", ID_INSERT_SMALL_NUMBER, true},
        {"note", ID_INSERT_BIG_NUMBER, false}, {"note", ID_INSERT_SMALL_NUMBER, false},
    };
    // Counts over the three paragraphs together, so a number that lands in the wrong one would be
    // noticed too.
    auto numbers = [&]() {
        int n = 0;
        for (const char* p : {"Q1", "Q1-1", "note"})
            for (int i = 0; i < Part(p)->GetChildCount(); ++i)
                if (NodeTypeOf(Part(p)->GetEditChild(i)) & NodeBits::QuestionNumber) ++n;
        return n;
    };
    ExpectEnabled({std::begin(cases), std::end(cases)});
    // A command where its item is disabled does nothing.
    for (const viewtest::ENABLED_CASE& c : cases) {
        SCOPED_TRACE(std::string(c.caretIn) + " " + std::to_string(c.id));
        CaretIn(c.caretIn);
        const int before = numbers();
        Command(c.id);
        // The total grows by one for an enabled case and stays for a disabled one. Over the six
        // cases it goes from 0 to 1 with the first and to 2 with the fourth.
        EXPECT_EQ(numbers(), before + (c.enabled ? 1 : 0));
    }
    // Without a caret node the items are left alone, and the commands do nothing.
    view->SetCaretNode(nullptr);
    // The item reads as enabled although no caret exists, so here the command itself has to stop
    // before it uses the caret.
    EXPECT_TRUE(State(ID_INSERT_BIG_NUMBER).m_bEnabled);
    const int actions = UndoCount();
    Command(ID_INSERT_BIG_NUMBER);
    EXPECT_EQ(UndoCount(), actions);
}

TEST_F(QuestionNumberTest, ANumberReplacesTheSelectionInOneAction) {
    OpenParts({{1, 0, 1, u"abcd"}});
    CEditNode* part = Part("abcd");
    Select(part, 1, 2);
    Command(ID_INSERT_BIG_NUMBER);
    // "b" and "c" are gone and the number does not show in the text. Removing the selection and
    // inserting the number form one action, so one undo brings back "abcd" without the number.
    EXPECT_EQ(Text(part), "ad|");
    EXPECT_NE(Number("ad"), nullptr);
    ASSERT_EQ(UndoCount(), 1);
    Undo();
    EXPECT_EQ(Text(part), "abcd|");
    EXPECT_EQ(Number("abcd"), nullptr);
}

// The format dialog acts on the sheet's numbers as a whole, with one style for the big and one for
// the small. It marks the document as modified but adds nothing to the history, so an undo does
// not bring the old styles back.
TEST_F(QuestionNumberTest, TheFormatDialogRewritesEveryNumberWithoutARecord) {
    OpenTwo();
    for (const char* p : {"Q1", "Q2"}) {
        CaretIn(p);
        Command(ID_INSERT_BIG_NUMBER);
    }
    CaretIn("Q1-1");
    Command(ID_INSERT_SMALL_NUMBER);
    // The insertions above have already modified the document. Clearing the flag makes the later
    // check report the format dialog alone.
    doc->SetModifiedFlag(FALSE);
    const int actions = UndoCount();
    ui.AnswerModal(IDOK, [](CWnd& d) {
        dialogtest::Settle(d);
        // The sheet's styles: big 0, small 1.
        EXPECT_TRUE(dialogtest::Checked(d, BigRadio(0)));
        EXPECT_TRUE(dialogtest::Checked(d, SmallRadio(1)));
        EXPECT_EQ(dialogtest::Text(d, 1251), "１");
        ClickRadio(d, BigRadio(5));
        ClickRadio(d, SmallRadio(9));
    });
    Command(ID_QUESTION_NUMBER_FORMAT);
    EXPECT_EQ(Number("Q1")->m_nStyle, 5);
    EXPECT_EQ(Number("Q2")->m_nStyle, 5);
    EXPECT_EQ(Number("Q1-1")->m_nStyle, 9);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(UndoCount(), actions);
    // Numbers inserted later take the new styles.
    CaretIn("Q2-1");
    Command(ID_INSERT_SMALL_NUMBER);
    // "Q2-1" gets style 9 from the small number already in the sheet and not the horizontal
    // default 1.
    EXPECT_EQ(Number("Q2-1")->m_nStyle, 9);
    // Cancelling changes nothing.
    ui.AnswerModal(IDCANCEL, [](CWnd& d) {
        dialogtest::Settle(d);
        ClickRadio(d, BigRadio(1));
    });
    Command(ID_QUESTION_NUMBER_FORMAT);
    EXPECT_EQ(Number("Q1")->m_nStyle, 5);
}

// With no number to read from, the dialog falls back to the defaults by direction, and the sample
// in 1251 follows the big style.
TEST_F(QuestionNumberTest, TheFormatDialogOfASheetWithoutNumbersShowsTheDefaults) {
    struct Case {
        bool vertical;
        int big, small;
        const char* boxed;
    } cases[] = {{false, 0, 1, "１"}, {true, 2, 3, "一"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vertical);
        OpenTwo(c.vertical);
        ui.AnswerModal(IDCANCEL, [&](CWnd& d) {
            EXPECT_TRUE(dialogtest::Checked(d, BigRadio(c.big)));
            EXPECT_TRUE(dialogtest::Checked(d, SmallRadio(c.small)));
            EXPECT_EQ(dialogtest::Text(d, 1251), c.boxed);
        });
        Command(ID_QUESTION_NUMBER_FORMAT);
        // One dialog per pass is expected, which holds for the second case only because the
        // recorded requests are cleared at the end of each pass.
        EXPECT_EQ(ui.CountRequests(CScriptedUiServices::CRequest::Modal), 1);
        EXPECT_FALSE(doc->IsModified());
        StartOver();
        ui.m_requests.clear();
    }
}

} // namespace
