// The graph plane on the recording device: background and grid, axes and their heads, ticks and
// labels, the boundary frame for region tracing and the seed mapping. Coordinates are drawing
// units (five to an object unit).
#include "tests/figure_editor/graphs/GraphTestUtil.h"

#include <algorithm>
#include <set>

using namespace graph_test;

namespace {

struct Label {
    std::string text;
    POINT at;
    UINT align;
};

std::vector<Label> Labels(const RecordingDC& d) {
    std::vector<Label> v;
    for (const GdiRecord& r : d.Of(GdiRecordKind::Text))
        v.push_back({Utf8(r.text), r.points[0], r.textAlign});
    return v;
}

std::vector<std::string> Texts(const RecordingDC& d) {
    std::vector<std::string> v;
    for (const Label& l : Labels(d)) v.push_back(l.text);
    return v;
}

// The foreground pass of a plane in a box.
void Foreground(RecordingDC& d, GraphAxis& axis, int right, int bottom, BOOL keep = FALSE,
                CGraphRenderer* renderer = nullptr) {
    CGraphRenderer own;
    (renderer ? *renderer : own).DrawAxes(&d.dc, 0, 0, right, bottom, 1, &axis, keep, FALSE);
}

// Lines of the pen's width whose ends are both at x (vertical) or both at y (horizontal).
std::vector<GdiRecord> VerticalLinesAt(const RecordingDC& d, int x) {
    std::vector<GdiRecord> v;
    for (const GdiRecord& r : d.Of(GdiRecordKind::Line))
        if (r.points[0].x == x && r.points[1].x == x) v.push_back(r);
    return v;
}

TEST(GraphPlane, AxesTicksAndLabelsOfARangeStartingAtZero) {
    RecordingDC d;
    GraphAxis axis = Axis(0, 10);
    axis.spanmainx = 2;
    Foreground(d, axis, 100, 100);

    // The y axis at x = 0, the x axis at y = 0 (50 object units down).
    ASSERT_FALSE(VerticalLinesAt(d, 0).empty());
    EXPECT_TRUE(SamePoint(VerticalLinesAt(d, 0)[0].points[0], 0, 0));
    EXPECT_TRUE(SamePoint(VerticalLinesAt(d, 0)[0].points[1], 0, 500));

    // x labels 2 to 8 at 20 to 80, centred below the axis; the average width of the automatic
    // font (height 35, so 17 wide) moves them left by a third of it.
    std::vector<Label> below;
    for (const Label& l : Labels(d))
        if (l.align == (TA_CENTER | TA_TOP)) below.push_back(l);
    ASSERT_EQ(below.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(below[i].text, std::to_string(2 * (i + 1)));
        EXPECT_TRUE(SamePoint(below[i].at, 5 * 20 * (i + 1) - 17 / 3, 5 * 55)) << below[i].text;
    }
    // Main ticks above and below the axis at 20 to 80, none at the right edge.
    std::set<int> ticks;
    for (const GdiRecord& r : d.Of(GdiRecordKind::Line))
        if (r.points[0].x == r.points[1].x && r.points[0].x > 0) {
            ticks.insert(r.points[0].x);
            EXPECT_EQ(std::abs(r.points[1].y - r.points[0].y), 20);
        }
    EXPECT_EQ(ticks, (std::set<int>{100, 200, 300, 400}));
    // y labels -1 to -4 going down and 1 to 4 going up, right-aligned left of the axis, raised
    // by half the height less the descent.
    std::vector<std::string> left;
    for (const Label& l : Labels(d))
        if (l.align == (TA_RIGHT | TA_TOP)) {
            left.push_back(l.text);
            EXPECT_EQ(l.at.x, -25);
        }
    EXPECT_EQ(left, (std::vector<std::string>{"-1", "-2", "-3", "-4", "1", "2", "3", "4"}));
    EXPECT_EQ(Labels(d)[4].at.y, 5 * 60 - (35 / 2 - 7));
}

TEST(GraphPlane, DefaultPlaneLabelsNeitherTheOriginNorTheEdges) {
    RecordingDC d;
    GraphAxis axis = Axis();
    const HGDIOBJ pen = GetCurrentObject(d.dc, OBJ_PEN), font = GetCurrentObject(d.dc, OBJ_FONT);
    const UINT align = d.dc.GetTextAlign();
    Foreground(d, axis, 200, 200);
    EXPECT_EQ(Texts(d), (std::vector<std::string>{"1", "2", "3", "4", "-1", "-2", "-3", "-4", "-1", "-2",
                                                  "-3", "-4", "1", "2", "3", "4"}));
    for (const GdiRecord& r : d.Of(GdiRecordKind::Line)) {
        if (r.points[0].y == r.points[1].y && r.points[1].x - r.points[0].x == 1000) continue; // the x axis
        for (const POINT& p : r.points) {
            EXPECT_GT(p.x, 0) << "a tick on the left edge";
            EXPECT_LT(p.x, 1000) << "a tick on the right edge";
        }
    }
    // Both passes leave the background mode opaque and give back what they selected.
    EXPECT_EQ(d.dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(GetCurrentObject(d.dc, OBJ_PEN), pen);
    EXPECT_EQ(GetCurrentObject(d.dc, OBJ_FONT), font);
    EXPECT_EQ(d.dc.GetTextAlign(), align);
    // The automatic font: Times New Roman, five times the height from the main step.
    const GdiRecord text = d.Of(GdiRecordKind::Text)[0];
    EXPECT_EQ(Utf8(text.font.lfFaceName), "Times New Roman");
    EXPECT_EQ(text.font.lfHeight, -35);
    EXPECT_EQ(text.font.lfCharSet, SHIFTJIS_CHARSET);
    EXPECT_EQ(text.font.lfPitchAndFamily, 0x10);
    EXPECT_EQ(text.font.lfWeight, 400);
}

TEST(GraphPlane, AnOriginLeftOfTheAreaDrawsNoYAxisAndLabelsFromTheEdge) {
    RecordingDC d;
    GraphAxis axis = Axis(1, 10);
    Foreground(d, axis, 90, 100);
    for (const GdiRecord& r : d.Of(GdiRecordKind::Line))
        EXPECT_FALSE(r.points[0].x == 0 && r.points[1].x == 0);
    std::vector<Label> x;
    for (const Label& l : Labels(d))
        if (l.align == (TA_CENTER | TA_TOP)) x.push_back(l);
    ASSERT_FALSE(x.empty());
    EXPECT_EQ(x[0].text, "2");
    // Main step 10: an automatic font 15 high, 7 wide on average.
    EXPECT_EQ(x[0].at.x, 5 * 10 - 7 / 3);
    EXPECT_EQ(x.back().text, "9");
}

struct SpanLabels {
    double span;
    std::vector<std::string> first;
};

TEST(GraphPlane, LabelsShowTheDecimalsTheirSpanNeeds) {
    const SpanLabels cases[] = {
        {0.5, {"0.5", "1.0", "1.5"}},
        {0.25, {"0.25", "0.50"}},
        {2, {"2", "4"}},
        {1.5, {"1.5", "3.0"}},
    };
    for (const SpanLabels& c : cases) {
        RecordingDC d;
        GraphAxis axis = Axis();
        axis.spanmainx = c.span;
        axis.labely = 0;
        axis.mainy = 0;
        Foreground(d, axis, 200, 200);
        const std::vector<std::string> texts = Texts(d);
        ASSERT_GE(texts.size(), c.first.size()) << c.span;
        EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + c.first.size()), c.first) << c.span;
    }
    const std::pair<double, int> decimals[] = {{1, 0},    {2, 0},       {0.5, 1}, {1.5, 1}, {0.1, 1},
                                               {0.25, 2}, {1.0 / 3, 9}, {0, 0},   {-0.5, 1}};
    for (const auto& c : decimals) EXPECT_EQ(CGraphRenderer::CountSpanDecimals(c.first), c.second) << c.first;
}

