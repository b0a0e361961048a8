/*
 * Checks the list of installed fonts, by face name and by index, and the transfer of a face's data
 * into a LOGFONTA. The fixture creates the GDI resources before each test. Face names written as
 * UTF-16 go through Ansi first, because the lookups take strings in the ANSI code page.
 */
#include <gtest/gtest.h>

#include "model/draw/FontList.h"
#include "model/draw/GdiResourceSet.h"
#include "platform/win/Win.h"

#include <cstring>
#include <string>

namespace {

std::string Ansi(const char16_t* w) {
    char buf[64] = {};
    // One byte of the zeroed buffer is held back, so the result stays terminated.
    WideCharToMultiByte(CP_ACP, 0, w, -1, buf, sizeof buf - 1, nullptr, nullptr);
    return buf;
}

class FontListTest : public ::testing::Test {
protected:
    void SetUp() override { CreateGdiResources(); }
};

TEST_F(FontListTest, FindsTheAliasedFacesWithTheirCharsets) {
    ASSERT_GT(GetInstalledFontCount(), 0);
    const struct {
        const char16_t* face;
        int charset;
    } cases[] = {{u"ＭＳ 明朝", 128},       {u"ＭＳ Ｐ明朝", 128},    {u"ＭＳ ゴシック", 128},
                 {u"ＭＳ Ｐゴシック", 128}, {u"@ＭＳ 明朝", 128},     {u"Times New Roman", 0},
                 {u"IPAMincho", 128},       {u"Liberation Serif", 0}, {u"Orvane Gaiji", 128}};
    for (auto& c : cases) {
        LOGFONTA lf{};
        const std::string face = Ansi(c.face);
        ASSERT_TRUE(FindInstalledFont(face.c_str(), &lf)) << face;
        EXPECT_EQ(lf.lfCharSet, c.charset) << face;
        // The name that comes back is the one asked for, including a leading @.
        EXPECT_EQ(std::string(lf.lfFaceName), face);
    }
}

TEST_F(FontListTest, ListedOnceAndSorted) {
    const int n = GetInstalledFontCount();
    LOGFONTA prev{}, cur{};
    for (int i = 0; i < n; ++i) {
        ASSERT_EQ(GetInstalledFont(i, &cur), i);
        if (i) {
            // Strictly less proves two things at once: the order is ascending and no face appears
            // twice.
            EXPECT_LT(std::strcmp(prev.lfFaceName, cur.lfFaceName), 0) << cur.lfFaceName;
        }
        prev = cur;
    }
    // Success returns the index itself, so n, one past the end, has to give -1.
    EXPECT_EQ(GetInstalledFont(n, &cur), -1);
    EXPECT_EQ(GetInstalledFont(-1, &cur), -1);
    NEWTEXTMETRICEXA tm{};
    EXPECT_EQ(GetInstalledFontMetric(0, &tm), 0);
    EXPECT_GT(tm.ntmTm.tmHeight, 0);
    EXPECT_EQ(GetInstalledFontMetric(n, &tm), -1);
}

TEST_F(FontListTest, MissingFacesChangeNothing) {
    LOGFONTA lf;
    // The filler makes any write visible, even one that stores zeros.
    std::memset(&lf, 0x5A, sizeof lf);
    LOGFONTA before = lf;
    EXPECT_FALSE(FindInstalledFont("No Such Face", &lf));
    EXPECT_EQ(std::memcmp(&lf, &before, sizeof lf), 0);
    EXPECT_FALSE(ApplyFontFace(&lf, "No Such Face"));
    EXPECT_EQ(std::memcmp(&lf, &before, sizeof lf), 0);
}

TEST_F(FontListTest, ApplyFontFaceTakesTheFacesData) {
    LOGFONTA lf{};
    lf.lfHeight = -371;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    ASSERT_TRUE(ApplyFontFace(&lf, "Times New Roman"));
    // The height belongs to the caller and is kept, while the character set is replaced by that of
    // the face.
    EXPECT_EQ(lf.lfHeight, -371);
    EXPECT_EQ(lf.lfCharSet, ANSI_CHARSET);
    EXPECT_EQ(lf.lfOutPrecision, 3);
    // The upper four bits hold the family; the mask drops the pitch.
    EXPECT_EQ(lf.lfPitchAndFamily & 0xF0, FF_ROMAN);
    EXPECT_EQ(std::string(lf.lfFaceName), "Times New Roman");
}

} // namespace
