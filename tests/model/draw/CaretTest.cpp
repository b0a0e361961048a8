#include "model/draw/Caret.h"

#include "model/core/Switches.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

CEditNode* FakeNode(int& slot) {
    return reinterpret_cast<CEditNode*>(&slot);
}

bool SameFont(const LOGFONTA& a, const LOGFONTA& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The default text font of a fresh table, horizontal or vertical.
void InitialTextFont(LOGFONTA* lf, int vertical) {
    std::memset(lf, 0, sizeof *lf);
    lf->lfHeight = -371;
    lf->lfWeight = 400;
    lf->lfCharSet = 128;
    lf->lfOutPrecision = 3;
    lf->lfClipPrecision = 2;
    lf->lfQuality = 1;
    lf->lfPitchAndFamily = 18;
    lf->lfEscapement = lf->lfOrientation = vertical ? 2700 : 0;
    std::strcpy(lf->lfFaceName, vertical ? "@\x82\x6c\x82\x72\x20\x96\xbe\x92\xa9"
                                         : "\x82\x6c\x82\x72\x20\x82\x6f\x96\xbe\x92\xa9");
}

} // namespace

TEST(Caret, ResetClearsPositionsAndRestoresTheInputFormat) {
    int a = 0, b = 0;
    CEditCaret caret;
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
    EXPECT_EQ(caret.m_nAnchorSide | caret.m_nNodeSide | caret.m_nWindowField1 | caret.m_nLastFormatType |
                  caret.m_bKeepRememberedX | caret.m_nRememberedX | caret.m_nWindowField3,
              0);
    EXPECT_EQ(caret.m_InputFontAttr.m_size, 371);
    EXPECT_EQ(caret.m_InputColor.m_color, 0u);
    EXPECT_EQ(caret.m_InputShading.m_borderKind, 0);
    EXPECT_EQ(caret.m_InputShading.m_shadingColor, 0xFFFFFFu);
    EXPECT_EQ(caret.m_InputScript.m_position, 0);
    LOGFONTA text;
    InitialTextFont(&text, 0);
    EXPECT_TRUE(SameFont(caret.m_InputFont, text));
}

TEST(Caret, InputFontFollowsTheWritingDirection) {
    LOGFONTA horizontal, vertical;
    InitialTextFont(&horizontal, 0);
    InitialTextFont(&vertical, 1);
    ASSERT_FALSE(SameFont(horizontal, vertical));

    const int saved = SheetIsVertical;
    SheetIsVertical = 1;
    CEditCaret caret;
    EXPECT_TRUE(SameFont(caret.m_InputFont, vertical));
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
    caret.SetInputFace("No Such Face Anywhere");
    EXPECT_TRUE(SameFont(caret.m_InputFont, before));
    caret.SetInputFace(nullptr);
    EXPECT_TRUE(SameFont(caret.m_InputFont, before));
}
