// The outline tracer on small monochrome bitmaps drawn in the test.
#include "figure_editor/objects/FillTracer.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace {

// A white monochrome bitmap in a memory context, with a one-pixel black square frame when asked.
struct Mask {
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
    Mask(int w, int h) {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, w, h);
        old = dc.SelectObject(&bitmap);
        dc.PatBlt(0, 0, w, h, WHITENESS);
    }
    ~Mask() { dc.SelectObject(old); }
    void Frame(int from, int to) {
        for (int i = from; i <= to; ++i) {
            dc.SetPixel(i, from, 0);
            dc.SetPixel(i, to, 0);
            dc.SetPixel(from, i, 0);
            dc.SetPixel(to, i, 0);
        }
    }
};

TEST(FillTracer, TracesTheInnerBorderOfAClosedRegion) {
    Mask m(20, 20);
    m.Frame(2, 12);
    CFillTracer tracer(&m.dc, &m.bitmap);
    std::vector<CPoint> pts(16001);
    const int n = tracer.TraceOutline(5, 5, pts.data(), 16000);
    ASSERT_EQ(n, 32);
    EXPECT_EQ(pts[0], CPoint(11, 5));
    EXPECT_EQ(pts[32], pts[0]);
    // Every point is a white pixel next to the frame, and all 32 of the 9 x 9 border are there.
    std::set<std::pair<int, int>> seen;
    for (int i = 1; i <= n; ++i) {
        const CPoint p = pts[i];
        EXPECT_TRUE(p.x == 3 || p.x == 11 || p.y == 3 || p.y == 11) << p.x << "," << p.y;
        EXPECT_TRUE(p.x >= 3 && p.x <= 11 && p.y >= 3 && p.y <= 11);
        seen.insert({p.x, p.y});
    }
    EXPECT_EQ(seen.size(), 32u);

    // The limit cuts the outline; a seed on the frame has no region.
    EXPECT_EQ(tracer.TraceOutline(5, 5, pts.data(), 10), 9);
    EXPECT_EQ(tracer.TraceOutline(2, 5, pts.data(), 16000), 0);
    EXPECT_EQ(tracer.TraceOutline(12, 12, pts.data(), 16000), 0);
}

TEST(FillTracer, ARegionOpenToTheRightStartsFromTheLastPixelScanned) {
    Mask m(200, 20);
    CFillTracer tracer(&m.dc, &m.bitmap);
    std::vector<CPoint> pts(11, CPoint(-7, -7));
    const int n = tracer.TraceOutline(5, 5, pts.data(), 10);
    EXPECT_EQ(pts[0], CPoint(14, 5));
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 9);
    // A scan that runs off the bitmap starts from its last column.
    pts.assign(101, CPoint(-7, -7));
    tracer.TraceOutline(190, 5, pts.data(), 100);
    EXPECT_EQ(pts[0], CPoint(199, 5));
}

TEST(FillTracer, TheBitmapsEdgeBoundsARegionAndASeedOffItHasNone) {
    Mask m(20, 20);
    CFillTracer tracer(&m.dc, &m.bitmap);
    std::vector<CPoint> pts(1001);
    const int n = tracer.TraceOutline(5, 5, pts.data(), 1000);
    EXPECT_EQ(n, 76); // the 20 x 20 border
    EXPECT_EQ(pts[0], CPoint(19, 5));
    EXPECT_EQ(pts[n], pts[0]);
    for (const CPoint seed : {CPoint(-1, 5), CPoint(20, 5), CPoint(5, -1), CPoint(5, 20)}) {
        pts[0] = CPoint(-7, -7);
        EXPECT_EQ(tracer.TraceOutline(seed.x, seed.y, pts.data(), 1000), 0);
        EXPECT_EQ(pts[0], CPoint(-7, -7));
    }
    EXPECT_EQ(tracer.TraceOutline(5, 5, nullptr, 1000), 0);
    EXPECT_EQ(tracer.TraceOutline(5, 5, pts.data(), 0), 0);
}

TEST(FillTracer, AnEmptyBitmapTracesNothing) {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap none;
    CFillTracer tracer(&dc, &none);
    CPoint pts[11];
    EXPECT_EQ(tracer.TraceOutline(0, 0, pts, 10), 0);
}

} // namespace
