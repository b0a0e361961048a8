// Lines: the segment between the end handles and its snapping, arrowheads of every style and
// size, right-angle ends, equal-length marks, the two-lines kind's second segment, the
// patterned wave and the spring's coil.
#include "figure_editor/objects/renderers/LinePatternRenderer.h"
#include "figure_editor/objects/renderers/Spring.h"
#include "tests/figure_editor/objects/drawing/DrawTestUtil.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

using namespace draw_test;

namespace {

// The records after the first (the segment).
std::vector<std::string> AfterSegment(CDrawObj& fig) {
    std::vector<std::string> lines = Paint(fig);
    if (!lines.empty()) lines.erase(lines.begin());
    return lines;
}

TEST(Lines, SegmentRunsBetweenTheEndHandlesAndSnapsFlatBoxes) {
    struct Case {
        CRect box;
        int edHandle;
        CPoint from, to;
    } cases[] = {
        {{10, 20, 110, 90}, 5, {10, 20}, {110, 90}},
        {{10, 20, 110, 90}, 1, {110, 90}, {10, 20}},
        {{10, 20, 110, 90}, 3, {10, 90}, {110, 20}},
        {{10, 20, 110, 90}, 7, {110, 20}, {10, 90}},
        // A box one unit wide is a vertical segment on the side the end handle keeps.
        {{10, 10, 11, 60}, 1, {11, 60}, {11, 10}},
        {{10, 10, 11, 60}, 5, {10, 10}, {10, 60}},
        {{10, 10, 60, 11}, 3, {10, 11}, {60, 11}},
        {{10, 10, 60, 11}, 7, {60, 10}, {10, 10}},
    };
    for (const Case& c : cases) {
        auto line = MakeLine(c.box, c.edHandle);
        EXPECT_EQ(Text(Paint(*line)), Text({Line5(c.from, c.to)})) << c.edHandle;
        EXPECT_EQ(line->m_position, c.box) << "the figure keeps its box";
    }
}

TEST(Lines, DiamondArrowAtTheEndOfAHorizontalLine) {
    auto line = MakeLine(CRect(100, 100, 200, 100), 5);
    line->m_nEdArrowStyle = 4;
    line->m_nEdArrowSize = 4;
    const std::vector<GdiRecord> recs = PaintRecords(*line);
    ASSERT_EQ(recs.size(), 3u);
    EXPECT_EQ(Describe(recs[1]), "polygon 1000,500 985,515 965,500 985,485");
    EXPECT_EQ(Describe(recs[2]), "polyline 1000,500 985,515 965,500 985,485 1000,500");
    for (int i : {1, 2}) {
        EXPECT_EQ(recs[i].pen.lopnWidth.x, 1);
        EXPECT_EQ(recs[i].pen.lopnColor, RGB(0, 0, 0));
        EXPECT_EQ(recs[i].brush.lbStyle, (UINT)BS_SOLID);
        EXPECT_EQ(recs[i].brush.lbColor, RGB(0, 0, 0));
    }
}

TEST(Lines, ArrowStylesAndSizesOnAHorizontalLine) {
    // The right end at (100, 50): length 9 × (3/5, 4/5, 1) by size mod 3, width by size / 3.
    const int lens[] = {5, 7, 9}, halfWidths[] = {2, 3, 4};
    for (int size = 0; size <= 8; ++size) {
        const int len = lens[size % 3], k = halfWidths[size / 3];
        const int halfLen = size % 3 == 0 ? 2 : size % 3 == 1 ? 3 : 4;
        struct Style {
            int style;
            std::vector<CPoint> pts;
        } styles[] = {
            {1, {{100, 50}, {100 - len, 50 + k}, {100 - len, 50}, {100 - len, 50 - k}, {100, 50}}},
            {2, {{100, 50}, {100 - len, 50 + k}, {100, 50}, {100 - len, 50 - k}, {100, 50}}},
            {3, {{100, 50}, {100 - len, 50 + k}, {100 - halfLen, 50}, {100 - len, 50 - k}, {100, 50}}},
            {4, {{100, 50}, {100 - halfLen, 50 + k}, {100 - len, 50}, {100 - halfLen, 50 - k}, {100, 50}}},
        };
        for (const Style& s : styles) {
            auto line = MakeLine(CRect(0, 50, 100, 50), 5);
            line->m_nEdArrowStyle = s.style;
            line->m_nEdArrowSize = size;
            EXPECT_EQ(Text(AfterSegment(*line)), Text(Outline5(s.pts, true))) << s.style << "/" << size;
        }
    }
    // At the left end the head points the other way; out of range draws nothing.
    auto line = MakeLine(CRect(0, 50, 100, 50), 5);
    line->m_nStArrowStyle = 1;
    line->m_nStArrowSize = 8;
    EXPECT_EQ(Text(AfterSegment(*line)), Text(Outline5({{0, 50}, {9, 54}, {9, 50}, {9, 46}, {0, 50}}, true)));
    for (int bad : {9, -1}) {
        line->m_nStArrowSize = bad;
        EXPECT_TRUE(AfterSegment(*line).empty()) << bad;
    }
    line->m_nStArrowSize = 0;
    line->m_nStArrowStyle = 7;
    EXPECT_TRUE(AfterSegment(*line).empty());
}

TEST(Lines, ArrowOnASlopingAndAVerticalLine) {
    // 3-4-5: from the other end (0, 0) along (0.6, 0.8), tip at 50, back at 41, half width 4.
    auto sloping = MakeLine(CRect(0, 0, 30, 40), 5);
    sloping->m_nEdArrowStyle = 1;
    sloping->m_nEdArrowSize = 8;
    EXPECT_EQ(Text(AfterSegment(*sloping)),
              Text(Outline5({{30, 40}, {21, 35}, {24, 32}, {27, 30}, {30, 40}}, true)));
    auto vertical = MakeLine(CRect(20, 0, 20, 100), 5);
    vertical->m_nStArrowStyle = 1;
    vertical->m_nStArrowSize = 8;
    EXPECT_EQ(Text(AfterSegment(*vertical)),
              Text(Outline5({{20, 0}, {24, 9}, {20, 9}, {16, 9}, {20, 0}}, true)));
    // A box flat both ways has no direction: no head.
    auto dot = MakeLine(CRect(20, 20, 21, 21), 5);
    dot->m_nStArrowStyle = 1;
    EXPECT_TRUE(AfterSegment(*dot).empty());
}

TEST(Lines, OpenArrowKeepsTheLinesPen) {
    auto line = MakeLine(CRect(0, 50, 100, 50), 5);
    line->m_logpen.lopnColor = RGB(200, 0, 0);
    line->m_nEdArrowStyle = 2;
    line->m_nEdArrowSize = 8;
    const std::vector<std::string> v = {"polygon 500,250 455,270 500,250 455,230 [#c80000]",
                                        "polyline 500,250 455,270 500,250 455,230 500,250 [#c80000]"};
    EXPECT_EQ(Text(AfterSegment(*line)), Text(v));
    line->m_bPen = FALSE;
    for (const std::string& s : AfterSegment(*line)) EXPECT_NE(s.find("[null]"), std::string::npos) << s;
    // The filled styles stay black whatever the line's colour.
    line->m_bPen = TRUE;
    line->m_nEdArrowStyle = 3;
    for (const std::string& s : AfterSegment(*line)) EXPECT_EQ(s.find('['), std::string::npos) << s;
}

TEST(Lines, RightAngleEnds) {
    auto line = MakeLine(CRect(10, 50, 110, 50), 5);
    line->m_nStArrowStyle = 6;
    line->m_nStArrowSize = 2;
    const std::vector<GdiRecord> recs = PaintRecords(*line);
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(Describe(recs[1]), "polyline 50,305 105,305 105,250");
    EXPECT_EQ(recs[1].pen.lopnWidth.x, 1);
    // Style 5 on the other side; on a vertical line's top end, size 0 (4 units).
    line->m_nStArrowStyle = 5;
    EXPECT_EQ(Text(AfterSegment(*line)), Text({Poly5("polyline", {{10, 39}, {21, 39}, {21, 50}})}));
    auto vertical = MakeLine(CRect(40, 10, 40, 90), 5);
    vertical->m_nStArrowStyle = 5;
    vertical->m_nStArrowSize = 0;
    EXPECT_EQ(Text(AfterSegment(*vertical)), Text({Poly5("polyline", {{44, 10}, {44, 14}, {40, 14}})}));
    // The sizes are whole millimetres.
    const int sides[] = {4, 8, 11, 15, 19, 23, 26, 30, 34};
    for (int size = 0; size <= 8; ++size) {
        vertical->m_nStArrowSize = size;
        const int s = sides[size];
        EXPECT_EQ(Text(AfterSegment(*vertical)),
                  Text({Poly5("polyline", {{40 + s, 10}, {40 + s, 10 + s}, {40, 10 + s}})}))
            << size;
    }
}

TEST(Lines, EqualLengthMarks) {
    // Two marks on a horizontal line of 100 from (0, 0): strokes at x 48 and 52, 5 to each side.
    auto line = MakeLine(CRect(0, 0, 100, 0), 5);
    line->m_nMarkStyle = 2;
    EXPECT_EQ(Text(AfterSegment(*line)), Text({Line5({52, -5}, {52, 5}), Line5({48, -5}, {48, 5})}));
    line->m_nMarkStyle = 1;
    EXPECT_EQ(Text(AfterSegment(*line)), Text({Line5({50, -5}, {50, 5})}));
    line->m_nMarkStyle = 3;
    EXPECT_EQ(Text(AfterSegment(*line)),
              Text({Line5({54, -5}, {54, 5}), Line5({50, -5}, {50, 5}), Line5({46, -5}, {46, 5})}));
    line->m_nMarkStyle = 4;
    EXPECT_TRUE(AfterSegment(*line).empty());
    // A line of no length has no direction to mark across.
    auto point = MakeLine(CRect(30, 30, 30, 30), 5);
    point->m_nMarkStyle = 3;
    EXPECT_TRUE(AfterSegment(*point).empty());
}

TEST(Lines, TwoLinesSecondSegmentOnceItsPointIsStored) {
    auto fig = MakeLine(CRect(0, 0, 100, 100), 5);
    fig->m_nSubkind = 3;
    PlaceOverHandle(*fig, 1, CPoint(0, 50));
    EXPECT_EQ(Paint(*fig).size(), 1u);
    PlaceOverHandle(*fig, 2, CPoint(100, 60));
    EXPECT_EQ(Text(AfterSegment(*fig)), Text({Line5({0, 50}, {100, 60})}));
}

TEST(Lines, SlantedWave) {
    RecordingDevice rec;
    CLinePatternRenderer().Draw(&rec.dc, nullptr, 0, 0, 300, 400, 0, 0);
    ASSERT_EQ(rec.Records().size(), 1u);
    const std::vector<POINT>& p = rec.Records()[0].points;
    ASSERT_EQ(p.size(), 61u);
    const POINT first[] = {{0, 0}, {8, -6}, {15, 4}, {15, 20}, {14, 36}, {14, 36}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(p[i].x, first[i].x) << i;
        EXPECT_EQ(p[i].y, first[i].y) << i;
    }
    EXPECT_EQ(p[60].x, 300);
    EXPECT_EQ(p[60].y, 400);
}

TEST(Lines, AxisParallelWaves) {
    auto wave = [](int x1, int y1, int x2, int y2) {
        RecordingDevice rec;
        CLinePatternRenderer().Draw(&rec.dc, nullptr, x1, y1, x2, y2, 0, 0);
        return rec.Lines();
    };
    // Horizontal: crossings at 25, 50, 75 and 100, the first side above, ending on the end.
    const std::string h =
        "polyline 0,0 10,-10 15,-10 25,0 35,10 40,10 50,0 60,-10 65,-10 75,0 85,10 90,10 100,0";
    EXPECT_EQ(Text(wave(0, 0, 100, 0)), Text({h}));
    EXPECT_EQ(Text(wave(100, 0, 0, 0)), Text({h})) << "either way";
    // Vertical: crossings at 25, 50, 75 only, the first side to the right.
    const std::string v = "polyline 0,0 10,10 10,15 0,25 -10,35 -10,40 0,50 10,60 10,65 0,75";
    EXPECT_EQ(Text(wave(0, 0, 0, 100)), Text({v}));
    EXPECT_EQ(Text(wave(0, 100, 0, 0)), Text({v}));
    // Shorter than a step (and a vertical one of one step) paints nothing.
    EXPECT_TRUE(wave(0, 0, 24, 0).empty());
    EXPECT_TRUE(wave(0, 0, 0, 25).empty());
}

std::vector<GdiRecord> SpringRecords(CSpring& spring) {
    RecordingDevice rec;
    CPen pen(PS_SOLID, 5, RGB(0, 0, 0));
    rec.dc.SelectObject(&pen);
    spring.Draw(&rec.dc);
    return rec.Records();
}

int WhiteStrokes(const std::vector<GdiRecord>& recs) {
    int n = 0;
    for (const GdiRecord& r : recs) n += r.pen.lopnColor == RGB(255, 255, 255);
    return n;
}

TEST(Lines, DefaultSpring) {
    CSpring spring;
    const std::vector<GdiRecord> recs = SpringRecords(spring);
    // 757 points: 42 runs of 18 and the last point alone. The first run draws 17 strokes, each
    // later one redraws 5 of the previous run's tail (keep count 6) and draws 17 of its own,
    // and the last run only redraws.
    EXPECT_EQ(recs.size(), 17u + 41 * (5 + 17) + 5);
    EXPECT_EQ(WhiteStrokes(recs), 0);
    ASSERT_GE(recs.size(), 2u);
    EXPECT_EQ(Describe(recs[0]), "line 200,100 200,95");
    EXPECT_EQ(Describe(recs[1]), "line 200,95 201,91");
}

TEST(Lines, SpringOverlapModesEraseWithAWiderWhitePen) {
    for (int mode : {1, 2}) {
        CSpring spring;
        spring.SetWinding(mode);
        const std::vector<GdiRecord> recs = SpringRecords(spring);
        // Each run of 18 erases its 17 strokes first (the last run, a point alone, none).
        EXPECT_EQ(WhiteStrokes(recs), 42 * 17) << mode;
        EXPECT_EQ(recs.size(), 42u * 17 + 17 + 41 * (5 + 17) + 5) << mode;
        // Clearance 1.0 widens the pen by 2; the erasing comes before the drawing of a run.
        EXPECT_EQ(recs[0].pen.lopnWidth.x, 7);
        EXPECT_EQ(recs[0].pen.lopnColor, RGB(255, 255, 255));
        EXPECT_EQ(recs[17].pen.lopnColor, RGB(0, 0, 0));
        // The second run's erasing is followed by the previous run's tail, drawn again.
        EXPECT_EQ(recs[34 + 17].pen.lopnColor, RGB(0, 0, 0));
        EXPECT_EQ(recs[34 + 17].points[0].x, recs[11].points[0].x);
        EXPECT_EQ(recs[34 + 17].points[0].y, recs[11].points[0].y);
        // Right-handed sweeps from the end point, left-handed from the start.
        const POINT start = recs[0].points[0];
        EXPECT_NEAR(start.x, mode == 1 ? 600 : 200, 1) << mode;
    }
}

TEST(Lines, SpringParameters) {
    CSpring spring;
    spring.SetRadius(50, 40.0);
    spring.SetParams(1, 2, 3, 4, 5, 6, 7, 8, 3, 10, 11.5, 12.5);
    SpringParams p;
    spring.GetParams(&p);
    EXPECT_EQ(p.overlap, 0) << "SetParams keeps 0 to 2";
    EXPECT_EQ(p.turns, 7);
    EXPECT_EQ(p.clearance, 12.5);
    spring.SetWinding(3);
    spring.SetRadius(50, 40.0);
    spring.GetParams(&p);
    EXPECT_EQ(p.overlap, 3) << "SetWinding stores as given";
    EXPECT_EQ(p.radiusAcross, 50);
    EXPECT_EQ(p.radiusAlong, 20);
    // The erasing pen's extra width follows the clearance, at least 1.
    EXPECT_EQ(spring.GetExtentPoint(nullptr, 0, 0), CPoint(25, 25));
    spring.SetPadding(1.0);
    EXPECT_EQ(spring.GetExtentPoint(nullptr, 0, 0), CPoint(2, 2));
    spring.SetPadding(0.2);
    EXPECT_EQ(spring.GetExtentPoint(nullptr, 0, 0), CPoint(1, 1));
    spring.SetPadding(2.5);
    EXPECT_EQ(spring.GetExtentPoint(nullptr, 3, 4), CPoint(8, 9));
    // Coincident ends lie at angle 0; a downward axis at a quarter turn.
    spring.SetEndPoints(CPoint(5, 5), CPoint(5, 5));
    EXPECT_EQ(spring.GetAngle(), 0.0);
    spring.SetEndPoints(CPoint(5, 5), CPoint(5, 50));
    EXPECT_DOUBLE_EQ(spring.GetAngle(), 3.14159264 / 2);
}

TEST(Lines, SpringFigureTurnsAreHeldWhenDrawn) {
    // The figure's spring in drawing units: radius 4 mm, ratio 50 %, clearance 1 pt.
    auto fig = MakeLine(CRect(10, 50, 210, 50), 5);
    fig->m_nSubkind = 7;
    fig->m_nSpringRoll = 3;
    const std::vector<GdiRecord> recs = PaintRecords(*fig);
    ASSERT_FALSE(recs.empty());
    EXPECT_EQ(Describe(recs[0]).rfind("line 50,250 ", 0), 0u) << Describe(recs[0]);
    // Turns beyond the int range's ends draw as 1000 and as 0.
    fig->m_nSpringRoll = INT_MAX;
    const double clearance = 1.0 * 960 / 720 * 5;
    CSpring thousand;
    thousand.SetTurns(1000);
    thousand.SetPadding(clearance);
    EXPECT_EQ(PaintRecords(*fig).size(), SpringRecords(thousand).size());
    fig->m_nSpringRoll = INT_MIN;
    CSpring none;
    none.SetTurns(0);
    none.SetPadding(clearance);
    EXPECT_EQ(PaintRecords(*fig).size(), SpringRecords(none).size());
    // A patterned style draws the spring as the wave.
    fig->m_nSpringRoll = 10;
    fig->m_logpen.lopnStyle = 6;
    const std::vector<GdiRecord> wave = PaintRecords(*fig);
    ASSERT_EQ(wave.size(), 1u);
    EXPECT_EQ(wave[0].kind, GdiRecordKind::Polyline);
}

} // namespace
