// The format sheet "書式設定" of a selected figure through the view's hook and the real pages:
// the pages by kind, what they load, what OK writes back into the figure and the document's
// defaults, and the snapshot that ends every run. Pictures: screens/format_*.png.
#include "figure_editor/app/GorvanDoc.h"
#include "figure_editor/app/GorvanView.h"
#include "figure_editor/app/tools/FormatSheet.h"
#include "figure_editor/objects/DrawObj.h"
#include "figure_editor/objects/ShapeCodes.h"
#include "tests/figure_editor/app/SampleFigures.h"
#include "tests/figure_editor/dialogs/FigureDialogTestUtil.h"

#include <functional>
#include <string>

using namespace dialogtest;

namespace {

// Joins the page captions with "|" in tab order, so one string comparison checks which pages exist
// and also their order. A sheet with a single page gives the bare caption.
std::string Captions(CPropertySheet& sheet) {
    std::string out;
    for (int i = 0; i < sheet.GetPageCount(); ++i) out += (i ? "|" : "") + Utf8(sheet.GetPage(i)->GetCaption());
    return out;
}

// The cast is unchecked, so the id has to belong to a style combo on that page. Callers
// dereference the result at once, which also requires the page to have been created already.
CStyleCombo* Combo(CWnd& page, int id) {
    return static_cast<CStyleCombo*>(page.GetDlgItem(id));
}

// Drives a real document and view held as members, so the hook finds a figure, a selection and a
// snapshot list as in the editor. A test makes a figure with Figure, opens its sheet with Run,
// reaches pages by caption through Page inside the script, and checks the figure and the document
// once Run has returned.
class FormatSheetTest : public AfxTest {
protected:
    void SetUp() override {
        AfxTest::SetUp();
        // A CDocument with auto-delete on deletes itself when its last view is removed. This one
        // is a member of the fixture, so RemoveView in TearDown would otherwise delete memory that
        // was never allocated by new.
        m_doc.m_bAutoDelete = FALSE;
        m_doc.SetEmbedded(TRUE);
        m_doc.InitPaperSize();
        m_doc.AddView(&m_view);
    }
    void TearDown() override {
        m_doc.RemoveView(&m_view);
        m_doc.DeleteContents();
        AfxTest::TearDown();
    }
    // A selected figure of the kind over the box, in the document's first snapshot.
    CDrawObj* Figure(int group, int subkind, const CRect& box = CRect(20, 20, 120, 80)) {
        // Each call adds one more figure and moves the selection to it, so after several calls
        // only the newest is selected; a test that wants an earlier one must select it again.
        CDrawObj* p = RectFigure(group, subkind, box);
        p->m_nHowto = 1;
        m_doc.Add(p);
        m_view.SelectFigure(p);
        // Taken after the figure is in the list, so a later run is compared with a state that
        // already holds it, and only what the sheet changed counts as a difference.
        m_doc.TakeSnapshot();
        return p;
    }
    // Runs the sheet of the figure; the script acts on the sheet, then the answer ends it.
    INT_PTR Run(CDrawObj* p, const std::function<void(CPropertySheet&)>& script, INT_PTR answer = IDOK,
                CPoint point = CPoint(0, 0)) {
        // Only the modal callback replaces -1, so the returned value is the scripted answer when a
        // sheet opened, not something OpenFormatSheet reported.
        INT_PTR result = -1;
        // The answer has to be queued before the sheet opens, because OpenFormatSheet stays in the
        // modal loop until the sheet ends. The script therefore runs inside that call, and every
        // check placed after Run sees the state the sheet left behind.
        ui.AnswerModal(answer, [&](CWnd& w) {
            Settle(w);
            script(static_cast<CPropertySheet&>(w));
            result = answer;
        });
        m_view.OpenFormatSheet(p, point);
        return result;
    }
    // The page of the caption, made active and shown.
    static CWnd& Page(CPropertySheet& sheet, const char* caption) {
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            if (Utf8(sheet.GetPage(i)->GetCaption()) == caption) {
                // A property page gets its window and controls when it is first activated, so
                // looking up an id on a page that was never active would find nothing. Scripts
                // must come through here for each page except the first.
                sheet.SetActivePage(i);
                Settle(*sheet.GetPage(i));
                return *sheet.GetPage(i);
            }
        // The function returns a reference and needs some page to return, so an unknown caption
        // records a failure and falls back to the first page.
        ADD_FAILURE() << caption;
        return *sheet.GetPage(0);
    }

