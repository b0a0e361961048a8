/*
 * Puts a track bar on top of a QSlider subclass. What the user does arrives as Qt signals, which
 * the widget turns into TB_ codes and sends to the parent window. What the program does goes
 * through the CSliderCtrl methods, which fetch the widget with Bar() and change it directly. Each
 * method copes with a null widget, the getters by answering a fixed value. Ticks live in the
 * widget, and painting and GetTicPos share pixelOf, so a drawn tick and a reported one agree.
 */
#include "platform/afxwin/SliderCtrl.h"

#include <QPainter>
#include <QSlider>
#include <QStyleOptionSlider>

#include "platform/afxwin/ControlWidgets.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)

namespace {

const int kTickLength = 4;

// A QSlider whose ticks are the program's own, drawn on the side the style asks.
class QmTrackBar : public QmBridged<QSlider> {
public:
    QmTrackBar(QWidget* parent, DWORD style)
        : QmBridged<QSlider>((style & TBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent), m_style(style) {
        setRange(0, 100);
        setPageStep(20);
        setSingleStep(1);
        setTickPosition(QSlider::NoTicks);
        setFocusPolicy(Qt::StrongFocus);
        // Qt emits actionTriggered once the slider position has moved but before value() follows.
        // With value 40 and page step 20, a page forward arrives with sliderPosition() 60 and
        // value() still 40. The setValue below brings value() to 60, so the parent gets
        // TB_PAGEDOWN with 60, then TB_ENDTRACK.
        connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) {
            UINT code;
            switch (action) {
            case SliderSingleStepAdd:
                code = TB_LINEDOWN;
                break;
            case SliderSingleStepSub:
                code = TB_LINEUP;
                break;
            case SliderPageStepAdd:
                code = TB_PAGEDOWN;
                break;
            case SliderPageStepSub:
                code = TB_PAGEUP;
                break;
            case SliderToMinimum:
                code = TB_TOP;
                break;
            case SliderToMaximum:
                code = TB_BOTTOM;
                break;
            case SliderMove:
                // A drag sends no TB_ENDTRACK from here; the sliderReleased handler below closes
                // it.
                code = TB_THUMBTRACK;
                break;
            default:
                return;
            }
            // The parent reads the new position, as from a Windows track bar.
            setValue(sliderPosition());
            notify(code);
            if (code != TB_THUMBTRACK) notify(TB_ENDTRACK);
        });
        connect(this, &QAbstractSlider::sliderReleased, this, [this]() {
            notify(TB_THUMBPOSITION);
            notify(TB_ENDTRACK);
        });
    }

    // Sends synchronously, so two calls in a row reach the parent in that order. The position
    // travels in a 16-bit word: 70000 arrives as 4464 and -1 as 65535. A parent with a wider or
    // negative range has to ask GetPos instead.
    void notify(UINT code) {
        CWnd* self = CWnd::FromHandle(QmHwnd(this));
        CWnd* parent = self ? self->GetParent() : nullptr;
        if (parent)
            parent->SendMessage(orientation() == Qt::Vertical ? WM_VSCROLL : WM_HSCROLL,
                                MAKEWPARAM(code, (WORD)value()), reinterpret_cast<LPARAM>(self->m_hWnd));
    }

    QStyleOptionSlider option() const {
        QStyleOptionSlider o;
        initStyleOption(&o);
        return o;
    }
    QRect channel() const {
        QStyleOptionSlider o = option();
        return style()->subControlRect(QStyle::CC_Slider, &o, QStyle::SC_SliderGroove, this);
    }
    QRect thumb() const {
        QStyleOptionSlider o = option();
        return style()->subControlRect(QStyle::CC_Slider, &o, QStyle::SC_SliderHandle, this);
    }
    // Where the thumb's centre stands at a position.
    int pixelOf(int pos) const {
        // The centre can only travel the channel's length less one thumb, starting half a thumb
        // in. With a channel from 0, 200 wide, a thumb of 10 and a range of 0 to 100, position 50
        // gives 5 + 95 = 100. Only the thumb's size matters here, not where it stands now.
        const QRect c = channel(), t = thumb();
        const bool horz = orientation() == Qt::Horizontal;
        const int len = horz ? t.width() : t.height();
        const int start = (horz ? c.left() : c.top()) + len / 2;
        const int span = (horz ? c.width() : c.height()) - len;
        // A channel shorter than the thumb would give a negative span; it becomes 0 and every
        // position falls on the start.
        return start + QStyle::sliderPositionFromValue(minimum(), maximum(), pos, std::max(span, 0));
    }

