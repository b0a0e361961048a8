/*
 * Checks how CEditContainer arranges its children in lines and what it then draws. Make builds a
 * text with a closing line break and lays it out; Draw paints it on a recording device, whose
 * records the tests read back by kind. Layout has to come first, because drawing, hit tests and
 * selection work from the positions it stores in the nodes. The expected numbers rest on the
 * device's fixed font, with cells 371 wide and high and an ascent of 297, and on a mapper that
 * leaves lengths unscaled.
 */
#include "EditTestUtil.h"

#include <gtest/gtest.h>

using namespace edittest;

namespace {

class EditContainerTest : public ::testing::Test {
protected:
    FixedDevice dev;
    CEditMapper m = UnitMapper();
    std::unique_ptr<CEditContainer> c;

    // Replaces the whole tree, so node pointers taken before a call are of no use after it. The
    // spacing is added both above and below each line.
    void Make(const char16_t* text, int width = 10000, int spacing = 0) {
        c.reset(MakeLine(text));
        LayOut(c.get(), dev, m, width, spacing);
    }
    void Draw() {
        // Earlier records are dropped, so counts in a test refer to this drawing alone.
        dev.Clear();
        EDIT_LAYOUT_CONTEXT ctx = ZeroLayoutContext();
        c->Draw(&dev.dc, &m, &ctx);
    }
    RECT Cell(int i) { return Child(c.get(), i)->m_Layout.rcCell; }
    EDIT_LINE_INFO Line(int i) { return c->GetBox(0)->Line(i); }
    // Every run-pass primitive drawn with a pen (lines, curves, rectangles).
    std::vector<GdiRecord> Ink() {
        // Text and pattern fills are left out, but rectangles drawn for shading are included.
        std::vector<GdiRecord> out;
        for (const GdiRecord& r : dev.Records())
            if (r.kind == GdiRecordKind::Line || r.kind == GdiRecordKind::Bezier ||
                r.kind == GdiRecordKind::Rectangle)
                out.push_back(r);
        return out;
    }
};

} // namespace

TEST_F(EditContainerTest, EmptyContainerHasOneBoxAndNoLines) {
    // This container lacks even the closing break that MakeLine would add.
    c.reset(new CEditContainer);
    LayOut(c.get(), dev, m, 5000);
    EXPECT_EQ(c->m_Layout.nWidth, 0);
    EXPECT_EQ(c->m_Layout.nHeight, 0);
    ASSERT_EQ(c->GetBoxCount(), 1);
    EXPECT_EQ(c->GetBox(0)->GetLineCount(), 0);
    Draw();
    EXPECT_TRUE(dev.Records().empty());
}

TEST_F(EditContainerTest, LaysOutOneLineWithTheBreakAtItsEnd) {
    Make(u"ab");
    // Two cells of 371 make 742; the break adds a child to the line but no width.
    EXPECT_EQ(c->m_Layout.nWidth, 742);
    EXPECT_EQ(c->m_Layout.nHeight, 371);
    EXPECT_EQ(c->m_Layout.nAscent, 297);
    // Half of 371, rounded down.
    EXPECT_EQ(c->m_Layout.nAxis, 185);
    ASSERT_EQ(c->GetBox(0)->GetLineCount(), 1);
    EDIT_LINE_INFO l = Line(0);
    EXPECT_EQ(l.nFirst, 0);
    EXPECT_EQ(l.nCount, 3);
    EXPECT_EQ(l.info.nWidth, 742);
    EXPECT_EQ(l.nLargestFont, 371);
    EXPECT_EQ(l.info.rcNode.right, 742);
    EXPECT_EQ(Cell(1).left, 371);
    EXPECT_EQ(Cell(2).left, 742);
    EXPECT_EQ(Child(c.get(), 2)->m_Layout.nWidth, 0);
    EXPECT_EQ(Child(c.get(), 1)->m_Layout.nIndexInLine, 1);
    // The reference point of a character lies on the baseline, 297 below the top of the line.
    EXPECT_EQ(Child(c.get(), 1)->m_Layout.rcRef.top, 297);
}

