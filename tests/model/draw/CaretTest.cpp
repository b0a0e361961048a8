/*
 * Checks how CEditCaret drops its anchor and caret nodes and which font it gives to new input. The
 * tests set its public fields directly, make one call and look at the fields again. The input font
 * also depends on global state: SheetIsVertical, which counts at construction and at Reset, and
 * the installed fonts that SetInputFace looks up, prepared in the last test by CreateGdiResources.
 */
#include "model/draw/Caret.h"

#include "model/core/Switches.h"
#include "model/draw/DefaultFonts.h"
#include "model/draw/FontList.h"
#include "model/draw/GdiResourceSet.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The address of a local int stands in for a node: unique and non-null, but good only for
// comparing. A caret method that followed the pointer would break these tests.
CEditNode* FakeNode(int& slot) {
    return reinterpret_cast<CEditNode*>(&slot);
}

// Compares all bytes, including those behind the end of the face name, so equal names with
// different leftovers count as different fonts.
bool SameFont(const LOGFONTA& a, const LOGFONTA& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

TEST(Caret, ResetClearsPositionsAndRestoresTheInputFormat) {
    int a = 0, b = 0;
    CEditCaret caret;
    // The fields get values other than their reset ones, or a field that Reset skipped would go
    // unnoticed.
    caret.m_pAnchor = FakeNode(a);
    caret.m_nAnchorSide = 1;
    caret.m_pNode = FakeNode(b);
    caret.m_nNodeSide = 1;
    caret.m_nWindowField1 = 4;
    caret.m_nLastFormatType = 0x01001001;
    caret.m_bKeepRememberedX = 1;
    caret.m_nRememberedX = 1234;
    caret.m_nWindowField3 = 5;
    caret.m_InputFontAttr.m_size = 999;
    caret.m_InputColor.m_color = 0x0000FF;
    caret.m_InputShading.m_borderKind = ATTR_LINE_WAVE;
    caret.m_InputScript.m_position = ATTR_SCRIPT_SUPER;
    caret.m_InputFont.lfHeight = -1;

    caret.Reset();
    EXPECT_EQ(caret.m_pAnchor, nullptr);
    EXPECT_EQ(caret.m_pNode, nullptr);
    // The OR is 0 only if all seven fields are 0.
    EXPECT_EQ(caret.m_nAnchorSide | caret.m_nNodeSide | caret.m_nWindowField1 | caret.m_nLastFormatType |
                  caret.m_bKeepRememberedX | caret.m_nRememberedX | caret.m_nWindowField3,
              0);
    EXPECT_EQ(caret.m_InputFontAttr.m_size, 371);
    EXPECT_EQ(caret.m_InputColor.m_color, 0u);
    EXPECT_EQ(caret.m_InputShading.m_borderKind, 0);
    // The shading colour resets to white, so filling the object with zeros would not do.
    EXPECT_EQ(caret.m_InputShading.m_shadingColor, 0xFFFFFFu);
    EXPECT_EQ(caret.m_InputScript.m_position, 0);
    LOGFONTA text;
    GetDefaultFont(&text, 0);
    EXPECT_TRUE(SameFont(caret.m_InputFont, text));
}

TEST(Caret, InputFontFollowsTheWritingDirection) {
    LOGFONTA horizontal, vertical;
    GetDefaultFont(&horizontal, 0);
    GetDefaultFont(&vertical, 1);
    // If both fonts were equal, the checks below could not tell which one was used.
    ASSERT_FALSE(SameFont(horizontal, vertical));

    // The switch is global and is restored at the end. A failing ASSERT in between would return
    // early and leave it changed for later tests.
    const int saved = SheetIsVertical;
    SheetIsVertical = 1;
    // The constructor picks the font, so the switch is set before it; a later change takes effect
    // at Reset.
    CEditCaret caret;
    EXPECT_TRUE(SameFont(caret.m_InputFont, vertical));
    // Escapement counts tenths of a degree, so this is 270 degrees; a leading @ names the face
    // variant for vertical text.
    EXPECT_EQ(caret.m_InputFont.lfEscapement, 2700);
    EXPECT_EQ(caret.m_InputFont.lfFaceName[0], '@');
    SheetIsVertical = 0;
    caret.Reset();
    EXPECT_TRUE(SameFont(caret.m_InputFont, horizontal));
    SheetIsVertical = saved;
}

TEST(Caret, ClearAnchorKeepsTheCaretNode) {
    int a = 0, b = 0;
    CEditCaret caret;
    caret.m_pAnchor = FakeNode(a);
    caret.m_nAnchorSide = 1;
    caret.m_pNode = FakeNode(b);
    caret.m_nNodeSide = 1;
    caret.ClearAnchor();
    EXPECT_EQ(caret.m_pAnchor, nullptr);
    EXPECT_EQ(caret.m_nAnchorSide, 0);
    EXPECT_EQ(caret.m_pNode, FakeNode(b));
    EXPECT_EQ(caret.m_nNodeSide, 1);
}

TEST(Caret, UnknownFaceLeavesTheInputFont) {
    CEditCaret caret;
    const LOGFONTA before = caret.m_InputFont;
    // A face that is not found must not leave a half-changed font behind, and null is treated the
    // same way.
    caret.SetInputFace("No Such Face Anywhere");
    EXPECT_TRUE(SameFont(caret.m_InputFont, before));
    caret.SetInputFace(nullptr);
    EXPECT_TRUE(SameFont(caret.m_InputFont, before));
}

TEST(Caret, InstalledFaceCompletesTheInputFont) {
    CreateGdiResources();
    // Character set and pitch are compared with the installed font, not with literals.
    LOGFONTA installed;
    ASSERT_TRUE(FindInstalledFont("Times New Roman", &installed));
    CEditCaret caret;
    const LOGFONTA before = caret.m_InputFont;
    caret.SetInputFace("Times New Roman");
    EXPECT_STREQ(caret.m_InputFont.lfFaceName, "Times New Roman");
    EXPECT_EQ(caret.m_InputFont.lfCharSet, installed.lfCharSet);
    EXPECT_EQ(caret.m_InputFont.lfPitchAndFamily, installed.lfPitchAndFamily);
    EXPECT_EQ(caret.m_InputFont.lfHeight, before.lfHeight); // size and weight stay
    EXPECT_EQ(caret.m_InputFont.lfWeight, before.lfWeight);
}
