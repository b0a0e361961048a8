// The bridge from Qt events to window messages, and the application-wide hook that gives
// PreTranslateMessage its turn before a key reaches its window.
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>

#include "platform/afxwin/AnsiText.h"
#include "platform/afxwin/WinApp.h"
#include "platform/afxwin/WndState.h"
#include "platform/ime/Imm.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

// Turns Qt events on a widget into window messages and tells the caller whether the event is used
// up. A key first meets the application-wide filter, which offers it as a MSG to the parent chain,
// the main window and the application object; if none takes it, the bridge sends the key message
// and then its characters. A handler may destroy its own window, so the handle is looked at again
// after a message before the window's state is touched. The last focus, size, position and
// tracking flags are kept between events and shape later messages.
DWORD GetTickCount() {
    using namespace std::chrono;
    return (DWORD)duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// May be called again at no cost: with an application object present it checks the kind and
// returns. Widgets cannot run on a plain QGuiApplication, so that case ends the process with a
// message instead of failing later in the first widget.
void AfxEnsureQtApplication() {
    if (QCoreApplication::instance()) {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
            std::fprintf(stderr, "The window layer needs a QApplication; a plain QGuiApplication exists.\n");
            std::abort();
        }
        return;
    }
    // The platform plugin is chosen while QApplication is constructed, so the variable must be set
    // before that. Without a display the offscreen plugin lets the process run; a platform the
    // user has chosen is left alone.
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QApplication keeps references to argc and argv for its whole life, so they are static rather
    // than locals that end with this function.
    static int argc = 1;
    static char arg0[] = "qm";
    static char* argv[] = {arg0, nullptr};
    new QApplication(argc, argv); // lives to the end of the process
}

// Maps a Qt key to a virtual-key code, using the keypad modifier to tell the two sets of digits
// and operators apart: Key_5 gives '5', or VK_NUMPAD0 + 5 from the keypad. Shifted symbols go back
// to the key that carries them, as '!' does to '1'. Zero means the key has no code here; callers
// then send no key message, though KeyEvent still sends its text.
UINT QmVirtualKey(int key, Qt::KeyboardModifiers mods) {
    const bool keypad = mods & Qt::KeypadModifier;
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return keypad ? VK_NUMPAD0 + (key - Qt::Key_0) : '0' + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Delete:
        return VK_DELETE;
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_Alt:
        return VK_MENU;
    case Qt::Key_CapsLock:
        return VK_CAPITAL;
    case Qt::Key_NumLock:
        return VK_NUMLOCK;
    case Qt::Key_ScrollLock:
        return VK_SCROLL;
    case Qt::Key_Pause:
        return VK_PAUSE;
    case Qt::Key_Print:
        return VK_SNAPSHOT;
    case Qt::Key_Menu:
        return 0x5D;
    case Qt::Key_Henkan:
        return VK_CONVERT;
    case Qt::Key_Muhenkan:
        return VK_NONCONVERT;
    case Qt::Key_Zenkaku_Hankaku:
    case Qt::Key_Kanji:
        return VK_KANJI;
    case Qt::Key_Hiragana_Katakana:
        return VK_KANA;
    case Qt::Key_Asterisk:
        return keypad ? VK_MULTIPLY : '8';
    case Qt::Key_Plus:
        return keypad ? VK_ADD : VK_OEM_PLUS;
    case Qt::Key_Minus:
        return keypad ? VK_SUBTRACT : VK_OEM_MINUS;
    case Qt::Key_Period:
        return keypad ? VK_DECIMAL : VK_OEM_PERIOD;
    case Qt::Key_Slash:
        return keypad ? VK_DIVIDE : VK_OEM_2;
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
        return VK_OEM_1;
    case Qt::Key_Equal:
        return VK_OEM_PLUS;
    case Qt::Key_Comma:
    case Qt::Key_Less:
        return VK_OEM_COMMA;
    case Qt::Key_Underscore:
        return VK_OEM_MINUS;
    case Qt::Key_Greater:
        return VK_OEM_PERIOD;
    case Qt::Key_Question:
        return VK_OEM_2;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
    case Qt::Key_At:
        return VK_OEM_3;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
        return VK_OEM_4;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
    case Qt::Key_yen:
        return VK_OEM_5;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
        return VK_OEM_6;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
        return VK_OEM_7;
    case Qt::Key_Exclam:
        return '1';
    case Qt::Key_NumberSign:
        return '3';
    case Qt::Key_Dollar:
        return '4';
    case Qt::Key_Percent:
        return '5';
    case Qt::Key_AsciiCircum:
        return '6';
    case Qt::Key_Ampersand:
        return '7';
    case Qt::Key_ParenLeft:
        return '9';
    case Qt::Key_ParenRight:
        return '0';
    default:
        return 0;
    }
}