    // The style given at creation. The constructor takes the orientation from it and paintEvent
    // the tick sides.
    DWORD m_style;
    // Tick positions in slider units, in the order they were added; SetTic keeps duplicates out.
    std::vector<int> m_tics;

protected:
    void paintEvent(QPaintEvent* e) override {
        QSlider::paintEvent(e);
        if (m_style & TBS_NOTICKS) return;
        // The painter opens only after the base class has painted, as a widget can have just one
        // active painter. The ticks therefore lie over the slider's own look.
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        const QRect c = channel(), t = thumb();
        // TBS_BOTTOM is 0, so the bottom side is recognised by TBS_TOP being absent. Style 0 gives
        // bottom, 4 gives top, and 8 gives both, even together with 4. On a vertical bar top means
        // left and bottom means right.
        const bool top = (m_style & (TBS_TOP | TBS_BOTH)) != 0,
                   bottom = !(m_style & TBS_TOP) || (m_style & TBS_BOTH);
        for (int pos : m_tics) {
            const int x = pixelOf(pos);
            if (orientation() == Qt::Horizontal) {
                // Both line ends are drawn, so a thumb top of 10 gives a tick over rows 9 to 6,
                // four pixels that don't touch the thumb.
                if (top) p.drawLine(x, t.top() - 1, x, t.top() - kTickLength);
                if (bottom) p.drawLine(x, t.bottom() + 1, x, t.bottom() + kTickLength);
            } else {
                if (top) p.drawLine(t.left() - 1, x, t.left() - kTickLength, x);
                if (bottom) p.drawLine(t.right() + 1, x, t.right() + kTickLength, x);
            }
        }
        (void)c;
    }
};

QmTrackBar* Bar(const CWnd* w) {
    return QmWidgetOf<QmTrackBar>(w);
}

} // namespace

QWidget* QmMakeTrackBar(const CREATESTRUCT& cs, QWidget* parent) {
    return new QmTrackBar(parent, (DWORD)cs.style);
}

BOOL CSliderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(TRACKBAR_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}

void CSliderCtrl::SetRange(int nMin, int nMax, BOOL) {
    if (QmTrackBar* b = Bar(this)) {
        // Narrowing the range can move the value; with signals blocked, listeners on the slider
        // don't hear of a change the program made itself.
        QSignalBlocker block(b);
        // An inverted range collapses onto its minimum: 50 to 20 becomes 50 to 50.
        b->setRange(nMin, std::max(nMin, nMax));
        b->update();
    }
}

// A minimum above the current maximum takes the maximum along: on 0 to 100, 150 gives 150 to 150.
// SetRangeMax below the minimum stops at the minimum instead.
void CSliderCtrl::SetRangeMin(int nMin, BOOL bRedraw) {
    SetRange(nMin, GetRangeMax(), bRedraw);
}

void CSliderCtrl::SetRangeMax(int nMax, BOOL bRedraw) {
    SetRange(GetRangeMin(), nMax, bRedraw);
}

void CSliderCtrl::GetRange(int& nMin, int& nMax) const {
    nMin = GetRangeMin();
    nMax = GetRangeMax();
}

int CSliderCtrl::GetRangeMin() const {
    QmTrackBar* b = Bar(this);
    return b ? b->minimum() : 0;
}

int CSliderCtrl::GetRangeMax() const {
    QmTrackBar* b = Bar(this);
    return b ? b->maximum() : 0;
}

void CSliderCtrl::SetPos(int nPos) {
    if (QmTrackBar* b = Bar(this)) {
        // Keeps a position set by the program from coming back to the parent as a scroll message,
        // so a parent may call SetPos from its scroll handler.
        QSignalBlocker block(b);
        b->setValue(nPos);
        b->setSliderPosition(b->value());
        b->update();
    }
}

int CSliderCtrl::GetPos() const {
    QmTrackBar* b = Bar(this);
    return b ? b->value() : 0;
}

int CSliderCtrl::GetLineSize() const {
    QmTrackBar* b = Bar(this);
    return b ? b->singleStep() : 0;
}

int CSliderCtrl::SetLineSize(int nSize) {
    QmTrackBar* b = Bar(this);
    if (!b) return 0;
    const int old = b->singleStep();
    b->setSingleStep(nSize);
    return old;
}

int CSliderCtrl::GetPageSize() const {
    QmTrackBar* b = Bar(this);
    return b ? b->pageStep() : 0;
}

int CSliderCtrl::SetPageSize(int nSize) {
    QmTrackBar* b = Bar(this);
    if (!b) return 0;
    const int old = b->pageStep();
    b->setPageStep(nSize);
    return old;
}

BOOL CSliderCtrl::SetTic(int nTic) {
    QmTrackBar* b = Bar(this);
    if (!b || nTic < b->minimum() || nTic > b->maximum()) return FALSE;
    // A repeated tick still answers TRUE but is stored once, so GetNumTics doesn't grow.
    if (std::find(b->m_tics.begin(), b->m_tics.end(), nTic) == b->m_tics.end()) b->m_tics.push_back(nTic);
    b->update();
    return TRUE;
}

void CSliderCtrl::ClearTics(BOOL) {
    if (QmTrackBar* b = Bar(this)) {
        b->m_tics.clear();
        b->update();
    }
}

int CSliderCtrl::GetNumTics() const {
    QmTrackBar* b = Bar(this);
    return b ? (int)b->m_tics.size() : 0;
}

// Takes a slider position, not the index of a tick, and no tick has to be set there. Without a
// widget the answer is -1.
int CSliderCtrl::GetTicPos(int nPos) const {
    QmTrackBar* b = Bar(this);
    return b ? b->pixelOf(nPos) : -1;
}

void CSliderCtrl::GetChannelRect(LPRECT lprc) const {
    QmTrackBar* b = Bar(this);
    if (lprc) *lprc = b ? QmRectOf(b->channel()) : RECT{0, 0, 0, 0};
}

void CSliderCtrl::GetThumbRect(LPRECT lprc) const {
    QmTrackBar* b = Bar(this);
    if (lprc) *lprc = b ? QmRectOf(b->thumb()) : RECT{0, 0, 0, 0};
}
