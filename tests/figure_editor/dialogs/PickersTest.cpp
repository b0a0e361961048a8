// The style pickers and the number-only edit: their samples on the recording device, and the
// real widgets opened, clicked and typed into. Each opened picker is written to picker_*.png.
#include "tests/platform/afxwin/AfxTestUtil.h"

#include "figure_editor/controls/DigitEdit.h"
#include "figure_editor/controls/LineStyleCombo.h"
#include "figure_editor/controls/StyleCombo.h"
#include "platform/gdi/FixedDevice.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

#include <vector>

namespace {

using Records = std::vector<GdiRecord>;
using Pts = std::vector<std::pair<LONG, LONG>>;

// What one DrawItem call records for an item of the given rectangle.
template <class Combo>
Records Draw(Combo& combo, DWORD data, RECT rc, UINT action = ODA_DRAWENTIRE, UINT state = 0) {
    // The device is made and deleted per call, so records of one item cannot leak into the checks
    // of the next.
    HDC hdc = CreateFixedMetricsDC(96);
    // The fields are positional: control id 1, item 0, then the action, the state, no window, the
    // device, the rectangle and the item's value. DrawItem gets the value through itemData, so a
    // combo that was never created and holds no items can still be drawn.
    DRAWITEMSTRUCT dis{ODT_COMBOBOX, 1, 0, action, state, nullptr, hdc, rc, data};
    combo.DrawItem(&dis);
    // The records must be taken before DeleteDC, because they are read through the device's
    // handle.
    Records out = GetDCRecords(hdc);
    DeleteDC(hdc);
    return out;
}

// Keeps the order of drawing, which callers rely on when they index the result: in the mark and
// arrow tests the first line is the base line or shaft and the strokes follow it.
Records OfKind(const Records& all, GdiRecordKind kind) {
    Records out;
    for (const GdiRecord& r : all)
        if (r.kind == kind) out.push_back(r);
    return out;
}

// Turns the points into pairs, which compare by value, so a whole shape can be checked with one
// EXPECT_EQ against a literal list.
Pts Points(const GdiRecord& r) {
    Pts out;
    for (const POINT& p : r.points) out.emplace_back(p.x, p.y);
    return out;
}

// Owns the top-level window that real pickers are created in. The combos are locals of the test
// bodies, so they are destroyed before this parent. Tests that just call Draw on a combo do not
// need the window.
class PickersTest : public AfxTest {
protected:
    // The base set-up runs first, then the parent window is made. A fatal failure here makes the
    // test framework skip the test body, so tests may use the parent without checking it.
    void SetUp() override {
        AfxTest::SetUp();
        ASSERT_TRUE(
            top.CreateEx(0, "QmPickerTop", "top", WS_OVERLAPPEDWINDOW, 10, 10, 360, 300, nullptr, nullptr));
        top.ShowWindow(SW_SHOW);
    }
    // Owner-draw style is what routes the painting of the items to the combo's own DrawItem. As
    // usual for a combo box, the rectangle's height covers the dropped list and not just the
    // closed field. The assertion leaves this helper alone on failure; the calling test goes on.
    template <class Combo> void Create(Combo& combo, UINT id, int width = 120) {
        ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED,
                                 CRect(10, 10, 10 + width, 300), &top, id));
    }
    // Opens the list, writes the open list to the picture and closes it again.
    static void SaveOpened(CComboBox& combo, const char* png) {
        // The cast gives null when the widget behind the wrapper is not a QComboBox, which the
        // next line turns into a failure instead of a crash.
        QComboBox* box = qobject_cast<QComboBox*>(combo.GetWidget());
        ASSERT_TRUE(box);
        combo.ShowDropDown(TRUE);
        // The popup appears through the event loop, so events are pumped before the dropped state
        // is read and the picture taken.
        AfxPumpMessages();
        ASSERT_TRUE(combo.GetDroppedState());
        // The list lives in its own popup window, reached from the view; grabbing the combo itself
        // would give the closed field. A file that cannot be written also fails here, since save
        // returns false.
        EXPECT_TRUE(box->view()->window()->grab().save(png));
        combo.ShowDropDown(FALSE);
        AfxPumpMessages();
    }
    CWnd top;
};

