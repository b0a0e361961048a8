// CWnd: handles, creation, destruction, messages, relations, styles, texts and geometry.
#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QTimer>

#include "platform/afxwin/AnsiText.h"
#include "platform/afxwin/UiServices.h"
#include "platform/afxwin/WinApp.h"
#include "platform/afxwin/WndState.h"
#include "platform/ime/Imm.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>

// Gives Win32-style window objects a life on top of Qt widgets: a window handle is the widget's
// address, and tables tie each registered widget to the CWnd that speaks for it. CreateEx builds
// the widget, attaches it and sends WM_CREATE; DestroyWindow runs the same path backwards. A
// message goes through CWndBridge::Call to WindowProc, then OnWndMsg and the message map, and what
// no handler takes ends in DefWindowProc. Call keeps the message being handled in a chain of stack
// frames, which Default and the reflection of notifications read. Styles, ids, owners and fonts
// are kept as dynamic properties on the widget, so they can be read through any wrapper of it.
IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

const CWnd CWnd::wndTop(HWND_TOP);
// This and the markers beside it hold reserved values, not widget addresses. SetWindowPos compares
// them by value.
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
// Matches none of the markers SetWindowPos tests and is no live widget, so passing it leaves the
// stacking as it is.
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

namespace {

// Widgets whose addresses are accepted as handles. Register adds them and the destroyed signal
// removes them, so a handle can be checked here without touching the memory it points to.
std::unordered_set<QWidget*>& Live() {
    static std::unordered_set<QWidget*> s;
    return s;
}
// The CWnd objects attached to a widget, at most one per widget. The pointers are not owned; the
// attached object's own code or its PostNcDestroy decides when it is deleted.
std::unordered_map<QWidget*, CWnd*>& Permanent() {
    static std::unordered_map<QWidget*, CWnd*> m;
    return m;
}
// Wrappers made on demand by FromHandle for widgets nobody has attached to. These are owned here
// and go when the widget dies or when Attach gives it a permanent object.
std::unordered_map<QWidget*, std::unique_ptr<CWnd>>& Temporary() {
    static std::unordered_map<QWidget*, std::unique_ptr<CWnd>> m;
    return m;
}

// The message being handled, innermost first.
struct MsgFrame {
    MSG msg;
    // True when the message began as a Qt event. Only then can DefWindowProc mark the frame as
    // defaulted.
    bool fromQt;
    // Set when the message reached the end of DefWindowProc with nothing done for it; Call passes
    // it back to its caller.
    bool defaulted;
    MsgFrame* prev;
};
MsgFrame* g_curMsg = nullptr;
AFX_MESSAGE_SPY g_spy;
CWnd* g_capture = nullptr;

// Turns a handle into a widget by lookup alone. Null, stale and marker handles give null, which is
// why the methods here test the result before using it.
QWidget* W(HWND h) {
    QWidget* w = reinterpret_cast<QWidget*>(h);
    return w && Live().count(w) ? w : nullptr;
}

} // namespace

CWndState::~CWndState() {
    // The timers are created without a Qt parent, so nothing else would delete them.
    for (auto& t : timers) delete t.second;
    delete hoverTimer;
    if (surface) DeleteObject(surface);
}

HWND QmHwnd(QWidget* w) {
    if (!w) return nullptr;
    // The widget must be in Live before its address is handed out, or W would refuse the handle at
    // its first use.
    CWndBridge::Register(w);
    return reinterpret_cast<HWND>(w);
}

bool QmIsWindowWidget(const QWidget* w) {
    // Tests that the property is there, not what it says. CreateEx sets it on the widgets it
    // makes, which tells them from Qt's inner helper widgets.
    return w && w->property(QM_PROP_CLASS).isValid();
}

void CWndBridge::Register(QWidget* w) {
    if (!w || Live().count(w)) return;
    Live().insert(w);
    // The widget is already being torn down when this runs, so its pointer serves only as a key
    // from here on.
    QObject::connect(w, &QObject::destroyed, [w]() {
        // Goes first, so that W refuses the handle during the remaining steps. The temporary
        // wrapper's destructor, for one, then finds no window to destroy.
        Live().erase(w);
        ImmForgetWindow(reinterpret_cast<HWND>(w));
        Temporary().erase(w);
        auto it = Permanent().find(w);
        if (it != Permanent().end()) {
            CWnd* p = it->second;
            Permanent().erase(it);
            if (g_capture == p) g_capture = nullptr;
            // Still attached means the widget died without DestroyWindow, for example deleted by
            // Qt together with its parent. DestroyWindow detaches first, so PostNcDestroy isn't
            // called twice.
            if (p->m_hWnd == reinterpret_cast<HWND>(w)) {
                p->m_hWnd = nullptr;
                // Must stay the last use of p, because an override may delete the object.
                p->PostNcDestroy();
            }
        }
    });
}

CWnd::CWnd() = default;
CWnd::CWnd(HWND hSpecial) : m_hWnd(hSpecial) {}

CWnd::~CWnd() {
    // Only the attached object takes its window along; a temporary wrapper leaves the widget
    // alone. Virtual calls made from here reach CWnd's own versions, since the derived part is
    // already gone, so a derived class that needs its WM_DESTROY handler must destroy the window
    // earlier.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this) {
        DestroyWindow();
    }
}

CWndState& CWnd::State() {
    // Made on first need. Code that only wants to look, such as KillTimer and ContinueModal, tests
    // m_pState instead and so doesn't allocate it.
    if (!m_pState) m_pState.reset(new CWndState(this));
    return *m_pState;
}

// An attached object wins; otherwise one wrapper per widget is made and kept. Repeated calls
// therefore give the same pointer, which code comparing CWnd pointers depends on. A pointer to a
// temporary wrapper must not be kept past an Attach to that widget or past the widget's end.
CWnd* CWnd::FromHandle(HWND hWnd) {
    QWidget* w = W(hWnd);
    if (!w) return nullptr;
    auto it = Permanent().find(w);
    if (it != Permanent().end()) return it->second;
    auto& tmp = Temporary()[w];
    if (!tmp) {
        tmp.reset(new CWnd);
        tmp->m_hWnd = hWnd;
    }
    return tmp.get();
}

CWnd* CWnd::FromWidget(QWidget* widget) {
    // Going through QmHwnd registers a widget not seen before; FromHandle alone would answer null
    // for it.
    return FromHandle(QmHwnd(widget));
}

// Unlike FromHandle it makes no wrapper, so null also means that the widget exists but no object
// is attached.
CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
    QWidget* w = W(hWnd);
    if (!w) return nullptr;
    auto it = Permanent().find(w);
    return it == Permanent().end() ? nullptr : it->second;
}

// Fails when the handle is not live, when this object already has a window, or when another object
// is attached to the widget.
BOOL CWnd::Attach(HWND hWndNew) {
    QWidget* w = W(hWndNew);
    if (!w || m_hWnd) return FALSE;
    if (Permanent().count(w)) return FALSE;
    // Deletes the temporary wrapper, so pointers FromHandle returned earlier for this widget end
    // here.
    Temporary().erase(w);
    Permanent()[w] = this;
    m_hWnd = hWndNew;
    return TRUE;
}

// Parts the object from the widget, which stays alive. The caller gets the handle and with it the
// care of the window.
HWND CWnd::Detach() {
    HWND h = m_hWnd;
    if (QWidget* w = W(h)) {
        auto it = Permanent().find(w);
        // The entry is removed only if it is this object's, since a temporary wrapper can be
        // detached too and must not drop another's entry.
        if (it != Permanent().end() && it->second == this) Permanent().erase(it);
    }
    m_hWnd = nullptr;
    return h;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
    // Attaching is enough to take over the messages: Call looks up the object for each message, so
    // the next one already reaches this one.
    return Attach(hWnd);
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
    if (!pParent) return FALSE;
    CWnd* item = pParent->GetDlgItem((int)nID);
    // The handle is passed by value, which matters because Attach may delete the temporary wrapper
    // that item points to.
    return item && SubclassWindow(item->m_hWnd);
}

HWND CWnd::UnsubclassWindow() {
    return Detach();
}

// Override to change the creation parameters, or return FALSE to stop before a widget is made.
BOOL CWnd::PreCreateWindow(CREATESTRUCT&) {
    return TRUE;
}

// The last call an object gets for a window. An override may delete the object, so callers touch
// no member afterwards.
void CWnd::PostNcDestroy() {}

