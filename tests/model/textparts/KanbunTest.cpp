/*
 * Checks how a kanbun block is built, sized, edited, laid out, drawn and stored, in its standard
 * form of seven parts and its hyphen form of five. Tests start from a block made in memory, change
 * it through its part setters, and then read back the node tree, the undo records, the layout
 * rectangles or the calls the fixed-metrics device recorded. Layout has to run before drawing or
 * hit testing, since both work from the rectangles it leaves in the nodes. The device keeps
 * earlier records, so it is cleared before a drawing whose output is examined.
 */
#include "TextPartsTestUtil.h"

#include "model/draw/DefaultFonts.h"
#include "model/draw/FontList.h"
#include "model/edit/EditUndo.h"
#include "model/textparts/EditKan.h"
#include "model/textparts/EditKunten.h"
#include "platform/win/MulDiv.h"

#include <gtest/gtest.h>
#include <cstring>

using namespace textparts;

namespace {

// A locked block of the character 学 with kana on both sides and a return mark.
CEditKan* MakeBlock(BOOL hyphen) {
    // The mode has to agree with the set of parts that is built: HasFullFrame refuses a block
    // whose mode is 0 but which holds the five hyphen parts. The null font leaves the block at the
    // default font. The caller owns the result.
    auto* kan = new CEditKan;
    kan->m_nFrameMode = hyphen ? 1 : 0;
    kan->BuildFrameFromText(u"学", hyphen, nullptr);
    return kan;
}

// Replaces the whole content of a part, including the line break it already had, since Fill brings
// its own. The loop halves the break as well as the characters, so the closing node does not stay
// at full size beside half-size kana.
void SetKana(CEditContainer* part, const char16_t* text) {
    part->DeleteAllChildren();
    Fill<CEditKanChar, CEditKanCR>(part, text);
    for (int i = 0; i < part->GetChildCount(); i++) part->GetEditChild(i)->m_Layout.lf.lfHeight /= 2;
}

// Points into the node's own font record, so the result follows later changes to the face and must
// not be used after the node is deleted.
const char* FaceOf(CEditNode* n) {
    return n->m_Layout.lf.lfFaceName;
}

} // namespace

