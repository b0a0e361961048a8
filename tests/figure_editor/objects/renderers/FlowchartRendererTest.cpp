// The fifteen flowchart symbols, each drawn in full on the recording device, with the fill on
// and off; the sampled outlines point for point.
#include "figure_editor/objects/renderers/FlowchartRenderer.h"
#include "tests/figure_editor/objects/renderers/RendererTestUtil.h"

#include <gtest/gtest.h>

using namespace renderer_test;

namespace {

// The look is handed over twice: its pen and brush are selected into the device context, and its
// switches and objects are passed as arguments. Locals are destroyed in reverse order, so the
// selected look goes before the device it refers to.
std::vector<std::string> DrawSymbol(int subkind, CRect box, const FigureLook& look) {
    RecordingDevice dev;
    CFlowchartRenderer flowchart;
    CSelectedLook selected(dev.dc, look);
    flowchart.Draw(&dev.dc, box, subkind, look.bBrush, &selected.brush, look.bPen, &selected.pen);
    return dev.Lines();
}

// The blue of the filled look is the #0000ff that the fillrect lines below expect.
std::vector<std::string> DrawSymbol(int subkind, CRect box, bool filled) {
    return DrawSymbol(subkind, box, filled ? Filled(RGB(0, 0, 255)) : Outline());
}

TEST(Flowchart, OutlineSymbols) {
    // The slanted symbols are inset by 20, a fifth of the width. The card's cut corner is also a
    // fifth of the height, 10, and the manual input's left side starts a quarter of the height
    // down: 50 / 4, cut to 12.
    const CRect box(0, 0, 100, 50);
    struct Case {
        int subkind;
        std::vector<CPoint> outline;
    } cases[] = {
        {kFlowProcess, {{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}}},
        {kFlowDecision, {{50, 0}, {100, 25}, {50, 50}, {0, 25}, {50, 0}}},
        {kFlowData, {{20, 0}, {100, 0}, {80, 50}, {0, 50}, {20, 0}}},
        {kFlowPreparation, {{20, 0}, {80, 0}, {100, 25}, {80, 50}, {20, 50}, {0, 25}, {20, 0}}},
        {kFlowManualInput, {{0, 12}, {100, 0}, {100, 50}, {0, 50}, {0, 12}}},
        {kFlowManualOperation, {{0, 0}, {100, 0}, {80, 50}, {20, 50}, {0, 0}}},
        {kFlowCard, {{20, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 10}, {20, 0}}},
    };
    for (const Case& c : cases)
        for (bool filled : {false, true})
            EXPECT_EQ(Text(Outline5(c.outline, filled)), Text(DrawSymbol(c.subkind, box, filled)))
                << "subkind " << c.subkind << (filled ? " filled" : "");
    // The hexagon in drawing units: filled first, then traced back to its start.
    EXPECT_EQ(Text({"polygon 100,0 400,0 500,125 400,250 100,250 0,125",
                    "polyline 100,0 400,0 500,125 400,250 100,250 0,125 100,0"}),
              Text(DrawSymbol(kFlowPreparation, box, true)));
}

TEST(Flowchart, RoundedAndRoundSymbolsFillWithTheSelectedBrushOnly) {
    const CRect box(10, 0, 110, 60);
    for (bool filled : {false, true}) {
        // The look and the switch contradict each other on purpose in both passes. If the renderer
        // followed the switch, the brush styles checked at the end would come out reversed.
        RecordingDevice dev;
        CFlowchartRenderer flowchart;
        CSelectedLook selected(dev.dc, filled ? Filled() : Outline());
        // The fill switch passed in is not what fills them: the brush selected is.
        flowchart.Draw(&dev.dc, box, kFlowAlternateProcess, !filled, &selected.brush, TRUE, &selected.pen);
        flowchart.Draw(&dev.dc, box, kFlowConnector, !filled, &selected.brush, TRUE, &selected.pen);
        // The text is the same in both passes, so the brush has to be read from the records. For
        // this 500 by 300 symbol the corner ellipse is 125 by 100, a quarter of the width and a
        // third of the height.
        EXPECT_EQ(Text({"roundrect 50,0 550,300 corner 125,100", "ellipse 50,0 550,300"}), Text(dev.Lines()));
        for (const GdiRecord& r : dev.Records())
            EXPECT_EQ(filled ? (UINT)BS_SOLID : (UINT)BS_NULL, r.brush.lbStyle);
    }
}

TEST(Flowchart, DocumentAndMultipleDocuments) {
    // The top and sides are straight. The wave runs right to left along the bottom, from (100, 80)
    // down to the box's lower edge at 100 and back up to (0, 94).
    const std::vector<CPoint> document = {{0, 0},   {100, 0},  {100, 80}, {87, 81},  {79, 82},
                                          {70, 84}, {65, 85},  {60, 87},  {57, 90},  {50, 95},
                                          {44, 98}, {37, 100}, {33, 100}, {28, 100}, {23, 100},
                                          {20, 99}, {13, 98},  {2, 95},   {0, 94},   {0, 0}};
    for (bool filled : {false, true})
        EXPECT_EQ(Text(Outline5(document, filled)),
                  Text(DrawSymbol(kFlowDocument, CRect(0, 0, 100, 100), filled)));

    // Three sheets, front first: the front one is a document in the lower left part of the box.
    const CRect box(0, 0, 210, 120);
    // Each sheet lies 15 to the right of and 10 above the one in front, so the front sheet loses
    // 30 of the width and 20 of the height. Its outline is taken from the single document symbol,
    // whose points are checked above.
    const std::vector<std::string> front = DrawSymbol(kFlowDocument, CRect(0, 20, 180, 120), true);
    // Only the strip that shows behind the middle sheet is outlined. Its inner edge, (195, 10) to
    // (30, 10), is the middle sheet's top edge, so the strips meet without overlapping and
    // painting the front sheet first hides nothing.
    const std::vector<CPoint> back = {{30, 0},   {210, 0},  {210, 80}, {203, 80},
                                      {195, 81}, {195, 10}, {30, 10},  {30, 0}};
    const std::vector<CPoint> middle = {{15, 10},  {195, 10}, {195, 90}, {188, 90},
                                        {180, 91}, {180, 20}, {15, 20},  {15, 10}};
    EXPECT_EQ(Text(Join({front, Outline5(back, true), Outline5(middle, true)})),
              Text(DrawSymbol(kFlowMultipleDocuments, box, true)));
}

TEST(Flowchart, TerminatorCapsAndBand) {
    // Each cap is an ellipse without a pen, which lays down the fill, then an arc that strokes the
    // outer half only. Arcs run counter-clockwise, so the left one goes from top to bottom and the
    // right one from bottom to top.
    const std::vector<std::string> caps = {
        "ellipse 0,0 100,150 [null]", "arc 0,0 100,150 from 50,0 to 50,150", "ellipse 250,0 350,150 [null]",
        "arc 250,0 350,150 from 300,150 to 300,0"};
    const std::vector<std::string> edges = {"line 45,0 300,0", "line 45,150 300,150"};
    // The order matters: the band covers the caps' inner halves, and the edge lines come last so
    // that the fill does not paint over them. The band starts at 45, one box unit left of the left
    // cap's middle at 50.
    EXPECT_EQ(Text(Join({caps, {"fillrect 45,0 300,150 #0000ff"}, edges})),
              Text(DrawSymbol(kFlowTerminator, CRect(0, 0, 70, 30), true)));
    // Without the fill the band is not filled and the caps' ellipses paint nothing.
    const std::vector<std::string> open = DrawSymbol(kFlowTerminator, CRect(0, 0, 70, 30), false);
    EXPECT_EQ(Text(Join({caps, edges})), Text(open));
}

TEST(Flowchart, ExternalStorageCylinder) {
    // The arc strokes only the lower half of the bottom ellipse, counter-clockwise from its left
    // end to its right end. The body then covers the unstroked upper half.
    const std::vector<std::string> bottom = {"ellipse 0,200 500,300 [null]",
                                             "arc 0,200 500,300 from 0,250 to 500,250"};
    // The top ellipse is drawn last and whole, so it hides the body's straight upper edge at 45,
    // which reaches just above the ellipse's middle at 50.
    const std::vector<std::string> rest = {"line 0,45 0,250", "line 500,45 500,250", "ellipse 0,0 500,100"};
    EXPECT_EQ(Text(Join({bottom, {"fillrect 0,45 500,250 #0000ff"}, rest})),
              Text(DrawSymbol(kFlowExternalStorage, CRect(0, 0, 100, 60), true)));
    EXPECT_EQ(Text(Join({bottom, rest})),
              Text(DrawSymbol(kFlowExternalStorage, CRect(0, 0, 100, 60), false)));
}

TEST(Flowchart, PunchedTapeWavesTopAndBottom) {
    // The top edge dips to 19 at x 50 and rises to 0 at x 150; the bottom edge, traced back from
    // right to left, follows the same wave 81 lower. Points that coincide after rounding, such as
    // the first two, are kept and must match too.
    const std::vector<CPoint> tape = {
        {0, 10},   {0, 10},   {1, 11},   {2, 12},   {4, 13},   {6, 14},   {9, 15},   {11, 15},  {14, 16},
        {20, 17},  {29, 18},  {35, 18},  {45, 19},  {50, 19},  {55, 19},  {65, 18},  {71, 18},  {80, 17},
        {86, 16},  {89, 15},  {91, 15},  {94, 14},  {96, 13},  {98, 12},  {99, 11},  {100, 10}, {100, 8},
        {101, 7},  {102, 6},  {104, 5},  {106, 4},  {109, 3},  {111, 3},  {114, 2},  {120, 1},  {129, 0},
        {135, 0},  {145, 0},  {150, 0},  {155, 0},  {165, 0},  {171, 0},  {180, 1},  {186, 2},  {189, 3},
        {191, 3},  {194, 4},  {196, 5},  {198, 6},  {199, 7},  {200, 8},  {200, 9},  {200, 90}, {200, 90},
        {199, 89}, {198, 88}, {196, 87}, {194, 86}, {191, 85}, {189, 85}, {186, 84}, {180, 83}, {171, 82},
        {165, 82}, {155, 81}, {150, 81}, {145, 81}, {135, 82}, {129, 82}, {120, 83}, {114, 84}, {111, 85},
        {109, 85}, {106, 86}, {104, 87}, {102, 88}, {101, 89}, {100, 90}, {100, 92}, {99, 93},  {98, 94},
        {96, 95},  {94, 96},  {91, 97},  {89, 97},  {86, 98},  {80, 99},  {71, 100}, {65, 100}, {55, 100},
        {50, 100}, {45, 100}, {35, 100}, {29, 100}, {20, 99},  {14, 98},  {11, 97},  {9, 97},   {6, 96},
        {4, 95},   {2, 94},   {1, 93},   {0, 92},   {0, 91},   {0, 10},
    };
    // The count catches a point lost or added in the table itself, before two long lists are
    // compared.
    ASSERT_EQ(105u, tape.size());
    for (bool filled : {false, true})
        EXPECT_EQ(Text(Outline5(tape, filled)),
                  Text(DrawSymbol(kFlowPunchedTape, CRect(0, 0, 200, 100), filled)));
}

TEST(Flowchart, StoredDataCurvedSides) {
    // Both sides bend the same way. At half height the right side has moved in from 120 to 100 and
    // the left side out from 20 to 0, so the symbol stays 100 wide there.
    const std::vector<CPoint> stored = {
        {20, 0},   {120, 0},  {118, 0},  {117, 0},  {115, 1},  {112, 2},  {111, 3},  {109, 5},
        {108, 6},  {106, 8},  {104, 12}, {102, 17}, {101, 21}, {100, 27}, {100, 30}, {100, 33},
        {101, 39}, {102, 43}, {104, 48}, {106, 52}, {108, 54}, {109, 55}, {111, 57}, {112, 58},
        {115, 59}, {117, 60}, {118, 60}, {120, 60}, {20, 60},  {18, 60},  {17, 60},  {15, 59},
        {12, 58},  {11, 57},  {9, 55},   {8, 54},   {6, 52},   {4, 48},   {2, 43},   {1, 39},
        {0, 33},   {0, 30},   {0, 27},   {1, 21},   {2, 17},   {4, 12},   {6, 8},    {8, 6},
        {9, 5},    {11, 3},   {12, 2},   {15, 1},   {17, 0},   {18, 0},   {20, 0},
    };
    ASSERT_EQ(55u, stored.size());
    for (bool filled : {false, true})
        EXPECT_EQ(Text(Outline5(stored, filled)),
                  Text(DrawSymbol(kFlowStoredData, CRect(0, 0, 120, 60), filled)));
}

TEST(Flowchart, MirroredAndEmptyBoxes) {
    // A box given right to left draws the mirrored symbol.
    EXPECT_EQ(Text(Outline5({{80, 0}, {0, 0}, {20, 50}, {100, 50}, {80, 0}}, false)),
              Text(DrawSymbol(kFlowData, CRect(100, 0, 0, 50), false)));
    // A box of no width gives outlines on one line; every symbol still draws.
    for (int subkind = 1; subkind <= kFlowchartSymbolCount; ++subkind)
        EXPECT_FALSE(DrawSymbol(subkind, CRect(40, 10, 40, 90), true).empty()) << subkind;
}

TEST(Flowchart, UnknownSubkindFillsTheBoxBlack) {
    // The neighbours of the valid range 1 to 15, one below and one above.
    for (int subkind : {0, 16}) {
        RecordingDevice dev;
        // Starting from white shows that the black background read at the end was set by Draw.
        dev.dc.SetBkColor(RGB(255, 255, 255));
        CFlowchartRenderer flowchart;
        // Both switches are on but no brush or pen is given, so this case must not use either
        // pointer.
        flowchart.Draw(&dev.dc, CRect(10, 20, 30, 40), subkind, TRUE, nullptr, TRUE, nullptr);
        EXPECT_EQ(Text({"fillrect 50,100 150,200 #000000"}), Text(dev.Lines()));
        // The background colour is left changed after the call, so whatever is drawn next on this
        // device context in opaque mode gets a black background unless it sets its own.
        EXPECT_EQ(RGB(0, 0, 0), dev.dc.GetBkColor());
    }
}

} // namespace
