// Character and paragraph formats of the sheet view: what each command gives each kind of
// selected node, the caret's input format, the check marks and captions, and the history.
#include "model/edit/EditChar.h"
#include "model/formula/EditMath.h"
#include "model/textparts/EditCyukai.h"
#include "model/textparts/EditKan.h"
#include "model/textparts/EditKunten.h"
#include "model/textparts/EditRuby.h"
#include "tests/sheet_editor/view/ViewCommandTest.h"

namespace {

using printsample::CPartWriter;
using viewtest::PART;
using viewtest::ViewCommandTest;

// Sends the formatting commands to an open sheet and reads the result from the nodes' attributes,
// the caret's input format, the line breaks' alignment, the command states and the undo history.
// FormatTest opens a line with one node of each kind and looks the nodes up through small
// accessors; the functions after it turn an attribute into one int, so that a single table can
// cover commands that write different fields. AlignmentTest has a sheet of its own with a
// paragraph and a text box. Rounds that open a new document end with StartOver(), so no format
// carries over. The colour is a COLORREF, which keeps red in the lowest byte.
const COLORREF kRed = 0x0000FF;

// A paragraph with every kind of node the commands tell apart: characters, a formula, furigana,
// a kanbun block and an in-text answer.
class FormatTest : public ViewCommandTest {
protected:
    void OpenKinds() {
        OpenText([](CPartWriter& t) {
            t.Text(u"ab")
                .Formula(u"<mi>x</mi><mi>y</mi>")
                .Ruby(u"計", u"けい")
                .Kanbun(false, u"学", u"ビテ", u"", u"レ")
                .Answer([](CPartWriter& a) { a.Text(u"ans"); })
                .EndLine();
        });
    }
    CEditNode* Line() { return Paragraph(0); }
    CEditNode* Plain() { return Line()->GetEditChild(0); }
    CEditNode* Math() { return Find(NodeCode::EditMath); }
    CEditNode* MathChar() { return Find(NodeCode::EditMathChar); }
    CEditNode* Ruby() { return Find(NodeCode::EditRuby); }
    // A character of the furigana's base text, not of the reading above it; the commands are
    // checked on the base.
    CEditNode* RubyChar() { return static_cast<CEditRuby*>(Ruby())->GetBase()->GetEditChild(0); }
    CEditNode* Kan() { return Find(NodeCode::EditKan); }
    // Part 1 holds the block's main text, here "学"; the reading and the marks are not looked at.
    CEditNode* KanMain() { return static_cast<CEditKan*>(Kan())->GetPart1()->GetEditChild(0); }
    CEditNode* Answer() { return Find(NodeCode::EditCyukai); }
    CEditNode* AnswerChar() { return Answer()->GetEditChild(0); }
    // Everything but the closing line break.
    void SelectLine() { Select(Line(), 0, Line()->GetChildCount() - 2); }
    // A selection is a container with a range of its children. SelectLine() therefore takes the
    // formula as one child of the line, while this one selects a single character in the row that
    // holds it.
    void SelectInFormula() {
        CEditNode* c = MathChar();
        Select(c->GetEditParent(), c->GetIndexInParent(), c->GetIndexInParent());
    }
};

// What a character command leaves on a node.
int Weight(CEditNode* n) {
    return n->m_Layout.lf.lfWeight;
}
int Italic(CEditNode* n) {
    return n->m_Layout.lf.lfItalic;
}
// Kind and width share one number, the kind in the tens: 13 is kind 1 with width 3. This holds as
// long as the width has one digit.
int Strike(CEditNode* n) {
    return n->m_DecorationAttr.m_lineThroughKind * 10 + n->m_DecorationAttr.m_lineThroughWidth;
}
int TextColor(CEditNode* n) {
    return (int)n->m_ColorAttr.m_color;
}
int BackColor(CEditNode* n) {
    return (int)n->m_ShadingAttr.m_shadingColor;
}
int Pattern(CEditNode* n) {
    return n->m_ShadingAttr.m_shadingPattern;
}
int Stretch(CEditNode* n) {
    return n->m_FontAttr.m_stretch;
}
int Script(CEditNode* n) {
    return n->m_ScriptAttr.m_position;
}
// Packed like Strike(), kind in the tens and width in the units.
int Border(CEditNode* n) {
    return n->m_ShadingAttr.m_borderKind * 10 + n->m_ShadingAttr.m_borderWidth;
}

TEST_F(FormatTest, EachCommandReachesTheNodesOfItsKinds) {
    struct Case {
        UINT id;
        // Reads back the one attribute that the command writes, so each row compares only its own
        // field.
        int (*value)(CEditNode*);
        int applied;
        // Which nodes take it: a character, a formula character (selected in its formula), a
        // character of a furigana base, one of a kanbun block's main text, one of an answer.
        bool plain, mathChar, rubyChar, kanChar, answerChar;
    } cases[] = {
        {ID_FORMAT_BOLD, Weight, FW_BOLD, true, true, true, true, true},
        {ID_FORMAT_ITALIC, Italic, 1, true, true, true, true, true},
        {ID_STRIKEOUT_FIRST + 1, Strike, 11, true, false, true, false, false},
        {ID_STRIKEOUT_FIRST + 3, Strike, 13, true, false, true, false, false},
        {ID_TEXT_COLOR_FIRST + 5, TextColor, (int)kRed, true, true, true, false, false},
        {ID_BACK_COLOR_FIRST + 5, BackColor, (int)kRed, true, true, true, false, false},
        {ID_SHADING_FIRST + 1, Pattern, 4, true, false, true, false, false},
        {ID_SHADING_LAST, Pattern, 2, true, false, true, false, false},
        {ID_FORMAT_CONDENSED, Stretch, 1, true, false, true, false, false},
        {ID_FORMAT_EXPANDED, Stretch, 2, true, false, true, false, false},
        {ID_FORMAT_SUBSCRIPT, Script, 1, true, false, true, false, false},
        {ID_FORMAT_SUPERSCRIPT, Script, 2, true, false, true, false, false},
        {ID_FRAME_LINE_FIRST + 3, Border, 13, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        OpenKinds();
        // The order matches the five flags of a case and the expected array below; index 1 is the
        // formula character.
        const std::vector<CEditNode*> nodes{Plain(), MathChar(), RubyChar(), KanMain(), AnswerChar()};
        std::vector<int> before;
        // Nodes that don't take a command are compared with the value they had, since an untouched
        // attribute need not be zero.
        for (CEditNode* n : nodes) before.push_back(c.value(n));
        SelectLine();
        Command(c.id);
        // However many nodes the command changed, it leaves a single action.
        EXPECT_EQ(UndoCount(), 1);
        EXPECT_TRUE(doc->IsModified());
        // The formula character is expected unchanged here even where its flag is true, because
        // this selection holds the formula as a whole.
        const bool expected[] = {c.plain, false, c.rubyChar, c.kanChar, c.answerChar};
        for (size_t i = 0; i < nodes.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(c.value(nodes[i]), expected[i] ? c.applied : before[i]);
        }
        // One undo restores them all; redo gives it again.
        Undo();
        for (size_t i = 0; i < nodes.size(); ++i) EXPECT_EQ(c.value(nodes[i]), before[i]);
        Redo();
        EXPECT_EQ(c.value(Plain()), c.applied);
        StartOver();

        // The formula's characters only from a selection inside the formula.
        OpenKinds();
        SelectInFormula();
        Command(c.id);
        // The document was opened afresh with the same content, so the earlier value at index 1
        // still serves for commands that formula characters don't take.
        EXPECT_EQ(c.value(MathChar()), c.mathChar ? c.applied : before[1]);
        StartOver();
    }
}

TEST_F(FormatTest, UnderlinesTakeTheSettersOfTheirNodeAndNoneRemovesTheNumber) {
    struct Case {
        UINT id;
        // Compared as one number below: kind 1 with width 3 gives 13, kind 7 with width 1 gives
        // 71.
        int kind, width;
    } cases[] = {
        {ID_UNDERLINE_FIRST + 1, 1, 1}, {ID_UNDERLINE_FIRST + 2, 2, 1}, {ID_UNDERLINE_FIRST + 3, 1, 3},
        {ID_UNDERLINE_FIRST + 4, 3, 1}, {ID_UNDERLINE_FIRST + 5, 4, 1}, {ID_UNDERLINE_LAST, 7, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        OpenKinds();
        SelectLine();
        Command(c.id);
        auto line = [](CEditNode* n) {
            return n->m_DecorationAttr.m_underlineKind * 10 + n->m_DecorationAttr.m_underlineWidth;
        };
        const int expected = c.kind * 10 + c.width;
        EXPECT_EQ(line(Plain()), expected);
        // Furigana takes the underline twice, on its own node and on the characters of its base.
        EXPECT_EQ(line(Ruby()), expected);
        EXPECT_EQ(line(RubyChar()), expected);
        // Blocks keep the line as a border in their shading attribute instead of a text
        // decoration: a kanbun block on its before side, an answer and a formula on their after
        // side.
        EXPECT_EQ(Kan()->m_ShadingAttr.m_beforeKind * 10 + Kan()->m_ShadingAttr.m_beforeWidth, expected);
        for (CEditNode* block : {Answer(), Math()})
            EXPECT_EQ(block->m_ShadingAttr.m_afterKind * 10 + block->m_ShadingAttr.m_afterWidth, expected);
        EXPECT_EQ(UndoCount(), 1);
        StartOver();
    }

    // Numbered characters lose their number with their underline.
    OpenText([](CPartWriter& t) {
        t.Text(u"ab", u"bango-type=\"maru\" text-underline-style=\"solid\"").Ruby(u"計", u"けい").EndLine();
    });
    // Set directly on the node, outside the history. The value differs from the 1 that "ab" gets
    // from the file, so the undo below shows that each node gets back its own number.
    RubyChar()->m_BangoAttr.m_type = 2;
    // Children 0 to 2 are "a", "b" and the furigana node; its base character is reached only
    // through that node.
    Select(Line(), 0, 2);
    // The first command of the underline range means no line. It clears kind, width and number in
    // one action.
    Command(ID_UNDERLINE_FIRST);
    for (CEditNode* n : {Plain(), Line()->GetEditChild(1), Ruby(), RubyChar()}) {
        EXPECT_EQ(n->m_DecorationAttr.m_underlineKind, 0);
        EXPECT_EQ(n->m_DecorationAttr.m_underlineWidth, 0);
        EXPECT_EQ(n->m_BangoAttr.m_type, 0);
    }
    Undo();
    EXPECT_EQ(Plain()->m_BangoAttr.m_type, 1);
    EXPECT_EQ(RubyChar()->m_BangoAttr.m_type, 2);
}

TEST_F(FormatTest, WithoutASelectionOnlyTheInputFormatChanges) {
    struct Case {
        UINT id;
        // Lambdas without captures convert to this plain function pointer, which lets each row
        // name its own caret field.
        int (*input)(const CEditCaret&);
        int expected; // -1: the input format stays as it was
    } cases[] = {
        {ID_FORMAT_BOLD, [](const CEditCaret& c) { return (int)c.m_InputFont.lfWeight; }, FW_BOLD},
        {ID_FORMAT_ITALIC, [](const CEditCaret& c) { return (int)c.m_InputFont.lfItalic; }, 1},
        {ID_FORMAT_CONDENSED, [](const CEditCaret& c) { return c.m_InputFontAttr.m_stretch; }, 1},
        {ID_FORMAT_SUPERSCRIPT, [](const CEditCaret& c) { return c.m_InputScript.m_position; }, 2},
        {ID_TEXT_COLOR_FIRST + 5, [](const CEditCaret& c) { return (int)c.m_InputColor.m_color; }, (int)kRed},
        {ID_BACK_COLOR_FIRST + 5, [](const CEditCaret& c) { return (int)c.m_InputShading.m_shadingColor; },
         (int)kRed},
        {ID_FRAME_LINE_FIRST + 3, [](const CEditCaret& c) { return c.m_InputShading.m_borderWidth; }, 3},
        {ID_SHADING_FIRST + 1, [](const CEditCaret& c) { return c.m_InputShading.m_shadingPattern; }, -1},
        {ID_UNDERLINE_FIRST + 1, [](const CEditCaret& c) { return (int)c.m_InputFont.lfUnderline; }, -1},
        {ID_STRIKEOUT_FIRST + 1, [](const CEditCaret& c) { return (int)c.m_InputFont.lfStrikeOut; }, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        OpenKinds();
        PutCaret(Line()->GetEditChild(1));
        const int before = c.input(view->GetCaret());
        const std::string text = Text(Line());
        Command(c.id);
        // Shading pattern, underline and strikeout act on a selection only, so for their rows the
        // value from before the command must still be there.
        EXPECT_EQ(c.input(view->GetCaret()), c.expected < 0 ? before : c.expected);
        EXPECT_EQ(Text(Line()), text);
        // The text beside the caret must not pick up the new input format.
        EXPECT_EQ(Plain()->m_Layout.lf.lfWeight, FW_NORMAL);
        EXPECT_EQ(UndoCount(), 0);
        EXPECT_FALSE(doc->IsModified());
        StartOver();
    }
}

TEST_F(FormatTest, BoldFollowsTheInputFormatNotTheSelectedText) {
    // Bold with nothing selected: the next character typed is bold.
    OpenText([](CPartWriter& t) { t.Text(u"ab", u"font-weight=\"bold\"").Text(u"cd").EndLine(); });
    // Child 4 comes after "a", "b", "c" and "d", so the caret stands at the end of the line behind
    // normal text and bold starts unchecked.
    PutCaret(Line()->GetEditChild(4));
    EXPECT_EQ(State(ID_FORMAT_BOLD).m_nCheck, 0);
    Command(ID_FORMAT_BOLD);
    EXPECT_EQ(State(ID_FORMAT_BOLD).m_nCheck, 1);
    Type(u"e");
    EXPECT_EQ(FindChar(u"e")->m_Layout.lf.lfWeight, FW_BOLD);
    // The bold "ab" selected while the input format is bold: it becomes normal.
    Select(Line(), 0, 1);
    // The command flips the input format and gives the selection the new value. It was bold from
    // the step above, so it turns normal here, and the next use makes "cd" bold; the steps depend
    // on this order.
    Command(ID_FORMAT_BOLD);
    EXPECT_EQ(Plain()->m_Layout.lf.lfWeight, FW_NORMAL);
    EXPECT_EQ(Line()->GetEditChild(1)->m_Layout.lf.lfWeight, FW_NORMAL);
    // The normal "cd" selected while the input format is normal: it becomes bold.
    Select(Line(), 2, 3);
    Command(ID_FORMAT_BOLD);
    EXPECT_EQ(FindChar(u"c")->m_Layout.lf.lfWeight, FW_BOLD);
}

TEST_F(FormatTest, ChecksOfTheStylesAndLineButtons) {
    OpenText([](CPartWriter& t) {
        t.Text(u"ab", u"text-underline-style=\"solid\" text-decoration=\"line-through\"")
            .Text(u"cd")
            .EndLine();
    });
    struct Case {
        int caretAt;
        UINT id;
        int checked;
    } cases[] = {
        {1, ID_UNDERLINE_BUTTON, 1},  {1, ID_STRIKEOUT_BUTTON, 1}, {3, ID_UNDERLINE_BUTTON, 0},
        {3, ID_STRIKEOUT_BUTTON, 0},  {0, ID_UNDERLINE_BUTTON, 1}, // at the start: the caret node itself
        {3, ID_FRAME_LINE_BUTTON, 0},
    };
    // Carets 0 and 1 stand in the underlined and struck "ab", caret 3 in the plain "cd". These
    // states are read from the text, before any command is sent.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.caretAt) + " " + std::to_string(c.id));
        PutCaret(Line()->GetEditChild(c.caretAt));
        EXPECT_EQ(State(c.id).m_nCheck, c.checked);
    }
    // The frame button follows the input format.
    Command(ID_FRAME_LINE_FIRST + 1);
    // No text in the line has a frame; the check comes only from the command given without a
    // selection.
    EXPECT_EQ(State(ID_FRAME_LINE_BUTTON).m_nCheck, 1);
    // Each toggle checks its item and unchecks it again.
    for (UINT id : {ID_FORMAT_ITALIC, ID_FORMAT_CONDENSED, ID_FORMAT_EXPANDED, ID_FORMAT_SUBSCRIPT,
                    ID_FORMAT_SUPERSCRIPT}) {
        SCOPED_TRACE(id);
        Command(id);
        EXPECT_EQ(State(id).m_nCheck, 1);
        Command(id);
        EXPECT_EQ(State(id).m_nCheck, 0);
    }
    // Condensed and flat share the width: one replaces the other.
    Command(ID_FORMAT_CONDENSED);
    // Both commands write the same stretch value, 1 for condensed and 2 for expanded, so the
    // second overwrites the first. The loop above left both unchecked.
    Command(ID_FORMAT_EXPANDED);
    EXPECT_EQ(State(ID_FORMAT_CONDENSED).m_nCheck, 0);
    EXPECT_EQ(State(ID_FORMAT_EXPANDED).m_nCheck, 1);
}

// Reads and changes the alignment of lines, which is stored on the line break that ends each line.
// The fixture builds its sheet by hand because it needs a part and a text box together, in either
// writing direction.
class AlignmentTest : public ViewCommandTest {
protected:
    // A paragraph of three lines and a text box of one.
    void OpenLines(bool vertical = false) {
        OpenWindow();
        printsample::CSampleSheet sample;
        // Set before any part is added to the builder.
        sample.builder.m_vertical = vertical;
        CPartWriter text, box;
        // Only the third line is given an alignment, centred, so the paragraph starts out as
        // "001".
        text.Text(u"l1").EndLine().Text(u"l2").EndLine().Text(u"l3").EndLine(u"text-align=\"center\"");
        sample.builder.Part(1, 0, 1, text);
        box.Text(u"bx").EndLine();
        sample.builder.TextBox(box);
        ASSERT_TRUE(doc->OnOpenDocument(storagetest::WriteSample(m_folder, sample).c_str()));
        view->OnInitialUpdate();
        Focus();
    }
    CEditCR* Break(CEditNode* container, int line) {
        // Counts line breaks only, from zero: the increment runs after the type test has passed.
        // With fewer breaks than asked for, the result is null.
        int n = 0;
        for (int i = 0; i < container->GetChildCount(); ++i)
            if ((NodeTypeOf(container->GetEditChild(i)) & NodeBits::LineBreak) && n++ == line)
                return static_cast<CEditCR*>(container->GetEditChild(i));
        return nullptr;
    }
    std::string Alignments(CEditNode* container, int lines) {
        std::string s;
        // One digit for each line, as the values used here run from 0 to 5. The caller must not
        // ask for more lines than the container has, since the break is used without a test.
        for (int i = 0; i < lines; ++i) s += std::to_string(Break(container, i)->GetAlignment());
        return s;
    }
};

TEST_F(AlignmentTest, ASelectionAlignsEachOfItsLinesOnce) {
    OpenLines();
    CEditNode* part = Paragraph(0);
    ASSERT_EQ(Alignments(part, 3), "001");
    // From "l1" to "l3": three lines, and one already centred.
    const int last = FindChar(u"3")->GetIndexInParent();
    // The selection ends at the "3", before the third line's break, and still that line is
    // aligned: touching a line is enough.
    Select(part, 0, last);
    Command(ID_ALIGN_CENTER);
    EXPECT_EQ(Alignments(part, 3), "111");
    ASSERT_EQ(UndoCount(), 1);
    // The third line was centred already, so only the first two are recorded.
    EXPECT_EQ(NewestAction()->GetCount(), 2);
    Select(part, 0, last);
    Command(ID_ALIGN_JUSTIFY);
    // All three lines change from 1 to 3, so each has its own entry in the one action.
    EXPECT_EQ(NewestAction()->GetCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(NewestAction()->GetAt(i)->m_nOperation, UndoOp::Alignment);
    Undo();
    EXPECT_EQ(Alignments(part, 3), "111");
    Undo();
    EXPECT_EQ(Alignments(part, 3), "001");
}

TEST_F(AlignmentTest, TheCaretsLineTakesEachValueOnce) {
    OpenLines();
    CEditNode* part = Paragraph(0);
    struct Case {
        UINT id;
        // Bullets are a value of the same field as the alignments, so a line has either one or the
        // other. Right and bottom share 2, left and top share 0.
        int value;
    } cases[] = {
        {ID_ALIGN_RIGHT, 2},      {ID_ALIGN_BOTTOM, 2}, {ID_ALIGN_CENTER, 1}, {ID_ALIGN_JUSTIFY, 3},
        {ID_ALIGN_DISTRIBUTE, 4}, {ID_BULLETS, 5},      {ID_ALIGN_LEFT, 0},   {ID_ALIGN_TOP, 0},
    };
    int actions = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        PutCaret(FindChar(u"2")); // in "l2"
        Command(c.id);
        EXPECT_EQ(Break(part, 1)->GetAlignment(), c.value);
        EXPECT_EQ(State(c.id).m_nCheck, 1);
        // Given again, nothing changes and nothing is recorded (bullets are no toggle).
        const int count = UndoCount();
        Command(c.id);
        EXPECT_EQ(UndoCount(), count);
        EXPECT_EQ(Break(part, 1)->GetAlignment(), c.value);
        actions = count;
    }
    EXPECT_GT(actions, 0);
    // Left and top come last, so the second line is back at 0; its neighbours were never touched.
    EXPECT_EQ(Alignments(part, 3), "001");
}

TEST_F(AlignmentTest, LeftBelongsToParagraphsAlone) {
    OpenLines();
    // Block 0 is the paragraph, block 1 the text box.
    CEditNode* box = Sheet()->GetEditChild(1);
    PutCaret(box->GetEditChild(0));
    Command(ID_ALIGN_CENTER);
    EXPECT_EQ(Break(box, 0)->GetAlignment(), 1);
    Command(ID_ALIGN_LEFT);
    Command(ID_ALIGN_TOP);
    // Left and top would both write 0; in a text box they are ignored and the line stays centred.
    // Right still works there, as the next step shows.
    EXPECT_EQ(Break(box, 0)->GetAlignment(), 1);
    Command(ID_ALIGN_RIGHT);
    EXPECT_EQ(Break(box, 0)->GetAlignment(), 2);
}

TEST_F(AlignmentTest, CaptionsFollowTheWritingDirection) {
    struct Case {
        bool vertical;
        UINT id;
        const char16_t* text;
    } cases[] = {
        {false, ID_ALIGN_LEFT, u"左寄せ"}, {false, ID_ALIGN_RIGHT, u"右寄せ"},
        {true, ID_ALIGN_LEFT, u"上寄せ"},  {true, ID_ALIGN_RIGHT, u"下寄せ"},
        {true, ID_ALIGN_TOP, u"上寄せ"},   {true, ID_ALIGN_BOTTOM, u"下寄せ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        OpenLines(c.vertical);
        // The view sets the caption while the command's state is updated, so the same command
        // reads left or top depending on the open document. Centre keeps its menu text in both
        // directions.
        const CCmdUIState state = State(c.id);
        EXPECT_TRUE(state.m_bTextSet);
        EXPECT_EQ(state.m_strText, CString(c.text));
        EXPECT_TRUE(state.m_bEnabled);
        EXPECT_FALSE(State(ID_ALIGN_CENTER).m_bTextSet);
        StartOver();
    }
}

} // namespace
