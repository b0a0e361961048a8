// Plain windows: their widget, the off-screen surface, painting contexts, invalidation, the
// caret, own scroll bars, fonts, texts and system colours.
#include <QApplication>
#include <QFont>
#include <QInputMethodEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

#include "platform/afxwin/AnsiText.h"
#include "platform/afxwin/ControlWidgets.h"
#include "platform/afxwin/WndState.h"
#include "platform/gdi/FixedDevice.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiApi.h"
#include "platform/ime/Imm.h"

#include <unordered_map>

namespace {

// The widget behind a window whose class has no control factory. The qmPlain property it sets is
// what the rest of the code tests to decide whether a window keeps an invalid region, gets
// WM_PAINT and uses up its input events.
class QmPlainWidget : public QmBridged<QWidget> {
public:
    QmPlainWidget(QWidget* parent, Qt::WindowFlags f) : QmBridged<QWidget>(parent, f) {
        setProperty("qmPlain", true);
        // Qt then does not clear the background before a paint, which spares flicker, since Paint
        // copies the finished surface over the area.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_InputMethodEnabled, false); // until the window opens its input method
        // Without tracking Qt reports moves only while a button is held, and WM_MOUSEMOVE would be
        // missing for the rest.
        setMouseTracking(true);
        // Neither clicks nor Tab give it the focus by themselves; QmCreatePlainWindowWidget allows
        // Tab for children with WS_TABSTOP.
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent* e) override { CWndBridge::Paint(this, e->region()); }
    void resizeEvent(QResizeEvent*) override { QmLayoutScrollBars(this); }
    void inputMethodEvent(QInputMethodEvent* e) override {
        ImmHandleInputMethodEvent(reinterpret_cast<HWND>(this), e);
        e->accept();
    }
    QVariant inputMethodQuery(Qt::InputMethodQuery q) const override {
        return ImmQuery(reinterpret_cast<HWND>(const_cast<QmPlainWidget*>(this)), (int)q);
    }
};

// A static inside a function is built on first use, so a class can be registered before the other
// statics of the program are set up.
std::unordered_map<std::string, QM_WIDGET_FACTORY>& Factories() {
    static std::unordered_map<std::string, QM_WIDGET_FACTORY> m;
    return m;
}

// Makes class names compare without regard to case, for storing and for finding alike. Null
// becomes an empty name, and the cast to unsigned char is needed because tolower is undefined for
// negative values.
std::string Lower(const char* s) {
    std::string r(s ? s : "");
    for (char& c : r) c = (char)std::tolower((unsigned char)c);
    return r;
}

// The one caret of the thread.
struct Caret {
    CWnd* owner = nullptr;
    QSize size;
    QPoint pos;
    // Counts the hides in force; the caret is drawn only at zero. It starts at 1, so a new caret
    // stays hidden until ShowCaret.
    int hideCount = 1;
    bool blinkOn = true;
    QTimer* timer = nullptr;
    QRect rect() const { return QRect(pos, size); }
    // Only asks for a repaint of the caret's rectangle. Paint then copies the surface there and
    // adds the caret if it is due.
    void refresh() {
        if (owner && owner->GetWidget()) owner->GetWidget()->update(rect());
    }
} g_caret;

} // namespace

void QmRegisterWidgetClass(const char* className, QM_WIDGET_FACTORY factory) {
    Factories()[Lower(className)] = factory;
}

Qt::WindowFlags QmTopLevelFlags(DWORD style, DWORD exStyle) {
    Qt::WindowFlags f = (exStyle & WS_EX_TOOLWINDOW) ? Qt::Tool : Qt::Window;
    // WS_CAPTION consists of two bits, so the whole mask is compared: a window with WS_BORDER
    // alone still counts as having no caption and gets no frame.
    if ((style & WS_CAPTION) != WS_CAPTION) f |= Qt::FramelessWindowHint;
    if (exStyle & WS_EX_TOPMOST) f |= Qt::WindowStaysOnTopHint;
    return f;
}

QWidget* QmCreatePlainWindowWidget(const CREATESTRUCT& cs, QWidget* parent) {
    const bool child = (cs.style & WS_CHILD) != 0;
    auto* w = new QmPlainWidget(parent, child ? Qt::Widget : QmTopLevelFlags((DWORD)cs.style, cs.dwExStyle));
    if (child && (cs.style & WS_TABSTOP)) w->setFocusPolicy(Qt::TabFocus);
    return w;
}

// The control classes are registered before the lookup; a name without a factory falls back to a
// plain window. A factory registered later under the same name replaces the earlier one.
QWidget* QmCreateWidgetForClass(const CREATESTRUCT& cs, QWidget* parent) {
    QmRegisterControlClasses();
    auto it = Factories().find(Lower(cs.lpszClass));
    QWidget* w = it != Factories().end() ? it->second(cs, parent) : QmCreatePlainWindowWidget(cs, parent);
    if (w && (cs.style & (WS_HSCROLL | WS_VSCROLL)) && w->property("qmPlain").toBool()) {
        // The bars come with the window's state once it is attached (see ShowScrollBar).
        w->setProperty("qmWantBars", (uint)(cs.style & (WS_HSCROLL | WS_VSCROLL)));
    }
    return w;
}

