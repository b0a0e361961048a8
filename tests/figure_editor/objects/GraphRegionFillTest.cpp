// The graph region fill: which outline each request fills, with which pen, brush and background
// mode, how the outlines are kept between paints, and a picture of a graph figure with fills at
// 100 % and 200 % (<build>/tests/figure_editor/graphs/graph_figure_zoom100.png, ..._zoom200.png).
#include "tests/figure_editor/graphs/GraphTestUtil.h"
#include "tests/figure_editor/objects/GraphFigurePaint.h"

#include <QDir>
#include <QImage>

#include <algorithm>
#include <climits>

using namespace graph_figure;
using graph_test::RecordingDC;

namespace {

std::vector<GdiRecord> Fill(CDrawRect& fig) {
    RecordingDC d;
    d.dc.SetBkMode(TRANSPARENT);
    fig.FillGraphRegions(&d.dc, fig.m_position, 1);
    EXPECT_EQ(d.dc.GetBkMode(), TRANSPARENT);
    return d.Of(GdiRecordKind::Polygon);
}

bool SamePoints(const std::vector<POINT>& a, const std::vector<POINT>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const POINT& p, const POINT& q) { return p.x == q.x && p.y == q.y; });
}

RECT Bounds(const GdiRecord& r) {
    RECT b{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (const POINT& p : r.points) {
        b.left = std::min(b.left, p.x), b.top = std::min(b.top, p.y);
        b.right = std::max(b.right, p.x), b.bottom = std::max(b.bottom, p.y);
    }
    return b;
}

TEST(GraphRegionFill, ASolidFillCoversItsQuadrantWithItsOwnOutline) {
    auto fig = MakeGraphFigure(CRect(10, 10, 210, 210));
    SetFill(*fig, 0, 1, 1, BS_SOLID, 0x0000FF);
    const std::vector<GdiRecord> polygons = Fill(*fig);
    ASSERT_EQ(polygons.size(), 1u);
    const GdiRecord& p = polygons[0];
    // In the 1000 x 1000 mask the seed (1, 1) falls on (600, 400); the scan right stops before
    // the inset frame at 995. Every point is moved by the box times five.
    EXPECT_TRUE(graph_test::SamePoint(p.points[0], 994 + 50, 400 + 50));
    const RECT b = Bounds(p);
    EXPECT_EQ(b.left, 501 + 50);
    EXPECT_EQ(b.right, 994 + 50);
    EXPECT_EQ(b.top, 6 + 50);
    EXPECT_EQ(b.bottom, 499 + 50);
    EXPECT_NEAR((double)p.points.size(), 1972, 1);
    EXPECT_EQ(p.bkMode, OPAQUE);
    EXPECT_EQ(p.pen.lopnStyle, (UINT)PS_SOLID);
    EXPECT_EQ(p.pen.lopnWidth.x, 0);
    EXPECT_EQ(p.pen.lopnColor, 0x0000FFu);
    EXPECT_EQ(p.brush.lbStyle, (UINT)BS_SOLID);
    EXPECT_EQ(p.brush.lbColor, 0x0000FFu);
}

TEST(GraphRegionFill, AHatchShowsOnlyItsLines) {
    auto fig = MakeGraphFigure(CRect(10, 10, 210, 210));
    SetFill(*fig, 0, -1, -1, BS_HATCHED, 0x00FF00, HS_CROSS);
    const std::vector<GdiRecord> polygons = Fill(*fig);
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(polygons[0].bkMode, TRANSPARENT);
    EXPECT_EQ(polygons[0].pen.lopnStyle, (UINT)PS_NULL);
    EXPECT_EQ(polygons[0].brush.lbStyle, (UINT)BS_HATCHED);
    EXPECT_EQ(polygons[0].brush.lbHatch, (ULONG)HS_CROSS);
    const RECT b = Bounds(polygons[0]);
    EXPECT_EQ(b.left, 6 + 50);
    EXPECT_EQ(b.bottom, 994 + 50);
}

TEST(GraphRegionFill, RequestsAreTracedInTheSameUntouchedMask) {
    auto fig = MakeGraphFigure(CRect(10, 10, 210, 210));
    SetFill(*fig, 0, 1, 1, BS_SOLID, 0x0000FF);
    SetFill(*fig, 1, 2, 3, BS_SOLID, 0xFF0000);   // the same region: filled again over the first
    fig->m_graphPaint[2].grppaint = 0;            // kept, not filled
    SetFill(*fig, 3, -2, 2, BS_SOLID, 0x00FF00);  // still filled
    SetFill(*fig, 4, 50, 50, BS_SOLID, 0x00FF00); // off the mask
    SetFill(*fig, 5, -5, 0, BS_SOLID, 0x00FF00);  // on the border: no region
    fig->m_graphPaint[6].grppaint = kGraphPaintEnd;
    SetFill(*fig, 7, -1, -1, BS_SOLID, 0x00FF00); // after the end
    const std::vector<GdiRecord> polygons = Fill(*fig);
    ASSERT_EQ(polygons.size(), 3u);
    EXPECT_EQ(polygons[0].points.size(), polygons[1].points.size());
    EXPECT_EQ(polygons[0].brush.lbColor, 0x0000FFu);
    EXPECT_EQ(polygons[1].brush.lbColor, 0xFF0000u);
    EXPECT_EQ(polygons[2].brush.lbColor, 0x00FF00u);
    EXPECT_LT(Bounds(polygons[2]).right, 500 + 50);
}

TEST(GraphRegionFill, OnlyShownCurvesBoundRegions) {
    auto fig = MakeGraphFigure(CRect(10, 10, 210, 210));
    SetGraph(*fig, 0, kGraphExplicit, "x");
    SetFill(*fig, 0, 1, 3, BS_SOLID, 0x0000FF);
    std::vector<GdiRecord> polygons = Fill(*fig);
    ASSERT_EQ(polygons.size(), 1u);
    // Above y = x in the first quadrant: the triangle leaves out the quadrant's corner at (5, 0).
    const auto hasCorner = [](const GdiRecord& r) {
        return std::any_of(r.points.begin(), r.points.end(),
                           [](const POINT& p) { return p.x == 994 + 50 && p.y == 499 + 50; });
    };
    EXPECT_FALSE(hasCorner(polygons[0]));

    fig->m_graphItem[0].grpdisp = 0;
    polygons = Fill(*fig);
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_TRUE(hasCorner(polygons[0]));
    EXPECT_NEAR((double)polygons[0].points.size(), 1972, 1);
    // A graph after an unused one is not drawn either.
    fig->m_graphItem[0].mode = kGraphUnused;
    SetGraph(*fig, 1, kGraphExplicit, "x");
    EXPECT_NEAR((double)Fill(*fig)[0].points.size(), 1972, 1);
}

TEST(GraphRegionFill, ALargeRegionFillsWhole) {
    // A plane from 1 to 10 both ways in a tall box: the one region is the inset plot area,
    // 89 x 9989 pixels, whose border of 20152 pixels is longer than the first try's 16000.
    auto fig = MakeGraphFigure(CRect(0, 0, 20, 2000));
    fig->m_graphAxis.minx = fig->m_graphAxis.miny = 1;
    fig->m_graphAxis.maxx = fig->m_graphAxis.maxy = 10;
    SetFill(*fig, 0, 5, 5, BS_SOLID, 0x0000FF);
    const std::vector<GdiRecord> polygons = Fill(*fig);
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_NEAR((double)polygons[0].points.size(), 20152, 1);
    const RECT b = Bounds(polygons[0]);
    EXPECT_TRUE(b.left == 6 && b.right == 94 && b.top == 6 && b.bottom == 9994);
}

TEST(GraphRegionFill, KeepsItsOutlinesWhileTheyStillHold) {
    auto fig = MakeGraphFigure(CRect(10, 10, 210, 210));
    SetGraph(*fig, 0, kGraphExplicit, "x^2");
    SetFill(*fig, 0, 1, 3, BS_SOLID, 0x0000FF);
    const std::vector<POINT> first = Fill(*fig)[0].points;
    EXPECT_TRUE(SamePoints(Fill(*fig)[0].points, first));
    // A moved figure of the same size fills the same outline at its new place.
    fig->m_position.OffsetRect(100, -3);
    std::vector<POINT> moved = Fill(*fig)[0].points;
    ASSERT_EQ(moved.size(), first.size());
    for (size_t i = 0; i < moved.size(); ++i)
        EXPECT_TRUE(moved[i].x == first[i].x + 500 && moved[i].y == first[i].y - 15);
    // A changed seed, curve or size is traced again.
    fig->m_graphPaint[0].posy = -3;
    EXPECT_NE(Fill(*fig)[0].points.size(), first.size());
    fig->m_graphPaint[0].posy = 3;
    EXPECT_EQ(Fill(*fig)[0].points.size(), first.size());
    SetGraph(*fig, 0, kGraphExplicit, "x^3");
    EXPECT_NE(Fill(*fig)[0].points.size(), first.size());
    SetGraph(*fig, 0, kGraphExplicit, "x^2");
    fig->m_position.right += 40;
    EXPECT_NE(Fill(*fig)[0].points.size(), first.size());
}

TEST(GraphRegionFill, NothingToFill) {
    // No requests; a plane without scale; a box the mask cannot be made for; an empty box.
    auto none = MakeGraphFigure(CRect(10, 10, 210, 210));
    EXPECT_TRUE(Fill(*none).empty());
    auto flat = MakeGraphFigure(CRect(10, 10, 210, 210));
    flat->m_graphAxis.maxx = flat->m_graphAxis.minx;
    SetFill(*flat, 0, 1, 1, BS_SOLID, 0x0000FF);
    EXPECT_TRUE(Fill(*flat).empty());
    auto huge = MakeGraphFigure(CRect(0, 0, 7000, 100));
    SetFill(*huge, 0, 1, 1, BS_SOLID, 0x0000FF);
    EXPECT_TRUE(Fill(*huge).empty());
    auto empty = MakeGraphFigure(CRect(10, 10, 10, 10));
    SetFill(*empty, 0, 1, 1, BS_SOLID, 0x0000FF);
    EXPECT_TRUE(Fill(*empty).empty());
    // A brush no style makes is skipped.
    auto odd = MakeGraphFigure(CRect(10, 10, 210, 210));
    SetFill(*odd, 0, 1, 1, 77, 0x0000FF);
    EXPECT_TRUE(Fill(*odd).empty());
}

// The sample figure: y = x^2 and y = sin x, a solid fill under the sine and a hatched one
// between the sine and the x axis right of PI.
std::unique_ptr<CDrawRect> SampleFigure() {
    auto fig = MakeGraphFigure(CRect(20, 20, 320, 320));
    SetGraph(*fig, 0, kGraphExplicit, "x^2");
    SetGraph(*fig, 1, kGraphExplicit, "sin(x)");
    fig->m_graphItem[1].rgnlinetype = 5;
    SetFill(*fig, 0, 1.5, 0.5, BS_SOLID, RGB(160, 200, 255));
    SetFill(*fig, 1, 4, -0.3, BS_HATCHED, RGB(220, 0, 0), HS_DIAGCROSS);
    return fig;
}

TEST(GraphRegionFill, PicturesOfAGraphFigure) {
    const QString folder = QDir::current().absoluteFilePath("../graphs");
    QDir().mkpath(folder);
    for (int zoom : {100, 200}) {
        auto fig = SampleFigure();
        const int side = MulDiv(340, zoom, 100);
        FigureImage img(side, side, zoom);
        PaintGraph(&img.dc, *fig);
        const QImage* shot = GetDCImage(img.dc);
        ASSERT_NE(shot, nullptr);
        const QString path = folder + QString("/graph_figure_zoom%1.png").arg(zoom);
        ASSERT_TRUE(shot->save(path)) << path.toStdString();
        // The solid fill's colour lies under the sine near x = 1.5 (graph point (1.5, 0.5) at
        // 20 + 30 * 6.5, 20 + 30 * 4.5 object units), the hatch's red right of PI.
        const auto at = [&](double ox, double oy) {
            return shot->pixel(MulDiv((int)ox, zoom, 100), MulDiv((int)oy, zoom, 100)) & 0xFFFFFF;
        };
        EXPECT_EQ(at(20 + 30 * 6.5, 20 + 30 * 4.5), (QRgb)0xA0C8FF) << zoom;
        int red = 0;
        for (int y = 170; y < 200; ++y)
            for (int x = 20 + 30 * 9; x < 20 + 30 * 9 + 10; ++x) red += at(x, y) == 0xDC0000;
        EXPECT_GT(red, 0) << zoom;
    }
}

} // namespace
