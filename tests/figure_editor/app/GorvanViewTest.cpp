// The figure view: object and device coordinates at the zooms, the screen's paint on the
// fixed-metrics device (paper, centre cross, grid, handles, triangle preview), printing at the
// 100 % size, the repaint policy, the selection, the position texts and the pictures of a page.
#include "figure_editor/app/GorvanDoc.h"
#include "figure_editor/app/GorvanGlobals.h"
#include "figure_editor/app/GorvanView.h"
#include "figure_editor/app/ToolState.h"
#include "figure_editor/app/frames/MainFrm.h"
#include "figure_editor/objects/DrawObj.h"
#include "figure_editor/objects/ShapeCodes.h"
#include "platform/gdi/FixedDevice.h"
#include "tests/figure_editor/app/SampleFigures.h"
#include "tests/figure_editor/objects/GraphFigurePaint.h"
#include "tests/platform/afxwin/AfxTestUtil.h"

#include <QImage>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

namespace {

// A view that counts its repaint requests.
class CCountingView : public CGorvanView {
public:
    // Counts the request and then passes it to the base class, so the view still handles it as
    // usual. A single-figure hint is expected to give a total of 1, so this call must not also
    // reach InvalidateClient.
    void InvalidateObject(CDrawObj* p) override {
        ++m_nObject;
        CGorvanView::InvalidateObject(p);
    }
    // Only counts: the base class is not called, so a full repaint request stops here and the
    // tests see nothing but the number.
    void InvalidateClient() override { ++m_nClient; }
    int Count() const { return m_nObject + m_nClient; }
    void Reset() { m_nObject = m_nClient = 0; }
    int m_nObject = 0;
    int m_nClient = 0;
};

// A fixed-metrics context that records what the view paints.
struct Recorder {
    // The constructor body attaches the context after hdc has been created, and the destructor
    // deletes it through dc. Use the records only while the Recorder lives; copy out whatever must
    // outlast it, as Lines does.
    explicit Recorder(int dpi = 96, int w = 0, int h = 0) : hdc(CreateFixedMetricsDC(dpi, w, h)) {
        dc.Attach(hdc);
    }
    ~Recorder() { dc.DeleteDC(); }
    const std::vector<GdiRecord>& records() const { return GetDCRecords(hdc); }
    // Returns copies of the straight lines drawn with one pen style, in drawing order. Tests tell
    // the grid, the centre cross and the paper frame apart by that style alone.
    std::vector<GdiRecord> Lines(int penStyle) const {
        std::vector<GdiRecord> out;
        for (const GdiRecord& r : records())
            if (r.kind == GdiRecordKind::Line && (int)r.pen.lopnStyle == penStyle) out.push_back(r);
        return out;
    }
    HDC hdc;
    CDC dc;
};

// ZoomPer and g_ToolState are globals shared by the whole test program, so the fixture resets them
// both before and after each test. A test may therefore change them and leave by a failed ASSERT
// without disturbing the next one.
class GorvanView : public AfxTest {
protected:
    void SetUp() override {
        AfxTest::SetUp();
        ZoomPer = 100;
        g_ToolState = CToolState();
        // The document is a member of the fixture and not a heap object, so it must not delete
        // itself when its last view is removed in TearDown.
        m_doc.m_bAutoDelete = FALSE;
        m_doc.SetEmbedded(TRUE);
        m_doc.InitPaperSize();
        m_doc.AddView(&m_view);
    }
    void TearDown() override {
        // The view is detached before the figures are deleted, so it receives no updates about
        // figures that are going away.
        m_doc.RemoveView(&m_view);
        m_doc.DeleteContents();
        ZoomPer = 100;
        g_ToolState = CToolState();
        AfxTest::TearDown();
    }
    // The default client area of 600 by 600 is larger than the 224-unit paper even at 200 %, where
    // the paper takes 448 pixels, so the surroundings of the paper are painted too.
    void Paint(Recorder& r, const CRect& client = CRect(0, 0, 600, 600)) { m_view.PaintScene(&r.dc, client); }

