/*
 * Pins how a face list keeps an uninstalled face apart from its own first entry. Begin returns the
 * index to show, and Chosen turns a list index into an installed font index, or -1 for no new
 * face. A face that is not installed is shown at entry 0, the same index a real first face gets,
 * so IsStandIn tells the two apart until Picked ends that state. MakeChosenFont then builds a font
 * from an index.
 */
#include "gui/FaceChoice.h"

#include "model/draw/FontList.h"
#include "model/draw/GdiResourceSet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct FaceChoice : ::testing::Test {
    void SetUp() override {
        CreateGdiResources();
        ASSERT_GT(GetInstalledFontCount(), 1);
        GetInstalledFont(0, &first);
        GetInstalledFont(1, &second);
    }
    LOGFONTA first{}, second{};
};

} // namespace

TEST_F(FaceChoice, EveryInstalledEntryCanBeChosen) {
    CFaceChoice c;
    EXPECT_EQ(c.Begin(second.lfFaceName), 1);
    EXPECT_FALSE(c.IsStandIn());
    EXPECT_EQ(c.Chosen(0), 0); // the first installed face is a choice like any other
    EXPECT_EQ(c.Chosen(1), 1);
    EXPECT_EQ(c.Chosen(-1), -1);
    EXPECT_EQ(c.Chosen(GetInstalledFontCount()), -1);

    CFaceChoice own;
    EXPECT_EQ(own.Begin(first.lfFaceName), 0);
    EXPECT_EQ(own.Chosen(0), 0);
}

TEST_F(FaceChoice, AFaceThatIsNotInstalledKeepsItsFaceUntilPicked) {
    CFaceChoice c;
    EXPECT_EQ(c.Begin("No Such Face"), 0);
    EXPECT_TRUE(c.IsStandIn());
    EXPECT_EQ(c.Chosen(0), -1); // still the stand-in: keep the face
    EXPECT_EQ(c.Chosen(1), 1);
    c.Picked();
    EXPECT_EQ(c.Chosen(0), 0); // picked: the first entry itself
    EXPECT_EQ(FindInstalledFontIndex(nullptr), -1);
}

TEST_F(FaceChoice, ChosenFontTakesTheEntryAtTenAndAHalfPoints) {
    LOGFONTA lf;
    // Filling the font with 0x5A first makes the zero fields below prove that MakeChosenFont
    // writes them.
    std::memset(&lf, 0x5A, sizeof lf);
    ASSERT_TRUE(MakeChosenFont(1, &lf));
    EXPECT_EQ(lf.lfHeight, -371);
    EXPECT_EQ(lf.lfWidth, 0);
    EXPECT_EQ(lf.lfEscapement, 0);
    EXPECT_EQ(lf.lfOrientation, 0);
    EXPECT_EQ(lf.lfWeight, 400);
    EXPECT_EQ(lf.lfItalic, 0);
    EXPECT_EQ(lf.lfUnderline, 0);
    EXPECT_EQ(lf.lfStrikeOut, 0);
    EXPECT_EQ(lf.lfCharSet, second.lfCharSet);
    EXPECT_EQ(lf.lfPitchAndFamily, second.lfPitchAndFamily);
    EXPECT_EQ(std::string(lf.lfFaceName), second.lfFaceName);
    // A refused index, below zero or one past the end, must leave each byte as the last success
    // left it.
    LOGFONTA untouched = lf;
    EXPECT_FALSE(MakeChosenFont(-1, &lf));
    EXPECT_FALSE(MakeChosenFont(GetInstalledFontCount(), &lf));
    EXPECT_EQ(std::memcmp(&lf, &untouched, sizeof lf), 0);
}