    CGorvanDoc m_doc;
    CGorvanView m_view;
};

} // namespace

TEST_F(FormatSheetTest, AspectRuleByKind) {
    // The rule needs both numbers, since neighbours in one group differ: in group 4, subkinds 2
    // and 6 have an aspect page while 1 and 7 do not. The rows pair such neighbours so that a rule
    // reduced to the group alone would fail.
    struct Case {
        int group, subkind;
        BOOL aspect;
    } cases[] = {{2, 1, 0}, {2, 2, 1}, {2, 3, 0}, {2, 4, 0}, {2, 5, 1}, {2, 6, 1}, {4, 1, 0},  {4, 2, 1},
                 {4, 6, 1}, {4, 7, 0}, {5, 1, 0}, {5, 2, 1}, {5, 3, 1}, {5, 4, 0}, {6, 1, 1},  {6, 9, 1},
                 {7, 1, 1}, {7, 9, 1}, {8, 1, 1}, {8, 2, 0}, {9, 1, 1}, {9, 2, 0}, {10, 1, 0}, {1, 7, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(FormatSheetHasAspect(c.group, c.subkind), c.aspect) << c.group << "," << c.subkind;
}

// Every kind and the graph: the style page first, the aspect page when its rule holds, then the
// kind's own pages; a picture of each distinct set.
TEST_F(FormatSheetTest, PagesByKindInTheTablesOrder) {
    // Takes the aspect rule from the production function, so this test pins the place of the page,
    // while AspectRuleByKind pins the rule itself. For example 8,1 has an aspect and gives
    // "色と線|アスペクト比|格子"; 8,2 has none and gives "色と線|目盛|フォント".
    auto expected = [](int g, int s) {
        std::string pages = "色と線";
        if (FormatSheetHasAspect(g, s)) pages += "|アスペクト比";
        if (g == 1 && s == 7) pages += "|バネ";
        if ((g == 4 && s == 7) || (g == 5 && (s == 4 || s == 5))) pages += "|多角形";
        if (g == 8 && s == 1) pages += "|格子";
        if (g == 8 && s == 2) pages += "|目盛|フォント";
        if (g == 9) pages += "|スタイル";
        if (g == 10) pages += "|軸";
        return pages;
    };
    struct Picture {
        int group, subkind;
        const char* name;
    } pictures[] = {{4, 1, "format_set_style"},    {4, 2, "format_set_aspect"},  {1, 7, "format_set_spring"},
                    {4, 7, "format_set_polygon"},  {8, 1, "format_set_lattice"}, {8, 2, "format_set_number_line"},
                    {9, 4, "format_set_benzene"},  {9, 1, "format_set_sign"},    {10, 1, "format_set_graph"}};
    std::vector<std::pair<int, int>> kinds;
    // Walks the shape codes, which start at 1, and turns each into its group and subkind, so a
    // newly added code is tested without touching this list. The graph is appended separately
    // below.
    for (int code = 1; code <= kShapeCodeCount; ++code) kinds.push_back({ShapeGroupOf(code), ShapeSubkindOf(code)});
    kinds.push_back({kGroupGraph, 1});
    for (auto [g, s] : kinds) {
        CDrawObj* p = Figure(g, s);
        // Filled by the script and compared after the sheet has closed. If no sheet opens it stays
        // empty and the comparison fails, because every expected string starts with the style
        // page.
        std::string got;
        Run(
            p,
            [&](CPropertySheet& sheet) {
                got = Captions(sheet);
                CString caption;
                sheet.GetWindowText(caption);
                EXPECT_EQ(Utf8(caption), "書式設定");
                EXPECT_TRUE(sheet.m_psh.dwFlags & PSH_NOAPPLYNOW);
                EXPECT_FALSE(sheet.m_psh.dwFlags & PSH_HASHELP);
                for (const Picture& pic : pictures)
                    if (pic.group == g && pic.subkind == s) {
                        // The last page is the most specific one: the kind's own page if it has
                        // one, else the aspect page as for 4,2, else the style page as for 4,1.
                        // For 8,2 this is the font page, not the scale.
                        sheet.SetActivePage(sheet.GetPageCount() - 1);
                        Settle(*sheet.GetPage(sheet.GetPageCount() - 1));
                        Screenshot(sheet, pic.name);
                    }
            },
            IDCANCEL);
        EXPECT_EQ(got, expected(g, s)) << g << "," << s;
        m_view.SelectFigure(nullptr);
    }
}

TEST_F(FormatSheetTest, NothingOpensWithoutExactlyOneFigure) {
    CDrawObj* a = Figure(4, 2);
    CDrawObj* b = Figure(4, 3);
    // TRUE extends the selection instead of replacing it: b is still selected from Figure, so two
    // figures are selected now. The second attempt, after the selection is cleared, covers the
    // case of none.
    m_view.SelectFigure(a, TRUE);
    m_view.OpenFormatSheet(a, CPoint(0, 0));
    m_view.SelectFigure(nullptr);
    m_view.OpenFormatSheet(b, CPoint(0, 0));
    EXPECT_EQ(ui.CountRequests(CScriptedUiServices::CRequest::Modal), 0);
}

TEST_F(FormatSheetTest, PagesShowTheFiguresValues) {
    CDrawObj* line = Figure(1, 1);
    // The colour list has the "no colour" entry in front of the standard colours, so table index 3
    // has to appear as list entry 4.
    line->m_logpen.lopnColor = g_StyleStandardColors[3];
    // Widths are listed from 1 upwards, so width 3 is entry 2. The head and mark codes set below
    // equal their entry numbers and need no shift.
    line->m_logpen.lopnWidth = {3, 3};
    line->m_nStArrowStyle = 2, line->m_nStArrowSize = 5, line->m_nEdArrowStyle = 0, line->m_nMarkStyle = 2;
    Run(
        line,
        [](CPropertySheet& sheet) {
            CWnd& style = *sheet.GetPage(0);
            EXPECT_EQ(Combo(style, 1008)->GetCurSel(), 4);
            EXPECT_EQ(Combo(style, 1010)->GetCurSel(), 2);
            EXPECT_EQ(Combo(style, 1026)->GetCurSel(), 2);
            EXPECT_EQ(Combo(style, 1028)->GetCurSel(), 5);
            EXPECT_EQ(Combo(style, 1040)->GetCurSel(), 2);
            EXPECT_TRUE(Shown(style, 1040));
            EXPECT_TRUE(Enabled(style, 1028));
            // The end head has style 0, so its size list is disabled, while the start head with
            // style 2 keeps its own enabled. A line has no area, which leaves the fill list 1041
            // disabled too.
            EXPECT_FALSE(Enabled(style, 1029));
            EXPECT_FALSE(Enabled(style, 1041));
            Screenshot(sheet, "format_page_style_line");
        },
        IDCANCEL);

    CDrawObj* spring = Figure(1, 7);
    // Non-zero on purpose: the style page must show entry 0 for all of these on a spring, and OK
    // must not write those zeros back over the figure's values.
    spring->m_logpen.lopnStyle = 2, spring->m_nStArrowStyle = 3, spring->m_nEdArrowStyle = 4, spring->m_nMarkStyle = 1;
    spring->m_nSpringRadiusY = 12, spring->m_nSpringRoll = 7, spring->m_nSpringHidden = 1;
    spring->m_dSpringRatio = 30.5, spring->m_dSpringPadding = 1.5;
    Run(
        spring,
        [&](CPropertySheet& sheet) {
            CWnd& style = *sheet.GetPage(0);
            EXPECT_EQ(Combo(style, 1009)->GetCurSel(), 0);
            EXPECT_FALSE(Enabled(style, 1009));
            EXPECT_EQ(Combo(style, 1026)->GetCurSel(), 0);
            EXPECT_EQ(Combo(style, 1027)->GetCurSel(), 0);
            EXPECT_EQ(Combo(style, 1040)->GetCurSel(), 0);
            for (int id : {1163, 1164, 1165, 1026, 1029}) EXPECT_FALSE(Shown(style, id)) << id;
            CWnd& page = Page(sheet, "バネ");
            EXPECT_EQ(Text(page, 1005), "12");
            EXPECT_EQ(Text(page, 1006), "7");
            EXPECT_TRUE(Checked(page, 1013));
            EXPECT_EQ(Text(page, 1004), "30.5");
            // The gap is edited in half units, so 1.5 is shown as 3, and OK turns 3 back into 1.5.
            EXPECT_EQ(Text(page, 1007), "3");
            EXPECT_TRUE(Enabled(page, 1007));
            Screenshot(sheet, "format_page_spring");
        },
        IDOK);
    // The spring keeps its own line type and heads; its values come back unchanged.
    EXPECT_EQ((int)spring->m_logpen.lopnStyle, 2);
    EXPECT_EQ(spring->m_nStArrowStyle, 3);
    EXPECT_EQ(spring->m_nMarkStyle, 1);
    EXPECT_EQ(spring->m_nSpringRadiusY, 12);
    EXPECT_DOUBLE_EQ(spring->m_dSpringPadding, 1.5);

    CDrawObj* numbers = Figure(8, 2);
    numbers->m_nScaleMain = 3, numbers->m_nScaleLabel = 1, numbers->m_nScaleSub = 0;
    // A negative minimum and a sub interval of 0 are both valid and must be shown as numbers
    // rather than as blank edits.
    numbers->m_nScaleMin = -4, numbers->m_nScaleMax = 7, numbers->m_nScaleSpanMain = 2, numbers->m_nScaleSpanSub = 0;
    numbers->m_bScaleTurn = TRUE;
    numbers->m_charFont.point = 105;
    numbers->m_charFont.face = CString(u"ＭＳ ゴシック");
    Run(
        numbers,
        [&](CPropertySheet& sheet) {
            CWnd& scale = Page(sheet, "目盛");
            EXPECT_TRUE(Checked(scale, 1014));
            EXPECT_TRUE(Checked(scale, 1016));
            EXPECT_TRUE(Checked(scale, 1018));
            EXPECT_EQ(Text(scale, 1023), "-4");
            EXPECT_EQ(Text(scale, 1022), "7");
            EXPECT_EQ(Text(scale, 1095), "2");
            EXPECT_EQ(Text(scale, 1024), "0");
            EXPECT_TRUE(Checked(scale, 1007));
            Screenshot(sheet, "format_page_scale");
            CWnd& font = Page(sheet, "フォント");
            EXPECT_TRUE(Checked(font, 1156));
            EXPECT_EQ(Text(font, 1157), "ＭＳ ゴシック");
            // Sizes are held in tenths of a point. 105 is 10.5 points, and the page shows whole
            // points with the fraction dropped, so the text is 10 and not 11.
            EXPECT_EQ(Text(font, 1158), "10");
            Screenshot(sheet, "format_page_font_specified");
        },
        IDCANCEL);

    // The lattice has two rows because its two counts sit in separate edits; the second row has no
    // picture name since the first already photographed the page.
    struct Kind {
        int group, subkind;
        const char* caption;
        int id;
        const char* text;
        const char* picture;
    } kinds[] = {{4, 7, "多角形", 1025, "6", "format_page_polygon"},
                 {8, 1, "格子", 1093, "4", "format_page_lattice"},
                 {8, 1, "格子", 1094, "9", nullptr},
                 {4, 2, "アスペクト比", 1127, "1.5", "format_page_aspect"}};
    for (const Kind& k : kinds) {
        CDrawObj* p = Figure(k.group, k.subkind);
        // Every figure gets all four values, whatever its kind. They differ from one another, so a
        // page that loads the wrong field shows a wrong number instead of passing by chance.
        p->m_nCorners = 6, p->m_nLatticeX = 4, p->m_nLatticeY = 9, p->m_dAspect = 1.5;
        Run(
            p,
            [&](CPropertySheet& sheet) {
                CWnd& page = Page(sheet, k.caption);
                EXPECT_EQ(Text(page, k.id), k.text) << k.caption;
                // A ratio other than 0 means the ratio button is checked and its edit enabled; 0
                // stands for a free box.
                if (k.id == 1127) {
                    EXPECT_TRUE(Checked(page, 1125));
                    EXPECT_TRUE(Enabled(page, 1127));
                }
                if (k.picture) Screenshot(sheet, k.picture);
            },
            IDCANCEL);
    }

    CDrawObj* graph = Figure(10, 1);
    graph->InitGraphData();
    graph->m_graphAxis.logpen.lopnColor = g_StyleStandardColors[9];
    graph->m_graphAxis.logpen.lopnWidth = {2, 2};
    graph->m_graphAxis.arrowedstyle = 1, graph->m_graphAxis.arrowedsize = 3;
    Run(
        graph,
        [&](CPropertySheet& sheet) {
            // The graph's arrowheads belong to its axis, so they are edited on the axis page and
            // the style page hides its own head list.
            EXPECT_FALSE(Shown(*sheet.GetPage(0), 1026));
            CWnd& axis = Page(sheet, "軸");
            EXPECT_EQ(Combo(axis, 1008)->GetCurSel(), 10);
            EXPECT_EQ(Combo(axis, 1010)->GetCurSel(), 1);
            EXPECT_EQ(Combo(axis, 1027)->GetCurSel(), 1);
            EXPECT_EQ(Combo(axis, 1029)->GetCurSel(), 3);
            EXPECT_TRUE(Checked(axis, 1154));
            // Entry 3 is width 4. Only the width is changed, so after OK the colour shows that the
            // untouched axis values come back as they were loaded.
            Pick(axis, 1010, 3);
            Screenshot(sheet, "format_page_axis");
        },
        IDOK);
    EXPECT_EQ(graph->m_graphAxis.logpen.lopnWidth.x, 4);
    EXPECT_EQ(graph->m_graphAxis.logpen.lopnColor, g_StyleStandardColors[9]);
}

// One row per rule of what OK writes: the figure, then the document's defaults.
TEST_F(FormatSheetTest, OkWritesTheFigureAndTheDefaultsByGroup) {
    const COLORREF red = g_StyleStandardColors[1];
    // brushColour is read only where brushDefault is set, so the 0 in the other rows is a filler.
    // Group 3 changes neither default although its own pen is written; 9,4 and 9,5 pass on white,
    // whatever fill was picked.
    struct Case {
        int group, subkind;
        bool penDefault, brushDefault;
        COLORREF brushColour;
    } cases[] = {
        {1, 1, true, false, 0},        {2, 1, true, true, red},      {2, 4, true, false, 0},
        {2, 6, true, false, 0},        {3, 1, false, false, 0},      {4, 2, true, true, red},
        {5, 1, true, true, red},       {6, 3, true, true, red},      {7, 2, true, true, red},
        {8, 1, true, true, red},       {8, 2, true, false, 0},       {9, 1, true, false, 0},
        {9, 4, true, true, 0xFFFFFF},  {9, 5, true, true, 0xFFFFFF}, {11, 1, true, true, red},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.group) + "," + std::to_string(c.subkind));
        // The document is shared by all rows, so the defaults are reset on each pass; otherwise a
        // row that must leave them alone would find the values of the row before.
        LOGPEN pen0{};
        pen0.lopnColor = 0x0000FF;
        m_doc.SetDefaultPen(pen0);
        LOGBRUSH brush0{};
        brush0.lbColor = 0x00FF00;
        m_doc.SetDefaultBrush(brush0);
        m_doc.SetDefaultPattern(-1);
        CDrawObj* p = Figure(c.group, c.subkind);
        Run(p, [&](CPropertySheet& sheet) {
            CWnd& style = *sheet.GetPage(0);
            Pick(style, 1008, 4);
            Pick(style, 1010, 2);
            // Kinds without a fill have this list disabled, and a pick there would not be
            // something a user can do. Where it is enabled, entry 2 is standard colour 1 and entry
            // 3 of the pattern list is pattern 2.
            if (Enabled(style, 1041)) {
                Pick(style, 1041, 2);
                Pick(style, 1043, 3);
            }
        });
        EXPECT_EQ(p->m_logpen.lopnColor, g_StyleStandardColors[3]);
        EXPECT_EQ(p->m_logpen.lopnWidth.x, 3);
        EXPECT_EQ(m_doc.m_defPen.lopnColor, c.penDefault ? g_StyleStandardColors[3] : 0x0000FF);
        EXPECT_EQ(m_doc.m_defPen.lopnWidth.x, c.penDefault ? 3 : 0);
        EXPECT_EQ(m_doc.m_defBrush.lbColor, c.brushDefault ? c.brushColour : 0x00FF00);
        // Group 9 is left out because the pattern picked here does not decide its default; its
        // default pattern is compared with whatever the figure itself ended up with.
        const bool filled = c.brushDefault && c.group != 9;
        EXPECT_EQ(m_doc.m_nDefPattern, c.brushDefault ? (filled ? 2 : p->m_nPattern) : -1);
        EXPECT_TRUE(m_doc.IsModified());
        m_view.SelectFigure(nullptr);
    }
}

