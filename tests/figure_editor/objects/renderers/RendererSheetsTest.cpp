// One sheet per family for a person to look at, drawn with the figure mapping (480 logical
// units to 96 pixels at 100 %) on an image with the real fonts: every subkind in a column,
// and in rows the outline alone, a solid fill, a hatched fill, a dotted line and a thick red
// line. Written to <build>/tests/figure_editor/renderers/; each cell must carry ink.
#include "figure_editor/objects/renderers/FlowchartRenderer.h"
#include "figure_editor/objects/renderers/GridRenderer.h"
#include "figure_editor/objects/renderers/ScienceRenderer.h"
#include "figure_editor/objects/renderers/SolidRenderer.h"
#include "tests/figure_editor/objects/renderers/RendererTestUtil.h"

#include <gtest/gtest.h>

#include <functional>

using namespace renderer_test;

namespace {

constexpr int kCaptionHeight = 22; // pixels above the cells and left of the rows
// The constructor, Cell, CellHasInk and RenderSheet build the layout from these two sizes, so
// captions, boxes and ink checks move together when one of them changes.
constexpr int kRowCaptionWidth = 90;

struct Row {
    const char* caption;
    FigureLook look;
};

// The looks of the sheet's rows, from top to bottom. RenderSheet takes the image height from the
// size of this list, so a look added here gets its own row on every sheet.
std::vector<Row> Rows() {
    FigureLook red = Coloured(RGB(220, 0, 0), 3);
    // The brush is switched on and set by hand, so this row shows a thick coloured line and a pale
    // fill together.
    red.bBrush = TRUE;
    red.brush = LOGBRUSH{BS_SOLID, RGB(255, 240, 240), 0};
    return {{"outline", Outline()},
            {"filled", Filled(RGB(170, 210, 255))},
            {"hatched", Hatched(HS_DIAGCROSS, RGB(0, 120, 0))},
            {"dotted", Dotted()},
            {"red, 3", red}};
}

struct Column {
    // Kept as a bare pointer, so the text must outlive the column; the tests pass string literals.
    const char* caption;
    // Draws into the box (object units) with the look selected.
    std::function<void(CDC*, CRect, const FigureLook&, CSelectedLook&)> draw;
};

// A white image with the figure mapping, captions in pixels.
class CSheet : public CImageSheet {
public:
    // The image is sized in pixels before anything is drawn: 8 columns and 5 rows of 140 by 130
    // cells give 90 + 1120 = 1210 by 22 + 650 = 672.
    CSheet(int columns, int rows, CSize cell)
        : CImageSheet(kRowCaptionWidth + columns * cell.cx, kCaptionHeight + rows * cell.cy), m_cell(cell) {}

    // Leaves the device in MM_TEXT with a transparent background and grey text, so Cell has to be
    // called before the next figure is drawn.
    void Caption(int x, int y, const char* text) {
        dc.SetMapMode(MM_TEXT);
        CFont font;
        font.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Liberation Sans");
        CFont* old = dc.SelectObject(&font);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(80, 80, 80));
        dc.TextOut(x, y, text, (int)std::strlen(text));
        // The local font must be out of the device before its destructor deletes it.
        dc.SelectObject(old);
    }

    // The cell's box in object units (one pixel each at 100 %), its mapping set.
    CRect Cell(int column, int row, CSize margin) {
        // The mode comes first because the extents have no effect in MM_TEXT, which Caption leaves
        // behind. 480 to 96 is five logical units a pixel, and the renderers draw five logical
        // units for each object unit, so with the origin at 0 an object coordinate is also the
        // pixel coordinate.
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(480, 480);
        dc.SetViewportExt(96, 96);
        dc.SetWindowOrg(0, 0);
        // Column 1, row 2 of 140 by 130 cells starts at 90 + 140 = 230, 22 + 260 = 282; with a
        // margin of 18 by 16 the box is 248,298 to 352,396.
        const int l = kRowCaptionWidth + column * m_cell.cx, t = kCaptionHeight + row * m_cell.cy;
        return CRect(l + margin.cx, t + margin.cy, l + m_cell.cx - margin.cx, t + m_cell.cy - margin.cy);
    }

    // Looks at the whole cell in pixels, margin included, so parts that reach outside the box
    // count. The captions stand in the strips above and to the left and do not.
    bool CellHasInk(int column, int row) const {
        const int l = kRowCaptionWidth + column * m_cell.cx, t = kCaptionHeight + row * m_cell.cy;
        return HasInk(l, t, l + m_cell.cx, t + m_cell.cy);
    }

private:
    CSize m_cell;
};

