/*
 * Checks how formula nodes draw, hit-test, move the caret and hand fonts down, mostly on the
 * fixed-metrics device of FormulaTest. A drawing test builds a tree and then calls Lay, Place and
 * Paint in that order, since arranging works from measured sizes and drawing from arranged
 * rectangles; the GDI records left on the device are then compared with computed numbers.
 * ShowInlineAnswers is a global that outlives a test, so the fixture sets it back after each one.
 * The last test leaves the fixture out and measures real glyphs.
 */
#include "tests/model/formula/FormulaFixture.h"

#include "model/core/Switches.h"
#include "model/draw/Caret.h"
#include "model/xml/ElementNodes.h"

#include <memory>

namespace {

class FormulaDisplay : public FormulaTest {
protected:
    // HiddenAnswers ends with the switch at 0, and a failed ASSERT can leave a test early, so the
    // reset belongs here and not at the end of a test body.
    void TearDown() override {
        ShowInlineAnswers = 1;
        FormulaTest::TearDown();
    }
};

// Empty-row markers are told apart from other rectangles by their pure green brush alone; anything
// else filled with that colour would be counted too.
size_t GreenMarkers(const std::vector<GdiRecord>& records) {
    size_t n = 0;
    for (const GdiRecord& r : records)
        if (r.kind == GdiRecordKind::Rectangle && r.brush.lbColor == RGB(0, 0xFF, 0)) n++;
    return n;
}

} // namespace

TEST_F(FormulaDisplay, EmptyRowsShowTheirMarkerOnScreenOnly) {
    std::unique_ptr<CEditMath> pMath(new CEditMath);
    CEditFrac* pFrac = MakeLayout<CEditFrac>();
    pFrac->AppendEmptyArgs();
    pMath->AppendChild(pFrac);
    CEditSubsup* pScripts = MakeLayout<CEditSubsup>();
    pScripts->AppendEmptyArgs();
    pMath->AppendChild(pScripts);
    CEditSigmaUnderover* pSum = MakeLayout<CEditSigmaUnderover>();
    pSum->AppendEmptyArgs();
    pMath->AppendChild(pSum);
    // The outer row holds three layouts before this break, so it is not empty and its break adds
    // no marker to the count below.
    CloseRow(pMath.get());
    Lay(pMath.get());
    Place(pMath.get(), 0, 0, 600, 400);
    // The empty numerator's marker is its break's box, one device unit larger.
    const RECT cr = pFrac->GetEditChild(0)->m_Layout.rcNode;
    Paint(pMath.get());
    // One marker per empty row: two in the fraction, three in the scripts, two in the sum, seven
    // in all.
    EXPECT_EQ(GreenMarkers(Records()), 2u + 3u + 2u);
    auto rects = RecordsOf(GdiRecordKind::Rectangle);
    ASSERT_FALSE(rects.empty());
    // The fraction is the first child, so its numerator gives the first rectangle recorded.
    // Document and device units are one to one here, so the extra unit shows directly on the right
    // and bottom edges.
    EXPECT_EQ(rects[0].rect, Rc(cr.left, cr.top, cr.right + 1, cr.bottom + 1));
    // Only the flag changes between the two paints; the tree is neither measured nor placed again,
    // so the missing markers come from drawing alone.
    m_dc.m_bPrinting = TRUE;
    Paint(pMath.get());
    EXPECT_EQ(GreenMarkers(Records()), 0u);
    m_dc.m_bPrinting = FALSE;
}

