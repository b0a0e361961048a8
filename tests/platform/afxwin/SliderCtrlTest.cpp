// Track bars: range and position, the program's tick marks, the channel and thumb rectangles,
// and the parent told of every move with the code and the position.
#include "tests/platform/afxwin/AfxTestUtil.h"

#include "platform/afxwin/SliderCtrl.h"

#include <QTest>

#include <vector>

namespace {

class CSliderParent : public CWnd {
public:
    struct Move {
        UINT code, pos;
        HWND from;
    };
    std::vector<Move> moves;

protected:
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
        moves.push_back({code, pos, bar ? bar->m_hWnd : nullptr});
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CSliderParent, CWnd)
ON_WM_HSCROLL()
END_MESSAGE_MAP()

} // namespace

TEST_F(AfxTest, SliderRangeTicksRectanglesAndMoves) {
    CSliderParent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 320, 60), nullptr, 0));
    CSliderCtrl slider;
    ASSERT_TRUE(
        slider.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | TBS_TOP, CRect(10, 10, 310, 50), &parent, 4));
    slider.SetRange(0, 10);
    slider.SetPos(12);
    EXPECT_EQ(slider.GetPos(), 10) << "clamped to the range";
    slider.SetPos(3);
    EXPECT_EQ(slider.GetRangeMax(), 10);
    EXPECT_TRUE(slider.SetTic(0));
    EXPECT_TRUE(slider.SetTic(5));
    EXPECT_TRUE(slider.SetTic(5));
    EXPECT_FALSE(slider.SetTic(11));
    EXPECT_EQ(slider.GetNumTics(), 2);

    // Ticks stand where the thumb's centre stands at their position, evenly inside the channel.
    CRect channel, thumb;
    slider.GetChannelRect(&channel);
    slider.GetThumbRect(&thumb);
    EXPECT_GT(channel.Width(), thumb.Width());
    EXPECT_EQ(slider.GetTicPos(0), channel.left + thumb.Width() / 2);
    EXPECT_NEAR(slider.GetTicPos(10), channel.right - thumb.Width() / 2, 1);
    EXPECT_NEAR(slider.GetTicPos(3), thumb.CenterPoint().x, 1);
    EXPECT_NEAR(slider.GetTicPos(5) - slider.GetTicPos(0), slider.GetTicPos(10) - slider.GetTicPos(5), 1);

    // A key moves it and tells the parent: the line code with the new position, then the end.
    slider.SetFocus();
    QTest::keyClick(slider.GetWidget(), Qt::Key_Right);
    EXPECT_EQ(slider.GetPos(), 4);
    ASSERT_EQ(parent.moves.size(), 2u);
    EXPECT_EQ(parent.moves[0].code, (UINT)TB_LINEDOWN);
    EXPECT_EQ(parent.moves[0].pos, 4u);
    EXPECT_EQ(parent.moves[0].from, slider.m_hWnd);
    EXPECT_EQ(parent.moves[1].code, (UINT)TB_ENDTRACK);
    QTest::keyClick(slider.GetWidget(), Qt::Key_End);
    EXPECT_EQ(parent.moves[2].code, (UINT)TB_BOTTOM);
    EXPECT_EQ(slider.GetPos(), 10);
    // The program's SetPos tells nobody.
    slider.SetPos(1);
    EXPECT_EQ(parent.moves.size(), 4u);
    parent.DestroyWindow();
}