// Draws every column once with each look, checks the cells and then saves. The captions of the
// columns come first and each row's caption before its cells, because Caption and Cell switch the
// mapping to and fro.
void RenderSheet(const char* file, const std::vector<Column>& columns, CSize cell, CSize margin) {
    const std::vector<Row> rows = Rows();
    CSheet sheet((int)columns.size(), (int)rows.size(), cell);
    for (size_t c = 0; c < columns.size(); ++c)
        sheet.Caption(kRowCaptionWidth + (int)c * cell.cx + 4, 4, columns[c].caption);
    for (size_t r = 0; r < rows.size(); ++r) {
        // Centred on the cell: half its height less half of the 12 pixel font.
        sheet.Caption(6, kCaptionHeight + (int)r * cell.cy + cell.cy / 2 - 6, rows[r].caption);
        for (size_t c = 0; c < columns.size(); ++c) {
            // Sets the mapping as well as giving the box, so it has to stay ahead of the drawing.
            const CRect box = sheet.Cell((int)c, (int)r, margin);
            CSelectedLook selected(sheet.dc, rows[r].look);
            columns[c].draw(&sheet.dc, box, rows[r].look, selected);
        }
    }
    // EXPECT lets the test go on after an empty cell, so the sheet is still written and can be
    // looked at.
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < columns.size(); ++c)
            EXPECT_TRUE(sheet.CellHasInk((int)c, (int)r)) << columns[c].caption << " / " << rows[r].caption;
    const std::string path = SheetPath(file);
    ASSERT_TRUE(sheet.Save(path)) << path;
    std::printf("sheet: %s\n", path.c_str());
}

TEST(RendererSheets, Solids) {
    // Over-handles where a user would put them: apexes over the top middle, back vertices at
    // the figure drawing's first places, the cuboid's hidden corner a quarter in.
    struct Solid {
        const char* caption;
        int subkind;
        double ax, ay, bx, by; // fractions of the box
    } solids[] = {
        {"triangular pyramid", kSolidTriangularPyramid, 0.45, 0.0, 0.62, 0.72},
        {"square pyramid", kSolidSquarePyramid, 0.5, 0.0, 0.25, 0.8},
        {"cone", kSolidCone, 0.5, 0.0, 0.5, 0.78},
        {"triangular prism", kSolidTriangularPrism, 0.62, 0.0, 0.62, 0.72},
        {"quad prism", kSolidQuadPrism, 0.25, 0.0, 0.25, 0.8},
        {"cylinder", kSolidCylinder, 0.0, 0.1, 0.5, 0.8},
        {"cuboid", kSolidCuboid, 0.3, 0.7, 0.3, 0.7},
        {"cube", kSolidCube, 0, 0, 0, 0},
    };
    std::vector<Column> columns;
    for (const Solid& s : solids)
        columns.push_back({s.caption, [s](CDC* pDC, CRect box, const FigureLook& look, CSelectedLook& sel) {
                               // A new renderer for each cell, so no over-handle carries over from
                               // another look.
                               CSolidRenderer solid;
                               const int w = box.Width(), h = box.Height();
                               // Over-handles are absolute object coordinates, hence the box's
                               // corner is added; the cast drops the fraction. In the first cell
                               // the box starts at 108,38 and measures 104 by 98, so 0.45, 0.0
                               // becomes 154,38 and 0.62, 0.72 becomes 172,108.
                               solid.SetOverHandle(1, box.left + (int)(s.ax * w), box.top + (int)(s.ay * h));
                               solid.SetOverHandle(2, box.left + (int)(s.bx * w), box.top + (int)(s.by * h));
                               solid.Draw(pDC, box, s.subkind, look.bBrush, &sel.brush, look.bPen, &sel.pen);
                           }});
    RenderSheet("solids.png", columns, CSize(140, 130), CSize(18, 16));
}