TEST(GraphPlane, LabelSidesFollowTheirSettings) {
    RecordingDC d;
    GraphAxis axis = Axis();
    axis.labelx = 1;
    axis.labely = 2;
    Foreground(d, axis, 200, 200);
    for (const Label& l : Labels(d)) {
        const bool xLabel = l.align == (TA_CENTER | TA_BOTTOM);
        const bool yLabel = l.align == (TA_LEFT | TA_TOP);
        EXPECT_TRUE(xLabel || yLabel) << l.text;
        if (xLabel) {
            EXPECT_EQ(l.at.y, 5 * 95);
        } else if (yLabel) {
            EXPECT_EQ(l.at.x, 5 * 105);
        }
    }
}

TEST(GraphPlane, AxisWidthsAndAGivenLabelFont) {
    RecordingDC d;
    GraphAxis axis = Axis();
    axis.logpen.lopnWidth = {3, 3};
    axis.logpen.lopnColor = 0x0000FF;
    CGraphRenderer renderer;
    CCharFont font;
    font.point = 90;
    font.face = CString(u"ＭＳ Ｐゴシック");
    font.rgb = 0xFF0000;
    font.bold = 1;
    renderer.SetCharFont(font);
    Foreground(d, axis, 200, 200, FALSE, &renderer);
    for (const GdiRecord& r : d.Of(GdiRecordKind::Line)) {
        EXPECT_EQ(r.pen.lopnWidth.x, 10); // two object units
        EXPECT_EQ(r.pen.lopnColor, 0x0000FFu);
    }
    // A given font: its height a cell height of 12 object units, no half width, so the label at
    // the right edge fits; its own colour.
    const std::vector<GdiRecord> texts = d.Of(GdiRecordKind::Text);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0].font.lfHeight, 60);
    EXPECT_EQ(texts[0].font.lfWeight, 700);
    EXPECT_EQ(texts[0].textColor, 0xFF0000u);
    EXPECT_EQ(Utf8(texts[3].text), "4");
    EXPECT_EQ(Utf8(texts[4].text), "5");

    LOGFONTA lf;
    renderer.GetLabelLogFont(&lf, &d.dc);
    EXPECT_EQ(lf.lfHeight, 12);
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_STREQ(lf.lfFaceName, CString(u"ＭＳ Ｐゴシック"));

    RecordingDC thin;
    GraphAxis one = Axis();
    Foreground(thin, one, 200, 200);
    for (const GdiRecord& r : thin.Of(GdiRecordKind::Line)) EXPECT_EQ(r.pen.lopnWidth.x, 0);
}

