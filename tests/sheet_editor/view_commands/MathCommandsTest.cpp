// Math mode and the formula templates through the view: what each template id inserts and where
// the caret goes, entering and leaving a formula with the formats and input-method states of
// each kind of input, and the undo actions of both.
#include "model/draw/DefaultFonts.h"
#include "model/draw/Ime.h"
#include "model/formula/EditFenced.h"
#include "model/formula/EditFrac.h"
#include "model/formula/EditMatrix.h"
#include "model/formula/EditSub.h"
#include "model/formula/EditUnderover.h"
#include "sheet_editor/view/ViewCommandIds.h"
#include "tests/sheet_editor/view_commands/CommandTest.h"

#include <cstdlib>
#include <sstream>

namespace {

using commandtest::CommandTest;

// The input method as the view sees it: only its open state.
struct COpenStateIme : CImeContextProvider {
    // Its address serves as the context handle, which gives callers a non-null value; nothing here
    // reads the number.
    int context = 1;
    // Shared by both sides: the view changes it through SetOpenStatus, and the tests set it or
    // read it directly.
    BOOL open = FALSE;
    void* GetContext(HWND) override { return &context; }
    void ReleaseContext(HWND, void*) override {}
    BOOL GetOpenStatus(void*) override { return open; }
    BOOL SetOpenStatus(void*, BOOL o) override {
        open = o;
        return TRUE;
    }
    BOOL SetCompositionPoint(void*, POINT) override { return TRUE; }
    BOOL SetCompositionFont(void*, const LOGFONTA*) override { return TRUE; }
    DWORD GetProperty(DWORD) override { return 0; }
};

class MathCommandsTest : public CommandTest {
protected:
    // The fake is installed after the base fixture is set up and before a test opens its window,
    // so the view meets it from the start.
    void SetUp() override {
        CommandTest::SetUp();
        SetImeContextProvider(&ime);
    }
    // The provider is a member of this fixture, so the global pointer to it must be cleared before
    // the fixture goes away. Clearing it first also keeps the base's clean-up from reaching the
    // fake.
    void TearDown() override {
        SetImeContextProvider(nullptr);
        CommandTest::TearDown();
    }
    // "あいう" in the first paragraph, the caret before "い".
    void OpenAiu() {
        OpenText([](printsample::CPartWriter& w) { w.Text(u"あいう"); });
        PutCaret(FindChar(u"い"));
    }
    // The teacher opens or closes the input method: the view hears of it.
    void TeacherSetsIme(BOOL open) {
        // The state has to change before the message is sent: SendMessage returns after the view
        // has handled it, and a handler asking for the open state must get the new one.
        ime.open = open;
        view->SendMessage(WM_IME_NOTIFY, 0x0008 /* IMN_SETOPENSTATUS */, 0);
    }
    // Returns whatever node stands directly before the given one, without checking that it is a
    // formula. Tests that depend on the type check it themselves.
    CEditNode* FormulaBefore(CEditNode* node) { return static_cast<CEditNode*>(node->GetPrevSibling()); }