TEST_F(FormatSheetTest, AspectSquaresTheBoxBeforeTheRatioApplies) {
    // The box is first cut to a square on its shorter side, then widened by the ratio. 100 x 60
    // with ratio 1 becomes 60 x 60. 100 x 50 with ratio 2 becomes 50 x 50 and then 100 x 50, so it
    // ends at the size it started with.
    struct Case {
        const char* ratio;
        CRect box;
        CSize size;
        double stored;
    } cases[] = {{"1", CRect(10, 10, 110, 70), CSize(60, 60), 1.0},
                 {"2", CRect(10, 10, 110, 60), CSize(100, 50), 2.0}};
    for (const Case& c : cases) {
        CDrawObj* ellipse = Figure(2, 2, c.box);
        Run(ellipse, [&](CPropertySheet& sheet) {
            CWnd& page = Page(sheet, "アスペクト比");
            EXPECT_FALSE(Enabled(page, 1127));
            Click(page, 1125);
            EXPECT_TRUE(Enabled(page, 1127));
            Type(page, 1127, c.ratio);
        });
        EXPECT_DOUBLE_EQ(ellipse->m_dAspect, c.stored);
        // A figure's box may have its corners swapped, which would make the size negative, so a
        // normalised copy is measured.
        CRect now = ellipse->m_position;
        now.NormalizeRect();
        EXPECT_EQ(now.Size(), c.size) << c.ratio;
        EXPECT_EQ(now.TopLeft(), c.box.TopLeft());
    }
    // "なし" gives a free box whatever the edit holds.
    CDrawObj* free = Figure(4, 2);
    // Starts with a ratio so that the click has something to clear. The ratio goes to 0, and the
    // box keeps its 100 x 60 because no squaring takes place without one.
    free->m_dAspect = 1.5;
    Run(free, [&](CPropertySheet& sheet) { Click(Page(sheet, "アスペクト比"), 1126); });
    EXPECT_DOUBLE_EQ(free->m_dAspect, 0.0);
    EXPECT_EQ(free->m_position, CRect(20, 20, 120, 80));
}