QWidget* CWnd::CreateWidget(const CREATESTRUCT& cs, QWidget* parent) {
    return QmCreateWidgetForClass(cs, parent);
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
    // Adding WS_CHILD makes a live parent compulsory. The rectangle becomes position and size:
    // left 10, top 20, right 110, bottom 50 gives 100 by 30 at (10, 20). The id travels in the
    // menu argument, as a child has no menu.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>((uintptr_t)nID), pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
    // Converts the rectangle and id in the same way, but leaves WS_CHILD to the caller, so this
    // form can make top-level windows.
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>((uintptr_t)nID), lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x,
                    int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
    AfxEnsureQtApplication();
    CWndBridge::EnsureAppFilter();
    if (m_hWnd) return FALSE;
    // The fields are filled by position, in the structure's order, which runs opposite to the
    // arguments. From here on cs is read and not the arguments, so that changes made by
    // PreCreateWindow count.
    CREATESTRUCT cs{lpParam, nullptr, nIDorHMenu,    hWndParent,     nHeight,       nWidth,
                    y,       x,       (LONG)dwStyle, lpszWindowName, lpszClassName, dwExStyle};
    if (!PreCreateWindow(cs)) {
        // Lets an object that deletes itself in PostNcDestroy go even though it never had a
        // window. Nothing of the object may be used after it.
        PostNcDestroy();
        return FALSE;
    }
    QWidget* parent = W(cs.hwndParent);
    const bool child = (cs.style & WS_CHILD) != 0;
    if (child && !parent) return FALSE;
    QWidget* w = CreateWidget(cs, parent);
    if (!w) return FALSE;
    w->setProperty(QM_PROP_CLASS, QString::fromLatin1(cs.lpszClass ? cs.lpszClass : ""));
    // The menu field means an id only for a child. A top-level window gets 0 here.
    w->setProperty(QM_PROP_ID, child ? (uint)(uintptr_t)cs.hMenu : 0u);
    w->setProperty(QM_PROP_STYLE, (uint)cs.style);
    w->setProperty(QM_PROP_EXSTYLE, (uint)cs.dwExStyle);
    if (child) {
        // A child has no frame of its own, so the rectangle applies directly; negative sizes
        // become 0.
        w->setGeometry(cs.x, cs.y, std::max(cs.cx, 0), std::max(cs.cy, 0));
    } else if (cs.x != CW_USEDEFAULT && cs.cx != CW_USEDEFAULT && cs.cx > 0 && cs.cy > 0) {
        // The rectangle is the whole window's, title bar and borders included: the position is
        // the frame's, and the size is the frame's once the window system tells its borders.
        w->move(cs.x, cs.y);
        w->resize(cs.cx, cs.cy);
        w->setProperty(QM_PROP_FRAME_SIZE, QSize(cs.cx, cs.cy));
    } else if (cs.cx == CW_USEDEFAULT || cs.cx <= 0) {
        w->resize(800, 600);
    }
    if (cs.lpszName) QmSetWidgetText(w, QStringFromAnsi(cs.lpszName));
    QmAfterCreate(w);
    // Done on the widget directly, before the object is attached, so unlike EnableWindow it sends
    // no WM_ENABLE.
    if (cs.style & WS_DISABLED) w->setEnabled(false);
    // Has to come before WM_CREATE: only an attached object is found by Call, and the handler
    // expects a valid m_hWnd. The properties and text are set by now, so the handler can read
    // them.
    Attach(QmHwnd(w));
    // A handler answering -1 refuses the window; it is then destroyed with the usual messages and
    // the caller gets FALSE.
    if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow();
        return FALSE;
    }
    // The WM_CREATE handler may have destroyed the window itself while returning something other
    // than -1.
    if (!m_hWnd) return FALSE;
    CWndBridge::SendSizeMove(w);
    if (cs.style & WS_VISIBLE) {
        // Showing is left to the end so that the window first appears after WM_CREATE has set it
        // up. WS_MAXIMIZE counts only for a top-level window.
        if (!child && (cs.style & WS_MAXIMIZE))
            w->showMaximized();
        else
            w->show();
    }
    return TRUE;
}

void CWnd::FinishDestroy() {
    // Makes a second call harmless, which happens when a handler destroys the window while
    // DestroyWindow is still at work on it.
    if (!m_hWnd) return;
    if (m_pState) {
        for (auto& t : m_pState->timers) delete t.second;
        m_pState->timers.clear();
        // Wakes RunModalLoop, which would otherwise wait on for a window that no longer exists.
        // The loop object belongs to RunModalLoop's stack and isn't deleted here.
        if (m_pState->modalLoop) m_pState->modalLoop->exit(m_pState->modalResult);
        // The next window of this object runs a modal loop of its own.
        m_pState->modalEnded = false;
    }
    if (g_capture == this) g_capture = nullptr;
    // Clears m_hWnd before the hooks below, so they see an object without a window and can't start
    // the destruction again.
    Detach();
    MainWindowDestroyed(this);
    PostNcDestroy();
}

// Sends the messages to the window and its attached descendants, hands the widget to Qt for
// deletion and then finishes the object. The object itself may be deleted by the time this
// returns.
BOOL CWnd::DestroyWindow() {
    QWidget* w = GetWidget();
    if (!w) return FALSE;
    // Handlers run below may delete widgets; the QPointer turns null then instead of dangling.
    QPointer<QWidget> guard(w);
    // Children go with their parent: WM_DESTROY from the top down, WM_NCDESTROY from the bottom up.
    std::vector<QPointer<QWidget>> kids;
    // The search is recursive and includes dialogs parented to this window. Widgets with only a
    // temporary wrapper are left out, as no object with handlers of its own is attached.
    for (QWidget* c : w->findChildren<QWidget*>()) {
        if (Permanent().count(c)) kids.emplace_back(c);
    }
    SendMessage(WM_DESTROY);
    for (auto& k : kids) {
        // Looked up again for each child, since an earlier handler may have deleted the widget or
        // detached its object.
        if (CWnd* c = k ? FromHandlePermanent(reinterpret_cast<HWND>(k.data())) : nullptr)
            c->SendMessage(WM_DESTROY);
    }
    // Walking the list backwards finishes inner windows before the ones that hold them.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        if (CWnd* c = *it ? FromHandlePermanent(reinterpret_cast<HWND>(it->data())) : nullptr) {
            c->SendMessage(WM_NCDESTROY);
            c->FinishDestroy();
        }
    }
    if (AfxGetCaretOwner() == this) ::DestroyCaret();
    // Keep what PostNcDestroy may delete out of reach before calling it.
    if (m_hWnd) SendMessage(WM_NCDESTROY);
    if (guard) {
        guard->hide();
        // Deletion waits for the event loop because the call may come from inside one of this
        // widget's own event handlers. Hiding makes it vanish at once.
        guard->deleteLater();
    }
    FinishDestroy();
    return TRUE;
}

// Messages.

const MSG* CWnd::GetCurrentMessage() {
    // Points into a stack frame of Call, so it is valid only while that message is being handled.
    // Null outside a message.
    return g_curMsg ? &g_curMsg->msg : nullptr;
}

// Every delivery ends up here, whether sent, posted or raised by Qt. It pushes a frame, runs
// WindowProc and pops the frame again, so nested sends restore the outer message when they finish.
// A widget without an attached object is served by a temporary wrapper.
LRESULT CWndBridge::Call(QWidget* w, UINT message, WPARAM wParam, LPARAM lParam, bool fromQt,
                         bool* defaulted) {
    CWnd* pWnd = CWnd::FromHandle(QmHwnd(w));
    if (!pWnd) return 0;
    MsgFrame f{
        {pWnd->m_hWnd, message, wParam, lParam, (DWORD)GetTickCount(), {0, 0}}, fromQt, false, g_curMsg};
    g_curMsg = &f;
    LRESULT r = 0;
    try {
        r = pWnd->WindowProc(message, wParam, lParam);
    } catch (...) {
        // The frame lives on this stack. Without restoring the chain first, an exception would
        // leave g_curMsg pointing at a dead frame.
        g_curMsg = f.prev;
        throw;
    }
    g_curMsg = f.prev;
    // Reads the frame and not the object, which the handler may have deleted.
    if (defaulted) *defaulted = f.defaulted;
    return r;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    QWidget* w = GetWidget();
    if (!w) return 0;
    // The spy sees the message before it is handled. The last argument tells sent (FALSE) from
    // posted (TRUE).
    if (g_spy) g_spy(MSG{m_hWnd, message, wParam, lParam, 0, {0, 0}}, FALSE);
    return CWndBridge::Call(w, message, wParam, lParam, false);
}

QEvent::Type QmPostedMessage::EventType() {
    // Registered once, at first use, so all posted messages share one event type that Qt keeps
    // apart from its own.
    static int t = QEvent::registerEventType();
    return (QEvent::Type)t;
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    QWidget* w = GetWidget();
    if (!w) return FALSE;
    if (g_spy) g_spy(MSG{m_hWnd, message, wParam, lParam, 0, {0, 0}}, TRUE);
    // Qt's queue takes ownership of the event. Whatever lParam points to must stay valid until the
    // event is delivered, well after this call returns.
    QCoreApplication::postEvent(w, new QmPostedMessage(message, wParam, lParam));
    return TRUE;
}