TEST(GraphPlane, BackgroundFillsThePlotAreaAndDrawsTheGrid) {
    RecordingDC d;
    GraphAxis axis = Axis();
    axis.pitch = -2; // drawn as 1 and written back
    CGraphRenderer().DrawAxes(&d.dc, 0, 0, 200, 200, 1, &axis, FALSE, TRUE);
    EXPECT_EQ(axis.pitch, 1.0);
    const std::vector<GdiRecord> fills = d.Of(GdiRecordKind::FillRect);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].rect.right, 1000);
    EXPECT_EQ(fills[0].brush.lbColor, 0xFFFFFFu);
    std::set<int> xs, ys;
    for (const GdiRecord& r : d.Of(GdiRecordKind::Line)) {
        EXPECT_EQ(r.pen.lopnStyle, (UINT)PS_DOT);
        EXPECT_EQ(r.pen.lopnColor, 0xC0C0C0u);
        if (r.points[0].x == r.points[1].x) xs.insert(r.points[0].x);
        if (r.points[0].y == r.points[1].y) ys.insert(r.points[0].y);
    }
    const std::set<int> every100{100, 200, 300, 400, 500, 600, 700, 800, 900};
    EXPECT_EQ(xs, every100);
    EXPECT_EQ(ys, every100);
    EXPECT_EQ(d.dc.GetBkMode(), OPAQUE);

    // Keep-aspect with x range 20 and y range 10 in a 300 x 300 box: scales 15, area 300 x 150.
    RecordingDC keep;
    GraphAxis wide = Axis(-10, 10);
    wide.griddisp = 0;
    CGraphRenderer().DrawAxes(&keep.dc, 0, 0, 300, 300, 1, &wide, TRUE, TRUE);
    ASSERT_EQ(keep.Of(GdiRecordKind::FillRect).size(), 1u);
    const RECT area = keep.Of(GdiRecordKind::FillRect)[0].rect;
    EXPECT_EQ(area.right, 1500);
    EXPECT_EQ(area.bottom, 750);
}

struct ArrowCase {
    int direction, style, size;
    std::vector<POINT> pts; // object units; empty: nothing drawn
};