TEST(Kanbun, BuildsBothFormsWithTheirParts) {
    // One expected part. limitOrSide is compared with m_nCharLimit for a mark part and with
    // m_nSide for a kana part; ratio is compared for mark parts only, so the 0 in the kana rows is
    // a filler.
    struct Part {
        bool kana;
        int limitOrSide, ratio;
        bool halfBreak;
    };
    const Part standard[] = {{false, 1, 40, false}, {false, 1, 50, false}, {true, 1, 0, true},
                             {true, 0, 0, true},    {false, 1, 60, true},  {false, 2, 60, true},
                             {false, 1, 40, false}};
    // The same order without the standard entries 4 and 6, which moves the reading marks from
    // index 5 to index 4.
    const Part hyphen[] = {{false, 1, 40, false},
                           {false, 1, 50, false},
                           {true, 1, 0, true},
                           {true, 0, 0, true},
                           {false, 2, 60, true}};
    LOGFONTA def;
    GetDefaultFont(&def, TRUE);
    for (int form = 0; form < 2; form++) {
        SCOPED_TRACE(form);
        std::unique_ptr<CEditKan> kan(MakeBlock(form));
        const Part* want = form ? hyphen : standard;
        int n = form ? 5 : 7;
        ASSERT_EQ(kan->GetChildCount(), n);
        ASSERT_TRUE(kan->HasFullFrame());
        for (int i = 0; i < n; i++) {
            SCOPED_TRACE(i);
            CEditNode* part = kan->GetEditChild(i);
            // The closing break is the last child of each part. In a part without text it is the
            // only child, so its height is what gives the empty part a size.
            CEditNode* cr = part->GetEditChild(part->GetChildCount() - 1);
            EXPECT_EQ((DWORD)cr->GetType(), NodeCode::EditKanCR);
            EXPECT_EQ(cr->m_Layout.lf.lfHeight, want[i].halfBreak ? def.lfHeight / 2 : def.lfHeight);
            EXPECT_EQ(part->m_Layout.bCaretStop, 0);
            if (want[i].kana) {
                auto* kana = dynamic_cast<CEditOkurigana*>(part);
                ASSERT_NE(kana, nullptr);
                EXPECT_EQ(kana->m_nSide, want[i].limitOrSide);
            } else {
                auto* marks = dynamic_cast<CEditKunten*>(part);
                ASSERT_NE(marks, nullptr);
                EXPECT_EQ(marks->m_nCharLimit, want[i].limitOrSide);
                EXPECT_EQ(marks->m_nAdvanceRatio, want[i].ratio);
            }
        }
        EXPECT_EQ(kan->GetPart1()->GetEditChild(0)->GetText(), CStringW(u"学"));
        EXPECT_EQ((DWORD)kan->GetPart1()->GetEditChild(0)->GetType(), NodeCode::EditKanChar);
        // The getters go by role and not by position: GetPart5 finds child 4 in the hyphen form
        // and child 5 in the standard form, while parts 4 and 6 come back null in the hyphen form.
        EXPECT_EQ(kan->GetPart5(), kan->GetEditChild(form ? 4 : 5));
        EXPECT_EQ(kan->GetPart4() == nullptr, form == 1);
        EXPECT_EQ(kan->GetPart6() == nullptr, form == 1);
        EXPECT_EQ(kan->m_Hyphen.m_Layout.lf.lfHeight, form ? def.lfHeight / 2 : def.lfHeight);
        // Locked, the caret passes over the block; unlocked, it stops at the characters only.
        kan->LockFrame(TRUE);
        EXPECT_EQ(kan->GetFirstCaretStop(), nullptr);
        kan->LockFrame(FALSE);
        EXPECT_EQ(kan->GetFirstCaretStop(), kan->GetPart0()->GetEditChild(0));
        // Unlocking opens the characters inside the part to the caret, but the part node itself
        // still is no stop.
        EXPECT_EQ(kan->GetPart0()->m_Layout.bCaretStop, 0);
    }
    // Kanbun characters take the vertical default font, also when built empty.
    for (CEditKanChar* c : {new CEditKanChar, new CEditKanChar(u'之'), new CEditKanChar(CStringW(u""))}) {
        EXPECT_STREQ(FaceOf(c), def.lfFaceName);
        delete c;
    }
    // The template builder copies the whole character.
    CEditKanChar tmpl(u'之');
    // Bold is set so that the check below can tell a copy of the whole character, font included,
    // from a copy of its text alone.
    tmpl.SetBold(TRUE, nullptr);
    CEditKan kan;
    kan.RebuildFrame(&tmpl, FALSE);
    CEditNode* main = kan.GetPart1()->GetEditChild(0);
    EXPECT_EQ(main->GetText(), CStringW(u"之"));
    EXPECT_EQ(main->m_Layout.lf.lfWeight, 700);
}

// Each call is repeated three times because the placeholder must be derived from the character and
// not from its own last size: -600 gives -300 every round, where halving the old value would give
// -150 and then -75.
TEST(Kanbun, RebuildingKeepsTheHyphenPlaceholderHalfTheCharacter) {
    CEditKanChar tmpl(u'之');
    tmpl.m_Layout.lf.lfHeight = -600;
    LOGFONTA font = tmpl.m_Layout.lf;
    font.lfHeight = -800;
    CEditKan kan;
    kan.m_nFrameMode = 1;
    for (int round = 0; round < 3; round++) {
        SCOPED_TRACE(round);
        kan.RebuildFrame(&tmpl, TRUE);
        EXPECT_EQ(kan.m_Hyphen.m_Layout.lf.lfHeight, -300);
    }
    for (int round = 0; round < 3; round++) {
        SCOPED_TRACE(round);
        // The font passed in now decides the size, -800 / 2 = -400, and nothing of the earlier
        // -600 template remains.
        kan.BuildFrameFromText(u"学", TRUE, &font);
        EXPECT_EQ(kan.m_Hyphen.m_Layout.lf.lfHeight, -400);
    }
    // A stored block keeps the size its placeholder has.
    kan.m_Hyphen.m_Layout.lf.lfHeight = -777;
    // The value -777 is not half of any size used here, so a load that worked the placeholder out
    // again instead of reading it would show.
    std::unique_ptr<CObject> back(LoadObject(StoreObject(&kan)));
    auto* loaded = dynamic_cast<CEditKan*>(back.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->m_Hyphen.m_Layout.lf.lfHeight, -777);
}

