// Private to the window layer: the per-window state that needs Qt types, the widget classes of
// plain windows, and the bridge from Qt events to window messages.
#pragma once
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include "platform/afxwin/Wnd.h"

#include <map>

class QScrollBar;
class QTimer;
class QEventLoop;

// Widget properties that carry the window's identity.
#define QM_PROP_ID "qmId"
#define QM_PROP_STYLE "qmStyle"
#define QM_PROP_EXSTYLE "qmExStyle"
#define QM_PROP_FONT "qmFont"
#define QM_PROP_CLASS "qmClass"
#define QM_PROP_OWNER "qmOwner"
// The frame size a top-level window was created with, until its borders are known.
#define QM_PROP_FRAME_SIZE "qmFrameSize"

// A Qt rectangle as a RECT (right and bottom outside).
inline RECT QmRectOf(const QRect& r) {
    return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// While a person answers a box, a dialog or a menu the pointer is an arrow, even under the
// wait cursor.
class QmArrowWhileAsking {
public:
    QmArrowWhileAsking() : m_on(QGuiApplication::overrideCursor() != nullptr) {
        if (m_on) QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~QmArrowWhileAsking() {
        if (m_on) QGuiApplication::restoreOverrideCursor();
    }
    QmArrowWhileAsking(const QmArrowWhileAsking&) = delete;
    QmArrowWhileAsking& operator=(const QmArrowWhileAsking&) = delete;

private:
    bool m_on;
};

struct CWndState {
    explicit CWndState(CWnd* wnd) : pWnd(wnd) {}
    ~CWndState();

    CWnd* pWnd;
    // The client area's image and what of it needs a WM_PAINT.
    HBITMAP surface = nullptr;
    QSize surfaceSize;
    QRegion invalid;
    BOOL erase = TRUE;
    QRegion paintRegion;
    int paintDepth = 0;
    // Timers by id.
    std::map<UINT_PTR, QTimer*> timers;
    // Own scroll bars.
    QScrollBar* bars[2] = {nullptr, nullptr};
    SCROLLINFO info[2] = {{sizeof(SCROLLINFO), 0, 0, 100, 0, 0, 0}, {sizeof(SCROLLINFO), 0, 0, 100, 0, 0, 0}};
    bool barShown[2] = {false, false};
    // The last size and position told by WM_SIZE / WM_MOVE.
    QSize lastSize{-1, -1};
    QPoint lastPos{INT32_MIN, INT32_MIN};
    // RunModalLoop.
    QEventLoop* modalLoop = nullptr;
    int modalResult = -1;
    bool modalEnded = false;
    // TrackMouseEvent requests.
    DWORD trackFlags = 0;
    UINT hoverTime = 0;
    QTimer* hoverTimer = nullptr;
    bool redraw = true;
    // The one context on the surface that every GetDC / BeginPaint shares (nested ones save and
    // restore its state).
    HDC sharedDC = nullptr;
    HGDIOBJ sharedOld = nullptr;
    int sharedRefs = 0;
    // A control drawn on through a client context shows that drawing over its own painting.
    bool clientDrawn = false;
};

// Where a window class's widget comes from: the controls register theirs.
typedef QWidget* (*QM_WIDGET_FACTORY)(const CREATESTRUCT& cs, QWidget* parent);
void QmRegisterWidgetClass(const char* className, QM_WIDGET_FACTORY factory);
QWidget* QmCreateWidgetForClass(const CREATESTRUCT& cs, QWidget* parent);
// A plain window's widget (no control class): paints through WM_PAINT.
QWidget* QmCreatePlainWindowWidget(const CREATESTRUCT& cs, QWidget* parent);

// The widget's client area (without own scroll bars), in widget coordinates.
QRect QmClientRect(const QWidget* w);

// Entry points of the event bridge, for the widget classes of the layer.
class CWndBridge {
public:
    // TRUE when the event was taken by a handler and Qt's own processing must not run.
    static bool Event(QWidget* w, QEvent* e);
    // Paints a plain window: WM_PAINT into the surface where it is invalid, then the copy.
    static void Paint(QWidget* w, const QRegion& region);
    // Delivers a message to the window of a widget (the permanent object, else the default).
    static LRESULT Call(QWidget* w, UINT message, WPARAM wParam, LPARAM lParam, bool fromQt,
                        bool* defaulted = nullptr);
    // A notification of a control to its parent (WM_COMMAND with the code).
    static void NotifyParent(QWidget* control, UINT code);
    // WM_NOTIFY to the parent; gives the handler's result.
    static LRESULT NotifyParentNotify(QWidget* control, NMHDR* hdr);
    static void EnsureAppFilter();
    static void Register(QWidget* w);
    static void SendSizeMove(QWidget* w);
};

// A widget class with the bridge in front of Qt's event handling.
template <class Base> class QmBridged : public Base {
public:
    using Base::Base;

protected:
    bool event(QEvent* e) override {
        if (CWndBridge::Event(this, e)) return true;
        return Base::event(e);
    }
};

// The widget of dialogs and property sheets: Enter, Esc and closing go through the messages,
// because Qt's own handling would end the run behind the window's back.
class QmDialogWidget : public QmBridged<QDialog> {
public:
    using QmBridged<QDialog>::QmBridged;

protected:
    void reject() override {}
    void accept() override {}
    void done(int) override {}
};

// Posted window messages.
class QmPostedMessage : public QEvent {
public:
    static QEvent::Type EventType();
    QmPostedMessage(UINT m, WPARAM w, LPARAM l) : QEvent(EventType()), message(m), wParam(w), lParam(l) {}
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Makes sure a QApplication exists (tests and programs normally create it first).
void AfxEnsureQtApplication();

// Qt font of a LOGFONT (face names mapped as the drawing layer maps them).
class QFont;
QFont QmFontFromLogFont(const LOGFONTA& lf);
// The widget font of a window's font handle.
void QmApplyFont(QWidget* w, HFONT hFont);

// Widgets whose window text is not their title (controls) give and take it through this.
class QmTextWidget {
public:
    virtual ~QmTextWidget() = default;
    virtual QString qmText() const = 0;
    virtual void qmSetText(const QString& text) = 0;
};
// Widgets that finish their set-up once placed among their siblings (a spin button's buddy).
class QmCreateHook {
public:
    virtual ~QmCreateHook() = default;
    virtual void qmAfterCreate() = 0;
};
void QmAfterCreate(QWidget* w);

QString QmGetWidgetText(const QWidget* w);
void QmSetWidgetText(QWidget* w, const QString& text);
// Windows text with "&" mnemonics as a label shows it ("&&" is one "&").
QString QmStripMnemonic(const QString& text);
// The HWND of a widget, registered so that later lookups can tell it is alive.
HWND QmHwnd(QWidget* w);
// True for a widget made by the layer as a window (not a Qt part of one).
bool QmIsWindowWidget(const QWidget* w);

// Internal services of the layer's parts.
CWnd* AfxGetCaretOwner();
void AfxRestoreClassCursor(CWnd* pWnd);
BOOL AfxImeDefWindowProc(CWnd* pWnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
// Virtual key of a Qt key (0 when none).
UINT QmVirtualKey(int qtKey, Qt::KeyboardModifiers mods);
// Lays out the own scroll bars of a plain window.
void QmLayoutScrollBars(QWidget* w);
// The PreTranslateMessage chain of a key message: its window up to the top-level, the main
// window for modeless windows, then the application.
BOOL AfxPreTranslateMessage(MSG* pMsg);

// Hooks of the frame's menu, accelerators and bars (the bar and menu parts of the layer).
class CFrameWnd;
BOOL AfxFrameLoadMenuAndAccelerators(CFrameWnd* pFrame, UINT nIDResource);
BOOL AfxFrameTranslateAccelerator(CFrameWnd* pFrame, MSG* pMsg);
void AfxFrameSetMessageText(CFrameWnd* pFrame, LPCTSTR lpszText);
void AfxFrameIdleUpdate(CFrameWnd* pFrame);
// Sets a top-level window's icon.
void QmSetWindowIcon(CWnd* pWnd, HICON hIcon);
// The widget whose WM_SETCURSOR is being handled (where SetCursor applies).
QWidget* AfxGetCursorWidget();
void AfxSetCursorWidget(QWidget* w);

// Owner-drawn menu items reach the menu object attached to their menu.
BOOL AfxMenuOwnerDraw(UINT message, LPARAM lParam, LRESULT* pResult);
// Has the target draw one owner-drawn item into a bitmap of the rectangle's size (the record's
// context and rectangle are filled in) and paints it.
class QPainter;
void QmDrawItemVia(CWnd* pTarget, DRAWITEMSTRUCT dis, HFONT hFont, QPainter* painter, const QRect& rect);