TEST_F(FormulaDisplay, HiddenAnswersKeepTheirSpaceAndDrawNothing) {
    std::unique_ptr<CEditMath> pMath(new CEditMath);
    CEditMathCyukai* pAnswer = MakeLayout<CEditMathCyukai>();
    CEditLongdiv* pDiv = MakeLayout<CEditLongdiv>();
    AddRow(pDiv, u"12");
    pAnswer->AppendChild(pDiv);
    AddRow(pAnswer, u"x");
    pMath->AppendChild(pAnswer);
    pMath->AppendChild(new CEditSigma);
    AddRow(pMath.get(), u"y");
    Lay(pMath.get());
    // Kept from the shown state so that the hidden state can be compared with it: 834 for the
    // division plus 371 for the letter, 1205 in all.
    const int width = pAnswer->m_Layout.nWidth;
    EXPECT_EQ(width, 834 + 371);
    Place(pMath.get(), 0, 0, 297, 185);
    Paint(pMath.get());
    // Shown: the answer's characters in red, the sign of the division.
    bool red = false;
    // The flag starts false, so a missing x fails the test just as a wrong colour does.
    for (const GdiRecord& r : RecordsOf(GdiRecordKind::Text))
        if (r.text == u"x") red = r.textColor == RGB(0xFF, 0, 0);
    EXPECT_TRUE(red);
    EXPECT_EQ(RecordsOf(GdiRecordKind::Arc).size(), 1u);

    ShowInlineAnswers = 0;
    // Measured again with the switch off; without this the width would merely be the one left over
    // from the first layout.
    Lay(pMath.get());
    EXPECT_EQ(pAnswer->m_Layout.nWidth, width);
    Place(pMath.get(), 0, 0, 297, 185);
    Paint(pMath.get());
    EXPECT_TRUE(RecordsOf(GdiRecordKind::Arc).empty());
    for (const GdiRecord& r : RecordsOf(GdiRecordKind::Text)) EXPECT_NE(r.text, u"x");
    // What follows still stands after the blank.
    EXPECT_EQ(pMath->GetEditChild(1)->m_Layout.rcNode.left, width);
}

TEST_F(FormulaDisplay, FractionInAHiddenAnswerLosesItsRule) {
    std::unique_ptr<CEditMathCyukai> pAnswer(MakeLayout<CEditMathCyukai>());
    CEditFrac* pFrac = MakeLayout<CEditFrac>();
    AddRow(pFrac, u"1");
    AddRow(pFrac, u"2");
    pAnswer->AppendChild(pFrac);
    CloseRow(pAnswer.get());
    Lay(pAnswer.get());
    Place(pAnswer.get(), 0, 0, 297, 185);
    // Turned off after measuring and placing, so only the drawing step sees the change.
    ShowInlineAnswers = 0;
    ClearDCRecords(m_dc.GetSafeHdc());
    EDIT_LAYOUT_CONTEXT ctx = ZeroLayoutContext();
    // The fraction is drawn directly instead of through the answer, so the rule has to be left out
    // by the fraction itself and not by a parent that skips its children.
    pFrac->Draw(&m_dc, &m_mapper, &ctx);
    EXPECT_TRUE(RecordsOf(GdiRecordKind::Polyline).empty());
    ShowInlineAnswers = 1;
    // The records pile up on the device, so they are cleared by hand before each direct Draw;
    // Paint would do this itself.
    ClearDCRecords(m_dc.GetSafeHdc());
    pFrac->Draw(&m_dc, &m_mapper, &ctx);
    EXPECT_EQ(RecordsOf(GdiRecordKind::Polyline).size(), 1u);
}

TEST_F(FormulaDisplay, SumAndIntegralInsideAnAnswerAreRed) {
    std::unique_ptr<CEditMathCyukai> pAnswer(MakeLayout<CEditMathCyukai>());
    pAnswer->AppendChild(new CEditSigma);
    pAnswer->AppendChild(new CEditIntegral);
    AddRow(pAnswer.get(), u"x");
    Lay(pAnswer.get());
    Place(pAnswer.get(), 0, 0, 297, 185);
    Paint(pAnswer.get());
    auto texts = RecordsOf(GdiRecordKind::Text);
    // The sum, the integral and the x give one text each, and the closing break gives none. The
    // exact count also keeps the colour loop from passing on an empty list.
    ASSERT_EQ(texts.size(), 3u);
    for (const GdiRecord& r : texts) EXPECT_EQ(r.textColor, RGB(0xFF, 0, 0));
}