TEST(Kanbun, SizesThePartsFromTheMainCharacter) {
    std::unique_ptr<CEditKan> kan(MakeBlock(FALSE));
    CEditNode* main = kan->GetPart1()->GetEditChild(0);
    // The size is given as a positive 600 and stored as lfHeight -600, the sign by which GDI means
    // character height and not cell height. The expected values below are -600, half of it and a
    // third of it.
    main->SetFontSize(SIZE{0, 600}, nullptr);
    kan->SetPart0Text(u"「", nullptr);
    kan->SetPart4Text(u"○", nullptr);
    kan->SetPart5Text(u"一", nullptr);
    SetKana(kan->GetPart2(), u"マナ");
    CEditUndoList undo;
    kan->ApplyPartFontSizes(&undo);
    EXPECT_EQ(kan->GetPart0()->GetEditChild(0)->m_Layout.lf.lfHeight, -600);
    EXPECT_EQ(kan->GetPart6()->GetEditChild(0)->m_Layout.lf.lfHeight, -600);
    EXPECT_EQ(kan->GetPart4()->GetEditChild(0)->m_Layout.lf.lfHeight, -200); // ○ one third
    EXPECT_EQ(kan->GetPart4()->GetEditChild(1)->m_Layout.lf.lfHeight, -300); // its line break
    EXPECT_EQ(kan->GetPart5()->GetEditChild(0)->m_Layout.lf.lfHeight, -300);
    EXPECT_EQ(kan->GetPart2()->GetEditChild(1)->m_Layout.lf.lfHeight, -300);
    EXPECT_EQ(kan->GetPart3()->GetEditChild(0)->m_Layout.lf.lfHeight, -300);
    // One size record per child of the sized parts: 2 + 1 + 2 + 2 + 3 + 1.
    EXPECT_EQ(undo.GetCount(), 11);
    // Parts 0, 2, 3, 4, 5 and 6 hold 2, 3, 1, 2, 2 and 1 children, 11 in total. The main part adds
    // no record, as its character is the source of the sizes and is not changed.
    EXPECT_EQ(undo.GetAt(0)->m_nOperation, 3);
    EXPECT_EQ(kan->m_Layout.bRelayout, 1);

    // The hyphen form has no punctuation or closing bracket to size.
    std::unique_ptr<CEditKan> hy(MakeBlock(TRUE));
    CEditUndoList undo2;
    hy->ApplyPartFontSizes(&undo2);
    EXPECT_EQ(undo2.GetCount(), 4); // bracket break, return-mark break, two kana breaks
}

TEST(Kanbun, SetsAndReadsPartTexts) {
    std::unique_ptr<CEditKan> kan(MakeBlock(FALSE));
    CEditNode* main = kan->GetPart1()->GetEditChild(0);
    LONG H = main->m_Layout.lf.lfHeight;
    // The circle gets its third of the main height as soon as the text is set, without a call to
    // ApplyPartFontSizes.
    kan->SetPart4Text(u"○", nullptr);
    EXPECT_EQ(kan->GetPart4()->GetEditChild(0)->m_Layout.lf.lfHeight, H / 3);

    kan->SetPart5Text(u"一レ", nullptr);
    CStringW text;
    LOGFONTA gaiji;
    // The outcome depends on the fonts of the machine, so both the return value and the face are
    // compared with what this lookup finds.
    BOOL installed = FindInstalledFont("@Orvane Gaiji", &gaiji);
    EXPECT_EQ(kan->GetPart5Text(&text), installed);
    EXPECT_EQ(text, CStringW(u"一レ"));
    CEditNode* mark = kan->GetPart5()->GetEditChild(1);
    LOGFONTA def;
    GetDefaultFont(&def, TRUE);
    EXPECT_STREQ(FaceOf(mark), installed ? "@Orvane Gaiji" : def.lfFaceName);
    // Two marks and the closing break: the text setter keeps the break at the end.
    EXPECT_EQ(kan->GetPart5()->GetChildCount(), 3);

    // A bracket set in the gaiji face is reported as such.
    kan->SetPart0Text(u"「", nullptr);
    CEditNode* open = kan->GetPart0()->GetEditChild(0);
    // The face is written without the leading @ of the vertical variant, so the getter has to
    // recognise that spelling too. The name fits well within the fixed array of LOGFONT.
    std::strcpy(open->m_Layout.lf.lfFaceName, "Orvane Gaiji");
    EXPECT_TRUE(kan->GetPart0Text(&text));
    EXPECT_EQ(text, CStringW(u"「"));

    // Absent parts: nothing set, FALSE and the output untouched.
    std::unique_ptr<CEditKan> hy(MakeBlock(TRUE));
    // Filled beforehand so that a getter that clears or overwrites its output on failure would be
    // noticed.
    text = u"keep";
    EXPECT_FALSE(hy->GetPart4Text(&text));
    EXPECT_FALSE(hy->GetPart6Text(&text));
    EXPECT_EQ(text, CStringW(u"keep"));
    hy->SetPart6Text(u"」", nullptr);
    EXPECT_EQ(hy->GetChildCount(), 5);
}

