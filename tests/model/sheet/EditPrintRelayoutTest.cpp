// The relayout after an edit against the whole layout of the same tree, on the fixed-metrics
// device: every record of every node, box and line, and the pages.
#include "model/draw/Caret.h"
#include "model/edit/EditUndo.h"
#include "model/formula/EditFrac.h"
#include "model/formula/EditMath.h"
#include "model/formula/EditMathChar.h"
#include "model/sheet/EditKimeiran.h"
#include "model/sheet/EditMonno.h"
#include "model/sheet/EditPrint.h"
#include "model/sheet/EditTable.h"
#include "model/textparts/EditKan.h"
#include "model/textparts/EditRuby.h"
#include "platform/afx/Archive.h"
#include "platform/afx/MemFile.h"
#include "tests/model/sheet/LayoutSnapshot.h"
#include "tests/model/sheet/SheetTestUtil.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

// A sheet of 1000 x 1000 paper without margins: ten characters to a line, ten lines to a
// column. Questions of a text with its number and an answer part, name fields on pages 1 and
// 3, a page break after question 6.
struct RelayoutSheet {
    FixedDC d;
    CEditPrint sheet;
    CEditCaret caret;
    CEditUndoList undo;

    void Build(int columns) {
        sheet.SetPageSize(SIZE{1000, 1000});
        sheet.SetMargins(RECT{0, 0, 0, 0});
        sheet.m_LineSpacingAttr.m_spacing = 0;
        sheet.m_PageSize.m_columns = columns;
        sheet.m_PageSize.m_columnGap = 100;
        sheet.m_nLayoutMode = 1;
        sheet.SetPageNameField(1, 1);
        sheet.SetPageNameField(3, 1);
        for (int k = 0; k < 2; ++k) {
            CEditKimeiran* f = new CEditKimeiran;
            FillText(f, u"なまえ");
            sheet.m_NameLayer.AppendChild(f);
        }
        const char16_t* texts[] = {u"あいうえおかきくけこさしすせそたちつてと", u"なにぬねの",
                                   u"はひふへほまみむめもやゆよらりるれろわをんアイウ", u"アイ"};
        for (int q = 1; q <= 14; ++q) {
            CEditSentence* text = Add(1, q, texts[q % 4]);
            CEditMonno* number = new CEditMonno(2);
            number->m_Layout.lf.lfHeight = -100;
            text->InsertChild(0, number);
            Add(3, q, texts[(q + 1) % 4]);
            if (q == 6) {
                CEditKaiPage* br = new CEditKaiPage;
                br->AddMarkerLine();
                sheet.AppendChild(br);
            }
        }
    }
    // Puts a node of every kind that places its own children into paragraphs across the sheet:
    // furigana, a table, kanbun, a formula with a fraction.
    void AddParts() {
        auto ruby = [] {
            CEditRuby* r = new CEditRuby;
            CEditRubyBase* base = new CEditRubyBase;
            FillText(base, u"漢字");
            CEditRubyText* reading = new CEditRubyText;
            FillText(reading, u"かんじ", 50);
            r->AppendChild(base);
            r->AppendChild(reading);
            return static_cast<CEditNode*>(r);
        };
        auto table = [] {
            CEditTable* t = new CEditTable;
            t->CreateCells(1, 2);
            t->GetEditChild(0)->InsertChild(0, MakeChar(u"表"));
            return static_cast<CEditNode*>(t);
        };
        auto kanbun = [] {
            CEditKan* kan = new CEditKan;
            kan->BuildFrameFromText(CStringW(u"学"), FALSE, nullptr);
            return static_cast<CEditNode*>(kan);
        };
        auto formula = [] {
            CEditMath* math = new CEditMath;
            CEditFrac* frac = new CEditFrac;
            frac->m_Layout.lf.lfHeight = -100;
            frac->AppendEmptyArgs();
            math->AppendChild(frac);
            CEditMathCR* cr = new CEditMathCR;
            cr->m_Layout.lf.lfHeight = -100;
            math->AppendChild(cr);
            return static_cast<CEditNode*>(math);
        };
        const std::function<CEditNode*()> makers[] = {ruby, table, kanbun, formula};
        for (int i = 3, k = 0; i < sheet.GetChildCount(); i += 4, ++k) {
            CEditNode* p = sheet.GetEditChild(i);
            if (NodeTypeOf(p) != NodeCode::EditSentence || p->GetChildCount() < 3) continue;
            p->InsertChild(2, makers[k % 4]());
        }
    }
    CEditSentence* Add(int kind, int big, const char16_t* text) {
        CEditSentence* s = new CEditSentence;
        s->m_nPartKind = kind;
        s->m_nBigIndex = big;
        FillText(s, text);
        sheet.AppendChild(s);
        return s;
    }
    void Whole() {
        EDIT_LAYOUT_CONTEXT c = ZeroLayoutContext();
        sheet.Layout(&d.dc, &d.mapper, &c);
        EDIT_LAYOUT_CONTEXT a = ZeroLayoutContext();
        sheet.Arrange(&a, d.mapper.m_bVertical);
    }
    // As the view's editing sequence: the caret's paragraph and what the undo records name are
    // noted, then the sheet is relaid out.
    void Edited() {
        sheet.NoteEdited(caret.m_pNode);
        sheet.NoteEdits(&undo);
        EDIT_LAYOUT_CONTEXT c = ZeroLayoutContext();
        sheet.LayoutEdited(&d.dc, &d.mapper, &c);
        EDIT_LAYOUT_CONTEXT a = ZeroLayoutContext();
        sheet.Arrange(&a, d.mapper.m_bVertical);
    }
    CEditNode* At(int paragraph, int child) { return sheet.GetEditChild(paragraph)->GetEditChild(child); }
    void Type(int paragraph, int child, const char16_t* text) {
        caret.Reset();
        caret.m_pNode = At(paragraph, child);
        caret.m_InputFont.lfHeight = -100;
        for (const char16_t* p = text; *p; ++p) {
            const char16_t unit[2] = {*p, 0};
            caret.m_pNode->InsertChar(&caret, CStringW(unit), &undo);
        }
    }
    void Delete(int paragraph, int child, int count) {
        caret.Reset();
        for (int k = 0; k < count; ++k) {
            caret.m_pNode = At(paragraph, child);
            caret.m_pNode->DeleteForward(&caret, &undo);
        }
    }
    // Keeps what edits take out alive until the end, as the document's history does.
    ~RelayoutSheet() {
        std::set<CEditNode*> out;
        for (int i = 0; i < undo.GetCount(); ++i)
            if (undo.GetAt(i)->m_nOperation & UndoOp::RemoveBit) out.insert(undo.GetAt(i)->m_pNode);
        for (CEditNode* n : out)
            if (!n->GetParent()) delete n;
    }
};