// The widget's area less the bars shown inside it: with a 16 pixel vertical bar, 200 by 100
// becomes 184 by 100. Surface size, WM_SIZE, invalidation and the placing of the bars rest on this
// one result. A width or height that would fall below zero is set to zero.
QRect QmClientRect(const QWidget* w) {
    QRect r = w->rect();
    CWnd* p = CWnd::FromHandlePermanent(reinterpret_cast<HWND>(const_cast<QWidget*>(w)));
    // Plain windows, and other windows once they show bars of their own (a child dialog).
    if (!p || (!w->property("qmPlain").toBool() && !w->property("qmWantBars").toUInt())) return r;
    CWndState& st = p->State();
    const int ext = w->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (st.barShown[SB_VERT]) r.setRight(r.right() - ext);
    if (st.barShown[SB_HORZ]) r.setBottom(r.bottom() - ext);
    if (r.width() < 0) r.setWidth(0);
    if (r.height() < 0) r.setHeight(0);
    return r;
}

// Surface and painting.

static HBITMAP EnsureSurface(CWndState& st, QSize size) {
    size = size.expandedTo(QSize(1, 1));
    if (st.surface && st.surfaceSize == size) return st.surface;
    // The bitmap is selected into a context that is still in use, and deleting it now would pull
    // it from under that context.
    if (st.sharedRefs > 0) return st.surface; // resized while a context is out: keep the old one
    if (st.surface) DeleteObject(st.surface);
    st.surface = CreateBitmap(size.width(), size.height(), 1, 32, nullptr);
    st.surfaceSize = size;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, st.surface);
    PatBlt(dc, 0, 0, size.width(), size.height(), WHITENESS);
    // The bitmap has to leave this temporary context, because it is selected into the shared one
    // next.
    SelectObject(dc, old);
    DeleteDC(dc);
    return st.surface;
}

// The contexts of a window share a single device context, counted in sharedRefs. BeginPaint takes
// the count from 0 to 1 and creates it; a GetDC inside WM_PAINT takes it to 2 and saves the
// settings instead. Releases must come in reverse order, as each nested one restores the latest
// saved state.
static HDC AcquireSurfaceDC(CWnd* pWnd) {
    QWidget* w = pWnd->GetWidget();
    if (!w) return nullptr;
    CWndState& st = pWnd->State();
    EnsureSurface(st, QmClientRect(w).size());
    if (st.sharedRefs++ > 0) {
        SaveDC(st.sharedDC);
        // A nested context starts without the clip of the paint around it and can draw on the
        // whole surface.
        SelectClipRgn(st.sharedDC, nullptr);
        return st.sharedDC;
    }
    st.sharedDC = CreateCompatibleDC(nullptr);
    st.sharedOld = SelectObject(st.sharedDC, st.surface);
    return st.sharedDC;
}

static void ReleaseSurfaceDC(CWnd* pWnd, HDC hdc) {
    if (!pWnd->m_hWnd && !hdc) return;
    CWndState& st = pWnd->State();
    // A handle that is not this window's shared context, or one too many releases, is ignored, so
    // the count stays in balance.
    if (!hdc || hdc != st.sharedDC || st.sharedRefs <= 0) return;
    if (--st.sharedRefs > 0) {
        RestoreDC(hdc, -1);
        return;
    }
    // Takes the surface out of the context before that is deleted; the bitmap outlives it and
    // keeps the picture for later paints.
    SelectObject(hdc, st.sharedOld);
    DeleteDC(hdc);
    st.sharedDC = nullptr;
    st.sharedOld = nullptr;
}

