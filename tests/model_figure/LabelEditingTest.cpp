// Editing a label's formula in the figure editor's build: rows are never joined, the caret
// moves into and out of layouts and stays where a line move finds nothing; character text on
// the multibyte path keeps the characters that cp932 has no form for.
#include "model/core/Switches.h"
#include "model/draw/Caret.h"
#include "model/edit/NodeCodes.h"
#include "model/formula/EditFrac.h"
#include "model/formula/EditMath.h"
#include "model/formula/EditMathChar.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/FixedDevice.h"
#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// "a", a fraction 1/2, "b": the formula's children a, frac(1 / 2 /), b, /.
class LabelEditing : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(root.SetMathXml("<math><mi>a</mi><mfrac><mn>1</mn><mn>2</mn></mfrac><mi>b</mi></math>"), 1);
        formula = root.GetEditChild(0);
        frac = formula->GetEditChild(1);
        ASSERT_EQ((DWORD)frac->GetType(), NodeCode::EditFrac);
        ASSERT_EQ(frac->GetChildCount(), 4);
    }
    CEditNode* At(CEditNode* node) {
        caret.m_pNode = node;
        caret.ClearAnchor();
        return node;
    }
    CEditEditMath root;
    CEditNode* formula = nullptr;
    CEditNode* frac = nullptr;
    CEditCaret caret;
};

} // namespace

TEST_F(LabelEditing, BackspaceAndDeleteNeverJoinRows) {
    // Backspace at the start of the denominator: the numerator's break stays.
    At(frac->GetEditChild(2));
    caret.m_pNode->DeleteBackward(&caret, nullptr);
    EXPECT_EQ(frac->GetChildCount(), 4);
    // Delete on the numerator's closing break deletes nothing.
    At(frac->GetEditChild(1));
    caret.m_pNode->DeleteForward(&caret, nullptr);
    EXPECT_EQ(frac->GetChildCount(), 4);
    EXPECT_EQ(formula->GetChildCount(), 4);
    // Backspace after a character still deletes it.
    At(frac->GetEditChild(1));
    EXPECT_TRUE(caret.m_pNode->DeleteBackward(&caret, nullptr));
    EXPECT_EQ(frac->GetChildCount(), 3);
}

TEST_F(LabelEditing, LeftAndRightGoIntoAndOutOfLayouts) {
    // Left from the start of the first row: before the layout, on the layout node.
    At(frac->GetEditChild(0));
    EXPECT_EQ(caret.m_pNode->CaretBackward(&caret, FALSE), frac);
    EXPECT_EQ(caret.m_pNode, frac);
    // Right from there enters the first row again.
    EXPECT_EQ(caret.m_pNode->CaretForward(&caret, FALSE), frac->GetEditChild(0));
    // Right from the end of the last row: after the layout.
    At(frac->GetEditChild(3));
    EXPECT_EQ(caret.m_pNode->CaretForward(&caret, FALSE), formula->GetEditChild(2));
}

TEST_F(LabelEditing, UpAndDownWithoutATargetLeaveTheCaret) {
    CDC dc;
    dc.Attach(CreateFixedMetricsDC(480));
    const CRect box(0, 0, 4000, 2000);
    root.DrawInRect(&dc, &box);
    ::DeleteDC(dc.Detach());
    // No line above or below the letter; none above the numerator or below the denominator.
    CEditNode* a = formula->GetEditChild(0);
    CEditNode* numerator = frac->GetEditChild(0);
    CEditNode* denominator = frac->GetEditChild(2);
    for (CEditNode* from : {a, numerator}) {
        At(from);
        caret.m_pNode->CaretPrevLine(&caret, FALSE);
        EXPECT_EQ(caret.m_pNode, from);
    }
    for (CEditNode* from : {a, denominator}) {
        At(from);
        caret.m_pNode->CaretNextLine(&caret, FALSE);
        EXPECT_EQ(caret.m_pNode, from);
    }
    // Between the rows of the fraction the caret does move.
    At(numerator);
    caret.m_pNode->CaretNextLine(&caret, FALSE);
    EXPECT_EQ(caret.m_pNode, denominator);
}

TEST(LabelText, TheMultibytePathKeepsCharactersWithoutACp932Form) {
    // With the switch at 0, as the figure editor runs, an arc accent converted to cp932 would be
    // drawn as "?": it takes the wide path; the letter keeps the multibyte one.
    const int wide = UseWideTextOut;
    UseWideTextOut = 0;
    CEditEditMath root;
    ASSERT_EQ(root.SetMathXml("<math><mi>x</mi><mo>&#8994;</mo></math>"), 1);
    CDC dc;
    dc.Attach(CreateFixedMetricsDC(480));
    const CRect box(0, 0, 4000, 2000);
    root.DrawInRect(&dc, &box);
    std::u16string drawn;
    for (const GdiRecord& r : GetDCRecords(dc.m_hDC))
        if (r.kind == GdiRecordKind::Text) drawn += r.text;
    EXPECT_EQ(drawn, u"x\u2322");
    // It is measured on the same path: with the real fonts, as wide as the accent, not as the
    // "?" it would become.
    HDC real = CreateFixedMetricsDC(480, 400, 200);
    SetFixedMetricsDevice(real, FALSE);
    CDC realDC;
    realDC.Attach(real);
    CEditEditMath asked;
    ASSERT_EQ(asked.SetMathXml("<math><mi>x</mi><mi>?</mi></math>"), 1);
    root.GetEditChild(0)->GetEditChild(1)->m_Layout.bRelayout = 1;
    root.DrawInRect(&realDC, &box);
    asked.DrawInRect(&realDC, &box);
    CEditNode* arc = root.GetEditChild(0)->GetEditChild(1);
    CEditNode* question = asked.GetEditChild(0)->GetEditChild(1);
    EXPECT_NE(arc->m_Layout.nWidth, question->m_Layout.nWidth);
    ::DeleteDC(realDC.Detach());
    ::DeleteDC(dc.Detach());
    UseWideTextOut = wide;
}
