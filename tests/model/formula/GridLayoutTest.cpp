/*
 * Checks the size, position and drawing of fences, matrices and long division in exact document
 * units. Each test builds a small layout, measures it with Lay, positions it with Place and, where
 * the drawing matters, records the GDI calls with Paint and picks them out by kind. The steps must
 * run in that order, since each one uses what the one before stored in the nodes. The expected
 * numbers rest on the fixture's regular metrics: a character is as wide as its height, its ascent
 * is four fifths of that and its axis one half, so 371 gives 297 and 185.
 */
#include "tests/model/formula/FormulaFixture.h"

#include "model/core/Switches.h"

#include <memory>

using GridLayout = FormulaTest;

namespace {

// The index counts every node, and the break that closes a row is a node too. With one character
// to a row, the characters are therefore children 0, 2, 4 and so on.
CEditNode* Child(CEditMathContainer* p, int i) {
    return p->GetEditChild(i);
}
POINT TopLeft(CEditNode* p) {
    return POINT{p->m_Layout.rcNode.left, p->m_Layout.rcNode.top};
}
// Gives a braced list a type that can be compared with recorded points, and its parentheses keep
// the commas from splitting the macro's arguments.
std::vector<POINT> Pts(std::initializer_list<POINT> p) {
    return std::vector<POINT>(p);
}

CEditFenced* Fence(const char16_t* open, const char16_t* close, const char16_t* row = u"x") {
    CEditFenced* p = MakeLayout<CEditFenced>();
    p->m_Open.SetText(open);
    p->m_Close.SetText(close);
    AddRow(p, row);
    return p;
}

} // namespace

TEST_F(GridLayout, FencesAreAsTallAsTheirRow) {
    std::unique_ptr<CEditFenced> p(Fence(u"(", u")"));
    Lay(p.get());
    EXPECT_MEASURES(p.get(), 3 * 371, 371, 0, 185);
    EXPECT_EQ(p->m_Open.m_Layout.lf.lfHeight, -371);
    EXPECT_EQ(p->m_Open.m_Layout.lf.lfCharSet, 128);
    Place(p.get(), 0, 0, 297, 185);
    EXPECT_EQ(p->m_Open.m_Layout.rcNode, Rc(0, 0, 371, 371));
    EXPECT_EQ(TopLeft(Child(p.get(), 0)), (POINT{371, 0}));
    EXPECT_EQ(p->m_Close.m_Layout.rcNode, Rc(742, 0, 1113, 371));
    Paint(p.get());
    auto arcs = RecordsOf(GdiRecordKind::Arc);
    ASSERT_EQ(arcs.size(), 2u);
    // The left third of the 371 wide box stays empty, so the curve begins at 371 / 3 = 123.
    EXPECT_EQ(arcs[0].rect, Rc(123, -169, 586, 539));
    EXPECT_EQ(arcs[0].points, Pts({{310, 0}, {310, 371}}));
    EXPECT_EQ(arcs[0].pen.lopnWidth.x, 17);
    EXPECT_EQ(RecordsOf(GdiRecordKind::Text).size(), 1u); // only the x
}

TEST_F(GridLayout, FenceKinds) {
    struct Case {
        const char16_t *open, *close;
        GdiRecordKind kind;
        // Counts the records of one kind for the whole fence. A brace is four arcs, so a pair
        // gives eight. Signs on the side where they have no drawn form are written as text: the
        // reversed parentheses and the x make three texts.
        size_t count;
    } cases[] = {
        {u"{", u"}", GdiRecordKind::Arc, 8},        {u"[", u"]", GdiRecordKind::Polyline, 2},
        {u"〈", u"〉", GdiRecordKind::Polyline, 2}, {u"〔", u"〕", GdiRecordKind::Polyline, 2},
        {u"|", u"|", GdiRecordKind::Line, 2},       {u")", u"(", GdiRecordKind::Text, 3},
        {u"‖", u"", GdiRecordKind::Text, 2},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CEditFenced> p(Fence(c.open, c.close));
        Lay(p.get());
        Place(p.get(), 0, 0, 297, 185);
        Paint(p.get());
        EXPECT_EQ(RecordsOf(c.kind).size(), c.count) << (int)c.open[0];
    }
    // Bars take half of 10.5 pt whatever the row's height, and stand in the middle of their box.
    std::unique_ptr<CEditFenced> p(Fence(u"|", u"|"));
    Lay(p.get());
    // 185 is half of 371, and a bar stands at half of that again, x = 92.
    EXPECT_EQ(p->m_Layout.nWidth, 185 + 371 + 185);
    Place(p.get(), 0, 0, 297, 185);
    Paint(p.get());
    auto bars = RecordsOf(GdiRecordKind::Line);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[0].points, Pts({{92, 0}, {92, 371}}));
    // An empty closing fence is one unit wide.
    std::unique_ptr<CEditFenced> q(Fence(u"{", u""));
    Lay(q.get());
    EXPECT_EQ(q->m_Close.m_Layout.nWidth, 1);
}

TEST_F(GridLayout, ExtraHeightIsUsedOnce) {
    std::unique_ptr<CEditFenced> p(Fence(u"(", u")"));
    p->m_nExtraHeight = 100;
    Lay(p.get());
    // The extra 100 makes the box 471 tall and widens both fences to 471 as well. Half of it, 50,
    // goes above the row, which keeps the content centred between the fences.
    EXPECT_MEASURES(p.get(), 471 + 371 + 471, 471, 0, 235);
    EXPECT_EQ(p->Row(0)->info.nAscent, 297 + 50);
    // Lay uses up the value, so whoever wants a taller fence has to set it again before each
    // measuring pass. Without the reset a second pass would still be 100 too tall.
    EXPECT_EQ(p->m_nExtraHeight, 0);
    Lay(p.get());
    EXPECT_EQ(p->m_Layout.nHeight, 371);
}

