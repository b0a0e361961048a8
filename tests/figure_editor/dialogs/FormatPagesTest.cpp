// The format sheet's pages on their own sheets through their widgets: the style page's rules,
// the font page, every range of the kind pages, the spring's gap steps, the grid and paper
// sheets of the view and the science previews. Pictures: screens/format_*.png.
#include "figure_editor/app/GorvanDoc.h"
#include "figure_editor/app/GorvanView.h"
#include "figure_editor/app/tools/FormatSheet.h"
#include "figure_editor/dialogs/GridDlg.h"
#include "platform/afx/MemFile.h"
#include "platform/afxwin/FontDialog.h"
#include "tests/figure_editor/dialogs/FigureDialogTestUtil.h"

#include <QImage>

#include <functional>
#include <string>

using namespace dialogtest;

namespace {

// The cast is unchecked, so the id must be that of a style combo on the page.
CStyleCombo* Combo(CWnd& page, int id) {
    return static_cast<CStyleCombo*>(page.GetDlgItem(id));
}

// Puts one page at a time on a sheet of its own. The caller owns the page and reads its getters
// after the sheet has closed. With the default answer, a result of IDCANCEL means that the page
// refused its values when OK was pressed.
class FormatPagesTest : public AfxTest {
protected:
    // Runs the page alone on a sheet; the script acts on the page, the answer ends the sheet.
    INT_PTR RunPage(CPropertyPage& page, const std::function<void(CWnd&)>& script, INT_PTR answer = IDOK) {
        CPropertySheet sheet(CString(u"書式設定"));
        sheet.AddPage(&page);
        // Queued before DoModal, which plays it. The window handed over is the sheet, and it is
        // settled first so that the page's controls exist when the script reaches for them.
        ui.AnswerModal(answer, [&](CWnd& w) {
            Settle(w);
            script(page);
        });
        return sheet.DoModal();
    }
    // The total since the test began; a test that runs several sheets compares it with the value
    // taken before each run.
    int Boxes() const { return ui.CountRequests(CScriptedUiServices::CRequest::MessageBox); }
};

// A view on a document, for the grid and paper sheets.
class DocumentSheetsTest : public AfxTest {
protected:
    void SetUp() override {
        AfxTest::SetUp();
        // The document is a member of the fixture. With automatic deletion on, removing its last
        // view in TearDown would make the document delete itself.
        m_doc.m_bAutoDelete = FALSE;
        m_doc.SetEmbedded(TRUE);
        m_doc.InitPaperSize();
        m_doc.AddView(&m_view);
    }
    // Undoes SetUp in reverse: the view is detached before the contents are deleted, and the base
    // class is torn down last.
    void TearDown() override {
        m_doc.RemoveView(&m_view);
        m_doc.DeleteContents();
        AfxTest::TearDown();
    }
    void Answer(INT_PTR answer, const std::function<void(CWnd&)>& script) {
        // Copies the script, because Answer returns before the sheet is opened and a reference to
        // the parameter would dangle by then. The sheet is made by the view's own function, so its
        // page is reached through GetPage and settled separately.
        ui.AnswerModal(answer, [=](CWnd& w) {
            Settle(w);
            auto& sheet = static_cast<CPropertySheet&>(w);
            Settle(*sheet.GetPage(0));
            script(*sheet.GetPage(0));
        });
    }
    // Stores the document in memory and returns the bytes, so a test can look for the text that
    // would be saved. The archive is closed before the length is taken, since it buffers what it
    // writes, and the file is rewound because writing left its position at the end.
    std::string Xml() {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            ar.m_pDocument = &m_doc;
            m_doc.Serialize(ar);
            ar.Close();
        }
        std::string bytes((size_t)file.GetLength(), '\0');
        file.SeekToBegin();
        if (!bytes.empty()) file.Read(&bytes[0], (UINT)bytes.size());
        return bytes;
    }
    CGorvanDoc m_doc;
    CGorvanView m_view;
};

} // namespace

