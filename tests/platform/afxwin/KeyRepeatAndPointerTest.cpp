// A held key: its repeats come as key-downs with the previous-state bit and one key-up at the
// end, as on Windows (the toolkit's repeated releases are dropped); either Control key reads as
// down; and the pointer's moves and confinements are recorded.
#include "platform/afxwin/Icon.h"
#include "tests/platform/afxwin/AfxTestUtil.h"

#include <QCursor>

#include <vector>

namespace {

class CKeyProbe : public CWnd {
public:
    std::vector<std::string> log;
    afx_msg void OnKeyDown(UINT nChar, UINT, UINT nFlags) {
        log.push_back("down " + std::to_string(nChar) + ((nFlags & 0x4000) ? " repeat" : ""));
    }
    afx_msg void OnKeyUp(UINT nChar, UINT, UINT) { log.push_back("up " + std::to_string(nChar)); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CKeyProbe, CWnd)
ON_WM_KEYDOWN()
ON_WM_KEYUP()
END_MESSAGE_MAP()

using KeyRepeatAndPointer = AfxTest;

} // namespace

TEST_F(KeyRepeatAndPointer, AHeldKeyRepeatsItsKeyDownOnly) {
    CKeyProbe probe;
    ASSERT_TRUE(
        probe.CreateEx(0, "QmKeyProbe", "probe", WS_OVERLAPPEDWINDOW, 0, 0, 100, 80, nullptr, nullptr));
    probe.ShowWindow(SW_SHOW);
    QWidget* w = probe.GetWidget();
    QKeyEvent first(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(w, &first);
    for (int i = 0; i < 2; ++i) {
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(w, &up);
        QKeyEvent again(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(w, &again);
    }
    QKeyEvent last(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(w, &last);
    const std::vector<std::string> want = {"down 39", "down 39 repeat", "down 39 repeat", "up 39"};
    EXPECT_EQ(probe.log, want);

    QTest::keyPress(w, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_LT(::GetKeyState(VK_LCONTROL), 0);
    EXPECT_LT(::GetKeyState(VK_RCONTROL), 0);
    QTest::keyRelease(w, Qt::Key_Control, Qt::NoModifier);
    EXPECT_GE(::GetKeyState(VK_LCONTROL), 0);
    probe.DestroyWindow();
}

TEST_F(KeyRepeatAndPointer, PointerMovesAndConfinementsAreRecorded) {
    QmPointerRequests().clear();
    // The pointer goes back where it was: the other tests find windows under it.
    const QPoint before = QCursor::pos();
    EXPECT_TRUE(::SetCursorPos(40, 30));
    QCursor::setPos(before);
    const RECT pixel{40, 30, 41, 31};
    EXPECT_TRUE(::ClipCursor(&pixel));
    EXPECT_TRUE(::ClipCursor(nullptr));
    const auto& r = QmPointerRequests();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].kind, QmPointerRequest::Move);
    EXPECT_EQ(r[0].rect.left, 40);
    EXPECT_EQ(r[0].rect.top, 30);
    EXPECT_EQ(r[1].kind, QmPointerRequest::Clip);
    EXPECT_EQ(r[1].rect.right, 41);
    EXPECT_EQ(r[2].kind, QmPointerRequest::Free);
}
