// The sheet view's clipboard: the private node list, plain text and pictures, the paste rules
// by where the caret stands, and what a paste leaves in the history.
#include "model/edit/EditObject.h"
#include "model/formula/EditFrac.h"
#include "model/formula/EditMath.h"
#include "model/formula/EditMathChar.h"
#include "model/sheet/EditHaiten.h"
#include "model/sheet/EditSentence.h"
#include "model/textparts/EditCyukai.h"
#include "model/textparts/EditFloat.h"
#include "model/textparts/EditKan.h"
#include "model/textparts/EditKunten.h"
#include "model/sheet/EditTable.h"
#include "platform/afxwin/CmdTarget.h"
#include "platform/imaging/DibImage.h"
#include "sheet_editor/view/NodeClipboard.h"
#include "sheet_editor/view/PasteRules.h"
#include "sheet_editor/view/ViewInputIds.h"
#include "sheet_editor/view/ViewTexts.h"
#include "tests/sheet_editor/view/ViewInputTest.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include <cstring>

namespace {

using printsample::CPartWriter;
using viewtest::ViewInputTest;

// A picture of w x h pixels at the depth, as packed DIB bytes.
std::vector<BYTE> Dib(int w, int h, int bits) {
    // The picture is one flat colour; size and depth are what the tests read back from the bytes.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::red);
    HGLOBAL g = ImageToDib(image, bits);
    // The vector is built from two pointers into the block, and each of them takes a lock of its
    // own. That is why two unlocks follow, and why the bytes are copied before the block is freed.
    std::vector<BYTE> b((const BYTE*)GlobalLock(g), (const BYTE*)GlobalLock(g) + GlobalSize(g));
    GlobalUnlock(g);
    GlobalUnlock(g);
    GlobalFree(g);
    return b;
}

// Builds a picture node by hand, with its pixels in a movable memory block that the node then
// refers to through m_hImage, so the block must not be freed here.
CEditGraphic* Picture(int w, int h) {
    CEditGraphic* p = new CEditGraphic;
    const std::vector<BYTE> b = Dib(w, h, 24);
    p->m_hImage = GlobalAlloc(GMEM_MOVEABLE, b.size());
    std::memcpy(GlobalLock(p->m_hImage), b.data(), b.size());
    GlobalUnlock(p->m_hImage);
    p->m_nPixelWidth = w;
    p->m_nPixelHeight = h;
    // The layout size counts 2540 units to 96 pixels, and the division cuts the fraction: 8 pixels
    // give 20320 / 96 = 211 units, 6 pixels give 158.
    p->m_Layout.nWidth = w * 2540 / 96;
    p->m_Layout.nHeight = h * 2540 / 96;
    return p;
}

// Adds to the input fixture what these tests repeat: marking a range, sending a command, and
// filling or reading the clipboard of the scripted services. The tests then compare the sheet's
// text, where a line break shows as "|", and the number of undo steps.
class ClipboardTest : public ViewInputTest {
protected:
    // The range starts with `from` and ends before `to`: in "ab12" the pair a, 1 covers "ab". To
    // take in a single node, pass the node and its next sibling.
    void Select(CEditNode* from, CEditNode* to) {
        view->GetCaret().m_pAnchor = from;
        view->SetCaretNode(to);
    }
    // SendMessage returns after the command has run, so a test can check the sheet on the next
    // line.
    void Command(UINT id) { view->SendMessage(WM_COMMAND, id); }
    // Gives back an empty vector when the clipboard holds nothing in the format, because the
    // result of GetClipboard is not looked at.
    std::vector<BYTE> Clip(UINT format) {
        std::vector<BYTE> data;
        ui.GetClipboard(format, data);
        return data;
    }
    // Writes each UTF-16 unit low byte first and closes with a two-byte zero. A character outside
    // the basic plane goes in as its two surrogates, and a lone surrogate goes in unchanged, which
    // the filtering cases rely on.
    void PutText(const std::u16string& text) {
        std::vector<BYTE> b;
        for (char16_t c : text) b.insert(b.end(), {(BYTE)(c & 0xFF), (BYTE)(c >> 8)});
        b.insert(b.end(), {0, 0});
        ui.SetClipboard({{CF_UNICODETEXT, b}});
    }
    // Stores the nodes as the private list and then deletes them, so the caller hands them over.
    // They must come from new, each may appear once, and none may be touched after the call; what
    // a paste inserts is read back from the bytes.
    void PutNodes(const std::vector<CEditNode*>& nodes) {
        std::vector<BYTE> bytes;
        ASSERT_TRUE(StoreNodeList(nodes, &bytes));
        ui.SetClipboard({{GetNodeListFormat(), bytes}});
        for (CEditNode* n : nodes) delete n;
    }
};

TEST_F(ClipboardTest, CopyAndPasteGiveIndependentCopiesAndUndoTakesBackOnlyTheLast) {
    // The copy and cut commands are off while nothing is selected, but paste is on, since it needs
    // just a caret.
    OpenText([](CPartWriter& t) { t.Text(u"ab12").EndLine(); });
    EXPECT_FALSE(AfxQueryCommandState(view, ID_VIEW_EDIT_COPY).m_bEnabled);
    EXPECT_FALSE(AfxQueryCommandState(view, ID_VIEW_EDIT_CUT).m_bEnabled);
    EXPECT_TRUE(AfxQueryCommandState(view, ID_VIEW_EDIT_PASTE).m_bEnabled);
    Select(FindChar(u"a"), FindChar(u"1"));
    EXPECT_TRUE(AfxQueryCommandState(view, ID_VIEW_EDIT_COPY).m_bEnabled);
    Command(ID_VIEW_EDIT_COPY);
    EXPECT_FALSE(Clip(GetNodeListFormat()).empty());
    // Copying is no edit: it leaves neither an undo step nor a modified document.
    EXPECT_EQ(0, UndoCount());
    EXPECT_FALSE(doc->IsModified());

    // The paste goes in before the caret node and the caret stays on "2", so the second paste
    // lands behind the first: ab1, then ab1ab, then ab1abab.
    PutCaret(FindChar(u"2"));
    Command(ID_VIEW_EDIT_PASTE);
    Command(ID_VIEW_EDIT_PASTE);
    EXPECT_EQ("ab1abab2|", Text(Paragraph()));
    EXPECT_EQ(2, UndoCount());
    EXPECT_TRUE(doc->IsModified());
    // Four new nodes, none of them one of the originals.
    std::vector<CEditNode*> seen;
    for (int i = 0; i < Paragraph()->GetChildCount(); ++i) {
        CEditNode* c = Paragraph()->GetEditChild(i);
        EXPECT_EQ(seen.end(), std::find(seen.begin(), seen.end(), c));
        seen.push_back(c);
    }
    EXPECT_EQ(FindChar(u"2"), view->GetCaretNode());
    // One undo removes the second "ab" and leaves the first, since each paste is a step of its
    // own.
    Command(ID_VIEW_EDIT_UNDO);
    EXPECT_EQ("ab1ab2|", Text(Paragraph()));
}

// A question's text pasted with its hidden score mark into a paragraph that has a mark of its
// own: the node list carries no score values, so the pasted mark is an empty one that the save
// leaves out, and the paragraph's own mark keeps its values through a save and a load.
TEST_F(ClipboardTest, APastedScoreMarkLeavesTheParagraphsOwnMarkAsItWas) {
    OpenText([](CPartWriter& t) { t.Text(u"ab").Score(2, 5, 2, 10, true).EndLine(); });
    // This mark has values different from the paragraph's own, so a mix-up of the two would show
    // in the numbers.
    CEditHaiten* hidden = new CEditHaiten;
    hidden->m_Haiten.m_type = 3;
    hidden->m_Haiten.m_p1 = 7;
    hidden->m_Haiten.m_p3 = 9;
    hidden->m_Layout.nHidden = 2;
    hidden->m_Layout.bCaretStop = 0;
    PutNodes({new CEditChar(CStringW(u"c")), hidden});
    // Collects the score marks under the paragraph, depth first, as type, three values and the
    // hidden state. It goes through a std::function because the inner lambda has to call itself.
    // It fetches the paragraph anew on each call, which matters here because the document is
    // loaded again between calls.
    auto marks = [this] {
        std::vector<std::vector<int>> found;
        std::function<void(CEditNode*)> walk = [&](CEditNode* n) {
            if (NodeTypeOf(n) == NodeCode::EditHaiten) {
                const CHaitenAttr& h = static_cast<CEditHaiten*>(n)->m_Haiten;
                found.push_back({h.m_type, h.m_p1, h.m_p2, h.m_p3, n->m_Layout.nHidden});
            }
            for (int i = 0; i < n->GetChildCount(); ++i) walk(n->GetEditChild(i));
        };
        walk(Paragraph());
        return found;
    };
    // These are the numbers given to Score above, with 0 for a mark that is not hidden.
    const std::vector<int> own{2, 5, 2, 10, 0};
    for (bool beforeTheMark : {true, false}) {
        SCOPED_TRACE(beforeTheMark ? "pasted before the mark" : "pasted after it");
        PutCaret(beforeTheMark ? FindChar(u"b")
                               : static_cast<CEditContainer*>(Paragraph())->GetFirstLineBreak());
        // The clipboard was filled once before the loop, and both rounds paste from it.
        Command(ID_VIEW_EDIT_PASTE);
        // Right after the paste both marks are in the paragraph. The count drops to one later,
        // through the save and the load.
        ASSERT_EQ(marks().size(), 2u);
        doc->m_bStoreAsCabinet = FALSE;
        const std::string saved = m_folder + "pasted.qmp";
        ASSERT_TRUE(doc->OnSaveDocument(saved.c_str()));
        ASSERT_TRUE(doc->OnOpenDocument(saved.c_str()));
        // Loading replaces the sheet, so the view has to start over on the new nodes before
        // anything is looked up through it.
        view->OnInitialUpdate();
        EXPECT_EQ(marks(), std::vector<std::vector<int>>{own});
        // The sentence holds score values itself, apart from the mark node. They too must be those
        // of its own mark: 10 and not the 9 of the pasted one.
        EXPECT_EQ(static_cast<CEditSentence*>(Paragraph())->m_Haiten.m_p3, 10);
        EXPECT_EQ(Text(Paragraph()), beforeTheMark ? "acb|" : "abc|");
        // The next round starts from the sheet as the file first gave it.
        ASSERT_TRUE(doc->OnOpenDocument((m_folder + "sample.qmp").c_str()));
        view->OnInitialUpdate();
    }
}

TEST_F(ClipboardTest, CutDeletesOnlyWhatReachedTheClipboard) {
    // The clipboard refuses: the selection stays.
    class CRefusingClipboard : public CScriptedUiServices {
    public:
        // Answers every attempt to fill the clipboard with failure; the rest of the services
        // behave as in the base class.
        BOOL SetClipboard(const std::vector<CClipboardItem>&) override { return FALSE; }
    } refusing;
    OpenText([](CPartWriter& t) { t.Text(u"ab12").EndLine(); });
    Select(FindChar(u"a"), FindChar(u"1"));
    AfxSetUiServices(&refusing);
    Command(ID_VIEW_EDIT_CUT);
    // The refusing object lives on this test's stack, so the fixture's services go back in before
    // the second cut, which has to succeed.
    AfxSetUiServices(&ui);
    // The cut may delete the nodes once the clipboard has accepted them. A refusal therefore
    // leaves the text, the undo list and the modified flag as they were.
    EXPECT_EQ("ab12|", Text(Paragraph()));
    EXPECT_EQ(0, UndoCount());
    EXPECT_FALSE(doc->IsModified());

    Command(ID_VIEW_EDIT_CUT);
    EXPECT_EQ("12|", Text(Paragraph()));
    EXPECT_EQ(1, UndoCount());
    // Cut, then paste in the same place: the nodes are back.
    Command(ID_VIEW_EDIT_PASTE);
    EXPECT_EQ("ab12|", Text(Paragraph()));
    EXPECT_EQ(2, UndoCount());
}

TEST_F(ClipboardTest, PlainTextCopyAndTextFromOtherPrograms) {
    OpenText([](CPartWriter& t) { t.Text(u"ab").Formula(u"<mi>x</mi>").Text(u"12").EndLine(); });
    // The range takes in the last letter before the formula, the whole formula and the first digit
    // after it. The copy gives "bx1": the formula adds its characters, but nothing for its row
    // end.
    Select(FindChar(u"b"), FindChar(u"2"));
    Command(ID_VIEW_COPY_PLAIN_TEXT);
    const std::vector<BYTE> b = Clip(CF_UNICODETEXT);
    ASSERT_EQ(0u, b.size() % 2);
    // This constructor reads up to the first zero unit, so the copied data has to carry its own
    // terminator.
    EXPECT_EQ(u"bx1", std::u16string((const char16_t*)b.data()));
    EXPECT_EQ(0, b[b.size() - 1]);
    // The table below opens a new window for each row, so the first one is closed here.
    CloseWindow();

    // Each row fills the clipboard in its own way and names the text expected between "a" and "b".
    // In the first row CR LF counts as one line break, as does a single LF, and the tab leaves
    // nothing in the text.
    struct Case {
        const char* name;
        std::function<void()> put;
        std::string text;
    } cases[] = {
        {"UTF-16 with line ends and a tab", [&] { PutText(u"数\r\n学\n式\tx"); }, "a数|学|式xb"},
        {"cp932",
         [&] {
             // The two bytes 0x90 0x94 make one character, the y is a single byte, and the zero
             // ends the text.
             ui.SetClipboard({{CF_TEXT, {0x90, 0x94, 'y', 0}}});
         },
         "a数yb"},
        {"UTF-16 before cp932",
         [&] {
             // The order of the items does not decide: CF_TEXT stands first, yet the Unicode text
             // is the one pasted.
             ui.SetClipboard({{CF_TEXT, {'z', 0}}, {CF_UNICODETEXT, {'w', 0, 0, 0}}});
         },
         "awb"},
        {"the node list before text",
         [&] {
             // The node list stands behind the text here and still wins, so a copy made in the
             // editor comes back as nodes and not as bare characters.
             std::vector<BYTE> list;
             CEditChar* c = new CEditChar(CStringW(u"字"));
             StoreNodeList({c}, &list);
             delete c;
             ui.SetClipboard({{CF_UNICODETEXT, {'w', 0, 0, 0}}, {GetNodeListFormat(), list}});
         },
         "a字b"},
        // No character that a print file cannot hold comes in, from another program or from a
        // node list; a surrogate pair stays.
        {"control codes, non-characters and lone surrogates",
         [&] { PutText(u"c\v\1d\uFFFEe\xD800x\xD83D\xDE00\xDC00"); }, "acdex😀b"},
        {"a node list holding them",
         [&] {
             // The same filter has to work on nodes that already exist: of four character nodes,
             // the two with forbidden codes are left out and "gh" arrives.
             PutNodes({new CEditChar(CStringW(u"\x0B")), new CEditChar(CStringW(u"g")),
                       new CEditChar(CStringW(u"\xFFFF")), new CEditChar(CStringW(u"h"))});
         },
         "aghb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenText([](CPartWriter& t) { t.Text(u"ab").EndLine(); });
        PutCaret(FindChar(u"b"));
        c.put();
        Command(ID_VIEW_EDIT_PASTE);
        EXPECT_EQ(c.text + "|", Text(Paragraph()));
        // However many nodes or line breaks a paste brings, it is one undo step, and that step
        // restores "ab".
        EXPECT_EQ(1, UndoCount());
        Command(ID_VIEW_EDIT_UNDO);
        EXPECT_EQ("ab|", Text(Paragraph()));
        CloseWindow();
    }
}

} // namespace
namespace {

// Asks the rule function directly, without a window. The nodes are not linked to each other; the
// place of the caret is given by the parent passed as the first argument.
TEST(PasteRules, WhatANodeBecomesByWhereTheCaretStands) {
    CEditSentence paragraph;
    CEditMath formula;
    CEditKunten kanbunPart;
    CEditKan kanbun;
    CEditTable table;
    CEditCell cell;
    CEditCyukai answer;
    CEditPrint sheet;
    CEditChar character(CStringW(u"a"));
    CEditCR lineBreak;
    CEditMathChar mathChar(CStringW(u"x"));
    CEditMathCR rowEnd;
    CEditMath pastedFormula;
    CEditFrac fraction;
    CEditKanChar kanChar(CStringW(u"学"));
    CEditKan kanBlock;
    CEditKunten otherKanbun;
    CEditGraphic picture;
    CEditObject object;
    CEditTable pastedTable;
    CEditSentence pastedParagraph;
    CEditCell pastedCell;
    using A = PasteAction;
    // The same node gets different answers in different parents. A fraction is inserted as it is
    // in a formula but needs a formula around it in a paragraph; a picture stands in the line in a
    // cell, gets a floating frame in a paragraph and is dropped in a formula.
    struct Case {
        CEditNode* parent;
        CEditNode* node;
        PasteAction action;
    } cases[] = {
        {&formula, &pastedFormula, A::TakeApart},
        {&formula, &fraction, A::Insert},
        {&formula, &mathChar, A::Insert},
        {&formula, &rowEnd, A::Drop},
        {&formula, &lineBreak, A::Drop},
        {&formula, &character, A::AsMathChar},
        {&formula, &kanChar, A::AsMathChar},
        {&formula, &pastedTable, A::Drop},
        {&formula, &picture, A::Drop},
        {&kanbunPart, &kanChar, A::Insert},
        {&kanbunPart, &character, A::AsKanChar},
        {&kanbunPart, &mathChar, A::AsKanChar},
        {&kanbunPart, &lineBreak, A::Drop},
        {&kanbunPart, &pastedFormula, A::Drop},
        {&kanbunPart, &picture, A::Drop},
        {&paragraph, &mathChar, A::AsChar},
        {&paragraph, &rowEnd, A::Drop},
        {&paragraph, &pastedFormula, A::Insert},
        {&paragraph, &fraction, A::WrapInMath},
        {&paragraph, &kanChar, A::AsChar},
        {&paragraph, &kanBlock, A::Insert},
        {&cell, &kanBlock, A::Drop},
        {&paragraph, &otherKanbun, A::Drop},
        {&paragraph, &picture, A::InFloatingFrame},
        {&paragraph, &object, A::InFloatingFrame},
        {&cell, &picture, A::Insert},
        {&answer, &object, A::Insert},
        {&paragraph, &character, A::Insert},
        {&paragraph, &lineBreak, A::Insert},
        {&paragraph, &pastedTable, A::Insert},
        {&cell, &character, A::Insert},
        // Nodes of the sheet's own level, a table's cells: only in their own place.
        {&paragraph, &pastedParagraph, A::Drop},
        {&sheet, &pastedParagraph, A::Insert},
        {&paragraph, &pastedCell, A::Drop},
        {&table, &pastedCell, A::Insert},
        {&paragraph, &sheet, A::Drop},
    };
    for (const Case& c : cases) {
        // The rows have no names, so a failure is traced by the two type numbers.
        SCOPED_TRACE(std::to_string(c.node->GetType()) + " into " + std::to_string(c.parent->GetType()));
        EXPECT_EQ((int)c.action, (int)ChoosePasteAction(c.parent, c.node));
    }
    // Without a parent there is nowhere to insert, so the node is dropped.
    EXPECT_EQ((int)A::Drop, (int)ChoosePasteAction(nullptr, &character));
}

TEST_F(ClipboardTest, FormulasAndCharactersChangeKindAcrossTheFormulasEdge) {
    // "ab", the formula x+1, "cd".
    auto open = [&] {
        OpenText([](CPartWriter& t) {
            t.Text(u"ab").Formula(u"<mi>x</mi><mo>+</mo><mn>1</mn>").Text(u"cd").EndLine();
        });
    };
    open();
    CEditNode* formula = Find(NodeCode::EditMath);
    // The formula is a single node in the paragraph, so a range from it to "c" covers the whole
    // formula and nothing else.
    Select(formula, FindChar(u"c"));
    Command(ID_VIEW_EDIT_COPY);
    // Into plain text: the formula as it was.
    PutCaret(FindChar(u"d"));
    Command(ID_VIEW_EDIT_PASTE);
    // A paste goes in before the caret node, so the last node pasted is the previous sibling of
    // "d". The later steps find their nodes in the same way.
    CEditNode* pasted = static_cast<CEditNode*>(FindChar(u"d")->GetPrevSibling());
    EXPECT_EQ(NodeCode::EditMath, NodeTypeOf(pasted));
    EXPECT_NE(formula, pasted);
    EXPECT_EQ("x+1|", Text(pasted));
    // Into another formula: its children without the row end.
    PutCaret(FindChar(u"+", formula));
    Command(ID_VIEW_EDIT_PASTE);
    // The caret stood on "+", so x+1 is taken apart between "x" and "+1": x, x+1, +1. The pasted
    // row end is dropped, which keeps the count of row ends at one.
    EXPECT_EQ("xx+1+1|", Text(formula));
    EXPECT_EQ(1, formula->CountLineBreaks());

    // Plain characters into a formula become formula characters with their text and format.
    FindChar(u"a")->m_Layout.lf.lfWeight = FW_BOLD;
    Select(FindChar(u"a"), FindChar(u"b"));
    Command(ID_VIEW_EDIT_COPY);
    CEditNode* one = FindChar(u"1", formula);
    PutCaret(one);
    Command(ID_VIEW_EDIT_PASTE);
    CEditNode* a = static_cast<CEditNode*>(one->GetPrevSibling());
    EXPECT_EQ(NodeCode::EditMathChar, NodeTypeOf(a));
    EXPECT_EQ("a", sheetdump::Utf8(a->GetText()));
    EXPECT_EQ(FW_BOLD, a->m_Layout.lf.lfWeight);

    // Formula characters into text become plain characters.
    Select(FindChar(u"x", formula), FindChar(u"+", formula));
    Command(ID_VIEW_EDIT_COPY);
    PutCaret(FindChar(u"c"));
    Command(ID_VIEW_EDIT_PASTE);
    CEditNode* x = static_cast<CEditNode*>(FindChar(u"c")->GetPrevSibling());
    EXPECT_EQ(NodeCode::EditChar, NodeTypeOf(x));
    EXPECT_EQ("x", sheetdump::Utf8(x->GetText()));
    // Each paste is one action, and undoing all of them gives the sheet back.
    EXPECT_EQ(4, UndoCount());
    // Copies are not recorded, so four undos take back exactly the four pastes, the newest first.
    for (int i = 0; i < 4; ++i) Command(ID_VIEW_EDIT_UNDO);
    EXPECT_EQ("abx+1|cd|", Text(Paragraph()));
}

TEST_F(ClipboardTest, KanbunCharactersPastedAnywhereAreRecorded) {
    OpenText([](CPartWriter& t) {
        t.Text(u"ab").Kanbun(false, u"学", u"ビテ", u"", u"レ", u"", u"。", u"").EndLine();
    });
    const std::string before = Text(Paragraph());
    CEditNode* gaku = FindChar(u"学");
    // The range from the character to its next sibling holds that one character, without the kana
    // and marks that belong to it.
    Select(gaku, static_cast<CEditNode*>(gaku->GetNextSibling()));
    Command(ID_VIEW_EDIT_COPY);
    PutCaret(FindChar(u"b"));
    Command(ID_VIEW_EDIT_PASTE);
    // Outside the kanbun the character turns into a plain one and keeps its text. The same
    // clipboard is then pasted again inside, where it must become a kanbun character.
    CEditNode* plain = static_cast<CEditNode*>(FindChar(u"b")->GetPrevSibling());
    EXPECT_EQ(NodeCode::EditChar, NodeTypeOf(plain));
    EXPECT_EQ("学", sheetdump::Utf8(plain->GetText()));
    // Into the kana part beside it: a kanbun character.
    CEditNode* bi = FindChar(u"ビ");
    PutCaret(bi);
    Command(ID_VIEW_EDIT_PASTE);
    EXPECT_EQ(NodeCode::EditKanChar, NodeTypeOf(bi->GetPrevSibling()));
    ASSERT_EQ(2, UndoCount());
    Command(ID_VIEW_EDIT_UNDO);
    Command(ID_VIEW_EDIT_UNDO);
    EXPECT_EQ(before, Text(Paragraph()));
}

TEST_F(ClipboardTest, InsideAnAnswerPastedAnswersGiveUpTheirTextOnly) {
    OpenText([](CPartWriter& t) {
        t.Text(u"ab").Answer([](CPartWriter& a) { a.Text(u"答").EndLine(); }).Text(u"cd").EndLine();
    });
    CEditNode* answer = Find(NodeCode::EditCyukai);
    // The range holds "b", the whole answer and "c", and it is pasted into that very answer.
    Select(FindChar(u"b"), FindChar(u"d"));
    Command(ID_VIEW_EDIT_COPY);
    PutCaret(FindChar(u"答"));
    Command(ID_VIEW_EDIT_PASTE);
    // The copied answer gives up its frame and its line break and leaves just its character: b, 答
    // and c go in before the 答 that was there.
    EXPECT_EQ("b答c答|", Text(answer));
    // The text alone could not show a nested answer, so each child is searched for one.
    for (int i = 0; i < answer->GetChildCount(); ++i)
        EXPECT_FALSE(answer->GetEditChild(i)->FindDescendantByMask((int)NodeBits::InlineAnswer));
    EXPECT_EQ(1, UndoCount());
}

TEST_F(ClipboardTest, APastedPictureGetsAFloatingFrameInAParagraphAndStandsInLineElsewhere) {
    auto open = [&] {
        OpenText([](CPartWriter& t) {
            t.Text(u"ab").Table(1, 1, [](CPartWriter& c, int, int) { c.Text(u"左").EndLine(); }).EndLine();
        });
    };
    open();
    const std::string before = Text(Paragraph());
    // Text on both sides of the picture shows where each part goes: 前 stays in the paragraph, 後
    // follows the picture into the frame.
    PutNodes({new CEditChar(CStringW(u"前")), Picture(8, 6), new CEditChar(CStringW(u"後"))});
    PutCaret(FindChar(u"b"));
    Command(ID_VIEW_EDIT_PASTE);
    // The frame starts a line of its own and the rest of the paste follows the picture into it.
    CEditNode* frame = Find(NodeCode::EditFloat);
    ASSERT_TRUE(frame);
    EXPECT_EQ(2, static_cast<CEditFloat*>(frame)->GetWrapSide());
    EXPECT_EQ(NodeCode::EditGraphic, NodeTypeOf(frame->GetEditChild(0)));
    // The picture adds nothing to the text. The frame's children are the picture, 後 and the line
    // break, and the caret ends on that break, behind the pasted text.
    EXPECT_EQ("後|", Text(frame));
    EXPECT_EQ(frame->GetEditChild(2), view->GetCaretNode());
    // The line break is a bit that a type can carry along with others, so it is tested with a mask
    // and not by comparing types.
    EXPECT_EQ(NodeTypeOf(frame->GetPrevSibling()) & NodeBits::LineBreak, NodeBits::LineBreak);
    EXPECT_EQ(NodeTypeOf(frame->GetNextSibling()) & NodeBits::LineBreak, NodeBits::LineBreak);
    // Read from the left: a前 and the new break, the frame with 後 and its own break, the second new
    // break, b, the cell's 左 with its break, and the break that ends the paragraph.
    EXPECT_EQ("a前|後||b左||", Text(Paragraph()));
    // One action: one undo takes back the picture, its frame, both line breaks and the text.
    ASSERT_EQ(1, UndoCount());
    Command(ID_VIEW_EDIT_UNDO);
    EXPECT_EQ(before, Text(Paragraph()));
    EXPECT_FALSE(Find(NodeCode::EditFloat));
    CloseWindow();

    // In a table cell the picture stands in the line; the paste is still one action.
    open();
    PutNodes({new CEditChar(CStringW(u"前")), Picture(8, 6), new CEditChar(CStringW(u"後"))});
    CEditNode* cell = Find(NodeCode::EditCell);
    PutCaret(FindChar(u"左", cell));
    Command(ID_VIEW_EDIT_PASTE);
    EXPECT_FALSE(Find(NodeCode::EditFloat));
    // Child 0 is 前 and child 1 the picture, both directly in the cell, with no frame between.
    EXPECT_EQ(NodeCode::EditGraphic, NodeTypeOf(cell->GetEditChild(1)));
    EXPECT_EQ("前後左|", Text(cell));
    EXPECT_EQ(1, UndoCount());
    EXPECT_EQ(FindChar(u"左", cell), view->GetCaretNode());
    Command(ID_VIEW_EDIT_UNDO);
    EXPECT_EQ("左|", Text(cell));
    // Less its line break, the cell has one child left. The text cannot prove this, because a
    // picture left behind would not show in it.
    EXPECT_EQ(1, cell->GetChildCount() - 1);
}

TEST_F(ClipboardTest, APictureFromAnotherProgramIsSizedByTheZoomAndKeepsItsDepth) {
    for (int zoom : {100, 200}) {
        for (int bits : {8, 24, 32}) {
            SCOPED_TRACE("zoom " + std::to_string(zoom) + ", " + std::to_string(bits) + " bits");
            OpenText([](CPartWriter& t) { t.Text(u"ab").EndLine(); });
            // The zoom must be set before the paste, since the size of the new picture is worked
            // out from it at that moment.
            view->GetMapper().SetZoom(zoom);
            ui.SetClipboard({{CF_DIB, Dib(96, 48, bits)}});
            PutCaret(FindChar(u"b"));
            Command(ID_VIEW_EDIT_PASTE);
            CEditGraphic* picture = static_cast<CEditGraphic*>(Find(NodeCode::EditGraphic));
            ASSERT_TRUE(picture);
            EXPECT_EQ(NodeCode::EditFloat, NodeTypeOf(picture->GetParent()));
            EXPECT_EQ(96, picture->m_nPixelWidth);
            EXPECT_EQ(48, picture->m_nPixelHeight);
            // At 200 % the same pixels cover half the paper: 96 become 1270 units wide and 48
            // become 635 high, against 2540 and 1270 at 100 %.
            EXPECT_EQ(2540 * 100 / zoom, picture->m_Layout.nWidth); // 96 pixels are an inch at 100 %
            EXPECT_EQ(2540 * 50 / zoom, picture->m_Layout.nHeight);
            EXPECT_EQ(75, picture->m_FileInfo.Format);
            // The depth is that of the clipboard's data and is not brought to a common one.
            EXPECT_EQ(bits, picture->m_FileInfo.BitsPerPixel);
            EXPECT_EQ(96, picture->m_FileInfo.Width);
            EXPECT_EQ(1, UndoCount());
            Command(ID_VIEW_EDIT_UNDO);
            EXPECT_FALSE(Find(NodeCode::EditFloat));
            CloseWindow();
        }
    }
    // Not into a formula.
    OpenText([](CPartWriter& t) { t.Text(u"ab").Formula(u"<mi>x</mi>").EndLine(); });
    ui.SetClipboard({{CF_DIB, Dib(8, 8, 24)}});
    PutCaret(FindChar(u"x"));
    // Calls the function itself and not the command, because the result is checked here: nothing
    // was pasted, and no empty undo step is left.
    EXPECT_EQ(VIEW_PASTE_NOTHING, view->PasteClipboard());
    EXPECT_EQ(0, UndoCount());
}

TEST_F(ClipboardTest, DamagedDataChangesNothingAndSaysSo) {
    std::vector<BYTE> list;
    {
        CEditChar* c = new CEditChar(CStringW(u"字"));
        StoreNodeList({c, c}, &list); // the same node twice: the second is a back-reference
        // The node is in the list twice but exists once, so it is deleted once. PutNodes deletes
        // each entry and cannot be used here.
        delete c;
    }
    std::vector<BYTE> childAgain;
    {
        CEditSentence* p = new CEditSentence;
        CEditChar* c = new CEditChar(CStringW(u"字"));
        p->AppendChild(c);
        StoreNodeList({p, c}, &childAgain); // the child comes again as an element of its own
        // Deleting the paragraph takes its child with it, so the child is not deleted separately.
        delete p;
    }
    std::vector<BYTE> truncated;
    {
        CEditChar* c = new CEditChar(CStringW(u"字"));
        StoreNodeList({c}, &truncated);
        delete c;
        truncated.resize(truncated.size() / 2);
    }
    std::vector<BYTE> shortDib = Dib(8, 8, 24);
    // After a 40-byte header this leaves 20 bytes of pixels, while 8 rows of 24 bytes need 192.
    shortDib.resize(60);
    struct Case {
        const char* name;
        std::vector<CClipboardItem> clip;
    } cases[] = {
        {"noise", {{GetNodeListFormat(), {0x01, 0x00, 0xFF, 0xFF, 0x07, 0x00, 'C', 'E', 'd'}}}},
        {"a node twice", {{GetNodeListFormat(), list}}},
        {"a child again", {{GetNodeListFormat(), childAgain}}},
        {"cut short", {{GetNodeListFormat(), truncated}}},
        {"a picture cut short", {{CF_DIB, shortDib}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenText([](CPartWriter& t) { t.Text(u"ab").EndLine(); });
        const std::string before = sheetdump::DumpBody(Sheet());
        // A paste replaces the selection, so this range would be lost if the old text were deleted
        // before the data had been read in full.
        Select(FindChar(u"a"), FindChar(u"b"));
        ui.SetClipboard(c.clip);
        // The services keep their requests from one case to the next, so the number of message
        // boxes is compared with the count just before the paste.
        const int boxes = ui.CountRequests(CScriptedUiServices::CRequest::MessageBox);
        Command(ID_VIEW_EDIT_PASTE);
        // The dump of the whole body is compared, which can show changes that the plain text would
        // not.
        EXPECT_EQ(before, sheetdump::DumpBody(Sheet()));
        EXPECT_EQ(0, UndoCount());
        EXPECT_FALSE(doc->IsModified());
        EXPECT_EQ(FindChar(u"a"), view->GetCaret().m_pAnchor); // the selection too
        EXPECT_EQ(boxes + 1, ui.CountRequests(CScriptedUiServices::CRequest::MessageBox));
        EXPECT_EQ(ViewText(kPasteDamaged), ui.Last(CScriptedUiServices::CRequest::MessageBox)->text);
        CloseWindow();
    }
}

// An embedded object whose presentation is a red square.
class CRedItem : public CEditObjectItem {
public:
    void SetEditNode(CEditObject* pNode) override { m_pNode = pNode; }
    CEditObject* GetEditNode() override { return m_pNode; }
    void Delete() override {}
    // Fills the whole rectangle it is given, so a pixel read anywhere well inside the picture must
    // be red.
    BOOL Draw(CDC* pDC, const RECT* pRect) override {
        CBrush red;
        red.CreateSolidBrush(RGB(255, 0, 0));
        pDC->FillRect(pRect, &red);
        return TRUE;
    }
    void Serialize(CArchive&) override {}
    CEditObject* m_pNode = nullptr;
};

TEST_F(ClipboardTest, ObjectCopyGivesThePictureOfAnObjectOrAPicture) {
    OpenText([](CPartWriter& t) { t.Text(u"ab").EndLine(); });
    CEditObject* object = new CEditObject;
    object->AttachItem(new CRedItem);
    // The rectangle is set by hand and decides the size of the copied picture: 2540 by 1270 units
    // become 96 by 48 pixels.
    object->m_Layout.rcNode = RECT{0, 0, 2540, 1270}; // an inch by half an inch
    FindChar(u"b")->InsertBefore(object);
    Select(object, FindChar(u"b"));
    Command(ID_VIEW_COPY_OBJECT_PICTURE);
    const QImage image = DibToImage(Clip(CF_DIB).data(), Clip(CF_DIB).size());
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(QSize(96, 48), image.size());
    // Setting the top byte on the pixel leaves the alpha value out of the comparison.
    EXPECT_EQ(qRgb(255, 0, 0), image.pixel(10, 10) | 0xFF000000u);

    // A picture's own image, as it is.
    ui.SetClipboard({});
    CEditGraphic* picture = Picture(12, 9);
    FindChar(u"a")->InsertBefore(picture); // picture, a, object, b
    Select(picture, FindChar(u"a"));
    Command(ID_VIEW_COPY_OBJECT_PICTURE);
    EXPECT_EQ(QSize(12, 9), DibToImage(Clip(CF_DIB).data(), Clip(CF_DIB).size()).size());
    // Nothing of either kind: the clipboard stays as it was.
    ui.SetClipboard({});
    // This range holds just the letter "a", as the object at its end is not part of it.
    Select(FindChar(u"a"), object);
    Command(ID_VIEW_COPY_OBJECT_PICTURE);
    EXPECT_TRUE(Clip(CF_DIB).empty());
}

// The desktop's clipboard: what other programs see of a copy, and what they give a paste.
TEST_F(ClipboardTest, TheDesktopClipboardCarriesTheNodeListTextAndPictures) {
    OpenText([](CPartWriter& t) { t.Text(u"ab").EndLine(); });
    // From here on the commands go to Qt's own clipboard, and the fixture's services are put back
    // at the end of the test.
    AfxSetUiServices(AfxGetQtUiServices());
    QClipboard* clipboard = QApplication::clipboard();
    Select(FindChar(u"a"), FindChar(u"b"));
    Command(ID_VIEW_EDIT_COPY);
    ASSERT_TRUE(clipboard->mimeData());
    EXPECT_TRUE(clipboard->mimeData()->hasFormat(QString::fromLatin1(kNodeListMimeType)));
    PutCaret(FindChar(u"b"));
    Command(ID_VIEW_EDIT_PASTE);
    EXPECT_EQ("aab|", Text(Paragraph()));

    Select(FindChar(u"a"), FindChar(u"b"));
    Command(ID_VIEW_COPY_PLAIN_TEXT);
    // The earlier paste made the text "aab", so the range before "b" now holds two letters.
    EXPECT_EQ(QStringLiteral("aa"), clipboard->text());

    // A picture that another program copied.
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // A new image replaces everything on the clipboard, so the plain text copied before is no
    // longer there to be pasted.
    clipboard->setImage(image);
    PutCaret(FindChar(u"b"));
    Command(ID_VIEW_EDIT_PASTE);
    CEditGraphic* picture = static_cast<CEditGraphic*>(Find(NodeCode::EditGraphic));
    ASSERT_TRUE(picture);
    EXPECT_EQ(30, picture->m_nPixelWidth);
    // And ours for another program.
    clipboard->clear();
    Select(picture, static_cast<CEditNode*>(picture->GetNextSibling()));
    Command(ID_VIEW_COPY_OBJECT_PICTURE);
    ASSERT_TRUE(clipboard->mimeData());
    const QImage back = clipboard->image();
    EXPECT_EQ(QSize(30, 20), back.size());
    EXPECT_EQ(QColor(Qt::blue).rgb(), back.pixel(5, 5) | 0xFF000000u);
    AfxSetUiServices(&ui);
}

} // namespace