TEST_F(FormatPagesTest, StyleListsAreEnabledByKind) {
    // One row per group and subkind. The mark and arrow controls belong to kind 1,1 alone among
    // these rows, and the line type is disabled just for 1,7.
    struct Case {
        int group, subkind;
        bool fill, type, mark, arrows;
    } cases[] = {{1, 1, false, true, true, true},  {1, 7, false, false, false, false},
                 {2, 1, true, true, false, false}, {2, 4, false, true, false, false},
                 {2, 6, false, true, false, false}, {8, 2, false, true, false, false},
                 {8, 1, true, true, false, false}, {9, 4, false, true, false, false},
                 {4, 2, true, true, false, false}};
    for (const Case& c : cases) {
        CStyleDlg page;
        page.SetKind(c.group, c.subkind);
        // The start arrow gets a style so that its size list 1028 can be enabled where the kind
        // has arrows. The end arrow is left without one, which is why 1029 is expected to be
        // disabled in every row.
        page.SetStartArrowStyle(1);
        RunPage(
            page,
            [&](CWnd& p) {
                SCOPED_TRACE(std::to_string(c.group) + "," + std::to_string(c.subkind));
                EXPECT_EQ(Enabled(p, 1041), c.fill);
                EXPECT_EQ(Enabled(p, 1043), c.fill);
                EXPECT_EQ(Enabled(p, 1009), c.type);
                EXPECT_EQ(Shown(p, 1040), c.mark);
                EXPECT_EQ(Shown(p, 1096), c.mark);
                EXPECT_EQ(Enabled(p, 1026), c.arrows);
                EXPECT_EQ(Enabled(p, 1028), c.arrows);
                EXPECT_FALSE(Enabled(p, 1029));
                if (c.group == 2 && c.subkind == 1) Screenshot(*p.GetParent(), "format_page_style_circle");
            },
            IDCANCEL);
    }
}

TEST_F(FormatPagesTest, BrokenLinesAreThinAndWideLinesSolid) {
    CStyleDlg page;
    page.SetKind(1, 1);
    page.SetLineWidth(5);
    RunPage(page, [](CWnd& p) {
        // A broken type and a wide line exclude each other, and the latest choice wins. Width 5
        // with type 2 falls back to the first width; picking the width at index 3 brings back type
        // 0; type 4 then resets the width again, so the page ends with type 4 and width 1.
        Pick(p, 1009, 2);
        EXPECT_EQ(Combo(p, 1010)->GetCurSel(), 0);
        Pick(p, 1010, 3);
        EXPECT_EQ(Combo(p, 1009)->GetCurSel(), 0);
        Pick(p, 1009, 4);
    });
    EXPECT_EQ(page.GetLineType(), 4);
    EXPECT_EQ(page.GetLineWidth(), 1);

    // A broken line's stored width 0 selects no width, and OK keeps it.
    CStyleDlg broken;
    broken.SetKind(1, 1);
    broken.SetLineType(3);
    broken.SetLineWidth(0);
    // The list has no entry for width 0, so nothing is selected. OK must leave the stored value
    // alone when there is no selection, or opening the sheet would change the figure.
    RunPage(broken, [](CWnd& p) { EXPECT_EQ(Combo(p, 1010)->GetCurSel(), -1); });
    EXPECT_EQ(broken.GetLineWidth(), 0);
    EXPECT_EQ(broken.GetLineType(), 3);
}

TEST_F(FormatPagesTest, ArrowSizeListsFollowTheirStyles) {
    CStyleDlg page;
    page.SetKind(1, 1);
    page.SetStartArrowStyle(2);
    page.SetStartArrowSize(6);
    RunPage(page, [](CWnd& p) {
        EXPECT_EQ(Combo(p, 1028)->GetCount(), 9);
        Pick(p, 1026, 0);
        // With style 0 the size list shrinks to a single entry and is disabled, and the size 6 set
        // above is stored as 0.
        EXPECT_EQ(Combo(p, 1028)->GetCount(), 1);
        EXPECT_FALSE(Enabled(p, 1028));
        // The style comes before the size, because it is the style that enables the size list and
        // gives it its nine entries.
        Pick(p, 1027, 3);
        EXPECT_TRUE(Enabled(p, 1029));
        EXPECT_EQ(Combo(p, 1029)->GetCount(), 9);
        Pick(p, 1029, 7);
    });
    EXPECT_EQ(page.GetStartArrowStyle(), 0);
    EXPECT_EQ(page.GetStartArrowSize(), 0);
    EXPECT_EQ(page.GetEndArrowStyle(), 3);
    EXPECT_EQ(page.GetEndArrowSize(), 7);
}