// The item most expected coordinates are worked out from: its vertical middle is 10, and lines
// that keep 5 pixels free on both sides run from x 5 to 95.
const RECT kItem{0, 0, 100, 20};

TEST_F(PickersTest, ItemHeightsByKind) {
    for (int kind = 0; kind <= 4; ++kind) {
        CStyleCombo combo(kind);
        MEASUREITEMSTRUCT mis{};
        combo.MeasureItem(&mis);
        EXPECT_EQ(mis.itemHeight, kind == CStyleCombo::kindColor ? 15u : 20u) << kind;
    }
    CLineStyleCombo lines;
    MEASUREITEMSTRUCT mis{};
    lines.MeasureItem(&mis);
    EXPECT_EQ(mis.itemHeight, 20u);
}

TEST_F(PickersTest, ColourItemsAndNoColourText) {
    CStyleCombo combo(CStyleCombo::kindColor);
    // Colour values are stored as blue, green, red from the high byte down, so 0x0000FF is pure
    // red.
    Records red = Draw(combo, 0x0000FF, kItem);
    ASSERT_EQ(OfKind(red, GdiRecordKind::FillRect).size(), 1u);
    EXPECT_EQ(OfKind(red, GdiRecordKind::FillRect)[0].brush.lbColor, 0x0000FFu);

    // No colour is a centred text, never a swatch of its value.
    Records none = Draw(combo, STYLE_NO_COLOR, RECT{4, 30, 104, 45});
    EXPECT_TRUE(OfKind(none, GdiRecordKind::FillRect).empty());
    Records text = OfKind(none, GdiRecordKind::Text);
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0].text, u"色なし");
    // The middle of the item, (4 + 104) / 2 = 54. The rectangle is deliberately off the origin, so
    // a centre taken from the width alone, 50, would fail.
    EXPECT_EQ(text[0].points[0].x, 54);
    EXPECT_EQ(text[0].textAlign & TA_CENTER, (UINT)TA_CENTER);
    EXPECT_EQ(text[0].textColor, 0u);
    EXPECT_EQ(text[0].bkMode, TRANSPARENT);
    EXPECT_EQ(text[0].fontHeight, 12); // 9 points at 96 dots per inch
    // Baseline: middle + tmHeight / 2 - tmDescent of the fixed metrics (height 12, descent 2).
    EXPECT_EQ(text[0].points[0].y, 37 + 6 - 2);

    // On real pixels the item stays white around the text.
    HDC hdc = CreateFixedMetricsDC(96, 100, 15);
    DRAWITEMSTRUCT dis{ODT_COMBOBOX,  1, 0, ODA_DRAWENTIRE, 0, nullptr, hdc, RECT{0, 0, 100, 15},
                       STYLE_NO_COLOR};
    combo.DrawItem(&dis);
    // Checked before the pixels are read, since the calls below go through the returned pointer.
    ASSERT_TRUE(GetDCImage(hdc));
    // The mask drops the alpha byte, leaving the colour to compare. The two pixels lie near
    // opposite corners, away from the centred text.
    EXPECT_EQ(GetDCImage(hdc)->pixel(2, 2) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(GetDCImage(hdc)->pixel(97, 12) & 0xFFFFFF, 0xFFFFFFu);
    DeleteDC(hdc);
}