// VK_PRIOR to VK_DOWN is one unbroken run that holds the paging keys, End, Home and the four
// arrows, so a range test covers them.
static bool IsExtendedKey(UINT vk) {
    return (vk >= VK_PRIOR && vk <= VK_DOWN) || vk == VK_INSERT || vk == VK_DELETE || vk == VK_DIVIDE;
}

// Packs the key data as Windows does: repeat count 1 in the low word, scan code in bits 16 to 23,
// extended key in bit 24, Alt in bit 29, previously down in bit 30 and release in bit 31. A first
// press of the left arrow with native scan code 0x4B gives 0x014B0001; its release adds bits 30
// and 31 and gives 0xC14B0001.
static LPARAM KeyLParam(const QKeyEvent* k, UINT vk, bool up) {
    DWORD l = 1u | ((k->nativeScanCode() & 0xFFu) << 16);
    if (IsExtendedKey(vk)) l |= 1u << 24;
    if (k->modifiers() & Qt::AltModifier) l |= 1u << 29;
    if (k->isAutoRepeat() || up) l |= 1u << 30;
    if (up) l |= 1u << 31;
    return (LPARAM)l;
}

static UINT MouseKeyFlags(Qt::MouseButtons b, Qt::KeyboardModifiers m) {
    UINT f = 0;
    if (b & Qt::LeftButton) f |= MK_LBUTTON;
    if (b & Qt::RightButton) f |= MK_RBUTTON;
    if (b & Qt::MiddleButton) f |= MK_MBUTTON;
    if (m & Qt::ShiftModifier) f |= MK_SHIFT;
    if (m & Qt::ControlModifier) f |= MK_CONTROL;
    return f;
}

// The cast through short keeps negative coordinates as 16-bit two's complement, so a point left of
// or above the origin survives: (-1, -1) becomes 0xFFFF in both words.
static LPARAM PointLParam(QPoint p) {
    return MAKELPARAM((WORD)(short)p.x(), (WORD)(short)p.y());
}

// Relies on the down, up and double-click messages of a button being consecutive numbers. A right
// double click is kind 2, so 0x0204 + 2 gives 0x0206, WM_RBUTTONDBLCLK. Other buttons give 0,
// which MouseEvent takes as nothing to send.
static UINT MouseMessage(QEvent::Type t, Qt::MouseButton b) {
    const int kind = t == QEvent::MouseButtonPress ? 0 : t == QEvent::MouseButtonRelease ? 1 : 2;
    switch (b) {
    case Qt::LeftButton:
        return WM_LBUTTONDOWN + kind;
    case Qt::RightButton:
        return WM_RBUTTONDOWN + kind;
    case Qt::MiddleButton:
        return WM_MBUTTONDOWN + kind;
    default:
        return 0;
    }
}

namespace {
// The widget that last lost the focus, which the next WM_SETFOCUS names as the previous window. As
// a QPointer it turns null when the widget is destroyed, so no stale handle is sent.
QPointer<QWidget> g_lastFocusOut;
QPointer<QWidget> g_cursorWidget;
} // namespace

QWidget* AfxGetCursorWidget() {
    return g_cursorWidget;
}

void AfxSetCursorWidget(QWidget* w) {
    g_cursorWidget = w;
}