struct EditCase {
    const char* name;
    std::function<void(RelayoutSheet&)> edit;
};

const EditCase kEdits[] = {
    {"a character mid-paragraph", [](RelayoutSheet& t) { t.Type(4, 3, u"字"); }},
    {"a line break",
     [](RelayoutSheet& t) {
         t.caret.Reset();
         t.caret.m_pNode = t.At(6, 4);
         t.caret.m_pNode->InsertLineBreak(&t.caret, &t.undo);
     }},
    {"a line break taken out again",
     [](RelayoutSheet& t) {
         t.caret.Reset();
         t.caret.m_pNode = t.At(6, 4);
         t.caret.m_pNode->InsertLineBreak(&t.caret, &t.undo);
         t.caret.m_pNode = t.At(6, 4);
         t.caret.m_pNode->DeleteBackward(&t.caret, &t.undo);
     }},
    {"a deletion that joins a paragraph's lines",
     [](RelayoutSheet& t) {
         t.caret.Reset();
         t.caret.m_pNode = t.At(8, 0);
         t.caret.m_pNode->InsertLineBreak(&t.caret, &t.undo);
         t.Whole();
         t.caret.m_pNode = t.At(8, 0);
         t.caret.m_pNode->DeleteForward(&t.caret, &t.undo);
     }},
    {"a page break put in",
     [](RelayoutSheet& t) {
         CEditKaiPage* br = new CEditKaiPage;
         br->AddMarkerLine();
         t.sheet.InsertChild(3, br);
     }},
    {"a page break taken out",
     [](RelayoutSheet& t) {
         t.sheet.RetireNode(t.sheet.GetEditChild(12)), t.sheet.RemoveChild(t.sheet.GetEditChild(12));
     }},
    {"a paragraph taken out",
     [](RelayoutSheet& t) {
         t.sheet.RetireNode(t.sheet.GetEditChild(2)), t.sheet.RemoveChild(t.sheet.GetEditChild(2));
     }},
    {"a paragraph centred",
     [](RelayoutSheet& t) {
         static_cast<CEditCR*>(t.sheet.GetEditChild(5)->GetLastChild())->SetAlignment(1, &t.undo);
     }},
    {"a paragraph given a fixed width",
     [](RelayoutSheet& t) { t.sheet.GetEditChild(9)->m_FixedSize.m_first = 400; }},
    {"the first paragraph", [](RelayoutSheet& t) { t.Type(0, 2, u"字"); }},
    {"the last paragraph", [](RelayoutSheet& t) { t.Type(t.sheet.GetChildCount() - 1, 1, u"字"); }},
    {"one line longer: boxes go to the next page",
     [](RelayoutSheet& t) { t.Type(1, 1, u"一二三四五六七八九十"); }},
    {"one line shorter",
     [](RelayoutSheet& t) {
         t.caret.Reset();
         for (int k = 0; k < 10; ++k) {
             t.caret.m_pNode = t.At(4, 1);
             t.caret.m_pNode->DeleteForward(&t.caret, &t.undo);
         }
     }},
    // Wraps further down, where the pushed or pulled boxes meet the foot of a column or page.
    {"one line longer before the first page break",
     [](RelayoutSheet& t) { t.Type(7, 1, u"一二三四五六七八九十"); }},
    {"one line longer on the second page", [](RelayoutSheet& t) { t.Type(15, 1, u"一二三四五六七八九十"); }},
    {"one line longer near the end", [](RelayoutSheet& t) { t.Type(21, 1, u"一二三四五六七八九十"); }},
    {"one line shorter before the first page break", [](RelayoutSheet& t) { t.Delete(9, 1, 10); }},
    {"one line shorter on the second page", [](RelayoutSheet& t) { t.Delete(18, 1, 10); }},
    {"the question number's width",
     [](RelayoutSheet& t) {
         CEditNode* number = t.At(2, 0);
         number->m_Layout.lf.lfHeight = -200;
         number->m_Layout.bRelayout = 1;
         t.sheet.NoteEdited(number);
     }},
    {"a question renumbered, not noted",
     [](RelayoutSheet& t) { static_cast<CEditSentence*>(t.sheet.GetEditChild(6))->m_nBigIndex = 9; }},
    {"a name field's text",
     [](RelayoutSheet& t) { t.sheet.m_NameLayer.GetEditChild(0)->InsertChild(0, MakeChar(u"氏")); }},
    {"fewer pages than name fields",
     [](RelayoutSheet& t) {
         while (t.sheet.GetChildCount() > 3) {
             CEditNode* n = t.sheet.GetEditChild(3);
             t.sheet.RetireNode(n);
             t.sheet.RemoveChild(n);
         }
     }},
    {"the sheet's letter spacing",
     [](RelayoutSheet& t) {
         t.sheet.m_DecorationAttr.m_letterSpacing = 10;
         t.sheet.SetLayoutDirty(TRUE);
     }},
};

