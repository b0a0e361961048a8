/*
 * Measures text and draws on contexts from CreateFixedMetricsDC, where advances and heights follow
 * by rule from the font's em height, so the expected numbers can be worked out by hand. Drawing
 * calls end up in a list read through GetDCRecords, which holds device coordinates together with
 * the pen, brush, font and colour in use. The last test drives the same kind of context through
 * CDC and CFont. A selected font, pen or brush has to outlive its selection, which fixes the order
 * of the clean-up.
 */
#include <gtest/gtest.h>

#include "tests/platform/gdi/GdiTestUtil.h"

namespace {

HFONT MakeFont(LONG height, LONG width = 0, LONG escapement = 0, const char16_t* face = u"ＭＳ 明朝") {
    LOGFONTW lf{};
    lf.lfHeight = height, lf.lfWidth = width, lf.lfEscapement = lf.lfOrientation = escapement;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    // lf starts zeroed and the copy stops one short of LF_FACESIZE, so the name stays terminated
    // even when it is cut.
    for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = face[i];
    return CreateFontIndirectW(&lf);
}

TEST(FixedDevice, MetricsFollowTheEmHeight) {
    HDC dc = CreateFixedMetricsDC();
    HFONT f = MakeFont(-20);
    HGDIOBJ old = SelectObject(dc, f);
    TEXTMETRICW tm;
    ASSERT_TRUE(GetTextMetricsW(dc, &tm));
    EXPECT_EQ(tm.tmHeight, 20);
    // Ascent and descent split the em 80 to 20: 16 + 4 = 20.
    EXPECT_EQ(tm.tmAscent, 16);
    EXPECT_EQ(tm.tmDescent, 4);
    EXPECT_EQ(tm.tmInternalLeading, 0);
    EXPECT_EQ(tm.tmAveCharWidth, 10);
    EXPECT_EQ(tm.tmCharSet, SHIFTJIS_CHARSET);
    SIZE s;
    GetTextExtentPoint32W(dc, u"abあ", 3, &s);
    // Each character advances a full em, Latin or not: 3 x 20 = 60, although the average width is
    // reported as 10.
    EXPECT_EQ(s.cx, 60);
    EXPECT_EQ(s.cy, 20);
    GetTextExtentPoint32A(dc, "ab", 2, &s);
    EXPECT_EQ(s.cx, 40);
    GetTextExtentPoint32W(dc, u"", 0, &s);
    EXPECT_EQ(s.cx, 0);
    EXPECT_EQ(s.cy, 20);
    ABC abc[2];
    GetCharABCWidthsW(dc, 'a', 'b', abc);
    EXPECT_EQ(abc[1].abcA, 0);
    EXPECT_EQ(abc[1].abcB, 20u);
    // The extra is added after the last character too: 2 x (20 + 3) = 46.
    SetTextCharacterExtra(dc, 3);
    GetTextExtentPoint32W(dc, u"ab", 2, &s);
    EXPECT_EQ(s.cx, 46);
    SelectObject(dc, old);
    DeleteObject(f);
    DeleteDC(dc);
}

TEST(FixedDevice, WidthAndMappingScale) {
    HDC dc = CreateFixedMetricsDC();
    // A requested average width w gives advances of 2w (condensed or expanded text).
    HFONT f = MakeFont(-20, 5);
    HGDIOBJ old = SelectObject(dc, f);
    SIZE s;
    GetTextExtentPoint32W(dc, u"ab", 2, &s);
    EXPECT_EQ(s.cx, 20);
    SelectObject(dc, old);
    DeleteObject(f);
    // Sheet units: 2540 per 96 pixels; 10.5 pt (-371) is 14 pixels, measured back in sheet units.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 2540, 2540, nullptr);
    SetViewportExtEx(dc, 96, 96, nullptr);
    f = MakeFont(-371);
    old = SelectObject(dc, f);
    GetTextExtentPoint32W(dc, u"あ", 1, &s);
    // 371 x 96 / 2540 = 14.02 gives 14 pixels, and 14 x 2540 / 96 = 370.4 comes back as 370, not
    // 371.
    EXPECT_EQ(s.cx, 370);
    EXPECT_EQ(s.cy, 370);
    TEXTMETRICW tm;
    GetTextMetricsW(dc, &tm);
    EXPECT_EQ(tm.tmAscent, 291); // 11 pixels
    SelectObject(dc, old);
    DeleteObject(f);
    DeleteDC(dc);
}

TEST(FixedDevice, RecordsEveryPrimitive) {
    HDC dc = CreateFixedMetricsDC();
    HPEN pen = CreatePen(PS_DOT, 1, RGB(0, 0, 255));
    HBRUSH brush = CreateHatchBrush(HS_CROSS, RGB(0, 128, 0));
    HFONT font = MakeFont(-16);
    SelectObject(dc, pen);
    SelectObject(dc, brush);
    SelectObject(dc, font);
    SetViewportOrgEx(dc, 100, 0, nullptr);
    MoveToEx(dc, 1, 2, nullptr);
    LineTo(dc, 5, 6);
    Rectangle(dc, 0, 0, 10, 20);
    SetTextColor(dc, RGB(255, 0, 0));
    TextOutW(dc, 3, 4, u"漢字", 2);
    RECT r{0, 0, 4, 4};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    const auto& rec = GetDCRecords(dc);
    // MoveToEx, the selections and SetTextColor add no record of their own; they only show in the
    // records of later drawing.
    ASSERT_EQ(rec.size(), 4u);
    EXPECT_EQ(rec[0].kind, GdiRecordKind::Line);
    EXPECT_EQ(rec[0].points[0].x, 101);
    EXPECT_EQ(rec[0].points[1].y, 6);
    EXPECT_EQ(rec[0].pen.lopnStyle, (UINT)PS_DOT);
    EXPECT_EQ(rec[1].kind, GdiRecordKind::Rectangle);
    EXPECT_EQ(rec[1].rect.left, 100);
    EXPECT_EQ(rec[1].rect.bottom, 20);
    EXPECT_EQ(rec[1].brush.lbStyle, (UINT)BS_HATCHED);
    EXPECT_EQ(rec[1].brush.lbHatch, (ULONG)HS_CROSS);
    EXPECT_EQ(rec[2].kind, GdiRecordKind::Text);
    EXPECT_EQ(rec[2].text, u"漢字");
    EXPECT_EQ(rec[2].points[0].x, 103);
    EXPECT_EQ(rec[2].textColor, RGB(255, 0, 0));
    EXPECT_EQ(rec[2].font.lfHeight, -16);
    EXPECT_EQ(std::u16string(rec[2].font.lfFaceName), u"ＭＳ 明朝");
    // Two characters of 16 each, starting at 3 + 100.
    EXPECT_EQ(rec[2].rect.right, 103 + 32);
    EXPECT_EQ(rec[3].kind, GdiRecordKind::FillRect);
    // The brush handed to FillRect counts here, not the selected green hatch.
    EXPECT_EQ(rec[3].brush.lbColor, RGB(0, 0, 0));
    ClearDCRecords(dc);
    EXPECT_TRUE(GetDCRecords(dc).empty());
    // The context goes first because the pen, brush and font are still selected in it.
    DeleteDC(dc);
    DeleteObject(pen);
    DeleteObject(brush);
    DeleteObject(font);
}

TEST(FixedDevice, CdcWrapperMeasuresOnItsAttributeContext) {
    CDC dc;
    dc.Attach(CreateFixedMetricsDC());
    CFont font;
    LOGFONTA lf{};
    lf.lfHeight = -10;
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    CFont* old = dc.SelectObject(&font);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(dc.GetTextExtent("abc", 3), CSize(30, 10));
    EXPECT_EQ(dc.SetWindowOrg(5, 5), CPoint(0, 0));
    CRect r(10, 10, 20, 20);
    dc.LPtoDP(&r);
    EXPECT_EQ(r, CRect(5, 5, 15, 15));
    dc.FillSolidRect(0, 0, 5, 5, RGB(1, 2, 3));
    EXPECT_EQ(dc.GetBkColor(), RGB(1, 2, 3));
    EXPECT_EQ(GetDCRecords(dc).back().kind, GdiRecordKind::FillRect);
    // font is declared after dc and so destroyed before it; it must be out of the context by then.
    dc.SelectObject(old);
}

} // namespace
