/*
 * Checks the layout of characters and line breaks and the line records kept in boxes against exact
 * numbers. A fixed device supplies the same font metrics on each run and records the drawing calls
 * for comparison. A node is normally taken through Layout, which measures it, then Arrange, which
 * places it on the line's baseline, then Draw, which uses both results. The box tests also fix the
 * stored form, byte for byte.
 */
#include "EditTestUtil.h"

#include "model/core/Switches.h"

#include <gtest/gtest.h>

using namespace edittest;

TEST(EditLineInfo, ResetClearsTheTailAndMarksEmpty) {
    EDIT_LINE_INFO l;
    // Filled with a pattern first, so that a field the reset leaves alone is noticed.
    std::memset(&l, 0x5A, sizeof(l));
    InitLineInfo(&l);
    EXPECT_EQ(l.nFirst, -1);
    EXPECT_EQ(l.nLast, -1);
    EXPECT_EQ(l.nCount, 0);
    EXPECT_EQ(l.info.nPage, 1);
    EXPECT_EQ(l.info.bRelayout, 1);
    for (size_t i = offsetof(EDIT_LINE_INFO, nAscentOverAxis); i < sizeof(l); i++)
        EXPECT_EQ(reinterpret_cast<BYTE*>(&l)[i], 0) << i;
    // Measured from the baseline the line needs 300 + 70 = 370, from the axis 180 + 200 = 380; the
    // larger one is expected.
    l.info.nAscent = 300;
    l.nDepthBelowBase = 70;
    l.info.nAxis = 180;
    l.nDepthBelowAxis = 200;
    EXPECT_EQ(LineHeightOf(&l), 380);
}

TEST(EditBox, GrowsWithResetRecords) {
    CEditBox box;
    EDIT_LINE_INFO l;
    InitLineInfo(&l);
    l.nCount = 9;
    box.SetLineAtGrow(10, &l);
    ASSERT_EQ(box.GetLineCount(), 11);
    EDIT_LINE_INFO out;
    EXPECT_EQ(box.GetLine(&out, 3)->nFirst, -1);
    EXPECT_EQ(box.GetLine(&out, 10)->nCount, 9);
}

TEST(EditBox, StoresItsLinesByteForByte) {
    CEditBox empty;
    std::vector<BYTE> e = Store([&](CArchive& ar) { empty.Serialize(ar); });
    EXPECT_EQ(e, (std::vector<BYTE>{0, 0}));

    CEditBox box;
    EDIT_LINE_INFO l;
    InitLineInfo(&l);
    l.nReserved = 77;
    l.nLargestFont = 371;
    box.SetLineAtGrow(1, &l);
    std::vector<BYTE> b = Store([&](CArchive& ar) { box.Serialize(ar); });
    // A two-byte count comes first, then 328 bytes for each record, including the filler record at
    // index 0.
    ASSERT_EQ(b.size(), 2u + 2 * 328);
    EXPECT_EQ(ReadInt(b, 2 + 328 + 320), 77);
    CEditBox back;
    std::vector<BYTE> copy = b;
    // The file reads directly from the vector's buffer, so copy has to outlive the archive.
    CMemFile f(copy.data(), (UINT)copy.size());
    CArchive ar(&f, CArchive::load);
    back.Serialize(ar);
    ASSERT_EQ(back.GetLineCount(), 2);
    EXPECT_EQ(std::memcmp(&back.Line(1), &l, sizeof(l)), 0);
}

TEST(EditBox, ManyLinesUseTheEscapedCount) {
    CEditBox box;
    EDIT_LINE_INFO l;
    InitLineInfo(&l);
    box.SetLineAtGrow(65535 - 1, &l);
    std::vector<BYTE> b = Store([&](CArchive& ar) { box.Serialize(ar); });
    // 0xFFFF in the two-byte count is reserved as a mark that the real count follows in four
    // bytes. 65535 lines are the smallest number that needs it, and the head grows to 6 bytes.
    EXPECT_EQ(b[0], 0xFF);
    EXPECT_EQ(b[1], 0xFF);
    EXPECT_EQ(ReadInt(b, 2), 65535);
    EXPECT_EQ(b.size(), 6u + 65535u * 328u);
}

class EditCharLayout : public ::testing::Test {
protected:
    FixedDevice dev;
    CEditMapper m = UnitMapper();
    // Layout clears bRelayout, so the tests set it to 1 again before they measure the same node a
    // second time.
    void Measure(CEditNode* n, int letterSpacing = 0) {
        EDIT_LAYOUT_CONTEXT ctx = ZeroLayoutContext();
        ctx.nLetterSpacing = letterSpacing;
        n->Layout(&dev.dc, &m, &ctx);
    }
};

TEST_F(EditCharLayout, MeasuresWithTheFontMetrics) {
    CEditChar a(u'a'), empty;
    Measure(&a);
    EXPECT_EQ(a.m_Layout.nWidth, 371);
    EXPECT_EQ(a.m_Layout.nHeight, 371);
    EXPECT_EQ(a.m_Layout.nAscent, 297);
    EXPECT_EQ(a.m_Layout.nAxis, 185);
    EXPECT_EQ(a.m_Layout.bRelayout, 0);
    // An empty character keeps the full height but is only 1 wide, and the letter spacing is not
    // added to it. For a it is: 371 + 50 = 421.
    Measure(&empty, 50);
    EXPECT_EQ(empty.m_Layout.nWidth, 1);
    EXPECT_EQ(empty.m_Layout.nHeight, 371);
    EXPECT_EQ(empty.m_nContentKind, 0);
    a.m_Layout.bRelayout = 1;
    Measure(&a, 50);
    EXPECT_EQ(a.m_Layout.nWidth, 421);
}

