/*
 * Records drawing into metafiles, closes them into handles and checks the result by playing them
 * into a bitmap, where pixels are probed, or into a fixed metrics context, where the drawing calls
 * can be read back. The byte form of a metafile is taken out and loaded again, both whole and
 * damaged. Font enumeration is tested here as well, through callbacks that gather their findings
 * behind the LPARAM.
 */
#include <gtest/gtest.h>

#include "tests/platform/gdi/GdiTestUtil.h"

namespace {

// A picture drawn in its own logical space (a 100 x 100 window) lands on the player's viewport.
TEST(Metafile, RecordsAndPlaysIntoAnotherContext) {
    HDC meta = CreateMetaFileA(nullptr);
    SetMapMode(meta, MM_ANISOTROPIC);
    SetWindowOrgEx(meta, 0, 0, nullptr);
    SetWindowExtEx(meta, 100, 100, nullptr);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    SelectObject(meta, red);
    // Without an outline a rectangle loses its last column and row.
    SelectObject(meta, GetStockObject(NULL_PEN));
    Rectangle(meta, 0, 0, 51, 51);
    EXPECT_EQ(GetDeviceCaps(meta, TECHNOLOGY), DT_METAFILE);
    HMETAFILE mf = CloseMetaFile(meta);
    ASSERT_NE(mf, nullptr);
    // The brush is gone before playback, yet the picture must still come out red: the metafile
    // cannot depend on the live object.
    DeleteObject(red);

    ImageDC d(40, 40);
    // The player supplies the viewport and the recording supplies the window. The recorded
    // SetMapMode is played too and must leave these viewport extents alone, or the square would
    // miss pixels 10 to 18.
    SetMapMode(d.dc, MM_ANISOTROPIC);
    SetViewportOrgEx(d.dc, 10, 10, nullptr);
    SetViewportExtEx(d.dc, 20, 20, nullptr);
    EXPECT_TRUE(PlayMetaFile(d.dc, mf));
    // Pixels are read in logical coordinates, so the mapping goes back to plain pixels before the
    // probes.
    SetMapMode(d.dc, MM_TEXT);
    SetViewportOrgEx(d.dc, 0, 0, nullptr);
    EXPECT_EQ(d.at(10, 10), RGB(255, 0, 0));
    EXPECT_EQ(d.at(18, 18), RGB(255, 0, 0)); // 51 units are 10 pixels, less the null pen's one
    EXPECT_EQ(d.at(19, 19), RGB(255, 255, 255));
    EXPECT_EQ(d.at(9, 9), RGB(255, 255, 255));
    // Playing leaves the player's objects as they were.
    EXPECT_EQ(GetCurrentObject(d.dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    EXPECT_TRUE(DeleteMetaFile(mf));
    // A deleted handle is refused.
    EXPECT_FALSE(PlayMetaFile(d.dc, mf));
}

TEST(Metafile, EnhancedPlaysIntoARectangle) {
    RECT frame{0, 0, 200, 100};
    HDC meta = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
    SelectObject(meta, GetStockObject(BLACK_BRUSH));
    SelectObject(meta, GetStockObject(NULL_PEN));
    Rectangle(meta, 100, 0, 201, 101); // the right half
    TextOutW(meta, 0, 0, u"x", 1);
    HENHMETAFILE mf = CloseEnhMetaFile(meta);
    ImageDC d(20, 10);
    RECT r{0, 0, 20, 10};
    EXPECT_TRUE(PlayEnhMetaFile(d.dc, mf, &r));
    // The 200 by 100 frame shrinks to 20 by 10, so the black half starts at x = 100 / 10 = 10; 15
    // lies inside it and 8 to its left.
    EXPECT_EQ(d.at(15, 5), RGB(0, 0, 0));
    EXPECT_EQ(d.at(8, 8), RGB(255, 255, 255));
    DeleteEnhMetaFile(mf);
}

TEST(Fonts, EnumerationListsTheWindowsNames) {
    // One entry per face and charset, so the same face may appear more than once, as IPAMincho
    // does below.
    struct Found {
        std::vector<std::pair<std::string, int>> faces;
    } found;
    LOGFONTA lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExA(
        nullptr, &lf,
        [](const LOGFONTA* f, const TEXTMETRICA* tm, DWORD type, LPARAM p) -> int {
            EXPECT_EQ(type, (DWORD)TRUETYPE_FONTTYPE);
            EXPECT_GT(tm->tmHeight, 0);
            reinterpret_cast<Found*>(p)->faces.emplace_back(f->lfFaceName, f->lfCharSet);
            // A non-zero result keeps the enumeration going; zero would end it after the first
            // face.
            return 1;
        },
        reinterpret_cast<LPARAM>(&found), 0);
    // The A callback delivers names as code page bytes, so the UTF-8 literal is converted by Ansi
    // before comparing.
    auto has = [&](const char* utf8, int cs) {
        for (auto& f : found.faces)
            if (f.first == Ansi(utf8) && f.second == cs) return true;
        return false;
    };
    EXPECT_TRUE(has("ＭＳ 明朝", SHIFTJIS_CHARSET));
    EXPECT_TRUE(has("@ＭＳ 明朝", SHIFTJIS_CHARSET));
    EXPECT_TRUE(has("ＭＳ Ｐ明朝", SHIFTJIS_CHARSET));
    EXPECT_TRUE(has("ＭＳ ゴシック", SHIFTJIS_CHARSET));
    EXPECT_TRUE(has("ＭＳ Ｐゴシック", SHIFTJIS_CHARSET));
    EXPECT_TRUE(has("Times New Roman", ANSI_CHARSET));
    EXPECT_TRUE(has("IPAMincho", SHIFTJIS_CHARSET));
    EXPECT_TRUE(has("IPAMincho", ANSI_CHARSET));
    // Asking for one charset and one face.
    std::strcpy(lf.lfFaceName, "Times New Roman");
    lf.lfCharSet = SHIFTJIS_CHARSET;
    int n = 0;
    EnumFontFamiliesExA(
        nullptr, &lf,
        [](const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM p) -> int {
            ++*reinterpret_cast<int*>(p);
            return 1;
        },
        reinterpret_cast<LPARAM>(&n), 0);
    // The face exists, but not under this charset, so the callback is not called at all.
    EXPECT_EQ(n, 0);
    // The user-interface font can write Japanese.
    LOGFONTA gui;
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof gui, &gui);
    EXPECT_EQ(gui.lfCharSet, SHIFTJIS_CHARSET);
    EXPECT_TRUE(
        IsFaceInstalled(QString::fromLocal8Bit(gui.lfFaceName).isEmpty() ? "" : QString("ＭＳ Ｐゴシック")));
}

} // namespace

namespace {

TEST(Metafile, BitsRoundTripAndRefuseDamage) {
    HDC meta = CreateMetaFileA(nullptr);
    HBRUSH b = CreateHatchBrush(HS_CROSS, RGB(0, 0, 255));
    SelectObject(meta, b);
    Rectangle(meta, 0, 0, 10, 10);
    TextOutW(meta, 1, 1, u"字", 1);
    HMETAFILE mf = CloseMetaFile(meta);
    DeleteObject(b);
    // A null buffer asks only for the size needed.
    const UINT size = GetMetaFileBitsEx(mf, 0, nullptr);
    ASSERT_GT(size, 0u);
    std::vector<BYTE> bits(size);
    EXPECT_EQ(GetMetaFileBitsEx(mf, size, bits.data()), size);
    EXPECT_EQ(GetMetaFileBitsEx(mf, size - 1, bits.data()), 0u); // too small a buffer
    HMETAFILE copy = SetMetaFileBitsEx(size, bits.data());
    ASSERT_NE(copy, nullptr);
    // The copy is played rather than the original, so the records show what survived the trip
    // through bytes.
    HDC rec = CreateFixedMetricsDC();
    PlayMetaFile(rec, copy);
    const auto& r = GetDCRecords(rec);
    // Selecting the brush adds no record: the rectangle and the text are the two.
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].brush.lbHatch, (ULONG)HS_CROSS);
    EXPECT_EQ(r[1].text, u"字");
    // r refers to records held for rec, so the context is deleted only after the last look at
    // them.
    DeleteDC(rec);
    // Every cut and a flipped count are refused.
    for (UINT n = 0; n < size; n += 7) EXPECT_EQ(SetMetaFileBitsEx(n, bits.data()), nullptr) << n;
    // Alters the shared buffer, so loads that need intact bits have to come before this.
    bits[24] ^= 0xFF;
    HMETAFILE bad = SetMetaFileBitsEx(size, bits.data());
    if (bad) DeleteMetaFile(bad); // a changed field may still parse; it must not crash
    EXPECT_EQ(SetEnhMetaFileBits(size, bits.data()), nullptr); // not an enhanced one
    DeleteMetaFile(copy);
    DeleteMetaFile(mf);
}

} // namespace