// Compares the present client size and position with the last ones reported and sends WM_SIZE and
// WM_MOVE for what changed. Calling it once too often is therefore harmless, and both the Qt
// events and a scroll bar that appears or goes use it.
void CWndBridge::SendSizeMove(QWidget* w) {
    CWnd* p = CWnd::FromHandlePermanent(QmHwnd(w));
    if (!p) return;
    if (w->isWindow() && !w->isMaximized()) {
        // The size a new window was given is its frame's: once the borders are known the client
        // area gives them room, so that the window does not grow by them at every start.
        const QVariant want = w->property(QM_PROP_FRAME_SIZE);
        // With a wanted frame of 800 by 600 and borders that add 16 by 39, the client is resized
        // to 784 by 561. While the borders are still unknown the difference is zero and the
        // property waits for a later call.
        const QSize extra = w->frameGeometry().size() - w->geometry().size();
        if (want.isValid() && (extra.width() > 0 || extra.height() > 0)) {
            // Cleared before the resize, because resize can lead back into this method through the
            // Resize event and would otherwise subtract the borders again.
            w->setProperty(QM_PROP_FRAME_SIZE, QVariant());
            const QSize s = want.toSize() - extra;
            w->resize(std::max(s.width(), 1), std::max(s.height(), 1));
        }
    }
    CWndState& st = p->State();
    // The bars are placed before the client size is measured and WM_SIZE goes out, so a handler
    // finds them where they belong.
    if (w->property("qmPlain").toBool()) QmLayoutScrollBars(w);
    const QSize client = QmClientRect(w).size();
    if (client != st.lastSize) {
        // Stored before the message is sent, so that a nested call made by the WM_SIZE handler
        // does not report the same size again.
        st.lastSize = client;
        UINT type = w->isWindow() && w->isMaximized()   ? SIZE_MAXIMIZED
                    : w->isWindow() && w->isMinimized() ? SIZE_MINIMIZED
                                                        : SIZE_RESTORED;
        if (w->property("qmPlain").toBool()) {
            // A new size makes the whole client area invalid, since the surface is created anew
            // for it and starts out white.
            st.invalid = QRegion(QmClientRect(w));
            w->update();
        }
        Call(w, WM_SIZE, type, MAKELPARAM((WORD)client.width(), (WORD)client.height()), false);
    }
    // The WM_SIZE handler may have destroyed the window, and then its state must not be read for
    // the move.
    if (!p->m_hWnd) return;
    // A top-level window reports where its client area lies on the screen, a child its place
    // within the parent.
    const QPoint pos = w->isWindow() ? w->geometry().topLeft() : w->pos();
    if (pos != st.lastPos) {
        st.lastPos = pos;
        Call(w, WM_MOVE, 0, MAKELPARAM((WORD)(short)pos.x(), (WORD)(short)pos.y()), false);
    }
}

namespace {

// Sends the key message and then, for a press, its text byte by byte. A plain window uses up the
// key in every case, so that Qt does not hand it on to the parent; another widget does so only if
// a handler dealt with the key or one of its characters, and otherwise Qt's own handling follows.
bool KeyEvent(QWidget* w, QKeyEvent* k, bool plain) {
    const bool up = k->type() == QEvent::KeyRelease;
    // A held key repeats its key-down only, as on Windows; the toolkit also repeats the release.
    if (up && k->isAutoRepeat()) return plain;
    const UINT vk = QmVirtualKey(k->key(), k->modifiers());
    const bool alt = (k->modifiers() & Qt::AltModifier) != 0;
    bool keyDefaulted = true, charDefaulted = true;
    // A key without a virtual code skips the key message but can still type, as its text is looked
    // at separately below.
    if (vk) {
        const UINT msg = up ? (alt ? WM_SYSKEYUP : WM_KEYUP) : (alt ? WM_SYSKEYDOWN : WM_KEYDOWN);
        bool d = false;
        CWndBridge::Call(w, msg, vk, KeyLParam(k, vk, up), true, &d);
        keyDefaulted = d;
    }
    // Tab and Shift+Tab both type a tab, whatever text the toolkit gives them.
    QString text = k->text();
    if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)
        text = (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) ? QString() : QStringLiteral("\t");
    if (!up && !text.isEmpty()) {
        CString bytes = AnsiFromQString(text);
        // A double-byte character arrives as two WM_CHAR messages, lead byte first. The window is
        // looked up before each byte, the first included, because the key message or an earlier
        // character may have destroyed it.
        for (int i = 0; i < bytes.GetLength() && CWnd::FromHandlePermanent(QmHwnd(w)); ++i) {
            BYTE b = (BYTE)bytes[i];
            // Qt gives the Delete key the text 0x7F; the window has already had that key as a
            // key-down, so no character follows.
            if (b == 0x7F) continue;
            bool d = false;
            CWndBridge::Call(w, alt ? WM_SYSCHAR : WM_CHAR, b, KeyLParam(k, vk, false), true, &d);
            charDefaulted = charDefaulted && d;
        }
    }
    if (plain) return true;
    return !(keyDefaulted && charDefaulted);
}