TEST_F(PickersTest, SelectionFrames) {
    // A selected colour item is framed in the complement of its colour, 0xFFFFFF - 0x0000FF =
    // 0xFFFF00, so the frame shows on any pure swatch like this one. Losing the selection redraws
    // the frame in the swatch's own colour, which wipes it out. Marks use black and white for the
    // same two steps. A whole draw of an unselected item needs no frame.
    struct Case {
        int kind;
        DWORD data;
        UINT action, state;
        int frames;
        COLORREF color;
    } cases[] = {
        {CStyleCombo::kindColor, 0x0000FF, ODA_DRAWENTIRE, ODS_SELECTED, 1, 0xFFFF00},
        {CStyleCombo::kindColor, 0x0000FF, ODA_SELECT, 0, 1, 0x0000FF},
        {CStyleCombo::kindColor, 0x0000FF, ODA_DRAWENTIRE, 0, 0, 0},
        {CStyleCombo::kindMark, 1, ODA_SELECT, ODS_SELECTED, 1, 0x000000},
        {CStyleCombo::kindMark, 1, ODA_SELECT, 0, 1, 0xFFFFFF},
        {CStyleCombo::kindMark, 1, ODA_DRAWENTIRE, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CStyleCombo combo(c.kind);
        Records r = Draw(combo, c.data, kItem, c.action, c.state);
        Records frames = OfKind(r, GdiRecordKind::FrameRect);
        // Must be fatal: the colour check below indexes the first frame.
        ASSERT_EQ((int)frames.size(), c.frames) << c.kind << " " << c.action << " " << c.state;
        if (c.frames) {
            EXPECT_EQ(frames[0].brush.lbColor, c.color) << c.kind;
        }
        // Only the whole item draws the sample.
        if (c.action == ODA_SELECT) {
            // A selection change may record the frame and nothing else, so the sample under it is
            // left as it was.
            EXPECT_EQ(r.size(), 1u) << c.kind;
        }
    }
}

TEST_F(PickersTest, LineWidthSamplesAndLabels) {
    CStyleCombo combo(CStyleCombo::kindLine);
    // Values 1 to 8 choose a width; 0 and 9 lie outside and fall back to the look of 1. The pen
    // agrees with the label read as points at 96 dots per inch: 5.5 * 96 / 72 = 7.33 gives 7, and
    // 0.5 gives 0.67, drawn as 1. Short labels carry a trailing space to make four characters.
    struct Case {
        DWORD width;
        LONG pen;
        const char16_t* label;
    } cases[] = {{1, 1, u"0.5 "}, {2, 1, u"0.75"}, {3, 2, u"1.5 "},
                 {8, 7, u"5.5 "}, {0, 1, u"0.5 "}, {9, 1, u"0.5 "}};
    for (const Case& c : cases) {
        Records r = Draw(combo, c.width, kItem);
        Records lines = OfKind(r, GdiRecordKind::Line), text = OfKind(r, GdiRecordKind::Text);
        ASSERT_EQ(lines.size(), 1u) << c.width;
        // The sample stops at 73 to leave room for the label, which is right-aligned at 98, two
        // pixels inside the item.
        EXPECT_EQ(Points(lines[0]), (Pts{{5, 10}, {73, 10}})) << c.width;
        EXPECT_EQ(lines[0].pen.lopnWidth.x, c.pen) << c.width;
        ASSERT_EQ(text.size(), 1u);
        EXPECT_EQ(text[0].text, c.label) << c.width;
        EXPECT_EQ(text[0].points[0].x, 98);
        EXPECT_EQ(text[0].textAlign & TA_RIGHT, (UINT)TA_RIGHT);
        // 8 * 96 / 72 = 10.67, rounded to 11.
        EXPECT_EQ(text[0].fontHeight, 11); // 8 points
    }
}

TEST_F(PickersTest, LineTypesAndTheWave) {
    CStyleCombo combo(CStyleCombo::kindLine);
    // The line kind serves two lists. Without this call the same values would be read as widths,
    // as in the test before.
    combo.SetVariant(CStyleCombo::lineTypes);
    combo.SetLineColor(0x0000FF);
    for (int type = 0; type <= 4; ++type) {
        Records lines = OfKind(Draw(combo, (DWORD)type, kItem), GdiRecordKind::Line);
        ASSERT_EQ(lines.size(), 1u) << type;
        // The item's value is used directly as the pen style, from PS_SOLID at 0 to PS_DASHDOTDOT
        // at 4.
        EXPECT_EQ((int)lines[0].pen.lopnStyle, type);
        // GDI draws its dashed styles as such with thin pens alone; a wider one would turn solid.
        EXPECT_EQ(lines[0].pen.lopnWidth.x, type == 0 ? 1 : 0);
        EXPECT_EQ(lines[0].pen.lopnColor, 0x0000FFu);
    }
    // Half waves of 5 pixels, above first, while they fit in the line.
    Records wave = OfKind(Draw(combo, 5, RECT{0, 0, 40, 20}), GdiRecordKind::Bezier);
    ASSERT_EQ(wave.size(), 1u);
    // A Bezier run is one start point plus three points per segment. Five half waves reach from x
    // 5 to 30; a sixth would end at 35, on the right margin, and is not drawn.
    EXPECT_EQ(wave[0].points.size(), 1u + 3 * 5);
    Pts first = Points(wave[0]);
    // Seven points are the start and two segments, enough to see one half wave above the line (y
    // 8) and one below it (y 12).
    first.resize(7);
    EXPECT_EQ(first, (Pts{{5, 10}, {5, 8}, {10, 8}, {10, 10}, {10, 12}, {15, 12}, {15, 10}}));
    // A very wide list stops after 16 segments; larger values are the wave too.
    for (DWORD type : {5u, 12u}) {
        wave = OfKind(Draw(combo, type, RECT{0, 0, 1000, 20}), GdiRecordKind::Bezier);
        ASSERT_EQ(wave.size(), 1u) << type;
        EXPECT_EQ(wave[0].points.size(), 1u + 3 * 16) << type;
        // The last point is at 5 + 5 * 16 = 85, far from the right edge of the 1000 pixel item, so
        // the cap and not the width ended the wave.
        EXPECT_EQ(wave[0].points.back().x, 5 + 5 * 16);
    }
}

TEST_F(PickersTest, MarkStrokes) {
    CStyleCombo combo(CStyleCombo::kindMark);
    combo.SetPenWidth(2);
    // Item 0..100 x 0..20: y 10, q 5, p 3, middle 50; strokes from 6 to 15.
    struct Case {
        // The value is the number of strokes. 0 and the unknown 7 leave the base line bare.
        DWORD style;
        std::vector<LONG> xs;
    } cases[] = {{0, {}}, {1, {50}}, {2, {48, 51}}, {3, {47, 50, 53}}, {7, {}}};
    for (const Case& c : cases) {
        Records lines = OfKind(Draw(combo, c.style, kItem), GdiRecordKind::Line);
        // One base line plus the strokes; the indexing below depends on this count.
        ASSERT_EQ(lines.size(), 1 + c.xs.size()) << c.style;
        EXPECT_EQ(Points(lines[0]), (Pts{{5, 10}, {95, 10}}));
        EXPECT_EQ(lines[0].pen.lopnWidth.x, 2);
        for (size_t i = 0; i < c.xs.size(); ++i)
            EXPECT_EQ(Points(lines[1 + i]), (Pts{{c.xs[i], 6}, {c.xs[i], 15}})) << c.style << " " << i;
    }
}

TEST_F(PickersTest, PatternsAndEmptySamplesWithoutColour) {
    CStyleCombo patterns(CStyleCombo::kindPattern);
    patterns.SetPatternColor(0x00FF00);
    // Item data is unsigned, so the "no pattern" value -1 travels as its cast and has to be
    // recognised in that form.
    Records none = OfKind(Draw(patterns, (DWORD)-1, kItem), GdiRecordKind::Text);
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].text, u"ﾊﾟﾀｰﾝなし");
    Records hatch = OfKind(Draw(patterns, HS_CROSS, kItem), GdiRecordKind::FillRect);
    ASSERT_EQ(hatch.size(), 1u);
    // The hatch is inset by one pixel on the sides checked here, left 1 and bottom 19 of a 100 by
    // 20 item.
    EXPECT_EQ(hatch[0].rect.left, 1);
    EXPECT_EQ(hatch[0].rect.bottom, 19);
    EXPECT_EQ(hatch[0].brush.lbStyle, (UINT)BS_HATCHED);
    EXPECT_EQ(hatch[0].brush.lbHatch, (ULONG)HS_CROSS);
    EXPECT_EQ(hatch[0].brush.lbColor, 0x00FF00u);
    // A hatch brush paints the gaps between its lines in the background colour, so the gaps are
    // white.
    EXPECT_EQ(hatch[0].bkColor, 0xFFFFFFu);

    // Without a colour the samples are empty; the selection frame stays.
    patterns.SetPatternColor(STYLE_NO_COLOR);
    CStyleCombo widths(CStyleCombo::kindLine), types(CStyleCombo::kindLine), marks(CStyleCombo::kindMark);
    types.SetVariant(CStyleCombo::lineTypes);
    // Marks take their colour from the same setter as the lines.
    for (CStyleCombo* c : {&widths, &types, &marks}) c->SetLineColor(STYLE_NO_COLOR);
    for (CStyleCombo* c : {&patterns, &widths, &types, &marks}) {
        // The values cover the special cases: -1 would otherwise give the "no pattern" text and 5
        // the wave.
        for (DWORD v : {(DWORD)-1, 1u, 5u}) {
            // Drawn as selected so that exactly one record is expected. An empty result would not
            // tell a suppressed sample from an item that was not drawn at all.
            Records r = Draw(*c, v, kItem, ODA_DRAWENTIRE, ODS_SELECTED);
            ASSERT_EQ(r.size(), 1u) << c->GetKind() << " " << v;
            EXPECT_EQ(r[0].kind, GdiRecordKind::FrameRect);
        }
    }
}

