// The reference sheets for a person to look at: every one of the 66 figure kinds in a grid,
// each under its kind's name, painted by its own Draw as the view paints it (480 logical units
// to 96 pixels at 100 %), plain, hatched and turned, at 100 % and 200 %. Written to
// <build>/tests/figure_editor/figures/; each cell must carry ink.
#include "tests/figure_editor/objects/FigureTestUtil.h"
#include "tests/figure_editor/objects/GraphFigurePaint.h"
#include "tests/figure_editor/objects/drawing/DrawTestUtil.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace draw_test;

namespace {

// Lays the figure kinds out on one sheet per variant and zoom and saves each sheet as an image.
// For each code RenderKinds writes the caption, has SampleFigure build a figure that fits the
// cell, lets ApplyVariant set its fill, hatch or turn, and paints it with Draw. CFigureSheet holds
// the zoom and switches the device between pixel coordinates for captions and the view's mapping
// for figures, so Map has to run after each Caption. The automatic check is only that each cell
// has ink; the looks are left to the reader.
const int kColumns = 11;
// Columns times rows must cover kShapeCodeCount, here 11 x 6 = 66, or the last cells would fall
// off the image.
const int kRows = 6;
const CSize kCell(130, 120);   // object units, one pixel each at 100 %
const int kCaptionHeight = 18; // object units above each figure

enum Variant { kPlain, kHatched, kTurned };

// The fractions of a box, as the tools would leave over-handles there.
CPoint At(const CRect& b, double fx, double fy) {
    // Fractions above 1 are allowed and land outside the box. The casts drop the remainder: 0.45
    // of a width of 102 is 45.
    return CPoint(b.left + (int)(fx * b.Width()), b.top + (int)(fy * b.Height()));
}

// One kind made ready to show what it draws: its construction points, corners and values.
std::unique_ptr<CDrawObj> SampleFigure(int code, CRect box) {
    const int group = ShapeGroupOf(code);
    // Shrinks the box to 40 x 40 about its centre. The cell box is 102 x 88, so 31 comes off each
    // side and 24 off the top and bottom.
    if (group == kGroupMarks) box.DeflateRect((box.Width() - 40) / 2, (box.Height() - 40) / 2);
    // These kinds get a square, 88 x 88 from the 102 x 88 box, kept at the top left.
    if (group == kGroupTangents || code == 8 || code == 27 || code == 10 || code == 11) {
        const int side = std::min(box.Width(), box.Height());
        box = CRect(box.left, box.top, box.left + side, box.top + side);
    }
    // The 60-unit box leaves room on the right for the over-handle set below at 1.7 widths: 1.7 x
    // 60 = 102, the full width of the cell box.
    if (code == 29) box = CRect(box.left, box.top + 20, box.left + 60, box.top + 80);
    if (code == 58 || code == 7) box.top = box.bottom - 40;
    // Must follow the line above: the top has already moved to 40 above the bottom, and the box
    // collapses onto that height. In the other order code 7 would get a box 40 high, above its
    // cell box.
    if (code == 7) box.bottom = box.top;
    auto fig = code == 28 ? MakeFigure(28, box) : MakeFigure(code, box);
    fig->m_logpen.lopnWidth = POINT{2, 2};
    fig->m_nHowto = 1;
    switch (code) {
    case 1:
        // Start and end handles are four apart, which puts them at opposite corners, as in
        // MakeLine.
        fig->m_nEdHandle = 5, fig->m_nStHandle = 1;
        fig->m_nEdArrowStyle = 1, fig->m_nEdArrowSize = 8;
        break;
    case 2:
        fig->m_nEdHandle = 3, fig->m_nStHandle = 7;
        fig->m_nMarkStyle = 2;
        fig->m_nStArrowStyle = 2, fig->m_nStArrowSize = 5;
        break;
    case 3:
        fig->m_nEdHandle = 5, fig->m_nStHandle = 1;
        // PlaceOverHandle measures from the figure's corners and stores their current size, so the
        // box must be final before the switch.
        PlaceOverHandle(*fig, 1, At(box, 0, 0.8));
        PlaceOverHandle(*fig, 2, At(box, 1, 0.3));
        break;
    case 4:
        fig->m_nEdHandle = 5, fig->m_nStHandle = 1;
        // Only m_position is flattened to the middle height; the four corner points keep the full
        // box.
        fig->m_position.top = fig->m_position.bottom = box.CenterPoint().y;
        fig->m_nStArrowStyle = 6, fig->m_nStArrowSize = 4;
        fig->m_nEdArrowStyle = 3, fig->m_nEdArrowSize = 7;
        break;
    case 5:
        fig->m_nEdHandle = 7, fig->m_nStHandle = 3;
        fig->m_nMarkStyle = 3;
        fig->m_nEdArrowStyle = 4, fig->m_nEdArrowSize = 8;
        break;
    case 6:
        fig->m_nEdHandle = 5, fig->m_nStHandle = 1;
        fig->m_logpen.lopnStyle = 5; // the wave
        break;
    case 7:
        fig->m_nEdHandle = 5, fig->m_nStHandle = 1;
        fig->m_nSpringRoll = 6;
        fig->m_nSpringHidden = 2;
        fig->m_nSpringRadiusY = 3;
        break;
    case 10:
    case 11:
    case 12:
    case 13:
        PlaceOverHandle(*fig, 1, At(box, 0.5, 0));
        PlaceOverHandle(*fig, 2, At(box, 1, 0.5));
        break;
    case 23:
        PlaceOverHandle(*fig, 1, At(box, 0.75, 1));
        break;
    case 25:
        PlaceOverHandle(*fig, 1, At(box, 0.25, 0));
        PlaceOverHandle(*fig, 2, At(box, 0.7, 0));
        break;
    case 26:
        PlaceOverHandle(*fig, 1, At(box, 0.3, 0));
        for (int k = 0; k < 3; ++k) fig->m_nAngleType[k] = 1, fig->m_nAngleRadius[k] = 3;
        // Has to come after the loop, which gives all three angles type 1.
        fig->m_nAngleType[1] = 11;
        break;
    case 27:
    case 32:
    case 33:
        fig->m_nCorners = code == 27 ? 5 : 6;
        break;
    case 28: {
        // The cast holds because MakeFigure builds a CDrawPoly for code 28. Its vertices come only
        // from AddPoint; the box given to the constructor adds none.
        auto* poly = static_cast<CDrawPoly*>(fig.get());
        for (CPoint p :
             {At(box, 0.5, 0), At(box, 1, 0.4), At(box, 0.8, 1), At(box, 0.45, 0.55), At(box, 0, 0.9)})
            poly->AddPoint(p, nullptr);
        break;
    }
    case 29:
        fig->m_nHowto = 3;
        PlaceOverHandle(*fig, 1, At(box, 1.7, 0.3));
        break;
    case 30:
    case 31:
        PlaceOverHandle(*fig, 1, At(box, 0.2, 0));
        PlaceOverHandle(*fig, 2, At(box, 1, 0.85));
        PlaceOverHandle(*fig, 3, At(box, 0, 1));
        break;
    case 34:
        PlaceOverHandle(*fig, 1, At(box, 0.45, 0));
        PlaceOverHandle(*fig, 2, At(box, 0.62, 0.72));
        break;
    case 37:
        PlaceOverHandle(*fig, 1, At(box, 0.62, 0));
        PlaceOverHandle(*fig, 2, At(box, 0.62, 0.72));
        break;
    case 35:
    case 38:
        PlaceOverHandle(*fig, 1, At(box, 0.3, 0));
        PlaceOverHandle(*fig, 2, At(box, 0.25, 0.8));
        break;
    case 36:
        PlaceOverHandle(*fig, 1, At(box, 0.5, 0));
        PlaceOverHandle(*fig, 2, At(box, 0.5, 0.78));
        break;
    case 39:
        PlaceOverHandle(*fig, 1, At(box, 0, 0.1));
        PlaceOverHandle(*fig, 2, At(box, 0.5, 0.8));
        break;
    case 40:
        PlaceOverHandle(*fig, 1, At(box, 0.3, 0.7));
        PlaceOverHandle(*fig, 2, At(box, 0.3, 0.7));
        break;
    case 58:
        fig->m_nScaleMin = -3, fig->m_nScaleMax = 3, fig->m_nScaleSpanMain = 1;
        break;
    case 64:
        graph_figure::SetGraph(*fig, 0, kGraphExplicit, "x^2/2-3");
        graph_figure::SetGraph(*fig, 1, kGraphExplicit, "2sin(x)");
        graph_figure::SetFill(*fig, 0, 0.5, 4, BS_SOLID, RGB(255, 220, 160));
        break;
    case 65:
        fig->m_strText = "\x95\xb6\x8e\x9a Ab"; // 文字, in cp932
        fig->m_charFont.point = 140;
        break;
    case 66:
        fig->m_strMath = figure_test::kSampleMath;
        fig->m_dispMath.SetMathXml(fig->m_strMath);
        break;
    default:
        break;
    }
    return fig;
}

// Works on a figure SampleFigure has finished and overwrites part of it, such as the pen width of
// 2 when turned. The fill is on for each variant, though kinds without an area need not show it.
void ApplyVariant(CDrawObj& fig, Variant v) {
    fig.m_bBrush = TRUE;
    fig.m_logbrush = LOGBRUSH{BS_SOLID, RGB(205, 225, 255), 0};
    // The black marks are the white ones with a black brush.
    if (fig.m_nGroup == kGroupMarks && fig.m_nSubkind >= 5) fig.m_logbrush.lbColor = RGB(0, 0, 0);
    // Comes after the black fill of the marks, so in the hatched sheets those marks turn green as
    // well. The hatch is set through m_nPattern while the brush style stays solid.
    if (v == kHatched) {
        fig.m_nPattern = HS_DIAGCROSS;
        fig.m_logbrush.lbColor = RGB(0, 130, 0);
    }
    if (v == kTurned) {
        fig.m_nRotate = 30;
        fig.m_logpen.lopnColor = RGB(210, 0, 0);
        fig.m_logpen.lopnWidth = POINT{3, 3};
    }
}

// A white image with the view's mapping at a zoom.
class CFigureSheet : public CImageSheet {
public:
    // At 100 the image is 11 x 130 = 1430 by 6 x 120 = 720 pixels, and twice that each way at 200.
    explicit CFigureSheet(int zoom)
        : CImageSheet(MulDiv(kColumns * kCell.cx, zoom, 100), MulDiv(kRows * kCell.cy, zoom, 100)),
          m_zoom(zoom) {}