    // A formula node in the test's shorthand: a line break at the row height "|", at script
    // size ",", at another height "#h"; a character its text, "." at script size and "*" when
    // italic; a layout "[...]" of its children.
    std::string Shape(CEditNode* n) {
        // Row ends are told apart by height alone, then childless nodes print as glyphs, and the
        // rest recurse. A fraction with two empty full-size rows gives "[||]"; a superscript with
        // an empty base and an empty script row gives "[|,]".
        const DWORD t = NodeTypeOf(n);
        const LONG height = n->m_Layout.lf.lfHeight;
        if (t == NodeCode::EditMathCR)
            return height == h ? "|" : height == s ? "," : "#" + std::to_string(height);
        if (n->GetChildCount() == 0) return Glyph(n);
        std::string out = "[";
        for (int i = 0; i < n->GetChildCount(); ++i) out += Shape(n->GetEditChild(i));
        return out + "]";
    }
    // Adds the size mark before the italic mark, so an italic character at script size would print
    // as "x.*". A "#" means that the height is neither of the two expected ones, which makes a
    // wrong size visible in the failed comparison.
    std::string Glyph(CEditNode* n) {
        const LONG height = n->m_Layout.lf.lfHeight;
        return sheetdump::Utf8(n->GetText().str()) +
               (height == s   ? "."
                : height == h ? ""
                              : "#") +
               (n->m_Layout.lf.lfItalic ? "*" : "");
    }
    // The characters a layout carries besides its rows (fences, accents, operators, letters).
    std::string Marks(CEditNode* n) {
        // These parts are members of their layouts and not children, so Shape cannot see them.
        // Types without such parts give an empty string, which lets the table compare marks for
        // each row without special cases.
        switch (NodeTypeOf(n)) {
        case NodeCode::EditFenced: {
            auto* f = static_cast<CEditFenced*>(n);
            return sheetdump::Utf8(f->m_Open.GetText().str()) + "~" +
                   sheetdump::Utf8(f->m_Close.GetText().str());
        }
        case NodeCode::EditOver2:
            return Glyph(&static_cast<CEditOver2*>(n)->m_Accent);
        case NodeCode::EditUnder2:
            return Glyph(&static_cast<CEditUnder2*>(n)->m_Accent);
        case NodeCode::EditUnderover2: {
            auto* u = static_cast<CEditUnderover2*>(n);
            return Glyph(&u->m_OverAccent) + "~" + Glyph(&u->m_UnderAccent);
        }
        case NodeCode::EditOUnderover:
            return Glyph(&static_cast<CEditOUnderover*>(n)->m_Operator);
        case NodeCode::EditOPresubSub:
            return Glyph(&static_cast<CEditOPresubSub*>(n)->m_Letter);
        case NodeCode::EditFrac:
            return static_cast<CEditFrac*>(n)->m_bBevelled ? "bevelled" : "";
        case NodeCode::EditMatrix:
            return n->m_ShadingAttr.m_borderKind ? "frame" + std::to_string(n->m_ShadingAttr.m_borderWidth)
                                                 : "";
        default:
            return "";
        }
    }
    // The node at a path of child indexes ("3.0": child 3, then its child 0).
    static CEditNode* At(CEditNode* n, const std::string& path) {
        // Each step descends one level, and the walk stops early if a step gives null. An empty
        // path returns the starting node itself, so the caller has to handle "no path" separately.
        std::stringstream parts(path);
        std::string step;
        while (n && std::getline(parts, step, '.')) n = n->GetEditChild(std::atoi(step.c_str()));
        return n;
    }