// Sends WM_SETCURSOR ahead of a move or a press, so that the window can choose the cursor first.
// The result is true when a handler took the message; Event adds that a plain window uses it up
// anyway.
bool MouseEvent(QWidget* w, QMouseEvent* m, CWnd* p) {
    const QPoint pos = m->position().toPoint();
    const UINT flags = MouseKeyFlags(m->buttons(), m->modifiers());
    AfxSetCursorWidget(w);
    if (m->type() == QEvent::MouseMove) {
        CWndBridge::Call(w, WM_SETCURSOR, (WPARAM)p->m_hWnd, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE), false);
        if (!p->m_hWnd) return true;
        CWndState& st = p->State();
        // Starting a running timer restarts it, so the hover message comes only after the pointer
        // has rested for the full hover time.
        if ((st.trackFlags & TME_HOVER) && st.hoverTimer) st.hoverTimer->start();
        bool d = false;
        CWndBridge::Call(w, WM_MOUSEMOVE, flags, PointLParam(pos), true, &d);
        return !d;
    }
    const UINT msg = MouseMessage(m->type(), m->button());
    if (!msg) return false;
    if (m->type() == QEvent::MouseButtonPress) {
        CWnd* top = p->GetTopLevelParent();
        // A press first asks whether the window wants to be activated, naming the top-level window
        // and the coming message. The two answers that eat the click end here, and the button
        // message is not sent.
        LRESULT act = CWndBridge::Call(w, WM_MOUSEACTIVATE, (WPARAM)(top ? top->m_hWnd : nullptr),
                                       MAKELPARAM(HTCLIENT, msg), false);
        if (!p->m_hWnd || act == MA_ACTIVATEANDEAT || act == 4 /*MA_NOACTIVATEANDEAT*/) return true;
        CWndBridge::Call(w, WM_SETCURSOR, (WPARAM)p->m_hWnd, MAKELPARAM(HTCLIENT, msg), false);
        if (!p->m_hWnd) return true;
    }
    // Windows tells the button state after the release: the released button is up.
    UINT f = flags;
    if (m->type() == QEvent::MouseButtonRelease) f = MouseKeyFlags(m->buttons(), m->modifiers());
    bool d = false;
    CWndBridge::Call(w, msg, f, PointLParam(pos), true, &d);
    return !d;
}

} // namespace