TEST(Kanbun, SwitchesFormsWithUndoRecords) {
    std::unique_ptr<CEditKan> kan(MakeBlock(FALSE));
    kan->SetPart4Text(u"。", nullptr);
    CEditNode* punct = kan->GetEditChild(4);
    CEditNode* close = kan->GetEditChild(6);
    CEditNode* marks = kan->GetEditChild(5);
    CEditCaret caret;
    // The caret stands in the main part, which both forms have, so neither switch removes the node
    // under it.
    caret.m_pNode = kan->GetPart1()->GetEditChild(0);

    // Setting the mode the block already has must leave no record, otherwise the user would get an
    // undo step that does nothing.
    CEditUndoList none;
    kan->SetFrameMode(0, &caret, &none);
    EXPECT_EQ(none.GetCount(), 0);

    CEditUndoList toHyphen;
    kan->SetFrameMode(1, &caret, &toHyphen);
    EXPECT_EQ(kan->m_nFrameMode, 1);
    ASSERT_EQ(kan->GetChildCount(), 5);
    EXPECT_EQ(kan->GetPart5(), marks);
    ASSERT_EQ(toHyphen.GetCount(), 3);
    EXPECT_EQ(toHyphen.GetAt(0)->m_nOperation, 0x20003);
    EXPECT_EQ(toHyphen.GetAt(0)->m_pNode, punct);
    EXPECT_EQ(toHyphen.GetAt(0)->m_nIndex, 4);
    EXPECT_EQ(toHyphen.GetAt(1)->m_pNode, close);
    // Recorded as 5, not 6: the punctuation at index 4 has already gone, and the later parts have
    // moved down by one. Each index is valid for the tree at the moment of its own step.
    EXPECT_EQ(toHyphen.GetAt(1)->m_nIndex, 5);
    EXPECT_EQ(toHyphen.GetAt(2)->m_nOperation, 272);
    EXPECT_EQ(toHyphen.GetAt(2)->m_nOldValue, 0);
    EXPECT_EQ(toHyphen.GetAt(2)->m_nNewValue, 1);

    // Undo puts the removed parts back where they were.
    std::vector<CEditNode*> removed;
    CEditNode* caretNode = nullptr;
    // The records only work when undone from last to first: the bracket goes in at 5, after the
    // marks at 4, and then the punctuation at 4 pushes them to 5 and 6. Replayed in forward order,
    // the marks would end up last.
    ReplayUndoList(&toHyphen, TRUE, &removed, &caretNode);
    EXPECT_EQ(kan->m_nFrameMode, 0);
    ASSERT_EQ(kan->GetChildCount(), 7);
    EXPECT_EQ(kan->GetEditChild(4), punct);
    EXPECT_EQ(kan->GetEditChild(5), marks);
    EXPECT_EQ(kan->GetEditChild(6), close);
    CStringW text;
    kan->GetPart4Text(&text);
    EXPECT_EQ(text, CStringW(u"。"));

    // Without an undo list the parts go; back to the standard form they return empty.
    kan->SetFrameMode(1, &caret, nullptr);
    EXPECT_EQ(kan->GetChildCount(), 5);
    CEditUndoList toStandard;
    // New parts are made here, so the pointers punct and close are not used from this point on.
    // The insertions run upwards: index 4 first, which moves the marks to 5, then index 6 at the
    // end.
    kan->SetFrameMode(0, &caret, &toStandard);
    ASSERT_EQ(kan->GetChildCount(), 7);
    ASSERT_TRUE(kan->HasFullFrame());
    ASSERT_EQ(toStandard.GetCount(), 3);
    EXPECT_EQ(toStandard.GetAt(0)->m_nOperation, 0x10003);
    EXPECT_EQ(toStandard.GetAt(0)->m_nIndex, 4);
    EXPECT_EQ(toStandard.GetAt(0)->m_pRef, caret.m_pNode);
    EXPECT_EQ(toStandard.GetAt(1)->m_nIndex, 6);
    EXPECT_EQ(toStandard.GetAt(2)->m_nOperation, 272);
    // Parts created by a switch carry an advance ratio of 50, whereas a newly built block has 60
    // for part 4 and 40 for part 6, so the table of the first test does not apply to them.
    for (CEditKunten* p : {kan->GetPart4(), kan->GetPart6()}) {
        EXPECT_EQ(p->m_nAdvanceRatio, 50);
        ASSERT_EQ(p->GetChildCount(), 1);
        EXPECT_EQ((DWORD)p->GetEditChild(0)->GetType(), NodeCode::EditKanCR);
    }
    LONG H = kan->GetPart1()->GetEditChild(0)->m_Layout.lf.lfHeight;
    EXPECT_EQ(kan->GetPart4()->GetEditChild(0)->m_Layout.lf.lfHeight, H / 2);
    EXPECT_EQ(kan->GetPart6()->GetEditChild(0)->m_Layout.lf.lfHeight, H);
    // Nodes that the replay handed out belong to no tree, so the test frees them.
    for (CEditNode* n : removed) delete n;
}

