#include "gui/FontMathDefaultPage.h"

#include "model/draw/FontList.h"
#include "tests/gui/DialogTestUtil.h"

using namespace dialogtest;

// The formula page on a sheet of its own, as the formula editor shows it.
TEST_F(AfxTest, FormulaFontPageStandsAlone) {
    ASSERT_GT(GetInstalledFontCount(), 1);
    CPropertySheet sheet(CString(u"フォント規定値"));
    CFontMathDefaultPage page;
    sheet.AddPage(&page);
    GetInstalledFont(1, &page.m_Font3);
    page.m_nSize2 = 282;
    page.m_bItalic2 = TRUE;
    ui.AnswerModal(IDOK, [&](CWnd& w) {
        CWnd& p = *static_cast<CPropertySheet&>(w).GetActivePage();
        EXPECT_EQ(Text(p, 1320), "8");
        EXPECT_TRUE(Checked(p, 1200));
        EXPECT_EQ(static_cast<CComboBoxEx*>(p.GetDlgItem(1213))->GetCurSel(), 1);
        auto* face = static_cast<CComboBoxEx*>(p.GetDlgItem(1212));
        EXPECT_EQ(face->GetCount(), GetInstalledFontCount());
        COMBOBOXEXITEM item{};
        item.mask = CBEIF_IMAGE;
        item.iItem = 0;
        ASSERT_TRUE(face->GetItem(&item));
        EXPECT_EQ(item.iImage, 0); // no face of the list carries the flag of icon 150
        EXPECT_NE(face->GetImageList(), nullptr);
        EXPECT_EQ(face->GetImageList()->GetImageCount(), 2);
        Type(p, 1320, "9");
        Click(p, 1214);
    });
    ASSERT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(page.m_nSize1, 318);
    EXPECT_EQ(page.m_nSize2, 318);
    EXPECT_EQ(page.m_nSize3, 318);
    EXPECT_EQ(page.m_bItalic1, TRUE);
    EXPECT_EQ(page.m_bItalic2, TRUE);
    EXPECT_EQ(page.m_Font3.lfHeight, -371); // the shown face is taken as a choice at 10.5 points
}