void AfxSetMessageSpy(AFX_MESSAGE_SPY spy) {
    g_spy = std::move(spy);
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep) {
    QWidget* w = GetWidget();
    if (!w) return;
    const auto opt = bDeep ? Qt::FindChildrenRecursively : Qt::FindDirectChildrenOnly;
    // The list is taken before the first send, because handlers may add or delete children; the
    // guards skip those that have gone.
    std::vector<QPointer<QWidget>> kids;
    for (QWidget* c : w->findChildren<QWidget*>(QString(), opt))
        if (QmIsWindowWidget(c)) kids.emplace_back(c);
    for (auto& k : kids)
        if (k) CWndBridge::Call(k, message, wParam, lParam, false);
}

LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* item = GetDlgItem(nID);
    // A missing item gives 0, which looks the same as an item answering 0.
    return item ? item->SendMessage(message, wParam, lParam) : 0;
}

// Returning TRUE in an override means the message was consumed; FALSE lets it go on to its window.
BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT r = 0;
    // The default runs only when no handler was found. A handler that wants it as well calls
    // Default.
    if (!OnWndMsg(message, wParam, lParam, &r)) r = DefWindowProc(message, wParam, lParam);
    return r;
}

// Commands and notifications take their own routes, because they are matched by id and code and
// may go to the control first. Other messages are looked up by number alone. FALSE sends the
// message on to DefWindowProc.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam)) return FALSE;
        *pResult = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        LRESULT r = 0;
        if (!OnNotify(wParam, lParam, &r)) return FALSE;
        *pResult = r;
        return TRUE;
    }
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(message, 0, 0);
    if (!e) return FALSE;
    AFX_MSGCALL call{message, wParam, lParam, 0, nullptr, 0, TRUE};
    // The entry's function unpacks the parameters for the handler and leaves the answer in
    // call.result.
    e->pfn(this, call);
    *pResult = call.result;
    return TRUE;
}

// The low word of wParam is the id and the high word the notification code; lParam is the sending
// control, or null for a menu item or accelerator. With a control, 0x00030064 means id 100 with
// code 3.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT nID = LOWORD(wParam);
    HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
    int nCode = HIWORD(wParam);
    if (!hWndCtrl) {
        if (nID == 0) return FALSE;
        // A menu item or accelerator of a command its update handler disables does nothing.
        CCmdUIState state(nID);
        // Starts as enabled, so a command without an update handler still runs.
        state.m_bEnabled = TRUE;
        OnCmdMsg(nID, (int)CN_UPDATE_COMMAND_UI, &state, nullptr);
        // TRUE means dealt with, so that the disabled command is not passed to the default
        // handling.
        if (!state.m_bEnabled) return TRUE;
        nCode = CN_COMMAND;
    } else {
        LRESULT r = 0;
        // The control gets the first chance to handle its own notification. If it does, the
        // parent's map isn't searched.
        if (ReflectLastMsg(hWndCtrl, &r)) return TRUE;
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) {
    NMHDR* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (!hdr) return FALSE;
    if (hdr->hwndFrom && ReflectLastMsg(hdr->hwndFrom, pResult)) return TRUE;
    AFX_NOTIFY notify{pResult, hdr};
    // The message number in the high word keeps notification codes apart from command codes. The
    // code is cut to 16 bits: -2 becomes 0xFFFE and is looked up in that form.
    return OnCmdMsg((UINT)hdr->idFrom, (int)MAKELONG((WORD)hdr->code, WM_NOTIFY), &notify, nullptr);
}

BOOL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult) {
    CWnd* child = FromHandlePermanent(hWndChild);
    // The parameters come from the current frame and not from the arguments, so this works only
    // while the parent is handling the notification.
    const MSG* m = GetCurrentMessage();
    if (!child || !m) return FALSE;
    LRESULT r = 0;
    BOOL ok = child->OnChildNotify(m->message, m->wParam, m->lParam, pResult ? pResult : &r);
    return ok;
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // Override point for a control that wants its parent's messages without a map entry. The
    // owner-draw messages need it, as ReflectChildNotify accepts only WM_COMMAND and WM_NOTIFY.
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    UINT code = 0;
    if (message == WM_COMMAND)
        code = HIWORD(wParam);
    else if (message == WM_NOTIFY)
        code = (WORD) reinterpret_cast<NMHDR*>(lParam)->code;
    else
        return FALSE;
    // Reflected entries are stored under the message number shifted by WM_REFLECT_BASE, which
    // keeps them apart from notifications the control receives from its own children.
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(WM_REFLECT_BASE + message, code, 0);
    if (!e) return FALSE;
    AFX_MSGCALL call{WM_REFLECT_BASE + message, wParam, lParam, 0, nullptr, 0, TRUE};
    e->pfn(this, call);
    if (pResult) *pResult = call.result;
    // The handler may clear this flag to let the parent see the notification as well.
    return call.handled;
}

// Repeats the default handling with the message as it arrived. Arguments a handler changed on the
// way have no effect.
LRESULT CWnd::Default() {
    const MSG* m = GetCurrentMessage();
    return m ? DefWindowProc(m->message, m->wParam, m->lParam) : 0;
}

// Sends an owner-draw request on to the control it names.
static LRESULT ReflectOwnerDraw(CWnd* parent, UINT message, WPARAM wParam, LPARAM lParam) {
    // Menu items are tried first, since their requests use the same messages but name no control.
    if (LRESULT r = 0; AfxMenuOwnerDraw(message, lParam, &r)) return r;
    CWnd* child = nullptr;
    switch (message) {
    case WM_DRAWITEM:
        child = CWnd::FromHandlePermanent(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)->hwndItem);
        break;
    case WM_DELETEITEM:
        child = CWnd::FromHandlePermanent(reinterpret_cast<LPDELETEITEMSTRUCT>(lParam)->hwndItem);
        break;
    case WM_COMPAREITEM:
        child = CWnd::FromHandlePermanent(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam)->hwndItem);
        break;
    case WM_MEASUREITEM: {
        // The measure request carries an id and no window handle, so the control is found through
        // the parent.
        CWnd* item = parent->GetDlgItem((int)reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)->CtlID);
        child = item ? CWnd::FromHandlePermanent(item->m_hWnd) : nullptr;
        break;
    }
    }
    if (!child) return FALSE;
    LRESULT r = 0;
    // A control that handled the request but left 0 as its result still reports TRUE, so the
    // sender can tell it from an unhandled one.
    return child->OnChildNotify(message, wParam, lParam, &r) ? (r ? r : TRUE) : FALSE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    QWidget* w = GetWidget();
    MsgFrame* f = g_curMsg;
    // Compares all the parts, so only the default handling of the very message Qt raised can mark
    // the frame. A different message sent by a handler, or one with changed parameters, doesn't.
    const bool current = f && f->fromQt && f->msg.hwnd == m_hWnd && f->msg.message == message &&
                         f->msg.wParam == wParam && f->msg.lParam == lParam;
    if (!w) return 0;
    const bool child = (GetStyle() & WS_CHILD) != 0;
    switch (message) {
    case WM_CLOSE:
        DestroyWindow();
        // Returns at once, as DestroyWindow may have deleted this object.
        return 0;
    case WM_SETTEXT:
        QmSetWidgetText(w, QStringFromAnsi(reinterpret_cast<LPCSTR>(lParam)));
        return TRUE;
    case WM_GETTEXT: {
        CString s = AnsiFromQString(QmGetWidgetText(w));
        // Leaves room for the terminator: with a buffer of 5, a text of 6 bytes is cut to 4 bytes
        // plus the zero, and 4 is returned. A buffer size of 0 gives -1 here and nothing is
        // written.
        int n = std::min<int>(s.GetLength(), (int)wParam - 1);
        if (n < 0) return 0;
        std::memcpy(reinterpret_cast<char*>(lParam), s.GetString(), (size_t)n);
        reinterpret_cast<char*>(lParam)[n] = 0;
        return n;
    }
    case WM_GETTEXTLENGTH:
        // Counted in ANSI bytes without the terminator, the same measure WM_GETTEXT copies by.
        return AnsiLength(QmGetWidgetText(w));
    case WM_SETFONT:
        // The handle is kept beside the applied font because WM_GETFONT has to give back the same
        // handle.
        w->setProperty(QM_PROP_FONT, (qulonglong)(uintptr_t)wParam);
        QmApplyFont(w, reinterpret_cast<HFONT>(wParam));
        return 0;
    case WM_GETFONT:
        return (LRESULT)(uintptr_t)w->property(QM_PROP_FONT).toULongLong();
    case WM_ERASEBKGND: {
        CRect rc;
        GetClientRect(&rc);
        HDC hdc = reinterpret_cast<HDC>(wParam);
        // Dialogs, and windows that are not children, get the button face colour; other children
        // get the window colour.
        HBRUSH br = GetSysColorBrush((GetStyle() & WS_CHILD) && !w->inherits("QDialog") ? COLOR_WINDOW
                                                                                        : COLOR_BTNFACE);
        ::FillRect(hdc, &rc, br);
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(&ps);
        EndPaint(&ps);
        return 0;
    }
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
        // Passes from parent to parent until some window handles it.
        if (child && GetParent()) return GetParent()->SendMessage(message, wParam, lParam);
        break;
    case WM_SETCURSOR:
        // The parent is asked first and can set a cursor of its own by answering non-zero. The
        // class cursor is used only inside the client area.
        if (child && GetParent() && GetParent()->SendMessage(message, wParam, lParam)) return TRUE;
        if (LOWORD(lParam) == HTCLIENT) AfxRestoreClassCursor(this);
        return FALSE;
    case WM_MOUSEACTIVATE:
        if (child && GetParent()) {
            LRESULT r = GetParent()->SendMessage(message, wParam, lParam);
            if (r) return r;
        }
        return MA_ACTIVATE;
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_COMPAREITEM:
    case WM_DELETEITEM:
        return ReflectOwnerDraw(this, message, wParam, lParam);
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CREATE:
    case WM_DESTROY:
    case WM_NCDESTROY:
        // These count as dealt with, so they return without marking the frame as defaulted.
        return 0;
    default:
        if (LRESULT r = 0; AfxImeDefWindowProc(this, message, wParam, lParam, &r)) return r;
        break;
    }
    // Tells Call's caller that nothing here used the message, so the Qt side can go on with its
    // own handling.
    if (current) f->defaulted = true;
    return 0;
}