// Columns, and whether the paragraphs hold furigana, tables, kanbun and formulas.
class RelayoutEquivalence : public ::testing::TestWithParam<std::tuple<int, bool>> {};
struct RelayoutTest : ::testing::Test, RelayoutSheet {};

// Two sheets built and edited alike: one relaid out after the edit, the other laid out whole.
TEST_P(RelayoutEquivalence, EveryEditGivesTheWholeLayout) {
    for (const EditCase& c : kEdits) {
        SCOPED_TRACE(c.name);
        RelayoutSheet edited, whole;
        for (RelayoutSheet* t : {&edited, &whole}) {
            t->Build(std::get<0>(GetParam()));
            if (std::get<1>(GetParam())) t->AddParts();
            t->Whole();
            c.edit(*t);
        }
        edited.Edited();
        whole.Whole();
        EXPECT_EQ("", layoutsnapshot::FirstDifference(layoutsnapshot::Of(&edited.sheet),
                                                      layoutsnapshot::Of(&whole.sheet)));
        // A second edit after the first relayout.
        for (RelayoutSheet* t : {&edited, &whole}) t->Type(t->sheet.GetChildCount() / 2, 1, u"後");
        edited.Edited();
        whole.Whole();
        EXPECT_EQ("", layoutsnapshot::FirstDifference(layoutsnapshot::Of(&edited.sheet),
                                                      layoutsnapshot::Of(&whole.sheet)));
    }
}

