// Curve plotting on the recording device, in drawing units. The default plane in a box of
// (0, 0, 200, 200) puts x = 0 at X = 500 and y = 0 at Y = 500, 100 drawing units to a graph unit.
#include "tests/figure_editor/graphs/GraphTestUtil.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

using namespace graph_test;

namespace {

std::vector<GdiRecord> Plot(const GraphItem& item, GraphAxis axis = Axis(), int right = 200, int bottom = 200,
                            BOOL keep = FALSE, BOOL single = FALSE) {
    RecordingDC d;
    d.dc.SetBkMode(TRANSPARENT);
    CGraphRenderer().DrawGraph(&d.dc, 0, 0, right, bottom, 1, &axis, &item, keep, single);
    EXPECT_EQ(d.dc.GetBkMode(), TRANSPARENT);
    return d.Of(GdiRecordKind::Polyline);
}

bool Outside(const POINT& p, int right = 1000, int bottom = 1000) {
    return p.x < 0 || p.x > right || p.y < 0 || p.y > bottom;
}

TEST(GraphCurves, AConstantDrawsOneRunEachWayFromZero) {
    const std::vector<GdiRecord> runs = Plot(Explicit("2"));
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(SamePoint(runs[0].points.front(), 500, 300));
    EXPECT_TRUE(SamePoint(runs[0].points.back(), 1000, 300));
    EXPECT_TRUE(SamePoint(runs[1].points.front(), 500, 300));
    EXPECT_TRUE(SamePoint(runs[1].points.back(), 0, 300));
    for (const GdiRecord& r : runs) {
        EXPECT_EQ(r.points.size(), 76u); // x = 0, 1/15, ... 5
        for (const POINT& p : r.points) EXPECT_EQ(p.y, 300);
        EXPECT_EQ(r.bkMode, OPAQUE);
        EXPECT_EQ(r.pen.lopnColor, 0u);
    }
}

TEST(GraphCurves, APolarCircleStartsAtItsRadiusAndTakesTheAccuracyDivisions) {
    const std::pair<int, size_t> accuracies[] = {
        {kGraphAccuracyAuto, 150},
        {50, 50},
        {60, 60},
        {9999, 9999},
        // Accuracies no dialog makes draw as Auto.
        {0, 150},
        {-3, 150},
        {10000, 150},
        {INT_MAX, 150},
    };
    for (const auto& a : accuracies) {
        GraphItem circle = Item(kGraphPolar, "2", "0", "2PI");
        circle.accuracy = a.first;
        const std::vector<GdiRecord> runs = Plot(circle);
        ASSERT_EQ(runs.size(), 1u) << a.first;
        EXPECT_EQ(runs[0].points.size(), a.second) << a.first;
        EXPECT_TRUE(SamePoint(runs[0].points.front(), 700, 500));
        // The last sample is taken at 2PI exactly.
        EXPECT_TRUE(SamePoint(runs[0].points.back(), 700, 500));
    }
    EXPECT_TRUE(Plot(Item(kGraphPolar, "2", "0", "0")).empty());
    EXPECT_TRUE(Plot(Item(kGraphPolar, "2", "", "")).empty());
    EXPECT_TRUE(Plot(Item(kGraphParametric, "cos(s)", "1", "0", "sin(s)")).empty());
}

TEST(GraphCurves, LineTypesChooseTheRegionPen) {
    const struct {
        int type;
        UINT style;
        int width;
    } cases[] = {{0, PS_SOLID, 2}, {5, PS_SOLID, 5},   {6, PS_SOLID, 10},     {1, PS_DASH, 0},
                 {2, PS_DOT, 0},   {3, PS_DASHDOT, 0}, {4, PS_DASHDOTDOT, 0}, {7, PS_SOLID, 0}};
    for (const auto& c : cases) {
        GraphItem item = Explicit("1");
        item.rgnlinetype = c.type;
        for (const GdiRecord& r : Plot(item)) {
            EXPECT_EQ(r.pen.lopnStyle, c.style) << c.type;
            EXPECT_EQ(r.pen.lopnWidth.x, c.width) << c.type;
        }
        // In single-colour mode every visible run is one pixel, solid.
        for (const GdiRecord& r : Plot(item, Axis(), 200, 200, FALSE, TRUE)) {
            EXPECT_EQ(r.pen.lopnStyle, (UINT)PS_SOLID) << c.type;
            EXPECT_EQ(r.pen.lopnWidth.x, 0) << c.type;
        }
    }
}

TEST(GraphCurves, AThinSolidCurveGoesInPiecesThatJoinUp) {
    GraphItem item = Explicit("3sin(x)");
    item.rgnlinetype = 0; // wide in colour, so one polyline a run
    const std::vector<GdiRecord> whole = Plot(item);
    const std::vector<GdiRecord> pieces = Plot(item, Axis(), 200, 200, FALSE, TRUE);
    ASSERT_EQ(whole.size(), 2u);
    std::vector<POINT> joined;
    for (const GdiRecord& r : pieces) {
        ASSERT_GE(r.points.size(), 2u);
        EXPECT_LE(r.points.size(), 64u);
        if (joined.empty() || !SamePoint(joined.back(), r.points.front().x, r.points.front().y)) {
            joined.insert(joined.end(), r.points.begin(), r.points.end());
        } else {
            joined.insert(joined.end(), r.points.begin() + 1, r.points.end());
        }
    }
    std::vector<POINT> want = whole[0].points;
    want.insert(want.end(), whole[1].points.begin(), whole[1].points.end());
    ASSERT_EQ(joined.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_TRUE(SamePoint(joined[i], want[i].x, want[i].y)) << i;
}

TEST(GraphCurves, OutsideTheDomainTheCurveIsDottedOrHidden) {
    GraphItem item = Item(kGraphExplicit, "x", "1", "Inf");
    std::vector<GdiRecord> runs = Plot(item);
    ASSERT_EQ(runs.size(), 3u);
    // Right of 0: dotted up to x = 1 exactly, then the region pen from there.
    EXPECT_EQ(runs[0].pen.lopnStyle, (UINT)PS_DOT);
    EXPECT_TRUE(SamePoint(runs[0].points.front(), 500, 500));
    EXPECT_TRUE(SamePoint(runs[0].points.back(), 600, 400));
    EXPECT_EQ(runs[1].pen.lopnStyle, (UINT)PS_SOLID);
    EXPECT_EQ(runs[1].pen.lopnWidth.x, 2);
    EXPECT_TRUE(SamePoint(runs[1].points.front(), 600, 400));
    EXPECT_TRUE(SamePoint(runs[1].points.back(), 1000, 0));
    // Left of 0 it is all outside.
    EXPECT_EQ(runs[2].pen.lopnStyle, (UINT)PS_DOT);
    EXPECT_TRUE(SamePoint(runs[2].points.back(), 0, 1000));

    item.outsidedisp = 0;
    runs = Plot(item);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].pen.lopnStyle, (UINT)PS_NULL);
    EXPECT_EQ(runs[2].pen.lopnStyle, (UINT)PS_NULL);
    // Single-colour mode keeps them hidden.
    runs = Plot(item, Axis(), 200, 200, FALSE, TRUE);
    EXPECT_EQ(runs[0].pen.lopnStyle, (UINT)PS_NULL);
    EXPECT_EQ(runs[1].pen.lopnStyle, (UINT)PS_SOLID);