// The entry point for a widget's events. True means the event is used up, false leaves it to Qt's
// own processing; notices such as focus, move and show return false so that the widget still does
// its part.
bool CWndBridge::Event(QWidget* w, QEvent* e) {
    // Posted messages carry their own event type, which makes the cast valid. They are handled
    // before the window lookup and go through Call like the rest.
    if (e->type() == QmPostedMessage::EventType()) {
        auto* pm = static_cast<QmPostedMessage*>(e);
        Call(w, pm->message, pm->wParam, pm->lParam, false);
        return true;
    }
    CWnd* p = CWnd::FromHandlePermanent(reinterpret_cast<HWND>(w));
    if (!p) return false;
    const bool plain = w->property("qmPlain").toBool();
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return MouseEvent(w, static_cast<QMouseEvent*>(e), p) || plain;
    case QEvent::Wheel: {
        auto* we = static_cast<QWheelEvent*>(e);
        const int delta = we->angleDelta().y();
        // A purely horizontal wheel movement has no vertical delta and is left to Qt.
        if (!delta) return false;
        const QPoint g = we->globalPosition().toPoint();
        bool d = false;
        // One notch is 120 in Qt's angle delta as well as in Windows, so the value needs no
        // scaling; a notch backwards puts -120, that is 0xFF88, in the high word. Unlike the other
        // mouse messages this one carries screen coordinates.
        Call(w, WM_MOUSEWHEEL,
             MAKEWPARAM((WORD)MouseKeyFlags(we->buttons(), we->modifiers()), (WORD)(short)delta),
             PointLParam(g), true, &d);
        return !d || plain;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return KeyEvent(w, static_cast<QKeyEvent*>(e), plain);
    case QEvent::FocusIn: {
        QWidget* old = g_lastFocusOut;
        // Qt delivers the FocusOut of the old widget first, so the widget noted there is the one
        // this window takes the focus from.
        Call(w, WM_SETFOCUS, (WPARAM)(old && old != w ? QmHwnd(old) : nullptr), 0, false);
        return false;
    }
    case QEvent::FocusOut: {
        g_lastFocusOut = w;
        // Qt has already set the new focus widget when it sends FocusOut, which is how
        // WM_KILLFOCUS can name the window that gets the focus.
        QWidget* now = QApplication::focusWidget();
        Call(w, WM_KILLFOCUS, (WPARAM)(now && now != w ? QmHwnd(now) : nullptr), 0, false);
        return false;
    }
    case QEvent::Resize:
    case QEvent::Move:
        SendSizeMove(w);
        return false;
    case QEvent::Show:
    case QEvent::Hide:
        // Spontaneous events come from the window system, for instance on minimising, and are not
        // the program showing or hiding the window.
        if (!e->spontaneous()) Call(w, WM_SHOWWINDOW, e->type() == QEvent::Show, 0, false);
        if (e->type() == QEvent::Show && p->m_hWnd) SendSizeMove(w);
        return false;
    case QEvent::Close:
        if (!w->isWindow()) return false;
        // Ignoring the event keeps Qt from closing the widget by itself; what WM_CLOSE leads to is
        // up to the window's handler.
        e->ignore();
        Call(w, WM_CLOSE, 0, 0, false);
        return true;
    case QEvent::ContextMenu: {
        auto* c = static_cast<QContextMenuEvent*>(e);
        // From the keyboard there is no pointer position, and (-1, -1) is the Windows sign for
        // that.
        QPoint g = c->reason() == QContextMenuEvent::Keyboard ? QPoint(-1, -1) : c->globalPos();
        bool d = false;
        Call(w, WM_CONTEXTMENU, (WPARAM)p->m_hWnd, PointLParam(g), true, &d);
        return !d;
    }
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        if (!w->isWindow()) return false;
        Call(w, WM_ACTIVATE, e->type() == QEvent::WindowActivate ? WA_ACTIVE : WA_INACTIVE, 0, false);
        // A window that had no focus inside takes it itself, as on Windows (a frame hands it to
        // its view); only dialogs give it to their first control.
        if (e->type() == QEvent::WindowActivate && p->m_hWnd && !w->inherits("QDialog") && !w->focusWidget())
            w->setFocus(Qt::ActiveWindowFocusReason);
        return false;
    case QEvent::Leave: {
        CWndState& st = p->State();
        if (st.trackFlags & TME_LEAVE) {
            // Tracking is good for one message. The flags are cleared before WM_MOUSELEAVE goes
            // out, so a handler can ask for tracking again and keep what it sets.
            st.trackFlags = 0;
            if (st.hoverTimer) st.hoverTimer->stop();
            Call(w, WM_MOUSELEAVE, 0, 0, false);
        }
        return false;
    }
    default:
        return false;
    }
}