    // Works in pixels, so the position and font height are scaled by hand. It leaves the device in
    // MM_TEXT, and a figure drawn next without Map would come out at the wrong size.
    void Caption(CPoint at, const char16_t* text) {
        dc.SetMapMode(MM_TEXT);
        CFont font;
        font.CreateFont(-MulDiv(12, m_zoom, 100), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                        "\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e"); // ＭＳ ゴシック
        CFont* old = dc.SelectObject(&font);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(90, 90, 90));
        const std::u16string s(text);
        TextOutW(Hdc(), MulDiv(at.x, m_zoom, 100), MulDiv(at.y, m_zoom, 100), (LPCWSTR)s.c_str(),
                 (int)s.size());
        // The old font goes back before the local one is destroyed, since a GDI font must not be
        // deleted while selected.
        dc.SelectObject(old);
    }

    void Map() {
        // The mode is set first because the extents are ignored in MM_TEXT. 480 units on 96 pixels
        // make five units a pixel, and figures draw five units per object unit, so one object unit
        // is one pixel at 100 and two at 200.
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(480, 480);
        dc.SetViewportExt(MulDiv(96, m_zoom, 100), MulDiv(96, m_zoom, 100));
    }

    // Ink within a box of object units.
    bool HasInkIn(const CRect& box) const {
        return HasInk(MulDiv(box.left, m_zoom, 100), MulDiv(box.top, m_zoom, 100),
                      MulDiv(box.right, m_zoom, 100), MulDiv(box.bottom, m_zoom, 100));
    }

private:
    int m_zoom;
};