TEST(Kanbun, PlacesItsPartsAroundTheMainCharacterInBothFormsAndDirections) {
    for (int vertical = 0; vertical < 2; vertical++) {
        for (int form = 0; form < 2; form++) {
            SCOPED_TRACE(testing::Message() << "vertical " << vertical << " form " << form);
            FixedDevice dev;
            CEditMapper m = UnitMapper(vertical);
            std::unique_ptr<CEditKan> kan(MakeBlock(form));
            kan->SetPart0Text(u"「", nullptr);
            if (!form) kan->SetPart4Text(u"。", nullptr);
            kan->SetPart5Text(u"一レ", nullptr);
            if (!form) kan->SetPart6Text(u"」", nullptr);
            SetKana(kan->GetPart2(), u"マナ");
            SetKana(kan->GetPart3(), u"ブ");
            kan->ApplyPartFontSizes(nullptr);
            kan->LockFrame(TRUE);
            const int X = 1000, Y = 2000, lineAscent = 5000;
            Place(kan.get(), dev, m, X, Y, lineAscent);

            CEditKunten* main = kan->GetPart1();
            int W = main->m_Layout.nWidth, H = main->m_Layout.nHeight;
            // With a zero width or height the positions below would fall together and the checks
            // would prove little.
            ASSERT_GT(W, 0);
            ASSERT_GT(H, 0);
            EXPECT_EQ(kan->m_Layout.nWidth, 2 * W);
            EXPECT_EQ(kan->m_Layout.nHeight, 3 * H);
            EXPECT_EQ(kan->m_Layout.nAscent, main->m_Layout.nAscent + H);
            // The baseline of the line lies at Y + lineAscent = 7000, and the block hangs from it
            // by its own ascent, which includes the kana row of height H above the main character.
            int T = Y + lineAscent - kan->m_Layout.nAscent;
            EXPECT_EQ(Frame(kan.get()).left, X);
            EXPECT_EQ(Frame(kan.get()).top, T);
            EXPECT_EQ(kan->GetPart2()->m_Layout.nHeight, H);
            EXPECT_EQ(kan->GetPart3()->m_Layout.nHeight, H);

            CEditKunten* open = kan->GetPart0();
            CEditKunten* marks = kan->GetPart5();
            // Expected corners in document units. With W = 600 the main part starts at 1000 + 200
            // = 1200; the marks start at 1000 + 600 + 200 = 1800 in the standard form and at 1900
            // in the hyphen form, W / 6 further on. The opening bracket ends where the main part
            // begins, and the marks rest on the lower edge of the main row.
            struct {
                CEditNode* part;
                int x, y;
            } want[] = {
                {open, X + W / 3 - open->m_Layout.nWidth, T + H},
                {main, X + W / 3, T + H},
                {kan->GetPart2(), X + W / 3, T},
                {kan->GetPart3(), X + W / 3, T + 2 * H},
                {marks, form ? X + W + W / 6 + W / 3 : X + W + W / 3, T + 2 * H - marks->m_Layout.nHeight},
            };
            for (auto& w : want) {
                EXPECT_EQ(Frame(w.part).left, w.x);
                EXPECT_EQ(Frame(w.part).top, w.y);
                EXPECT_EQ(w.part->m_Layout.rcCell.right, w.x + w.part->m_Layout.nWidth);
                EXPECT_EQ(w.part->m_Layout.rcCell.bottom, w.y + w.part->m_Layout.nHeight);
            }
            if (!form) {
                EXPECT_EQ(Frame(kan->GetPart4()).left, X + W + W / 3);
                EXPECT_EQ(Frame(kan->GetPart4()).top, T + H);
                // MulDiv rounds to the nearest integer where plain division cuts off: for W = 100
                // it gives 67, while 2 * W / 3 gives 66. The expectation has to round as the
                // layout does.
                EXPECT_EQ(Frame(kan->GetPart6()).left, X + W + MulDiv(W, 2, 3));
                EXPECT_EQ(Frame(kan->GetPart6()).top, T + H);
            } else {
                const RECT& hc = kan->m_Hyphen.m_Layout.rcCell;
                // W / 6 and W / 3 are divided separately on purpose: for W = 100 they add up to 16
                // + 33 = 49, not to W / 2 = 50.
                EXPECT_EQ(hc.left, X + W + W / 6 + W / 3);
                EXPECT_EQ(hc.top, T + H + H / 2);
                EXPECT_EQ(hc.right, hc.left + MulDiv(W, 2, 3));
            }
            // The right-hand kana end at the main text, the left-hand ones start at it.
            CEditNode* rightLast = kan->GetPart2()->GetEditChild(1);
            CEditNode* leftFirst = kan->GetPart3()->GetEditChild(0);
            EXPECT_EQ(kan->GetPart2()->GetBox(0)->GetLineCount(), 1);
            // Child 1 is the last of the two kana, with only the break after it, so the row is
            // aligned to its end on this side and to its start on the other.
            EXPECT_EQ(rightLast->m_Layout.rcCell.bottom, T + H);
            EXPECT_EQ(leftFirst->m_Layout.rcCell.top, T + 2 * H);

            // Drawn: in vertical writing the right-hand kana stand right of the character.
            dev.Clear();
            DrawNode(kan.get(), dev, m);
            POINT mainAt{}, kanaAt{};
            for (const GdiRecord& r : dev.Of(GdiRecordKind::Text)) {
                if (r.text == u"学") mainAt = r.points[0];
                if (r.text == u"マ") kanaAt = r.points[0];
            }
            // The vertical mapper turns document (x, y) into device (-y, x). The row above the
            // character has the smaller y and therefore the larger device x, which puts it on the
            // right.
            if (vertical)
                EXPECT_GT(kanaAt.x, mainAt.x);
            else
                EXPECT_LT(kanaAt.y, mainAt.y);
            if (form) {
                // The hyphen: on the centre line of the column, starting W/6 after the character.
                auto lines = dev.Of(GdiRecordKind::Line);
                ASSERT_EQ(lines.size(), 1u);
                // A copy, because DocToDeviceRect converts the rectangle in place and the node
                // must keep its document coordinates.
                RECT hc = kan->m_Hyphen.m_Layout.rcCell;
                m.DocToDeviceRect(&hc);
                EXPECT_EQ(lines[0].points[0].x, hc.right);
                EXPECT_EQ(lines[0].points[0].y, hc.top);
                EXPECT_EQ(lines[0].points[1].y, hc.bottom);
                if (vertical) {
                    EXPECT_EQ(lines[0].points[0].x, -(T + H + H / 2));
                    EXPECT_EQ(lines[0].points[0].y, X + W + W / 6 + W / 3);
                }
            }
        }
    }
}

