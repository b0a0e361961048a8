// The font-size combo and the mark combo through their widgets.
#include "tests/platform/afxwin/AfxTestUtil.h"

#include "gui/CharFaceCombo.h"
#include "gui/FontSizeCombo.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

class ComboBoxesTest : public AfxTest {
protected:
    void SetUp() override {
        AfxTest::SetUp();
        // A fatal failure here keeps the test body from running, so the tests can rely on a parent
        // window.
        ASSERT_TRUE(
            top.CreateEx(0, "QmComboTop", "top", WS_OVERLAPPEDWINDOW, 10, 10, 300, 260, nullptr, nullptr));
        top.ShowWindow(SW_SHOW);
    }
    // Being a member of the fixture, it outlives the combos that the test bodies create as its
    // children.
    CWnd top;
};

TEST_F(ComboBoxesTest, FontSizeComboShowsAndReadsSizes) {
    CFontSizeCombo combo;
    int size = -1;
    EXPECT_EQ(combo.SetSize(370), -1); // no window yet
    EXPECT_FALSE(combo.GetSize(&size));
    ASSERT_TRUE(
        combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN, CRect(10, 10, 80, 210), &top, 1001));
    EXPECT_EQ(combo.GetCount(), 17);
    EXPECT_EQ(combo.GetCurSel(), -1);
    CString text;
    combo.GetWindowText(text);
    EXPECT_TRUE(text.IsEmpty());

    struct Shown {
        int size;
        int index;
        const char* text;
    };
    // The sizes fit 2540 units to 72 points: 10.5 * 2540 / 72 is 370.4, shown as 370, and 20
    // points give 705.6, so 706. A size missing from the list, such as 71, selects nothing (-1)
    // but its text still appears.
    for (const Shown& s :
         {Shown{370, 3, "10.5"}, Shown{71, -1, "2"}, Shown{706, 9, "20"}, Shown{353, 2, "10"}}) {
        EXPECT_EQ(combo.SetSize(s.size), s.index) << s.size;
        EXPECT_EQ(combo.GetCurSel(), s.index) << s.size;
        combo.GetWindowText(text);
        EXPECT_EQ(Utf8(text), s.text) << s.size;
    }

    // Typed texts: at most four characters, read by the size rules.
    QComboBox* box = qobject_cast<QComboBox*>(combo.GetWidget());
    ASSERT_TRUE(box && box->lineEdit());
    struct Typed {
        const char* keys;
        BOOL ok;
        int size;
    };
    // "10." reads as 10 and gives 353, and "72" gives exactly 2540. "10.3", a text without a
    // leading digit, zero and 901 are refused.
    for (const Typed& t :
         {Typed{"10.5", TRUE, 370}, Typed{"10.", TRUE, 353}, Typed{"72", TRUE, 2540}, Typed{"10.3", FALSE, 0},
          Typed{".5", FALSE, 0}, Typed{"0", FALSE, 0}, Typed{"901", FALSE, 0},
          Typed{"10.50", TRUE, 370}}) { // the fifth character never arrives
        // Selecting everything lets the first key replace the previous text; otherwise the old
        // characters would use up the limit of four.
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), t.keys);
        AfxPumpMessages();
        // A marker no text yields: when GetSize refuses, it must still be -7, which shows that the
        // caller's variable was left alone.
        size = -7;
        EXPECT_EQ(combo.GetSize(&size), t.ok) << t.keys;
        EXPECT_EQ(size, t.ok ? t.size : -7) << t.keys;
    }
}

TEST_F(ComboBoxesTest, MarkComboKeepsTextsAndFaces) {
    CCharFaceCombo combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED,
                             CRect(10, 10, 110, 210), &top, 1002));
    combo.SetCharFont(16);
    const CStringW re(u"レ"), one(u"一"), two(u"二");
    EXPECT_EQ(combo.AddItem(re, "@\x82\x6c\x82\x72 \x96\xbe\x92\xa9"), 0);
    // The same text under another face becomes an item of its own. FindItem's second argument then
    // decides between the two: FALSE finds index 0, TRUE finds index 1.
    EXPECT_EQ(combo.AddItem(re, "@Orvane Gaiji"), 1);
    EXPECT_EQ(combo.AddItem(one + two, "@Orvane Gaiji"), 2);
    EXPECT_EQ(combo.GetCount(), 3);
    EXPECT_EQ(combo.FindItem(re, FALSE), 0);
    EXPECT_EQ(combo.FindItem(re, TRUE), 1);
    EXPECT_EQ(combo.FindItem(one + two, TRUE), 2);
    EXPECT_EQ(combo.FindItem(two, FALSE), -1);
    CStringW text;
    CString face;
    ASSERT_TRUE(combo.GetItem(2, text, face));
    EXPECT_EQ(text, one + two);
    EXPECT_EQ(face, "@Orvane Gaiji");
    // Index 3 is one past the last item.
    EXPECT_FALSE(combo.GetItem(3, text, face));
    combo.SetCurSel(2);
    // Lets the pending messages of the new selection run before the window is pictured.
    AfxPumpMessages();
    EXPECT_TRUE(AfxSaveWindowImage(&top, "mark_combo.png"));
}

} // namespace