TEST_F(EditCharLayout, SerialLabelsMakeTheCharacterTaller) {
    CEditChar a(u'a');
    a.SetSerialStyle(1, nullptr);
    Measure(&a);
    // The label adds its default size of 176 to the height. The ascent stays, so the extra room
    // lies below the baseline; in vertical text it lies above, and ascent and axis both grow by
    // 176.
    EXPECT_EQ(a.m_Layout.nHeight, 371 + 176);
    EXPECT_EQ(a.m_Layout.nAscent, 297);
    m.m_bVertical = 1;
    a.m_Layout.bRelayout = 1;
    Measure(&a);
    EXPECT_EQ(a.m_Layout.nAscent, 297 + 176);
    EXPECT_EQ(a.m_Layout.nAxis, 185 + 176);
}

TEST_F(EditCharLayout, ScriptsMoveTheBaseline) {
    CEditChar sub(u'a'), sup(u'b');
    sub.SetSubscript(TRUE, nullptr);
    sup.SetSuperscript(TRUE, nullptr);
    Measure(&sub);
    Measure(&sup);
    EDIT_LAYOUT_CONTEXT ctx = ZeroLayoutContext();
    // The baseline is at 1000 + 297 = 1297. A subscript is lowered from there by its descent, a
    // superscript raised by its own ascent.
    ctx.x = 100;
    ctx.y = 1000;
    ctx.nLineAscent = 297;
    int top = sub.Arrange(&ctx, 0);
    EXPECT_EQ(sub.m_Layout.rcRef.top, 1297 + sub.m_Layout.tm.tmDescent);
    EXPECT_EQ(top, sub.m_Layout.rcRef.top - sub.m_Layout.nAscent);
    EXPECT_EQ(sub.m_Layout.rcNode.left, 100);
    sup.Arrange(&ctx, 0);
    EXPECT_EQ(sup.m_Layout.rcRef.top, 1297 - sup.m_Layout.nAscent);
}

TEST_F(EditCharLayout, DrawsInItsColourAndRedInsideAnswers) {
    // This character is given no colour of its own; the red comes from the answer container around
    // it.
    std::unique_ptr<CEditContainer> answer(MakeLine(u"a", NodeCode::EditCyukai));
    CEditChar plain(u'b');
    plain.SetTextColor(RGB(0, 128, 0), nullptr);
    Measure(&plain);
    Measure(Child(answer.get(), 0));
    EDIT_LAYOUT_CONTEXT ctx = ZeroLayoutContext();
    ctx.nLineAscent = 297;
    plain.Arrange(&ctx, 0);
    Child(answer.get(), 0)->Arrange(&ctx, 0);
    plain.Draw(&dev.dc, &m, &ctx);
    Child(answer.get(), 0)->Draw(&dev.dc, &m, &ctx);
    std::vector<GdiRecord> t = dev.Of(GdiRecordKind::Text);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].text, u"b");
    EXPECT_EQ(t[0].textColor, RGB(0, 128, 0));
    EXPECT_EQ(t[0].points[0].x, 0);
    EXPECT_EQ(t[0].points[0].y, 297);
    EXPECT_EQ(t[1].textColor, RGB(255, 0, 0));
}

TEST_F(EditCharLayout, LineBreakMarksOnlyWhenShownOnScreen) {
    CEditCR cr;
    Measure(&cr);
    // Drawing needs only the reference point, so it is set directly and Arrange is left out.
    cr.m_Layout.rcRef = RECT{1000, 297, 0, 0};
    ShowLineBreakMarks = 0;
    cr.Draw(&dev.dc, &m, nullptr);
    EXPECT_TRUE(dev.Of(GdiRecordKind::Text).empty());
    ShowLineBreakMarks = 1;
    cr.Draw(&dev.dc, &m, nullptr);
    std::vector<GdiRecord> t = dev.Of(GdiRecordKind::Text);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].text, u"↓");
    EXPECT_EQ(t[0].textColor, RGB(0x80, 0x80, 0x80));
    EXPECT_EQ(t[0].points[0].x, 1000 - 371 / 2); // width 1: the mark centres on the height
    dev.Clear();
    // A break with a text of its own draws that text in place of the arrow.
    cr.SetTextString(CStringW(u"----- 改ページ -----"));
    cr.Draw(&dev.dc, &m, nullptr);
    t = dev.Of(GdiRecordKind::Text);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].text, u"----- 改ページ -----");
    // The switch is global and would otherwise stay on for the tests that follow.
    ShowLineBreakMarks = 0;
}

TEST(EditCharHitTest, RightHalfOnlyForCharactersWithText) {
    CEditChar a(u'a'), empty;
    // The middle of the cell is 150 and still counts as the left half; 151 is the first position
    // behind the character. The right and bottom edges lie outside.
    a.m_Layout.rcCell = empty.m_Layout.rcCell = RECT{100, 0, 200, 50};
    int after = -1;
    EXPECT_EQ(a.HitTest(150, 10, &after), &a);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(a.HitTest(151, 10, &after), &a);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(a.HitTest(200, 10, &after), nullptr);
    EXPECT_EQ(a.HitTest(100, 50, &after), nullptr);
    EXPECT_EQ(empty.HitTest(190, 10, &after), &empty);
    EXPECT_EQ(after, 0);
}
