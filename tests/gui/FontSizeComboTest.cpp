/*
 * Drives a live font-size box through its window. SetSize selects or shows a size given in
 * hundredths of a millimetre, so 72 points is 2540, and GetSize reads one back from the picked
 * item or the typed text. The fixture creates the host first because the box is its child, found
 * by Type under id 1257.
 */
#include "gui/FontSizeCombo.h"

#include "tests/gui/DialogTestUtil.h"

using namespace dialogtest;

namespace {

// A font-size box on a window of its own.
struct SizeBox : AfxTest {
    CWnd host;
    CFontSizeCombo box;
    void SetUp() override {
        AfxTest::SetUp();
        ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, 0, 0, 160, 60, nullptr, 0));
        ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN, CRect(10, 10, 80, 200),
                               &host, 1257));
    }
    void TearDown() override {
        // The box is a child window, so this destroys its window too.
        host.DestroyWindow();
        AfxTest::TearDown();
    }
    std::string Shown() {
        CString s;
        box.GetWindowText(s);
        return Utf8(s);
    }
};

} // namespace

TEST_F(SizeBox, StartsEmptyWithTheUsualSizes) {
    ASSERT_EQ(box.GetCount(), 17);
    CString item;
    box.GetLBText(3, item);
    EXPECT_EQ(item, CString("10.5"));
    EXPECT_EQ(box.GetCurSel(), -1);
    EXPECT_EQ(Shown(), "");
    Type(host, 1257, "123456");
    EXPECT_EQ(Shown(), "1234"); // typing stops at 4 characters
}

TEST_F(SizeBox, SetSizeSelectsItsItemOrShowsTheText) {
    // The order matters: 370 selects item 3, then 71, about 2 points and not in the list, must
    // drop that selection yet still show its text.
    struct Case {
        int size;
        int index;
        const char* shown;
    } cases[] = {{370, 3, "10.5"}, {71, -1, "2"}, {706, 9, "20"}, {353, 2, "10"}, {2540, 16, "72"}};
    for (const Case& c : cases) {
        EXPECT_EQ(box.SetSize(c.size), c.index) << c.size;
        EXPECT_EQ(box.GetCurSel(), c.index) << c.size;
        EXPECT_EQ(Shown(), c.shown) << c.size;
    }
}

TEST_F(SizeBox, GetSizeReadsTheTypedText) {
    struct Case {
        const char* typed;
        BOOL ok;
        int size;
    } cases[] = {{"10.5", TRUE, 370}, {"10.", TRUE, 353}, {"72", TRUE, 2540}, {"10.3", FALSE, 0},
                 {".5", FALSE, 0},    {"0", FALSE, 0},    {"901", FALSE, 0}};
    for (const Case& c : cases) {
        box.SetCurSel(-1);
        Type(host, 1257, c.typed);
        // The -1 survives only if a refused text leaves the output alone.
        int size = -1;
        EXPECT_EQ(box.GetSize(&size), c.ok) << c.typed;
        EXPECT_EQ(size, c.ok ? c.size : -1) << c.typed;
    }
    // A picked item counts over the text.
    box.SetCurSel(0);
    int size = 0;
    EXPECT_TRUE(box.GetSize(&size));
    EXPECT_EQ(size, 282);
}

TEST(FontSizeCombo, WithoutAWindowItRefuses) {
    CFontSizeCombo box;
    int size = 5;
    // Create was never called, so both calls must refuse without a window behind the object.
    EXPECT_EQ(box.SetSize(370), -1);
    EXPECT_FALSE(box.GetSize(&size));
    EXPECT_EQ(size, 5);
}