TEST(Kanbun, ReadingMarkPartsOverlapTheirCharacters) {
    FixedDevice dev;
    CEditMapper m = UnitMapper();
    CEditKunten part;
    part.m_nCharLimit = 2;
    part.m_nAdvanceRatio = 60;
    Fill<CEditKanChar, CEditKanCR>(&part, u"一二");
    part.GetEditChild(1)->SetFontSize(SIZE{0, 200}, nullptr);
    Place(&part, dev, m, 100, 0);
    int wa = part.GetEditChild(0)->m_Layout.nWidth, wb = part.GetEditChild(1)->m_Layout.nWidth;
    // The ratio shortens the advance from one character to the next, not the characters. With wa =
    // 100 and wb = 50 the part is 100 + 30 = 130 wide, the second character starts 60 after the
    // first, and the break follows at 60 + 50 = 110.
    EXPECT_EQ(part.m_Layout.nWidth, wa + MulDiv(wb, 60, 100));
    EXPECT_EQ(part.GetEditChild(0)->m_Layout.rcCell.left, 100);
    EXPECT_EQ(part.GetEditChild(1)->m_Layout.rcCell.left, 100 + MulDiv(wa, 60, 100));
    EXPECT_EQ(part.GetEditChild(2)->m_Layout.rcCell.left, 100 + MulDiv(wa, 60, 100) + wb);

    // A hit up to 10 mm before the row gives its first character.
    int after = -1;
    const RECT& first = part.GetEditChild(0)->m_Layout.rcCell;
    // 1000 units are the 10 mm of reach, so 900 before the row still hits and 1100 misses. The
    // value 0 in after puts the caret in front of the character.
    EXPECT_EQ(part.HitTest(100 - 900, first.top + 1, &after), part.GetEditChild(0));
    EXPECT_EQ(after, 0);
    EXPECT_EQ(part.HitTest(100 - 1100, first.top + 1, &after), nullptr);

    // A part with one character lays out to its full width; an empty one to its break.
    CEditKunten one;
    Fill<CEditKanChar, CEditKanCR>(&one, u"。");
    Place(&one, dev, m);
    // The ratio does not touch a lone character, and the break adds nothing to the width once
    // there is text; it counts only in the empty part below.
    EXPECT_EQ(one.m_Layout.nWidth, one.GetEditChild(0)->m_Layout.nWidth);
    CEditKunten empty;
    empty.AppendLineBreak();
    Place(&empty, dev, m);
    EXPECT_EQ(empty.m_Layout.nWidth, empty.GetEditChild(0)->m_Layout.nWidth);
    EXPECT_EQ(empty.m_Layout.nHeight, empty.GetEditChild(0)->m_Layout.nHeight);
}