INSTANTIATE_TEST_SUITE_P(Columns, RelayoutEquivalence,
                         ::testing::Combine(::testing::Values(1, 2), ::testing::Bool()));

TEST_F(RelayoutTest, AnEditThatMovesNothingMeasuresOneParagraphAndPlacesNoOther) {
    Build(1);
    Whole();
    const RECT later = sheet.GetEditChild(20)->GetEditChild(0)->m_Layout.rcNode;
    sheet.GetEditChild(20)->GetEditChild(0)->m_Layout.rcNode = RECT{1, 2, 3, 4}; // a mark it keeps
    Type(4, 2, u"字");
    Edited();
    EXPECT_EQ(1, sheet.GetLastMeasuredCount());
    EXPECT_EQ(2, sheet.GetEditChild(20)->GetEditChild(0)->m_Layout.rcNode.top);
    Whole();
    EXPECT_EQ(later.top, sheet.GetEditChild(20)->GetEditChild(0)->m_Layout.rcNode.top);
    EXPECT_EQ(sheet.GetChildCount(), sheet.GetLastMeasuredCount());
}

TEST_F(RelayoutTest, PrintingAndChangedSettingsTakeTheWholeLayout) {
    Build(1);
    Whole();
    const struct {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"a printed page",
         [&] {
             EDIT_LAYOUT_CONTEXT pc = ZeroLayoutContext();
             pc.nPage = 1;
             sheet.ArrangePrintPage(&pc, 0);
         }},
        {"another column count", [&] { sheet.m_PageSize.m_columns = 2; }},
        {"another paper",
         [&] {
             sheet.SetPageSize(SIZE{1000, 1200});
         }},
        {"another layout mode", [&] { sheet.m_nLayoutMode = 0; }},
        {"a name field on another page", [&] { sheet.SetPageNameField(2, 1); }},
        {"vertical writing", [&] { d.mapper.m_bVertical = 1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Whole();
        c.change();
        Edited();
        EXPECT_EQ(sheet.GetChildCount(), sheet.GetLastMeasuredCount());
    }
}

} // namespace

namespace {

// Boxes pushed on keep their lines: only the edited paragraph and those that now split elsewhere
// (at most one at the foot of each page) are measured again.
TEST(RelayoutMoves, ALongerParagraphMovesTheLaterOnesWithoutMeasuringThem) {
    RelayoutSheet edited, whole;
    for (RelayoutSheet* t : {&edited, &whole}) {
        t->Build(1);
        t->Whole();
        t->Type(1, 1, u"一二三四五六七八九十");
    }
    const int pages = edited.sheet.m_nPageCount;
    edited.Edited();
    whole.Whole();
    EXPECT_EQ("", layoutsnapshot::FirstDifference(layoutsnapshot::Of(&edited.sheet),
                                                  layoutsnapshot::Of(&whole.sheet)));
    EXPECT_GE(edited.sheet.m_nPageCount, pages);
    EXPECT_LE(edited.sheet.GetLastMeasuredCount(), 1 + edited.sheet.m_nPageCount);
}

} // namespace

namespace {

// Paragraphs pushed over a column's or page's foot keep their lines and only split them into
// boxes elsewhere: the edited paragraph is measured, and at most the page break after it.
TEST(RelayoutMoves, PushedParagraphsSplitTheirLinesAgainWithoutBeingMeasured) {
    for (int columns : {1, 2}) {
        for (int paragraph : {1, 7, 15}) {
            for (bool parts : {false, true}) {
                SCOPED_TRACE(std::to_string(columns) + " columns, paragraph " + std::to_string(paragraph) +
                             (parts ? ", with parts" : ""));
                RelayoutSheet edited, whole;
                for (RelayoutSheet* t : {&edited, &whole}) {
                    t->Build(columns);
                    if (parts) t->AddParts();
                    t->Whole();
                    t->Type(paragraph, 1, u"一二三四五六七八九十");
                }
                edited.Edited();
                whole.Whole();
                EXPECT_EQ("", layoutsnapshot::FirstDifference(layoutsnapshot::Of(&edited.sheet),
                                                              layoutsnapshot::Of(&whole.sheet)));
                EXPECT_LE(edited.sheet.GetLastMeasuredCount(), 2);
            }
        }
    }
}

} // namespace

