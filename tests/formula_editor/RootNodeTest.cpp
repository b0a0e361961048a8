// The formula root on the fixed-metrics device: lines, the line-start rule, the half-width word
// moved back, the margins and the hit test at the line edges.
#include "formula_editor/document/NessikDoc.h"

#include "model/draw/Mapper.h"
#include "model/edit/EditChar.h"
#include "model/formula/EditMath.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/FixedDevice.h"
#include "platform/gdi/GdiApi.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A character whose italic overhang is given, as a slanted letter measures.
class CSlantedChar : public CEditChar {
public:
    CSlantedChar(const CStringW& text, int left, int right) : CEditChar(text), m_left(left), m_right(right) {}
    // The base layout runs first because the given overhangs must replace the ones it leaves
    // behind. They are set again on each call, so a second Layout of the same node keeps them.
    void Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override {
        CEditChar::Layout(pDC, pMapper, pCtx);
        m_nOverhangLeft = m_left;
        m_nOverhangRight = m_right;
    }
    int m_left, m_right;
};

class RootNode : public testing::Test {
protected:
    void SetUp() override {
        m_hdc = CreateFixedMetricsDC(96);
        m_dc.Attach(m_hdc);
    }
    void TearDown() override {
        // The wrapper gives up the handle before it is deleted, so m_dc no longer holds it when
        // DeleteDC runs.
        m_dc.Detach();
        DeleteDC(m_hdc);
    }
    // Characters of the text, then the closing line break.
    void Fill(const char16_t* text) {
        // One node is made per UTF-16 unit, so a character outside the basic plane would become
        // two nodes.
        for (const char16_t* p = text; *p; ++p) m_root.AppendChild(new CEditChar(CStringW(p, 1)));
        m_root.AppendChild(new CEditCR);
    }
    // Lays out the root for the given width, then arranges each box. The box count comes from
    // Layout, so Arrange can only follow it, and the rectangles that the tests read are looked at
    // after both.
    void Lay(int lineWidth) {
        CEditMapper mapper;
        mapper.SetResolution(96, 96, 100);
        EDIT_LAYOUT_CONTEXT ctx = ZeroLayoutContext();
        ctx.nAvailWidth = ctx.nFullWidth = lineWidth;
        ctx.nAvailHeight = 21000;
        m_root.Layout(&m_dc, &mapper, &ctx);
        for (int b = 0; b < m_root.GetBoxCount(); ++b) {
            EDIT_LAYOUT_CONTEXT pos = ZeroLayoutContext();
            pos.nBox = b;
            m_root.Arrange(&pos, 0);
        }
    }
    // The text of each line of box 0.
    std::vector<std::u16string> Lines() {
        std::vector<std::u16string> out;
        CEditBox* box = m_root.GetBox(0);
        for (int l = 0; l < box->GetLineCount(); ++l) {
            std::u16string s;
            const EDIT_LINE_INFO& line = box->Line(l);
            // nFirst and nCount index the root's children, not the characters of a string. The
            // closing break is counted in its line but adds no text, so the last line compares
            // equal to plain letters.
            for (int i = line.nFirst; i < line.nFirst + line.nCount; ++i) {
                CEditNode* c = m_root.GetEditChild(i);
                if (!((DWORD)c->GetType() & NodeBits::LineBreak)) s += c->GetText().str();
            }
            out.push_back(s);
        }
        return out;
    }
    // The first child's width stands for every character of the test, which holds on a device
    // where they all advance alike. It needs a child and an earlier Lay.
    int CharWidth() { return m_root.GetEditChild(0)->m_Layout.nWidth; }

    HDC m_hdc = nullptr;
    CDC m_dc;
    CEditMathSentence m_root;
};

} // namespace

TEST_F(RootNode, BreaksLinesByTheLineStartRuleAndMovesHalfWidthWordsBack) {
    struct Case {
        const char16_t* text;
        int lineChars; // line width in characters
        std::vector<std::u16string> lines;
    } cases[] = {
        {u"ab cd ef", 7, {u"ab cd ", u"ef"}},     // "ef" would overflow: the word moves down
        {u"abcdefgh", 5, {u"abcde", u"fgh"}},     // no space: the word breaks where it overflows
        {u"あいう。", 3, {u"あいう。"}},          // "。" may not start a line: it stays, overflowing
        {u"あいう。。", 3, {u"あいう。", u"。"}}, // but only one of them
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(QString::fromStdU16String(c.text).toStdString()));
        m_root.DeleteAllChildren();
        Fill(c.text);
        // This first layout only serves to measure a character. The line width under test is
        // derived from that and needs a second layout.
        Lay(1000);
        const int w = CharWidth();
        ASSERT_GT(w, 0);
        // Half a character of slack keeps rounding from deciding the break. With lineChars 5 the
        // line is 5.5 characters wide, so "abcde" fits and "f" at 6 overflows.
        Lay(w * c.lineChars + w / 2);
        EXPECT_EQ(Lines(), c.lines);
    }
}