TEST_F(EditContainerTest, WrapsWhatDoesNotFitAndSpacesLines) {
    Make(u"abc", 800, 20);
    // Two cells take 742 of the 800 units, and a third would reach 1113.
    ASSERT_EQ(c->GetBox(0)->GetLineCount(), 2);
    EXPECT_EQ(Line(0).nCount, 2);
    EXPECT_EQ(Line(0).info.nHeight, 371 + 40);
    EXPECT_EQ(Line(1).nFirst, 2);
    EXPECT_EQ(c->m_Layout.nHeight, 2 * 411);
    // The ascent includes the space above the first line.
    EXPECT_EQ(c->m_Layout.nAscent, 297 + 20);
    EXPECT_EQ(Cell(2).left, 0);
    EXPECT_EQ(Cell(2).top, 411);
    // The cell takes in the line spacing, while the node's own rectangle starts 20 below the
    // cell's top.
    EXPECT_EQ(Child(c.get(), 2)->m_Layout.rcNode.top, 411 + 20);
    EXPECT_EQ(Child(c.get(), 2)->m_Layout.nLine, 1);
    // A child wider than the line leaves an empty line before it and stands alone.
    Make(u"a", 100);
    // The character is 371 wide in a line of 100, so even the break, with no width, no longer fits
    // beside it and gets a third line.
    ASSERT_EQ(c->GetBox(0)->GetLineCount(), 3);
    EXPECT_EQ(Line(0).nCount, 0);
    EXPECT_EQ(Line(1).nCount, 1);
    EXPECT_EQ(Cell(0).top, 0);
    EXPECT_EQ(Child(c.get(), 1)->m_Layout.nLine, 2);
}

TEST_F(EditContainerTest, AlignsEachLineByTheBreakThatEndsIt) {
    struct {
        // Offsets are measured within the widest line, 3 * 371 = 1113, not within the 10000
        // available: centred is (1113 - 371) / 2 = 371 and right-aligned is 1113 - 371 = 742.
        // Kinds 3 and 4 leave this line at the left.
        int align, offset;
    } cases[] = {{0, 0}, {1, 371}, {2, 742}, {3, 0}, {4, 0}};
    for (auto t : cases) {
        c.reset(MakeLine(u"abc\nd"));
        // Only the closing break is changed, so the first line, which ends at its own break, stays
        // at 0.
        static_cast<CEditCR*>(c->GetLastChild())->SetAlignment(t.align, nullptr);
        LayOut(c.get(), dev, m, 10000);
        EXPECT_EQ(Cell(0).left, 0) << t.align;
        EXPECT_EQ(Cell(4).left, t.offset) << t.align;
        EXPECT_EQ(Line(1).info.rcNode.left, t.offset) << t.align;
    }
}

TEST_F(EditContainerTest, WithoutALineBreakNothingIsPlaced) {
    c.reset(new CEditContainer);
    c->AppendChild(new CEditChar(u'a'));
    LayOut(c.get(), dev, m, 5000);
    // The width is still measured, but lines are completed at a break, so the cell keeps its zero
    // rectangle.
    EXPECT_EQ(c->m_Layout.nWidth, 371);
    EXPECT_EQ(Cell(0).right, 0);
}

TEST_F(EditContainerTest, HitTestFindsTheCellAlsoInVerticalWriting) {
    Make(u"ab");
    int after = 0;
    // The cell of b runs from 371 to 742 with its middle near 556, so 400 falls before the middle
    // and 700 after it.
    EXPECT_EQ(c->HitTest(400, 100, &after), Child(c.get(), 1));
    EXPECT_EQ(after, 0);
    EXPECT_EQ(c->HitTest(700, 100, &after), Child(c.get(), 1));
    EXPECT_EQ(after, 1);
    // The lower edge no longer belongs to the cell.
    EXPECT_EQ(c->HitTest(400, 371, &after), nullptr);
    Child(c.get(), 1)->m_Layout.nHidden = 1;
    EXPECT_EQ(c->HitTest(400, 100, &after), nullptr);
    Child(c.get(), 1)->m_Layout.nHidden = 0;
    // Vertical writing: the device point below the top right corner maps back along the line.
    CEditMapper v = UnitMapper(TRUE);
    // In vertical writing, document x is the device y, and document y is the negated device x.
    POINT p{-100, 400};
    v.DeviceToDoc(&p);
    EXPECT_EQ(p.x, 400);
    EXPECT_EQ(p.y, 100);
    EXPECT_EQ(c->HitTest(p.x, p.y, &after), Child(c.get(), 1));
}