    COpenStateIme ime;
    // Font heights are negative when they give the character height, so the sign is forced
    // whatever GetMathFontSize returns. This must stay declared before s, which is computed from
    // it.
    LONG h = -std::abs(GetMathFontSize());
    // Script size is 60/105 of the full size. The multiplication comes first because 60 / 105
    // alone is 0 in integers; a height of -210 gives -120, and -100 gives -57 after truncation.
    LONG s = h * 60 / 105;
};

// One paragraph serves the whole table: each round inserts a template before "い", checks the tree
// and the caret, then undoes it. The undo at the end of a round is therefore also what prepares
// the next one.
TEST_F(MathCommandsTest, EveryTemplateInsertsItsStructureInANewFormulaAsOneAction) {
    struct Case {
        UINT id;
        DWORD type;        // of the first inserted node
        int count;         // nodes inserted
        const char* shape; // the layout's rows, or the inserted characters
        const char* marks;
        const char* caret; // path from the first node; empty: stays after what was inserted
    };
    // Caret paths count the children in the shape string. In "[sin|,]" the letters are 0 to 2, the
    // full-size row end is 3 and the script row end is 4, so "4" puts the caret in the script. In
    // "[|||[|]|]" child 3 is the nested layout, and "3.0" is the row end inside it.
    const Case cases[] = {
        {159, NodeCode::EditFenced, 1, "[|]", "(~)", "0"},
        {160, NodeCode::EditFenced, 1, "[|]", "(~", "0"},
        {161, NodeCode::EditFenced, 1, "[|]", "~)", "0"},
        {162, NodeCode::EditFenced, 1, "[|]", "{~}", "0"},
        {163, NodeCode::EditFenced, 1, "[|]", "{~", "0"},
        {164, NodeCode::EditFenced, 1, "[|]", "~}", "0"},
        {165, NodeCode::EditFenced, 1, "[|]", "〔~〕", "0"},
        {166, NodeCode::EditFenced, 1, "[|]", "〔~", "0"},
        {167, NodeCode::EditFenced, 1, "[|]", "~〕", "0"},
        {168, NodeCode::EditFenced, 1, "[|]", "[~]", "0"},
        {169, NodeCode::EditFenced, 1, "[|]", "[~", "0"},
        {170, NodeCode::EditFenced, 1, "[|]", "~]", "0"},
        {171, NodeCode::EditFenced, 1, "[|]", "〈~〉", "0"},
        {172, NodeCode::EditFenced, 1, "[|]", "〈~", "0"},
        {173, NodeCode::EditFenced, 1, "[|]", "~〉", "0"},
        {174, NodeCode::EditFenced, 1, "[|]", "|~|", "0"},
        {175, NodeCode::EditFenced, 1, "[|]", "|~", "0"},
        {176, NodeCode::EditFenced, 1, "[|]", "~|", "0"},
        {177, NodeCode::EditUnderover2, 1, "[|]", "︷.~︸.", "0"},
        {178, NodeCode::EditOver2, 1, "[|]", "︷.", "0"},
        {179, NodeCode::EditUnder2, 1, "[|]", "︸.", "0"},
        {180, NodeCode::EditFrac, 1, "[||]", "", "0"},
        {181, NodeCode::EditFrac, 1, "[||]", "bevelled", "0"},
        {182, NodeCode::EditMathChar, 1, "/*", "", ""},
        {183, NodeCode::EditRoot, 1, "[,|]", "", "0"},
        {184, NodeCode::EditSqrt, 1, "[|]", "", "0"},
        {185, NodeCode::EditLongdiv, 1, "[|]", "", "0"},
        {186, NodeCode::EditLongdiv, 1, "[|]", "", "0"},
        {187, NodeCode::EditMatrix, 1, "[|||[|]|]", "", "3.0"},
        {191, NodeCode::EditPresuper, 1, "[,|]", "", "0"},
        {192, NodeCode::EditPresub, 1, "[,|]", "", "0"},
        {193, NodeCode::EditPresubPresup, 1, "[,,|]", "", "0"},
        {194, NodeCode::EditSuper, 1, "[|,]", "", "0"},
        {195, NodeCode::EditSub, 1, "[|,]", "", "0"},
        {196, NodeCode::EditSubsup, 1, "[|,,]", "", "0"},
        {197, NodeCode::EditOver, 1, "[,|]", "", "0"},
        {198, NodeCode::EditUnder, 1, "[|,]", "", "0"},
        {199, NodeCode::EditUnderover, 1, "[,|,]", "", "0"},
        {200, NodeCode::EditMulti, 1, "[,,|,,]", "", "0"},
        {201, NodeCode::EditOver2, 1, "[|]", "→.", "0"},
        {202, NodeCode::EditOver2, 1, "[|]", "￣.", "0"},
        {203, NodeCode::EditOver2, 1, "[|]", "⌢.", "0"},
        {204, NodeCode::EditSuper, 1, "[|′*|]", "", "0"},
        {205, NodeCode::EditSuper, 1, "[|″*|]", "", "0"},
        {206, NodeCode::EditSuper, 1, "[|‴|]", "", "0"},
        {207, NodeCode::EditOver, 1, "[・.,|]", "", "2"},
        {208, NodeCode::EditSigma, 1, "Σ", "", ""},
        {209, NodeCode::EditSigma, 1, "Σ", "", ""},
        {210, NodeCode::EditSigmaUnder, 1, "[,]", "", "0"},
        {211, NodeCode::EditSigmaUnderover, 1, "[,,]", "", "0"},
        {212, NodeCode::EditSigmaSub, 1, "[,]", "", "0"},
        {213, NodeCode::EditSigmaSubsup, 1, "[,,]", "", "0"},
        {214, NodeCode::EditIntegral, 1, "∫*", "", ""}, // the integral's own italic
        {215, NodeCode::EditIntegral, 1, "∫*", "", ""},
        {216, NodeCode::EditIntegralSub, 1, "[,]", "", "0"},
        {217, NodeCode::EditIntegralSubsup, 1, "[,,]", "", "0"},
        {218, NodeCode::EditSubsup, 1, "[[|]|,,]", "", "0.0"},
        {219, NodeCode::EditMathChar, 3, "lim", "", ""},
        {220, NodeCode::EditUnder, 1, "[lim|,]", "", "4"},
        {221, NodeCode::EditMathChar, 3, "sin", "", ""},
        {222, NodeCode::EditSuper, 1, "[sin|,]", "", "4"},
        {223, NodeCode::EditMathChar, 3, "cos", "", ""},
        {224, NodeCode::EditSuper, 1, "[cos|,]", "", "4"},
        {225, NodeCode::EditMathChar, 3, "tan", "", ""},
        {226, NodeCode::EditSuper, 1, "[tan|,]", "", "4"},
        {227, NodeCode::EditMathChar, 3, "log", "", ""},
        {228, NodeCode::EditSub, 1, "[log|,]", "", "4"},
        {229, NodeCode::EditMatrix, 1, "[||]", "", "0"},
        {230, NodeCode::EditMatrix, 1, "[||]", "", "0"},
        {231, NodeCode::EditMatrix, 1, "[||||]", "", "0"},
        {232, NodeCode::EditMatrix, 1, "[|||]", "", "0"},
        {233, NodeCode::EditMatrix, 1, "[|||]", "", "0"},
        {234, NodeCode::EditMatrix, 1, "[|||||||||]", "", "0"},
        {235, NodeCode::EditMatrix, 1, "[||||||]", "", "0"},     // 2 x 3 from the dialog
        {236, NodeCode::EditMatrix, 1, "[||||]", "frame1", "0"}, // 2 x 2 from the dialog
        {237, NodeCode::EditMathChar, 1, "←", "", ""},
        {238, NodeCode::EditMathChar, 1, "→", "", ""},
        {239, NodeCode::EditMathChar, 1, "↔", "", ""},
        {240, NodeCode::EditUnder2, 1, "[|]", "←.", "0"},
        {241, NodeCode::EditUnder2, 1, "[|]", "→.", "0"},
        {242, NodeCode::EditUnder2, 1, "[|]", "↔.", "0"},
        {243, NodeCode::EditOver2, 1, "[|]", "←.", "0"},
        {244, NodeCode::EditOver2, 1, "[|]", "→.", "0"},
        {245, NodeCode::EditOver2, 1, "[|]", "↔.", "0"},
        {246, NodeCode::EditOUnderover, 1, "[,,]", "\xEF\x95\xB6.", "0"},
        {247, NodeCode::EditOUnderover, 1, "[,,]", "\xEF\x95\xB7.", "0"},
        {248, NodeCode::EditOUnderover, 1, "[,,]", "\xEF\x95\xB8.", "0"},
        {249, NodeCode::EditOUnderover, 1, "[,,]", "⇄.", "0"},
        {391, NodeCode::EditOPresubSub, 1, "[,,]", "C", "0"},
        {392, NodeCode::EditOPresubSub, 1, "[,,]", "P", "0"},
        {393, NodeCode::EditPresubSub, 1, "[,|,]", "", "0"},
        {431, NodeCode::EditFenced, 1, "[[||]|]", "{~", "0.0"},
        {432, NodeCode::EditFenced, 1, "[[|||]|]", "{~", "0.0"}, // 3 x 1 from the dialog
    };
    // A guard against rows lost or added by accident. Ids 159 to 187 give 29 rows, 191 to 249 give
    // 59, 391 to 393 give 3, and 431 and 432 give 2. Adding a template means changing this number
    // too.
    ASSERT_EQ(93u, sizeof cases / sizeof cases[0]);
    OpenAiu();
    CEditNode* paragraph = Paragraph();
    const std::string before = Children(paragraph);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The three ids that ask for a size get their answer here. The text is read by position,
        // size[0] and size[2], so each number must be a single digit.
        const char* size = c.id == 235 ? "2,3" : c.id == 236 ? "2,2" : c.id == 432 ? "3,1" : nullptr;
        if (size) {
            // The answer has to be in place before the command runs, because the dialog opens and
            // closes inside Command. Control 1002 takes the first number and 1003 the second.
            ui.AnswerModal(IDOK, [&](CWnd& d) {
                commandtest::TypeInto(d, 1002, std::string(1, size[0]).c_str());
                commandtest::TypeInto(d, 1003, std::string(1, size[2]).c_str());
            });
        }
        // The caret is set again in each round, since the last command moved it into a formula
        // that the undo has since removed.
        PutCaret(FindChar(u"い"));
        doc->SetModifiedFlag(FALSE);
        // NewestAction is asked only when the history has an entry; otherwise null stands for "no
        // action yet". The command must then leave a different action on top.
        CEditUndoList* newest = UndoCount() ? NewestAction() : nullptr;
        Command(c.id);
        ASSERT_NE(NewestAction(), newest);
        EXPECT_TRUE(doc->IsModified());
        CEditNode* formula = FormulaBefore(FindChar(u"い"));
        ASSERT_EQ(NodeTypeOf(formula), NodeCode::EditMath);
        // The extra child is the formula's own row end. "lim" gives three characters and that row
        // end, four children in all.
        ASSERT_EQ(formula->GetChildCount(), c.count + 1);
        CEditNode* first = formula->GetEditChild(0);
        EXPECT_EQ(NodeTypeOf(first), c.type);
        std::string shape;
        for (int i = 0; i < c.count; ++i) shape += Shape(formula->GetEditChild(i));
        EXPECT_EQ(shape, c.shape);
        EXPECT_EQ(Marks(first), c.marks);
        // An empty path means that the caret stays behind the inserted nodes, which is the
        // formula's row end at index count. For "lim" that is child 3.
        CEditNode* expected = *c.caret ? At(first, c.caret) : formula->GetEditChild(c.count);
        EXPECT_EQ(view->GetCaret().m_pNode, expected) << "caret";
        // One undo takes the formula and the template away together.
        Command(ID_VIEW_EDIT_UNDO);
        EXPECT_EQ(Children(paragraph), before);
    }
    EXPECT_EQ(ui.m_nUnexpected, 0);
}