TEST_F(FormatSheetTest, KindValuesGoBackWithTheNumberLinesBoundsInOrder) {
    CDrawObj* numbers = Figure(8, 2);
    numbers->m_charFont.point = 120;
    numbers->m_charFont.face = CString(u"ＭＳ ゴシック");
    // Each font field differs from its default, so a reset that forgets one of them is caught by
    // the checks below.
    numbers->m_charFont.bold = 1, numbers->m_charFont.weight = 700, numbers->m_charFont.rgb = 0x112233;
    Run(numbers, [&](CPropertySheet& sheet) {
        CWnd& scale = Page(sheet, "目盛");
        // The bounds are entered the wrong way round, 5 as minimum and -5 as maximum; OK must swap
        // them to -5 and 5 instead of refusing or storing an inverted range.
        Type(scale, 1023, "5");
        Type(scale, 1022, "-5");
        Click(scale, 1013);
        Type(scale, 1095, "0");
        Click(Page(sheet, "フォント"), 1154);
    });
    EXPECT_EQ(numbers->m_nScaleMin, -5);
    EXPECT_EQ(numbers->m_nScaleMax, 5);
    EXPECT_EQ(numbers->m_nScaleMain, 2);
    EXPECT_EQ(numbers->m_nScaleSpanMain, 0);
    // "自動" resets the whole font to the default face.
    EXPECT_EQ(numbers->m_charFont.point, 0);
    EXPECT_EQ(Utf8(numbers->m_charFont.face), "ＭＳ Ｐ明朝");
    EXPECT_EQ(numbers->m_charFont.weight, 400);
    EXPECT_EQ(numbers->m_charFont.bold, 0);
    EXPECT_EQ((COLORREF)numbers->m_charFont.rgb, 0u);

    CDrawObj* lattice = Figure(8, 1);
    CDrawObj* polygon = Figure(5, 4);
    CDrawObj* spring = Figure(1, 7);
    spring->m_dSpringPadding = 2.5;
    struct Case {
        CDrawObj* p;
        const char* caption;
        int id;
        const char* text;
    } cases[] = {{lattice, "格子", 1093, "12"}, {polygon, "多角形", 1025, "8"}, {spring, "バネ", 1005, "30"}};
    for (const Case& c : cases) {
        // Creating the three figures left only the spring selected, and the sheet opens only for a
        // figure that is the single selection.
        m_view.SelectFigure(c.p);
        Run(c.p, [&](CPropertySheet& sheet) { Type(Page(sheet, c.caption), c.id, c.text); });
    }
    EXPECT_EQ(lattice->m_nLatticeX, 12);
    EXPECT_EQ(polygon->m_nCorners, 8);
    EXPECT_EQ(spring->m_nSpringRadiusY, 30);
    // A gap of 2.5 opened as step 2: stored as 1.0.
    EXPECT_DOUBLE_EQ(spring->m_dSpringPadding, 1.0);
}