// Brings the surface up to date through WM_PAINT where the program has invalidated it, then copies
// the surface to the screen. An area that was merely uncovered is not invalid and is copied
// without bothering the window.
void CWndBridge::Paint(QWidget* w, const QRegion& region) {
    CWnd* p = CWnd::FromHandlePermanent(reinterpret_cast<HWND>(w));
    QPainter painter(w);
    if (!p) {
        painter.fillRect(w->rect(), w->palette().window());
        return;
    }
    const QRect client = QmClientRect(w);
    {
        CWndState& st = p->State();
        EnsureSurface(st, client.size());
        // Of the invalid area only the part Qt asks for now is painted; the remainder stays
        // invalid for a later paint. The depth count keeps a repaint from within WM_PAINT from
        // sending the message again.
        QRegion need = st.invalid & region & QRegion(client);
        if (!need.isEmpty() && st.paintDepth == 0) {
            st.paintRegion = need;
            // Taken off before the message is sent, so that what the handler itself invalidates
            // stays recorded for the next paint.
            st.invalid -= need;
            ++st.paintDepth;
            Call(w, WM_PAINT, 0, 0, false);
            // The handler may have destroyed the window together with its state; for the same
            // reason the state is fetched afresh in the next lines.
            if (!p->m_hWnd) return;
            --p->State().paintDepth;
            p->State().paintRegion = QRegion();
        }
    }
    CWndState& st = p->State();
    const QRegion shown = region & QRegion(client);
    painter.setClipRegion(shown);
    // Only the parts asked for are copied: after an edit that is a small part of the window.
    if (const QImage* img = GetBitmapImage(st.surface))
        for (const QRect& r : shown) painter.drawImage(r.topLeft(), *img, r.translated(-client.topLeft()));
    if (g_caret.owner == p && g_caret.hideCount <= 0 && g_caret.blinkOn) {
        // Difference with white inverts the pixels, so the caret shows on light and dark ground.
        // It is drawn on the screen and not on the surface, and copying the surface again is
        // enough to remove it.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.fillRect(g_caret.rect(), Qt::white);
    }
}

// Hands out the shared context clipped to the region Paint has set aside. Called outside a paint,
// it finds that region empty and takes the whole client area. Each successful call needs its
// EndPaint, or the surface stays locked at its old size.
HDC CWnd::BeginPaint(LPPAINTSTRUCT lpPaint) {
    if (!lpPaint) return nullptr;
    *lpPaint = PAINTSTRUCT{};
    QWidget* w = GetWidget();
    if (!w) return nullptr;
    HDC hdc = AcquireSurfaceDC(this);
    CWndState& st = State();
    QRegion r = st.paintRegion.isEmpty() ? QRegion(QmClientRect(w)) : st.paintRegion;
    HRGN clip = CreateRectRgn(0, 0, 0, 0);
    for (const QRect& q : r) {
        // A QRect's right edge is its last pixel, while GDI wants the one past it, hence left plus
        // width: a rectangle at 10 that is 5 wide ends at 15.
        HRGN part = CreateRectRgn(q.left(), q.top(), q.left() + q.width(), q.top() + q.height());
        CombineRgn(clip, clip, part, RGN_OR);
        DeleteObject(part);
    }
    SelectClipRgn(hdc, clip);
    DeleteObject(clip);
    QRect b = r.boundingRect();
    lpPaint->hdc = hdc;
    lpPaint->rcPaint = RECT{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
    lpPaint->fErase = FALSE;
    if (st.erase) {
        // Reset before the message, so that an erase requested by the handler counts for the next
        // paint. If the handler returns 0, fErase tells the painter that the background is still
        // to be drawn.
        st.erase = FALSE;
        if (!SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc))) lpPaint->fErase = TRUE;
    }
    return hdc;
}

void CWnd::EndPaint(LPPAINTSTRUCT lpPaint) {
    if (!lpPaint || !lpPaint->hdc) return;
    ReleaseSurfaceDC(this, lpPaint->hdc);
    // Cleared so that a second EndPaint on the same structure does nothing.
    lpPaint->hdc = nullptr;
}

// The caller must give the result back to ReleaseDC, which deletes the object and lowers the count
// on the shared context.
CDC* CWnd::GetDC() {
    HDC hdc = AcquireSurfaceDC(this);
    if (!hdc) return nullptr;
    CDC* dc = new CDC;
    dc->Attach(hdc);
    return dc;
}

CDC* CWnd::GetWindowDC() {
    return GetDC();
}

int CWnd::ReleaseDC(CDC* pDC) {
    if (!pDC) return 0;
    // Detached first, so that deleting the wrapper leaves the shared device context alone;
    // ReleaseSurfaceDC decides when that goes.
    HDC hdc = pDC->Detach();
    delete pDC;
    // Notes that something was drawn on the surface of a window that is not plain.
    if (QWidget* q = GetWidget(); q && !q->property("qmPlain").toBool()) State().clientDrawn = true;
    ReleaseSurfaceDC(this, hdc);
    // Drawing has reached only the surface so far. The update gets it to the screen, and since
    // nothing is marked invalid a plain window receives no WM_PAINT for it.
    if (QWidget* w = GetWidget()) w->update();
    return 1;
}

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->m_hWnd : nullptr) {
    if (pWnd) Attach(pWnd->BeginPaint(&m_ps));
}

// The window is looked up by its handle, because it may have been destroyed while it was painting.
CPaintDC::~CPaintDC() {
    Detach();
    if (CWnd* w = CWnd::FromHandlePermanent(m_hWnd)) w->EndPaint(&m_ps);
}

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->m_hWnd : nullptr) {
    if (pWnd) Attach(AcquireSurfaceDC(pWnd));
}