    // An empty lower bound is worth 0: the domain x >= 0. Leaving it at once, the left pass
    // draws its first sample and the one moved onto the bound, both at the origin, in the
    // region pen before going on dotted.
    GraphItem half = Item(kGraphExplicit, "x", "", "Inf");
    runs = Plot(half);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].pen.lopnStyle, (UINT)PS_SOLID);
    EXPECT_TRUE(SamePoint(runs[0].points.back(), 1000, 0));
    EXPECT_EQ(runs[1].pen.lopnStyle, (UINT)PS_SOLID);
    ASSERT_EQ(runs[1].points.size(), 2u);
    EXPECT_TRUE(SamePoint(runs[1].points[0], 500, 500) && SamePoint(runs[1].points[1], 500, 500));
    EXPECT_EQ(runs[2].pen.lopnStyle, (UINT)PS_DOT);
    EXPECT_TRUE(SamePoint(runs[2].points.back(), 0, 1000));
}

TEST(GraphCurves, OneOverXBreaksAtZeroAndEntersFromTheEdges) {
    const std::vector<GdiRecord> runs = Plot(Explicit("1/x"));
    ASSERT_EQ(runs.size(), 2u);
    // The first point in the area enters from the top edge at the X of the sample before it.
    EXPECT_TRUE(SamePoint(runs[0].points[0], 513, 0));
    EXPECT_TRUE(SamePoint(runs[0].points[1], 520, 0));
    EXPECT_TRUE(SamePoint(runs[1].points[0], 487, 1000));
    EXPECT_TRUE(SamePoint(runs[1].points[1], 480, 1000));
    for (const POINT& p : runs[0].points) EXPECT_GT(p.x, 500);
    for (const POINT& p : runs[1].points) EXPECT_LT(p.x, 500);
}