TEST_F(PickersTest, ArrowHeads) {
    struct Case {
        // In a style list the item's value is the style, so comboStyle stays 0. In a size list the
        // value is the size and comboStyle supplies the shape.
        int variant, comboStyle;
        DWORD value;
        Pts shaft;
        GdiRecordKind headKind;
        Pts head;
    } cases[] = {
        // Style lists at size 4: box 3..14, k 11.
        {CStyleCombo::startStyle,
         0,
         1,
         {{12, 9}, {48, 9}},
         GdiRecordKind::Polygon,
         {{10, 8}, {21, 3}, {21, 8}, {21, 14}}},
        {CStyleCombo::startStyle,
         0,
         3,
         {{12, 9}, {48, 9}},
         GdiRecordKind::Polygon,
         {{10, 8}, {21, 3}, {15, 8}, {21, 14}}},
        {CStyleCombo::endStyle,
         0,
         4,
         {{12, 9}, {48, 9}},
         GdiRecordKind::Polygon,
         {{51, 8}, {45, 3}, {40, 8}, {45, 14}}},
        {CStyleCombo::startStyle,
         0,
         5,
         {{12, 13}, {48, 13}},
         GdiRecordKind::Polyline,
         {{13, 3}, {22, 3}, {22, 14}}},
        {CStyleCombo::endStyle,
         0,
         6,
         {{12, 5}, {48, 5}},
         GdiRecordKind::Polyline,
         {{48, 14}, {39, 14}, {39, 3}}},
        // Size lists: the combo's style at the item's size.
        {CStyleCombo::startSize,
         1,
         0,
         {{17, 9}, {43, 9}},
         GdiRecordKind::Polygon,
         {{15, 8}, {22, 5}, {22, 8}, {22, 12}}},
        {CStyleCombo::startSize,
         1,
         8,
         {{17, 9}, {43, 9}},
         GdiRecordKind::Polygon,
         {{15, 8}, {29, 1}, {29, 8}, {29, 15}}},
        {CStyleCombo::endSize,
         5,
         2,
         {{17, 13}, {43, 13}},
         GdiRecordKind::Polyline,
         {{43, 5}, {38, 5}, {38, 12}}},
    };
    for (const Case& c : cases) {
        CStyleCombo combo(CStyleCombo::kindArrow);
        combo.SetVariant(c.variant);
        // Both ends get the same style, so one column of the table serves start and end variants
        // alike.
        combo.SetStartArrowStyle(c.comboStyle);
        combo.SetEndArrowStyle(c.comboStyle);
        Records r = Draw(combo, c.value, kItem);
        Records lines = OfKind(r, GdiRecordKind::Line);
        ASSERT_GE(lines.size(), 1u) << c.variant << " " << c.value;
        // The shaft is the first line recorded. For half heads it moves off the middle to y 13 or
        // 5, in line with the head's flat side.
        EXPECT_EQ(Points(lines[0]), c.shaft) << c.variant << " " << c.value;
        EXPECT_EQ(lines[0].pen.lopnWidth.x, 2);
        Records head = OfKind(r, c.headKind);
        ASSERT_EQ(head.size(), 1u) << c.variant << " " << c.value;
        EXPECT_EQ(Points(head[0]), c.head) << c.variant << " " << c.value;
        if (c.headKind == GdiRecordKind::Polygon) {
            // Filled, then outlined as the closed polyline.
            Records outline = OfKind(r, GdiRecordKind::Polyline);
            ASSERT_EQ(outline.size(), 1u);
            // Four corners plus the first one repeated to close the outline.
            EXPECT_EQ(outline[0].points.size(), 5u);
            EXPECT_EQ(head[0].brush.lbColor, 0u);
        }
    }
    // Open heads are two strokes of the shaft's pen.
    CStyleCombo open(CStyleCombo::kindArrow);
    // No variant was set, so this also shows that a new arrow combo lists start styles: the tip is
    // at the left, x 10.
    Records lines = OfKind(Draw(open, 2, kItem), GdiRecordKind::Line);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(Points(lines[1]), (Pts{{10, 8}, {21, 3}}));
    EXPECT_EQ(Points(lines[2]), (Pts{{10, 8}, {21, 14}}));
    // A start-size list whose start style is 0 shows bare shafts at every size.
    CStyleCombo sizes(CStyleCombo::kindArrow);
    sizes.SetVariant(CStyleCombo::startSize);
    for (DWORD size = 0; size <= 8; ++size) {
        Records r = Draw(sizes, size, kItem);
        ASSERT_EQ(r.size(), 1u) << size;
        EXPECT_EQ(r[0].kind, GdiRecordKind::Line);
    }
    // Styles above 6 are shafts without a head.
    EXPECT_EQ(Draw(open, 9, kItem).size(), 1u);
}

