// Pictures of the tools at work, taken from the view's window: the rubber band, three figures
// selected with their handles, a handle drag under way and a polygon under construction.
#include "tests/figure_editor/tools/ToolViewFixture.h"

namespace {

class ToolPictures : public ToolView {
protected:
    void SetUp() override {
        ToolView::SetUp();
        m_a = AddBox(kGroupPolygons, 2, CRect(40, 40, 140, 100));
        m_b = AddBox(kGroupCurves, 1, CRect(200, 60, 280, 140));
        m_c = AddBox(kGroupPolygons, 6, CRect(320, 40, 420, 130));
        for (CDrawObj* p : {m_a, m_b, m_c}) p->m_bPen = TRUE, p->m_logpen.lopnWidth.x = 1;
    }
    // The number of pixels of the colour inside the rectangle of the picture.
    static int Count(const QImage& image, const QRect& r, QRgb colour) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
        return n;
    }
    CDrawObj* m_a = nullptr;
    CDrawObj* m_b = nullptr;
    CDrawObj* m_c = nullptr;
};

} // namespace

TEST_F(ToolPictures, TheRubberBandWhileItIsDrawn) {
    Press(CPoint(20, 200));
    Move(CPoint(150, 260));
    Move(CPoint(300, 330));
    const QImage shot = Shot();
    SaveShot(shot, "tools_rubber_band");
    // Its dotted outline along the band's top edge, nothing of it below the band.
    EXPECT_GT(Count(shot, QRect(30, 200, 260, 1), qRgb(0, 0, 0)), 40);
    EXPECT_EQ(Count(shot, QRect(30, 340, 260, 1), qRgb(0, 0, 0)), 0);
    Release(CPoint(300, 330));
    // Gone with the release.
    EXPECT_EQ(Count(Shot(), QRect(30, 200, 260, 1), qRgb(0, 0, 0)), 0);
}

TEST_F(ToolPictures, ThreeFiguresSelectedWithTheirHandles) {
    const QImage none = Shot();
    Drag(CPoint(20, 20), CPoint(440, 160));
    ASSERT_EQ(Selection().GetCount(), 3);
    const QImage shot = Shot();
    SaveShot(shot, "tools_three_selected");
    // The handles change the pixels at each box's corners.
    for (CDrawObj* p : {m_a, m_b, m_c}) {
        const QRect corner(p->m_position.right - 3, p->m_position.bottom - 3, 7, 7);
        int changed = 0;
        for (int y = corner.top(); y <= corner.bottom(); ++y)
            for (int x = corner.left(); x <= corner.right(); ++x)
                changed += shot.pixel(x, y) != none.pixel(x, y);
        EXPECT_GT(changed, 4) << p->m_position.left;
    }
}

TEST_F(ToolPictures, AHandleDragUnderWay) {
    Click(CPoint(90, 70));
    Press(CPoint(140, 100));
    Move(CPoint(170, 130));
    Move(CPoint(190, 170));
    const QImage shot = Shot();
    SaveShot(shot, "tools_handle_drag");
    EXPECT_EQ(m_a->m_ptBottomRight, CPoint(190, 170));
    Release(CPoint(190, 170));
}

TEST_F(ToolPictures, APolygonUnderConstruction) {
    m_view->SetTool(kShapePolygon);
    Click(CPoint(60, 200));
    Move(CPoint(200, 220));
    Click(CPoint(200, 220));
    Move(CPoint(240, 330));
    Click(CPoint(240, 330));
    Move(CPoint(100, 360));
    const QImage shot = Shot();
    SaveShot(shot, "tools_polygon_under_way");
    CDrawObj* poly = Figure(3);
    ASSERT_EQ(poly->m_nPoints, 4);
    EXPECT_EQ(poly->m_points[3], CPoint(100, 360));
}