TEST(GraphCurves, CurvesLeavingTheAreaEndAtItsEdge) {
    const std::vector<GdiRecord> runs = Plot(Explicit("x^2"));
    ASSERT_EQ(runs.size(), 2u);
    // x^2 reaches 5 near x = 2.24: the sample after it closes the run at the top edge.
    EXPECT_EQ(runs[0].points.back().y, 0);
    EXPECT_NEAR(runs[0].points.back().x, 500 + 100 * std::sqrt(5.0), 7);
    EXPECT_EQ(runs[1].points.back().y, 0);
    EXPECT_NEAR(runs[1].points.back().x, 500 - 100 * std::sqrt(5.0), 7);
}

TEST(GraphCurves, UndefinedStretchesAreWalkedToTheirEdge) {
    // Entering: the walk back from the first defined sample comes close to x = 0.5.
    std::vector<GdiRecord> runs = Plot(Explicit("sqrt(x-0.5)"));
    ASSERT_FALSE(runs.empty());
    const auto lowest = [](const GdiRecord& r) {
        return *std::max_element(r.points.begin(), r.points.end(),
                                 [](const POINT& a, const POINT& b) { return a.y < b.y; });
    };
    EXPECT_GE(lowest(runs[0]).y, 497);
    EXPECT_LE(lowest(runs[0]).x, 551);
    // Leaving: the walk forward from the last defined sample.
    runs = Plot(Explicit("sqrt(0.5-x)"));
    ASSERT_FALSE(runs.empty());
    EXPECT_GE(runs[0].points.back().y, 497);
    EXPECT_LE(runs[0].points.back().x, 551);
    // A walk that falls below the area puts the bottom edge at the X of the undefined sample.
    runs = Plot(Explicit("log(x-0.5)"));
    ASSERT_FALSE(runs.empty());
    EXPECT_NE(std::find_if(runs[0].points.begin(), runs[0].points.end(),
                           [](const POINT& p) { return SamePoint(p, 547, 1000); }),
              runs[0].points.end());
}

TEST(GraphCurves, ParametricRunsFindTheirEntryAndExit) {
    // A circle of radius 6 about the origin crosses the plane's corners in four arcs.
    const std::vector<GdiRecord> runs = Plot(Item(kGraphParametric, "6cos(s)", "0", "2PI", "6sin(s)"));
    ASSERT_EQ(runs.size(), 4u);
    for (const GdiRecord& r : runs) {
        const POINT first = r.points.front(), last = r.points.back();
        EXPECT_TRUE(Outside(first)) << first.x << "," << first.y;
        EXPECT_TRUE(first.x >= -2 && first.x <= 1002 && first.y >= -2 && first.y <= 1002);
        EXPECT_FALSE(Outside(last));
        EXPECT_TRUE(last.x <= 2 || last.x >= 998 || last.y <= 2 || last.y >= 998) << last.x << "," << last.y;
        EXPECT_TRUE(last.x != 0 && last.x != 1000 && last.y != 0 && last.y != 1000);
    }
}