namespace {

// Boxes moved whole owe their lines and children the move until something reads them; edits in
// a row add up what they owe. Settled, the sheet is the whole layout's, horizontal and vertical,
// with and without furigana, tables, kanbun and formulas among the moved children.
TEST(RelayoutMoves, MovesOwedInARowSettleToTheWholeLayout) {
    const struct {
        const char* name;
        std::vector<std::function<void(RelayoutSheet&)>> edits;
        std::function<void(RelayoutSheet&)> setup;
    } cases[] = {
        {"two wraps",
         {[](RelayoutSheet& t) { t.Type(1, 1, u"一二三四五六七八九十"); },
          [](RelayoutSheet& t) { t.Type(1, 1, u"一二三四五六七八九十"); }}},
        {"a wrap and back",
         {[](RelayoutSheet& t) { t.Type(1, 1, u"一二三四五六七八九十"); },
          [](RelayoutSheet& t) { t.Delete(1, 1, 10); }}},
        {"over a page foot, then a character",
         {[](RelayoutSheet& t) { t.Type(7, 1, u"一二三四五六七八九十"); },
          [](RelayoutSheet& t) { t.Type(7, 1, u"字"); }}},
        {"pulled back over a page foot",
         {[](RelayoutSheet& t) { t.Delete(15, 1, 10); }, [](RelayoutSheet& t) { t.Delete(3, 1, 10); }}},
        {"moves below another edit",
         {[](RelayoutSheet& t) { t.Type(1, 1, u"一二三四五六七八九十"); },
          [](RelayoutSheet& t) { t.Type(9, 1, u"一二三四五六七八九十"); }}},
        // Splits at page feet owed in a row: the children keep the numbers of the first split.
        {"split again and pulled back",
         {[](RelayoutSheet& t) { t.Type(7, 1, u"一二三四五六七八九十"); },
          [](RelayoutSheet& t) { t.Delete(7, 1, 10); }}},
        {"three wraps above and below",
         {[](RelayoutSheet& t) { t.Type(9, 1, u"一二三四五六七八九十"); },
          [](RelayoutSheet& t) { t.Type(1, 1, u"一二三四五六七八九十"); },
          [](RelayoutSheet& t) { t.Type(15, 1, u"一二三四五六七八九十"); }}},
        // The arrangement stops at a page that wants a name field the layer does not have, so
        // the boxes split away are settled before they stand anywhere else.
        {"a split, then the arrangement stops short",
         {[](RelayoutSheet& t) { t.Type(1, 1, u"一二三四五六七八九十"); },
          [](RelayoutSheet& t) {
              for (int k = 0; k < 15; ++k) t.Type(1, 1, u"一二三四五六七八九十");
          }},
         [](RelayoutSheet& t) {
             t.Whole();
             t.sheet.SetPageNameField(t.sheet.m_nPageCount + 2, 1);
         }},
        {"a split read between two",
         {[](RelayoutSheet& t) { t.Type(1, 1, u"一二三四五六七八九十"); },
          [](RelayoutSheet& t) {
              for (int i = 4; i < t.sheet.GetChildCount(); i += 3)
                  t.sheet.GetEditChild(i)->HitTest(0, 0, nullptr);
              t.Type(1, 1, u"一二三四五六七八九十");
          }}},
    };
    for (int columns : {1, 2})
        for (bool parts : {false, true})
            for (int vertical : {0, 1})
                for (const auto& c : cases) {
                    SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(columns) + " columns" +
                                 (parts ? ", with parts" : "") + (vertical ? ", vertical" : ""));
                    RelayoutSheet edited, whole;
                    for (RelayoutSheet* t : {&edited, &whole}) {
                        t->d.mapper.m_bVertical = vertical;
                        t->Build(columns);
                        if (parts) t->AddParts();
                        if (c.setup) c.setup(*t);
                        t->Whole();
                    }
                    bool owed = false;
                    for (const auto& edit : c.edits) {
                        edit(edited);
                        edited.Edited();
                        for (int i = 0; i < edited.sheet.GetChildCount(); ++i)
                            if (auto* s = dynamic_cast<CEditSentence*>(edited.sheet.GetEditChild(i)))
                                owed = owed || s->HasUnsettledMoves();
                        // Laid out whole after each edit too: where an arrangement stops short,
                        // the page count stays the last one arranged.
                        edit(whole);
                        whole.Whole();
                    }
                    whole.Whole();
                    EXPECT_TRUE(owed); // the shortcut was taken
                    EXPECT_EQ("", layoutsnapshot::FirstDifference(layoutsnapshot::Of(&edited.sheet),
                                                                  layoutsnapshot::Of(&whole.sheet)));
                }
}