// Arms, cancels or queries the tracking flags that Event and the hover timer use up. It fails for
// a null request or a handle without a widget.
BOOL TrackMouseEvent(LPTRACKMOUSEEVENT t) {
    CWnd* p = t ? CWnd::FromHandlePermanent(t->hwndTrack) : nullptr;
    QWidget* w = p ? p->GetWidget() : nullptr;
    if (!w) return FALSE;
    CWndState& st = p->State();
    if (t->dwFlags & TME_QUERY) {
        t->dwFlags = st.trackFlags;
        t->dwHoverTime = st.hoverTime;
        return TRUE;
    }
    if (t->dwFlags & TME_CANCEL) {
        // Drops just the kinds named: with hover (1) and leave (2) both armed, cancelling hover
        // leaves 2, and the timer stops.
        st.trackFlags &= ~(t->dwFlags & (TME_HOVER | TME_LEAVE));
        if (!(st.trackFlags & TME_HOVER) && st.hoverTimer) st.hoverTimer->stop();
        return TRUE;
    }
    // A window the mouse is not over is left at once.
    if ((t->dwFlags & TME_LEAVE) && !w->underMouse() &&
        !w->rect().contains(w->mapFromGlobal(QCursor::pos()))) {
        // Posted rather than sent, so the caller gets its return value before the window sees the
        // message. Nothing is armed in this case, hover included.
        p->PostMessage(WM_MOUSELEAVE, 0, 0);
        return TRUE;
    }
    st.trackFlags |= t->dwFlags & (TME_HOVER | TME_LEAVE);
    if (t->dwFlags & TME_HOVER) {
        st.hoverTime = t->dwHoverTime == HOVER_DEFAULT ? 400 : t->dwHoverTime;
        if (!st.hoverTimer) {
            // The timer is made once and used again by later requests. Its callback holds a
            // guarded pointer and looks the window up anew, because either may be gone when the
            // time is up.
            st.hoverTimer = new QTimer;
            st.hoverTimer->setSingleShot(true);
            QPointer<QWidget> guard(w);
            QObject::connect(st.hoverTimer, &QTimer::timeout, [guard]() {
                CWnd* c = guard ? CWnd::FromHandlePermanent(QmHwnd(guard)) : nullptr;
                if (!c || !(c->State().trackFlags & TME_HOVER)) return;
                // Cleared before the message, so that a WM_MOUSEHOVER handler can arm the next
                // hover.
                c->State().trackFlags &= ~TME_HOVER;
                const QPoint pos = guard->mapFromGlobal(QCursor::pos());
                CWndBridge::Call(
                    guard, WM_MOUSEHOVER,
                    MouseKeyFlags(QGuiApplication::mouseButtons(), QGuiApplication::keyboardModifiers()),
                    PointLParam(pos), false);
            });
        }
        st.hoverTimer->setInterval((int)st.hoverTime);
        st.hoverTimer->start();
    }
    return TRUE;
}

// Sends WM_COMMAND to the parent with the control's identifier in the low word, the notification
// code in the high word and the control's handle in lParam. The redirection comes first, so all of
// these belong to the widget that speaks. Without a parent nothing is sent.
void CWndBridge::NotifyParent(QWidget* control, UINT code) {
    // The combo box inside an extended combo box speaks for it.
    if (auto* via = qobject_cast<QWidget*>(control->property("qmNotifyVia").value<QObject*>())) control = via;
    CWnd* c = CWnd::FromHandle(QmHwnd(control));
    CWnd* parent = c ? c->GetParent() : nullptr;
    if (!parent) return;
    parent->SendMessage(WM_COMMAND, MAKEWPARAM((WORD)c->GetDlgCtrlID(), (WORD)code),
                        reinterpret_cast<LPARAM>(c->m_hWnd));
}

// Fills in the sender's handle and identifier; the remaining header fields are the caller's to
// set. The message is sent, not posted, so hdr may live on the caller's stack and be read back
// afterwards. Without a parent the result is 0.
LRESULT CWndBridge::NotifyParentNotify(QWidget* control, NMHDR* hdr) {
    CWnd* c = CWnd::FromHandle(QmHwnd(control));
    CWnd* parent = c ? c->GetParent() : nullptr;
    if (!parent) return 0;
    hdr->hwndFrom = c->m_hWnd;
    hdr->idFrom = (UINT_PTR)c->GetDlgCtrlID();
    return parent->SendMessage(WM_NOTIFY, hdr->idFrom, reinterpret_cast<LPARAM>(hdr));
}