TEST_F(RootNode, OneFormulaIsOneLineWithItsMarginsOfAtLeastFifty) {
    // An overhang of zero gives no margin, while any other is raised to at least 50: 12 becomes
    // 50, but 70 stays 70.
    struct Case {
        int overhangLeft, overhangRight;
        int marginLeft, marginRight;
    } cases[] = {{0, 0, 0, 0}, {12, 0, 50, 0}, {0, 30, 0, 50}, {70, 80, 70, 80}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.overhangLeft);
        m_root.DeleteAllChildren();
        // The left overhang is given to the first character and the right one to the last, so each
        // margin can be traced to one end of the line.
        m_root.AppendChild(new CSlantedChar(CStringW(u"f"), c.overhangLeft, 0));
        m_root.AppendChild(new CSlantedChar(CStringW(u"x"), 0, c.overhangRight));
        m_root.AppendChild(new CEditCR);
        Lay(29700);
        ASSERT_EQ(m_root.GetBoxCount(), 1);
        ASSERT_EQ(m_root.GetBox(0)->GetLineCount(), 1);
        EXPECT_EQ(m_root.m_nOverhangLeft, c.marginLeft);
        EXPECT_EQ(m_root.m_nOverhangRight, c.marginRight);
        // The margins come on top of the advances: two characters of 371 with margins of 70 and 80
        // make 742 + 150 = 892.
        const int text = m_root.GetEditChild(0)->m_Layout.nWidth + m_root.GetEditChild(1)->m_Layout.nWidth;
        EXPECT_EQ(m_root.m_Layout.nWidth, text + c.marginLeft + c.marginRight);
        EXPECT_EQ(m_root.m_Layout.nHeight, m_root.GetBox(0)->Line(0).info.nHeight);
        // The first child stands after the left margin.
        EXPECT_EQ(m_root.GetEditChild(0)->m_Layout.rcNode.left, c.marginLeft);
    }
    // On the fixed device a character advances by its em: 10.5 pt.
    EXPECT_EQ(CharWidth(), 371);
}

TEST_F(RootNode, ClicksBesideALineLandAtItsEdges) {
    Fill(u"ab cd ef");
    Lay(29700);
    const int w = CharWidth();
    CEditNode* first = m_root.GetEditChild(0);
    // Half the height of the line is used for y, so only the horizontal position decides the hits
    // below.
    const RECT line = m_root.GetBox(0)->Line(0).info.rcNode;
    const int y = (line.top + line.bottom) / 2;
    // Neither 0 nor 1, so a HitTest that leaves the side unwritten fails the check.
    int side = -1;
    EXPECT_EQ(m_root.HitTest(first->m_Layout.rcNode.left, y, &side), first);
    EXPECT_EQ(side, 0);
    // The last child is the closing line break, so a point far to the right belongs to it and to
    // its far side.
    CEditNode* last = m_root.GetEditChild(m_root.GetChildCount() - 1);
    side = -1;
    EXPECT_EQ(m_root.HitTest(last->m_Layout.rcNode.right + 5 * w, y, &side), last);
    EXPECT_EQ(side, 1);
    side = -1;
    // One unit inside the fourth character, because its left edge is also where the space before
    // it ends.
    CEditNode* inside = m_root.HitTest(m_root.GetEditChild(3)->m_Layout.rcNode.left + 1, y, &side);
    EXPECT_EQ(inside, m_root.GetEditChild(3));
}

TEST_F(RootNode, HiddenRootTakesNoRoomDrawsNothingAndIsNotHit) {
    Fill(u"ab");
    // Set before Lay, since the zero size is expected from the layout itself.
    m_root.m_Layout.nHidden = 1;
    Lay(29700);
    EXPECT_EQ(m_root.m_Layout.nWidth, 0);
    EXPECT_EQ(m_root.m_Layout.nHeight, 0);
    EXPECT_EQ(m_root.HitTest(0, 0, nullptr), nullptr);
    // Whatever the layout left in the record is dropped, so that an empty record afterwards speaks
    // for Draw alone.
    ClearDCRecords(m_hdc);
    CEditMapper mapper;
    EDIT_LAYOUT_CONTEXT ctx = ZeroLayoutContext();
    m_root.Draw(&m_dc, &mapper, &ctx);
    EXPECT_TRUE(GetDCRecords(m_hdc).empty());
}
