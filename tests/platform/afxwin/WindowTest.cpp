// Windows over widgets: Qt events become messages, painting goes through the off-screen surface,
// timers and the default processing of controls.
#include "tests/platform/afxwin/AfxTestUtil.h"

#include <QCursor>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>

#include "platform/ime/Imm.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Checks that Qt events sent to a widget reach the CWnd over it as Windows messages, and that what
// the window does shows on the widget. Small window classes write the messages they get into a log
// or act on them, and the tests compare that log, the widget's state or its grabbed pixels. The
// fixture builds a top-level window with a probe child and clears the probe's log, so a test sees
// only what it caused. Timers and hover arrive later, so those tests run the event loop for up to
// two seconds.
class CProbeWnd : public CWnd {
public:
    std::vector<std::string> log;
    COLORREF fill = RGB(255, 0, 0);
    int paints = 0;

    afx_msg void OnLButtonDown(UINT nFlags, CPoint pt) {
        log.push_back("down " + std::to_string(pt.x) + "," + std::to_string(pt.y) +
                      ((nFlags & MK_CONTROL) ? " ctrl" : ""));
    }
    afx_msg void OnLButtonUp(UINT, CPoint) { log.push_back("up"); }
    afx_msg void OnLButtonDblClk(UINT, CPoint) { log.push_back("dbl"); }
    afx_msg void OnKeyDown(UINT nChar, UINT, UINT) { log.push_back("key " + std::to_string(nChar)); }
    afx_msg void OnChar(UINT nChar, UINT, UINT) { log.push_back("char " + std::to_string(nChar)); }
    afx_msg void OnSize(UINT, int cx, int cy) {
        log.push_back("size " + std::to_string(cx) + "x" + std::to_string(cy));
    }
    afx_msg void OnTimer(UINT_PTR id) {
        log.push_back("timer " + std::to_string(id));
        // Makes the timer fire once; otherwise it would come again every interval and keep filling
        // the log.
        KillTimer(id);
    }
    // TRUE says the background is done, so the pixels the tests look at come from OnPaint or a
    // client context.
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnPaint() {
        CPaintDC dc(this);
        CRect rc;
        GetClientRect(&rc);
        dc.FillSolidRect(&rc, fill);
        ++paints;
    }
    DECLARE_MESSAGE_MAP()
};
// A handler is called only if its message is listed here, so a new one needs both the method and
// an entry.
BEGIN_MESSAGE_MAP(CProbeWnd, CWnd)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_KEYDOWN()
ON_WM_CHAR()
ON_WM_SIZE()
ON_WM_TIMER()
ON_WM_ERASEBKGND()
ON_WM_PAINT()
END_MESSAGE_MAP()