CClientDC::~CClientDC() {
    HDC hdc = Detach();
    if (CWnd* w = m_hWnd ? CWnd::FromHandle(m_hWnd) : nullptr) {
        if (QWidget* q = w->GetWidget(); q && !q->property("qmPlain").toBool()) w->State().clientDrawn = true;
        ReleaseSurfaceDC(w, hdc);
        if (QWidget* q = w->GetWidget()) q->update();
    } else if (hdc) {
        ::DeleteDC(hdc);
    }
}

void CWnd::Invalidate(BOOL bErase) {
    InvalidateRect(nullptr, bErase);
}

// For a plain window the area joins the invalid region that Paint consults; other widgets are just
// asked to repaint. A null rectangle stands for the whole client area.
void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase) {
    QWidget* w = GetWidget();
    if (!w) return;
    QRect r =
        lpRect ? QRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top)
               : QmClientRect(w);
    if (w->property("qmPlain").toBool()) {
        CWndState& st = State();
        st.invalid += r;
        // An erase request stays until the next BeginPaint; a later call without bErase does not
        // take it back.
        if (bErase) st.erase = TRUE;
    }
    w->update(r);
}

// Takes the area off the invalid region only. A repaint Qt has already scheduled still comes, but
// copies the surface there without WM_PAINT.
void CWnd::ValidateRect(LPCRECT lpRect) {
    if (!GetWidget() || !m_pState) return;
    if (lpRect)
        m_pState->invalid -=
            QRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top);
    else
        m_pState->invalid = QRegion();
}

// Gives the rectangle around the invalid region and returns FALSE when there is none, in which
// case the rectangle is all zeros.
BOOL CWnd::GetUpdateRect(LPRECT lpRect, BOOL) {
    QRect b = m_pState ? m_pState->invalid.boundingRect() : QRect();
    if (lpRect) *lpRect = RECT{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
    return !b.isEmpty();
}

// Repaints at once instead of waiting for the event loop, so WM_PAINT has been handled on return
// if something was invalid. A hidden window keeps its invalid region for later.
void CWnd::UpdateWindow() {
    QWidget* w = GetWidget();
    if (!w || !w->isVisible()) return;
    // A plain window paints what is invalid now (with whatever else Qt has pending), not the
    // whole window.
    if (w->property("qmPlain").toBool() && m_pState) {
        const QRegion need = m_pState->invalid & QRegion(QmClientRect(w));
        if (!need.isEmpty()) {
            w->repaint(need);
            return;
        }
    }
    w->repaint();
}

BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, CRgn*, UINT flags) {
    if (!GetWidget()) return FALSE;
    if (flags & RDW_INVALIDATE) InvalidateRect(lpRectUpdate, (flags & RDW_ERASE) != 0);
    if (flags & RDW_UPDATENOW) UpdateWindow();
    return TRUE;
}

// No pixels are shifted: the area is invalidated with erase and painted anew at the new offset, so
// the window must have its scroll position updated before that paint.
void CWnd::ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect, LPCRECT) {
    // Scrolling the whole client area carries the child windows along, as on Windows.
    if (!lpRect && GetWidget() && (xAmount || yAmount)) {
        const CWndState& st = State();
        for (QObject* o : GetWidget()->children()) {
            auto* child = qobject_cast<QWidget*>(o);
            // The window's own scroll bars are children too, but belong to its edge and stay where
            // they are.
            if (!child || child == st.bars[SB_HORZ] || child == st.bars[SB_VERT] || !QmIsWindowWidget(child))
                continue;
            child->move(child->pos() + QPoint(xAmount, yAmount));
        }
    }
    InvalidateRect(lpRect, TRUE);
}

// The caret.

CWnd* AfxGetCaretOwner() {
    return g_caret.owner;
}

// The thread has a single caret, so creating one removes the previous, whichever window had it.
// The new caret takes over the old position until SetCaretPos is called.
BOOL CWnd::CreateSolidCaret(int nWidth, int nHeight) {
    if (!m_hWnd) return FALSE;
    ::DestroyCaret();
    g_caret.owner = this;
    g_caret.size = QSize(std::max(nWidth, 1), std::max(nHeight, 1));
    g_caret.hideCount = 1;
    g_caret.blinkOn = true;
    if (!g_caret.timer) {
        g_caret.timer = new QTimer;
        QObject::connect(g_caret.timer, &QTimer::timeout, []() {
            g_caret.blinkOn = !g_caret.blinkOn;
            g_caret.refresh();
        });
    }
    // The flash time covers a full cycle of on and off, so the timer that toggles gets half: 1000
    // ms means a change every 500. With no flash time set, 530 ms is used.
    g_caret.timer->start(QApplication::cursorFlashTime() > 0 ? QApplication::cursorFlashTime() / 2 : 530);
    return TRUE;
}