TEST_F(PickersTest, LineStyleComboPensAndDisabledLook) {
    CLineStyleCombo combo;
    // A real window is needed here, for the enabled state and for the clicks further down.
    Create(combo, 1092);
    // Values 0 to 4 are the pen styles, 5 and 6 are thicker solid lines, and a value beyond the
    // list such as 9 falls back to a solid pen of width 0.
    struct Case {
        DWORD value;
        UINT style;
        LONG width;
    } cases[] = {{0, PS_SOLID, 2},      {1, PS_DASH, 0},  {2, PS_DOT, 0},   {3, PS_DASHDOT, 0},
                 {4, PS_DASHDOTDOT, 0}, {5, PS_SOLID, 4}, {6, PS_SOLID, 6}, {9, PS_SOLID, 0}};
    for (const Case& c : cases) {
        Records lines = OfKind(Draw(combo, c.value, kItem), GdiRecordKind::Line);
        ASSERT_EQ(lines.size(), 1u) << c.value;
        EXPECT_EQ(lines[0].pen.lopnStyle, c.style) << c.value;
        EXPECT_EQ(lines[0].pen.lopnWidth.x, c.width) << c.value;
        EXPECT_EQ(lines[0].pen.lopnColor, 0u);
        EXPECT_EQ(lines[0].bkMode, TRANSPARENT);
        EXPECT_EQ(Points(lines[0]), (Pts{{5, 10}, {95, 10}}));
    }
    combo.EnableWindow(FALSE);
    Records r = Draw(combo, 0, kItem, ODA_DRAWENTIRE, ODS_SELECTED);
    // A disabled combo leaves out the line but keeps the selection frame.
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].kind, GdiRecordKind::FrameRect);
    // Enabled again, because a disabled Qt widget ignores the mouse clicks that follow.
    combo.EnableWindow(TRUE);

    // Through the widget: the seven types are chosen by a click in the open list.
    for (int v = 0; v <= 6; ++v) EXPECT_EQ(combo.AddItem(v), v);
    QComboBox* box = qobject_cast<QComboBox*>(combo.GetWidget());
    ASSERT_TRUE(box);
    // Out of order and starting away from the first row, so each click has to change the selection
    // to pass.
    for (int pick : {6, 0, 3}) {
        combo.ShowDropDown(TRUE);
        AfxPumpMessages();
        QAbstractItemView* view = box->view();
        // The rectangle is in the viewport's coordinates, which is why the click is sent to the
        // viewport and not to the view.
        const QRect rect = view->visualRect(view->model()->index(pick, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        AfxPumpMessages();
        EXPECT_EQ(combo.GetCurSel(), pick);
        EXPECT_EQ((int)combo.GetItemData(combo.GetCurSel()), pick);
    }
    SaveOpened(combo, "picker_line_types_graph.png");
}

TEST_F(PickersTest, DigitEditKeepsOneDecimalNumber) {
    CDigitEdit edit;
    ASSERT_TRUE(
        edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(10, 10, 110, 34), &top, 1004));
    QWidget* w = edit.GetWidget();
    ASSERT_TRUE(w);
    w->setFocus();
    // The second full stop is refused while the digit after it is kept, giving 1.52.
    QTest::keyClicks(w, "1.5.2");
    AfxPumpMessages();
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(Utf8(text), "1.52");
    // Letters, a minus sign and a space are all refused, so the text stays as it was.
    QTest::keyClicks(w, "a-x ");
    edit.GetWindowText(text);
    EXPECT_EQ(Utf8(text), "1.52");
    // Control characters pass: after the full stop is erased another may be typed.
    for (int i = 0; i < 3; ++i) QTest::keyClick(w, Qt::Key_Backspace);
    // Three erasures turn 1.52 into 1, and the number then continues to 1.7.
    QTest::keyClicks(w, ".7");
    edit.GetWindowText(text);
    EXPECT_EQ(Utf8(text), "1.7");
    EXPECT_TRUE(AfxSaveWindowImage(&edit, "picker_digit_edit.png"));
}