// An edit whose handler eats digits and lets everything else through to the control.
class CLettersEdit : public CWnd {
public:
    afx_msg void OnChar(UINT nChar, UINT, UINT) {
        // Default hands the current message on to the control's own processing. Without the call
        // the character is dropped, so typing "a1b2" leaves "ab".
        if (nChar < '0' || nChar > '9') Default();
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CLettersEdit, CWnd)
ON_WM_CHAR()
END_MESSAGE_MAP()

// A window that reads the input method's result itself.
class CImeReader : public CWnd {
public:
    std::vector<std::string> log;
    afx_msg LRESULT OnComposition(WPARAM, LPARAM lParam) {
        // A composition message can also report text still being edited; only this flag says that
        // a finished result is there to read.
        if (lParam & GCS_RESULTSTR) {
            HIMC imc = ImmGetContext(m_hWnd);
            char text[16] = {};
            // The call writes no ending zero, so one byte less than the buffer is offered and the
            // zero fill ends the text.
            ImmGetCompositionStringA(imc, GCS_RESULTSTR, text, sizeof text - 1);
            ImmReleaseContext(m_hWnd, imc);
            log.push_back(text);
        }
        // Returning without Default keeps the result from coming a second time as character
        // messages; OnChar would log them if it did.
        return 0;
    }
    afx_msg void OnChar(UINT nChar, UINT, UINT) { log.push_back("char " + std::to_string(nChar)); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CImeReader, CWnd)
ON_MESSAGE(WM_IME_COMPOSITION, OnComposition)
ON_WM_CHAR()
END_MESSAGE_MAP()

// A window with the I-beam over its left half.
class CCursorWnd : public CWnd {
public:
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
        CPoint p;
        // The set-cursor message carries no mouse position, so it is asked for and turned into
        // client coordinates.
        GetCursorPos(&p);
        ScreenToClient(&p);
        if (nHitTest == HTCLIENT && p.x < 50) {
            ::SetCursor(LoadCursor(nullptr, IDC_IBEAM));
            // TRUE ends the processing here; going on to the base class would put the arrow back.
            return TRUE;
        }
        return CWnd::OnSetCursor(pWnd, nHitTest, message);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CCursorWnd, CWnd)
ON_WM_SETCURSOR()
END_MESSAGE_MAP()

// A window that asks to hear when the mouse rests on it and when it leaves.
class CHoverWnd : public CWnd {
public:
    std::vector<std::string> log;
    afx_msg void OnMouseMove(UINT, CPoint) {
        // A request is used up once it has been answered, so each mouse move makes a new one. The
        // hover time is 1 millisecond to keep the test short.
        TRACKMOUSEEVENT t{sizeof t, TME_HOVER | TME_LEAVE, m_hWnd, 1};
        TrackMouseEvent(&t);
    }
    afx_msg void OnMouseHover(UINT, CPoint pt) { log.push_back("hover " + std::to_string(pt.x)); }
    afx_msg void OnMouseLeave() { log.push_back("leave"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CHoverWnd, CWnd)
ON_WM_MOUSEMOVE()
ON_WM_MOUSEHOVER()
ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

void Commit(CWnd* w, const QString& text) {
    QInputMethodEvent e;
    e.setCommitString(text);
    // sendEvent delivers at once, so the resulting messages are already logged when Commit
    // returns.
    QApplication::sendEvent(w->GetWidget(), &e);
}

class WindowTest : public AfxTest {
protected:
    void SetUp() override {
        AfxTest::SetUp();
        ASSERT_TRUE(
            top.CreateEx(0, "QmTestTop", "top", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, nullptr, nullptr));
        ASSERT_TRUE(probe.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 60), &top, 100));
        top.ShowWindow(SW_SHOW);
        // Creating and showing the windows can log messages too, such as the size; they are
        // dropped here.
        probe.log.clear();
    }
    CWnd top;
    CProbeWnd probe;
};

} // namespace

TEST_F(WindowTest, MouseAndKeysArriveAsMessagesWithTheirArguments) {
    QTest::mouseClick(probe.GetWidget(), Qt::LeftButton, Qt::ControlModifier, QPoint(5, 7));
    probe.SetFocus();
    QTest::keyClick(probe.GetWidget(), Qt::Key_A);
    QTest::keyClick(probe.GetWidget(), Qt::Key_Left);
    // The A key gives a key message with the virtual key 65 and then the character 97, a small
    // letter as Shift is up. The left arrow gives key 37 and no character.
    const std::vector<std::string> want = {"down 5,7 ctrl", "up", "key 65", "char 97", "key 37"};
    EXPECT_EQ(probe.log, want);
    probe.log.clear();
    QTest::mouseDClick(probe.GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    // A double click brings other mouse messages as well, so only the presence of this one is
    // checked.
    EXPECT_NE(std::find(probe.log.begin(), probe.log.end(), "dbl"), probe.log.end());
}

TEST_F(WindowTest, ADoubleByteCharacterComesAsTwoCharMessagesOfItsCodePageBytes) {
    probe.SetFocus();
    TypeText(probe.GetWidget(), QString::fromUtf8("あ"));
    // The lead byte comes first, then the trail byte, each in a message of its own.
    const std::vector<std::string> want = {"char 130", "char 160"}; // 0x82 0xA0
    EXPECT_EQ(probe.log, want);
}

TEST_F(WindowTest, SizeIsToldWithTheClientArea) {
    probe.MoveWindow(10, 10, 80, 30);
    ASSERT_FALSE(probe.log.empty());
    EXPECT_EQ(probe.log.back(), "size 80x30");
    CRect rc;
    probe.GetClientRect(&rc);
    EXPECT_EQ(rc, CRect(0, 0, 80, 30));
}

TEST_F(WindowTest, AWindowsRectangleIsItsFramesAndComesBackWhereItWas) {
    // Made at the top of the screen, its title bar and borders stay on the screen, and the
    // rectangle it tells is the one it was made with, so a restored window lands where it was.
    CWnd w;
    ASSERT_TRUE(w.CreateEx(0, "QmTestTop", "placed", WS_OVERLAPPEDWINDOW, 40, 0, 320, 240, nullptr, nullptr));
    w.ShowWindow(SW_SHOW);
    AfxPumpMessages();
    QWidget* q = w.GetWidget();
    EXPECT_EQ(q->frameGeometry(), QRect(40, 0, 320, 240));
    CRect rc;
    w.GetWindowRect(&rc);
    // Right and bottom are the position plus the size: 40 + 320 = 360 and 0 + 240 = 240.
    EXPECT_EQ(rc, CRect(40, 0, 360, 240));
    WINDOWPLACEMENT wp{};
    // The structure's length has to be filled in before the call.
    wp.length = sizeof wp;
    ASSERT_TRUE(w.GetWindowPlacement(&wp));
    EXPECT_EQ(CRect(wp.rcNormalPosition), rc);
    // Moved and placed again from what it told.
    w.MoveWindow(70, 30, 300, 200);
    ASSERT_TRUE(w.GetWindowPlacement(&wp));
    // Moves the window away first, so that the placement has something to restore: 70 + 300 = 370
    // and 30 + 200 = 230.
    w.MoveWindow(0, 0, 100, 100);
    ASSERT_TRUE(w.SetWindowPlacement(&wp));
    w.GetWindowRect(&rc);
    EXPECT_EQ(rc, CRect(70, 30, 370, 230));
    w.DestroyWindow();
}

TEST_F(WindowTest, PaintingLandsInTheWindowAndAClientContextShowsAtOnce) {
    QImage shot = probe.GetWidget()->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(50, 25)), QColor(255, 0, 0));
    // Remembered to prove that drawing through a client context causes no paint message.
    const int paints = probe.paints;
    {
        // The block ends the context before the next grab, so the drawing is finished by then.
        CClientDC dc(&probe);
        dc.FillSolidRect(0, 0, 10, 10, RGB(0, 0, 255));
    }
    shot = probe.GetWidget()->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(5, 5)), QColor(0, 0, 255)); // no WM_PAINT painted over it
    EXPECT_EQ(QColor(shot.pixel(50, 25)), QColor(255, 0, 0));
    EXPECT_EQ(probe.paints, paints);
    probe.fill = RGB(0, 128, 0);
    // Marks the window for repainting; the next grab then runs OnPaint with the new colour, which
    // also covers the blue square.
    probe.Invalidate();
    shot = probe.GetWidget()->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(5, 5)), QColor(0, 128, 0));
    EXPECT_GT(probe.paints, paints);
}

