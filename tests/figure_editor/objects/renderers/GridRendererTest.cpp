// The lattice and the number line: lines, ticks and labels on the recording device (whose
// fonts have fixed metrics: an average character width of half the em height), and the
// figures a damaged file can hold.
#include "figure_editor/objects/renderers/GridRenderer.h"
#include "tests/figure_editor/objects/renderers/RendererTestUtil.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

using namespace renderer_test;

namespace {

std::vector<std::string> DrawLattice(int nx, int ny, CRect box) {
    RecordingDevice dev;
    CGridRenderer grid;
    grid.SetXCount(nx);
    grid.SetYCount(ny);
    CSelectedLook selected(dev.dc, Outline());
    grid.Draw(&dev.dc, box, kGridLattice, FALSE, &selected.brush, TRUE, &selected.pen);
    return dev.Lines();
}

TEST(Lattice, InnerLinesOfEqualCells) {
    EXPECT_EQ(Text(Join({{"rect 0,0 500,300"},
                         {Line5({20, 0}, {20, 60}), Line5({40, 0}, {40, 60}), Line5({60, 0}, {60, 60}),
                          Line5({80, 0}, {80, 60}), Line5({0, 20}, {100, 20}), Line5({0, 40}, {100, 40})}})),
              Text(DrawLattice(5, 3, CRect(0, 0, 100, 60))));
    // Cells that do not divide the box: each line truncated on its own.
    EXPECT_EQ(Text({"rect 0,0 500,500", Line5({33, 0}, {33, 100}), Line5({66, 0}, {66, 100}),
                    Line5({0, 50}, {100, 50})}),
              Text(DrawLattice(3, 2, CRect(0, 0, 100, 100))));
}

TEST(Lattice, CountsOfOneOrNoneOrTooManyDrawTheRectangleAlone) {
    struct Case {
        int nx, ny;
    } cases[] = {{1, 1}, {0, 0}, {-3, 1}, {1, 0}, {1001, 3}, {5, INT_MAX}};
    for (const Case& c : cases)
        EXPECT_EQ(Text({"rect 0,0 500,300"}), Text(DrawLattice(c.nx, c.ny, CRect(0, 0, 100, 60))))
            << c.nx << " x " << c.ny;
    // The most the property page makes still draws every line.
    EXPECT_EQ(1u + 999u, DrawLattice(kMaxLatticeCount, 1, CRect(0, 0, 2000, 60)).size());
}

struct Scale {
    int main = kTickCross, label = kLabelBelow, sub = kTickNone;
    int min = 0, max = 4, spanMain = 1, spanSub = 1, turn = 0;
};

struct NumberLine {
    std::vector<std::string> lines;
    std::vector<GdiRecord> records;
};

NumberLine DrawNumberLine(const Scale& s, CRect box, CGridRenderer* pGrid = nullptr,
                          RecordingDevice* pDev = nullptr) {
    RecordingDevice own;
    RecordingDevice& dev = pDev ? *pDev : own;
    CGridRenderer local;
    CGridRenderer& grid = pGrid ? *pGrid : local;
    grid.SetXCount(5);
    grid.SetYCount(3);
    grid.SetMainKind(s.main);
    grid.SetLabelKind(s.label);
    grid.SetSubKind(s.sub);
    grid.SetMin(s.min);
    grid.SetMax(s.max);
    grid.SetSpanMain(s.spanMain);
    grid.SetSpanSub(s.spanSub);
    grid.SetTurn(s.turn);
    CSelectedLook selected(dev.dc, Outline());
    grid.Draw(&dev.dc, box, kGridNumberLine, FALSE, &selected.brush, TRUE, &selected.pen);
    return NumberLine{dev.Lines(), dev.Records()};
}

// A label as the recording device places it: centred on x by half its length in average
// character widths (half the em height each).
std::string Label(const char* text, int x5, int y5, int em) {
    return "text \"" + std::string(text) + "\" at " +
           std::to_string(x5 - (int)std::strlen(text) * (em / 2) / 2) + "," + std::to_string(y5);
}

TEST(NumberLine, TicksAndLabelsBelow) {
    NumberLine n = DrawNumberLine(Scale(), CRect(0, 0, 120, 30));
    std::vector<std::string> expected = {Line5({30, 10}, {90, 10})};
    const char* labels[] = {"0", "1", "2", "3", "4"};
    for (int i = 0; i < 5; ++i) {
        const int x = 30 + 15 * i;
        expected.push_back(Line5({x, 0}, {x, 20}));
        expected.push_back(Label(labels[i], 5 * x, 100, 50));
    }
    EXPECT_EQ(Text(expected), Text(n.lines));
    // The automatic font: a character height of the label band, in a serif face.
    const GdiRecord& text = n.records[2];
    EXPECT_EQ(-50, text.font.lfHeight);
    EXPECT_EQ(0, text.font.lfWidth);
    EXPECT_EQ(400, text.font.lfWeight);
    EXPECT_EQ(128, text.font.lfCharSet);
    EXPECT_EQ(0x10, text.font.lfPitchAndFamily);
    EXPECT_EQ(std::u16string(u"Times New Roman"), std::u16string((const char16_t*)text.font.lfFaceName));
    EXPECT_EQ((UINT)(TA_LEFT | TA_TOP), text.textAlign);
    EXPECT_EQ(TRANSPARENT, text.bkMode);
}

TEST(NumberLine, TurnedLabelsCountDownFromTheMaximum) {
    Scale s;
    s.min = -10, s.max = 10, s.turn = 1;
    NumberLine n = DrawNumberLine(s, CRect(0, 0, 220, 30));
    // One unit width (11) inside each side, then 198 / 20 = 9.9 a unit.
    EXPECT_EQ(Line5({11, 10}, {209, 10}), n.lines[0]);
    ASSERT_EQ(1u + 2 * 21, n.lines.size());
    for (int i = 0; i <= 20; ++i) {
        const int x = 11 + (int)(i * 9.9);
        EXPECT_EQ(Line5({x, 0}, {x, 20}), n.lines[1 + 2 * i]);
    }
    // The band (10) is higher than a unit (9.9): the labels take 1.2 units, 11.
    const int em = n.records[2].fontHeight;
    EXPECT_EQ(55, em);
    EXPECT_EQ(Label("10", 55, 100, em), n.lines[2]);
    EXPECT_EQ(Label("-10", 5 * 209, 100, em), n.lines.back());
}

TEST(NumberLine, LabelBandByTickDirection) {
    struct Case {
        int main, label;
        int labelTop, axisY, tickTop, tickBottom;
    } cases[] = {
        // Labels above only downward ticks come down a third, closer to the axis.
        {kTickDown, kLabelAbove, 10, 20, 20, 30}, {kTickUp, kLabelAbove, 0, 20, 10, 20},
        {kTickCross, kLabelAbove, 0, 20, 10, 30}, {kTickUp, kLabelBelow, 10, 10, 0, 10},
        {kTickNone, kLabelNone, 0, 15, 0, 0},
    };
    for (const Case& c : cases) {
        Scale s;
        s.main = c.main, s.label = c.label;
        NumberLine n = DrawNumberLine(s, CRect(0, 0, 120, 30));
        SCOPED_TRACE("main " + std::to_string(c.main) + " label " + std::to_string(c.label));
        EXPECT_EQ(Line5({30, c.axisY}, {90, c.axisY}), n.lines[0]);
        if (c.main == kTickNone) {
            // Neither ticks nor labels: the axis alone.
            EXPECT_EQ(1u, n.lines.size());
            continue;
        }
        EXPECT_EQ(Line5({30, c.tickTop}, {30, c.tickBottom}), n.lines[1]);
        EXPECT_EQ(Label("0", 150, 5 * c.labelTop, n.records[2].fontHeight), n.lines[2]);
    }
}

TEST(NumberLine, AutomaticFontSize) {
    struct Case {
        CRect box;
        int min, max, label;
        int height;
    } cases[] = {
        {{0, 0, 244, 30}, 0, 20, kLabelAbove, -50}, // band 10 within the unit width 11
        {{0, 0, 244, 30}, 0, 20, kLabelBelow, -50},
        {{0, 0, 120, 90}, 0, 4, kLabelBelow, -90}, // band 30 beyond 15: 1.2 unit widths
    };
    for (const Case& c : cases) {
        Scale s;
        s.min = c.min, s.max = c.max, s.label = c.label;
        NumberLine n = DrawNumberLine(s, c.box);
        EXPECT_EQ(c.height, n.records[2].font.lfHeight) << n.lines[2];
    }
}

TEST(NumberLine, OwnLabelFontAndColour) {
    RecordingDevice dev;
    dev.dc.SetTextColor(RGB(0, 0, 255));
    CGridRenderer grid;
    const char gothic[] = "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e"; // ＭＳ ゴシック
    grid.SetLabelFont(120, gothic, RGB(200, 0, 0), 400, 0, 1, 1, 0);
    LOGFONTA lf;
    grid.GetLabelLogFont(&lf, &dev.dc);
    EXPECT_EQ(16, lf.lfHeight); // 12 points as a cell height in object units
    EXPECT_EQ(700, lf.lfWeight);
    EXPECT_EQ(1, lf.lfUnderline);
    EXPECT_EQ(0, lf.lfItalic);
    EXPECT_EQ(DEFAULT_CHARSET, lf.lfCharSet);
    EXPECT_STREQ(gothic, lf.lfFaceName);
    NumberLine n = DrawNumberLine(Scale(), CRect(0, 0, 120, 30), &grid, &dev);
    const GdiRecord& text = n.records[2];
    EXPECT_EQ(80, text.font.lfHeight);
    EXPECT_EQ(700, text.font.lfWeight);
    EXPECT_EQ(RGB(200, 0, 0), text.textColor);
    // The caller's colour comes back.
    EXPECT_EQ(RGB(0, 0, 255), dev.dc.GetTextColor());
}

TEST(NumberLine, MainAndSubSpans) {
    Scale s;
    s.label = kLabelNone, s.spanMain = 2, s.sub = kTickCross;
    NumberLine n = DrawNumberLine(s, CRect(0, 0, 120, 30));
    // Main ticks every second unit over the whole band, then sub ticks every unit, half as long.
    EXPECT_EQ(Text({Line5({30, 15}, {90, 15}), Line5({30, 0}, {30, 30}), Line5({60, 0}, {60, 30}),
                    Line5({90, 0}, {90, 30}), Line5({30, 7}, {30, 23}), Line5({45, 7}, {45, 23}),
                    Line5({60, 7}, {60, 23}), Line5({75, 7}, {75, 23}), Line5({90, 7}, {90, 23})}),
              Text(n.lines));
    // A main span of 0 marks the minimum alone.
    s = Scale();
    s.spanMain = 0;
    n = DrawNumberLine(s, CRect(0, 0, 120, 30));
    EXPECT_EQ(Text({Line5({30, 10}, {90, 10}), Line5({30, 0}, {30, 20}), Label("0", 150, 100, 50)}),
              Text(n.lines));
    // Tick kinds the pages never make draw no ticks; the labels stay.
    s = Scale();
    s.main = 4;
    n = DrawNumberLine(s, CRect(0, 0, 120, 30));
    ASSERT_EQ(1u + 5u, n.lines.size());
    for (size_t i = 1; i < n.lines.size(); ++i) EXPECT_EQ(0u, n.lines[i].find("text")) << n.lines[i];
}

TEST(NumberLine, AxisAloneWhereThereIsNothingToStep) {
    struct Case {
        int min, max;
        const char* axis;
    } cases[] = {
        {3, 3, "line 0,50 600,50"},             // no unit width
        {5, 1, "line -150,50 750,50"},          // backwards: longer by the negative inset
        {-1000, 1000, "line 0,50 600,50"},      // beyond what the scale page makes
        {INT_MIN, INT_MAX, "line 0,50 600,50"}, // would overflow in 32 bits
        {INT_MAX, INT_MIN, "line 0,50 600,50"},
    };
    for (const Case& c : cases) {
        Scale s;
        s.min = c.min, s.max = c.max, s.sub = kTickCross;
        EXPECT_EQ(Text({c.axis}), Text(DrawNumberLine(s, CRect(0, 0, 120, 30)).lines))
            << c.min << ".." << c.max;
    }
    // The widest the page makes still draws every tick and label.
    Scale wide;
    wide.min = -999, wide.max = 999;
    EXPECT_EQ(1u + 2 * 1999u, DrawNumberLine(wide, CRect(0, 0, 4000, 30)).lines.size());
}

TEST(Grid, UnknownSubkindFillsTheBoxBlack) {
    for (int subkind : {0, 3}) {
        RecordingDevice dev;
        CGridRenderer grid;
        grid.Draw(&dev.dc, CRect(0, 0, 10, 10), subkind, TRUE, nullptr, TRUE, nullptr);
        EXPECT_EQ(Text({"fillrect 0,0 50,50 #000000"}), Text(dev.Lines()));
        EXPECT_EQ(RGB(0, 0, 0), dev.dc.GetBkColor());
    }
}

} // namespace
