/*
 * Shows text, pictures, frames and filled rectangles on a QLabel, choosing among them by the type
 * bits of the creation style. The constructor, qmSetText and paintStatic each read those bits anew
 * from the same style. Bitmaps and icons both end in setImage, while the CStatic methods keep the
 * handles on the widget and answer null when there is no QmStatic. An owner-drawn static leaves
 * its look to DrawItem, which OnChildNotify calls.
 */
#include "platform/afxwin/Static.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include "platform/afxwin/ControlWidgets.h"
#include "platform/afxwin/Icon.h"
#include "platform/afxwin/WndState.h"
#include "platform/gdi/FixedDevice.h"

IMPLEMENT_DYNAMIC(CStatic, CWnd)

QmStatic::QmStatic(QWidget* parent, DWORD style) : QmBridged<QLabel>(parent), m_style(style) {
    // Otherwise QLabel would guess the format and could render text with tags in it as rich text.
    setTextFormat(Qt::PlainText);
    const DWORD kind = style & SS_TYPEMASK;
    Qt::Alignment a = Qt::AlignTop;
    a |= kind == SS_CENTER ? Qt::AlignHCenter : kind == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
    // The top flag has to go first, as an alignment should carry only one vertical flag.
    if (style & SS_CENTERIMAGE) a = (a & ~Qt::AlignTop) | Qt::AlignVCenter;
    if (kind == SS_ICON || kind == SS_BITMAP) a = Qt::AlignLeft | Qt::AlignTop;
    setAlignment(a);
    setWordWrap(kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT);
    if (style & SS_SUNKEN) setFrameStyle(QFrame::Panel | QFrame::Sunken);
}

void QmStatic::qmSetText(const QString& t) {
    // Stored before the picture check, so a picture static remembers its text. Passing that text
    // to setText would replace the picture.
    m_text = t;
    const DWORD kind = m_style & SS_TYPEMASK;
    if (kind == SS_ICON || kind == SS_BITMAP) return;
    setText((m_style & SS_NOPREFIX) ? t : QmStripMnemonic(t));
}

void QmStatic::setImage(const QImage& img) {
    // A null image empties the label but leaves its size alone.
    if (img.isNull()) {
        clear();
        return;
    }
    setPixmap(QPixmap::fromImage(img));
    // A picture static takes its picture's size unless it centres the picture.
    if (!(m_style & SS_CENTERIMAGE)) resize(img.size());
}

// What a program drew with a client context over the static stays in front of its own look.
void QmStatic::paintEvent(QPaintEvent* e) {
    // The painter inside paintStatic ends when that call returns, which lets a second one open
    // below for the program's own drawing.
    paintStatic(e);
    CWnd* wnd = CWnd::FromHandle(QmHwnd(this));
    if (!wnd || !wnd->State().clientDrawn || !wnd->State().surface) return;
    if (const QImage* drawn = GetBitmapImage(wnd->State().surface)) {
        QPainter p(this);
        p.drawImage(0, 0, *drawn);
    }
}