TEST(RendererSheets, Flowchart) {
    // In the order of the subkinds, which count from 1: subkind 3 takes entry 2, "decision". The
    // loop reads kFlowchartSymbolCount entries, so the list must be at least that long.
    const char* names[] = {"process",   "alternate",  "decision", "data",      "document",
                           "documents", "terminator", "prepare",  "manual in", "manual op",
                           "connector", "card",       "tape",     "stored",    "storage"};
    std::vector<Column> columns;
    for (int subkind = 1; subkind <= kFlowchartSymbolCount; ++subkind)
        columns.push_back(
            {names[subkind - 1], [subkind](CDC* pDC, CRect box, const FigureLook& look, CSelectedLook& sel) {
                 CFlowchartRenderer().Draw(pDC, box, subkind, look.bBrush, &sel.brush, look.bPen, &sel.pen);
             }});
    RenderSheet("flowchart.png", columns, CSize(110, 90), CSize(10, 20));
}

TEST(RendererSheets, LatticesAndNumberLines) {
    struct Grid {
        const char* caption;
        int subkind, nx, ny;
        // point is the label font's size in tenths of a point, 90 for 9 points; 0 keeps the
        // automatic font.
        int main, label, sub, min, max, spanMain, spanSub, turn, point;
    } grids[] = {
        {"lattice 5 x 3", kGridLattice, 5, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {"lattice 8 x 6", kGridLattice, 8, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {"0..5 below", kGridNumberLine, 0, 0, kTickCross, kLabelBelow, kTickNone, 0, 5, 1, 1, 0, 0},
        {"-5..5 above, subs", kGridNumberLine, 0, 0, kTickUp, kLabelAbove, kTickUp, -5, 5, 5, 1, 0, 0},
        {"-3..3 turned", kGridNumberLine, 0, 0, kTickDown, kLabelAbove, kTickDown, -3, 3, 1, 1, 1, 0},
        {"0..10 own font", kGridNumberLine, 0, 0, kTickCross, kLabelBelow, kTickCross, 0, 10, 2, 1, 0, 90},
    };
    std::vector<Column> columns;
    for (const Grid& g : grids)
        columns.push_back({g.caption, [g](CDC* pDC, CRect box, const FigureLook& look, CSelectedLook& sel) {
                               CGridRenderer grid;
                               grid.SetXCount(g.nx), grid.SetYCount(g.ny), grid.SetMainKind(g.main);
                               grid.SetLabelKind(g.label), grid.SetSubKind(g.sub), grid.SetMin(g.min);
                               grid.SetMax(g.max), grid.SetSpanMain(g.spanMain), grid.SetSpanSub(g.spanSub);
                               grid.SetTurn(g.turn);
                               if (g.point)
                                   grid.SetLabelFont(g.point, "Times New Roman", RGB(0, 0, 200), 700, 0, 0, 1,
                                                     1);
                               // A number line gets the lowest 40 units of the 72 between the
                               // margins, while a lattice keeps them all. box is the lambda's own
                               // copy, so the caller's stays as it was.
                               if (g.subkind == kGridNumberLine) box.top = box.bottom - 40;
                               grid.Draw(pDC, box, g.subkind, look.bBrush, &sel.brush, look.bPen, &sel.pen);
                           }});
    RenderSheet("lattices_number_lines.png", columns, CSize(170, 100), CSize(12, 14));
}

TEST(RendererSheets, ScienceSignsAndBenzeneRings) {
    struct Science {
        const char* caption;
        int subkind, reverse;
        std::vector<int> armsOff;
    } kinds[] = {
        {"sign 1", kScienceSign1, 0, {}},
        {"sign 2", kScienceSign2, 0, {}},
        {"sign 3", kScienceSign3, 0, {}},
        {"sign 1, arm 2 off", kScienceSign1, 0, {2}},
        {"ring 1", kBenzeneRing1, 0, {}},
        {"ring 1 reversed", kBenzeneRing1, 1, {}},
        {"ring 2", kBenzeneRing2, 0, {}},
        {"ring 2 reversed", kBenzeneRing2, 1, {}},
        {"ring 2, arms 4 8", kBenzeneRing2, 0, {4, 8}},
    };
    std::vector<Column> columns;
    for (const Science& s : kinds)
        columns.push_back({s.caption, [s](CDC* pDC, CRect box, const FigureLook& look, CSelectedLook& sel) {
                               CScienceRenderer science;
                               // Only the listed arms are switched off; an empty list leaves the
                               // arms as a new renderer has them.
                               for (int arm : s.armsOff) science.SetArm(arm, 0);
                               science.SetReverse(s.reverse);
                               science.Draw(pDC, box, s.subkind, look.bBrush, &sel.brush, look.bPen,
                                            &sel.pen);
                           }});
    RenderSheet("science.png", columns, CSize(120, 120), CSize(15, 20));
}

} // namespace