TEST_F(GridLayout, FencedBaseOfScriptsSpansBothScripts) {
    std::unique_ptr<CEditSubsup> p(MakeLayout<CEditSubsup>());
    p->AppendChild(Fence(u"(", u")"));
    CloseRow(p.get());
    AddRow(p.get(), u"2", -212);
    AddRow(p.get(), u"i", -212);
    Lay(p.get());
    // 212 - 371 + 212 = 53 more for the brackets.
    EXPECT_EQ(p->GetEditChild(0)->m_Layout.nHeight, 371 + 53);
}

TEST_F(GridLayout, MatrixColumnsAndRows) {
    std::unique_ptr<CEditMatrix> p(MakeLayout<CEditMatrix>());
    p->m_nRows = 2;
    p->m_nColumns = 3;
    for (LONG h : {-100, -300, -200, -250, -50, -50}) AddRow(p.get(), u"a", h);
    p->m_ShadingAttr.m_borderKind = 1;
    Lay(p.get());
    // Columns take their widest cell: 250, 300 and 200, with 100 between neighbours. Lines take
    // their tallest: 300 and 250. The axis is the middle of the 550, so on a line with axis 185
    // the top lands at 185 - 275 = -90.
    EXPECT_MEASURES(p.get(), 250 + 300 + 200 + 2 * 100, 300 + 250, 275 + 90, 275);
    Place(p.get(), 0, 0, 297, 185);
    // Centred cells: the matrix row's line ascent puts every cell on one baseline.
    EXPECT_EQ(TopLeft(Child(p.get(), 0)), (POINT{75, -90 + 240 - 80}));
    EXPECT_EQ(TopLeft(Child(p.get(), 2)), (POINT{350, -90}));
    EXPECT_EQ(TopLeft(Child(p.get(), 4)), (POINT{750, -90 + 240 - 160}));
    EXPECT_EQ(TopLeft(Child(p.get(), 8)), (POINT{475, 210 + 200 - 40}));
    EXPECT_EQ(p->Row(4)->info.rcNode.left, 475);
    Paint(p.get());
    auto lines = RecordsOf(GdiRecordKind::Line);
    // Four vertical lines come first, then three horizontal ones. Inner lines run through the
    // middle of a gap: 250 + 50 = 300. The outer one at 950 leaves 50 free on each side of the
    // cells.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[1].points, Pts({{300, -90}, {300, 460}}));
    EXPECT_EQ(lines[2].points, Pts({{700, -90}, {700, 460}}));
    EXPECT_EQ(lines[3].points, Pts({{950, -90}, {950, 460}}));
    EXPECT_EQ(lines[5].points, Pts({{0, 210}, {950, 210}}));
    EXPECT_EQ(lines[0].pen.lopnWidth.x, 18);

    // Right alignment moves each cell to the right edge of its column.
    p->SetAlignment(2);
    // Placing again is enough, because alignment changes only where cells stand and not how large
    // they are.
    Place(p.get(), 0, 0, 297, 185);
    EXPECT_EQ(Child(p.get(), 0)->m_Layout.rcNode.left, 150);
}

TEST_F(GridLayout, MatrixThatDoesNotHoldItsCellsIsNotArranged) {
    std::unique_ptr<CEditMatrix> p(MakeLayout<CEditMatrix>());
    p->AppendEmptyArgs(0, 3);
    EXPECT_EQ(p->GetChildCount(), 0);
    p->AppendEmptyArgs(1, 2);
    EXPECT_EQ(p->GetChildCount(), 2);
    // The two empty cells are one node each. This extra break no longer fits the one by two grid,
    // and Place then leaves the first cell's rectangle at zero.
    CloseRow(p.get());
    Lay(p.get());
    Place(p.get(), 0, 0, 297, 185);
    EXPECT_EQ(p->GetEditChild(0)->m_Layout.rcCell, Rc(0, 0, 0, 0));
}

TEST_F(GridLayout, LongDivision) {
    std::unique_ptr<CEditLongdiv> p(MakeLayout<CEditLongdiv>());
    AddRow(p.get(), u"12");
    Lay(p.get());
    EXPECT_MEASURES(p.get(), 742 + 92, 371, 297, 185);
    Place(p.get(), 0, 0, 297, 185);
    EXPECT_EQ(TopLeft(Child(p.get(), 0)), (POINT{92, 0}));
    Paint(p.get());
    auto bar = RecordsOf(GdiRecordKind::Line);
    ASSERT_EQ(bar.size(), 1u);
    EXPECT_EQ(bar[0].points, Pts({{0, 0}, {834, 0}}));
    auto arc = RecordsOf(GdiRecordKind::Arc);
    ASSERT_EQ(arc.size(), 1u);
    // The ellipse is centred on the left edge and only its right half is drawn: from the bottom
    // point to the top one, counterclockwise as GDI draws by default.
    EXPECT_EQ(arc[0].rect, Rc(-92, 0, 92, 371));
    EXPECT_EQ(arc[0].points, Pts({{0, 371}, {0, 0}}));

    // An italic d at the end of the row adds at least half a millimetre.
    std::unique_ptr<CEditLongdiv> q(MakeLayout<CEditLongdiv>());
    AddRow(q.get(), u"d");
    Lay(q.get());
    EXPECT_EQ(q->m_Layout.nWidth, 371 + 50 + 92);
}