TEST_F(EditContainerTest, DrawsCharactersWithOneFontPerRun) {
    Make(u"abc");
    // Only c differs, so its record has to show a new font while a keeps the upright one.
    Child(c.get(), 2)->SetItalic(1, nullptr);
    Draw();
    std::vector<GdiRecord> t = dev.Of(GdiRecordKind::Text);
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].textAlign & TA_BASELINE, (UINT)TA_BASELINE);
    EXPECT_EQ(t[1].points[0].x, 371);
    EXPECT_EQ(t[1].points[0].y, 297);
    EXPECT_EQ(t[0].font.lfItalic, 0);
    EXPECT_EQ(t[2].font.lfItalic, 1);
    // An opaque background would paint over shading that lies under the text.
    EXPECT_EQ(t[0].bkMode, TRANSPARENT);
}

TEST_F(EditContainerTest, UnderlinesEveryKindAtTheUnderlinePosition) {
    for (int kind = 1; kind <= 7; kind++) {
        for (int width : {1, 3}) {
            Make(u"ab");
            for (int i = 0; i < 2; i++) {
                Child(c.get(), i)->SetUnderlineKind(kind, nullptr);
                Child(c.get(), i)->SetUnderlineWidth(width, nullptr);
            }
            Draw();
            std::vector<GdiRecord> ink = Ink();
            // The underline lies 53 below the baseline, at 350.
            const int y = 297 + 18 + 35;
            // The trace joins both loop values: 73 is kind 7 with width 3.
            SCOPED_TRACE(kind * 10 + width);
            switch (kind) {
            case 1:
                ASSERT_EQ(ink.size(), 1u);
                EXPECT_EQ(ink[0].pen.lopnWidth.x, width == 3 ? 35 : 18);
                // A thick line is moved down by 17, half its pen width of 35, so that its upper
                // edge stays at y and it grows away from the text.
                EXPECT_EQ(ink[0].points[0].y, width == 3 ? y + 17 : y);
                EXPECT_EQ(ink[0].points[0].x, 0);
                EXPECT_EQ(ink[0].points[1].x, 742);
                break;
            case 2:
                // The double line has a fixed pen of 1 and a gap of 50, whatever width is set.
                ASSERT_EQ(ink.size(), 2u);
                EXPECT_EQ(ink[0].points[0].y, y);
                EXPECT_EQ(ink[1].points[0].y, y + 50);
                EXPECT_EQ(ink[0].pen.lopnWidth.x, 1);
                break;
            case 7:
                ASSERT_EQ(ink.size(), 1u);
                ASSERT_EQ(ink[0].kind, GdiRecordKind::Bezier);
                // One starting point and three more for each of the 14 curves make 43. The last
                // one, at 725, still lies inside the 742 of the run.
                ASSERT_EQ(ink[0].points.size(), 3u * 14 + 1);
                EXPECT_EQ(ink[0].points[0].y, y);
                EXPECT_EQ(ink[0].points[1].x, 25);
                EXPECT_EQ(ink[0].points[2].y, y + 50);
                EXPECT_EQ(ink[0].points[3].x, 50);
                EXPECT_EQ(ink[0].points.back().x, 14 * 50 + 25);
                break;
            default: {
                static const UINT styles[] = {PS_DOT, PS_DASH, PS_DASHDOT, PS_DASHDOTDOT};
                ASSERT_EQ(ink.size(), 1u);
                // Kinds 3 to 6 follow the order of the table: kind 5 takes index 2, PS_DASHDOT.
                EXPECT_EQ(ink[0].pen.lopnStyle, styles[kind - 3]);
                EXPECT_EQ(ink[0].points[1].y, y);
            }
            }
        }
    }
}