namespace {

// Gives the windows under a key press their PreTranslateMessage before the key goes anywhere.
class CPreTranslateFilter : public QObject {
public:
    // Returning true stops the event before its widget sees it, so a translated key produces
    // neither a key message nor characters in KeyEvent.
    bool eventFilter(QObject* obj, QEvent* e) override {
        if (e->type() == QEvent::ShortcutOverride) {
            // Keys go to the windows as key presses, where accelerators see them first; Qt's
            // shortcuts keep only the Alt keys of the menu bar.
            auto* k = static_cast<QKeyEvent*>(e);
            QWidget* w = qobject_cast<QWidget*>(obj);
            // Accepting the override tells Qt to deliver the key as a normal key press instead of
            // matching it against its shortcuts.
            if (w && !(k->modifiers() & Qt::AltModifier) && QmIsWindowWidget(w->window())) e->accept();
            return false;
        }
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return false;
        QWidget* w = qobject_cast<QWidget*>(obj);
        // An application filter also sees the event on its way to objects that are not widgets,
        // such as the QWindow behind a top-level widget.
        if (!w) return false;
        // Key events climb to the parents; only the first delivery is translated. Events built on
        // the stack can share an address, so the key and its type must match too.
        auto* k = static_cast<QKeyEvent*>(e);
        const Seen seen{e, e->type(), k->key(), k->timestamp()};
        // Skips the event only when it is the one seen last and now reaches an ancestor of its
        // first receiver. The same event sent to the same widget again is still translated.
        if (seen == m_last && m_lastReceiver && w != m_lastReceiver && w->isAncestorOf(m_lastReceiver))
            return false;
        m_last = seen;
        m_lastReceiver = w;
        const bool up = e->type() == QEvent::KeyRelease;
        const UINT vk = QmVirtualKey(k->key(), k->modifiers());
        if (!vk) return false;
        const bool alt = (k->modifiers() & Qt::AltModifier) != 0;
        MSG msg{QmHwnd(w),
                up ? (alt ? (UINT)WM_SYSKEYUP : (UINT)WM_KEYUP)
                   : (alt ? (UINT)WM_SYSKEYDOWN : (UINT)WM_KEYDOWN),
                vk,
                KeyLParam(k, vk, up),
                GetTickCount(),
                {0, 0}};
        return AfxPreTranslateMessage(&msg);
    }

private:
    struct Seen {
        QEvent* e = nullptr;
        QEvent::Type type = QEvent::None;
        int key = 0;
        quint64 time = 0;
        bool operator==(const Seen& o) const {
            return e == o.e && type == o.type && key == o.key && time == o.time;
        }
    };
    Seen m_last;
    QPointer<QWidget> m_lastReceiver;
};

} // namespace

// Installs the filter once and lets it live as long as the process; the application object must
// exist by then. The two callbacks let the input method code send messages and switch a widget's
// input method on or off by handle. A handle without a window yields 0 or does nothing.
void CWndBridge::EnsureAppFilter() {
    static CPreTranslateFilter* filter = nullptr;
    if (filter) return;
    filter = new CPreTranslateFilter;
    qApp->installEventFilter(filter);
    // The input contexts speak to the windows through their messages.
    ImmSetMessageSink(
        [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            CWnd* wnd = CWnd::FromHandle(h);
            return wnd ? wnd->SendMessage(m, w, l) : 0;
        },
        [](HWND h, bool on) {
            if (QWidget* w = CWnd::FromHandle(h) ? CWnd::FromHandle(h)->GetWidget() : nullptr)
                w->setAttribute(Qt::WA_InputMethodEnabled, on);
        });
}

// Offers the message to the window's chain, then the main window, then the application object, and
// stops at the first that takes it. While a modal widget is up the main window's extra turn is
// left out, so its accelerators do not act behind a dialog.
BOOL AfxPreTranslateMessage(MSG* pMsg) {
    QWidget* w = reinterpret_cast<QWidget*>(pMsg->hwnd);
    QWidget* modal = QApplication::activeModalWidget();
    // The chain runs from the window of the key up to its top-level window.
    for (QWidget* p = w; p; p = p->isWindow() ? nullptr : p->parentWidget()) {
        if (CWnd* c = CWnd::FromHandlePermanent(reinterpret_cast<HWND>(p))) {
            if (c->PreTranslateMessage(pMsg)) return TRUE;
        }
    }
    // A modeless window's keys get one more chance through the main window (its accelerators).
    CWnd* main = AfxGetMainWnd();
    if (!modal && main && main->GetWidget() && w && w->window() != main->GetWidget()) {
        if (main->PreTranslateMessage(pMsg)) return TRUE;
    }
    if (CWinApp* app = AfxGetApp()) return app->PreTranslateMessage(pMsg);
    return FALSE;
}