TEST(GraphPlane, ArrowHeadsByStyleAndSize) {
    const std::vector<ArrowCase> cases = {
        {kArrowUp, 1, 0, {{100, 100}, {102, 105}, {100, 105}, {98, 105}, {100, 100}}},
        {kArrowUp, 1, 8, {{100, 100}, {104, 109}, {100, 109}, {96, 109}, {100, 100}}},
        {kArrowUp, 1, 2, {{100, 100}, {102, 109}, {100, 109}, {98, 109}, {100, 100}}},
        {kArrowUp, 2, 0, {{100, 100}, {102, 105}, {100, 100}, {98, 105}, {100, 100}}},
        {kArrowUp, 3, 0, {{100, 100}, {102, 105}, {100, 102}, {98, 105}, {100, 100}}},
        {kArrowUp, 4, 0, {{100, 100}, {102, 102}, {100, 105}, {98, 102}, {100, 100}}},
        {kArrowDown, 1, 0, {{100, 100}, {98, 95}, {100, 95}, {102, 95}, {100, 100}}},
        {kArrowLeft, 1, 0, {{100, 100}, {105, 102}, {105, 100}, {105, 98}, {100, 100}}},
        {kArrowRight, 1, 0, {{100, 100}, {95, 98}, {95, 100}, {95, 102}, {100, 100}}},
        {kArrowUp, 5, 0, {}},
        {kArrowUp, 0, 0, {}},
        {kArrowUp, 6, 0, {}},
        {kArrowUp, 1, 9, {}},
        {kArrowUp, 1, -1, {}},
    };
    for (const ArrowCase& c : cases) {
        RecordingDC d;
        CPen axisPen(PS_SOLID, 15, 0x00FF00);
        d.dc.SelectObject(&axisPen);
        CGraphRenderer().DrawAxisArrow(&d.dc, 100, 100, c.direction, c.style, c.size);
        const std::vector<GdiRecord> polygons = d.Of(GdiRecordKind::Polygon);
        const std::vector<GdiRecord> lines = d.Of(GdiRecordKind::Polyline);
        if (c.pts.empty()) {
            EXPECT_TRUE(d.Records().empty()) << c.style << " " << c.size;
            continue;
        }
        ASSERT_EQ(polygons.size(), 1u);
        ASSERT_EQ(lines.size(), 1u);
        ASSERT_EQ(lines[0].points.size(), 5u);
        for (int i = 0; i < 5; ++i)
            EXPECT_TRUE(SamePoint(lines[0].points[i], 5 * c.pts[i].x, 5 * c.pts[i].y))
                << "direction " << c.direction << " style " << c.style << " size " << c.size << " point "
                << i;
        EXPECT_EQ(polygons[0].points.size(), 4u);
        EXPECT_EQ(polygons[0].brush.lbColor, 0u);
        // The open V keeps the axis pen; the other heads are outlined in black, one unit wide.
        if (c.style == 2) {
            EXPECT_EQ(lines[0].pen.lopnColor, 0x00FF00u);
            EXPECT_EQ(lines[0].pen.lopnWidth.x, 15);
        } else {
            EXPECT_EQ(lines[0].pen.lopnColor, 0u);
            EXPECT_EQ(lines[0].pen.lopnWidth.x, 1);
        }
        EXPECT_EQ(GetCurrentObject(d.dc, OBJ_PEN), (HGDIOBJ)(HPEN)axisPen);
        d.dc.SelectStockObject(BLACK_PEN);
    }
}