TEST(GraphCurves, RangesThatLeaveOutZeroStillDraw) {
    // Samples from x = 0 lie left of a plane from 1 to 10 and are passed over, also where the
    // value is not finite.
    // The samples keep their places from x = 0 (steps of 0.06 here, 6.7 drawing units).
    for (const char* f : {"log(x)", "1/x"}) {
        const std::vector<GdiRecord> runs = Plot(Explicit(f), Axis(1, 10));
        ASSERT_EQ(runs.size(), 1u) << f;
        EXPECT_LE(runs[0].points.front().x, 7) << f;
        EXPECT_GE(runs[0].points.back().x, 993) << f;
    }
    // Entering through the corner, the run starts at the top edge above the sample before.
    const std::vector<GdiRecord> left = Plot(Explicit("x"), Axis(-10, -1, -10, -1));
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(SamePoint(left[0].points.front(), 1004, 0));
    EXPECT_LE(left[0].points.back().x, 7);
    // A plane far from 0 is reached without sampling the way to it.
    const std::vector<GdiRecord> far = Plot(Explicit("1"), Axis(INT_MAX - 100, INT_MAX, -5, 5));
    ASSERT_EQ(far.size(), 1u);
    EXPECT_NEAR((double)far[0].points.size(), 150, 1);
    EXPECT_LE(far[0].points.front().x, 7);
    EXPECT_GE(far[0].points.back().x, 993);
}

TEST(GraphCurves, KeepAspectPlacesCurvesWithThePlanesCommonScale) {
    // x range 20, y range 10 in 400 x 300: both scales 20 object units, 100 drawing units.
    const std::vector<GdiRecord> keep = Plot(Explicit("2"), Axis(-10, 10), 400, 300, TRUE);
    ASSERT_EQ(keep.size(), 2u);
    EXPECT_TRUE(SamePoint(keep[0].points.front(), 1000, 300));
    EXPECT_TRUE(SamePoint(keep[0].points.back(), 2000, 300));
    EXPECT_TRUE(SamePoint(keep[1].points.back(), 0, 300));
    // y = 0 lies on the plane's x axis.
    RecordingDC d;
    GraphAxis axis = Axis(-10, 10);
    axis.scaledisp = 0;
    CGraphRenderer().DrawAxes(&d.dc, 0, 0, 400, 300, 1, &axis, TRUE, FALSE);
    const GdiRecord xAxis = d.Of(GdiRecordKind::Line)[1];
    EXPECT_EQ(Plot(Explicit("0"), Axis(-10, 10), 400, 300, TRUE)[0].points[0].y, xAxis.points[0].y);
    // Without keep-aspect each direction has its own scale.
    const std::vector<GdiRecord> free = Plot(Explicit("2"), Axis(-10, 10), 400, 300);
    EXPECT_TRUE(SamePoint(free[0].points.front(), 1000, 450));
}

TEST(GraphCurves, DamagedRecordsDrawOrAreSkipped) {
    struct Case {
        const char* what;
        GraphAxis axis;
        GraphItem item;
    };
    GraphItem garbage = Explicit("x");
    SetNormalFormula(garbage.formuladst1, "((((((S(x^^/)))");
    GraphItem unknownMode = Explicit("x");
    unknownMode.mode = 7;
    GraphItem hugeBounds = Item(kGraphPolar, "t", "-1/0", "1/0");
    GraphItem deepNest = Explicit("x");
    std::memset(deepNest.formuladst1, '(', sizeof deepNest.formuladst1);
    const Case cases[] = {
        {"reversed x", Axis(5, -5), Explicit("x")},
        {"reversed y", Axis(-5, 5, 5, -5), Explicit("x")},
        {"whole int range", Axis(INT_MIN, INT_MAX, INT_MIN, INT_MAX), Explicit("x^3")},
        {"far left", Axis(INT_MIN, INT_MIN + 3), Explicit("1/x")},
        {"garbage text", Axis(), garbage},
        {"unknown mode", Axis(), unknownMode},
        {"infinite parameter bounds", Axis(), hugeBounds},
        {"unclosed brackets", Axis(), deepNest},
    };
    for (const Case& c : cases) {
        const std::vector<GdiRecord> runs = Plot(c.item, c.axis);
        for (const GdiRecord& r : runs) EXPECT_LE(r.points.size(), 2u * 150 + 1000) << c.what;
    }
    // A box of no size has no area.
    RecordingDC d;
    GraphAxis axis = Axis();
    const GraphItem item = Explicit("x");
    CGraphRenderer().DrawGraph(&d.dc, 10, 10, 10, 200, 1, &axis, &item, FALSE, FALSE);
    EXPECT_TRUE(d.Records().empty());
}

} // namespace
