// Where a figure's handles lie, which cursor each shows, and how a selected figure draws them:
// inverted squares on the box handles, green squares on the over-handles, the centre mark.
#include "tests/figure_editor/objects/EditTestUtil.h"

#include <QImage>

#include "figure_editor/objects/ScaleBy5.h"
#include "platform/afxwin/Icon.h"
#include "platform/afxwin/WinApp.h"
#include "platform/gdi/FixedDevice.h"
#include "platform/gdi/Gdi.h"

#include <vector>

using namespace edit_test;

namespace {

// Builds figures with MakeBox and MakeLine, sets their corners and fields by hand, and checks what
// the handle methods answer and draw. Positions and cursors are asked for directly, in object
// units. Drawing goes to a fixed-metrics device context whose records are read back, in units five
// times finer. The last test draws through a zoomed mapping and samples pixels instead. Handles 1
// to 8 run clockwise from the top-left corner; 9 to 13 are over-handles, handle h using entry h -
// 9 of m_overLen and m_overSrc.
TEST(Handles, PositionsOfTheBoxHandlesAndOfNumbersOutside) {
    auto o = MakeBox(kGroupPolygons, 4, 0, 0, 5, 5);
    // Half of the odd side 5 is cut to 2 and counted from the corner that comes first clockwise,
    // so handle 2 lies at 0 + 2 = 2 but handle 6 at 5 - 2 = 3.
    const CPoint expected[] = {{0, 0}, {0, 0}, {2, 0}, {5, 0}, {5, 2}, {5, 5}, {3, 5}, {0, 5}, {0, 3}};
    for (int h = 0; h <= 8; ++h) EXPECT_EQ(o->GetHandle(h), expected[h]) << h;
    EXPECT_EQ(o->GetHandle(14), CPoint(0, 0));
    EXPECT_EQ(o->GetHandle(-3), CPoint(0, 0));

    // A sheared box: the middles of its slanted sides.
    auto s = MakeBox(kGroupPolygons, 3, 0, 0, 100, 40);
    s->m_ptTopLeft = CPoint(20, 0);
    s->m_ptTopRight = CPoint(121, 0);
    EXPECT_EQ(s->GetHandle(2), CPoint(70, 0));
    EXPECT_EQ(s->GetHandle(8), CPoint(10, 20));
    // The exact middle is 110.5. Counted from the top-right corner it is 121 + (100 - 121) / 2 =
    // 121 - 10 = 111, while the top side's 70.5 becomes 70.
    EXPECT_EQ(s->GetHandle(4), CPoint(111, 20));
    // The last argument is the half size: (111, 20) less and plus 3 on both axes.
    EXPECT_EQ(s->GetHandleRect(4, nullptr, 3), CRect(108, 17, 114, 23));
}

TEST(Handles, OverHandlesScaleWithTheBoxTheyWereStoredAgainst) {
    auto o = MakeBox(kGroupPolygons, 6, 10, 10, 110, 60);
    // m_overLen is an offset from the top-left corner and m_overSrc the box size it was measured
    // against. The box is 100 x 50 here as well, so handle 9 is simply (10 + 50, 10 + 20).
    o->m_overLen[0] = CSize(50, 20);
    o->m_overSrc[0] = CSize(100, 50);
    o->m_overLen[2] = CSize(50, 40);
    o->m_overSrc[2] = CSize(0, 0); // never stored: the corner
    EXPECT_EQ(o->GetHandle(9), CPoint(60, 30));
    EXPECT_EQ(o->GetHandle(11), CPoint(10, 10));
    // Widened to 300 x 100: the point keeps its place relative to the box.
    o->MoveTo(CPoint(10, 10), CPoint(310, 10), CPoint(10, 110), CPoint(310, 110), nullptr);
    // 50 * 300 / 100 = 150 across and 20 * 100 / 50 = 40 down, each added to the corner at 10.
    EXPECT_EQ(o->GetHandle(9), CPoint(160, 50));
    EXPECT_EQ(o->GetOverHandlePoint(1), CPoint(160, 50));
    // Another number than 2..5 is over-handle 1; the second argument is ignored.
    EXPECT_EQ(o->GetOverHandlePoint(7, nullptr), CPoint(160, 50));
    // An offset may be negative, which puts the over-handle outside the box: 10 - 30 = -20.
    o->m_overLen[4] = CSize(-30, 10);
    o->m_overSrc[4] = CSize(300, 100);
    EXPECT_EQ(o->GetHandle(13), CPoint(-20, 20));
}

TEST(Handles, ALinesHandleTwoIsItsBottomRightAndItsEndsAreNamedByTheEndHandle) {
    auto line = MakeLine(0, 0, 40, 30);
    EXPECT_EQ(line->GetHandleCount(), 2);
    EXPECT_EQ(line->GetHandle(2), CPoint(40, 30));
    EXPECT_EQ(line->GetHandleCursor(2), line->GetHandleCursor(5));
    struct Case {
        int end, handle, result;
    };
    // The end handle decides which corner a number means: 2 gives 5 when the line ends at 5, but 7
    // when it ends at 7. Number 9 comes back unchanged, and so does 2 when the end is 0, which is
    // no corner.
    const Case cases[] = {{5, 1, 1}, {5, 2, 5}, {1, 7, 5}, {3, 1, 3}, {7, 2, 7}, {7, 9, 9}, {0, 2, 2}};
    for (const Case& c : cases) {
        line->m_nEdHandle = c.end;
        EXPECT_EQ(line->GetLineEndHandle(c.handle), c.result) << c.end << "/" << c.handle;
    }
    // The renaming is for lines: a rectangle with the same end handle keeps handle 2 at the middle
    // of its top side.
    auto rect = MakeBox(kGroupPolygons, 2, 0, 0, 10, 10);
    rect->m_nEdHandle = 5;
    EXPECT_EQ(rect->GetLineEndHandle(2), 2);
    EXPECT_EQ(rect->GetHandle(2), CPoint(5, 0));
}

TEST(Handles, CursorsByHandleAndBoxShape) {
    // Comparing handles works because loading a system cursor again gives the same shared handle.
    const HCURSOR ns = LoadCursorA(nullptr, IDC_SIZENS), we = LoadCursorA(nullptr, IDC_SIZEWE),
                  nwse = LoadCursorA(nullptr, IDC_SIZENWSE), nesw = LoadCursorA(nullptr, IDC_SIZENESW),
                  all = LoadCursorA(nullptr, IDC_SIZEALL), arrow = LoadCursorA(nullptr, IDC_ARROW);
    struct Case {
        CRect box;
        HCURSOR cursors[10]; // handles 0..9
    };
    // In a box one unit wide or high the diagonals lose their meaning, so the corners take the
    // cursor of the long direction. The third box has its bottom one unit above its top and still
    // counts as flat.
    const Case cases[] = {
        {{0, 0, 50, 40}, {all, nwse, ns, nesw, we, nwse, ns, nesw, we, all}},
        {{10, 0, 11, 40}, {all, ns, ns, ns, we, ns, ns, ns, we, all}}, // no width (one unit)
        {{0, 5, 50, 4}, {all, we, ns, we, we, we, ns, we, we, all}},   // no height
    };
    for (const Case& c : cases) {
        auto o = MakeBox(kGroupPolygons, 2, c.box.left, c.box.top, c.box.right, c.box.bottom);
        for (int h = 0; h <= 9; ++h) EXPECT_EQ(o->GetHandleCursor(h), c.cursors[h]) << c.box << " " << h;
        // Turning the figure changes the over-handle's cursor to the arrow, while the box handle
        // keeps its own.
        o->m_nRotate = 30;
        EXPECT_EQ(o->GetHandleCursor(9), arrow);
        EXPECT_EQ(o->GetHandleCursor(1), c.cursors[1]);
    }
}

// The handle squares drawn, as (rop, left, top) in device units.
struct Square {
    DWORD rop;
    LONG x, y;
    bool operator==(const Square& o) const { return rop == o.rop && x == o.x && y == o.y; }
};
// Lets a failed comparison print the squares in readable form.
std::ostream& operator<<(std::ostream& os, const Square& s) {
    return os << (s.rop == DSTINVERT ? "invert" : "brush") << " at " << s.x << "," << s.y;
}

// Collects the squares in drawing order, so comparing the vectors checks the order too. The
// records are copied out before the context is deleted, and Detach gives the handle back so that
// DeleteDC is the call that releases it.
std::vector<Square> DrawnSquares(CDrawObj& o, int nState = 1) {
    HDC hdc = CreateFixedMetricsDC();
    CDC dc;
    dc.Attach(hdc);
    o.DrawHandles(&dc, nState);
    std::vector<Square> out;
    for (const GdiRecord& r : GetDCRecords(hdc)) {
        if (r.kind != GdiRecordKind::PatBlt) continue;
        // A square is 7 object units wide, 35 after scaling by 5.
        EXPECT_EQ(r.rect.right - r.rect.left, 35);
        EXPECT_EQ(r.rect.bottom - r.rect.top, 35);
        if (r.rop == PATCOPY) {
            EXPECT_EQ(r.brush.lbColor, RGB(128, 255, 128));
        }
        out.push_back(Square{r.rop, r.rect.left, r.rect.top});
    }
    dc.Detach();
    DeleteDC(hdc);
    return out;
}

Square Inv(int x, int y) {
    // The handle's scaled point less half of 35, cut to 17: Inv(10, 20) starts at (33, 83).
    return Square{DSTINVERT, x * 5 - 17, y * 5 - 17};
}
Square Green(int x, int y) {
    return Square{PATCOPY, x * 5 - 17, y * 5 - 17};
}

TEST(DrawHandles, BoxHandlesInvertedOverHandlesGreen) {
    auto rect = MakeBox(kGroupPolygons, 2, 10, 20, 110, 90);
    EXPECT_EQ(DrawnSquares(*rect),
              (std::vector<Square>{Inv(10, 20), Inv(60, 20), Inv(110, 20), Inv(110, 55), Inv(110, 90),
                                   Inv(60, 90), Inv(10, 90), Inv(10, 55)}));
    // Only states 1 and 2 draw squares; 0 and 3 leave the context untouched by them.
    EXPECT_TRUE(DrawnSquares(*rect, 0).empty());
    EXPECT_TRUE(DrawnSquares(*rect, 3).empty());
    EXPECT_EQ(DrawnSquares(*rect, 2).size(), 8u);
    // A fixed aspect of 1 shows the corners only.
    rect->m_dAspect = 1.0;
    EXPECT_EQ(DrawnSquares(*rect),
              (std::vector<Square>{Inv(10, 20), Inv(110, 20), Inv(110, 90), Inv(10, 90)}));

    // A sector's two arc ends; one still on the corner is hidden, and all are while it is turned.
    auto sector = MakeBox(kGroupCurves, 3, 0, 0, 100, 100);
    // The aspect leaves four corner squares, and over-handle 1 adds a fifth. Over-handle 2 still
    // has a zero offset, so it sits on the corner and is skipped.
    sector->m_dAspect = 1.0;
    sector->m_overLen[0] = CSize(100, 50);
    sector->m_overSrc[0] = CSize(100, 100);
    std::vector<Square> drawn = DrawnSquares(*sector);
    // Stops the test here if the count is off, as the next line indexes the fifth square.
    ASSERT_EQ(drawn.size(), 5u);
    EXPECT_EQ(drawn[4], Green(100, 50));
    sector->m_overLen[1] = CSize(50, 0);
    sector->m_overSrc[1] = CSize(100, 100);
    EXPECT_EQ(DrawnSquares(*sector).size(), 6u);
    sector->m_nRotate = 10;
    EXPECT_EQ(DrawnSquares(*sector).size(), 4u);

    // An elliptic arc by method 2 shows an over-handle on the corner; by method 1 it does not.
    auto arc = MakeBox(kGroupCurves, 6, 0, 0, 100, 60, 2);
    // Eight box handles and three over-handles, all with zero offsets, and yet all eleven are
    // drawn.
    EXPECT_EQ(arc->GetHandleCount(), 11);
    EXPECT_EQ(DrawnSquares(*arc).size(), 11u);
    arc->m_nHowto = 1;
    EXPECT_EQ(DrawnSquares(*arc).size(), 8u);
}

TEST(DrawHandles, ALineShowsItsTwoEndsLevelledWhenAUnitOff) {
    // The end takes the start's coordinate: the end's y of 1 becomes 0 here. With start and end
    // swapped below, the top-left point moves to 1 instead, but its square is still drawn first.
    auto line = MakeLine(0, 0, 100, 1);
    EXPECT_EQ(DrawnSquares(*line), (std::vector<Square>{Inv(0, 0), Inv(100, 0)}));
    line->m_nEdHandle = 1; // the start lies at the bottom-right: the top-left end moves
    line->m_nStHandle = 5;
    EXPECT_EQ(DrawnSquares(*line), (std::vector<Square>{Inv(0, 1), Inv(100, 1)}));
    auto steep = MakeLine(10, 0, 11, 80);
    EXPECT_EQ(DrawnSquares(*steep), (std::vector<Square>{Inv(10, 0), Inv(10, 80)}));

    // Two lines add the crossing point and the second line's point, unless still on the corner.
    auto two = MakeLine(0, 0, 100, 50, 3);
    // The second over-handle keeps its zero offset and gives no square.
    two->m_overLen[0] = CSize(40, 20);
    two->m_overSrc[0] = CSize(100, 50);
    EXPECT_EQ(DrawnSquares(*two), (std::vector<Square>{Inv(0, 0), Inv(100, 50), Green(40, 20)}));
}

TEST(DrawCenterMark, AFilledDotAtTheBoxCentreForTheKindsThatHaveOne) {
    struct Kind {
        int group, subkind;
        bool mark;
    };
    const Kind kinds[] = {{kGroupLines, 1, true},     {kGroupLines, 6, false},    {kGroupCurves, 5, true},
                          {kGroupMarks, 1, false},    {kGroupPolygons, 1, true},  {kGroupPolygons, 5, false},
                          {kGroupPolygons, 6, false}, {kGroupPolygons, 8, false}, {kGroupTangents, 1, false},
                          {kGroupTangents, 2, false}, {kGroupTangents, 3, true},  {kGroupFlowchart, 9, true},
                          {kGroupSolids, 1, false},   {kGroupText, 1, false}};
    for (const Kind& k : kinds) {
        // Odd sides and a negative left edge test the rounding: (-11 + 20) / 2 = 4.5 gives 4, and
        // 41 / 2 gives 20. Scaled by 5 that is (20, 100), with the dot reaching 5 units each way.
        auto o = MakeBox(k.group, k.subkind, -11, 0, 20, 41);
        HDC hdc = CreateFixedMetricsDC();
        CDC dc;
        dc.Attach(hdc);
        o->DrawCenterMark(&dc, RGB(255, 0, 0));
        const auto& records = GetDCRecords(hdc);
        // One record proves that nothing but the dot is drawn, and the assertion guards the
        // indexing below.
        ASSERT_EQ(records.size(), k.mark ? 1u : 0u) << k.group << "/" << k.subkind;
        if (k.mark) {
            EXPECT_EQ(records[0].kind, GdiRecordKind::Ellipse);
            // The centre (4, 20), truncated toward zero.
            EXPECT_EQ(CRect(records[0].rect), CRect(15, 95, 25, 105));
            EXPECT_EQ(records[0].brush.lbColor, RGB(255, 0, 0));
            EXPECT_EQ(records[0].pen.lopnColor, RGB(255, 0, 0));
        }
        dc.Detach();
        DeleteDC(hdc);
    }
}

TEST(DrawHandles, PictureOfASelectedSector) {
    // A sector of a 40-unit circle at 200 %, its arc from the right to the top.
    const int zoom = 200;
    const int w = 2 * 100, h = 2 * 100;
    HDC hdc = CreateFixedMetricsDC(96, w, h);
    CDC dc;
    dc.Attach(hdc);
    dc.SetMapMode(MM_ANISOTROPIC);
    // 480 logical units cover 192 pixels at 200 %, so an object unit, 5 logical units, is 2
    // pixels. Handle 1 at (20, 20) thus lands on pixel (40, 40).
    dc.SetWindowExt(480, 480);
    dc.SetViewportExt(96 * zoom / 100, 96 * zoom / 100);
    auto sector = MakeBox(kGroupCurves, 3, 20, 20, 80, 80);
    sector->m_dAspect = 1.0;
    sector->m_overLen[0] = CSize(60, 30);
    sector->m_overSrc[0] = CSize(60, 60);
    sector->m_overLen[1] = CSize(30, 0);
    sector->m_overSrc[1] = CSize(60, 60);
    CBrush fill(RGB(200, 220, 255));
    CBrush* old = dc.SelectObject(&fill);
    CRect box = sector->m_position;
    CPoint a = sector->GetOverHandlePoint(1), b = sector->GetOverHandlePoint(2);
    ScaleRectBy5(box);
    ScalePointBy5(a);
    ScalePointBy5(b);
    // The figure goes first because the box handles invert what is already there; the centre mark
    // goes last so that its red stays on top.
    dc.Pie(box.left, box.top, box.right, box.bottom, a.x, a.y, b.x, b.y);
    dc.SelectObject(old);
    sector->DrawHandles(&dc, 1);
    sector->DrawCenterMark(&dc, RGB(255, 0, 0));

    // The image belongs to the context, so it is sampled and saved before DeleteDC. The masks
    // below drop the alpha byte.
    const QImage& img = *GetDCImage(hdc);
    // Handle 1 at (20, 20): an inverted square on white is black; the over-handle at (80, 50) green.
    EXPECT_EQ(img.pixelColor(40, 40).rgb() & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(img.pixelColor(160, 100).rgb() & 0xFFFFFF, 0x80FF80u);
    EXPECT_EQ(img.pixelColor(100, 100).rgb() & 0xFFFFFF, 0xFF0000u);
    EXPECT_TRUE(img.save("figure_handles.png"));
    dc.Detach();
    DeleteDC(hdc);
}

} // namespace
