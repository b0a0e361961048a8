// ScrollWindow over the whole client area carries the child windows along; over a rectangle it
// only repaints.
#include "tests/platform/afxwin/AfxTestUtil.h"

#include "platform/afxwin/Static.h"

// Scrolls a host window and follows one child's top left corner to see whether ScrollWindow moved
// it.
TEST_F(AfxTest, ScrollWindowMovesTheChildrenOfTheWholeClientArea) {
    CWnd host;
    ASSERT_TRUE(
        host.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE | WS_VSCROLL, CRect(0, 0, 200, 100), nullptr, 0));
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE, 0, 300, 100, 0, 0};
    host.SetScrollInfo(SB_VERT, &si, TRUE);
    CStatic child;
    ASSERT_TRUE(child.Create("child", WS_CHILD | WS_VISIBLE, CRect(5, 40, 60, 60), &host));
    auto top = [&]() {
        CRect r;
        child.GetWindowRect(&r);
        // The child's rectangle comes in screen coordinates, so it is turned into the host's.
        host.ScreenToClient(&r);
        return r.TopLeft();
    };
    host.ScrollWindow(0, -30);
    EXPECT_EQ(top(), CPoint(5, 10));
    // Both axes add up: 5 + 3 = 8 and 10 + 30 = 40.
    host.ScrollWindow(3, 30);
    EXPECT_EQ(top(), CPoint(8, 40));
    const CRect part(0, 0, 50, 50);
    // The child overlaps this rectangle and still stays where it is.
    host.ScrollWindow(0, -30, &part);
    EXPECT_EQ(top(), CPoint(8, 40));
    host.DestroyWindow();
}