TEST_F(FormulaDisplay, EditRootIsEmptyUntilItsFormulaHoldsSomething) {
    CEditEditMath root;
    EXPECT_TRUE(root.IsEmpty());
    EXPECT_EQ(root.m_Layout.bCaretStop, 0);
    // Clear builds the minimal content: a formula holding just its closing break, followed by an
    // ordinary break. That still counts as empty, so emptiness depends on what the formula holds,
    // not on the root's child count.
    root.Clear();
    ASSERT_EQ(root.GetChildCount(), 2);
    auto* pMath = dynamic_cast<CEditMath*>(root.GetEditChild(0));
    ASSERT_TRUE(pMath);
    ASSERT_EQ(pMath->GetChildCount(), 1);
    EXPECT_EQ((DWORD)pMath->GetEditChild(0)->GetType(), NodeCode::EditMathCR);
    EXPECT_EQ(pMath->GetEditChild(0)->m_Layout.lf.lfHeight, -371);
    EXPECT_EQ((DWORD)root.GetEditChild(1)->GetType(), NodeCode::EditCR);
    EXPECT_TRUE(root.IsEmpty());
    // Inserted at 0 to stand before the closing break, which stays last in its row.
    pMath->InsertChild(0, new CEditMathChar((int)u'a'));
    EXPECT_FALSE(root.IsEmpty());
}

TEST_F(FormulaDisplay, RowHitTestFallsBackToTheRowEnds) {
    std::unique_ptr<CEditFrac> p(MakeLayout<CEditFrac>());
    AddRow(p.get(), u"a");
    AddRow(p.get(), u"bc");
    Lay(p.get());
    Place(p.get(), 0, 0, 297, 185);
    int after = -1;
    // On the numerator's letter.
    EXPECT_EQ(p->HitTest(371 + 10, 0, &after), p->GetEditChild(0));
    // Left of the denominator, inside its row: its first child, before it.
    const RECT row = p->Row(1)->info.rcNode;
    // Set back to -1 so that a value left by the previous call cannot satisfy the check.
    after = -1;
    EXPECT_EQ(p->HitTest(row.left, row.top + 10, &after), p->GetEditChild(2));
    EXPECT_EQ(after, 0);
    after = -1;
    // At the right end the closing break is returned, with the position after it.
    EXPECT_EQ(p->HitTest(row.right, row.top + 10, &after), p->GetEditChild(4));
    EXPECT_EQ(after, 1);
    EXPECT_EQ(p->HitTest(5000, 5000, &after), nullptr);
}

TEST_F(FormulaDisplay, ScriptRowsTakeTheScriptSize) {
    std::unique_ptr<CEditRoot> p(MakeLayout<CEditRoot>(-400));
    p->AppendEmptyArgs();
    // Integer division truncates toward zero: -24000 / 105 gives -228. Row 0 is the index and
    // takes the script size, row 1 keeps the full size.
    EXPECT_EQ(p->GetEditChild(0)->m_Layout.lf.lfHeight, -400 * 60 / 105);
    EXPECT_EQ(p->GetEditChild(1)->m_Layout.lf.lfHeight, -400);
    // A deliberately wrong height, so the -228 expected of this break below can only come from
    // ApplyFontSize. After the insertion the break is child 1 and the base's break child 2.
    p->GetEditChild(0)->m_Layout.lf.lfHeight = -1;
    p->InsertChild(0, new CEditMathChar((int)u'n'));
    p->ApplyFontSize(nullptr);
    EXPECT_EQ(p->GetEditChild(0)->m_Layout.lf.lfHeight, -228);
    EXPECT_EQ(p->GetEditChild(1)->m_Layout.lf.lfHeight, -228);
    EXPECT_EQ(p->GetEditChild(2)->m_Layout.lf.lfHeight, -400);

    std::unique_ptr<CEditOPresubSub> c(MakeLayout<CEditOPresubSub>());
    c->m_Layout.lf.lfItalic = 1;
    c->SetupLetter(u'C');
    EXPECT_EQ(c->m_Letter.m_Layout.lf.lfItalic, 0);
    // The letter lives in m_Letter and is not a child, so the two children are the breaks of the
    // two script rows.
    EXPECT_EQ(c->GetChildCount(), 2);
    Lay(c.get());
    // Empty script rows are as wide as their font's average character.
    EXPECT_MEASURES(c.get(), 106 + 371 + 106, 371, 297, 185);
    Place(c.get(), 0, 0, 297, 185);
    EXPECT_EQ(c->m_Letter.m_Layout.rcNode, Rc(106, 0, 477, 371));
    EXPECT_EQ(c->GetEditChild(1)->m_Layout.rcNode.left, 477);
}