// Covers properties that the shape strings do not show: the typeface, the alignment and the column
// count.
TEST_F(MathCommandsTest, TemplatesKeepTheirOwnFacesAlignmentsAndFrames) {
    OpenAiu();
    Command(206);
    CEditNode* triple = FormulaBefore(FindChar(u"い"))->GetEditChild(0);
    // In the shape "[|‴|]" child 0 is the empty base, so 1 and 2 are the mark and the row end
    // after it. Both need the face, so that typing on after the mark starts from it. CString makes
    // this a comparison of text, not of addresses.
    for (int i : {1, 2})
        EXPECT_EQ(CString(triple->GetEditChild(i)->m_Layout.lf.lfFaceName), CString(u"ＭＳ 明朝"));
    PutCaret(FindChar(u"い"));
    Command(431);
    // Follows the shape "[[||]|]": the formula's first child is the fence, and the fence's first
    // child is the matrix.
    auto* equations =
        static_cast<CEditMatrix*>(FormulaBefore(FindChar(u"い"))->GetEditChild(0)->GetEditChild(0));
    EXPECT_EQ(equations->GetAlignment(), 0);
    EXPECT_EQ(equations->m_nColumns, 1);
}

TEST_F(MathCommandsTest, InsideAFormulaATemplateStartsNoSecondFormula) {
    OpenAiu();
    Command(180); // a fraction, the caret in its numerator
    CEditNode* formula = FormulaBefore(FindChar(u"い"));
    // This is the row end inside the numerator, where the caret waits, and not the numerator's
    // layout. A template goes in before the caret, so the superscript must become this node's
    // previous sibling.
    CEditNode* numerator = view->GetCaret().m_pNode;
    Command(194);
    EXPECT_EQ(NodeTypeOf(numerator->GetPrevSibling()), NodeCode::EditSuper);
    // Two levels up, from the row end through the fraction to the formula: the first formula must
    // still be the direct owner of the fraction.
    EXPECT_EQ(numerator->GetEditParent()->GetEditParent(), formula);
    EXPECT_EQ(formula->GetChildCount(), 2); // still the fraction and the row end
    EXPECT_EQ(view->GetCaret().m_pNode->GetEditParent(), numerator->GetPrevSibling());
}