TEST_F(FormatPagesTest, ColourChangesRedrawTheSamplesKeepingTheirPlaces) {
    CStyleDlg page;
    page.SetKind(4, 2);
    page.SetFillColor(g_StyleStandardColors[2]);
    page.SetPattern(3);
    page.SetLineWidth(4);
    page.SetMarkStyle(0);
    RunPage(page, [](CWnd& p) {
        // Pattern 3 sits at index 4 of its list. Removing the fill colour redraws the samples but
        // must leave both the selection and the number of entries as they are.
        EXPECT_EQ(Combo(p, 1043)->GetCurSel(), 4);
        Pick(p, 1041, 0);
        EXPECT_EQ(Combo(p, 1043)->GetCurSel(), 4);
        EXPECT_EQ(Combo(p, 1043)->GetCount(), 7);
        // Entry 6 is standard colour 5, since the list runs one ahead of the colour table. The
        // width list is offset as well: width 4 is index 3, and it must stay selected after the
        // new line colour.
        Pick(p, 1008, 6);
        EXPECT_EQ(Combo(p, 1010)->GetCurSel(), 3);
        EXPECT_EQ(Combo(p, 1009)->GetCurSel(), 0);
        Screenshot(*p.GetParent(), "format_page_style_no_fill");
    });
    EXPECT_EQ(page.GetFillColor(), STYLE_NO_COLOR);
    EXPECT_EQ(page.GetPattern(), 3);
    EXPECT_EQ(page.GetLineColor(), g_StyleStandardColors[5]);
    EXPECT_EQ(page.GetLineWidth(), 4);
}

TEST_F(FormatPagesTest, FontPageChoosesThroughTheFontDialog) {
    {
        // Automatic: the displays hidden; "指定" with the dialog cancelled goes back.
        CFontDlg page;
        RunPage(page, [&](CWnd& p) {
            EXPECT_TRUE(Checked(p, 1154));
            EXPECT_FALSE(Shown(p, 1157));
            EXPECT_FALSE(Enabled(p, 1159));
            Screenshot(*p.GetParent(), "format_page_font_automatic");
            // A second answer, queued while the sheet is still open, for the font dialog that the
            // next click opens. It has to be in place before the click.
            ui.AnswerModal(IDCANCEL);
            Click(p, 1156);
            EXPECT_TRUE(Checked(p, 1154));
            EXPECT_FALSE(Checked(p, 1156));
            EXPECT_FALSE(Shown(p, 1158));
        });
        EXPECT_EQ(page.GetPointSize(), 0);
        // The latest modal window was the font dialog, which shows that the click really opened it
        // and that automatic came back through its cancellation.
        EXPECT_EQ(Utf8(ui.Last(CScriptedUiServices::CRequest::Modal)->className), "CFontDialog");
    }
    {
        // "指定" opens the dialog at once; its choice is shown and kept.
        CFontDlg page;
        RunPage(page, [&](CWnd& p) {
            ui.AnswerModal(IDOK, [](CWnd& fd) {
                Settle(fd);
                EXPECT_EQ(Text(fd, CFontDialog::IDC_FD_SIZE), "12");
                Type(fd, CFontDialog::IDC_FD_SIZE, "10.5");
                Pick(fd, CFontDialog::IDC_FD_STYLE, 2);
            });
            Click(p, 1156);
            EXPECT_TRUE(Checked(p, 1156));
            // The size is kept in tenths of a point, so 10.5 is stored as 105, while the display
            // shows whole points and drops the half.
            EXPECT_EQ(Text(p, 1158), "10");
            EXPECT_TRUE(Shown(p, 1157));
        });
        EXPECT_EQ(page.GetPointSize(), 105);
        EXPECT_EQ(page.GetBold(), 1);
        EXPECT_EQ(page.GetWeight(), 700);
    }
    {
        // "自動" after a chosen font gives size 0; the face chosen earlier stays in the page.
        CFontDlg page;
        page.SetFont(140, CString(u"ＭＳ ゴシック"), 0x0000FF, 400, 0, 1, 0, 1);
        RunPage(page, [](CWnd& p) { Click(p, 1154); });
        EXPECT_EQ(page.GetPointSize(), 0);
        EXPECT_EQ(Utf8(page.GetFace()), "ＭＳ ゴシック");
        EXPECT_EQ(page.GetUnderline(), 1);
    }
}

