// Ending in-place editing: a text figure takes the first line of its edit window, cut at a
// whole character; a formula label takes its formula and grows its box to hold it.
#include "tests/figure_editor/objects/EditTestUtil.h"
#include "tests/figure_editor/objects/FigureTestUtil.h"

#include "platform/afxwin/Edit.h"
#include "platform/afxwin/Wnd.h"

#include <string>

using namespace edit_test;

namespace {

class InPlaceEdit : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_top.CreateEx(0, "QmFigureTop", "figures", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                   nullptr));
    }
    void TearDown() override { m_top.DestroyWindow(); }

    // The figure's text window, open with the text.
    void OpenText(CDrawObj& o, const std::string& text) {
        ASSERT_TRUE(o.m_editText.Create(WS_CHILD | ES_MULTILINE, CRect(0, 0, 200, 40), &m_top, 1));
        o.m_editText.SetWindowText(text.c_str());
    }
    // The figure's formula window, open with the sample formula.
    void OpenFormula(CDrawObj& o) {
        ASSERT_TRUE(o.m_mathCtrl.Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 200, 80), &m_top, 2));
        o.m_mathCtrl.m_root.SetMathXml(figure_test::kSampleMath);
    }

    CWnd m_top;
};

TEST_F(InPlaceEdit, TheTextKeepsItsFirstLineUpTo256BytesOfWholeCharacters) {
    struct Case {
        std::string text, kept;
    };
    const std::string a = "\x82\xa0"; // "あ" in cp932
    std::string kana;
    for (int i = 0; i < 150; ++i) kana += a;
    const Case cases[] = {
        {"first line\r\nsecond line", "first line"},
        {std::string(300, 'x'), std::string(256, 'x')},
        {"y" + kana, "y" + kana.substr(0, 254)}, // 256 bytes would end inside a character
        {kana, kana.substr(0, 256)},
        {"", ""},
    };
    for (const Case& c : cases) {
        EditDoc d;
        CDrawObj* o = d.Add(MakeBox(kGroupText, 1, 10, 10, 60, 30));
        o->m_strText = "old";
        OpenText(*o, c.text);
        o->CommitInPlaceEdit(&d.view);
        EXPECT_EQ(std::string(o->m_strText.GetString()), c.kept);
        EXPECT_EQ(o->m_editText.GetSafeHwnd(), nullptr);
        // A text figure never resizes here.
        EXPECT_EQ(Box(*o), CRect(10, 10, 60, 30));
        EXPECT_EQ(d.doc.m_nModified, 0);
    }
}

TEST_F(InPlaceEdit, WithoutAViewOrItsDocumentNothingChanges) {
    auto o = MakeBox(kGroupText, 1, 10, 10, 60, 30);
    o->m_strText = "old";
    OpenText(*o, "new");
    o->CommitInPlaceEdit(nullptr);
    CGorvanView lonely;
    o->CommitInPlaceEdit(&lonely);
    EXPECT_EQ(std::string(o->m_strText.GetString()), "old");
    EXPECT_NE(o->m_editText.GetSafeHwnd(), nullptr);
    o->m_editText.DestroyWindow();
}

TEST_F(InPlaceEdit, AFormulaLabelTakesItsFormulaAndGrowsToIt) {
    EditDoc d;
    CDrawObj* label = d.Add(MakeBox(kGroupText, 2, 10, 20, 11, 21));
    OpenFormula(*label);
    label->CommitInPlaceEdit(&d.view);
    EXPECT_EQ(label->m_mathCtrl.GetSafeHwnd(), nullptr);
    CString expected;
    label->m_mathCtrl.m_root.GetMathXml(expected);
    EXPECT_EQ(label->m_strMath, expected);
    CString shown;
    EXPECT_GT(label->m_dispMath.GetMathXml(shown), 0);
    EXPECT_EQ(shown, expected);

    // Measured: its size m_s, in object units at 100 %, is the box's now.
    const SIZE s = {label->m_dispMath.m_Layout.nWidth, label->m_dispMath.m_Layout.nHeight};
    ASSERT_GT(s.cx, 0);
    ASSERT_GT(s.cy, 0);
    CSize min;
    ASSERT_TRUE(label->GetMinSize(&min, &d.view));
    EXPECT_EQ(Box(*label), CRect(10, 20, 10 + min.cx, 20 + min.cy));
    // Moved without the view: every view is told (the figure view repaints the figure for each
    // hint), the document marked.
    EXPECT_EQ(d.view.m_nObject, 2);
    EXPECT_EQ(d.view.m_nClient, 0);
    EXPECT_EQ(d.hints.m_nHints, 2);
    EXPECT_EQ(d.doc.m_nModified, 1);

    // Wider than the formula but lower: the width stays, the bottom goes down to its height.
    CDrawObj* wide = d.Add(MakeBox(kGroupText, 2, 0, 100, 500, 101));
    OpenFormula(*wide);
    wide->CommitInPlaceEdit(&d.view);
    EXPECT_EQ(Box(*wide), CRect(0, 100, 500, 100 + min.cy));
    // Big enough already: nothing moves.
    d.Reset();
    CDrawObj* big = d.Add(MakeBox(kGroupText, 2, 0, 0, 500, 400));
    OpenFormula(*big);
    big->CommitInPlaceEdit(&d.view);
    EXPECT_EQ(Box(*big), CRect(0, 0, 500, 400));
    EXPECT_EQ(d.doc.m_nModified, 0);
}

TEST_F(InPlaceEdit, AFormulaLabelWithoutAnOpenWindowKeepsFormulaAndBox) {
    EditDoc d;
    CDrawObj* label = d.Add(MakeBox(kGroupText, 2, 10, 20, 11, 21));
    label->m_strMath = "<math><mi>x</mi></math>";
    label->m_mathCtrl.m_root.SetMathXml(figure_test::kSampleMath);
    label->CommitInPlaceEdit(&d.view);
    EXPECT_EQ(label->m_strMath, CString("<math><mi>x</mi></math>"));
    EXPECT_EQ(Box(*label), CRect(10, 20, 11, 21));
}

} // namespace
