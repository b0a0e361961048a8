/*
 * Opens the font sheet with its text and formula pages, scripts choices on them and compares the
 * fonts, sizes and italic flags left in the page members after OK. Sizes are hundredths of a
 * millimetre, 2540 to 72 points, while the boxes show points. Two rules run through the tests: a
 * face that is not installed is kept whole unless the user picks an entry, and a page that was not
 * shown returns the caller's values. Page, PickFace and FaceShown need the open sheet, so they
 * belong inside the AnswerModal scripts.
 */
#include "model/core/Units.h"
#include "model/draw/FontList.h"
#include "sheet_editor/shell/FontDefaultSheet.h"
#include "tests/gui/DialogTestUtil.h"

#include <cstring>

using namespace dialogtest;

namespace {

LOGFONTA Installed(int index) {
    LOGFONTA lf{};
    GetInstalledFont(index, &lf);
    return lf;
}

// Height -300 and weight 700 mark the record as the caller's own, to tell a kept font from one the
// sheet built. The zeroed structure supplies the terminator for a name cut at LF_FACESIZE - 1.
LOGFONTA Named(const char* face) {
    LOGFONTA lf{};
    lf.lfHeight = -300;
    lf.lfWeight = 700;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

// Follows the active page, so fetch it again after SetActivePage. The cast relies on the script
// being handed the sheet itself.
CPropertyPage& Page(CWnd& sheet) {
    return *static_cast<CPropertySheet&>(sheet).GetActivePage();
}

// Picks an entry of a face box (an extended combo box) as a person does.
void PickFace(CWnd& page, int id, int index) {
    auto* ex = static_cast<CComboBoxEx*>(page.GetDlgItem(id));
    ASSERT_NE(ex, nullptr);
    auto* combo = qobject_cast<QComboBox*>(ex->GetComboBoxCtrl()->GetWidget());
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(index);
    // Qt emits activated for a user's choice but not for setCurrentIndex, so it is raised by hand,
    // even when the index was already current.
    emit combo->activated(index);
}

int FaceShown(CWnd& page, int id) {
    return static_cast<CComboBoxEx*>(page.GetDlgItem(id))->GetCurSel();
}

void FillTextPage(CFontDefaultPage& p) {
    p.m_Font1 = Installed(2);
    p.m_Font2 = Named("No Such Face");
    p.m_Font3 = Installed(1);
}

} // namespace

TEST_F(AfxTest, FontDefaultsShowTheSizeOfEachPage) {
    struct Case {
        int size;
        // Index in the size list, or -1 for a size not listed: 71 units are 71 * 72 / 2540 = 2.01
        // points, shown as 2 with no item selected.
        int item;
        const char* shown;
    } cases[] = {{370, 3, "10.5"}, {353, 2, "10"}, {71, -1, "2"}, {-370, 3, "10.5"}};
    for (const Case& c : cases) {
        CFontDefaultSheet sheet(32792);
        // The text page fills its box from m_nSize1, the formula page from m_nSize2. A negative
        // size has to read like the positive one.
        sheet.m_TextPage.m_nSize1 = c.size;
        sheet.m_MathPage.m_nSize2 = c.size;
        ui.AnswerModal(IDCANCEL, [&](CWnd& w) {
            for (int page = 0; page < 2; ++page) {
                static_cast<CPropertySheet&>(w).SetActivePage(page);
                const int box = page == 0 ? 1001 : 1320;
                EXPECT_EQ(static_cast<CComboBox*>(Page(w).GetDlgItem(box))->GetCurSel(), c.item) << c.size;
                EXPECT_EQ(Text(Page(w), box), c.shown) << c.size;
            }
        });
        sheet.DoModal();
    }
}

TEST_F(AfxTest, FontDefaultsCaptionAndDefaults) {
    CFontDefaultSheet sheet(32793);
    EXPECT_EQ(sheet.m_TextPage.m_nSize1, 370);
    EXPECT_EQ(sheet.m_MathPage.m_nSize3, 370);
    EXPECT_EQ(sheet.m_TextPage.m_bItalic2, TRUE);
    EXPECT_EQ(sheet.m_TextPage.m_bItalic1 | sheet.m_TextPage.m_bItalic3, FALSE);
    EXPECT_EQ(sheet.m_MathPage.m_bItalic1 | sheet.m_MathPage.m_bItalic2 | sheet.m_MathPage.m_bItalic3, FALSE);
    ui.AnswerModal(IDCANCEL, [](CWnd& w) {
        CString caption;
        w.GetWindowText(caption);
        EXPECT_EQ(Utf8(caption), "フォント");
        // The first row's face box has the focus.
        auto* face = static_cast<CComboBoxEx*>(Page(w).GetDlgItem(1000));
        CWnd* focus = CWnd::GetFocus();
        ASSERT_NE(focus, nullptr);
        EXPECT_TRUE(focus->m_hWnd == face->m_hWnd || focus->m_hWnd == face->GetComboBoxCtrl()->m_hWnd);
    });
    sheet.DoModal();
}

TEST_F(AfxTest, FontDefaultsFacesAndSizesAfterOK) {
    ASSERT_GT(GetInstalledFontCount(), 3);
    struct Case {
        const char* name;
        int pick1, pick2, pick3; // -1 leaves the row's box alone
        const char* size;
        int face1, face2, face3; // installed index, -1 for the caller's face
        // Expected in all three sizes, because box 1001 sets them together: 10 points are 352.8
        // units, rounded to 353. A refused text gives -371, not the 370 that was put in.
        int sizeBack;
    } cases[] = {
        {"untouched", -1, -1, -1, "10.5", 2, -1, 1, 370},
        {"the first entry is a choice", 0, 0, 0, "10", 0, 0, 0, 353},
        {"another entry", 3, 3, -1, "72", 3, 3, 1, 2540},
        {"refused size 10.3", -1, -1, -1, "10.3", 2, -1, 1, -371},
        {"refused size 0", -1, -1, -1, "0", 2, -1, 1, -371},
        {"refused size 901", -1, -1, -1, "901", 2, -1, 1, -371},
        {"refused size .5", -1, -1, -1, ".5", 2, -1, 1, -371},
    };
    for (const Case& c : cases) {
        CFontDefaultSheet sheet(32792);
        FillTextPage(sheet.m_TextPage);
        sheet.m_TextPage.m_nSize1 = 370;
        sheet.m_TextPage.m_nSize2 = 100;
        sheet.m_TextPage.m_nSize3 = 200;
        ui.AnswerModal(IDOK, [&](CWnd& w) {
            CWnd& p = Page(w);
            EXPECT_EQ(FaceShown(p, 1000), 2) << c.name;
            EXPECT_EQ(FaceShown(p, 1209), 0) << c.name; // not installed: the first entry stands in
            EXPECT_EQ(FaceShown(p, 1258), 1) << c.name;
            if (c.pick1 >= 0) PickFace(p, 1000, c.pick1);
            // Entry 0 already stands in for the missing face, so picking it changes nothing on the
            // screen but must still replace the caller's font.
            if (c.pick2 >= 0) PickFace(p, 1209, c.pick2);
            if (c.pick3 >= 0) PickFace(p, 1258, c.pick3);
            Type(p, 1001, c.size);
            Click(p, 1201);
        });
        ASSERT_EQ(sheet.DoModal(), IDOK) << c.name;
        const CFontDefaultPage& p = sheet.m_TextPage;
        const LOGFONTA* fonts[] = {&p.m_Font1, &p.m_Font2, &p.m_Font3};
        const int faces[] = {c.face1, c.face2, c.face3};
        for (int row = 0; row < 3; ++row) {
            if (faces[row] < 0) {
                EXPECT_STREQ(fonts[row]->lfFaceName, "No Such Face") << c.name;
                EXPECT_EQ(fonts[row]->lfHeight, -300) << c.name; // kept as a whole
                continue;
            }
            // Zeroed because the whole record is compared as bytes, including the unused tail of
            // the face name.
            LOGFONTA want{};
            ASSERT_TRUE(MakeChosenFont(faces[row], &want));
            EXPECT_EQ(std::memcmp(fonts[row], &want, sizeof want), 0) << c.name << " row " << row + 1;
        }
        EXPECT_EQ(p.m_nSize1, c.sizeBack) << c.name;
        EXPECT_EQ(p.m_nSize2, c.sizeBack) << c.name;
        EXPECT_EQ(p.m_nSize3, c.sizeBack) << c.name;
        EXPECT_EQ(p.m_bItalic1, TRUE) << c.name; // clicked on
        EXPECT_EQ(p.m_bItalic2, TRUE) << c.name;
    }
}

TEST_F(AfxTest, FontDefaultsPageNeverShownKeepsTheCallersValues) {
    CFontDefaultSheet sheet(32792);
    FillTextPage(sheet.m_TextPage);
    sheet.m_MathPage.m_Font1 = Named("Math Face");
    sheet.m_MathPage.m_nSize1 = 111;
    sheet.m_MathPage.m_nSize2 = 222;
    sheet.m_MathPage.m_nSize3 = 333;
    sheet.m_MathPage.m_bItalic3 = TRUE;
    // 12 points are 423.3 units, stored as 423 in the other sizes of the text page too, while the
    // formula page has to keep its three different sizes.
    ui.AnswerModal(IDOK, [](CWnd& w) { Type(Page(w), 1001, "12"); });
    ASSERT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(sheet.m_TextPage.m_nSize2, 423);
    EXPECT_STREQ(sheet.m_MathPage.m_Font1.lfFaceName, "Math Face");
    EXPECT_EQ(sheet.m_MathPage.m_nSize1, 111);
    EXPECT_EQ(sheet.m_MathPage.m_nSize2, 222);
    EXPECT_EQ(sheet.m_MathPage.m_nSize3, 333);
    EXPECT_EQ(sheet.m_MathPage.m_bItalic3, TRUE);

    // Visited, the formula page takes its own values back.
    CFontDefaultSheet visited(32792);
    // Row 2 supplies the size shown, 706 units or 20 points; once the page has been visited, rows
    // 1 and 3 have to carry it as well.
    visited.m_MathPage.m_Font2 = Installed(1);
    visited.m_MathPage.m_nSize2 = 706;
    ui.AnswerModal(IDOK, [](CWnd& w) {
        static_cast<CPropertySheet&>(w).SetActivePage(1);
        CWnd& p = Page(w);
        EXPECT_EQ(Text(p, 1320), "20");
        EXPECT_EQ(FaceShown(p, 1256), 1);
        Click(p, 1215);
    });
    ASSERT_EQ(visited.DoModal(), IDOK);
    EXPECT_EQ(visited.m_MathPage.m_nSize1, 706);
    EXPECT_EQ(visited.m_MathPage.m_nSize3, 706);
    EXPECT_EQ(visited.m_MathPage.m_bItalic3, TRUE);
    // The font's height does not follow the 20 points of the size box.
    EXPECT_EQ(visited.m_MathPage.m_Font2.lfHeight, -371);
}

TEST_F(AfxTest, FontDefaultsScreenshots) {
    CFontDefaultSheet sheet(32792);
    FillTextPage(sheet.m_TextPage);
    sheet.m_MathPage.m_Font1 = Installed(3);
    ui.AnswerModal(IDCANCEL, [](CWnd& w) {
        Screenshot(w, "font_defaults_text");
        static_cast<CPropertySheet&>(w).SetActivePage(1);
        Screenshot(w, "font_defaults_formula");
    });
    sheet.DoModal();
}