// Each bound accepted and one past it refused with the standard range message.
TEST_F(FormatPagesTest, KindPageRangesAcceptTheirBoundsOnly) {
    // The bounds at the end of a row are read for refused rows only; accepted rows leave them
    // null. A new refused row therefore has to give both.
    struct Case {
        const char* page;
        int id;
        const char* text;
        bool accepted;
        const char* low = nullptr; // the range the refusal names
        const char* high = nullptr;
    } cases[] = {
        {"scale", 1022, "-999", true}, {"scale", 1022, "999", true},  {"scale", 1022, "1000", false, "-999", "999"},
        {"scale", 1023, "-1000", false, "-999", "999"}, {"scale", 1023, "-999", true},
        {"scale", 1095, "0", true},    {"scale", 1095, "999", true},  {"scale", 1095, "1000", false, "0", "999"},
        {"scale", 1024, "999", true},  {"scale", 1024, "1000", false, "0", "999"},
        {"lattice", 1093, "1", true},  {"lattice", 1093, "99", true}, {"lattice", 1093, "0", false, "1", "99"},
        {"lattice", 1094, "100", false, "1", "99"},
        {"polygon", 1025, "3", true},  {"polygon", 1025, "99", true}, {"polygon", 1025, "2", false, "3", "99"},
        {"polygon", 1025, "100", false, "3", "99"},
        {"aspect", 1127, "0", true},   {"aspect", 1127, "9.99999", true},
        {"aspect", 1127, "10", false, "0", "9.99999"},
        {"spring", 1006, "1", true},   {"spring", 1006, "100", true}, {"spring", 1006, "101", false, "1", "100"},
        {"spring", 1006, "0", false, "1", "100"},
        {"spring", 1005, "999", true}, {"spring", 1005, "1000", false, "1", "999"},
        {"spring", 1004, "100", true}, {"spring", 1004, "0", true},   {"spring", 1004, "100.1", false, "0", "100"},
        {"spring", 1007, "3", true},   {"spring", 1007, "4", false, "1", "3"},
        {"grid", 1097, "100", true},   {"grid", 1097, "101", false, "0", "100"},
        {"paper", 1098, "1", true},    {"paper", 1098, "9999", true}, {"paper", 1100, "10000", false, "1", "9999"},
        {"paper", 1098, "0", false, "1", "9999"},
    };
    bool pictured = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " " + std::to_string(c.id) + " " + c.text);
        // The pages are made anew for each row so that no value carries over from the row before.
        CScaleDlg scale;
        CLatticeDlg lattice;
        CPolygonDlg polygon;
        polygon.SetCornerCount(5);
        CAspectDlg aspect;
        // An aspect of 0 would open the page in its free state, so the ratio starts at 1.
        aspect.SetAspect(1.0);
        CSpringPage spring;
        // The gap edit 1007 is disabled until the spring is wound, and the table types into it.
        spring.m_nWinding = 1;
        CGridDlg grid;
        CPageDlg paper;
        paper.SetSize(100, 100);
        const std::string name = c.page;
        // The casts give all branches one common type. The last branch has no test of its own, so
        // a misspelt name in the table would run the paper page.
        CPropertyPage& page = name == "scale"     ? (CPropertyPage&)scale
                              : name == "lattice" ? (CPropertyPage&)lattice
                              : name == "polygon" ? (CPropertyPage&)polygon
                              : name == "aspect"  ? (CPropertyPage&)aspect
                              : name == "spring"  ? (CPropertyPage&)spring
                              : name == "grid"    ? (CPropertyPage&)grid
                                                  : (CPropertyPage&)paper;
        const int before = Boxes();
        const INT_PTR result = RunPage(page, [&](CWnd& p) { Type(p, c.id, c.text); });
        EXPECT_EQ(result, c.accepted ? IDOK : IDCANCEL);
        EXPECT_EQ(Boxes() - before, c.accepted ? 0 : 1);
        if (!c.accepted) {
            // The aspect and the spring's thickness are real numbers and are refused with the
            // message for real ranges; the other fields use the one for integers.
            const bool real = name == "aspect" || (name == "spring" && c.id == 1004);
            EXPECT_EQ(Utf8(LastBox(ui)->text),
                      Utf8(AfxFormatString2(real ? AFX_IDP_PARSE_REAL_RANGE : AFX_IDP_PARSE_INT_RANGE, c.low, c.high)));
            if (!pictured) {
                ScreenshotBox(LastBox(ui)->text, LastBox(ui)->caption, "format_range_refusal");
                pictured = true;
            }
        }
    }
}