    CGorvanDoc m_doc;
    CCountingView m_view;
};

} // namespace

// Each case goes to device units and back. At 150 %, 101 becomes 151.5 and rounds to 152; on the
// way back 152 * 100 / 150 is 101.33, which rounds to 101 again.
TEST_F(GorvanView, ObjectAndDevicePointsConvertAtEachZoomWithMulDivRounding) {
    struct Case {
        int zoom;
        CPoint object, device, backFromDevice;
    } cases[] = {
        {100, CPoint(100, 50), CPoint(100, 50), CPoint(100, 50)},
        {150, CPoint(3, 101), CPoint(5, 152), CPoint(3, 101)}, // 4.5 and 151.5 round up
        {150, CPoint(-3, 7), CPoint(-5, 11), CPoint(-3, 7)},   // away from zero, as MulDiv does
        {200, CPoint(100, 50), CPoint(200, 100), CPoint(100, 50)},
        {200, CPoint(1, 0), CPoint(2, 0), CPoint(1, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        ZoomPer = c.zoom;
        CPoint p = c.object;
        CGorvanView::DocToDevice(&p);
        EXPECT_EQ(p, c.device);
        CGorvanView::DeviceToDoc(&p);
        EXPECT_EQ(p, c.backFromDevice);
        // Both corners are the same point, so the rectangle is empty; the check is that the
        // rectangle overload moves a corner exactly as the point overload does.
        CRect r(c.object, c.object);
        CGorvanView::DocToDevice(&r);
        EXPECT_EQ(r.TopLeft(), c.device);
    }
    ZoomPer = 150;
    CPoint odd(5, 3);
    CGorvanView::DeviceToDoc(&odd); // 3.33 and 2 down and up
    EXPECT_EQ(odd, CPoint(3, 2));
    // 254 mm are ten inches, which at 96 pixels per inch make 960 exactly, with no rounding
    // involved.
    EXPECT_EQ(CGorvanView::MmToPixels(254), 960);
}

// The corner at (100, 50) must be recorded at (zoom, zoom / 2) on the screen. On the printer 100 *
// 300 / 96 = 312.5 rounds to 313 and 50 * 300 / 96 = 156.25 rounds to 156. ZoomPer is still 200
// from the loop at that point, which shows that printing ignores it.
TEST_F(GorvanView, ACornerLiesAtTheZoomedPlaceOnScreenAndAtItsSizeOnPaper) {
    m_doc.Add(RectFigure(kGroupPolygons, 2, CRect(100, 50, 150, 80)));
    for (int zoom : {100, 200}) {
        SCOPED_TRACE(zoom);
        ZoomPer = zoom;
        Recorder r;
        Paint(r);
        bool found = false;
        for (const GdiRecord& g : r.records())
            for (const POINT& p : g.points) found = found || (p.x == zoom && p.y == zoom / 2);
        EXPECT_TRUE(found);
    }
    // On a 300-dpi printer the corner lies 100/96 and 50/96 inch in, whatever the zoom.
    Recorder printer(300);
    // No print job runs here, so the test sets the printing flag and the printer's device data
    // itself before it calls OnDraw.
    printer.dc.m_bPrinting = TRUE;
    SetDCDevice(printer.hdc, 300, 300, 2480, 3508, DT_RASPRINTER);
    m_view.OnDraw(&printer.dc);
    // Without any records the loop of EXPECT_NE checks below would pass without testing anything.
    ASSERT_FALSE(printer.records().empty());
    bool found = false;
    for (const GdiRecord& g : printer.records())
        for (const POINT& p : g.points) found = found || (p.x == 313 && p.y == 156);
    EXPECT_TRUE(found);
    // Nothing but the figures: no paper, grid, centre mark or preview.
    for (const GdiRecord& g : printer.records()) {
        EXPECT_NE(g.kind, GdiRecordKind::FillRect);
        EXPECT_NE(g.kind, GdiRecordKind::Ellipse);
        EXPECT_NE((int)g.pen.lopnStyle, PS_DOT);
        EXPECT_NE((int)g.pen.lopnStyle, PS_DASH);
    }
}

TEST_F(GorvanView, TheGridIsSolidBelowOneAndAHalfMillimetresAndDottedFromThere) {
    struct Case {
        int span;  // 0.1 mm
        int style; // of the grid lines
    } cases[] = {{10, PS_SOLID}, {20, PS_DOT}, {50, PS_DOT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.span);
        m_doc.SetGridSpan(c.span);
        Recorder r;
        Paint(r);
        // Collects the x of each vertical line that starts at the top edge, in the style expected
        // for this span. Horizontal lines fail the equal-x test, and the dashed centre cross fails
        // the style test.
        std::vector<int> xs;
        for (const GdiRecord& g : r.Lines(c.style))
            if (g.points[0].x == g.points[1].x && g.points[0].y == 0) xs.push_back(g.points[0].x);
        // The paper frame is solid too: keep the lines strictly inside the paper.
        xs.erase(std::remove_if(xs.begin(), xs.end(), [](int x) { return x <= 0 || x >= 224; }), xs.end());
        std::sort(xs.begin(), xs.end());
        // Sorted and without duplicates, the element at index i is the grid line number i + 1,
        // which the position check below relies on.
        xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
        ASSERT_GE(xs.size(), 2u);
        // Lines at s, 2s ... in 0.1 mm, 96 / 254 pixels each, short of the far edge.
        for (size_t i = 0; i < xs.size(); ++i)
            EXPECT_NEAR(xs[i], (double)(i + 1) * c.span * 96 / 254, 1.0) << i;
        // The next one would lie on the far edge or past it.
        EXPECT_GE((xs.size() + 1) * c.span * 96 / 254.0, 224 - 1.0);
    }
    // A span in dots: lines that many object units apart.
    m_doc.SetGridSpanDot(20);
    Recorder r;
    Paint(r);
    std::set<int> xs;
    for (const GdiRecord& g : r.Lines(PS_DOT))
        if (g.points[0].x == g.points[1].x) xs.insert(g.points[0].x);
    // At 100 % one object unit is one pixel, so the positions are exact and need no tolerance. The
    // next line would be at 240, outside the 224-unit paper.
    EXPECT_EQ(xs, (std::set<int>{20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 220}));
}

TEST_F(GorvanView, ThePaperFrameAndTheDashedCentreCross) {
    Recorder r;
    Paint(r);
    // The order matters to the checks below: the vertical arm is drawn first, at x = 112, then the
    // horizontal one at y = 112, both halfway across the 224-unit paper.
    const auto dashed = r.Lines(PS_DASH);
    ASSERT_EQ(dashed.size(), 2u);
    EXPECT_EQ(dashed[0].points[0].x, 112);
    EXPECT_EQ(dashed[0].points[1].y, 224);
    EXPECT_EQ(dashed[1].points[0].y, 112);
    EXPECT_EQ(dashed[1].points[1].x, 224);
    // Outside the paper its colour, the paper white.
    ASSERT_GE(r.records().size(), 2u);
    // The surroundings must be filled before the paper, as the first two records show; in the
    // reverse order the grey would cover the white.
    EXPECT_EQ(r.records()[0].kind, GdiRecordKind::FillRect);
    EXPECT_EQ(r.records()[0].brush.lbColor, 0x808080u);
    EXPECT_EQ(r.records()[1].brush.lbColor, 0xFFFFFFu);
    // No grid, no cross.
    m_view.m_bGrid = FALSE;
    Recorder bare;
    Paint(bare);
    EXPECT_TRUE(bare.Lines(PS_DASH).empty());
}

TEST_F(GorvanView, HandlesShowForTheSelectionOfTheActiveViewOnly) {
    CDrawObj* a = RectFigure(kGroupPolygons, 2, CRect(10, 10, 60, 40));
    CDrawObj* b = RectFigure(kGroupCurves, 1, CRect(80, 10, 120, 50));
    m_doc.Add(a);
    m_doc.Add(b);
    m_view.SelectFigure(a);
    // Paints the scene on a fresh recorder at each call and counts the records with the DSTINVERT
    // operation, which is how the handles are recognised. Nothing carries over from one count to
    // the next.
    auto inverted = [&] {
        Recorder r;
        Paint(r);
        return std::count_if(r.records().begin(), r.records().end(),
                             [](const GdiRecord& g) { return g.rop == DSTINVERT; });
    };
    EXPECT_EQ(inverted(), 0); // not active
    // The figure was selected while the view was inactive. Activation alone makes its handles
    // appear, so the selection is kept independently of the active state.
    m_view.OnActivateView(TRUE, &m_view, nullptr);
    EXPECT_TRUE(m_view.m_bActive);
    const auto one = inverted();
    EXPECT_GE(one, 8);
    // TRUE adds to the selection instead of replacing it, so the handles of both figures must now
    // be counted.
    m_view.SelectFigure(b, TRUE);
    EXPECT_GT(inverted(), one);
    m_view.OnActivateView(FALSE, nullptr, &m_view);
    EXPECT_EQ(inverted(), 0);
}

TEST_F(GorvanView, TheTrianglePreviewFollowsThePointerOnlyBeforeTheFirstClick) {
    // With snapping off, the expected corners can be worked out from the raw pointer position
    // (100, 100).
    m_doc.m_bSnap = FALSE;
    g_ToolState.nCurShape = 26;
    m_doc.m_nHowTo[CGorvanDoc::kTriangleEntry] = 4;
    // Draws the preview on a fresh recorder and returns the polylines in its grey pen colour.
    // Drawing also stores the three corners in m_ptTriangle, so the checks on that array are valid
    // only after a call that really drew something.
    auto preview = [&](BOOL printing = FALSE) {
        Recorder r;
        r.dc.m_bPrinting = printing;
        m_view.DrawTrianglePreview(&r.dc, m_view.m_ptLast);
        std::vector<GdiRecord> out;
        for (const GdiRecord& g : r.records())
            if (g.kind == GdiRecordKind::Polyline && g.pen.lopnColor == 0x606060) out.push_back(g);
        return out;
    };
    EXPECT_TRUE(preview().empty()); // the pointer has not moved
    m_view.m_ptLast = CPoint(100, 100);
    // Sides 20, 20 and 50 mm make no triangle: the apex lies on the base.
    m_doc.m_nTriangle[6] = 20, m_doc.m_nTriangle[7] = 20, m_doc.m_nTriangle[8] = 50;
    ASSERT_EQ(preview().size(), 1u);
    // The base is centred on the pointer. The right corner is computed as the left one plus a, not
    // as 100 + a / 2, so the base keeps its full length when a is odd and a / 2 loses the half.
    const int a = CGorvanView::MmToPixels(20);
    EXPECT_EQ(m_doc.m_ptTriangle[0], CPoint(100 - a / 2, 100));
    EXPECT_EQ(m_doc.m_ptTriangle[1], CPoint(100 - a / 2 + a, 100));
    EXPECT_EQ(m_doc.m_ptTriangle[2].y, 100);
    // An equilateral one of method 4 and its mirror of method 2 (45 and 45 degrees).
    m_doc.m_nTriangle[8] = 20;
    // Called only to recompute m_ptTriangle for the new side; the returned outline is not needed.
    // With a at 76, the height is 65.8 and the apex y of 34.2 is truncated to 34.
    preview();
    EXPECT_EQ(m_doc.m_ptTriangle[2], CPoint(100, (int)(100 - a * std::sqrt(3.0) / 2)));
    m_doc.m_nHowTo[CGorvanDoc::kTriangleEntry] = 2;
    const auto outline = preview();
    ASSERT_EQ(outline.size(), 1u);
    // Truncated as computed, with the angle's own precision.
    const double t = std::tan(45 * 3.1415926535898 / 180);
    EXPECT_EQ(m_doc.m_ptTriangle[2],
              CPoint((int)(100 - a / 2 + a * t / (t + t)), (int)(100 - a * t * t / (t + t))));
    // Three corners and the first one repeated, which closes the outline.
    ASSERT_EQ(outline[0].points.size(), 4u);
    EXPECT_EQ(outline[0].points.front().x, outline[0].points.back().x);

    EXPECT_TRUE(preview(TRUE).empty());
    // From here each condition that hides the preview is set alone and undone before the next, so
    // every empty result has a single cause: a click already made, a captured tool, and last a
    // method that has no preview.
    g_ToolState.nClickCount = 1;
    EXPECT_TRUE(preview().empty());
    g_ToolState.nClickCount = 0;
    g_ToolState.bToolCapture = TRUE;
    EXPECT_TRUE(preview().empty());
    g_ToolState.bToolCapture = FALSE;
    m_doc.m_nHowTo[CGorvanDoc::kTriangleEntry] = 1;
    EXPECT_TRUE(preview().empty());
}

TEST_F(GorvanView, HintsRepaintAsTheirNumberSays) {
    CDrawObj* a = RectFigure(kGroupPolygons, 2, CRect(10, 10, 60, 40));
    CDrawObj* b = RectFigure(kGroupPolygons, 2, CRect(70, 10, 90, 40));
    m_doc.Add(a);
    m_doc.Add(b);
    // The lists hold plain pointers to figures that the document keeps; the same figures can be in
    // a list, in the selection and in the document at once.
    CObList list;
    list.AddTail(a);
    list.AddTail(b);
    CObList empty;
    struct Case {
        LPARAM hint;
        CObject* object;
        int repaints;
    } cases[] = {
        {0, nullptr, 1}, {1, a, 1},       {2, &list, 2},   {2, nullptr, 0}, // the selection is empty
        {2, &empty, 0},  {4, nullptr, 0}, {5, nullptr, 1}, {6, nullptr, 0}, {3, &empty, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hint);
        // Clears the count left by the previous case, and before the first case by adding the
        // figures.
        m_view.Reset();
        m_view.OnUpdate(nullptr, c.hint, c.object);
        EXPECT_EQ(m_view.Count(), c.repaints);
    }
    // Hint 2 without a list repaints the selection; hint 3 of the selection itself does nothing,
    // of another list it repaints and shortens the selection.
    m_view.SelectFigure(a);
    m_view.SelectFigure(b, TRUE);
    m_view.Reset();
    m_view.OnUpdate(nullptr, 2, nullptr);
    EXPECT_EQ(m_view.Count(), 2);
    m_view.Reset();
    // Hint 3 drops the listed figures from the selection, so handing it the selection's own list
    // would empty it if that case were not recognised. Both figures must stay.
    m_view.OnUpdate(nullptr, 3, &m_view.GetSelection());
    EXPECT_EQ(m_view.Count(), 0);
    EXPECT_EQ(m_view.GetSelection().GetCount(), 2);
    CObList gone;
    gone.AddTail(a);
    m_view.OnUpdate(nullptr, 3, &gone);
    // One repaint for the figure a that was dropped; b stays selected and is not repainted.
    EXPECT_EQ(m_view.Count(), 1);
    EXPECT_FALSE(m_view.IsSelected(a));
    EXPECT_TRUE(m_view.IsSelected(b));
}

TEST_F(GorvanView, SelectionKeepsTheOrderOfChoosingAndCopiesTakeItsPlace) {
    CDrawObj* a = RectFigure(kGroupPolygons, 2, CRect(10, 10, 60, 40));
    CDrawObj* b = RectFigure(kGroupPolygons, 2, CRect(100, 10, 160, 40));
    CDrawObj* c = RectFigure(kGroupPolygons, 2, CRect(10, 100, 60, 140));
    // The order of adding, a, b, c, is the document order that the rectangle selection below is
    // compared with.
    for (CDrawObj* p : {a, b, c}) m_doc.Add(p);
    m_view.SelectFigure(b);
    m_view.SelectFigure(a, TRUE);
    m_view.SelectFigure(a, TRUE); // already chosen
    ASSERT_EQ(m_view.GetSelection().GetCount(), 2);
    EXPECT_EQ(m_view.GetSelection().GetHead(), (CObject*)b);
    // The rectangle ends at y = 50, so it holds a and b but not c, which starts at 100. It
    // replaces the earlier selection: the count stays 2 while the head changes from b to a.
    m_view.SelectInRect(CRect(0, 0, 200, 50));
    EXPECT_EQ(m_view.GetSelection().GetCount(), 2);
    EXPECT_EQ(m_view.GetSelection().GetHead(), (CObject*)a); // document order
    m_view.DeselectFigure(a);
    EXPECT_FALSE(m_view.IsSelected(a));
    m_view.SelectFigure(c, TRUE);
    // The selection is b and c here. Their copies are appended to the document as the fourth and
    // fifth figures and become the selection in place of the originals.
    m_view.DuplicateSelection();
    EXPECT_EQ(m_doc.GetFigureList()->GetCount(), 5);
    ASSERT_EQ(m_view.GetSelection().GetCount(), 2);
    EXPECT_FALSE(m_view.IsSelected(b));
    EXPECT_FALSE(m_view.IsSelected(c));
    // FindIndex counts from zero, so 3 is the fourth figure, the first of the two copies.
    POSITION fourth = m_doc.GetFigureList()->FindIndex(3);
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(m_view.GetSelection().GetHead(), m_doc.GetFigureList()->GetAt(fourth));
    // A figure taken out of the document leaves the selection.
    CDrawObj* copy = static_cast<CDrawObj*>(m_view.GetSelection().GetTail());
    // Taking a figure out must not destroy it, because the next two lines still use the pointer.
    // The view has to forget it at once, or the selection would keep a figure that the document no
    // longer has.
    m_doc.Remove(copy);
    EXPECT_FALSE(m_view.IsSelected(copy));
    copy->Remove();
    m_doc.DeleteAll();
    EXPECT_TRUE(m_view.GetSelection().IsEmpty());
}

TEST_F(GorvanView, ThePointerPositionIsShownInMillimetresOrInDots) {
    CMainFrame frame;
    // 96 pixels are one inch, 25.4 mm, and 192 are two. The texts are compared as CStringW so that
    // the unit characters are matched as wide characters and not as code-page bytes.
    frame.ShowPositionMm(96, 192);
    EXPECT_EQ(CStringW(frame.GetPositionText().GetString()), CStringW(u"(25.4㎜, 50.8㎜)"));
    frame.ShowPositionDots(120, 40);
    EXPECT_EQ(CStringW(frame.GetPositionText().GetString()), CStringW(u"(120, 40)ﾄﾞｯﾄ"));
    // A negative coordinate on either axis clears the field; the two calls try x in millimetres
    // and y in dots.
    frame.ShowPositionMm(-1, 40);
    EXPECT_TRUE(frame.GetPositionText().IsEmpty());
    frame.ShowPositionDots(5, -1);
    EXPECT_TRUE(frame.GetPositionText().IsEmpty());
}

// The window a show opens: its frame, the view inside, the scroll sizes of the zoomed paper and
// the position field the view writes through it.
TEST_F(GorvanView, AShowOpensTheFrameAroundAScrollingView) {
    // A document of its own, because m_doc already has the fixture's view attached. It lives on
    // the stack, so automatic deletion is switched off here as well.
    CGorvanDoc doc;
    doc.m_bAutoDelete = FALSE;
    doc.SetEmbedded(TRUE);
    doc.OnNewDocument();
    // The pointer is released because the document takes over the figure; keeping it in the smart
    // pointer would delete it twice.
    for (auto& fig : MixedSheet(30)) doc.Add(fig.release());
    // Set before the window opens so that the scroll size is worked out at this zoom: 224 * 200 /
    // 100 = 448. The window is then made 420 by 360, smaller than the paper.
    ZoomPer = 200;
    CMainFrame::ShowFor(&doc, TRUE);
    CMainFrame* frame = CMainFrame::FrameOf(&doc);
    ASSERT_NE(frame, nullptr);
    CGorvanView* view = frame->GetFigureView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetTotalSize(), CSize(448, 448));
    frame->MoveWindow(0, 0, 420, 360);
    AfxPumpMessages();
    // A span of 0 makes the view report in dots, and a span in 0.1 mm brings the millimetres back.
    // The point is in object units: (96, 192) still reads 25.4 and 50.8 mm although the zoom is
    // 200 %.
    doc.SetGridSpan(0);
    view->ShowPointerPosition(CPoint(120, 40));
    EXPECT_EQ(CStringW(frame->GetPositionText().GetString()), CStringW(u"(120, 40)ﾄﾞｯﾄ"));
    doc.SetGridSpan(50);
    view->ShowPointerPosition(CPoint(96, 192));
    EXPECT_EQ(CStringW(frame->GetPositionText().GetString()), CStringW(u"(25.4㎜, 50.8㎜)"));
    frame->GetWidget()->grab().save(QString(QM_FIGURE_APP_TEST_OUT) + "/gorvan-window.png");
    // Hiding does not destroy the frame, which is still asked for its visibility below. It has to
    // be destroyed explicitly before the local document goes out of scope.
    CMainFrame::ShowFor(&doc, FALSE);
    EXPECT_FALSE(frame->IsWindowVisible());
    frame->DestroyWindow();
    AfxPumpMessages();
    ZoomPer = 100;
}

// A page with a figure of every group, painted as the screen shows it at 100 % and 200 %.
TEST_F(GorvanView, PicturesOfAPageOfEveryGroupAtTwoZooms) {
    m_doc.SetPaperSize(720, 520);
    for (auto& fig : MixedSheet(90)) m_doc.Add(fig.release());
    m_doc.Add(graph_figure::MakeGraphFigure(CRect(10, 470, 200, 515)).release());
    // The set drops repeated groups, so its size is the number of different groups on the page,
    // however many figures each has.
    std::set<int> groups;
    for (POSITION pos = m_doc.GetFigureList()->GetHeadPosition(); pos;)
        groups.insert(static_cast<CDrawObj*>(m_doc.GetFigureList()->GetNext(pos))->m_nGroup);
    EXPECT_EQ(groups.size(), 11u);
    // One figure is selected and the view activated so that the handles appear in the saved
    // pictures too.
    m_view.SelectFigure(static_cast<CDrawObj*>(m_doc.GetFigureList()->GetHead()));
    m_view.OnActivateView(TRUE, &m_view, nullptr);
    for (int zoom : {100, 200}) {
        ZoomPer = zoom;
        // The client area is 20 units wider and higher than the 720 by 520 paper, which leaves a
        // strip of the surroundings at the right and bottom for the pixel check at both zooms.
        const CRect client(0, 0, 740 * zoom / 100, 540 * zoom / 100);
        CDC screen, mem;
        screen.Attach(::GetDC(nullptr));
        ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, client.Width(), client.Height()));
        // The old bitmap is kept so that it can be selected back at the end of the pass. The new
        // bitmap is destroyed before mem, and a bitmap should not be deleted while it is still
        // selected in a context.
        CBitmap* old = mem.SelectObject(&bitmap);
        m_view.PaintScene(&mem, client);
        const QImage* image = GetDCImage(mem.m_hDC);
        ASSERT_NE(image, nullptr);
        // The paper colour outside, the paper white inside.
        EXPECT_EQ(image->pixel(client.right - 2, client.bottom - 2) & 0xFFFFFF, 0x808080u);
        // The mask removes the alpha byte of the pixel. Grey and white have equal colour
        // components, so the different byte orders of QImage and COLORREF do not matter here.
        EXPECT_EQ(image->pixel(3 * zoom / 100, 3 * zoom / 100) & 0xFFFFFF, 0xFFFFFFu);
        image->save(QString(QM_FIGURE_APP_TEST_OUT) + "/gorvan-view-" + QString::number(zoom) + ".png");
        mem.SelectObject(old);
        ::ReleaseDC(nullptr, screen.Detach());
    }
}