void QmStatic::paintStatic(QPaintEvent* e) {
    const DWORD kind = m_style & SS_TYPEMASK;
    QPainter p(this);
    // A one-pixel outline reaches one past the rectangle's width and height. For a 100 pixel wide
    // static this puts the right edge on column 99, the last visible one. The filled kinds need
    // the full rect().
    const QRect r = rect().adjusted(0, 0, -1, -1);
    switch (kind) {
    case SS_BLACKRECT:
    case SS_GRAYRECT:
    case SS_WHITERECT:
        p.fillRect(rect(), kind == SS_BLACKRECT  ? palette().color(QPalette::WindowText)
                           : kind == SS_GRAYRECT ? palette().color(QPalette::Mid)
                                                 : palette().color(QPalette::Base));
        return;
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME:
        p.setPen(kind == SS_BLACKFRAME  ? palette().color(QPalette::WindowText)
                 : kind == SS_GRAYFRAME ? palette().color(QPalette::Mid)
                                        : palette().color(QPalette::Base));
        p.drawRect(r);
        return;
    case SS_ETCHEDHORZ:
        // A dark line beside a light one gives the etched look; they sit at the top edge whatever
        // the height.
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(0, 0, width() - 1, 0);
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(0, 1, width() - 1, 1);
        return;
    case SS_ETCHEDVERT:
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(0, 0, 0, height() - 1);
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(1, 0, 1, height() - 1);
        return;
    case SS_ETCHEDFRAME: {
        QStyleOptionFrame o;
        o.initFrom(this);
        o.frameShape = QFrame::Box;
        o.state |= QStyle::State_Sunken;
        o.lineWidth = 1;
        style()->drawPrimitive(QStyle::PE_Frame, &o, &p, this);
        return;
    }
    case SS_OWNERDRAW:
        QmOwnerDraw(this, ODT_STATIC, 0, ODA_DRAWENTIRE, isEnabled() ? 0 : ODS_DISABLED, 0, &p, rect());
        return;
    default:
        // QLabel::paintEvent opens its own painter on this widget, so this one must end first.
        p.end();
        QLabel::paintEvent(e);
        return;
    }
}

void QmStatic::mouseReleaseEvent(QMouseEvent* e) {
    QLabel::mouseReleaseEvent(e);
    // A click counts when the left button is released, and the parent hears of it only if the
    // style has SS_NOTIFY.
    if ((m_style & SS_NOTIFY) && e->button() == Qt::LeftButton) CWndBridge::NotifyParent(this, STN_CLICKED);
}

void QmStatic::mouseDoubleClickEvent(QMouseEvent* e) {
    QLabel::mouseDoubleClickEvent(e);
    if (m_style & SS_NOTIFY) CWndBridge::NotifyParent(this, STN_DBLCLK);
}

BOOL CStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_STATIC, lpszText, dwStyle, rect, pParentWnd, nID);
}

// Hands back the previous handle and frees neither, so both stay with the caller. The label gets a
// converted copy of the pixels: later drawing into the bitmap shows only after another SetBitmap.
// A handle without an image clears the label but is still what GetBitmap returns.
HBITMAP CStatic::SetBitmap(HBITMAP hBitmap) {
    auto* s = dynamic_cast<QmStatic*>(GetWidget());
    if (!s) return nullptr;
    HBITMAP old = s->m_hBitmap;
    s->m_hBitmap = hBitmap;
    const QImage* img = hBitmap ? GetBitmapImage(hBitmap) : nullptr;
    s->setImage(img ? *img : QImage());
    return old;
}

HBITMAP CStatic::GetBitmap() const {
    auto* s = dynamic_cast<QmStatic*>(GetWidget());
    return s ? s->m_hBitmap : nullptr;
}

HICON CStatic::SetIcon(HICON hIcon) {
    auto* s = dynamic_cast<QmStatic*>(GetWidget());
    if (!s) return nullptr;
    HICON old = s->m_hIcon;
    // Kept apart from the bitmap handle: the icon replaces the picture on show, yet GetBitmap
    // still answers the earlier bitmap.
    s->m_hIcon = hIcon;
    s->setImage(QmIconImage(hIcon));
    return old;
}

HICON CStatic::GetIcon() const {
    auto* s = dynamic_cast<QmStatic*>(GetWidget());
    return s ? s->m_hIcon : nullptr;
}

// Without an override an owner-drawn static adds nothing of its own.
void CStatic::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CStatic::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // Only the draw handler is supplied; what QmReflectOwnerDraw doesn't take goes on to the base
    // class.
    const QmOwnerDrawHandlers h{[this](LPDRAWITEMSTRUCT d) { DrawItem(d); }, nullptr, nullptr, nullptr};
    return QmReflectOwnerDraw(h, message, lParam, pResult) ||
           CWnd::OnChildNotify(message, wParam, lParam, pResult);
}