TEST_F(FormatSheetTest, ScienceArmsAndTheFlipGoBack) {
    CDrawObj* sign = Figure(9, 2);
    for (BOOL& arm : sign->m_bArm) arm = TRUE;
    // One arm is off, so the page must map each box to its own arm: 1112 is arm 0 and 1114 is arm
    // 2. The two clicks then turn one off and the other on, checking both directions.
    sign->m_bArm[2] = FALSE;
    Run(sign, [&](CPropertySheet& sheet) {
        CWnd& page = Page(sheet, "スタイル");
        EXPECT_FALSE(Checked(page, 1114));
        EXPECT_TRUE(Checked(page, 1112));
        EXPECT_FALSE(Shown(page, 1101));
        Click(page, 1112);
        Click(page, 1114);
    });
    EXPECT_FALSE(sign->m_bArm[0]);
    EXPECT_TRUE(sign->m_bArm[2]);

    CDrawObj* ring = Figure(9, 4);
    for (BOOL& arm : ring->m_bArm) arm = TRUE;
    Run(ring, [&](CPropertySheet& sheet) {
        CWnd& page = Page(sheet, "スタイル");
        EXPECT_TRUE(Shown(page, 1122));
        EXPECT_FALSE(Shown(page, 1124));
        // The box ids do not simply follow the arm numbers: on this ring 1110 is arm 7, although
        // 1112 is arm 0 on the sign above.
        Click(page, 1110);
        Click(page, 1122);
    });
    EXPECT_FALSE(ring->m_bArm[7]);
    EXPECT_TRUE(ring->m_bReverse);
}