TEST_F(FormatPagesTest, SpringGapStepsMapToAndFromTheGap) {
    struct Case {
        // The steps are not in order over the whole scale: below 1 gives step 1, from 1 step 2,
        // from 1.5 step 3, and from 2 it is step 2 again.
        double gap;
        int step;
    } toStep[] = {{0.0, 1}, {0.5, 1}, {0.99, 1}, {1.0, 2}, {1.49, 2}, {1.5, 3}, {1.99, 3}, {2.0, 2}, {2.5, 2}};
    for (const Case& c : toStep) EXPECT_EQ(CSpringPage::GapStepFromGap(c.gap), c.step) << c.gap;
    struct Back {
        int step;
        double gap;
    } toGap[] = {{1, 0.5}, {2, 1.0}, {3, 1.5}, {0, 1.0}};
    // The way back does not restore each gap: 2.5 becomes step 2, which gives 1.0. Step 0, which
    // is not among the three steps, also gives 1.0.
    for (const Back& b : toGap) EXPECT_DOUBLE_EQ(CSpringPage::GapFromGapStep(b.step), b.gap) << b.step;

    // The gap edit follows the winding, and a second full stop in the thickness is ignored.
    CSpringPage page;
    RunPage(page, [](CWnd& p) {
        EXPECT_FALSE(Enabled(p, 1007));
        // Choosing the winding is what enables the gap edit, so it comes before the typing. Step 1
        // is then stored as a gap of 0.5.
        Click(p, 1013);
        EXPECT_TRUE(Enabled(p, 1007));
        Type(p, 1007, "1");
        Type(p, 1004, "12.5.5");
        EXPECT_EQ(Text(p, 1004), "12.55");
        Screenshot(*p.GetParent(), "format_page_spring_wound");
    });
    EXPECT_EQ(page.m_nWinding, 1);
    EXPECT_DOUBLE_EQ(page.m_dGap, 0.5);
    EXPECT_DOUBLE_EQ(page.m_dThickness, 12.55);
}

TEST_F(FormatPagesTest, AspectPageGivesZeroWhenFree) {
    CAspectDlg page;
    page.SetAspect(0);
    RunPage(page, [](CWnd& p) {
        EXPECT_TRUE(Checked(p, 1126));
        // Leaves the free state and types a ratio of 0. The result equals the value that stands
        // for free, so such a page would open as free the next time.
        Click(p, 1125);
        Type(p, 1127, "0");
    });
    EXPECT_DOUBLE_EQ(page.GetAspect(), 0.0);
}