// What reads a moved paragraph's children gets them settled: its own hit test and drawing, a
// printed page, and what is stored.
TEST(RelayoutMoves, ReadersSettleWhatTheyRead) {
    const struct {
        const char* name;
        std::function<void(RelayoutSheet&, CEditSentence*)> read;
    } readers[] = {
        {"hit test", [](RelayoutSheet&, CEditSentence* s) { s->HitTest(0, 0, nullptr); }},
        {"drawing",
         [](RelayoutSheet& t, CEditSentence* s) {
             EDIT_LAYOUT_CONTEXT c = ZeroLayoutContext();
             s->Draw(&t.d.dc, &t.d.mapper, &c);
         }},
        {"a printed page",
         [](RelayoutSheet& t, CEditSentence*) {
             EDIT_LAYOUT_CONTEXT c = ZeroLayoutContext();
             c.nPage = 1;
             t.sheet.DrawPrintPage(&t.d.dc, &t.d.mapper, &c);
         }},
        {"line navigation",
         [](RelayoutSheet&, CEditSentence* s) { s->GetNextLineNodeInBox(s->GetEditChild(1), nullptr); }},
        {"storing",
         [](RelayoutSheet&, CEditSentence* s) {
             CMemFile file;
             CArchive ar(&file, CArchive::store);
             s->Serialize(ar);
         }},
    };
    for (const auto& r : readers) {
        SCOPED_TRACE(r.name);
        RelayoutSheet edited, whole;
        for (RelayoutSheet* t : {&edited, &whole}) {
            t->Build(1);
            t->Whole();
            t->Type(1, 1, u"一二三四五六七八九十");
        }
        edited.Edited();
        whole.Whole();
        CEditSentence* later = static_cast<CEditSentence*>(edited.sheet.GetEditChild(4));
        ASSERT_TRUE(later->HasUnsettledMoves());
        r.read(edited, later);
        EXPECT_FALSE(later->HasUnsettledMoves());
        const CEditNode* a = later->GetEditChild(1);
        const CEditNode* b = whole.sheet.GetEditChild(4)->GetEditChild(1);
        EXPECT_EQ(b->m_Layout.rcNode.top, a->m_Layout.rcNode.top);
        EXPECT_EQ(b->m_Layout.rcRef.top, a->m_Layout.rcRef.top);
        EXPECT_EQ(b->m_Layout.nPage, a->m_Layout.nPage);
    }
}

} // namespace

namespace {

// What a relayout leaves owed is what a settle must do: as they stand, the children of the
// paragraphs split again at a page foot still have their old box numbers and places, which the
// whole layout's comparison catches; settled, nothing differs.
TEST(RelayoutMoves, OwedSplitsAreSeenUntilSettled) {
    for (int columns : {1, 2}) {
        SCOPED_TRACE(std::to_string(columns) + " columns");
        RelayoutSheet edited, whole;
        for (RelayoutSheet* t : {&edited, &whole}) {
            t->Build(columns);
            t->Whole();
            t->Type(1, 1, u"一二三四五六七八九十");
        }
        edited.Edited();
        whole.Whole();
        bool renumbered = false, placed = false;
        for (int i = 0; i < edited.sheet.GetChildCount(); ++i) {
            CEditNode* a = edited.sheet.GetEditChild(i);
            CEditNode* b = whole.sheet.GetEditChild(i);
            for (int k = 0; k < a->GetChildCount(); ++k) {
                const EDIT_LAYOUT_INFO& la = a->GetEditChild(k)->m_Layout;
                const EDIT_LAYOUT_INFO& lb = b->GetEditChild(k)->m_Layout;
                renumbered = renumbered || la.nBox != lb.nBox || la.nLine != lb.nLine;
                placed = placed || la.rcNode.top != lb.rcNode.top || la.nPage != lb.nPage;
            }
        }
        EXPECT_TRUE(renumbered);
        EXPECT_TRUE(placed);
        EXPECT_NE("", layoutsnapshot::FirstDifference(layoutsnapshot::Of(&edited.sheet, false),
                                                      layoutsnapshot::Of(&whole.sheet)));
        EXPECT_EQ("", layoutsnapshot::FirstDifference(layoutsnapshot::Of(&edited.sheet),
                                                      layoutsnapshot::Of(&whole.sheet)));
    }
}

} // namespace