// Undoes one HideCaret: after two hides it takes two shows. The count does not go below zero, so
// surplus shows are not saved up.
void CWnd::ShowCaret() {
    if (g_caret.owner != this) return;
    if (g_caret.hideCount > 0) --g_caret.hideCount;
    g_caret.blinkOn = true;
    g_caret.refresh();
}

void CWnd::HideCaret() {
    if (g_caret.owner != this) return;
    ++g_caret.hideCount;
    g_caret.refresh();
}

void CWnd::SetCaretPos(POINT point) {
    // The first refresh covers the old place and the second the new one; without the first a copy
    // of the caret would stay behind. Restarting in the visible phase keeps it in sight while it
    // moves.
    g_caret.refresh();
    g_caret.pos = QPoint(point.x, point.y);
    g_caret.blinkOn = true;
    g_caret.refresh();
}

CPoint CWnd::GetCaretPos() {
    return CPoint(g_caret.pos.x(), g_caret.pos.y());
}

BOOL GetCaretPos(LPPOINT lpPoint) {
    if (!lpPoint) return FALSE;
    *lpPoint = CWnd::GetCaretPos();
    return TRUE;
}

BOOL SetCaretPos(int x, int y) {
    CWnd::SetCaretPos(POINT{x, y});
    return g_caret.owner != nullptr;
}

BOOL DestroyCaret() {
    if (!g_caret.owner) return FALSE;
    // Must come before the owner is cleared, since refresh needs the owner's widget. The repaint
    // itself runs later, finds no owner and leaves the caret out.
    g_caret.refresh();
    g_caret.owner = nullptr;
    if (g_caret.timer) g_caret.timer->stop();
    return TRUE;
}

// Own scroll bars.

static QScrollBar* EnsureBar(CWnd* pWnd, int nBar) {
    QWidget* w = pWnd->GetWidget();
    if (!w || (nBar != SB_HORZ && nBar != SB_VERT)) return nullptr;
    CWndState& st = pWnd->State();
    if (st.bars[nBar]) return st.bars[nBar];
    auto* bar = new QScrollBar(nBar == SB_HORZ ? Qt::Horizontal : Qt::Vertical, w);
    st.bars[nBar] = bar;
    bar->hide();
    const UINT msg = nBar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL;
    HWND h = pWnd->m_hWnd;
    QObject::connect(bar, &QAbstractSlider::actionTriggered, [h, bar, msg, nBar](int action) {
        CWnd* p = CWnd::FromHandlePermanent(h);
        if (!p) return;
        // The line and page codes have the same values for left and right as for up and down, so
        // one table serves both bars.
        UINT code;
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
            code = SB_LINEDOWN;
            break;
        case QAbstractSlider::SliderSingleStepSub:
            code = SB_LINEUP;
            break;
        case QAbstractSlider::SliderPageStepAdd:
            code = SB_PAGEDOWN;
            break;
        case QAbstractSlider::SliderPageStepSub:
            code = SB_PAGEUP;
            break;
        case QAbstractSlider::SliderToMinimum:
            code = SB_TOP;
            break;
        case QAbstractSlider::SliderToMaximum:
            code = SB_BOTTOM;
            break;
        case QAbstractSlider::SliderMove:
            code = SB_THUMBTRACK;
            break;
        default:
            return;
        }
        // When this signal comes, Qt has already moved the slider position but not yet the value,
        // so a drag reports the new place. For the other actions the position is the one the
        // window last set. The message holds just 16 bits of it; GetScrollInfo with SIF_TRACKPOS
        // gives the full number.
        const int pos = code == SB_THUMBTRACK ? bar->sliderPosition() : p->State().info[nBar].nPos;
        p->SendMessage(msg, MAKEWPARAM((WORD)code, (WORD)pos), 0);
        // The window moves the thumb itself with SetScrollPos, as on Windows.
        if (code != SB_THUMBTRACK && CWnd::FromHandlePermanent(h))
            bar->setSliderPosition(p->State().info[nBar].nPos);
    });
    // Letting go of the thumb sends the final position, then the end of scrolling. After that the
    // bar is put at the position the window has stored, so the thumb springs back if the window
    // did not accept the move.
    QObject::connect(bar, &QAbstractSlider::sliderReleased, [h, bar, msg, nBar]() {
        CWnd* p = CWnd::FromHandlePermanent(h);
        if (!p) return;
        p->SendMessage(msg, MAKEWPARAM((WORD)SB_THUMBPOSITION, (WORD)bar->sliderPosition()), 0);
        if (!CWnd::FromHandlePermanent(h)) return;
        p->SendMessage(msg, MAKEWPARAM((WORD)SB_ENDSCROLL, 0), 0);
        if (CWnd::FromHandlePermanent(h)) {
            QSignalBlocker block(bar);
            bar->setValue(p->State().info[nBar].nPos);
        }
    });
    return bar;
}