TEST_F(DocumentSheetsTest, GridSheetTakesMillimetresOrDots) {
    // The document keeps the span in tenths of a millimetre or in dots, with the unused one at 0.
    // A row with neither opens at 5 mm and stores 50; 25 shows as "2", and OK then stores 20. A
    // typed 0 becomes 5 mm again. The last two rows change the unit, which clears the span of the
    // other.
    struct Case {
        int mm, dots;         // the document's spans before
        int unitRadio;        // clicked, 0 for none
        int id;               // typed into
        const char* text;
        bool shownMm;         // opened in millimetres
        const char* opened;   // what the unit's edit showed
        int mmAfter, dotsAfter;
    } cases[] = {
        {0, 0, 0, 0, nullptr, true, "5", 50, 0},
        {0, 8, 0, 0, nullptr, false, "8", 0, 8},
        {25, 0, 0, 0, nullptr, true, "2", 20, 0},
        {50, 0, 0, 1097, "0", true, "5", 50, 0},
        {50, 0, 1162, 1099, "8", true, "5", 0, 8},
        {0, 8, 1161, 1097, "7", false, "8", 70, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mm) + "/" + std::to_string(c.dots) + " " + (c.text ? c.text : ""));
        m_doc.m_nGridSpan = c.mm;
        m_doc.m_nGridSpanDot = c.dots;
        // Cleared for each row, so the check after the sheet shows that OK marks the document as
        // modified, even when the span stays the same, as with 8 dots.
        m_doc.SetModifiedFlag(FALSE);
        Answer(IDOK, [&](CWnd& p) {
            EXPECT_EQ(Checked(p, 1161), c.shownMm);
            EXPECT_EQ(Enabled(p, 1097), c.shownMm);
            EXPECT_EQ(Enabled(p, 1099), !c.shownMm);
            EXPECT_EQ(Text(p, c.shownMm ? 1097 : 1099), c.opened);
            // The test for the radio button keeps the last row, which also starts from 8 dots,
            // from taking this picture again.
            if (c.mm == 0 && c.dots == 8 && !c.unitRadio) Screenshot(*p.GetParent(), "format_grid_dots");
            if (c.mm == 0 && c.dots == 0) Screenshot(*p.GetParent(), "format_grid_mm");
            // The unit is switched before the typing, because the edit of the other unit is
            // disabled until then.
            if (c.unitRadio) Click(p, c.unitRadio);
            if (c.text) Type(p, c.id, c.text);
        });
        RunGridSheet(&m_view);
        EXPECT_EQ(m_doc.m_nGridSpan, c.mmAfter);
        EXPECT_EQ(m_doc.m_nGridSpanDot, c.dotsAfter);
        EXPECT_TRUE(m_doc.IsModified());
        if (c.dotsAfter == 8) {
            EXPECT_NE(Xml().find("<grid span='0' spandot='8' "), std::string::npos) << Xml();
        }
    }
    // Refused values keep the document as it was.
    for (auto [id, text] : {std::pair{1097, "101"}, std::pair{1099, "1001"}}) {
        // With both spans at 0 the sheet opens in millimetres, so the dots case has to switch the
        // unit first. An accepted OK would store 50 here, as the first row above shows, so spans
        // that are still 0 mean nothing was written.
        m_doc.m_nGridSpan = 0, m_doc.m_nGridSpanDot = 0;
        // The names bound by the loop are copied into captures of their own, since a lambda cannot
        // capture structured bindings directly before C++20.
        Answer(IDOK, [&, id = id, text = text](CWnd& p) {
            if (id == 1099) Click(p, 1162);
            Type(p, id, text);
        });
        RunGridSheet(&m_view);
        EXPECT_EQ(m_doc.m_nGridSpan, 0) << text;
        EXPECT_EQ(m_doc.m_nGridSpanDot, 0) << text;
        EXPECT_EQ(Utf8(LastBox(ui)->text),
                  Utf8(AfxFormatString2(AFX_IDP_PARSE_INT_RANGE, "0", id == 1097 ? "100" : "1000")));
    }
}

TEST_F(DocumentSheetsTest, PaperSheetConvertsThroughTenthsOfAMillimetre) {
    // The document counts 96 units to the inch and the sheet shows tenths of a millimetre: 960 /
    // 96 = 10 inches = 2540, and 480 gives 1270. Typing the two values the other way round must
    // return exactly 480 and 960.
    m_doc.SetPaperSize(960, 480);
    m_doc.SetModifiedFlag(FALSE);
    Answer(IDOK, [](CWnd& p) {
        EXPECT_EQ(Text(p, 1098), "2540");
        EXPECT_EQ(Text(p, 1100), "1270");
        Screenshot(*p.GetParent(), "format_paper");
        Type(p, 1098, "1270");
        Type(p, 1100, "2540");
    });
    RunPaperSheet(&m_view);
    EXPECT_EQ(m_doc.GetPaperSize(), CSize(480, 960));
    EXPECT_TRUE(m_doc.IsModified());
    // A cancelled sheet must leave the size stored by the run before.
    Answer(IDCANCEL, [](CWnd& p) { Type(p, 1098, "100"); });
    RunPaperSheet(&m_view);
    EXPECT_EQ(m_doc.GetPaperSize(), CSize(480, 960));
}