void RenderKinds(const char* file, Variant variant, int zoom) {
    CFigureSheet sheet(zoom);
    for (int code = 1; code <= kShapeCodeCount; ++code) {
        // Codes start at 1, hence the subtraction: code 28 gives column 27 % 11 = 5 and row 27 /
        // 11 = 2, with its origin at (650, 240).
        const int col = (code - 1) % kColumns, row = (code - 1) / kColumns;
        const CPoint origin(col * kCell.cx, row * kCell.cy);
        sheet.Caption(origin + CPoint(4, 2), FindShapeKind(code)->name);
        const CRect box(origin.x + 14, origin.y + kCaptionHeight + 6, origin.x + kCell.cx - 14,
                        origin.y + kCell.cy - 8);
        auto fig = SampleFigure(code, box);
        ApplyVariant(*fig, variant);
        sheet.Map();
        fig->Draw(&sheet.dc, 1);
        // The ink below the caption is the figure's own.
        const CRect body(origin.x, origin.y + kCaptionHeight, origin.x + kCell.cx, origin.y + kCell.cy);
        // A blank cell is reported without stopping the loop, so the sheet is still completed and
        // saved for viewing.
        EXPECT_TRUE(sheet.HasInkIn(body)) << code << " " << file;
    }
    const std::string path = std::string(QM_FIGURE_SHEETS) + "/" + file;
    // A failed save returns from this function only; the caller goes on to its next zoom.
    ASSERT_TRUE(sheet.Save(path)) << path;
    std::printf("sheet: %s\n", path.c_str());
}

TEST(FigureSheets, EveryKind) {
    RenderKinds("figures_100.png", kPlain, 100);
    RenderKinds("figures_200.png", kPlain, 200);
}

TEST(FigureSheets, EveryKindHatched) {
    RenderKinds("figures_hatched_100.png", kHatched, 100);
    RenderKinds("figures_hatched_200.png", kHatched, 200);
}

TEST(FigureSheets, EveryKindTurned) {
    RenderKinds("figures_turned_100.png", kTurned, 100);
    RenderKinds("figures_turned_200.png", kTurned, 200);
}

} // namespace