// "あ" up to "う" selects "あい", which the square root replaces. Deletion and insertion must share
// one action, or a single undo would leave the two characters missing.
TEST_F(MathCommandsTest, ATemplateReplacesTheSelectionInTheSameAction) {
    OpenAiu();
    Select(FindChar(u"あ"), FindChar(u"う"));
    const int actions = UndoCount();
    Command(184);
    EXPECT_EQ(Children(Paragraph()), "<math>う|");
    EXPECT_EQ(UndoCount(), actions + 1);
    Command(ID_VIEW_EDIT_UNDO);
    EXPECT_EQ(Children(Paragraph()), "あいう|");
}

TEST_F(MathCommandsTest, ACancelledSizeDialogInsertsNothingButKeepsTheDeletion) {
    OpenAiu();
    // With no selection there is nothing to delete, so cancelling must not leave an empty action
    // in the history.
    for (UINT id : {235u, 236u, 432u}) {
        SCOPED_TRACE(id);
        PutCaret(FindChar(u"い"));
        const int actions = UndoCount();
        ui.AnswerModal(IDCANCEL);
        Command(id);
        EXPECT_EQ(Children(Paragraph()), "あいう|");
        EXPECT_EQ(UndoCount(), actions);
    }
    // What the dialog opens with.
    UINT opened[2] = {0, 0};
    // The callback reads the fields while the dialog is open, before it is cancelled. The zeros in
    // the array make the test fail if the callback does not run.
    ui.AnswerModal(IDCANCEL, [&](CWnd& d) {
        opened[0] = (UINT)std::atoi(commandtest::TextOf(d, 1002).c_str());
        opened[1] = (UINT)std::atoi(commandtest::TextOf(d, 1003).c_str());
    });
    Command(235);
    EXPECT_EQ(opened[0], 4u);
    EXPECT_EQ(opened[1], 4u);

    // With a selection the same cancel has a lasting effect: "あい" is deleted and stays deleted, as
    // one action that marks the document modified and can be undone.
    Select(FindChar(u"あ"), FindChar(u"う"));
    doc->SetModifiedFlag(FALSE);
    const int actions = UndoCount();
    ui.AnswerModal(IDCANCEL);
    Command(236);
    EXPECT_EQ(Children(Paragraph()), "う|");
    EXPECT_EQ(UndoCount(), actions + 1);
    EXPECT_TRUE(doc->IsModified());
    Command(ID_VIEW_EDIT_UNDO);
    EXPECT_EQ(Children(Paragraph()), "あいう|");
}