// Relations.

static QWidget* FindChildById(const QWidget* w, int nID) {
    // Direct children first; Qt's own wrapper widgets (not windows) are looked through.
    std::vector<const QWidget*> level{w};
    // Goes level by level, so a match nearer to the parent wins. A plain Qt widget is opened for
    // the next round, but a window is not: the children of a nested window keep ids of their own
    // and aren't searched.
    while (!level.empty()) {
        std::vector<const QWidget*> next;
        for (const QWidget* p : level) {
            for (QObject* o : p->children()) {
                QWidget* c = qobject_cast<QWidget*>(o);
                if (!c || c->isWindow()) continue;
                if (QmIsWindowWidget(c)) {
                    if (c->property(QM_PROP_ID).toInt() == nID) return c;
                } else {
                    next.push_back(c);
                }
            }
        }
        level.swap(next);
    }
    return nullptr;
}

CWnd* CWnd::GetDlgItem(int nID) const {
    QWidget* w = GetWidget();
    if (!w) return nullptr;
    QWidget* c = FindChildById(w, nID);
    return c ? FromHandle(QmHwnd(c)) : nullptr;
}

void CWnd::GetDlgItem(int nID, HWND* phWnd) const {
    CWnd* c = GetDlgItem(nID);
    // Null is written when there is no such item, so the caller need not clear the handle
    // beforehand.
    if (phWnd) *phWnd = c ? c->m_hWnd : nullptr;
}

int CWnd::GetDlgCtrlID() const {
    QWidget* w = GetWidget();
    return w ? w->property(QM_PROP_ID).toInt() : 0;
}

int CWnd::SetDlgCtrlID(int nID) {
    QWidget* w = GetWidget();
    if (!w) return 0;
    int old = w->property(QM_PROP_ID).toInt();
    w->setProperty(QM_PROP_ID, nID);
    return old;
}

// The nearest window among the widget's parents.
static CWnd* ParentWindowOf(QWidget* w) {
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (QmIsWindowWidget(p) || Permanent().count(p)) return CWnd::FromHandle(QmHwnd(p));
        // A top-level widget ends the climb even if it was not created through CWnd; it is
        // answered with a wrapper.
        if (p->isWindow()) return CWnd::FromHandle(QmHwnd(p));
    }
    return nullptr;
}

CWnd* CWnd::GetParent() const {
    QWidget* w = GetWidget();
    if (!w) return nullptr;
    // The widget's parents come first; the owner stands in only for a window that has none.
    if (CWnd* p = ParentWindowOf(w)) return p;
    if (CWnd* owner = GetOwner()) return owner;
    return nullptr;
}

CWnd* CWnd::SetParent(CWnd* pWndNewParent) {
    QWidget* w = GetWidget();
    if (!w) return nullptr;
    CWnd* old = GetParent();
    // Qt hides a widget when it is given a new parent, so the earlier state is noted and restored
    // below.
    const bool visible = !w->isHidden();
    w->setParent(pWndNewParent ? pWndNewParent->GetWidget() : nullptr, w->windowFlags());
    if (visible) w->show();
    return old;
}

CWnd* CWnd::GetOwner() const {
    QWidget* w = GetWidget();
    if (!w) return nullptr;
    // The owner is stored as a number and may have died since. It is looked up in Live before use,
    // and a dead one falls through to the default answer.
    QWidget* o = reinterpret_cast<QWidget*>(w->property(QM_PROP_OWNER).toULongLong());
    if (o && Live().count(o)) return FromHandle(reinterpret_cast<HWND>(o));
    if (w->isWindow()) {
        QWidget* p = w->parentWidget();
        return p ? FromHandle(QmHwnd(p->window())) : nullptr;
    }
    // A child window without an owner of its own answers with its parent.
    return ParentWindowOf(w);
}

void CWnd::SetOwner(CWnd* pOwnerWnd) {
    // A null owner stores 0, which returns GetOwner to its default answer.
    if (QWidget* w = GetWidget())
        w->setProperty(QM_PROP_OWNER, (qulonglong)(uintptr_t)(pOwnerWnd ? pOwnerWnd->GetWidget() : nullptr));
}

CWnd* CWnd::GetTopLevelParent() const {
    QWidget* w = GetWidget();
    return w ? FromHandle(QmHwnd(w->window())) : nullptr;
}

CWnd* CWnd::GetWindow(UINT nCmd) const {
    QWidget* w = GetWidget();
    if (!w) return nullptr;
    auto windowsOf = [](QWidget* p) {
        std::vector<QWidget*> v;
        if (!p) return v;
        // The order is that of Qt's child list, which raise and lower change, so first and last
        // follow the stacking and not the order of creation.
        for (QObject* o : p->children()) {
            QWidget* c = qobject_cast<QWidget*>(o);
            if (c && !c->isWindow() && QmIsWindowWidget(c)) v.push_back(c);
        }
        return v;
    };
    if (nCmd == GW_CHILD) {
        auto v = windowsOf(w);
        return v.empty() ? nullptr : FromHandle(QmHwnd(v.front()));
    }
    if (nCmd == GW_OWNER) return GetOwner();
    auto sib = windowsOf(w->parentWidget());
    auto it = std::find(sib.begin(), sib.end(), w);
    // Covers a window without a parent and a widget that isn't a window itself; neither has
    // siblings in this sense.
    if (it == sib.end()) return nullptr;
    QWidget* r = nullptr;
    switch (nCmd) {
    case GW_HWNDFIRST:
        r = sib.front();
        break;
    case GW_HWNDLAST:
        r = sib.back();
        break;
    case GW_HWNDNEXT:
        r = (it + 1) != sib.end() ? *(it + 1) : nullptr;
        break;
    case GW_HWNDPREV:
        r = it != sib.begin() ? *(it - 1) : nullptr;
        break;
    }
    return r ? FromHandle(QmHwnd(r)) : nullptr;
}

CWnd* CWnd::GetDescendantWindow(int nID, BOOL bOnlyPerm) const {
    QWidget* w = GetWidget();
    if (!w) return nullptr;
    // Searches all levels, unlike GetDlgItem, and takes the first match. With bOnlyPerm, a match
    // without an attached object is passed over and the search goes on.
    for (QWidget* c : w->findChildren<QWidget*>()) {
        if (!QmIsWindowWidget(c) || c->property(QM_PROP_ID).toInt() != nID) continue;
        if (bOnlyPerm && !Permanent().count(c)) continue;
        return FromHandle(QmHwnd(c));
    }
    return nullptr;
}

BOOL CWnd::IsChild(const CWnd* pWnd) const {
    QWidget* w = GetWidget();
    QWidget* c = pWnd ? pWnd->GetWidget() : nullptr;
    // Qt counts an ancestor only within the same top-level window, so a dialog opened over this
    // window is not its child.
    return w && c && c != w && w->isAncestorOf(c);
}

static bool IsTabItem(QWidget* c) {
    // Visibility and enabling include the ancestors' state, so nothing in a hidden or disabled
    // window qualifies.
    return c->isVisible() && c->isEnabled() && (c->property(QM_PROP_STYLE).toUInt() & WS_TABSTOP);
}