TEST(Kanbun, TypingStopsAtThePartsCharacterLimit) {
    std::unique_ptr<CEditKan> kan(MakeBlock(FALSE));
    CEditKunten* marks = kan->GetPart5();
    CEditCaret caret;
    caret.m_pNode = marks->GetEditChild(0);
    // Each insertion goes through the caret's current node, since inserting may move the caret.
    // The third mark is over the limit of two, yet the call still returns 1, so the return value
    // does not tell whether a character was added.
    for (const char16_t* t : {u"一", u"レ", u"二"})
        EXPECT_EQ(caret.m_pNode->InsertChar(&caret, t, nullptr), 1);
    ASSERT_EQ(marks->GetChildCount(), 3);
    EXPECT_EQ((DWORD)marks->GetEditChild(0)->GetType(), NodeCode::EditKanChar);
    CStringW text;
    kan->GetPart5Text(&text);
    EXPECT_EQ(text, CStringW(u"一レ"));
}

TEST(Kanbun, DrawsItsUnderlineAndSerialLabel) {
    FixedDevice dev;
    CEditMapper m = UnitMapper();
    std::unique_ptr<CEditKan> kan(MakeBlock(FALSE));
    Place(kan.get(), dev, m);
    dev.Clear();
    DrawNode(kan.get(), dev, m);
    EXPECT_TRUE(dev.Of(GdiRecordKind::Line).empty());

    kan->SetKanUnderlineKind(1, nullptr);
    kan->SetSerialStyle(1, nullptr);
    // The number and the run flag are set by hand here; the label needs the style, the number and
    // a nonzero run value at the block.
    kan->m_nSerial = 3;
    kan->m_nSerialRun = 1;
    dev.Clear();
    DrawNode(kan.get(), dev, m);
    auto lines = dev.Of(GdiRecordKind::Line);
    ASSERT_EQ(lines.size(), 1u);
    const RECT& f = Frame(kan.get());
    // The block is three rows of equal height, so a third of the way down is the upper edge of the
    // main character.
    EXPECT_EQ(lines[0].points[0].y, f.top + (f.bottom - f.top) / 3);
    bool label = false;
    for (const GdiRecord& r : dev.Of(GdiRecordKind::Text)) {
        if (r.text != u"③") continue;
        label = true;
        // The alignment word may hold other flags as well, so only the TA_BOTTOM bit is compared.
        EXPECT_EQ(r.textAlign & TA_BOTTOM, (UINT)TA_BOTTOM);
        // Escapement counts tenths of a degree, so 2700 is a turn of 270 degrees, expected here
        // even though the mapper is the horizontal one.
        EXPECT_EQ(r.font.lfEscapement, 2700);
    }
    EXPECT_TRUE(label);
    // Inside a run (not its start) the label is not drawn again.
    kan->m_nSerialRun = 0;
    dev.Clear();
    DrawNode(kan.get(), dev, m);
    for (const GdiRecord& r : dev.Of(GdiRecordKind::Text)) EXPECT_NE(r.text, u"③");
}

