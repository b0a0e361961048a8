// Copy, cut and paste of the formula view through the clipboard service, select all, undo and
// redo as a replay of every op code, and what the container hears of each action.
#include "tests/formula_editor/WindowTestUtil.h"

#include "gui/NodeClipboard.h"
#include "model/draw/DefaultFonts.h"
#include "model/edit/EditChar.h"
#include "model/edit/EditNode.h"
#include "model/edit/EditUndo.h"
#include "model/formula/EditFrac.h"
#include "model/formula/EditMath.h"
#include "model/formula/EditMathChar.h"
#include "platform/afx/MemFile.h"
#include "platform/afxwin/CmdTarget.h"
#include "storage/ExportCharMapping.h"

#include <QTest>

#include <algorithm>
#include <cstring>
#include <functional>
#include <tuple>
#include <string>
#include <vector>

namespace {

class NessikClipboard : public NessikWindow {
protected:
    void Select(CEditNode* from, CEditNode* to) {
        Caret().m_pAnchor = from;
        Caret().m_pNode = to;
    }
    std::vector<BYTE> Clip(UINT format) {
        std::vector<BYTE> data;
        ui.GetClipboard(format, data);
        return data;
    }
    void PutText(const std::u16string& text, UINT format = CF_UNICODETEXT) {
        std::vector<BYTE> b;
        if (format == CF_UNICODETEXT) {
            for (char16_t c : text) b.insert(b.end(), {(BYTE)(c & 0xFF), (BYTE)(c >> 8)});
            b.insert(b.end(), {0, 0});
        } else {
            const CStringW wide(text.c_str());
            const char* ansi = wide.GetAnsi();
            b.assign(ansi, ansi + std::strlen(ansi) + 1);
        }
        ui.SetClipboard({{format, b}});
    }
    void PutNodes(const std::vector<CEditNode*>& nodes) {
        std::vector<BYTE> bytes;
        ASSERT_TRUE(StoreNodeList(nodes, &bytes));
        ui.SetClipboard({{GetNodeListFormat(), bytes}});
        for (CEditNode* n : nodes) delete n;
    }
    std::string Face(int i) const { return Child(i)->m_Layout.lf.lfFaceName; }
};

TEST_F(NessikClipboard, APartCopiedPastesAsCopiesBeforeTheCaretOfAnotherFormula) {
    OpenMath("<mi>a</mi><mfrac><mi>b</mi><mn>2</mn></mfrac><mi>c</mi>");
    Select(Child(1), Child(3));
    EXPECT_TRUE(AfxQueryCommandState(m_frame, ID_EDIT_COPY).m_bEnabled);
    Key(Qt::Key_C, Qt::ControlModifier);
    std::vector<CEditNode*> copied;
    ASSERT_EQ(LoadNodeList(Clip(GetNodeListFormat()), &copied), NODE_LIST_LOADED);
    ASSERT_EQ(copied.size(), 2u);
    EXPECT_EQ((DWORD)copied[0]->GetType(), NodeCode::EditFrac);
    for (CEditNode* n : copied) delete n;
    EXPECT_EQ(RowText(), "a[]c|"); // copying changes nothing
    const int groups = UndoCount();

    OpenMath("<mi>x</mi><mi>y</mi>");
    Caret().ClearAnchor();
    Caret().m_pNode = Child(1);
    Drain();
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(RowText(), "x[]cy|");
    EXPECT_EQ(Caret().m_pNode, Child(3));
    EXPECT_EQ(UndoCount(), groups + 1);
    EXPECT_TRUE(Drain().empty()); // the container hears of it with the next change that tells it
    // A second paste makes new copies.
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(RowText(), "x[]c[]cy|");
    EXPECT_NE(Child(1), Child(3));
}

TEST_F(NessikClipboard, AWholeFormulaGivesItsContentWithoutItsLineBreaks) {
    OpenMath("<mi>x</mi>");
    auto* math = new CEditMath;
    math->AppendEmptyArgs(TRUE);
    math->InsertChild(0, new CEditMathChar(u'p'));
    math->InsertChild(1, new CEditFrac);
    static_cast<CEditFrac*>(math->GetEditChild(1))->AppendEmptyArgs();
    math->InsertChild(2, new CEditMathChar(u'q'));
    auto* plain = new CEditChar;
    plain->SetText(u"あ");
    PutNodes({math, plain});
    Caret().m_pNode = Child(1);
    Command(ID_EDIT_PASTE);
    EXPECT_EQ(RowText(), "xp[]qあ|");
    for (int i = 0; i < 4; ++i) EXPECT_TRUE((DWORD)Child(i)->GetType() & NodeBits::Formula) << i;
    for (int i = 0; i < Formula()->GetChildCount(); ++i)
        EXPECT_NE((DWORD)Child(i)->GetType(), NodeCode::EditMath);
}

TEST_F(NessikClipboard, TextTakesTheFaceOfEachCharactersClassAndTheGaijiFaceOnlyAsUnicode) {
    // A character of the gaiji table: the first whose mapping the test can find.
    WCHAR gaiji = 0, mapped = 0;
    for (WCHAR c = 0x2460; c < 0x33FF && !gaiji; ++c)
        if (MapCharForExport(c, &mapped)) gaiji = c;
    ASSERT_NE(gaiji, 0);
    LOGFONTA digit, half, text;
    GetMathNumericFont(&digit);
    GetHankakuFont(&half, 0);
    GetDefaultFont(&text, 0);
    const std::u16string pasted = std::u16string(u"1a\r\nあ") + (char16_t)gaiji;
    for (UINT format : {(UINT)CF_UNICODETEXT, (UINT)CF_TEXT}) {
        SCOPED_TRACE(format);
        OpenMath("");
        const LOGFONTA inputBefore = Caret().m_InputFont;
        PutText(pasted, format);
        Key(Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(Formula()->GetChildCount(), 5); // the line end has no place in a formula
        EXPECT_EQ(Face(0), digit.lfFaceName);
        EXPECT_EQ(Face(1), half.lfFaceName);
        EXPECT_EQ(Face(2), text.lfFaceName);
        EXPECT_EQ(Child(0)->m_Layout.lf.lfItalic ? 1 : 0, GetMathNumericFontItalic() ? 1 : 0);
        // As ANSI text the character is cp932's stand-in for it, never in the gaiji face.
        if (format == CF_UNICODETEXT) {
            EXPECT_EQ(Face(3), "Orvane Gaiji");
            EXPECT_EQ(Child(3)->GetText().GetAt(0), gaiji);
        } else {
            EXPECT_NE(Face(3), "Orvane Gaiji");
        }
        EXPECT_EQ(Undoable(), 1);
        EXPECT_STREQ(Caret().m_InputFont.lfFaceName, inputBefore.lfFaceName); // the input format stays
    }
}

TEST_F(NessikClipboard, CutAndPasteInOnePlaceLeaveTheFormulaAndTwoGroups) {
    OpenMath("<mi>a</mi><mi>b</mi><mi>c</mi>");
    Caret().m_pNode = Child(3);
    m_view->SyncCaret(TRUE);
    Key(Qt::Key_Left, Qt::ShiftModifier);
    Key(Qt::Key_Left, Qt::ShiftModifier);
    const int groups = UndoCount();
    Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(RowText(), "a|");
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(RowText(), "abc|");
    EXPECT_EQ(UndoCount(), groups + 2);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(RowText(), "a|");
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(RowText(), "abc|");
}

TEST_F(NessikClipboard, SelectAllThenCopyTakesTheWholeRowButItsLineBreak) {
    OpenMath("<mi>a</mi><mfrac><mi>b</mi><mn>2</mn></mfrac><mi>c</mi>");
    Key(Qt::Key_A, Qt::ControlModifier);
    ASSERT_TRUE(Caret().m_pAnchor);
    m_view->UpdateWindow(); // the repaint moves the caret into the formula
    AfxPumpMessages();
    ASSERT_EQ(Caret().m_pAnchor, Child(0));
    ASSERT_EQ(Caret().m_pNode, Child(3));
    Key(Qt::Key_C, Qt::ControlModifier);
    std::vector<CEditNode*> copied;
    ASSERT_EQ(LoadNodeList(Clip(GetNodeListFormat()), &copied), NODE_LIST_LOADED);
    ASSERT_EQ(copied.size(), 3u);
    EXPECT_EQ(copied[0]->GetText().str(), u"a");
    EXPECT_EQ((DWORD)copied[1]->GetType(), NodeCode::EditFrac);
    EXPECT_EQ(copied[2]->GetText().str(), u"c");
    for (CEditNode* n : copied) delete n;
}

TEST_F(NessikClipboard, DamagedListsAndFigureLabelListsPasteNothing) {
    OpenMath("<mi>x</mi>");
    auto* a = new CEditMathChar(u'a');
    a->m_nOverhangLeft = 0x5A5A5A5A;
    a->m_nOverhangRight = 0x6B6B6B6B;
    std::vector<BYTE> good;
    ASSERT_TRUE(StoreNodeList({a}, &good));
    delete a;
    // The figure editor's nodes keep no overhangs: the same classes in another layout.
    std::vector<BYTE> figure = good;
    const BYTE marks[8] = {0x5A, 0x5A, 0x5A, 0x5A, 0x6B, 0x6B, 0x6B, 0x6B};
    auto at = std::search(figure.begin(), figure.end(), marks, marks + 8);
    ASSERT_NE(at, figure.end());
    figure.erase(at, at + 8);
    // A serializable class that is no node, and an unknown one.
    std::vector<BYTE> foreign;
    {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        ar.WriteCount(1);
        CStringW text(u"x");
        ar.WriteObject(&text);
        ar.Close();
        foreign.resize((size_t)file.GetLength());
        file.SeekToBegin();
        file.Read(foreign.data(), (UINT)foreign.size());
    }
    std::vector<BYTE> unknown = {1, 0, 0xFF, 0xFF, 1, 0, 4, 0, 'C', 'Z', 'Z', 'Z'};
    std::vector<BYTE> cut(good.begin(), good.begin() + (std::ptrdiff_t)good.size() / 2);
    std::vector<BYTE> huge = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0};
    std::vector<BYTE> trailing = good;
    trailing.push_back(7);
    const struct {
        const char* name;
        std::vector<BYTE> bytes;
    } cases[] = {{"figure", figure}, {"foreign", foreign}, {"unknown", unknown},
                 {"cut", cut},       {"huge", huge},       {"trailing", trailing}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CEditNode*> nodes;
        EXPECT_EQ(LoadNodeList(c.bytes, &nodes), NODE_LIST_DAMAGED);
        EXPECT_TRUE(nodes.empty());
        ui.SetClipboard({{GetNodeListFormat(), c.bytes}});
        const int groups = UndoCount();
        Command(ID_EDIT_PASTE);
        EXPECT_EQ(RowText(), "x|");
        EXPECT_EQ(UndoCount(), groups);
        EXPECT_EQ(Clip(GetNodeListFormat()), c.bytes); // the clipboard is left as it was
    }
    ui.SetClipboard({{GetNodeListFormat(), good}});
    Command(ID_EDIT_PASTE);
    EXPECT_EQ(RowText(), "xa|");
}

TEST_F(NessikClipboard, TextWithoutATerminatorIsReadToItsOwnLength) {
    OpenMath("");
    const std::vector<BYTE> wide = {'a', 0, 'b', 0, 'c'}; // an odd last byte, no zero
    const std::vector<BYTE> ansi = {'1', '2'};
    for (const auto& [format, bytes, text] :
         {std::make_tuple((UINT)CF_UNICODETEXT, wide, "ab"), std::make_tuple((UINT)CF_TEXT, ansi, "12")}) {
        SCOPED_TRACE(format);
        std::vector<BYTE> exact(bytes);
        EXPECT_EQ(ClipboardText(format, exact).GetLength(), (int)std::strlen(text));
        ui.SetClipboard({{format, exact}});
        Command(ID_EDIT_PASTE);
    }
    EXPECT_EQ(RowText(), "ab12|");
}

TEST_F(NessikClipboard, PasteOutsideTheFormulaOrWithoutTextDoesNothing) {
    OpenMath("<mi>x</mi>");
    PutText(u"y");
    Caret().m_pNode = Root()->GetEditChild(1);
    Command(ID_EDIT_PASTE);
    EXPECT_EQ(RowText(), "x|");
    Caret().m_pNode = Child(0);
    ui.SetClipboard({{CF_DIB, {1, 2, 3}}});
    Command(ID_EDIT_PASTE);
    ui.SetClipboard({{CF_UNICODETEXT, {}}});
    Command(ID_EDIT_PASTE);
    EXPECT_EQ(RowText(), "x|");
    EXPECT_EQ(UndoCount(), 0);
}

TEST_F(NessikClipboard, IntoAnInlineAnswerPastedAnswersDissolve) {
    OpenMath("<mi>x</mi>");
    // The caret in an answer of the formula.
    auto* answer = new CEditMathCyukai;
    answer->AppendEmptyArgs();
    Formula()->InsertChild(0, answer);
    Caret().m_pNode = answer->GetEditChild(0);
    auto* pasted = new CEditMathCyukai;
    pasted->AppendEmptyArgs();
    pasted->InsertChild(0, new CEditMathChar(u'k'));
    auto* nested = new CEditMathCyukai;
    nested->AppendEmptyArgs();
    pasted->InsertChild(1, nested);
    PutNodes({pasted, new CEditMathChar(u'm')});
    Command(ID_EDIT_PASTE);
    EXPECT_EQ(RowText(answer), "km|");
}

// Undo and redo: a replay of every op code the view's commands record, both ways.
TEST_F(NessikClipboard, ReplayRestoresEachOpCodeBothWaysAndPutsTheCaret) {
    OpenMath("<mi>a</mi><mi>b</mi><mi>c</mi>");
    CEditNode* a = Child(0);
    CEditNode* b = Child(1);
    CEditNode* c = Child(2);
    LOGFONTA other;
    GetDefaultFont(&other, 0);
    ASSERT_STRNE(other.lfFaceName, a->m_Layout.lf.lfFaceName);
    LOGFONTA wide = a->m_Layout.lf;
    wide.lfHeight = -900;
    std::strcpy(wide.lfFaceName, "Other");
    const struct {
        const char* name;
        std::function<void(CEditUndoList*)> record; // records and makes the change
        std::function<bool()> changed;
        std::string rowDone, rowUndone;
        CEditNode* caretAfterUndo;
    } cases[] = {
        {"3",
         [&](CEditUndoList* g) {
             a->SetFontSize(SIZE{0, -900}, g);
         },
         [&] { return a->m_Layout.lf.lfHeight == -900; }, "abc|", "abc|", nullptr},
        {"16", [&](CEditUndoList* g) { a->SetBold(TRUE, g); }, [&] { return a->m_Layout.lf.lfWeight == 700; },
         "abc|", "abc|", nullptr},
        {"17", [&](CEditUndoList* g) { a->SetItalic(!a->m_Layout.lf.lfItalic, g); },
         [&] { return a->m_Layout.lf.lfItalic != b->m_Layout.lf.lfItalic; }, "abc|", "abc|", nullptr},
        {"20", [&](CEditUndoList* g) { a->SetFaceDeep(other.lfFaceName, TRUE, TRUE, g); },
         [&] { return std::string(a->m_Layout.lf.lfFaceName) == other.lfFaceName; }, "abc|", "abc|", nullptr},
        {"31", [&](CEditUndoList* g) { a->SetLogFont(&wide, g); },
         [&] { return a->m_Layout.lf.lfHeight == -900; }, "abc|", "abc|", nullptr},
        {"0x10002",
         [&](CEditUndoList* g) {
             auto* z = new CEditMathChar(u'z');
             g->AddRecord(UndoOp::InsertedBefore, z, c, 0, nullptr);
             c->InsertBefore(z);
         },
         [&] { return true; }, "abzc|", "abc|", c},
        {"0x10003",
         [&](CEditUndoList* g) {
             auto* z = new CEditMathChar(u'z');
             g->AddIndexedRecord(UndoOp::InsertedAt, z, b, 1, Formula(), 0, nullptr);
             Formula()->InsertChild(1, z);
         },
         [&] { return true; }, "azbc|", "abc|", b},
        {"0x20002",
         [&](CEditUndoList* g) {
             g->AddRecord(UndoOp::RemovedBackward, b, c, 0, nullptr);
             b->Detach();
         },
         [&] { return true; }, "ac|", "abc|", c},
        {"0x20001",
         [&](CEditUndoList* g) {
             g->AddRecord(UndoOp::RemovedForward, b, c, 0, nullptr);
             b->Detach();
         },
         [&] { return true; }, "ac|", "abc|", c},
        {"0x20003",
         [&](CEditUndoList* g) {
             g->AddIndexedRecord(UndoOp::RemovedAt, b, c, 1, Formula(), 0, nullptr);
             b->Detach();
         },
         [&] { return true; }, "ac|", "abc|", c},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const LOGFONTA before = a->m_Layout.lf;
        auto* group = new CEditUndoList;
        k.record(group);
        m_doc->PushUndoGroup(group);
        ASSERT_TRUE(k.changed());
        Drain();
        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(RowText(), k.rowUndone);
        EXPECT_EQ(std::memcmp(&a->m_Layout.lf, &before, sizeof before), 0);
        if (k.caretAfterUndo) {
            EXPECT_EQ(Caret().m_pNode, k.caretAfterUndo);
        }
        // Undo and redo tell the container.
        EXPECT_EQ(Kinds(Drain()), std::vector<uint32_t>{(uint32_t)ole::kChanged});
        Key(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(RowText(), k.rowDone);
        EXPECT_TRUE(k.changed());
        Drain();
        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(RowText(), "abc|");
    }
    // Records of other codes are passed over.
    auto* colour = new CEditUndoList;
    a->SetTextColor(RGB(255, 0, 0), colour);
    m_doc->PushUndoGroup(colour);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(a->m_ColorAttr.m_color, RGB(255, 0, 0));
    // Nothing left to redo: nothing happens.
    Key(Qt::Key_Y, Qt::ControlModifier);
    Drain();
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(Drain().empty());
}

// Which actions push a group and which tell the container, row by row.
TEST_F(NessikClipboard, EachActionPushesItsGroupAndTellsTheContainerAsItShould) {
    OpenMath("<mi>a</mi><mi>b</mi>");
    const std::vector<uint32_t> told{(uint32_t)ole::kChanged}, untold{};
    const struct {
        const char* name;
        std::function<void()> act;
        int groups;
        std::vector<uint32_t> heard;
    } rows[] = {
        {"typed character", [&] { Type("x"); }, 1, told},
        {"Backspace", [&] { Key(Qt::Key_Backspace); }, 1, told},
        {"caret move", [&] { Key(Qt::Key_Left); }, 0, untold},
        {"Delete", [&] { Command(ID_EDIT_CLEAR); }, 1, told},
        {"template", [&] { Command(180); }, 1, untold},
        {"undo", [&] { Key(Qt::Key_Z, Qt::ControlModifier); }, -1, told},
        {"redo", [&] { Key(Qt::Key_Y, Qt::ControlModifier); }, 1, told},
        {"select all", [&] { Key(Qt::Key_A, Qt::ControlModifier); }, 0, untold},
        {"selection", [&] { Select(Child(0), Child(1)); }, 0, untold},
        {"bold", [&] { Command(32787); }, 1, untold},
        {"italic", [&] { Command(32788); }, 1, untold},
        {"colour", [&] { Command(32823); }, 0, untold},
        {"underline", [&] { Command(32938); }, 0, untold},
        {"copy", [&] { Key(Qt::Key_C, Qt::ControlModifier); }, 0, untold},
        {"cut", [&] { Key(Qt::Key_X, Qt::ControlModifier); }, 1, untold},
        {"paste", [&] { Key(Qt::Key_V, Qt::ControlModifier); }, 1, untold},
        {"font defaults",
         [&] {
             ui.AnswerModal(IDOK);
             Command(32969);
         },
         0, untold},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Drain();
        const int before = Undoable();
        r.act();
        EXPECT_EQ(Undoable() - before, r.groups);
        EXPECT_EQ(Kinds(Drain()), r.heard);
    }
}

TEST_F(NessikClipboard, AReplayedAwaySelectionLeavesNothingDetachedToActOn) {
    OpenMath("<mi>a</mi><mi>b</mi><mi>c</mi>");
    Caret().m_pNode = Child(3);
    m_view->SyncCaret(TRUE);
    Key(Qt::Key_Left, Qt::ShiftModifier);
    Key(Qt::Key_Left, Qt::ShiftModifier);
    Key(Qt::Key_X, Qt::ControlModifier);
    Key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(RowText(), "abc|");
    // The same run selected again, then the cut redone under it.
    Caret().m_pNode = Child(3);
    m_view->SyncCaret(TRUE);
    Key(Qt::Key_Left, Qt::ShiftModifier);
    Key(Qt::Key_Left, Qt::ShiftModifier);
    CEditNode* b = Child(1);
    ASSERT_EQ(Caret().m_pAnchor, Child(3));
    Caret().m_pAnchor = b; // anchor on a node the redo takes out
    Caret().m_pNode = Child(3);
    Key(Qt::Key_Y, Qt::ControlModifier);
    ASSERT_EQ(RowText(), "a|");
    EXPECT_EQ(Caret().m_pAnchor, nullptr);
    EXPECT_TRUE(Root()->HasDescendant(Caret().m_pNode));
    const LONG weight = b->m_Layout.lf.lfWeight;
    const std::vector<BYTE> clip = Clip(GetNodeListFormat());
    Command(ID_EDIT_CLEAR);
    Key(Qt::Key_C, Qt::ControlModifier);
    Command(32787);
    EXPECT_EQ(b->m_Layout.lf.lfWeight, weight);
    EXPECT_EQ(Clip(GetNodeListFormat()), clip);
    EXPECT_EQ(RowText(), "a|");
}

} // namespace