// Carries the stored scroll data over to the bar and decides whether it shows. It must have the
// style bit in qmWantBars and something to scroll; with disableNoScroll it stays visible but
// greyed.
static void ApplyBar(CWnd* pWnd, int nBar, bool disableNoScroll) {
    QScrollBar* bar = EnsureBar(pWnd, nBar);
    if (!bar) return;
    CWndState& st = pWnd->State();
    const SCROLLINFO& si = st.info[nBar];
    const int page = (int)si.nPage;
    // The last position still fills a page: range 0 to 99 with a page of 10 ends at 90, not 99.
    const int maxPos = std::max(si.nMin, si.nMax - std::max(page, 1) + 1);
    {
        // Changes made by the program must not come back to the window as scroll signals.
        QSignalBlocker block(bar);
        bar->setRange(si.nMin, page > 0 ? maxPos : si.nMax);
        bar->setPageStep(std::max(page, 1));
        bar->setSingleStep(1);
        bar->setValue(si.nPos);
    }
    const DWORD want = pWnd->GetWidget()->property("qmWantBars").toUInt();
    const bool styled = want & (nBar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL);
    // A page as large as the range leaves nothing to scroll: for 0 to 9, a page of 10 fails the
    // test while a page of 9 passes with one step left.
    const bool scrollable = si.nMax > si.nMin && (page == 0 || page <= si.nMax - si.nMin);
    const bool show = styled && (scrollable || disableNoScroll);
    bar->setEnabled(scrollable);
    if (show != st.barShown[nBar]) {
        // Set before the two calls below, as both work out the client area from it. The bar
        // changes that area, so WM_SIZE follows; acting only on a change stops the loop when the
        // WM_SIZE handler sets scroll data again.
        st.barShown[nBar] = show;
        QmLayoutScrollBars(pWnd->GetWidget());
        CWndBridge::SendSizeMove(pWnd->GetWidget());
    }
}

// Puts the bars just outside the client rectangle, whose right and bottom are its last pixels,
// hence the + 1. A widget not yet attached to a window has no bars and is left alone.
void QmLayoutScrollBars(QWidget* w) {
    CWnd* p = CWnd::FromHandlePermanent(reinterpret_cast<HWND>(w));
    if (!p) return;
    CWndState& st = p->State();
    const QRect c = QmClientRect(w);
    const int ext = w->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (QScrollBar* v = st.bars[SB_VERT]) {
        v->setVisible(st.barShown[SB_VERT]);
        v->setGeometry(c.right() + 1, 0, ext, c.height());
    }
    if (QScrollBar* h = st.bars[SB_HORZ]) {
        h->setVisible(st.barShown[SB_HORZ]);
        h->setGeometry(0, c.bottom() + 1, c.width(), ext);
    }
    // The square between two bars is the window's face colour, as the system draws it.
    const bool both = st.bars[SB_VERT] && st.bars[SB_HORZ] && st.barShown[SB_VERT] && st.barShown[SB_HORZ];
    // The corner is found again by its object name, so it is created once and afterwards only
    // moved, shown or hidden.
    QWidget* corner = w->findChild<QWidget*>(QStringLiteral("qmScrollCorner"), Qt::FindDirectChildrenOnly);
    if (both && !corner) {
        corner = new QWidget(w);
        corner->setObjectName(QStringLiteral("qmScrollCorner"));
        corner->setAutoFillBackground(true);
        corner->setBackgroundRole(QPalette::Window);
    }
    if (corner) {
        corner->setGeometry(c.right() + 1, c.bottom() + 1, ext, ext);
        corner->setVisible(both);
    }
}

// Takes over only the fields named in the mask, then clamps the position and updates the bar.
BOOL CWnd::SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL) {
    if (!GetWidget() || !lpScrollInfo || (nBar != SB_HORZ && nBar != SB_VERT)) return FALSE;
    SCROLLINFO& si = State().info[nBar];
    const UINT m = lpScrollInfo->fMask;
    if (m & SIF_RANGE) si.nMin = lpScrollInfo->nMin, si.nMax = lpScrollInfo->nMax;
    if (m & SIF_PAGE) si.nPage = lpScrollInfo->nPage;
    if (m & SIF_POS) si.nPos = lpScrollInfo->nPos;
    const int maxPos = si.nPage ? si.nMax - (int)si.nPage + 1 : si.nMax;
    // With range 0 to 99 and page 10, a position of 95 becomes 90. The inner max covers a page
    // larger than the range: 0 to 5 with page 10 would give an upper limit of -4, and the position
    // stays at 0.
    si.nPos = std::max(si.nMin, std::min(si.nPos, std::max(si.nMin, maxPos)));
    ApplyBar(this, nBar, (m & SIF_DISABLENOSCROLL) != 0);
    return TRUE;
}