CWnd* CWnd::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const {
    QWidget* w = GetWidget();
    if (!w) return nullptr;
    std::vector<QWidget*> items;
    for (QObject* o : w->children()) {
        QWidget* c = qobject_cast<QWidget*>(o);
        if (c && QmIsWindowWidget(c) && IsTabItem(c)) items.push_back(c);
    }
    if (items.empty()) return nullptr;
    auto it = std::find(items.begin(), items.end(), pWndCtl ? pWndCtl->GetWidget() : nullptr);
    // A control that is null or no tab stop itself starts the round: at the last item when going
    // back, otherwise at the first.
    if (it == items.end()) return FromHandle(QmHwnd(bPrevious ? items.back() : items.front()));
    size_t i = (size_t)(it - items.begin());
    // Wraps around at both ends. With 3 items, back from 0 gives (0 + 3 - 1) % 3 = 2; adding the
    // size first keeps the unsigned index from going below 0.
    i = bPrevious ? (i + items.size() - 1) % items.size() : (i + 1) % items.size();
    return FromHandle(QmHwnd(items[i]));
}

CWnd* CWnd::GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious) const {
    if (!pWndCtl) return nullptr;
    // The group runs from a control with WS_GROUP to the one before the next WS_GROUP.
    CWnd* first = pWndCtl;
    // Walks back to the start of the group. Reaching the first sibling also ends it, for a parent
    // whose first controls have no WS_GROUP.
    while (!(first->GetStyle() & WS_GROUP)) {
        CWnd* prev = first->GetWindow(GW_HWNDPREV);
        if (!prev) break;
        first = prev;
    }
    std::vector<CWnd*> group{first};
    for (CWnd* c = first->GetWindow(GW_HWNDNEXT); c && !(c->GetStyle() & WS_GROUP);
         c = c->GetWindow(GW_HWNDNEXT))
        group.push_back(c);
    // Compares CWnd pointers, which works because FromHandle gives one object per widget.
    auto it = std::find(group.begin(), group.end(), pWndCtl);
    if (it == group.end()) return nullptr;
    size_t i = (size_t)(it - group.begin());
    i = bPrevious ? (i + group.size() - 1) % group.size() : (i + 1) % group.size();
    return group[i];
}

// Styles.

DWORD CWnd::GetStyle() const {
    QWidget* w = GetWidget();
    if (!w) return 0;
    // The stored bits give the style, while visible, disabled, maximized and minimized are read
    // from the widget each time. Those can change through Qt without the property being told.
    DWORD s = w->property(QM_PROP_STYLE).toUInt();
    // A widget not made by CreateEx has no stored style, so being a child is worked out from the
    // widget itself.
    if (!w->property(QM_PROP_STYLE).isValid() && !w->isWindow()) s |= WS_CHILD;
    // Asks whether the widget itself is hidden. A child of a hidden parent still has WS_VISIBLE
    // here, although IsWindowVisible answers FALSE.
    s = w->isHidden() ? (s & ~WS_VISIBLE) : (s | WS_VISIBLE);
    s = w->isEnabled() ? (s & ~WS_DISABLED) : (s | WS_DISABLED);
    if (w->isWindow()) {
        if (w->isMaximized()) s |= WS_MAXIMIZE;
        if (w->isMinimized()) s |= WS_MINIMIZE;
    }
    return s;
}

DWORD CWnd::GetExStyle() const {
    QWidget* w = GetWidget();
    return w ? w->property(QM_PROP_EXSTYLE).toUInt() : 0;
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT) {
    QWidget* w = GetWidget();
    if (!w) return FALSE;
    DWORD old = GetStyle();
    DWORD s = (old & ~dwRemove) | dwAdd;
    if (s == old) return FALSE;
    w->setProperty(QM_PROP_STYLE, (uint)s);
    // Only bits that really changed are carried over to the widget, so an unrelated style change
    // doesn't show or enable it again.
    if ((s ^ old) & WS_DISABLED) w->setEnabled(!(s & WS_DISABLED));
    if ((s ^ old) & WS_VISIBLE) w->setVisible((s & WS_VISIBLE) != 0);
    if ((s ^ old) & (WS_HSCROLL | WS_VSCROLL)) {
        ShowScrollBar(SB_HORZ, (s & WS_HSCROLL) != 0);
        ShowScrollBar(SB_VERT, (s & WS_VSCROLL) != 0);
    }
    w->update();
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT) {
    QWidget* w = GetWidget();
    if (!w) return FALSE;
    DWORD old = GetExStyle();
    DWORD s = (old & ~dwRemove) | dwAdd;
    // Stored before DragAcceptFiles, which reads the property back and sets or clears its own bit
    // in it.
    w->setProperty(QM_PROP_EXSTYLE, (uint)s);
    if ((s ^ old) & WS_EX_ACCEPTFILES) DragAcceptFiles((s & WS_EX_ACCEPTFILES) != 0);
    return s != old;
}

// Texts.

void CWnd::SetWindowText(LPCTSTR lpszString) {
    SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpszString ? lpszString : ""));
}

int CWnd::GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const {
    if (!lpszStringBuf || nMaxCount <= 0) return 0;
    return (int)const_cast<CWnd*>(this)->SendMessage(WM_GETTEXT, (WPARAM)nMaxCount,
                                                     reinterpret_cast<LPARAM>(lpszStringBuf));
}

void CWnd::GetWindowText(CString& rString) const {
    int n = GetWindowTextLength();
    // The vector starts as zeros, so the text is empty and terminated even if nothing is copied
    // into it.
    std::vector<char> buf((size_t)n + 1);
    GetWindowText(buf.data(), n + 1);
    rString = buf.data();
}

int CWnd::GetWindowTextLength() const {
    return (int)const_cast<CWnd*>(this)->SendMessage(WM_GETTEXTLENGTH);
}

void CWnd::SetDlgItemText(int nID, LPCTSTR lpszString) {
    if (CWnd* c = GetDlgItem(nID)) c->SetWindowText(lpszString);
}

int CWnd::GetDlgItemText(int nID, CString& rString) const {
    // Emptied first, so a missing item gives an empty text and 0, not what the string held before.
    rString.Empty();
    if (CWnd* c = GetDlgItem(nID)) c->GetWindowText(rString);
    return rString.GetLength();
}

int CWnd::GetDlgItemText(int nID, LPTSTR lpStr, int nMaxCount) const {
    CWnd* c = GetDlgItem(nID);
    if (!c) {
        if (lpStr && nMaxCount > 0) *lpStr = 0;
        return 0;
    }
    return c->GetWindowText(lpStr, nMaxCount);
}

void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned) {
    char buf[32];
    // The same bits print differently: 0xFFFFFFFF is -1 when signed and 4294967295 when not.
    if (bSigned)
        std::snprintf(buf, sizeof buf, "%d", (int)nValue);
    else
        std::snprintf(buf, sizeof buf, "%u", nValue);
    SetDlgItemText(nID, buf);
}

UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const {
    CString s;
    GetDlgItemText(nID, s);
    s.Trim();
    const char* p = s.GetString();
    char* end = nullptr;
    // The conversion sets errno on overflow but doesn't clear it on success, so an older error
    // would otherwise count as this one's.
    errno = 0;
    long long v = bSigned ? std::strtoll(p, &end, 10) : (long long)std::strtoull(p, &end, 10);
    // The whole trimmed text must be a number that fits 32 bits: " 42 " gives 42, while "12a" and
    // a blank text fail. A leading minus is refused for unsigned values because strtoull would
    // accept it and wrap around.
    BOOL ok = *p && end && *end == 0 && errno == 0 && (!bSigned || (v >= INT32_MIN && v <= INT32_MAX)) &&
              (bSigned || (v >= 0 && v <= (long long)UINT32_MAX && *p != '-'));
    // The only way for the caller to tell a real 0 from a failure.
    if (lpTrans) *lpTrans = ok;
    return ok ? (UINT)v : 0;
}

// Geometry and state.

BOOL CWnd::ShowWindow(int nCmdShow) {
    QWidget* w = GetWidget();
    if (!w) return FALSE;
    // Taken before the change, as the return value is the earlier visibility and not success.
    BOOL was = !w->isHidden();
    switch (nCmdShow) {
    case SW_HIDE:
        w->hide();
        break;
    case SW_SHOWMAXIMIZED:
        // Maximizing, minimizing and restoring apply to top-level windows; a child is simply
        // shown.
        if (w->isWindow())
            w->showMaximized();
        else
            w->show();
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
        if (w->isWindow())
            w->showMinimized();
        else
            w->show();
        break;
    case SW_RESTORE:
        if (w->isWindow())
            w->showNormal();
        else
            w->show();
        break;
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE:
        w->setAttribute(Qt::WA_ShowWithoutActivating, true);
        w->show();
        // Set only around this one show, so that later ones activate the window as usual.
        w->setAttribute(Qt::WA_ShowWithoutActivating, false);
        break;
    default:
        w->show();
        break;
    }
    return was;
}

BOOL CWnd::IsWindowVisible() const {
    QWidget* w = GetWidget();
    return w && w->isVisible();
}