TEST_F(EditContainerTest, RunsEndAtLineBreaksNonCharactersAndNewLines) {
    Make(u"abc", 800);
    for (int i = 0; i < 3; i++) Child(c.get(), i)->SetUnderlineKind(1, nullptr);
    Draw();
    std::vector<GdiRecord> ink = Ink();
    ASSERT_EQ(ink.size(), 2u); // one run per line
    EXPECT_EQ(ink[0].points[1].x, 742);
    // The second line starts at 371, and its underline lies 350 below that.
    EXPECT_EQ(ink[1].points[0].y, 371 + 350);
    // A short wave draws nothing; a different width starts a new run.
    Make(u"ab");
    Child(c.get(), 0)->SetStrikeKind(7, nullptr);
    Child(c.get(), 1)->SetStrikeKind(7, nullptr);
    // The kind is the same on both characters; the width alone is enough to split the run.
    Child(c.get(), 1)->SetStrikeWidth(3, nullptr);
    Draw();
    ink = Ink();
    ASSERT_EQ(ink.size(), 2u);
    // The wave swings 25 to either side of the strike position at 186.
    EXPECT_EQ(ink[0].points[0].y, 186 - 25);
    EXPECT_EQ(ink[0].points[2].y, 186 + 25);
}

TEST_F(EditContainerTest, StrikesBordersAndLabels) {
    Make(u"ab");
    for (int i = 0; i < 2; i++) {
        CEditNode* n = Child(c.get(), i);
        n->SetStrikeKind(2, nullptr);
        n->SetBorderKind(2, nullptr);
        n->SetSerialStyle(2, nullptr);
    }
    // Both characters share one serial run, so they get one number and one label between them.
    c->RenumberSerials(1, 2, 0, 0);
    Draw();
    std::vector<GdiRecord> lines = dev.Of(GdiRecordKind::Line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].points[0].y, 186 - 25);
    EXPECT_EQ(lines[1].points[0].y, 186 + 25);
    std::vector<GdiRecord> rects = dev.Of(GdiRecordKind::Rectangle);
    // The double border is two nested rectangles, the outer one 25 outside the run and the inner
    // one 25 inside it.
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0].rect.left, -25);
    EXPECT_EQ(rects[0].rect.bottom, 371 + 25);
    EXPECT_EQ(rects[1].rect.right, 742 - 25);
    // Without a null brush the rectangles would be filled and cover the characters.
    EXPECT_EQ(rects[0].brush.lbStyle, (UINT)BS_NULL);
    std::vector<GdiRecord> t = dev.Of(GdiRecordKind::Text);
    ASSERT_EQ(t.size(), 3u); // a, b and one label for the run
    EXPECT_EQ(t[2].text, u"(１)");
    EXPECT_EQ(t[2].points[0].x, 0);
    // The label stands on the upper edge of what follows: its bottom is aligned with the lower
    // edge of the line, at 371.
    EXPECT_EQ(t[2].points[0].y, 371);
    EXPECT_EQ(t[2].textAlign & TA_BOTTOM, (UINT)TA_BOTTOM);
    EXPECT_EQ(t[2].fontHeight, 176);
    // Border kind 7 draws nothing.
    Make(u"a");
    Child(c.get(), 0)->SetBorderKind(7, nullptr);
    Draw();
    EXPECT_TRUE(Ink().empty());
}

TEST_F(EditContainerTest, SerialLabelOfAFaceNotInstalledStartsFromAWholeFont) {
    Make(u"a");
    Child(c.get(), 0)->SetSerialStyle(1, nullptr);
    // A failed face lookup leaves the LOGFONTA as it was, so weight, character set and escapement
    // have to be filled in beforehand. The checks below read just those fields.
    Child(c.get(), 0)->SetSerialFace("Face That Is Not There", nullptr);
    Draw();
    std::vector<GdiRecord> t = dev.Of(GdiRecordKind::Text);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[1].text, u"①");
    EXPECT_EQ(t[1].font.lfWeight, 400);
    EXPECT_EQ(t[1].font.lfCharSet, 128);
    EXPECT_EQ(t[1].font.lfEscapement, 0);
}