// Goes by the nMask argument, not by the fMask in the structure, which is overwritten with it.
// Fields that were not asked for keep their contents.
BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask) {
    if (!GetWidget() || !lpScrollInfo || (nBar != SB_HORZ && nBar != SB_VERT)) return FALSE;
    const SCROLLINFO& si = State().info[nBar];
    if (nMask & SIF_RANGE) lpScrollInfo->nMin = si.nMin, lpScrollInfo->nMax = si.nMax;
    if (nMask & SIF_PAGE) lpScrollInfo->nPage = si.nPage;
    if (nMask & SIF_POS) lpScrollInfo->nPos = si.nPos;
    if (nMask & SIF_TRACKPOS) {
        QScrollBar* bar = State().bars[nBar];
        lpScrollInfo->nTrackPos = bar ? bar->sliderPosition() : si.nPos;
    }
    lpScrollInfo->fMask = nMask;
    return TRUE;
}

// Returns the position before the change. The new one goes through SetScrollInfo and may be
// clamped, so GetScrollPos can differ from nPos afterwards.
int CWnd::SetScrollPos(int nBar, int nPos, BOOL bRedraw) {
    SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, nPos, 0};
    int old = GetScrollPos(nBar);
    SetScrollInfo(nBar, &si, bRedraw);
    return old;
}

int CWnd::GetScrollPos(int nBar) const {
    if (!m_pState || (nBar != SB_HORZ && nBar != SB_VERT)) return 0;
    return m_pState->info[nBar].nPos;
}

void CWnd::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw) {
    SCROLLINFO si{sizeof si, SIF_RANGE, nMinPos, nMaxPos, 0, 0, 0};
    SetScrollInfo(nBar, &si, bRedraw);
}

void CWnd::GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const {
    int mn = 0, mx = 0;
    if (m_pState && (nBar == SB_HORZ || nBar == SB_VERT))
        mn = m_pState->info[nBar].nMin, mx = m_pState->info[nBar].nMax;
    if (lpMinPos) *lpMinPos = mn;
    if (lpMaxPos) *lpMaxPos = mx;
}

// The highest position SetScrollInfo will accept, by the same rule: 90 for range 0 to 99 and page
// 10.
int CWnd::GetScrollLimit(int nBar) {
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
    if (!GetScrollInfo(nBar, &si, SIF_ALL)) return 0;
    return std::max(si.nMin, si.nPage ? si.nMax - (int)si.nPage + 1 : si.nMax);
}

// Records the wish in qmWantBars, then applies it. Showing a bar with nothing to scroll leaves it
// hidden until a range or page makes it useful.
void CWnd::ShowScrollBar(UINT nBar, BOOL bShow) {
    QWidget* w = GetWidget();
    if (!w) return;
    DWORD want = w->property("qmWantBars").toUInt();
    auto set = [&](int b, DWORD flag) {
        want = bShow ? (want | flag) : (want & ~flag);
        // Written before ApplyBar, which reads the property.
        w->setProperty("qmWantBars", (uint)want);
        ApplyBar(this, b, false);
    };
    if (nBar == SB_HORZ || nBar == SB_BOTH) set(SB_HORZ, WS_HSCROLL);
    if (nBar == SB_VERT || nBar == SB_BOTH) set(SB_VERT, WS_VSCROLL);
}

void CWnd::EnableScrollBarCtrl(int nBar, BOOL bEnable) {
    ShowScrollBar((UINT)nBar, bEnable);
}

// Fonts.

QFont QmFontFromLogFont(const LOGFONTA& lf) {
    // The face name may fill its array without a terminator, so the length is bounded by
    // LF_FACESIZE.
    QString face = QStringFromAnsi(lf.lfFaceName, (int)strnlen(lf.lfFaceName, LF_FACESIZE));
    // A leading '@' marks the vertical variant of a font on Windows and is not part of the family
    // name.
    if (face.startsWith(QLatin1Char('@'))) face = face.mid(1);
    QFont f = QApplication::font();
    if (!face.isEmpty()) f.setFamily(MapFaceName(face));
    // A negative height is the character height and serves as the pixel size directly. A positive
    // one is the cell height with its leading, so about seven eighths are taken: 16 gives 14. Zero
    // keeps the application font's size.
    if (lf.lfHeight < 0)
        f.setPixelSize(-lf.lfHeight);
    else if (lf.lfHeight > 0)
        f.setPixelSize(std::max(1, lf.lfHeight * 7 / 8));
    if (lf.lfWeight > 0) f.setWeight(QFont::Weight(std::min<LONG>(std::max<LONG>(lf.lfWeight, 100), 900)));
    f.setItalic(lf.lfItalic != 0);
    f.setUnderline(lf.lfUnderline != 0);
    f.setStrikeOut(lf.lfStrikeOut != 0);
    return f;
}