TEST_F(PickersTest, EachPickerOpened) {
    CStyleCombo colors(CStyleCombo::kindColor), widths(CStyleCombo::kindLine), types(CStyleCombo::kindLine),
        startStyles(CStyleCombo::kindArrow), startSizes(CStyleCombo::kindArrow),
        endStyles(CStyleCombo::kindArrow), endSizes(CStyleCombo::kindArrow), marks(CStyleCombo::kindMark),
        patterns(CStyleCombo::kindPattern);
    UINT id = 1201;
    // The windows are created before any items are added, with ids counting up from 1201. They all
    // lie at the same place, which does no harm since each picture is taken of the popup alone.
    for (CStyleCombo* c :
         {&colors, &widths, &types, &startStyles, &startSizes, &endStyles, &endSizes, &marks, &patterns})
        Create(*c, id++, 100);
    // Added first, so it takes index 0 and shifts every standard colour up by one.
    colors.AddColor(STYLE_NO_COLOR);
    for (COLORREF c : g_StyleStandardColors) colors.AddColor(c);
    types.SetVariant(CStyleCombo::lineTypes);
    for (int w = 1; w <= 8; ++w) widths.AddItem(w);
    for (int t = 0; t <= 5; ++t) types.AddItem(t);
    startStyles.SetVariant(CStyleCombo::startStyle);
    endStyles.SetVariant(CStyleCombo::endStyle);
    startSizes.SetVariant(CStyleCombo::startSize);
    endSizes.SetVariant(CStyleCombo::endSize);
    // Without a style the size lists would show bare shafts at every size.
    startSizes.SetStartArrowStyle(1);
    endSizes.SetEndArrowStyle(3);
    for (int s = 0; s <= 6; ++s) startStyles.AddItem(s), endStyles.AddItem(s);
    for (int s = 0; s <= 8; ++s) startSizes.AddItem(s), endSizes.AddItem(s);
    for (int m = 0; m <= 3; ++m) marks.AddItem(m);
    patterns.SetPatternColor(0x800000);
    // The first entry is "no pattern"; 0 to 5 are the six GDI hatch styles.
    for (int p = -1; p <= 5; ++p) patterns.AddItem(p);
    // One "no colour" entry plus 16 standard colours.
    EXPECT_EQ(colors.GetCount(), 17);
    EXPECT_EQ(colors.GetItemData(5), 0x0000FFu); // red, colour index 4

    struct Shot {
        CStyleCombo* combo;
        const char* png;
        // An index in the list, not an item value: in the width list, index 2 holds width 3.
        int pick;
    } shots[] = {{&colors, "picker_colours.png", 5},         {&widths, "picker_line_widths.png", 2},
                 {&types, "picker_line_types.png", 5},       {&startStyles, "picker_start_styles.png", 1},
                 {&startSizes, "picker_start_sizes.png", 8}, {&endStyles, "picker_end_styles.png", 4},
                 {&endSizes, "picker_end_sizes.png", 0},     {&marks, "picker_marks.png", 3},
                 {&patterns, "picker_patterns.png", 0}};
    for (const Shot& s : shots) {
        s.combo->SetCurSel(s.pick);
        SaveOpened(*s.combo, s.png);
        // Opening and closing the list without a click must leave the selection alone.
        EXPECT_EQ(s.combo->GetCurSel(), s.pick) << s.png;
    }
}

} // namespace