TEST_F(WindowTest, TimersSendTheirId) {
    probe.SetTimer(7, 5);
    // Runs the event loop until something is logged, because a timer message needs the loop to
    // arrive.
    QTRY_COMPARE_WITH_TIMEOUT(probe.log.empty(), false, 2000);
    EXPECT_EQ(probe.log.front(), "timer 7");
}

TEST_F(WindowTest, ADefaultCallLetsTheControlProcessTheKey) {
    CWnd edit;
    ASSERT_TRUE(
        edit.Create(WC_EDIT, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 70, 110, 90), &top, 101));
    CLettersEdit hook;
    // Detach lets go of the window without destroying it, so the handle never belongs to two CWnd
    // objects at once.
    ASSERT_TRUE(hook.SubclassWindow(edit.Detach()));
    hook.SetFocus();
    QTest::keyClicks(hook.GetWidget(), "a1b2");
    CString text;
    hook.GetWindowText(text);
    EXPECT_EQ(text, CString("ab"));
}

TEST_F(WindowTest, DestroyingAParentTakesItsChildWindowsAlong) {
    CWnd child;
    ASSERT_TRUE(child.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 5, 5), &probe, 5));
    EXPECT_EQ(probe.GetDlgItem(5), &child);
    EXPECT_EQ(child.GetParent(), &probe);
    top.DestroyWindow();
    // The destruction goes down two levels, from top to probe to child, and clears each object's
    // handle.
    EXPECT_EQ(child.m_hWnd, nullptr);
    EXPECT_EQ(probe.m_hWnd, nullptr);
}