BOOL CWnd::EnableWindow(BOOL bEnable) {
    QWidget* w = GetWidget();
    if (!w) return FALSE;
    BOOL wasDisabled = !w->isEnabled();
    // WM_ENABLE goes out only on a real change. The return value tells whether the window was
    // disabled before.
    if (w->isEnabled() != (bEnable != 0)) {
        w->setEnabled(bEnable != 0);
        SendMessage(WM_ENABLE, bEnable ? TRUE : FALSE);
    }
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const {
    QWidget* w = GetWidget();
    return w && w->isEnabled();
}

BOOL CWnd::IsIconic() const {
    QWidget* w = GetWidget();
    return w && w->isMinimized();
}

BOOL CWnd::IsZoomed() const {
    QWidget* w = GetWidget();
    return w && w->isMaximized();
}

CWnd* CWnd::SetFocus() {
    // Read before the focus moves, since the previous holder is the return value.
    CWnd* old = GetFocus();
    if (QWidget* w = GetWidget()) w->setFocus(Qt::OtherFocusReason);
    return old;
}

CWnd* CWnd::GetFocus() {
    QWidget* f = QApplication::focusWidget();
    // The focus may be on one of Qt's inner widgets, in which case the answer is a temporary
    // wrapper and not the enclosing window.
    return f ? FromHandle(QmHwnd(f)) : nullptr;
}

CWnd* CWnd::SetActiveWindow() {
    CWnd* old = GetActiveWindow();
    if (QWidget* w = GetWidget()) w->window()->activateWindow();
    return old;
}

CWnd* CWnd::GetActiveWindow() {
    QWidget* a = QApplication::activeWindow();
    return a ? FromHandle(QmHwnd(a)) : nullptr;
}

// The offscreen platform has no stacking of windows to change.
static void Raise(QWidget* w) {
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) w->raise();
}

BOOL CWnd::SetForegroundWindow() {
    QWidget* w = GetWidget();
    if (!w) return FALSE;
    Raise(w->window());
    w->window()->activateWindow();
    return TRUE;
}

void CWnd::BringWindowToTop() {
    if (QWidget* w = GetWidget()) Raise(w);
}