// The previews follow the arm boxes; the flip box changes nothing in them. A picture of each of
// the five kinds with its arms on and with some off.
TEST_F(FormatPagesTest, SciencePreviewsFollowTheirArmBoxes) {
    struct Case {
        int subkind;
        int box;        // the box of arm 1
        int flip;       // its flip box, 0 for none
        double x, y;    // where arm 1 lies in the preview, as fractions of its size
        const char* name;
    } cases[] = {{1, 1101, 0, 0.5, 0.2, "format_sign1"},   {2, 1112, 0, 0.67, 0.29, "format_sign2"},
                 {3, 1112, 0, 0.71, 0.35, "format_sign3"},  {4, 1101, 1122, 0.5, 0.1, "format_benzene1"},
                 {5, 1112, 1124, 0.7, 0.15, "format_benzene2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSignDlg sign;
        CBenzeneDlg benzene;
        // Signs are subkinds 1 to 3 and rings are 4 and 5. Both pages are reached through their
        // common base, so one script serves all rows.
        CSciencePage& page = c.subkind <= 3 ? static_cast<CSciencePage&>(sign) : benzene;
        page.SetSubkind(c.subkind);
        const int frame = c.subkind == 1 ? 1121 : c.subkind <= 3 ? 1123 : c.subkind == 4 ? 1102 : 1103;
        // Tells whether a line is drawn near the row's point: it looks at the 5 by 5 pixels around
        // it and needs one with a grey value below 100. In a preview 200 pixels wide, x = 0.5
        // looks at columns 98 to 102. The point has to lie at least two pixels inside the picture.
        auto ink = [&](CWnd& p) {
            QWidget* w = Item(p, frame);
            const QImage img = w->grab().toImage();
            const QPoint at((int)(c.x * img.width()), (int)(c.y * img.height()));
            int dark = 0;
            for (int dx = -2; dx <= 2; ++dx)
                for (int dy = -2; dy <= 2; ++dy)
                    if (qGray(img.pixel(at + QPoint(dx, dy))) < 100) ++dark;
            return dark > 0;
        };
        RunPage(page, [&](CWnd& p) {
            EXPECT_TRUE(Shown(p, frame));
            EXPECT_TRUE(Checked(p, c.box));
            EXPECT_TRUE(ink(p));
            Screenshot(*p.GetParent(), (std::string(c.name) + "_on").c_str());
            Click(p, c.box);
            // Lets the preview repaint before it is grabbed; otherwise the picture could still
            // show the arm.
            Settle(p);
            EXPECT_FALSE(Checked(p, c.box));
            EXPECT_FALSE(ink(p));
            if (c.flip) {
                Click(p, c.flip);
                Settle(p);
                EXPECT_FALSE(ink(p));
                EXPECT_TRUE(Checked(p, c.flip));
            }
            Screenshot(*p.GetParent(), (std::string(c.name) + "_off").c_str());
        });
        EXPECT_FALSE(page.GetArm(1));
        EXPECT_TRUE(page.GetArm(2));
        // Numbers past the arms read as zero: 5 for a sign and 10 for a ring.
        EXPECT_FALSE(page.GetArm(c.subkind <= 3 ? 5 : 10));
        if (c.flip) {
            EXPECT_TRUE(benzene.GetFlip());
        }
    }
}

TEST_F(FormatPagesTest, ArmsOfOtherLayoutsReadAsZero) {
    CSignDlg sign;
    sign.SetSubkind(3);
    // The arms are kept per layout, and the subkind selects which set is read. Clearing arm 4
    // under sign 3 therefore shows under sign 2 but not under sign 1, and a subkind that is no
    // sign has no arms at all.
    sign.SetArm(4, FALSE);
    EXPECT_FALSE(sign.GetArm(4));
    sign.SetSubkind(2);
    EXPECT_FALSE(sign.GetArm(4)); // signs 2 and 3 share their arms
    sign.SetSubkind(1);
    EXPECT_TRUE(sign.GetArm(4));
    sign.SetSubkind(4);
    EXPECT_FALSE(sign.GetArm(1));
    CBenzeneDlg ring;
    ring.SetSubkind(5);
    // The flip set for ring 5 must not appear under ring 4. Arms are numbered from 1, so arm 0
    // reads as zero, while arm 9 of ring 4 is on from the start.
    ring.SetFlip(TRUE);
    EXPECT_TRUE(ring.GetFlip());
    ring.SetSubkind(4);
    EXPECT_FALSE(ring.GetFlip());
    EXPECT_FALSE(ring.GetArm(0));
    EXPECT_TRUE(ring.GetArm(9));
}