TEST_F(FormulaDisplay, DeepSizesReachTheScriptRows) {
    std::unique_ptr<CEditMath> pMath(new CEditMath);
    pMath->AppendEmptyArgs(TRUE);
    EXPECT_STREQ(pMath->GetEditChild(0)->m_Layout.lf.lfFaceName, "Times New Roman");
    EXPECT_EQ(pMath->GetEditChild(0)->m_Layout.lf.lfHeight, -371);
    CEditRoot* pRoot = MakeLayout<CEditRoot>();
    pRoot->AppendEmptyArgs();
    pMath->InsertChild(0, pRoot);
    // The new height must pass through the formula to the root and on to its rows, where the index
    // is scaled again: -30000 / 105 gives -285.
    pMath->SetTextSizeDeep(SIZE{0, -500}, TRUE, nullptr);
    EXPECT_EQ(pRoot->m_Layout.lf.lfHeight, -500);
    EXPECT_EQ(pRoot->GetEditChild(0)->m_Layout.lf.lfHeight, -500 * 60 / 105);
    EXPECT_EQ(pRoot->GetEditChild(1)->m_Layout.lf.lfHeight, -500);
}

// On a metafile the sign is written right-aligned from the right edge of its box plus the cut.
TEST_F(FormulaDisplay, SumSignOnAMetafileIsRightAligned) {
    std::unique_ptr<CEditSigmaSub> p(MakeLayout<CEditSigmaSub>());
    AddRow(p.get(), u"k", -212);
    Lay(p.get());
    Place(p.get(), 0, 0, 297, 185);
    CDC meta;
    meta.SetOutputDC(CreateMetaFileA(nullptr));
    // A metafile DC records output but cannot be asked for metrics, so the fixture's device
    // answers those queries.
    meta.SetAttribDC(m_dc.GetSafeHdc());
    EDIT_LAYOUT_CONTEXT ctx = ZeroLayoutContext();
    p->Draw(&meta, &m_mapper, &ctx);
    HMETAFILE mf = CloseMetaFile(meta.GetSafeHdc());
    // Both handles are let go before meta is destroyed: CloseMetaFile has already ended the
    // metafile DC, and the other one belongs to the fixture, which deletes it in TearDown.
    meta.ReleaseOutputDC();
    meta.ReleaseAttribDC();
    // Cleared before playback, so the records examined below come from the metafile alone.
    ClearDCRecords(m_dc.GetSafeHdc());
    PlayMetaFile(m_dc.GetSafeHdc(), mf);
    DeleteMetaFile(mf);
    bool found = false;
    for (const GdiRecord& r : RecordsOf(GdiRecordKind::Text)) {
        if (r.text != u"Σ") continue;
        found = true;
        // The cut is 2 * ((742 - 371) / 2) / 3 = 370 / 3 = 123 in integer steps.
        EXPECT_EQ(r.points[0], (POINT{742 + 123, 0})); // its top, above 0, is raised to 0
        EXPECT_TRUE(r.textAlign & TA_RIGHT);
    }
    EXPECT_TRUE(found);
}