// The frame's extra size of a top-level window (none under the offscreen platform).
static QSize FrameExtra(const QWidget* w) {
    // A child has no frame. For a top-level window of 800 by 600 inside a frame of 816 by 639 the
    // result is 16 by 39.
    if (!w->isWindow()) return QSize(0, 0);
    QRect fg = w->frameGeometry(), g = w->geometry();
    return QSize(fg.width() - g.width(), fg.height() - g.height());
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
    QWidget* w = GetWidget();
    if (!w) return;
    if (w->isWindow()) {
        QSize extra = FrameExtra(w);
        // Qt's move places the frame but resize sets the inner size, so the frame's extra is taken
        // off. Asking for 816 by 639 with an extra of 16 by 39 resizes to 800 by 600.
        w->move(x, y);
        w->resize(std::max(nWidth - extra.width(), 0), std::max(nHeight - extra.height(), 0));
        // Before the borders are known the size asked for is the frame's, as at creation.
        if (extra.isNull() && w->property(QM_PROP_FRAME_SIZE).isValid())
            w->setProperty(QM_PROP_FRAME_SIZE, QSize(nWidth, nHeight));
    } else {
        w->setGeometry(x, y, std::max(nWidth, 0), std::max(nHeight, 0));
    }
    CWndBridge::SendSizeMove(w);
    if (bRepaint) w->update();
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint) {
    if (lpRect)
        MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top,
                   bRepaint);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
    QWidget* w = GetWidget();
    if (!w) return FALSE;
    CRect rc;
    GetWindowRect(&rc);
    // The screen rectangle is brought into the parent's coordinates, because MoveWindow takes a
    // child's position that way. The values stand in for whatever SWP_NOMOVE and SWP_NOSIZE keep.
    if (!w->isWindow() && GetParent()) GetParent()->ScreenToClient(&rc);
    if (nFlags & SWP_NOMOVE) x = rc.left, y = rc.top;
    if (nFlags & SWP_NOSIZE) cx = rc.Width(), cy = rc.Height();
    if (!(nFlags & SWP_NOMOVE) || !(nFlags & SWP_NOSIZE)) MoveWindow(x, y, cx, cy, !(nFlags & SWP_NOREDRAW));
    if (!(nFlags & SWP_NOZORDER) && pWndInsertAfter) {
        HWND after = pWndInsertAfter->m_hWnd;
        // HWND_TOP is the null handle, so a CWnd without a window acts like wndTop here.
        if (after == HWND_TOP || after == HWND_TOPMOST)
            Raise(w);
        else if (after == HWND_BOTTOM)
            w->lower();
        else if (QWidget* a = W(after))
            w->stackUnder(a);
    }
    // Comes after the move, so the window appears in its new place.
    if (nFlags & SWP_SHOWWINDOW) ShowWindow((nFlags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (nFlags & SWP_HIDEWINDOW) ShowWindow(SW_HIDE);
    return TRUE;
}

void CWnd::GetWindowRect(LPRECT lpRect) const {
    QWidget* w = GetWidget();
    if (!lpRect) return;
    if (!w) {
        *lpRect = RECT{0, 0, 0, 0};
        return;
    }
    // A top-level window is measured with its frame, a child by its own area in screen
    // coordinates. The far edges are computed from the size because QRect::right is one less: left
    // 10 and width 100 give 110, not 109.
    QRect g = w->isWindow() ? w->frameGeometry() : QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    *lpRect = RECT{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

void CWnd::GetClientRect(LPRECT lpRect) const {
    QWidget* w = GetWidget();
    if (!lpRect) return;
    // Without a widget the empty QRect makes this a rectangle of zeros.
    QRect c = w ? QmClientRect(w) : QRect();
    *lpRect = RECT{0, 0, c.width(), c.height()};
}

void CWnd::ClientToScreen(LPPOINT lpPoint) const {
    QWidget* w = GetWidget();
    if (!w || !lpPoint) return;
    QPoint p = w->mapToGlobal(QPoint(lpPoint->x, lpPoint->y));
    lpPoint->x = p.x(), lpPoint->y = p.y();
}

void CWnd::ClientToScreen(LPRECT lpRect) const {
    if (!lpRect) return;
    // The rectangle is converted as two points: left and top lie next to each other in memory, as
    // do right and bottom.
    ClientToScreen(reinterpret_cast<LPPOINT>(&lpRect->left));
    ClientToScreen(reinterpret_cast<LPPOINT>(&lpRect->right));
}

void CWnd::ScreenToClient(LPPOINT lpPoint) const {
    QWidget* w = GetWidget();
    if (!w || !lpPoint) return;
    QPoint p = w->mapFromGlobal(QPoint(lpPoint->x, lpPoint->y));
    lpPoint->x = p.x(), lpPoint->y = p.y();
}

void CWnd::ScreenToClient(LPRECT lpRect) const {
    if (!lpRect) return;
    ScreenToClient(reinterpret_cast<LPPOINT>(&lpRect->left));
    ScreenToClient(reinterpret_cast<LPPOINT>(&lpRect->right));
}

void CWnd::MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const {
    for (UINT i = 0; i < nCount; ++i) {
        ClientToScreen(&lpPoint[i]);
        // Without a target window the points stay in screen coordinates.
        if (pwndTo) pwndTo->ScreenToClient(&lpPoint[i]);
    }
}

void CWnd::MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const {
    // Treats the rectangle as an array of two points, its top left and bottom right corners.
    MapWindowPoints(pwndTo, reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CWnd::CenterWindow(CWnd* pAlternateOwner) {
    QWidget* w = GetWidget();
    if (!w) return;
    QRect area;
    CWnd* around = pAlternateOwner ? pAlternateOwner : (w->isWindow() ? GetOwner() : GetParent());
    // An owner that is hidden or has no window is no use as a reference, so the screen is taken
    // instead.
    if (around && around->GetWidget() && around->IsWindowVisible()) {
        CRect rc;
        // A top-level window is placed in screen coordinates and a child in its parent's client
        // coordinates, so the reference area has to match.
        if (w->isWindow())
            around->GetWindowRect(&rc);
        else
            around->GetClientRect(&rc);
        area = QRect(rc.left, rc.top, rc.Width(), rc.Height());
    } else if (QScreen* s = QGuiApplication::primaryScreen()) {
        area = s->availableGeometry();
    }
    CRect me;
    GetWindowRect(&me);
    // Half of the leftover space goes on each side: an area 800 wide starting at 0 puts a window
    // 200 wide at x 300. A window larger than the area starts before its edge.
    int x = area.left() + (area.width() - me.Width()) / 2, y = area.top() + (area.height() - me.Height()) / 2;
    if (w->isWindow())
        w->move(x, y);
    else
        w->move(x, y);
}

BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const {
    QWidget* w = GetWidget();
    if (!w || !lpwndpl) return FALSE;
    lpwndpl->flags = 0;
    lpwndpl->showCmd = w->isMaximized()   ? SW_SHOWMAXIMIZED
                       : w->isMinimized() ? SW_SHOWMINIMIZED
                                          : SW_SHOWNORMAL;
    lpwndpl->ptMinPosition = POINT{-1, -1};
    lpwndpl->ptMaxPosition = POINT{-1, -1};
    // While the window is maximized or minimized this is the rectangle it will return to. Qt may
    // have none, in which case the current one is used.
    QRect n = w->isWindow() ? w->normalGeometry() : w->geometry();
    if (!n.isValid()) n = w->geometry();
    // The normal rectangle is the frame's, as GetWindowRect gives it: its top is the title bar's.
    const QSize extra = FrameExtra(w);
    const QPoint border = w->isWindow() ? w->geometry().topLeft() - w->frameGeometry().topLeft() : QPoint();
    // Moves from the inner position to the frame's: with the inside at (108, 131) and the frame at
    // (100, 100), the border of (8, 31) is subtracted.
    n.translate(-border);
    lpwndpl->rcNormalPosition =
        RECT{n.left(), n.top(), n.left() + n.width() + extra.width(), n.top() + n.height() + extra.height()};
    return TRUE;
}

BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl) {
    QWidget* w = GetWidget();
    if (!w || !lpwndpl) return FALSE;
    const RECT& r = lpwndpl->rcNormalPosition;
    // The normal rectangle is set before the state, so that a window shown maximized has it to
    // return to.
    MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    ShowWindow((int)lpwndpl->showCmd);
    return TRUE;
}

void CWnd::SetRedraw(BOOL bRedraw) {
    QWidget* w = GetWidget();
    if (!w) return;
    w->setUpdatesEnabled(bRedraw != 0);
    State().redraw = bRedraw != 0;
}

CWnd* CWnd::GetDesktopWindow() {
    // The desktop has no widget to wrap. In MapWindowPoints a null target likewise stands for
    // screen coordinates.
    return nullptr;
}

// Timers.

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer) {
    if (!m_hWnd) return 0;
    CWndState& st = State();
    // Setting an id that is already running reuses its timer and replaces the interval and
    // callback.
    QTimer*& t = st.timers[nIDEvent];
    if (!t) t = new QTimer;
    // Drops the earlier callback; otherwise both would run at each timeout.
    QObject::disconnect(t, nullptr, nullptr, nullptr);
    // An interval of 0 is raised to 1 millisecond, since a Qt timer at 0 fires on every turn of
    // the event loop.
    t->setInterval((int)std::max<UINT>(nElapse, 1));
    HWND h = m_hWnd;
    QObject::connect(t, &QTimer::timeout, [this, h, nIDEvent, lpfnTimer]() {
        // The object may have been detached or given another window since. The timer belongs to
        // the window it was set for.
        if (m_hWnd != h) return;
        if (lpfnTimer)
            lpfnTimer(h, WM_TIMER, nIDEvent, GetTickCount());
        else
            CWndBridge::Call(GetWidget(), WM_TIMER, nIDEvent, 0, false);
    });
    t->start();
    return nIDEvent;
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) {
    if (!m_pState) return FALSE;
    auto it = m_pState->timers.find(nIDEvent);
    if (it == m_pState->timers.end()) return FALSE;
    it->second->stop();
    // Deferred because a timer is often killed from its own callback. Erasing the entry lets the
    // same id be set again at once with a new timer.
    it->second->deleteLater();
    m_pState->timers.erase(it);
    return TRUE;
}

// Capture.

CWnd* CWnd::SetCapture() {
    CWnd* old = g_capture;
    if (QWidget* w = GetWidget()) {
        w->grabMouse();
        // Changed before the previous window is told, so that its handler already sees the new
        // holder through GetCapture.
        g_capture = this;
        if (old && old != this) old->SendMessage(WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(m_hWnd));
    }
    return old;
}

CWnd* CWnd::GetCapture() {
    return g_capture;
}

HWND GetCapture() {
    return g_capture ? g_capture->m_hWnd : nullptr;
}

BOOL ReleaseCapture() {
    CWnd* old = g_capture;
    // Cleared before the message goes out, so a handler that asks or calls this again finds no
    // capture.
    g_capture = nullptr;
    if (old) {
        if (QWidget* w = old->GetWidget()) w->releaseMouse();
        old->SendMessage(WM_CAPTURECHANGED, 0, 0);
    }
    return TRUE;
}

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) {
    // Without a caption the application's title is used.
    CString caption = lpszCaption ? CString(lpszCaption) : AfxGetAppTitle();
    return AfxGetUiServices()->MessageBox(this, lpszText ? lpszText : "", caption, nType);
}

// Modal loops.

int CWnd::RunModalLoop(DWORD) {
    CWndState& st = State();
    // EndModalLoop may already have run, for example while the window was being set up. The flag
    // stays set until the window is destroyed, so running the same window again also returns here.
    if (st.modalEnded) return st.modalResult;
    QEventLoop loop;
    // Remembered so that a loop started inside another for the same window puts the outer one back
    // when it ends.
    QEventLoop* outer = st.modalLoop;
    st.modalLoop = &loop;
    if (!st.modalEnded && m_hWnd) {
        QmArrowWhileAsking arrow;
        loop.exec(QEventLoop::DialogExec);
    }
    m_pState->modalLoop = outer;
    return m_pState->modalResult;
}

void CWnd::EndModalLoop(int nResult) {
    CWndState& st = State();
    // The result and flag are stored first, so ending works even before a loop has started:
    // RunModalLoop then returns the result without waiting.
    st.modalResult = nResult;
    st.modalEnded = true;
    if (st.modalLoop) st.modalLoop->exit(nResult);
}

BOOL CWnd::ContinueModal() {
    // An object without state has never ended a loop, so it answers TRUE.
    return m_pState ? !m_pState->modalEnded : TRUE;
}

CWnd* CWnd::ChildWindowFromPoint(POINT point) const {
    QWidget* w = GetWidget();
    if (!w) return nullptr;
    // Finds the innermost widget, which may be one of Qt's helpers, and then climbs to the window
    // holding it. Where no child is hit, the window itself is the answer.
    QWidget* c = w->childAt(point.x, point.y);
    while (c && !QmIsWindowWidget(c)) c = c->parentWidget();
    return FromHandle(QmHwnd(c ? c : w));
}

CWnd* CWnd::WindowFromPoint(POINT point) {
    QWidget* c = QApplication::widgetAt(point.x, point.y);
    while (c && !QmIsWindowWidget(c)) c = c->parentWidget();
    return c ? FromHandle(QmHwnd(c)) : nullptr;
}

// Default handlers.

int CWnd::OnCreate(LPCREATESTRUCT) {
    // The handlers from here on give derived classes a base version to call. Each repeats the
    // current message through Default, ignoring its arguments. Here that yields 0, which lets
    // CreateEx go on.
    return (int)Default();
}
void CWnd::OnDestroy() {
    Default();
}
void CWnd::OnNcDestroy() {
    Default();
}
void CWnd::OnClose() {
    // The default for WM_CLOSE destroys the window, so an override that wants to keep it open must
    // not call this.
    Default();
}
void CWnd::OnPaint() {
    Default();
}
BOOL CWnd::OnEraseBkgnd(CDC*) {
    // Fills the client area with the background colour and returns non-zero, meaning that the
    // erasing is done.
    return (BOOL)Default();
}
void CWnd::OnSize(UINT, int, int) {
    Default();
}
void CWnd::OnMove(int, int) {
    Default();
}
void CWnd::OnShowWindow(BOOL, UINT) {
    Default();
}
void CWnd::OnEnable(BOOL) {
    Default();
}
void CWnd::OnActivate(UINT, CWnd*, BOOL) {
    Default();
}
void CWnd::OnSetFocus(CWnd*) {
    Default();
}
void CWnd::OnKillFocus(CWnd*) {
    Default();
}
void CWnd::OnTimer(UINT_PTR) {
    Default();
}
void CWnd::OnKeyDown(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnKeyUp(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnChar(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnSysKeyDown(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnSysChar(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnMouseMove(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonDblClk(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonDblClk(UINT, CPoint) {
    Default();
}
void CWnd::OnMButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnMButtonUp(UINT, CPoint) {
    Default();
}
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) {
    return (BOOL)Default();
}
void CWnd::OnMouseHover(UINT, CPoint) {
    Default();
}
void CWnd::OnMouseLeave() {
    Default();
}
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) {
    // Gives the parent's answer if it has one, otherwise MA_ACTIVATE.
    return (int)Default();
}
void CWnd::OnCaptureChanged(CWnd*) {
    Default();
}
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) {
    return (BOOL)Default();
}
void CWnd::OnContextMenu(CWnd*, CPoint) {
    Default();
}
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) {
    Default();
}
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) {
    Default();
}
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT) {
    Default();
}
void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT) {
    Default();
}
void CWnd::OnSysColorChange() {
    Default();
}
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) {
    Default();
}
void CWnd::OnDropFiles(HDROP) {
    Default();
}
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) {
    Default();
}