TEST(GraphPlane, AxisHeadsShortenTheAxes) {
    RecordingDC d;
    GraphAxis axis = Axis();
    axis.scaledisp = 0;
    axis.arrowedstyle = 1;
    axis.arrowedsize = 8;
    axis.logpen.lopnWidth = {2, 2};
    Foreground(d, axis, 200, 200);
    // Heads at the top and right ends; the lines stop two object units short of them.
    ASSERT_EQ(d.Of(GdiRecordKind::Polygon).size(), 2u);
    const std::vector<GdiRecord> lines = d.Of(GdiRecordKind::Line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(SamePoint(lines[0].points[0], 500, 10));
    EXPECT_TRUE(SamePoint(lines[0].points[1], 500, 1000));
    EXPECT_TRUE(SamePoint(lines[1].points[0], 0, 500));
    EXPECT_TRUE(SamePoint(lines[1].points[1], 990, 500));
}

TEST(GraphPlane, FrameForRegionTracing) {
    RecordingDC d;
    GraphAxis axis = Axis();
    d.dc.SetBkMode(TRANSPARENT);
    CGraphRenderer().DrawFrame(&d.dc, 0, 0, 200, 200, 1, &axis, FALSE);
    ASSERT_EQ(d.Of(GdiRecordKind::FillRect).size(), 1u);
    const RECT p = d.Of(GdiRecordKind::FillRect)[0].rect;
    EXPECT_TRUE(p.left == 0 && p.top == 0 && p.right == 1000 && p.bottom == 1000);
    // The inset rectangle, side by side and closed, then the x = 0 and y = 0 lines.
    const std::vector<GdiRecord> lines = d.Of(GdiRecordKind::Line);
    ASSERT_EQ(lines.size(), 6u);
    const POINT want[5] = {{5, 5}, {995, 5}, {995, 995}, {5, 995}, {5, 5}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(SamePoint(lines[i].points[0], want[i].x, want[i].y)) << i;
        EXPECT_TRUE(SamePoint(lines[i].points[1], want[i + 1].x, want[i + 1].y)) << i;
        EXPECT_EQ(lines[i].pen.lopnWidth.x, 0);
        EXPECT_EQ(lines[i].bkMode, OPAQUE);
    }
    EXPECT_TRUE(SamePoint(lines[4].points[0], 500, 0) && SamePoint(lines[4].points[1], 500, 1000));
    EXPECT_TRUE(SamePoint(lines[5].points[0], 0, 500) && SamePoint(lines[5].points[1], 1000, 500));
    EXPECT_EQ(d.dc.GetBkMode(), TRANSPARENT);

    // The axis lines go where x = 0 and y = 0 fall, in the area or not.
    RecordingDC off;
    GraphAxis away = Axis(1, 10, 1, 10);
    CGraphRenderer().DrawFrame(&off.dc, 0, 0, 90, 90, 1, &away, FALSE);
    const std::vector<GdiRecord> outside = off.Of(GdiRecordKind::Line);
    ASSERT_EQ(outside.size(), 6u);
    // Rounding adds a half and cuts toward zero, also for a negative place: -50 becomes -49.
    EXPECT_EQ(outside[4].points[0].x, -49);
    EXPECT_EQ(outside[5].points[0].y, 500);
}

TEST(GraphPlane, MapsSeedsToObjectUnits) {
    CGraphRenderer r;
    GraphAxis axis = Axis();
    GraphPaint seed;
    InitGraphPaint(seed);
    seed.posx = 1, seed.posy = 1;
    EXPECT_EQ(r.MapGraphPoint(nullptr, 10, 10, 210, 210, &axis, &seed, FALSE), CPoint(130, 90));
    GraphAxis wide = Axis(-10, 10);
    seed.posx = 2;
    EXPECT_EQ(r.MapGraphPoint(nullptr, 0, 0, 400, 300, &wide, &seed, TRUE), CPoint(240, 80));
    EXPECT_EQ(r.MapGraphPoint(nullptr, 0, 0, 400, 300, &wide, &seed, FALSE), CPoint(240, 120));
}

TEST(GraphPlane, ARangeWithEqualEndsDrawsItsWhiteBackgroundOnly) {
    for (const GraphAxis& flat : {Axis(3, 3), Axis(-5, 5, 2, 2)}) {
        GraphAxis axis = flat;
        RecordingDC d;
        CGraphRenderer r;
        r.DrawAxes(&d.dc, 10, 20, 110, 120, 1, &axis, FALSE, TRUE);
        ASSERT_EQ(d.Records().size(), 1u);
        EXPECT_EQ(d.Records()[0].kind, GdiRecordKind::FillRect);
        EXPECT_TRUE(d.Records()[0].rect.left == 50 && d.Records()[0].rect.bottom == 600);
        d.Clear();
        r.DrawAxes(&d.dc, 10, 20, 110, 120, 1, &axis, TRUE, FALSE);
        r.DrawFrame(&d.dc, 10, 20, 110, 120, 1, &axis, FALSE);
        const GraphItem item = Explicit("x");
        r.DrawGraph(&d.dc, 10, 20, 110, 120, 1, &axis, &item, FALSE, FALSE);
        EXPECT_TRUE(d.Records().empty());
        GraphPaint seed;
        InitGraphPaint(seed);
        seed.posx = 1;
        EXPECT_EQ(r.MapGraphPoint(nullptr, 10, 20, 110, 120, &axis, &seed, FALSE), CPoint(10, 20));
    }
}

} // namespace
