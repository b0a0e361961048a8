// The axis settings sheet and its pages through their widgets; the style page runs both as the
// sheet's second page and as CGrpAxisDlg on its own template. Pictures: screens/axis_*.png.
#include "figure_editor/graphs/dialogs/GraphAxisSheet.h"

#include "platform/afxwin/FontDialog.h"
#include "platform/win/MulDiv.h"
#include "tests/gui/DialogTestUtil.h"

#include <functional>
#include <string>

using namespace dialogtest;

namespace {

CStyleCombo* Combo(CWnd& page, int id) {
    return static_cast<CStyleCombo*>(page.GetDlgItem(id));
}

// An id that the page does not have counts as not shown, so the caller gets false instead of a
// null dereference.
bool Shown(CWnd& d, int id) {
    CWnd* w = d.GetDlgItem(id);
    return w && w->IsWindowVisible();
}

// Both hosts of the style page share the base CAxisStylePage, so one set of lambdas can load,
// drive and check either. RunStyle picks the host, and ForBoth repeats a test body for the two of
// them.
class GraphAxisSheetTest : public AfxTest {
protected:
    // Runs the style page in a sheet, on the graph editor's sheet (its second page) or as
    // CGrpAxisDlg alone; the script acts on the page, the sheet's answer ends it.
    INT_PTR RunStyle(bool bGrpAxisDlg, const std::function<void(CAxisStylePage&)>& load,
                     const std::function<void(CWnd&)>& script,
                     const std::function<void(CAxisStylePage&)>& check, INT_PTR answer = IDOK) {
        CGraphAxisSheet sheet;
        CGrpAxisDlg own;
        // Holds only a pointer to own, so it is declared after it and destroyed before it. Both
        // hosts are built on every call, but only the chosen one is run.
        CPropertySheet single(CString(u"書式設定"));
        single.AddPage(&own);
        CAxisStylePage& page = bGrpAxisDlg ? static_cast<CAxisStylePage&>(own) : sheet.m_stylePage;
        // Values are set before DoModal, since the controls take them from the page's members when
        // the page is created.
        load(page);
        const int index = bGrpAxisDlg ? 0 : 1;
        ui.AnswerModal(answer, [&](CWnd& w) {
            auto& s = static_cast<CPropertySheet&>(w);
            Settle(w);
            // The style page is the second one in the graph editor's sheet and has no controls
            // until it is activated, so this must come before the script.
            s.SetActivePage(index);
            Settle(*s.GetPage(index));
            script(*s.GetPage(index));
        });
        const INT_PTR result = bGrpAxisDlg ? single.DoModal() : sheet.DoModal();
        // The page object outlives its window, so its members can still be read here; after OK
        // they hold what the controls contained.
        check(page);
        return result;
    }
    void ForBoth(const std::function<void(bool)>& f) {
        for (bool grp : {false, true}) {
            // Names the host in any failure message, as both run the same checks on the same
            // lines.
            SCOPED_TRACE(grp ? "CGrpAxisDlg" : "CGraphStylePage");
            f(grp);
        }
    }
};

TEST_F(GraphAxisSheetTest, SheetHasTheCaptionAndTwoPagesWithoutApply) {
    CGraphAxisSheet sheet;
    EXPECT_EQ(sheet.GetPageCount(), 2);
    EXPECT_EQ(sheet.GetPage(0), &sheet.m_scalePage);
    EXPECT_TRUE(sheet.m_psh.dwFlags & PSH_NOAPPLYNOW);
    EXPECT_FALSE(sheet.m_psh.dwFlags & PSH_HASHELP);
    // Only some values are set here; the others keep their defaults, so the checks at the end can
    // tell a value that was carried through from one that was never touched, such as main Y at 3.
    sheet.m_scalePage.SetMainX(1);
    sheet.m_scalePage.SetLabelY(2);
    sheet.m_scalePage.SetSpanSubX(0.5);
    sheet.m_stylePage.SetLineWidth(2);
    ui.AnswerModal(IDOK, [](CWnd& w) {
        auto& s = static_cast<CPropertySheet&>(w);
        Settle(w);
        CString caption;
        w.GetWindowText(caption);
        EXPECT_EQ(Utf8(caption), "詳細設定");
        CWnd& scale = *s.GetPage(0);
        EXPECT_TRUE(Checked(scale, 1196));
        EXPECT_TRUE(Checked(scale, 1201)); // x labels below by default
        EXPECT_TRUE(Checked(scale, 1216));
        EXPECT_EQ(Text(scale, 1209), "0.5");
        // The only edit made on this page. It is the source of the 3 that GetSubX returns after
        // OK.
        Click(scale, 1205);
        Screenshot(w, "axis_sheet_scale");
        s.SetActivePage(1);
        Settle(*s.GetPage(1));
        Screenshot(w, "axis_sheet_style");
    });
    ASSERT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(sheet.m_scalePage.GetSubX(), 3);
    EXPECT_EQ(sheet.m_scalePage.GetMainX(), 1);
    EXPECT_EQ(sheet.m_scalePage.GetLabelY(), 2);
    EXPECT_EQ(sheet.m_scalePage.GetMainY(), 3);
    EXPECT_DOUBLE_EQ(sheet.m_scalePage.GetSpanMainY(), 1.0);
    EXPECT_EQ(sheet.m_stylePage.GetLineWidth(), 2);
}

TEST_F(GraphAxisSheetTest, IntervalsAreCheckedAgainstTheirRange) {
    // The range is 0 to 999.99 with both ends included: 1000 is refused, and the two limits
    // themselves pass. The value of a refused row is never compared.
    struct Case {
        const char* text;
        bool accepted;
        double value;
    } cases[] = {{"1000", false, 1.0}, {"999.99", true, 999.99}, {"0", true, 0}};
    for (const Case& c : cases) {
        CGraphAxisSheet sheet;
        // The request log keeps growing over the rows, so the count is taken before each run and
        // only the difference belongs to this one.
        const int boxes = ui.CountRequests(CScriptedUiServices::CRequest::MessageBox);
        ui.AnswerModal(IDOK, [&](CWnd& w) {
            Settle(w);
            Type(*static_cast<CPropertySheet&>(w).GetPage(0), 1208, c.text);
        });
        // A refused number stops OK from closing the sheet with IDOK: one message box appears and
        // the run ends as cancelled.
        EXPECT_EQ(sheet.DoModal(), c.accepted ? IDOK : IDCANCEL) << c.text;
        EXPECT_EQ(ui.CountRequests(CScriptedUiServices::CRequest::MessageBox) - boxes, c.accepted ? 0 : 1)
            << c.text;
        if (c.accepted) {
            EXPECT_DOUBLE_EQ(sheet.m_scalePage.GetSpanMainX(), c.value) << c.text;
        } else {
            EXPECT_EQ(Utf8(ui.Last(CScriptedUiServices::CRequest::MessageBox)->text),
                      Utf8(AfxFormatString2(AFX_IDP_PARSE_REAL_RANGE, "0", "999.99")));
        }
    }
}

TEST_F(GraphAxisSheetTest, ColourOutsideTheTableOpensAsNoColour) {
    ForBoth([&](bool grp) {
        // Here the unlisted colour is lost: it opens on entry 0, and OK stores that entry as "no
        // colour" even though nobody picked it. The format sheet treats a figure's own colours
        // differently and keeps them.
        RunStyle(
            grp, [](CAxisStylePage& p) { p.SetLineColor(0x123456); },
            [](CWnd& page) {
                EXPECT_EQ(Combo(page, 1008)->GetCurSel(), 0);
                // The 16 standard colours and the "no colour" entry in front of them.
                EXPECT_EQ(Combo(page, 1008)->GetCount(), 17);
            },
            [](CAxisStylePage& p) { EXPECT_EQ(p.GetLineColor(), STYLE_NO_COLOR); });
    });
}

TEST_F(GraphAxisSheetTest, WidthStaysSelectedAcrossAColourChange) {
    ForBoth([&](bool grp) {
        RunStyle(
            grp,
            [](CAxisStylePage& p) {
                p.SetLineColor(g_StyleStandardColors[4]);
                p.SetLineWidth(3);
            },
            [](CWnd& page) {
                // The leading "no colour" entry shifts the table by one, so colour 4 is entry 5
                // and the later pick of entry 2 returns colour 1. Widths start at 1, which puts
                // width 3 at entry 2.
                EXPECT_EQ(Combo(page, 1008)->GetCurSel(), 5);
                EXPECT_EQ(Combo(page, 1010)->GetCurSel(), 2);
                Pick(page, 1008, 2);
                EXPECT_EQ(Combo(page, 1010)->GetCurSel(), 2);
                // The list must still hold its eight widths after the colour change, neither
                // emptied nor filled a second time.
                EXPECT_EQ(Combo(page, 1010)->GetCount(), 8);
            },
            [](CAxisStylePage& p) {
                EXPECT_EQ(p.GetLineWidth(), 3);
                EXPECT_EQ(p.GetLineColor(), g_StyleStandardColors[1]);
            });
    });
}

TEST_F(GraphAxisSheetTest, ArrowSizeListsFollowTheirStyles) {
    ForBoth([&](bool grp) {
        RunStyle(
            grp,
            [](CAxisStylePage& p) {
                // The start head has a size but no style, which checks that a disabled size list
                // still keeps its value; the end head begins with a style so that the script can
                // take it away.
                p.SetStartArrowStyle(0);
                p.SetStartArrowSize(4);
                p.SetEndArrowStyle(2);
                p.SetEndArrowSize(5);
            },
            [](CWnd& page) {
                // Without a style the size list stays disabled on its loaded value.
                EXPECT_FALSE(Enabled(page, 1028));
                EXPECT_EQ(Combo(page, 1028)->GetCurSel(), 4);
                EXPECT_TRUE(Enabled(page, 1029));
                // Removing the style cuts the size list down to a single entry with the value 0,
                // so the loaded size 5 is gone and OK stores 0.
                Pick(page, 1027, 0);
                EXPECT_EQ(Combo(page, 1029)->GetCount(), 1);
                EXPECT_EQ((int)Combo(page, 1029)->GetItemData(0), 0);
                EXPECT_FALSE(Enabled(page, 1029));
                // A style again brings the nine sizes back.
                Pick(page, 1026, 3);
                EXPECT_TRUE(Enabled(page, 1028));
                EXPECT_EQ(Combo(page, 1028)->GetCount(), 9);
                EXPECT_EQ(Combo(page, 1028)->GetCurSel(), 4);
            },
            [](CAxisStylePage& p) {
                EXPECT_EQ(p.GetStartArrowStyle(), 3);
                EXPECT_EQ(p.GetStartArrowSize(), 4);
                EXPECT_EQ(p.GetEndArrowStyle(), 0);
                EXPECT_EQ(p.GetEndArrowSize(), 0);
            });
    });
}

TEST_F(GraphAxisSheetTest, ChosenFontWithACancelledDialogReturnsToAutomatic) {
    ForBoth([&](bool grp) {
        RunStyle(
            grp, [](CAxisStylePage&) {},
            [&](CWnd& page) {
                EXPECT_TRUE(Checked(page, 1154));
                EXPECT_FALSE(Enabled(page, 1159));
                EXPECT_FALSE(Shown(page, 1157));
                // Queued before the click because choosing 1156 opens the font dialog at once,
                // nested inside the sheet's own modal loop.
                ui.AnswerModal(IDCANCEL);
                Click(page, 1156);
                // Cancelling leaves no font to specify, so the choice jumps back to automatic, the
                // face and size texts stay hidden, and the focus follows to the button that is now
                // checked.
                EXPECT_TRUE(Checked(page, 1154));
                EXPECT_FALSE(Checked(page, 1156));
                EXPECT_FALSE(Shown(page, 1158));
                QWidget* automatic = Item(page, 1154);
                EXPECT_EQ(automatic->window()->focusWidget(), automatic);
            },
            [](CAxisStylePage& p) { EXPECT_EQ(p.GetFontPoint(), 0); });
        // The last modal request is the font dialog, since it was opened after the sheet; this
        // proves that the click really asked for it.
        EXPECT_EQ(Utf8(ui.Last(CScriptedUiServices::CRequest::Modal)->className), "CFontDialog");
    });
}

TEST_F(GraphAxisSheetTest, LoadedFontShowsWholePointsAndTheFontDialogChangesIt) {
    ForBoth([&](bool grp) {
        CCharFont font;
        font.point = 105;
        font.face = CString(u"ＭＳ ゴシック");
        font.bold = 1;
        font.weight = 700;
        RunStyle(
            grp, [&](CAxisStylePage& p) { p.SetCharFont(font); },
            [&](CWnd& page) {
                EXPECT_TRUE(Checked(page, 1156));
                EXPECT_EQ(Text(page, 1157), "ＭＳ ゴシック");
                EXPECT_EQ(Text(page, 1158), "10");
                EXPECT_TRUE(Enabled(page, 1159));
                ui.AnswerModal(IDOK, [&](CWnd& fd) {
                    Settle(fd);
                    // Opened on the page's font: 10.5 points, bold.
                    EXPECT_EQ(Text(fd, CFontDialog::IDC_FD_SIZE), "10.5");
                    // Entry 2 is bold, matching the loaded font. Entry 1, picked further down, is
                    // italic without bold, which is why the weight falls from 700 to 400.
                    EXPECT_EQ(static_cast<CComboBox*>(fd.GetDlgItem(CFontDialog::IDC_FD_STYLE))->GetCurSel(),
                              2);
                    EXPECT_EQ(Text(fd, CFontDialog::IDC_FD_FACE), "ＭＳ ゴシック");
                    Type(fd, CFontDialog::IDC_FD_SIZE, "14");
                    QWidget* underline = Item(fd, CFontDialog::IDC_FD_UNDERLINE);
                    // Clicks near the left edge, where the box is drawn. A click in the middle of
                    // a wide check box can land beyond its label, where Qt does not toggle it.
                    QTest::mouseClick(underline, Qt::LeftButton, {}, QPoint(8, underline->height() / 2));
                    EXPECT_TRUE(Checked(fd, CFontDialog::IDC_FD_UNDERLINE));
                    Pick(fd, CFontDialog::IDC_FD_COLOR, 9);
                    Pick(fd, CFontDialog::IDC_FD_STYLE, 1);
                    if (!grp) Screenshot(fd, "axis_font_dialog");
                });
                Click(page, 1159);
                // The page shows the new size as soon as the font dialog closes, before the sheet
                // itself is confirmed. 14 points are stored as 140 tenths.
                EXPECT_EQ(Text(page, 1158), "14");
            },
            [](CAxisStylePage& p) {
                EXPECT_EQ(p.GetFontPoint(), 140);
                EXPECT_EQ(Utf8(p.GetFontFace()), "ＭＳ ゴシック");
                EXPECT_EQ(p.GetFontColor(), (COLORREF)RGB(255, 0, 0));
                EXPECT_EQ(p.GetFontUnderline(), 1);
                EXPECT_EQ(p.GetFontItalic(), 1);
                EXPECT_EQ(p.GetFontBold(), 0);
                EXPECT_EQ(p.GetFontWeight(), 400);
            });
    });
}

TEST_F(GraphAxisSheetTest, FontLogFontOpensAtTwelvePointsWhenAutomatic) {
    CGrpAxisDlg page;
    LOGFONTA lf;
    page.GetFontLogFont(&lf, nullptr);
    // The size is in tenths of a point and an inch has 72 points, so 720 tenths make one inch of
    // 96 pixels: 120 * 96 / 720 = 16. The same formula gives 12 for the 9 points set below.
    EXPECT_EQ(lf.lfHeight, MulDiv(120, 96, 720));
    EXPECT_EQ(lf.lfWeight, 400);
    EXPECT_EQ(Utf8(CString(lf.lfFaceName)), "ＭＳ Ｐゴシック");
    CCharFont font;
    font.point = 90;
    font.face = "Times New Roman";
    font.bold = font.italic = font.strikeout = 1;
    page.SetCharFont(font);
    page.GetFontLogFont(&lf, nullptr);
    EXPECT_EQ(lf.lfHeight, 12);
    // Only the bold flag was set on the font, and it is enough to give the heavy weight.
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_EQ(lf.lfStrikeOut, 1);
    EXPECT_EQ(lf.lfUnderline, 0);
}

} // namespace