TEST_F(FormatSheetTest, EveryRunEndsWithASnapshotOfAChangedListOnly) {
    CDrawObj* p = Figure(4, 2);
    // Read after Figure has taken its own snapshot, so the differences below count only what the
    // two runs add: nothing for the cancelled one, one for the width change to 6.
    const int first = m_doc.GetNewestSnapshot();
    Run(p, [](CPropertySheet&) {}, IDCANCEL);
    EXPECT_EQ(m_doc.GetNewestSnapshot(), first);
    Run(p, [](CPropertySheet& sheet) { Pick(*sheet.GetPage(0), 1010, 5); });
    EXPECT_EQ(p->m_logpen.lopnWidth.x, 6);
    EXPECT_EQ(m_doc.GetNewestSnapshot(), first + 1);
    EXPECT_TRUE(m_doc.CanUndo());
}

// F16: a colour from outside the 16 stays unless another entry of its list is picked.
TEST_F(FormatSheetTest, UnlistedColoursSurviveUnlessAnotherEntryIsPicked) {
    CDrawObj* p = Figure(4, 2);
    p->m_logbrush.lbColor = 0x123456;
    p->m_bBrush = TRUE;
    p->m_logpen.lopnColor = 0x654321;
    Run(p, [](CPropertySheet& sheet) {
        CWnd& style = *sheet.GetPage(0);
        // Entry 0 is merely what the list falls back to for a colour it does not contain. Picking
        // a width makes OK write the pen, which must still not carry that fallback into either
        // colour.
        EXPECT_EQ(Combo(style, 1041)->GetCurSel(), 0);
        EXPECT_EQ(Combo(style, 1008)->GetCurSel(), 0);
        Pick(style, 1010, 3);
    });
    EXPECT_EQ(p->m_logbrush.lbColor, 0x123456u);
    EXPECT_TRUE(p->m_bBrush);
    EXPECT_EQ(p->m_logpen.lopnColor, 0x654321u);
    EXPECT_EQ(p->m_logpen.lopnWidth.x, 4);

    // Entry 0 is already the one on display, yet picking it is a deliberate choice, so now the
    // fill really is removed. The pen list was not touched and keeps its unlisted colour.
    Run(p, [](CPropertySheet& sheet) { Pick(*sheet.GetPage(0), 1041, 0); });
    EXPECT_EQ(p->m_logbrush.lbColor, STYLE_NO_COLOR);
    EXPECT_FALSE(p->m_bBrush);
    EXPECT_EQ(p->m_logpen.lopnColor, 0x654321u);
}