TEST_F(EditContainerTest, ShadesCharactersUnderTheText) {
    Make(u"ab");
    Child(c.get(), 0)->SetShadingColor(RGB(255, 0, 0), nullptr);
    Child(c.get(), 1)->SetShadingColor(0x123456, nullptr);
    // Only b gets a pattern, which adds a FillRect on top of the rectangle that both characters
    // get for their colour.
    Child(c.get(), 1)->SetShadingPattern(2, nullptr);
    Draw();
    std::vector<GdiRecord> rects = dev.Of(GdiRecordKind::Rectangle);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0].brush.lbColor, RGB(255, 0, 0));
    EXPECT_EQ(rects[0].rop2, R2_COPYPEN);
    EXPECT_EQ(rects[1].brush.lbColor, 0u); // not a standard colour: black
    EXPECT_EQ(rects[1].rect.left, 371);
    std::vector<GdiRecord> fills = dev.Of(GdiRecordKind::FillRect);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].rect.left, 371);
    EXPECT_EQ(fills[0].brush.lbStyle, (UINT)BS_PATTERN);
    // Shading comes before the text.
    EXPECT_EQ(dev.Records().front().kind, GdiRecordKind::Rectangle);
}

TEST_F(EditContainerTest, PatternLinesAreBlackOnPaperAndGreyOnTheScreen) {
    // On a screen (and in the preview, which draws on it) the pattern's black lines would hide
    // the text drawn over them; a printer's fine dots do not.
    const struct {
        int dpi;
        COLORREF lines;
    } cases[] = {{600, 0}, {300, 0}, {96, 0xC0C0C0}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.dpi);
        FixedDevice device;
        // The device's own context is exchanged for one with the wanted resolution. Both handles
        // in the CDC have to follow, because output goes through one and queries such as the
        // resolution through the other.
        DeleteDC(device.hdc);
        device.hdc = CreateFixedMetricsDC(k.dpi);
        device.dc.m_hDC = device.dc.m_hAttribDC = device.hdc;
        device.dc.m_bPrinting = k.dpi > 96;
        Make(u"ab");
        Child(c.get(), 0)->SetShadingPattern(3, nullptr);
        // Make has laid the text out for dev, so it is laid out again for the device that will
        // draw it.
        LayOut(c.get(), device, m, 5000, 0);
        EDIT_LAYOUT_CONTEXT ctx = ZeroLayoutContext();
        c->Draw(&device.dc, &m, &ctx);
        std::vector<GdiRecord> fills = device.Of(GdiRecordKind::FillRect);
        ASSERT_EQ(fills.size(), 1u);
        // The 0 bits of the pattern take the DC's text colour, so the record shows the colour of
        // the lines there.
        EXPECT_EQ(fills[0].textColor, k.lines);
        std::vector<GdiRecord> t = device.Of(GdiRecordKind::Text);
        ASSERT_FALSE(t.empty());
        EXPECT_EQ(t[0].textColor, 0u); // the text itself stays black
    }
}

TEST_F(EditContainerTest, VerticalWritingTurnsTheUnderlineToTheLineTop) {
    // The mapper has to be changed before Make, since the layout uses it.
    m = UnitMapper(TRUE);
    Make(u"ab");
    for (int i = 0; i < 2; i++) Child(c.get(), i)->SetUnderlineKind(2, nullptr);
    Draw();
    std::vector<GdiRecord> lines = dev.Of(GdiRecordKind::Line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].points[0].x, 0);
    // The line runs down the page: its document x of 742 becomes a device y.
    EXPECT_EQ(lines[0].points[1].y, 742);
    EXPECT_EQ(lines[1].points[0].x, 50); // 50 units towards smaller y: device x grows
    std::vector<GdiRecord> t = dev.Of(GdiRecordKind::Text);
    ASSERT_EQ(t.size(), 2u);
    // The baseline at document y 297 becomes device x -297, and the second character's x of 371
    // becomes its y.
    EXPECT_EQ(t[1].points[0].x, -297);
    EXPECT_EQ(t[1].points[0].y, 371);
    // Escapement counts tenths of a degree anticlockwise, so 2700 is a quarter turn clockwise.
    EXPECT_EQ(t[1].font.lfEscapement, 2700);
}