TEST(Kanbun, EmptyMainTextStillLaysOut) {
    FixedDevice dev;
    CEditMapper m = UnitMapper();
    CEditKan kan;
    kan.BuildFrame(FALSE);
    Place(&kan, dev, m);
    // With no text the break is child 0, and its height takes the place of the character's in the
    // usual 2 by 3 proportions.
    CEditNode* cr = kan.GetPart1()->GetEditChild(0);
    EXPECT_EQ(kan.GetPart1()->m_Layout.nHeight, cr->m_Layout.nHeight);
    EXPECT_EQ(kan.m_Layout.nWidth, 2 * kan.GetPart1()->m_Layout.nWidth);
    EXPECT_EQ(kan.m_Layout.nHeight, 3 * cr->m_Layout.nHeight);
}

TEST(Kanbun, HiddenBlockLaysOutToNothing) {
    FixedDevice dev;
    CEditMapper m = UnitMapper();
    std::unique_ptr<CEditKan> kan(MakeBlock(FALSE));
    kan->m_Layout.nHidden = 1;
    Place(kan.get(), dev, m);
    EXPECT_EQ(kan->m_Layout.nWidth, 0);
    EXPECT_EQ(kan->m_Layout.nHeight, 0);
    // Hiding has to reach the parts too, or a part would keep a size inside a block that takes no
    // room.
    EXPECT_EQ(kan->GetPart1()->m_Layout.nWidth, 0);
}

TEST(Kanbun, StoresBlocksAndRefusesBlocksWithoutTheirParts) {
    for (int form = 0; form < 2; form++) {
        std::unique_ptr<CEditKan> kan(MakeBlock(form));
        kan->SetPart5Text(u"レ", nullptr);
        std::unique_ptr<CObject> back(LoadObject(StoreObject(kan.get())));
        auto* loaded = dynamic_cast<CEditKan*>(back.get());
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->m_nFrameMode, form);
        EXPECT_TRUE(loaded->HasFullFrame());
        // The placeholder is a full-width space, which must survive loading because it is a member
        // of the block and not one of its children.
        EXPECT_EQ(loaded->m_Hyphen.GetText(), CStringW(u"\u3000"));
        CStringW text;
        loaded->GetPart5Text(&text);
        EXPECT_EQ(text, CStringW(u"レ"));
    }
    // A standard-form block with the parts of the hyphen form, one with a part of the wrong
    // class, and one with no parts at all, as a damaged file or clipboard could hold them.
    std::vector<std::unique_ptr<CEditKan>> bad;
    bad.emplace_back(MakeBlock(TRUE));
    bad.back()->m_nFrameMode = 0;
    bad.emplace_back(MakeBlock(FALSE));
    // The old part is taken out before the new one goes in, so the count stays at seven and only
    // the class at index 2 is wrong. A check that merely counted the children would let this block
    // pass.
    bad.back()->GetEditChild(2)->DetachAndDelete();
    bad.back()->InsertChild(2, new CEditKunten);
    bad.emplace_back(new CEditKan);
    FixedDevice dev;
    CEditMapper m = UnitMapper();
    for (auto& b : bad) {
        EXPECT_FALSE(b->HasFullFrame());
        // A null result leaves nothing to free, so the pointer is compared directly.
        EXPECT_EQ(LoadObject(StoreObject(b.get())), nullptr);
        // Used in memory anyway, the block answers null parts and does nothing.
        EXPECT_EQ(b->GetPart1(), nullptr);
        EXPECT_EQ(b->GetPart5(), nullptr);
        CStringW text;
        EXPECT_FALSE(b->GetPart0Text(&text));
        b->SetPart5Text(u"レ", nullptr);
        b->ApplyPartFontSizes(nullptr);
        // The null caret and null undo list go in together with the incomplete block, so the
        // switch has to give up before it uses any of them.
        b->SetFrameMode(1, nullptr, nullptr);
        // Nothing is compared after these two calls; the test is that layout and drawing return
        // without touching a part that is not there.
        Place(b.get(), dev, m);
        DrawNode(b.get(), dev, m);
    }
}