TEST_F(MathCommandsTest, IdsWithoutATemplateAndPageBreaksChangeNothing) {
    OpenText([](printsample::CPartWriter& w) { w.Text(u"あ"); });
    PutCaret(FindChar(u"あ"));
    // These ids lie in the gaps of the template table: 188 to 190 between 187 and 191, and 250 and
    // 251 after 249.
    for (UINT id : {188u, 189u, 190u, 250u, 251u}) Command(id);
    EXPECT_EQ(Children(Paragraph()), "あ|");
    EXPECT_EQ(UndoCount(), 0);
    // A caret inside a page break: neither templates nor math mode.
    printsample::CSampleSheet sample;
    printsample::CPartWriter text;
    text.Text(u"あ");
    sample.builder.Part(1, 0, 1, text);
    sample.builder.PageBreak();
    ASSERT_TRUE(doc->OnOpenDocument(storagetest::WriteSample(m_folder, sample, "break.qmp").c_str()));
    // The document now holds another sheet, so the view has to be initialised again before nodes
    // are looked up and the caret is placed.
    view->OnInitialUpdate();
    CEditNode* pageBreak = Find(NodeCode::EditKaiPage);
    ASSERT_NE(pageBreak, nullptr);
    // Prefers the page break's own first caret stop and falls back to its first child, so the
    // caret is inside the break in either case.
    CEditNode* inside =
        pageBreak->GetFirstCaretStop() ? pageBreak->GetFirstCaretStop() : pageBreak->GetEditChild(0);
    ASSERT_NE(inside, nullptr);
    PutCaret(inside);
    // The cast gives the braced list a single element type, which the range loop needs to deduce
    // it.
    for (UINT id : {159u, 180u, 219u, (UINT)ID_MATH_MODE}) Command(id);
    EXPECT_EQ(UndoCount(), 0);
    // The search is limited to the page break's subtree, where a formula would have landed.
    EXPECT_EQ(Find(NodeCode::EditMath, pageBreak), nullptr);
}