TEST_F(WindowTest, TheInputMethodOpensPerWindowAndItsResultArrivesAsCodePageCharacters) {
    QWidget* w = probe.GetWidget();
    HIMC imc = ImmGetContext(probe.m_hWnd);
    ASSERT_NE(imc, nullptr);
    ImmSetOpenStatus(imc, TRUE);
    EXPECT_TRUE(w->testAttribute(Qt::WA_InputMethodEnabled));
    COMPOSITIONFORM form{CFS_POINT, {12, 3}, {0, 0, 0, 0}};
    ImmSetCompositionWindow(imc, &form);
    // The composition position is given in the window's client coordinates and becomes the cursor
    // rectangle Qt asks for.
    EXPECT_EQ(w->inputMethodQuery(Qt::ImCursorRectangle).toRect().topLeft(), QPoint(12, 3));
    ImmSetOpenStatus(imc, FALSE);
    EXPECT_FALSE(w->testAttribute(Qt::WA_InputMethodEnabled));
    ImmReleaseContext(probe.m_hWnd, imc);

    // Without a handler of its own the window gets the result's cp932 bytes as characters.
    Commit(&probe, QString::fromUtf8("漢a"));
    // The first character is two bytes, 0x8A = 138 and 0xBF = 191, and the letter after it a
    // single 97.
    EXPECT_EQ(probe.log, (std::vector<std::string>{"char 138", "char 191", "char 97"})); // 0x8A 0xBF

    CImeReader reader;
    ASSERT_TRUE(reader.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 70, 50, 90), &top, 102));
    Commit(&reader, QString::fromUtf8("字"));
    // One entry holding both bytes: the result was read whole, and no character messages followed.
    EXPECT_EQ(reader.log, (std::vector<std::string>{"\x8e\x9a"}));
}

TEST_F(WindowTest, TheWindowUnderTheMouseChoosesItsCursorAndTheWaitCursorNests) {
    CCursorWnd wnd;
    ASSERT_TRUE(wnd.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(150, 10, 250, 60), &top, 103));
    QWidget* w = wnd.GetWidget();
    QTest::mouseMove(w, QPoint(10, 10));
    EXPECT_EQ(w->cursor().shape(), Qt::IBeamCursor);
    // 80 is past the limit of 50, so the handler passes the message to the base class, which sets
    // the arrow.
    QTest::mouseMove(w, QPoint(80, 10));
    EXPECT_EQ(w->cursor().shape(), Qt::ArrowCursor);

    wnd.BeginWaitCursor();
    wnd.BeginWaitCursor();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Two begins need two ends, so after the first one the wait cursor is still up.
    wnd.EndWaitCursor();
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    wnd.EndWaitCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    wnd.EndWaitCursor(); // one too many does no harm
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    {
        // The object shows the wait cursor while it lives; leaving the block takes it down again.
        CWaitCursor wait;
        EXPECT_NE(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(WindowTest, ATrackedWindowHearsTheMouseRestAndLeave) {
    CHoverWnd wnd;
    ASSERT_TRUE(wnd.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(150, 10, 250, 60), &top, 104));
    QWidget* w = wnd.GetWidget();
    // Puts the real pointer where the event says the mouse is, so both agree while the hover time
    // runs.
    QCursor::setPos(w->mapToGlobal(QPoint(20, 5)));
    QTest::mouseMove(w, QPoint(20, 5));
    QTRY_COMPARE_WITH_TIMEOUT(wnd.log.size(), size_t(1), 2000);
    EXPECT_EQ(wnd.log[0], "hover 20"); // once, until the next request
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(w, &leave);
    EXPECT_EQ(wnd.log, (std::vector<std::string>{"hover 20", "leave"}));
    // No mouse move came since the first leave, so no request is open and nothing more is logged.
    QApplication::sendEvent(w, &leave);
    EXPECT_EQ(wnd.log.size(), 2u); // the leave ended the request
}