void QmApplyFont(QWidget* w, HFONT hFont) {
    LOGFONTA lf{};
    // The size returned shows that the handle really is a font; otherwise an empty QFont removes
    // the widget's own font and it inherits one again.
    if (hFont && GetObjectA(hFont, sizeof lf, &lf) == (int)sizeof lf)
        w->setFont(QmFontFromLogFont(lf));
    else
        w->setFont(QFont());
}

// The font travels as a message, so a window can handle WM_SETFONT itself; GetFont asks in the
// same way and returns null when the answer is no font.
void CWnd::SetFont(CFont* pFont, BOOL bRedraw) {
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont ? (HFONT)*pFont : nullptr), bRedraw);
}

CFont* CWnd::GetFont() const {
    HFONT h = reinterpret_cast<HFONT>(const_cast<CWnd*>(this)->SendMessage(WM_GETFONT));
    return h ? CFont::FromHandle(h) : nullptr;
}

// Texts.

QString QmStripMnemonic(const QString& text) {
    QString r;
    r.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) r += QLatin1Char('&'), ++i;
            continue;
        }
        r += text[i];
    }
    return r;
}

void QmAfterCreate(QWidget* w) {
    if (auto* h = dynamic_cast<QmCreateHook*>(w)) h->qmAfterCreate();
}

// Tries the widget's own text interface, then the window title, then a property. QmSetWidgetText
// follows the same order, and the two must stay in step or a text would be written in one place
// and read from another.
QString QmGetWidgetText(const QWidget* w) {
    if (auto* t = dynamic_cast<const QmTextWidget*>(w)) return t->qmText();
    if (w->isWindow()) return w->windowTitle();
    return w->property("qmText").toString();
}

void QmSetWidgetText(QWidget* w, const QString& text) {
    if (auto* t = dynamic_cast<QmTextWidget*>(w)) {
        t->qmSetText(text);
        return;
    }
    if (w->isWindow())
        w->setWindowTitle(text);
    else
        w->setProperty("qmText", text);
}

// System colours from the application's palette.

DWORD GetSysColor(int nIndex) {
    // Colours may be asked for before a window exists, and the palette needs the application
    // object.
    AfxEnsureQtApplication();
    const QPalette pal = QApplication::palette();
    QColor c;
    switch (nIndex) {
    case COLOR_WINDOW:
        c = pal.color(QPalette::Base);
        break;
    case COLOR_WINDOWTEXT:
    case COLOR_MENUTEXT:
        c = pal.color(QPalette::Text);
        break;
    case COLOR_HIGHLIGHT:
        c = pal.color(QPalette::Highlight);
        break;
    case COLOR_HIGHLIGHTTEXT:
        c = pal.color(QPalette::HighlightedText);
        break;
    case COLOR_BTNTEXT:
        c = pal.color(QPalette::ButtonText);
        break;
    case COLOR_BTNSHADOW:
        c = pal.color(QPalette::Mid);
        break;
    case COLOR_3DDKSHADOW:
    case COLOR_WINDOWFRAME:
        c = pal.color(QPalette::Shadow);
        break;
    case COLOR_BTNHIGHLIGHT:
        c = pal.color(QPalette::Light);
        break;
    case COLOR_3DLIGHT:
        c = pal.color(QPalette::Midlight);
        break;
    case COLOR_GRAYTEXT:
        c = pal.color(QPalette::Disabled, QPalette::Text);
        break;
    case COLOR_INFOTEXT:
        c = pal.color(QPalette::ToolTipText);
        break;
    case COLOR_INFOBK:
        c = pal.color(QPalette::ToolTipBase);
        break;
    case COLOR_MENU:
    case COLOR_BTNFACE:
    // Indexes without a case of their own get the button face colour.
    default:
        c = pal.color(QPalette::Button);
        break;
    }
    return RGB((BYTE)c.red(), (BYTE)c.green(), (BYTE)c.blue());
}

// Makes one brush per index and hands out the same one afterwards, so callers must not delete it.
// Its colour is that of the first request and does not follow a later palette change.
HBRUSH GetSysColorBrush(int nIndex) {
    static std::unordered_map<int, HBRUSH> brushes;
    HBRUSH& b = brushes[nIndex];
    if (!b) b = CreateSolidBrush(GetSysColor(nIndex));
    return b;
}

void AfxRestoreClassCursor(CWnd* pWnd) {
    if (QWidget* w = pWnd ? pWnd->GetWidget() : nullptr) w->unsetCursor();
}

BOOL AfxSaveWindowImage(CWnd* pWnd, const char* lpszPngPath) {
    QWidget* w = pWnd ? pWnd->GetWidget() : nullptr;
    if (!w || !lpszPngPath) return FALSE;
    // A window that has not been shown may lack its style settings; polishing it first lets the
    // picture match its look on screen.
    if (!w->testAttribute(Qt::WA_WState_Polished)) w->ensurePolished();
    return w->grab().save(QString::fromLocal8Bit(lpszPngPath), "PNG");
}