TEST_F(FormulaDisplay, CaretLeavesAnAnswerBackwards) {
    std::unique_ptr<CEditMath> pMath(new CEditMath);
    CEditMathChar* pA = new CEditMathChar((int)u'a');
    pMath->AppendChild(pA);
    CEditMathCyukai* pAnswer = MakeLayout<CEditMathCyukai>();
    AddRow(pAnswer, u"x");
    pMath->AppendChild(pAnswer);
    CloseRow(pMath.get());
    // Where the plain move finds no stop, the previous visible sibling takes the caret.
    pAnswer->m_Layout.bCaretStop = 0;
    pMath->m_Layout.bCaretStop = 0;
    // The target's own stop flag is off as well, and it still receives the caret, so the fallback
    // does not depend on that flag.
    pA->m_Layout.bCaretStop = 0;
    CEditCaret caret;
    caret.m_pNode = pAnswer->GetEditChild(0);
    EXPECT_EQ(pAnswer->CaretBackward(&caret, FALSE), pA);
    EXPECT_EQ(caret.m_pNode, pA);
    caret.m_pNode = nullptr;
    EXPECT_EQ(pAnswer->CaretBackward(&caret, FALSE), nullptr);
}

TEST_F(FormulaDisplay, OperatorFormatTravelsWithItsElement) {
    CMoNode mo;
    mo.m_bStretchy = 1;
    mo.m_color.m_color = RGB(0xFF, 0, 0);
    mo.m_font.m_size = 500;
    mo.m_font.m_weight = 700;
    CEditMathChar c((int)u'+');
    c.ApplyElementFormat(&mo);
    EXPECT_EQ(c.m_nStretchy, 1);
    EXPECT_EQ(c.m_ColorAttr.m_color, RGB(0xFF, 0, 0));
    // The element keeps a positive size while the font height is its negative, so the sign flips
    // here and flips back in StoreElementFormat.
    EXPECT_EQ(c.m_Layout.lf.lfHeight, -500);
    EXPECT_EQ(c.m_Layout.lf.lfWeight, 700);
    CMoNode back;
    c.StoreElementFormat(&back);
    EXPECT_EQ(back.m_bStretchy, 1);
    EXPECT_EQ(back.m_color.m_color, RGB(0xFF, 0, 0));
    EXPECT_EQ(back.m_font.m_size, 500);
}

// Real glyphs: an italic f reaches past its advance, a fixed-pitch font reports nothing.
TEST(FormulaOverhang, ItalicLettersOfTheRealFonts) {
    HDC measure = CreateCompatibleDC(nullptr);
    // The mapping mode has to come first, because the extents are ignored in the fixed modes. 2540
    // units to 96 pixels makes one unit a hundredth of a millimetre at 96 dpi.
    SetMapMode(measure, MM_ANISOTROPIC);
    SetWindowExtEx(measure, 2540, 2540, nullptr);
    SetViewportExtEx(measure, 96, 96, nullptr);
    CDC dc;
    dc.Attach(measure);
    CEditMapper mapper;
    EDIT_LAYOUT_CONTEXT ctx = ZeroLayoutContext();
    CEditMathChar f((int)u'f');
    f.Layout(&dc, &mapper, &ctx);
    // Only the sign is checked, since the amount depends on the installed font.
    EXPECT_GT(f.m_nOverhangRight, 0);
    CEditMathChar fixed((int)u'f');
    fixed.m_Layout.lf.lfPitchAndFamily = 1; // fixed pitch
    fixed.Layout(&dc, &mapper, &ctx);
    EXPECT_EQ(fixed.m_nOverhangRight, 0);
    EXPECT_EQ(fixed.m_nOverhangLeft, 0);
    // Detached first so that the wrapper no longer holds the handle when it is deleted.
    dc.Detach();
    DeleteDC(measure);
}