// Follows two separate states, one for text and one for formulas, through entering, leaving and
// entering again. Text starts open and formulas start closed, so the first switch must close the
// input method and still remember that text had it open.
TEST_F(MathCommandsTest, MathModeSwapsTheInputFormatAndTheInputMethodState) {
    OpenAiu();
    ime.open = TRUE;
    // In: an empty formula before the caret, the formula's format, the input method closed as
    // formulas start.
    Command(ID_MATH_MODE);
    CEditNode* formula = FormulaBefore(FindChar(u"い"));
    ASSERT_EQ(NodeTypeOf(formula), NodeCode::EditMath);
    EXPECT_EQ(view->GetCaret().m_pNode, formula->GetEditChild(0));
    EXPECT_EQ(CString(view->GetCaret().m_InputFont.lfFaceName), CString(view->GetMathFont().lfFaceName));
    EXPECT_EQ(view->GetCaret().m_InputFont.lfHeight, view->GetMathFont().lfHeight);
    EXPECT_FALSE(ime.open);
    EXPECT_TRUE(view->GetImeOpenForText());
    EXPECT_EQ(State(ID_MATH_MODE).m_nCheck, 1);

    // The teacher opens the input method for formulas and types: both stay with formulas.
    TeacherSetsIme(TRUE);
    // The typed character keeps the formula from being empty; an empty one would be removed on
    // leaving.
    Type(u"x");
    // Stands for a format chosen while typing in the formula. Leaving must store it as the math
    // font, and the next formula must start with it; -500 is simply a height that is easy to
    // recognise.
    view->GetCaret().m_InputFont.lfHeight = -500;
    Command(ID_MATH_MODE);
    EXPECT_EQ(view->GetCaret().m_pNode, FindChar(u"い")); // after the formula
    EXPECT_TRUE(view->GetImeOpenForMath());
    EXPECT_EQ(view->GetMathFont().lfHeight, -500);
    EXPECT_TRUE(ime.open); // the text state
    EXPECT_EQ(State(ID_MATH_MODE).m_nCheck, 0);

    // Math mode is off here, so this closes the input method for text alone. Entering again must
    // then open it, because formulas were left with it open.
    TeacherSetsIme(FALSE); // closed for text now
    PutCaret(FindChar(u"う"));
    Command(ID_MATH_MODE);
    EXPECT_EQ(view->GetCaret().m_InputFont.lfHeight, -500);
    EXPECT_TRUE(ime.open);
    EXPECT_FALSE(view->GetImeOpenForText());
}

// Entering and leaving are two separate actions. The first undo brings the empty formula back and
// the second takes it away, so each step of the history matches one command.
TEST_F(MathCommandsTest, LeavingAnEmptyFormulaRemovesItAndBothStepsUndo) {
    OpenAiu();
    Command(ID_MATH_MODE);
    EXPECT_EQ(Children(Paragraph()), "あ<math>いう|");
    Command(ID_MATH_MODE);
    EXPECT_EQ(Children(Paragraph()), "あいう|");
    EXPECT_EQ(view->GetCaret().m_pNode, FindChar(u"い"));
    EXPECT_EQ(UndoCount(), 2);
    Command(ID_VIEW_EDIT_UNDO); // the removal
    EXPECT_EQ(Children(Paragraph()), "あ<math>いう|");
    Command(ID_VIEW_EDIT_UNDO); // the insertion
    EXPECT_EQ(Children(Paragraph()), "あいう|");
    // A formula left empty by other means stays until edited.
    PutCaret(FindChar(u"い"));
    Command(180);
    // The caret is moved out directly instead of through the math mode command, and that must not
    // trigger the removal, although nothing was filled in.
    PutCaret(FindChar(u"う"));
    EXPECT_EQ(Children(Paragraph()), "あ<math>いう|");
}

TEST_F(MathCommandsTest, LeavingFromDeepInsideGoesAfterTheWholeFormula) {
    OpenAiu();
    Command(180);
    Command(194); // a superscript in the numerator
    // Makes sure that the caret really is two layouts deep, in a superscript within a fraction;
    // otherwise the next step would prove nothing about leaving from inside.
    ASSERT_EQ(NodeTypeOf(view->GetCaret().m_pNode->GetEditParent()), NodeCode::EditSuper);
    Command(ID_MATH_MODE);
    EXPECT_EQ(view->GetCaret().m_pNode, FindChar(u"い"));
    // The formula survives although its rows are empty, because it still holds the fraction.
    EXPECT_EQ(Children(Paragraph()), "あ<math>いう|");
}

TEST_F(MathCommandsTest, TheMathModeItemFollowsTheCaret) {
    OpenWindow();
    EXPECT_FALSE(State(ID_MATH_MODE).m_bEnabled); // no sheet, no caret
    // The bare window has to go first, since OpenAiu opens its own with a sheet and a caret.
    CloseWindow();
    OpenAiu();
    EXPECT_TRUE(State(ID_MATH_MODE).m_bEnabled);
    EXPECT_EQ(State(ID_MATH_MODE).m_nCheck, 0);
    // Every template command is always enabled.
    for (UINT id : {159u, 182u, 236u, 391u, 432u}) EXPECT_TRUE(State(id).m_bEnabled) << id;
}

} // namespace
