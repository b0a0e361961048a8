// The template commands of the formula view as the math toolbar sends them: what each builds,
// its rows and their sizes, where the caret goes, one undo group, and the matrix dialog.
#include "tests/formula_editor/WindowTestUtil.h"
#include "tests/gui/DialogTestUtil.h"

#include "model/edit/EditNode.h"
#include "model/formula/EditFenced.h"
#include "model/formula/EditMatrix.h"
#include "model/formula/EditSub.h"
#include "platform/afxwin/CmdTarget.h"

#include <QTest>

#include <string>

namespace {

// Each test opens a formula, sends command ids as the toolbar would and reads the result from the
// node tree, the caret and the undo count.
class NessikTemplates : public NessikWindow {
protected:
    void OpenEmpty() { OpenMath(""); }
    // The heights of a layout's own rows, "i" for the input height and "s" for the script size.
    std::string Rows(CEditNode* node, LONG input) const {
        // A row is recognised by its closing line break, and the font height of that break stands
        // for the whole row. Only direct children are read, so the rows of a nested layout do not
        // count. A fraction gives "ii", a superscript "is".
        std::string out;
        for (int i = 0; i < node->GetChildCount(); ++i) {
            CEditNode* c = node->GetEditChild(i);
            if (!((DWORD)c->GetType() & NodeBits::LineBreak)) continue;
            const LONG h = c->m_Layout.lf.lfHeight;
            // The script size is worked out in integers, multiplying before dividing: an input
            // height of -350 gives -21000 / 105 = -200. A height that is neither size becomes "?",
            // which no expected string contains, so it shows up in the failure message.
            out += h == input ? "i" : h == input * 60 / 105 ? "s" : "?";
        }
        return out;
    }
    // The first node of row `row` of a layout.
    static CEditNode* RowStart(CEditNode* node, int row) {
        // Counts the breaks passed so far. Row 0 starts at the first child, and row 1 at the node
        // after the first break. An empty row returns its own break, which is where a caret in it
        // stands. A row past the last one gives null.
        for (int i = 0, seen = 0; i < node->GetChildCount(); ++i) {
            CEditNode* c = node->GetEditChild(i);
            if (seen == row) return c;
            if ((DWORD)c->GetType() & NodeBits::LineBreak) ++seen;
        }
        return nullptr;
    }
};

// One command and what it must leave in an empty formula. The text is compared only as a prefix of
// the marks found, and an empty text skips that comparison.
struct TemplateCase {
    UINT id;
    DWORD type;       // of the first inserted node
    const char* rows; // its own rows
    int count;        // nodes inserted
    DWORD caretIn;    // the layout the caret stands in (0: the caret stays after what went in)
    int caretRow;     // and its row there
    const char16_t* text = u"";
};

const DWORD kFenced = NodeCode::EditFenced, kMatrix = NodeCode::EditMatrix, kChar = NodeCode::EditMathChar;

// Some rows need reading with care. For 187, 218 and 431 the caret stands in a layout nested
// inside the inserted node, so caretIn differs from type. Where row 0 is already filled, as with
// "lim" of 220 or the dot of 207, the caret goes to row 1. Function names such as 219 insert three
// separate characters, and as only the first node is examined, the text holds one letter.
const TemplateCase kCases[] = {
    {159, kFenced, "i", 1, kFenced, 0, u"()"},
    {160, kFenced, "i", 1, kFenced, 0, u"("},
    {161, kFenced, "i", 1, kFenced, 0, u")"},
    {162, kFenced, "i", 1, kFenced, 0, u"{}"},
    {165, kFenced, "i", 1, kFenced, 0, u"〔〕"},
    {168, kFenced, "i", 1, kFenced, 0, u"[]"},
    {171, kFenced, "i", 1, kFenced, 0, u"〈〉"},
    {174, kFenced, "i", 1, kFenced, 0, u"||"},
    {176, kFenced, "i", 1, kFenced, 0, u"|"},
    {177, NodeCode::EditUnderover2, "i", 1, NodeCode::EditUnderover2, 0},
    {178, NodeCode::EditOver2, "i", 1, NodeCode::EditOver2, 0},
    {179, NodeCode::EditUnder2, "i", 1, NodeCode::EditUnder2, 0},
    {180, NodeCode::EditFrac, "ii", 1, NodeCode::EditFrac, 0},
    {181, NodeCode::EditFrac, "ii", 1, NodeCode::EditFrac, 0},
    {182, kChar, "", 1, 0, 0, u"/"},
    {183, NodeCode::EditRoot, "si", 1, NodeCode::EditRoot, 0},
    {184, NodeCode::EditSqrt, "i", 1, NodeCode::EditSqrt, 0},
    {185, NodeCode::EditLongdiv, "i", 1, NodeCode::EditLongdiv, 0},
    {186, NodeCode::EditLongdiv, "i", 1, NodeCode::EditLongdiv, 0},
    {187, kMatrix, "iiii", 1, NodeCode::EditLongdiv, 0},
    {191, NodeCode::EditPresuper, "si", 1, NodeCode::EditPresuper, 0},
    {192, NodeCode::EditPresub, "si", 1, NodeCode::EditPresub, 0},
    {193, NodeCode::EditPresubPresup, "ssi", 1, NodeCode::EditPresubPresup, 0},
    {194, NodeCode::EditSuper, "is", 1, NodeCode::EditSuper, 0},
    {195, NodeCode::EditSub, "is", 1, NodeCode::EditSub, 0},
    {196, NodeCode::EditSubsup, "iss", 1, NodeCode::EditSubsup, 0},
    {197, NodeCode::EditOver, "si", 1, NodeCode::EditOver, 0},
    {198, NodeCode::EditUnder, "is", 1, NodeCode::EditUnder, 0},
    {199, NodeCode::EditUnderover, "sis", 1, NodeCode::EditUnderover, 0},
    {200, NodeCode::EditMulti, "ssiss", 1, NodeCode::EditMulti, 0},
    {201, NodeCode::EditOver2, "i", 1, NodeCode::EditOver2, 0},
    {202, NodeCode::EditOver2, "i", 1, NodeCode::EditOver2, 0},
    {203, NodeCode::EditOver2, "i", 1, NodeCode::EditOver2, 0},
    {204, NodeCode::EditSuper, "ii", 1, NodeCode::EditSuper, 0, u"′"},
    {205, NodeCode::EditSuper, "ii", 1, NodeCode::EditSuper, 0, u"″"},
    {206, NodeCode::EditSuper, "ii", 1, NodeCode::EditSuper, 0, u"‴"},
    {207, NodeCode::EditOver, "si", 1, NodeCode::EditOver, 1, u"・"},
    {208, NodeCode::EditSigma, "", 1, 0, 0},
    {209, NodeCode::EditSigma, "", 1, 0, 0},
    {210, NodeCode::EditSigmaUnder, "s", 1, NodeCode::EditSigmaUnder, 0},
    {211, NodeCode::EditSigmaUnderover, "ss", 1, NodeCode::EditSigmaUnderover, 0},
    {212, NodeCode::EditSigmaSub, "s", 1, NodeCode::EditSigmaSub, 0},
    {213, NodeCode::EditSigmaSubsup, "ss", 1, NodeCode::EditSigmaSubsup, 0},
    {214, NodeCode::EditIntegral, "", 1, 0, 0},
    {215, NodeCode::EditIntegral, "", 1, 0, 0},
    {216, NodeCode::EditIntegralSub, "s", 1, NodeCode::EditIntegralSub, 0},
    {217, NodeCode::EditIntegralSubsup, "ss", 1, NodeCode::EditIntegralSubsup, 0},
    {218, NodeCode::EditSubsup, "iss", 1, kFenced, 0},
    {219, kChar, "", 3, 0, 0, u"l"},
    {220, NodeCode::EditUnder, "is", 1, NodeCode::EditUnder, 1, u"lim"},
    {221, kChar, "", 3, 0, 0, u"s"},
    {222, NodeCode::EditSuper, "is", 1, NodeCode::EditSuper, 1, u"sin"},
    {223, kChar, "", 3, 0, 0, u"c"},
    {224, NodeCode::EditSuper, "is", 1, NodeCode::EditSuper, 1, u"cos"},
    {225, kChar, "", 3, 0, 0, u"t"},
    {226, NodeCode::EditSuper, "is", 1, NodeCode::EditSuper, 1, u"tan"},
    {227, kChar, "", 3, 0, 0, u"l"},
    {228, NodeCode::EditSub, "is", 1, NodeCode::EditSub, 1, u"log"},
    {229, kMatrix, "ii", 1, kMatrix, 0},
    {230, kMatrix, "ii", 1, kMatrix, 0},
    {231, kMatrix, "iiii", 1, kMatrix, 0},
    {232, kMatrix, "iii", 1, kMatrix, 0},
    {233, kMatrix, "iii", 1, kMatrix, 0},
    {234, kMatrix, "iiiiiiiii", 1, kMatrix, 0},
    {237, kChar, "", 1, 0, 0, u"←"},
    {238, kChar, "", 1, 0, 0, u"→"},
    {239, kChar, "", 1, 0, 0, u"↔"},
    {240, NodeCode::EditUnder2, "i", 1, NodeCode::EditUnder2, 0},
    {242, NodeCode::EditUnder2, "i", 1, NodeCode::EditUnder2, 0},
    {243, NodeCode::EditOver2, "i", 1, NodeCode::EditOver2, 0},
    {245, NodeCode::EditOver2, "i", 1, NodeCode::EditOver2, 0},
    {246, NodeCode::EditOUnderover, "ss", 1, NodeCode::EditOUnderover, 0},
    {249, NodeCode::EditOUnderover, "ss", 1, NodeCode::EditOUnderover, 0},
    {391, NodeCode::EditOPresubSub, "ss", 1, NodeCode::EditOPresubSub, 0},
    {392, NodeCode::EditOPresubSub, "ss", 1, NodeCode::EditOPresubSub, 0},
    {393, NodeCode::EditPresubSub, "sis", 1, NodeCode::EditPresubSub, 0},
    {431, kFenced, "i", 1, kMatrix, 0, u"{"},
};

// The text of a node's characters and marks, depth first.
std::u16string MarksOf(CEditNode* n) {
    // A line break is left out, so the result holds only what can be seen.
    std::u16string out = ((DWORD)n->GetType() & NodeBits::LineBreak) ? u"" : n->GetText().str();
    // A fence keeps its marks in members and not among its children, so the walk below would miss
    // them. Both are taken at once, before the contents: a fence around x gives "()x" and not
    // "(x)".
    if (auto* fence = dynamic_cast<CEditFenced*>(n))
        out = fence->m_Open.GetText().str() + fence->m_Close.GetText().str();
    for (int i = 0; i < n->GetChildCount(); ++i) out += MarksOf(n->GetEditChild(i));
    return out;
}

TEST_F(NessikTemplates, EachTemplateBuildsItsClassRowsAndCaretAsOneGroup) {
    OpenEmpty();
    // The size that new characters take, read once before the loop. Each built node and each "i"
    // row is measured against it.
    const LONG input = Caret().m_InputFont.lfHeight;
    // In a LOGFONT a negative height asks for the character height rather than the cell height.
    // The script size in Rows keeps that sign.
    ASSERT_LT(input, 0);
    for (const TemplateCase& c : kCases) {
        SCOPED_TRACE(c.id);
        // Takes away what earlier steps left waiting, so the empty Drain further down speaks for
        // this command alone.
        Drain();
        Command(c.id);
        // The undo at the end of each turn brings the count back to zero, so exactly one group
        // here means that the command made one, however many nodes it inserted.
        ASSERT_EQ(Undoable(), 1);
        // The extra child is the closing break of the formula's row.
        ASSERT_EQ(Formula()->GetChildCount(), c.count + 1);
        CEditNode* built = Child(0);
        EXPECT_EQ((DWORD)built->GetType(), c.type);
        EXPECT_EQ(built->m_Layout.lf.lfHeight, input);
        EXPECT_EQ(Rows(built, input), c.rows);
        // Only the start is compared, because a structure may hold more marks than the case names.
        if (*c.text) {
            EXPECT_EQ(MarksOf(built).substr(0, std::u16string(c.text).size()), c.text);
        }
        CEditNode* caret = Caret().m_pNode;
        // With no layout to enter, the caret stands on the node after the inserted ones. The row
        // was empty, so that is the closing break: Child(1) after one arrow, Child(3) after "sin".
        if (!c.caretIn) {
            EXPECT_EQ(caret, Child(c.count)); // after what went in
        } else {
            CEditNode* layout = caret->GetEditParent();
            EXPECT_EQ((DWORD)layout->GetType(), c.caretIn);
            EXPECT_EQ(caret, RowStart(layout, c.caretRow));
            // The caret's layout is either the inserted node or lies somewhere inside it. The
            // second holds for the matrix within the brace of 431.
            EXPECT_TRUE(built == layout || built->HasDescendant(layout));
        }
        // The container hears of it with the next change that tells it.
        EXPECT_TRUE(Drain().empty());
        // Besides testing undo, this empties the row for the next case. The check after it is an
        // ASSERT because every later case relies on the empty row.
        m_frame->SendMessage(WM_COMMAND, ID_EDIT_UNDO);
        AfxPumpMessages();
        ASSERT_EQ(RowText(), "|");
    }
}

TEST_F(NessikTemplates, MarksOfAccentsAndPrimesAreUprightOrAtScriptSize) {
    OpenEmpty();
    const LONG input = Caret().m_InputFont.lfHeight;
    Command(207);
    CEditNode* dot = Child(0)->GetEditChild(0);
    // The break after the dot is checked too, since it carries a font of its own and Rows judges
    // the row by it.
    CEditNode* dotBreak = Child(0)->GetEditChild(1);
    EXPECT_EQ(dot->GetText().str(), u"・");
    EXPECT_EQ(dot->m_Layout.lf.lfItalic, 0);
    EXPECT_EQ(dot->m_Layout.lf.lfHeight, input * 60 / 105);
    EXPECT_EQ(dotBreak->m_Layout.lf.lfItalic, 0);
    // The face name is stored as bytes, so the expected name is turned into bytes before the
    // comparison.
    EXPECT_STREQ(dotBreak->m_Layout.lf.lfFaceName, Ansi("ＭＳ 明朝").GetString());
    // The undo empties the row, so that Child(0) is again the structure built by the next command.
    m_frame->SendMessage(WM_COMMAND, ID_EDIT_UNDO);
    Command(392);
    auto* perm = dynamic_cast<CEditOPresubSub*>(Child(0));
    ASSERT_TRUE(perm);
    // The letter is a member and not a child, which is why Rows finds just the two script rows
    // around it.
    EXPECT_EQ(perm->m_Letter.GetText().str(), u"P");
    EXPECT_EQ(perm->m_Letter.m_Layout.lf.lfItalic, 0);
    EXPECT_EQ(Rows(perm, input), "ss");
    m_frame->SendMessage(WM_COMMAND, ID_EDIT_UNDO);
    Command(431);
    // The fence is Child(0), and the matrix is the first node of the fence's only row.
    auto* matrix = dynamic_cast<CEditMatrix*>(Child(0)->GetEditChild(0));
    ASSERT_TRUE(matrix);
    EXPECT_EQ(matrix->GetAlignment(), 0);
    EXPECT_EQ(Rows(matrix, input), "ii");
}

TEST_F(NessikTemplates, OutsideTheFormulaATemplateMakesAFormulaFirst) {
    OpenMath("<mi>a</mi>");
    // The caret after the formula, in the root, as a click beside it leaves it.
    CEditNode* closing = Root()->GetEditChild(Root()->GetChildCount() - 1);
    Caret().ClearAnchor();
    // Set directly on the root's closing break, so the command starts with a caret that belongs to
    // no formula.
    Caret().m_pNode = closing;
    const int groups = UndoCount();
    Command(180);
    // Making the formula and putting the fraction into it count as one group, so the single undo
    // below removes both.
    EXPECT_EQ(UndoCount(), groups + 1);
    // The old formula, the new one and the root's closing break. The new one goes in before the
    // node the caret stood on, hence index 1.
    ASSERT_EQ(Root()->GetChildCount(), 3);
    CEditNode* made = Root()->GetEditChild(1);
    EXPECT_EQ((DWORD)made->GetType(), NodeCode::EditMath);
    EXPECT_EQ(RowText(made), "[]|");
    EXPECT_EQ(Caret().m_pNode->GetEditParent(), made->GetEditChild(0));
    m_frame->SendMessage(WM_COMMAND, ID_EDIT_UNDO);
    AfxPumpMessages();
    EXPECT_EQ(Root()->GetChildCount(), 2);
}

TEST_F(NessikTemplates, ATemplateReplacesTheSelectionAndOneUndoBringsItBack) {
    OpenEmpty();
    Type("abc");
    // Typing leaves the caret behind "c", so two steps with Shift select "bc" and leave "a"
    // outside.
    Key(Qt::Key_Left, Qt::ShiftModifier);
    Key(Qt::Key_Left, Qt::ShiftModifier);
    const int groups = UndoCount();
    Command(184);
    // Deleting "bc" and inserting the root form one group. With two groups, the single Ctrl+Z
    // below would bring back only part of "abc|".
    EXPECT_EQ(UndoCount(), groups + 1);
    EXPECT_EQ(RowText(), "a[]|");
    EXPECT_EQ((DWORD)Caret().m_pNode->GetEditParent()->GetType(), NodeCode::EditSqrt);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(RowText(), "abc|");
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(RowText(), "a[]|");
}

TEST_F(NessikTemplates, TheMatrixDialogChoosesTheSizeAndItsCancelKeepsTheDeletion) {
    OpenEmpty();
    // The answer has to be in place before the command is sent, because the dialog runs inside
    // Command, which does not return until it is closed.
    ui.AnswerModal(IDOK, [&](CWnd& d) {
        EXPECT_EQ(dialogtest::Text(d, 1002), "1");
        EXPECT_EQ(dialogtest::Text(d, 1003), "1");
        dialogtest::Type(d, 1002, "3");
        dialogtest::Type(d, 1003, "2");
        SavePng(&d, "formula_matrix_dialog.png");
    });
    Command(236);
    auto* ruled = dynamic_cast<CEditMatrix*>(Child(0));
    ASSERT_TRUE(ruled);
    EXPECT_EQ(ruled->m_ShadingAttr.m_borderKind, 1);
    EXPECT_EQ(ruled->m_ShadingAttr.m_borderWidth, 1);
    // One row per cell: 3 times 2 gives six.
    EXPECT_EQ(Rows(ruled, Caret().m_InputFont.lfHeight), "iiiiii");
    SavePng(m_view, "formula_ruled_matrix.png");

    Key(Qt::Key_Z, Qt::ControlModifier);
    Type("xy");
    Key(Qt::Key_Left, Qt::ShiftModifier);
    const int groups = UndoCount();
    // The field now opens with 4, neither the 1 of the first dialog nor the 3 typed into it.
    // Cancel is the answer this time.
    ui.AnswerModal(IDCANCEL, [](CWnd& d) { EXPECT_EQ(dialogtest::Text(d, 1002), "4"); });
    Command(235);
    // The selected "y" is deleted although the dialog was cancelled, and no matrix is inserted.
    // That deletion is an undo group of its own, so one Ctrl+Z restores "xy|".
    EXPECT_EQ(RowText(), "x|");
    EXPECT_EQ(UndoCount(), groups + 1);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(RowText(), "xy|");
}

TEST_F(NessikTemplates, WithoutAHandler188To190AreDisabledAnd250And251DoNothing) {
    OpenEmpty();
    for (UINT id : {188u, 189u, 190u}) EXPECT_FALSE(AfxQueryCommandState(m_frame, id).m_bEnabled) << id;
    // 250 and 251 are enabled like the working commands 180 and 432, so their state alone does not
    // tell that they do nothing. The unchanged undo count and row below show it.
    for (UINT id : {250u, 251u, 180u, 432u}) EXPECT_TRUE(AfxQueryCommandState(m_frame, id).m_bEnabled) << id;
    const int groups = UndoCount();
    Command(250);
    Command(251);
    EXPECT_EQ(UndoCount(), groups);
    EXPECT_EQ(RowText(), "|");
}

// One formula per group of the toolbar, built by its commands.
TEST_F(NessikTemplates, Pictures) {
    const struct {
        const char* name;
        std::vector<UINT> ids;
    } groups[] = {{"brackets", {159, 162, 165, 168, 171, 174, 177}},
                  {"fractions_roots", {180, 181, 182, 183, 184, 185}},
                  {"scripts", {191, 193, 194, 196, 199, 200}},
                  {"accents", {201, 202, 203, 204, 206, 207}},
                  {"sums_integrals", {208, 211, 213, 214, 217, 218}},
                  {"limits_functions", {220, 221, 222, 228}},
                  {"matrices", {229, 231, 234}},
                  {"arrows", {237, 239, 241, 244, 246, 249}},
                  {"combinations_equations", {391, 392, 393, 431}}};
    for (const auto& g : groups) {
        SCOPED_TRACE(g.name);
        // Each group gets a window of its own, which is destroyed at the end of the turn, so no
        // picture holds structures of another group.
        OpenEmpty();
        for (UINT id : g.ids) {
            Command(id);
            Type("a"); // where the caret went
            Drain();
            // Out of the new structure to the formula's end, for the next one.
            Caret().ClearAnchor();
            // The caret is put on the closing break directly, since the number of key presses out
            // of a structure differs from one to the next. The anchor is cleared first, as typing
            // over a selection would replace it.
            Caret().m_pNode = Child(Formula()->GetChildCount() - 1);
            m_view->SyncCaret(TRUE);
            // The "x" stands between this structure and the next, which keeps them apart in the
            // picture.
            Type("x");
            Drain();
        }
        // Larger than the window shows it at first, to be read in the picture.
        m_doc->m_nZoom = 250;
        // Writing m_nZoom only changes a field of the document, so the view is told by hand before
        // the picture is taken.
        m_view->OnUpdate(nullptr, 0, nullptr);
        SavePng(m_view, (std::string("formula_templates_") + g.name + ".png").c_str());
        CMainFrame::FrameOf(m_doc)->DestroyWindow();
        AfxPumpMessages();
    }
}

} // namespace