TEST_F(EditContainerTest, FilteredDrawingLabelsASplitRunOnce) {
    Make(u"ab");
    for (int i = 0; i < 2; i++) Child(c.get(), i)->SetSerialStyle(1, nullptr);
    Child(c.get(), 1)->m_Layout.nBox = 1; // as a paragraph splits it over two boxes
    Child(c.get(), 2)->m_Layout.nBox = 1;
    // The second number of each filter selects the box, so the first pass draws a and the second
    // b.
    LONG filter0[2] = {0, 0}, filter1[2] = {0, 1};
    EDIT_LAYOUT_CONTEXT ctx = ZeroLayoutContext();
    ctx.pFilter = filter0;
    c->Draw(&dev.dc, &m, &ctx);
    EXPECT_EQ(ctx.pLastDrawn, Child(c.get(), 0));
    EXPECT_EQ(dev.Of(GdiRecordKind::Text).size(), 2u); // a and its label
    dev.Clear();
    EDIT_LAYOUT_CONTEXT ctx2 = ZeroLayoutContext();
    ctx2.pFilter = filter1;
    // Handing over the last node drawn tells the second pass that the run has already begun.
    // Without it, b would look like the start of a run and get a label of its own.
    ctx2.pLastDrawn = ctx.pLastDrawn;
    c->Draw(&dev.dc, &m, &ctx2);
    EXPECT_EQ(dev.Of(GdiRecordKind::Text).size(), 1u); // only b
}

TEST_F(EditContainerTest, SelectionIsInvertedOverTheSelectedCells) {
    Make(u"abc");
    CEditCaret caret;
    caret.m_pAnchor = Child(c.get(), 0);
    // The caret stands before its node, so c is not part of the selection and two cells are
    // inverted.
    caret.m_pNode = Child(c.get(), 2);
    dev.Clear();
    c->DrawSelection(&dev.dc, &m, &caret);
    std::vector<GdiRecord> rects = dev.Of(GdiRecordKind::Rectangle);
    ASSERT_EQ(rects.size(), 2u);
    // Inverting needs no knowledge of what lies beneath, and doing it twice restores the picture.
    EXPECT_EQ(rects[0].rop2, R2_NOT);
    EXPECT_EQ(rects[1].rect.left, 371);
    EXPECT_EQ(rects[1].rect.right, 742);
    EXPECT_EQ(rects[1].rect.bottom, 371);
    // The drawing mode has to be put back, or later output on this DC would be inverted as well.
    EXPECT_EQ(GetROP2(dev.hdc), R2_COPYPEN);
}

TEST_F(EditContainerTest, BlockAndKanbunUnderlinesOfAWholeNode) {
    c.reset(MakeLine(u"ab", NodeCode::EditMath));
    LayOut(c.get(), dev, m, 10000);
    c->SetBlockUnderlineKind(1, nullptr);
    c->SetBlockUnderlineWidth(3, nullptr);
    dev.Clear();
    // This underline belongs to the node as a whole, so it is drawn by a call of its own and not
    // through the characters' runs.
    c->DrawBlockUnderline(&dev.dc, &m);
    std::vector<GdiRecord> lines = dev.Of(GdiRecordKind::Line);
    ASSERT_EQ(lines.size(), 1u);
    // A low formula is underlined like text: top + ascent + 18 + 35, thick: 17 lower.
    EXPECT_EQ(lines[0].points[0].y, 297 + 18 + 35 + 17);
    EXPECT_EQ(lines[0].pen.lopnWidth.x, 35);

    c.reset(MakeLine(u"ab", NodeCode::EditKan));
    LayOut(c.get(), dev, m, 10000);
    c->SetKanUnderlineKind(2, nullptr);
    c->m_nSerialRun = 3; // starts and ends a serial run
    dev.Clear();
    c->DrawKanUnderline(&dev.dc, &m);
    lines = dev.Of(GdiRecordKind::Line);
    ASSERT_EQ(lines.size(), 2u);
    // The two lines lie 25 above and below a third of the height: 123 - 25 = 98 and 123 + 25 =
    // 148.
    EXPECT_EQ(lines[0].points[0].y, 371 / 3 - 25);
    EXPECT_EQ(lines[1].points[0].y, 371 / 3 + 25);
    // Since the run both starts and ends here, each end is drawn in by a sixth of the width: 742 /
    // 6 = 123, so the lines go from 123 to 619.
    EXPECT_EQ(lines[0].points[0].x, 742 / 6);
    EXPECT_EQ(lines[0].points[1].x, 742 - 742 / 6);
}