const AFX_MSGMAP* CWnd::GetMessageMap() const {
    return GetThisMessageMap();
}
const AFX_MSGMAP* CWnd::GetThisMessageMap() {
    // CWnd has no entries of its own, just the terminator, so a lookup that gets this far goes on
    // to CCmdTarget's map.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {&CCmdTarget::GetThisMessageMap, &entries[0]};
    return &map;
}

// The functions of the window manager.

LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // These free functions find the object for the handle and call its method of the same name. A
    // handle that is no longer live gives 0, FALSE or null.
    CWnd* w = CWnd::FromHandle(hWnd);
    return w ? w->SendMessage(message, wParam, lParam) : 0;
}
BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* w = CWnd::FromHandle(hWnd);
    return w ? w->PostMessage(message, wParam, lParam) : FALSE;
}
BOOL IsWindow(HWND hWnd) {
    // True only for a widget that has been registered and not yet destroyed.
    return W(hWnd) != nullptr;
}
BOOL IsWindowVisible(HWND hWnd) {
    CWnd* w = CWnd::FromHandle(hWnd);
    return w && w->IsWindowVisible();
}
BOOL IsWindowEnabled(HWND hWnd) {
    CWnd* w = CWnd::FromHandle(hWnd);
    return w && w->IsWindowEnabled();
}
BOOL EnableWindow(HWND hWnd, BOOL bEnable) {
    CWnd* w = CWnd::FromHandle(hWnd);
    return w ? w->EnableWindow(bEnable) : FALSE;
}
BOOL ShowWindow(HWND hWnd, int nCmdShow) {
    CWnd* w = CWnd::FromHandle(hWnd);
    return w ? w->ShowWindow(nCmdShow) : FALSE;
}
BOOL DestroyWindow(HWND hWnd) {
    CWnd* w = CWnd::FromHandle(hWnd);
    return w ? w->DestroyWindow() : FALSE;
}
HWND GetParent(HWND hWnd) {
    CWnd* w = CWnd::FromHandle(hWnd);
    return w ? w->GetParent()->GetSafeHwnd() : nullptr;
}
HWND GetDlgItem(HWND hDlg, int nID) {
    CWnd* w = CWnd::FromHandle(hDlg);
    return w ? w->GetDlgItem(nID)->GetSafeHwnd() : nullptr;
}
int GetDlgCtrlID(HWND hWnd) {
    CWnd* w = CWnd::FromHandle(hWnd);
    return w ? w->GetDlgCtrlID() : 0;
}
HWND GetFocus() {
    return CWnd::GetFocus()->GetSafeHwnd();
}
HWND SetFocus(HWND hWnd) {
    CWnd* w = CWnd::FromHandle(hWnd);
    return w ? w->SetFocus()->GetSafeHwnd() : nullptr;
}
HWND GetActiveWindow() {
    return CWnd::GetActiveWindow()->GetSafeHwnd();
}
BOOL GetClientRect(HWND hWnd, LPRECT lpRect) {
    CWnd* w = CWnd::FromHandle(hWnd);
    if (!w) return FALSE;
    w->GetClientRect(lpRect);
    return TRUE;
}
BOOL GetWindowRect(HWND hWnd, LPRECT lpRect) {
    CWnd* w = CWnd::FromHandle(hWnd);
    if (!w) return FALSE;
    w->GetWindowRect(lpRect);
    return TRUE;
}
BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint) {
    CWnd* w = CWnd::FromHandle(hWnd);
    if (!w) return FALSE;
    w->ClientToScreen(lpPoint);
    return TRUE;
}
BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint) {
    CWnd* w = CWnd::FromHandle(hWnd);
    if (!w) return FALSE;
    w->ScreenToClient(lpPoint);
    return TRUE;
}
BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase) {
    CWnd* w = CWnd::FromHandle(hWnd);
    if (!w) return FALSE;
    w->InvalidateRect(lpRect, bErase);
    return TRUE;
}
BOOL UpdateWindow(HWND hWnd) {
    CWnd* w = CWnd::FromHandle(hWnd);
    if (!w) return FALSE;
    w->UpdateWindow();
    return TRUE;
}
int GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount) {
    CWnd* w = CWnd::FromHandle(hWnd);
    return w ? w->GetWindowText(lpString, nMaxCount) : 0;
}
BOOL SetWindowTextA(HWND hWnd, LPCSTR lpString) {
    CWnd* w = CWnd::FromHandle(hWnd);
    if (!w) return FALSE;
    w->SetWindowText(lpString);
    return TRUE;
}
BOOL GetCursorPos(LPPOINT lpPoint) {
    if (!lpPoint) return FALSE;
    QPoint p = QCursor::pos();
    lpPoint->x = p.x(), lpPoint->y = p.y();
    return TRUE;
}

SHORT GetKeyState(int nVirtKey) {
    // Qt reports modifiers and mouse buttons only, so other keys fall to the default branch and
    // read as up.
    const Qt::KeyboardModifiers m = QGuiApplication::keyboardModifiers();
    const Qt::MouseButtons b = QGuiApplication::mouseButtons();
    bool down = false;
    switch (nVirtKey) {
    case VK_SHIFT:
        down = m & Qt::ShiftModifier;
        break;
    case VK_CONTROL:
    case VK_LCONTROL: // the toolkit does not tell the two keys apart
    case VK_RCONTROL:
        down = m & Qt::ControlModifier;
        break;
    case VK_MENU:
        down = m & Qt::AltModifier;
        break;
    case VK_LBUTTON:
        down = b & Qt::LeftButton;
        break;
    case VK_RBUTTON:
        down = b & Qt::RightButton;
        break;
    case VK_MBUTTON:
        down = b & Qt::MiddleButton;
        break;
    default:
        break;
    }
    // Only the high bit is used. As a SHORT it is negative, so callers may test for less than 0 as
    // well as for the bit; the toggle bit is not set.
    return down ? (SHORT)0x8000 : 0;
}
SHORT GetAsyncKeyState(int vKey) {
    return GetKeyState(vKey);
}
DWORD GetMessagePos() {
    QPoint p = QCursor::pos();
    // Each coordinate is cut to a signed 16-bit word, x in the low one. On a screen left of the
    // main one, x -5 is stored as 0xFFFB and must be read back as signed.
    return (DWORD)MAKELONG((WORD)(short)p.x(), (WORD)(short)p.y());
}
LONG GetMessageTime() {
    return (LONG)GetTickCount();
}
BOOL MessageBeep(UINT) {
    QApplication::beep();
    return TRUE;
}
void AfxPumpMessages() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Deletions put off with deleteLater are asked for by name, so that widgets from DestroyWindow
    // really go here. The second round below handles the events their deletion caused.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    // A scroll bar has no text. WS_CHILD is added by CWnd::Create, so a live parent is needed.
    return CWnd::Create(WC_SCROLLBAR, nullptr, dwStyle, rect, pParentWnd, nID);
}

void CWnd::DragAcceptFiles(BOOL bAccept) {
    if (QWidget* w = GetWidget()) {
        w->setAcceptDrops(bAccept != 0);
        // Keeps the style bit in step with the widget, so GetExStyle gives the same answer whether
        // dropping was turned on here or through ModifyStyleEx.
        w->setProperty(QM_PROP_EXSTYLE, (uint)(bAccept ? (GetExStyle() | WS_EX_ACCEPTFILES)
                                                       : (GetExStyle() & ~WS_EX_ACCEPTFILES)));
    }
}

namespace {

// The update state of a dialog control: enabled, checked, its text.
class CControlCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override {
        CCmdUI::Enable(bOn);
        // Needs m_pOther, which UpdateDialogControls sets before DoUpdate runs.
        m_pOther->EnableWindow(bOn);
    }
    void SetCheck(int nCheck) override {
        // Any non-zero value counts as checked, and a control that is no button ignores the call.
        if (auto* b = qobject_cast<QAbstractButton*>(m_pOther->GetWidget())) b->setChecked(nCheck != 0);
    }
    void SetText(LPCTSTR lpszText) override { m_pOther->SetWindowText(lpszText); }
};

} // namespace

void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
    // Visits direct child windows only; controls inside a nested window are left to that window.
    for (CWnd* c = GetWindow(GW_CHILD); c; c = c->GetWindow(GW_HWNDNEXT)) {
        const int id = c->GetDlgCtrlID();
        // Controls without a usable id have no command to ask about. 0xFFFF is the usual id of
        // static labels, which many controls can share.
        if (id <= 0 || id == 0xFFFF) continue;
        // A fresh state for each control, so nothing one handler set carries over to the next.
        CControlCmdUI state;
        state.m_nID = (UINT)id;
        state.m_pOther = c;
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}
