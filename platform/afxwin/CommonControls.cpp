/*
 * Implements spin buttons, progress bars, tab controls and scroll bars of a Win32-style window API
 * on top of Qt widgets. The control classes look up their Qt widget through a small helper and
 * fall back to a default or failure result when it yields null. User input travels the other way:
 * Qt signals and events in the widgets become scroll messages or notifications to the parent
 * window. Spin buttons and tabs ask the parent before a user's change and tell it afterwards. A
 * scroll bar only reports what the user did, and the parent must set the new position itself.
 */
#include "platform/afxwin/CommonControls.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionTab>
#include <QPainter>
#include <QResizeEvent>
#include <QStyleOptionTabWidgetFrame>

#include "platform/afxwin/AnsiText.h"
#include "platform/afxwin/ControlWidgets.h"
#include "platform/afxwin/Icon.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

// Spin buttons.

QmUpDown::QmUpDown(QWidget* parent, DWORD style) : QmBridged<QWidget>(parent), m_style(style) {
    const bool horz = (style & UDS_HORZ) != 0;
    m_up = new QToolButton(this);
    m_down = new QToolButton(this);
    m_up->setArrowType(horz ? Qt::RightArrow : Qt::UpArrow);
    m_down->setArrowType(horz ? Qt::LeftArrow : Qt::DownArrow);
    for (QToolButton* b : {m_up, m_down}) {
        // Auto-repeat makes a held button emit clicked again and again, so holding it keeps
        // calling step.
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::released, this, [this]() {
            CWnd* self = CWnd::FromHandle(QmHwnd(this));
            CWnd* parent = self ? self->GetParent() : nullptr;
            if (parent)
                parent->SendMessage((m_style & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL,
                                    MAKEWPARAM(SB_ENDSCROLL, (WORD)m_pos),
                                    reinterpret_cast<LPARAM>(self->m_hWnd));
        });
    }
    // The buttons only pass a direction; step decides from the range whether up means a larger or
    // a smaller number.
    connect(m_up, &QToolButton::clicked, this, [this]() { step(true); });
    connect(m_down, &QToolButton::clicked, this, [this]() { step(false); });
    setFocusPolicy(Qt::NoFocus);
    m_autoBuddyPending = (style & UDS_AUTOBUDDY) != 0;
}

// Makes buddy the partner of this control, or detaches the present one when buddy is null. The key
// filter moves from the old partner to the new, so arrow keys in a former partner no longer step
// this control.
void QmUpDown::attachBuddy(QWidget* buddy) {
    if (m_buddy) m_buddy->removeEventFilter(this);
    m_buddy = buddy;
    if (!buddy) return;
    if (m_style & UDS_ARROWKEYS) buddy->installEventFilter(this);
    if (m_style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) {
        // Sits against the buddy's edge, the buddy giving up the room.
        QRect b = buddy->geometry();
        // The geometry was copied before either widget moves, so both new places derive from the
        // same old rectangle. With a buddy at x 10 and width 100 and w 16, right alignment leaves
        // the buddy 84 wide. QRect::right() is 109, the last pixel inside, so the control starts
        // at 109 - 16 + 1 = 94.
        const int w = width() > 0 ? width() : 16;
        if (m_style & UDS_ALIGNRIGHT) {
            buddy->setGeometry(b.left(), b.top(), b.width() - w, b.height());
            setGeometry(b.right() - w + 1, b.top(), w, b.height());
        } else {
            buddy->setGeometry(b.left() + w, b.top(), b.width() - w, b.height());
            setGeometry(b.left(), b.top(), w, b.height());
        }
    }
    // Writes the current position into the new buddy at once, replacing the text it had.
    if (m_style & UDS_SETBUDDYINT) setPos(m_pos);
}

// Parses the number in the buddy's text. *ok is true only if a number was really read; without a
// buddy, without UDS_SETBUDDYINT or with unreadable text the stored position is returned and *ok
// stays false.
int QmUpDown::readBuddy(bool* ok) const {
    *ok = false;
    if (!m_buddy || !(m_style & UDS_SETBUDDYINT)) return m_pos;
    QString t = QmGetWidgetText(m_buddy).trimmed();
    // Undoes the grouping that setPos writes, since toInt would reject "1,234". In base 16, toInt
    // accepts the "0x" prefix by itself.
    t.remove(QLatin1Char(','));
    const int v = t.toInt(ok, m_base == 16 ? 16 : 10);
    return *ok ? v : m_pos;
}

// Stores the position clamped to the range and, if toBuddy is set, shows it in the buddy. The
// limits are sorted first because m_lower may be greater than m_upper.
void QmUpDown::setPos(int pos, bool toBuddy) {
    const int lo = std::min(m_lower, m_upper), hi = std::max(m_lower, m_upper);
    m_pos = std::max(lo, std::min(pos, hi));
    if (toBuddy && m_buddy && (m_style & UDS_SETBUDDYINT)) {
        // Hexadecimal is padded to four digits, so 255 becomes "0x00ff".
        QString t = m_base == 16 ? QStringLiteral("0x%1").arg(m_pos, 4, 16, QLatin1Char('0'))
                                 : QString::number(m_pos);
        if (m_base != 16 && !(m_style & UDS_NOTHOUSANDS) && std::abs(m_pos) >= 1000) {
            QString digits = QString::number(std::abs(m_pos)), grouped;
            for (int i = 0; i < digits.size(); ++i) {
                // A comma goes in wherever a multiple of three digits remains. For 1234567 that is
                // before index 1 (six left) and index 4 (three left), giving 1,234,567. The sign
                // is kept out of the count and put back afterwards.
                if (i && (digits.size() - i) % 3 == 0) grouped += QLatin1Char(',');
                grouped += digits[i];
            }
            t = (m_pos < 0 ? QStringLiteral("-") : QString()) + grouped;
        }
        QmSetWidgetText(m_buddy, t);
    }
}

// One step from a button or an arrow key: takes over a typed number, asks the parent, applies the
// range, then reports the new position.
void QmUpDown::step(bool up) {
    bool ok = false;
    const int cur = readBuddy(&ok);
    // A number typed into the buddy becomes the starting point, so stepping continues from what
    // the user sees.
    if (ok) m_pos = cur;
    // With a lower limit of 100 and an upper limit of 0, up must count down: toward is -1 and the
    // position moves towards m_upper.
    const int toward = m_upper >= m_lower ? 1 : -1;
    NMUPDOWN nm{{nullptr, 0, (UINT)UDN_DELTAPOS}, m_pos, up ? toward : -toward};
    if (CWndBridge::NotifyParentNotify(this, &nm.hdr)) return; // the parent refused the change
    // iDelta is read back from nm after the notification, so a parent that changed it there sets
    // the size of the step.
    int next = m_pos + nm.iDelta;
    const int lo = std::min(m_lower, m_upper), hi = std::max(m_lower, m_upper);
    // In a range of 0 to 10, stepping up from 10 gives 11: with UDS_WRAP the position becomes 0,
    // otherwise it stays at 10. Wrapping lands exactly on the opposite limit, whatever the
    // overshoot.
    if (next < lo || next > hi) {
        if (!(m_style & UDS_WRAP))
            next = std::max(lo, std::min(next, hi));
        else
            next = next < lo ? hi : lo;
    }
    // The position and the buddy's text are updated before the message goes out, so a handler that
    // reads either sees the new value. The message itself carries just the low 16 bits.
    setPos(next);
    CWnd* self = CWnd::FromHandle(QmHwnd(this));
    CWnd* parent = self ? self->GetParent() : nullptr;
    if (parent)
        parent->SendMessage((m_style & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL,
                            MAKEWPARAM(SB_THUMBPOSITION, (WORD)m_pos),
                            reinterpret_cast<LPARAM>(self->m_hWnd));
}

void QmUpDown::qmAfterCreate() {
    if (m_autoBuddyPending) {
        // Once placed, the control takes the window before it as its buddy.
        m_autoBuddyPending = false;
        // Children are walked in order up to this control, so prev ends as the nearest earlier
        // sibling that counts as a window.
        QWidget* prev = nullptr;
        if (QWidget* parent = parentWidget())
            for (QObject* o : parent->children()) {
                if (o == this) break;
                auto* w = qobject_cast<QWidget*>(o);
                if (w && QmIsWindowWidget(w)) prev = w;
            }
        if (prev) attachBuddy(prev);
    }
}

// The second button gets the remainder, so an odd size leaves no gap: a height of 21 gives 10 to
// up and 11 to down.
void QmUpDown::resizeEvent(QResizeEvent*) {
    if (m_style & UDS_HORZ) {
        m_down->setGeometry(0, 0, width() / 2, height());
        m_up->setGeometry(width() / 2, 0, width() - width() / 2, height());
    } else {
        m_up->setGeometry(0, 0, width(), height() / 2);
        m_down->setGeometry(0, height() / 2, width(), height() - height() / 2);
    }
}

// Runs for the buddy when UDS_ARROWKEYS installed the filter. Returning true consumes the Up or
// Down key, so the buddy does not act on it as well.
bool QmUpDown::eventFilter(QObject* o, QEvent* e) {
    if (o == m_buddy && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Up || k == Qt::Key_Down) {
            step(k == Qt::Key_Up);
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

static QmUpDown* Spin(const CWnd* w) {
    return QmWidgetOf<QmUpDown>(w);
}

BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(UPDOWN_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}

void CSpinButtonCtrl::SetRange(short nLower, short nUpper) {
    SetRange32(nLower, nUpper);
}

void CSpinButtonCtrl::SetRange32(int nLower, int nUpper) {
    if (QmUpDown* s = Spin(this)) {
        s->m_lower = nLower, s->m_upper = nUpper;
        // Pulls the position into the new range but leaves the buddy's text alone until the next
        // setPos that writes to it.
        s->setPos(s->m_pos, false);
    }
}

DWORD CSpinButtonCtrl::GetRange() const {
    int lo = 0, hi = 0;
    GetRange(lo, hi);
    // The upper limit goes into the low word and the lower into the high word: 1 to 100 gives
    // 0x00010064. Limits beyond 16 bits need the two-argument overload.
    return (DWORD)MAKELONG((WORD)hi, (WORD)lo);
}

void CSpinButtonCtrl::GetRange(int& lower, int& upper) const {
    QmUpDown* s = Spin(this);
    lower = s ? s->m_lower : 0;
    upper = s ? s->m_upper : 0;
}

int CSpinButtonCtrl::SetPos(int nPos) {
    QmUpDown* s = Spin(this);
    if (!s) return 0;
    // The result is the stored position, which can differ from a number typed into the buddy but
    // not read yet.
    const int old = s->m_pos;
    s->setPos(nPos);
    return old;
}

int CSpinButtonCtrl::GetPos() const {
    BOOL err = FALSE;
    const int p = GetPos32(&err);
    // The high word is the error flag. Position 5 gives 5 when read properly and 0x00010005 when
    // the buddy's text is no number.
    return (int)MAKELONG((WORD)p, err ? 1 : 0);
}

// Prefers the number in the buddy over the stored one and keeps it as the new position, as typed
// and without clamping. Unreadable text reports an error and returns the last stored position. A
// control that does not manage its buddy's text reports no error.
int CSpinButtonCtrl::GetPos32(LPBOOL lpbError) const {
    QmUpDown* s = Spin(this);
    if (!s) {
        if (lpbError) *lpbError = TRUE;
        return 0;
    }
    bool ok = true;
    int p = s->m_pos;
    if (s->m_buddy && (s->m_style & UDS_SETBUDDYINT)) {
        p = s->readBuddy(&ok);
        if (ok) s->m_pos = p;
    }
    if (lpbError) *lpbError = !ok;
    return p;
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* pWndBuddy) {
    QmUpDown* s = Spin(this);
    if (!s) return nullptr;
    // The old buddy must be looked up before attachBuddy replaces m_buddy.
    CWnd* old = s->m_buddy ? CWnd::FromHandle(QmHwnd(s->m_buddy)) : nullptr;
    s->attachBuddy(pWndBuddy ? pWndBuddy->GetWidget() : nullptr);
    return old;
}

CWnd* CSpinButtonCtrl::GetBuddy() const {
    QmUpDown* s = Spin(this);
    return s && s->m_buddy ? CWnd::FromHandle(QmHwnd(s->m_buddy)) : nullptr;
}

int CSpinButtonCtrl::SetBase(int nBase) {
    QmUpDown* s = Spin(this);
    // Bases other than 10 and 16 are refused with 0, which can't be mistaken for an earlier base.
    // An accepted base shows in the buddy from the next setPos on.
    if (!s || (nBase != 10 && nBase != 16)) return 0;
    const int old = s->m_base;
    s->m_base = nBase;
    return old;
}

UINT CSpinButtonCtrl::GetBase() const {
    QmUpDown* s = Spin(this);
    return s ? (UINT)s->m_base : 10;
}

BOOL CSpinButtonCtrl::SetAccel(int, UDACCEL*) {
    return Spin(this) != nullptr;
}

// Progress bars.

QmProgress::QmProgress(QWidget* parent, DWORD style) : QmBridged<QProgressBar>(parent) {
    setTextVisible(false);
    setRange(0, 100);
    setValue(0);
    if (style & PBS_VERTICAL) setOrientation(Qt::Vertical);
}

static QmProgress* Progress(const CWnd* w) {
    return QmWidgetOf<QmProgress>(w);
}

BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(PROGRESS_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}

void CProgressCtrl::SetRange(short nLower, short nUpper) {
    SetRange32(nLower, nUpper);
}

void CProgressCtrl::SetRange32(int nLower, int nUpper) {
    // An upper limit below the lower one is raised to it, so the range collapses to a single value
    // and is not reversed.
    if (QmProgress* p = Progress(this)) p->setRange(nLower, std::max(nLower, nUpper));
}

void CProgressCtrl::GetRange(int& nLower, int& nUpper) const {
    QmProgress* p = Progress(this);
    nLower = p ? p->minimum() : 0;
    nUpper = p ? p->maximum() : 0;
}

int CProgressCtrl::SetPos(int nPos) {
    QmProgress* p = Progress(this);
    if (!p) return 0;
    const int old = p->value();
    // QProgressBar ignores a value outside its range, so without the clamp a position past the end
    // would leave the bar where it was.
    p->setValue(std::max(p->minimum(), std::min(nPos, p->maximum())));
    return old;
}

int CProgressCtrl::GetPos() const {
    QmProgress* p = Progress(this);
    return p ? p->value() : 0;
}

int CProgressCtrl::OffsetPos(int nPos) {
    // Returns the position before the move, as SetPos does.
    return SetPos(GetPos() + nPos);
}

int CProgressCtrl::SetStep(int nStep) {
    QmProgress* p = Progress(this);
    if (!p) return 0;
    const int old = p->m_step;
    p->m_step = nStep;
    return old;
}

// Advances by m_step and returns the position before the step.
int CProgressCtrl::StepIt() {
    QmProgress* p = Progress(this);
    if (!p) return 0;
    const int old = p->value();
    int next = old + p->m_step;
    // Past the end, the excess carries over from the start: in 0 to 100, 95 with a step of 10
    // gives 105 and then 5. Reaching exactly 100 does not wrap. The clamp below catches steps
    // larger than the range and negative steps.
    if (next > p->maximum()) next = p->minimum() + (next - p->maximum());
    p->setValue(std::max(p->minimum(), std::min(next, p->maximum())));
    return old;
}

// Tab controls.

QmTab::QmTab(QWidget* parent, DWORD style) : QmBridged<QWidget>(parent) {
    m_bar = new QTabBar(this);
    m_bar->setDrawBase(false);
    m_bar->setExpanding(false);
    m_bar->setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    // A dialog lists its tab control after the controls of the pages, which lie in front of it.
    lower();
    m_multiLine = (style & TCS_MULTILINE) != 0;
    if (m_multiLine) {
        m_bar->hide();
        setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    }
    connect(m_bar, &QTabBar::currentChanged, this, [this](int now) {
        // Changes made by the program are just recorded; the parent is not notified.
        if (m_programmatic) {
            m_current = now;
            layoutBar();
            return;
        }
        // The parent may refuse the change before it happens.
        const int was = m_current;
        {
            // Qt has already switched when this signal arrives, so the old tab is put back while
            // the parent is asked. Signals are blocked because setCurrentIndex would otherwise
            // re-enter this handler. If the parent refuses, nothing is left to undo.
            QSignalBlocker block(m_bar);
            m_bar->setCurrentIndex(was);
        }
        NMHDR changing{nullptr, 0, (UINT)TCN_SELCHANGING};
        if (CWndBridge::NotifyParentNotify(this, &changing)) return;
        {
            QSignalBlocker block(m_bar);
            m_bar->setCurrentIndex(now);
        }
        // The selection and layout are final before TCN_SELCHANGE, so the parent's handler can
        // query the control for the new tab.
        m_current = now;
        layoutBar();
        NMHDR changed{nullptr, 0, (UINT)TCN_SELCHANGE};
        CWndBridge::NotifyParentNotify(this, &changed);
    });
}

int QmTab::barHeight() const {
    return m_multiLine ? m_rowsHeight : m_bar->sizeHint().height();
}

// Places the tabs. In multi-line mode it also computes m_tabRects and m_rowsHeight, which
// painting, hit testing and barHeight rely on, so it must run after a change of tabs, selection,
// size or font.
void QmTab::layoutBar() {
    if (!m_multiLine) {
        m_bar->setGeometry(0, 0, width(), m_bar->sizeHint().height());
        return;
    }
    // Rows filled from the left, each stretched to the full width as the system's multi-line
    // tabs are; the row of the selected tab moves next to the page.
    const QFontMetrics fm(font());
    const int rowHeight = fm.height() + 8, room = std::max(1, width() - 4);
    std::vector<std::vector<int>> rows;
    std::vector<int> widths;
    int used = 0;
    for (int i = 0; i < m_bar->count(); ++i) {
        const int w = std::max(m_minWidth, fm.horizontalAdvance(m_bar->tabText(i)) + 24);
        widths.push_back(w);
        // A tab that no longer fits opens a new row; with a room of 200, three tabs of 80 make
        // rows of two and one. A tab wider than the room still gets a row, because the test comes
        // before the tab is added.
        if (rows.empty() || used + w > room) {
            rows.emplace_back();
            used = 0;
        }
        rows.back().push_back(i);
        used += w;
    }
    const int current = m_bar->currentIndex();
    // If no tab is selected, the last row counts as the current one.
    size_t currentRow = rows.empty() ? 0 : rows.size() - 1;
    for (size_t r = 0; r < rows.size(); ++r)
        for (int i : rows[r])
            if (i == current) currentRow = r;
    m_tabRects.assign((size_t)m_bar->count(), QRect());
    const int n = (int)rows.size();
    // The rows rotate. With three rows and row 0 selected, the formula gives 5 % 3 = 2 for row 0,
    // the bottom, then 0 for row 1 and 1 for row 2. Adding 2 * n keeps the left operand of % from
    // being negative. Without tabs the loop does not run, so n is never a zero divisor.
    for (int r = 0; r < n; ++r) {
        // The selected row at the bottom, the others above it in their order.
        const int shifted = (r - (int)currentRow - 1 + 2 * n) % n;
        const int top = 2 + shifted * rowHeight;
        int total = 0;
        for (int i : rows[(size_t)r]) total += widths[(size_t)i];
        const bool stretch = n > 1;
        int x = 2, left = room;
        for (size_t k = 0; k < rows[(size_t)r].size(); ++k) {
            const int i = rows[(size_t)r][k];
            int w = widths[(size_t)i];
            // Tabs widen in proportion and the last takes what is left, so integer division leaves
            // no gap at the edge. In a room of 200, widths of 80 and 50 become 123 and 77. A
            // single row keeps its natural widths.
            if (stretch) w = k + 1 == rows[(size_t)r].size() ? left : w * room / std::max(1, total);
            m_tabRects[(size_t)i] = QRect(x, top, w, rowHeight);
            x += w;
            left -= w;
        }
    }
    // GetRowCount works the number of rows back out of this height, so the 2 and the row height
    // used here must match the ones there.
    m_rowsHeight = 2 + n * rowHeight;
    update();
}

int QmTab::tabAt(const QPoint& pos) const {
    for (size_t i = 0; i < m_tabRects.size(); ++i)
        if (m_tabRects[i].contains(pos)) return (int)i;
    return -1;
}

void QmTab::resizeEvent(QResizeEvent*) {
    layoutBar();
}

void QmTab::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange) layoutBar();
}

void QmTab::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QStyleOptionTabWidgetFrame o;
    o.initFrom(this);
    // The frame starts one pixel above the bottom of the tabs, so the two overlap.
    o.rect = QRect(0, barHeight() - 1, width(), height() - barHeight() + 1);
    if (!m_multiLine) {
        style()->drawPrimitive(QStyle::PE_FrameTabWidget, &o, &p, this);
        return;
    }
    // The page's frame over the tabs' lower edges, open under the selected tab.
    const int current = m_bar->currentIndex();
    for (size_t i = 0; i < m_tabRects.size(); ++i) {
        QStyleOptionTab t;
        t.initFrom(this);
        t.rect = m_tabRects[i];
        t.text = m_bar->tabText((int)i);
        t.shape = QTabBar::RoundedNorth;
        // initFrom copies the focus state of the whole control; it is cleared here so that only
        // the selected tab can show it.
        t.state &= ~QStyle::State_HasFocus;
        if ((int)i == current) {
            t.state |= QStyle::State_Selected;
            if (hasFocus()) t.state |= QStyle::State_HasFocus;
        }
        style()->drawControl(QStyle::CE_TabBarTab, &t, &p, m_bar);
    }
    o.shape = QTabBar::RoundedNorth;
    o.tabBarRect = QRect(0, 0, width(), barHeight());
    if (current >= 0 && current < (int)m_tabRects.size()) o.selectedTabRect = m_tabRects[(size_t)current];
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &o, &p, this);
}

// In single-line mode the QTabBar child handles clicks on its tabs.
void QmTab::mousePressEvent(QMouseEvent* e) {
    if (!m_multiLine) {
        QWidget::mousePressEvent(e);
        return;
    }
    if (focusPolicy() != Qt::NoFocus) setFocus(Qt::MouseFocusReason);
    const int i = tabAt(e->pos());
    // Setting the index without the Programmatic guard runs the currentChanged handler, so the
    // parent can refuse a click as it can any other change by the user.
    if (i >= 0 && e->button() == Qt::LeftButton) m_bar->setCurrentIndex(i);
}

void QmTab::keyPressEvent(QKeyEvent* e) {
    if (!m_multiLine || (e->key() != Qt::Key_Left && e->key() != Qt::Key_Right)) {
        QWidget::keyPressEvent(e);
        return;
    }
    // Left and Right stop at the first and last tab. The change takes the same route through the
    // parent as a click.
    const int next = m_bar->currentIndex() + (e->key() == Qt::Key_Left ? -1 : 1);
    if (next >= 0 && next < m_bar->count()) m_bar->setCurrentIndex(next);
}

static QmTab* Tab(const CWnd* w) {
    return QmWidgetOf<QmTab>(w);
}

namespace {
// While one of these lives, selection changes are not reported to the parent. The destructor sets
// the flag to false instead of restoring it, so guards must not be nested: the inner one would end
// the outer one's effect.
struct Programmatic {
    explicit Programmatic(QmTab* t) : tab(t) { tab->m_programmatic = true; }
    ~Programmatic() { tab->m_programmatic = false; }
    QmTab* tab;
};
} // namespace

BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_TABCONTROL, nullptr, dwStyle, rect, pParentWnd, nID);
}

LONG CTabCtrl::InsertItem(int nItem, LPCTSTR lpszItem) {
    return InsertItem(TCIF_TEXT, nItem, lpszItem, 0, 0);
}

LONG CTabCtrl::InsertItem(int nItem, TCITEM* p) {
    if (!p) return -1;
    return InsertItem(p->mask, nItem, (p->mask & TCIF_TEXT) ? p->pszText : nullptr, p->iImage, p->lParam);
}

LONG CTabCtrl::InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, int nImage, LPARAM lParam) {
    QmTab* t = Tab(this);
    if (!t) return -1;
    Programmatic g(t);
    // A negative index or one past the end appends.
    const int row = nItem < 0 || nItem > t->m_bar->count() ? t->m_bar->count() : nItem;
    const QString text =
        (nMask & TCIF_TEXT) && lpszItem ? QmStripMnemonic(QStringFromAnsi(lpszItem)) : QString();
    // Qt selects the first tab added to an empty bar and signals it; the guard keeps that from
    // reaching the parent.
    t->m_bar->insertTab(row, text);
    // m_params runs parallel to the bar's tabs by index, so an insertion or removal in one must be
    // matched in the other.
    t->m_params.insert(t->m_params.begin() + row, (nMask & TCIF_PARAM) ? lParam : 0);
    // The icon is taken from the image list set at this moment, so SetImageList has to come before
    // the insertion.
    if ((nMask & TCIF_IMAGE) && t->m_images) {
        QImage img = CImageList::FromHandle(t->m_images)->GetImage(nImage);
        if (!img.isNull()) t->m_bar->setTabIcon(row, QIcon(QPixmap::fromImage(img)));
    }
    t->m_bar->setTabData(row, nImage);
    t->m_current = t->m_bar->currentIndex();
    t->layoutBar();
    return row;
}

BOOL CTabCtrl::DeleteItem(int nItem) {
    QmTab* t = Tab(this);
    if (!t || nItem < 0 || nItem >= t->m_bar->count()) return FALSE;
    Programmatic g(t);
    t->m_bar->removeTab(nItem);
    t->m_params.erase(t->m_params.begin() + nItem);
    // Removing a tab can shift or change the selection, so the recorded index is read again from
    // the bar.
    t->m_current = t->m_bar->currentIndex();
    t->layoutBar();
    return TRUE;
}

BOOL CTabCtrl::DeleteAllItems() {
    // Deletes the first tab until none is left. No guard is held here, since DeleteItem makes its
    // own.
    QmTab* t = Tab(this);
    if (!t) return FALSE;
    while (t->m_bar->count()) DeleteItem(0);
    return TRUE;
}

int CTabCtrl::GetItemCount() const {
    QmTab* t = Tab(this);
    return t ? t->m_bar->count() : 0;
}

int CTabCtrl::GetCurSel() const {
    QmTab* t = Tab(this);
    return t ? t->m_bar->currentIndex() : -1;
}

int CTabCtrl::SetCurSel(int nItem) {
    QmTab* t = Tab(this);
    // An index out of range, -1 included, changes nothing, so this can't clear the selection.
    if (!t || nItem < 0 || nItem >= t->m_bar->count()) return -1;
    const int old = t->m_bar->currentIndex();
    Programmatic g(t);
    t->m_bar->setCurrentIndex(nItem);
    return old;
}

void CTabCtrl::SetCurFocus(int nItem) {
    SetCurSel(nItem);
}

int CTabCtrl::SetMinTabWidth(int cx) {
    QmTab* t = Tab(this);
    if (!t) return 0;
    const int old = t->m_minWidth;
    t->m_minWidth = std::max(0, cx);
    // The single-line bar gets its minimum width through a style sheet; multi-line tabs get it
    // from layoutBar.
    if (!t->m_multiLine)
        t->m_bar->setStyleSheet(QString("QTabBar::tab { min-width: %1px; }").arg(t->m_minWidth));
    t->layoutBar();
    return old;
}

int CTabCtrl::GetRowCount() const {
    QmTab* t = Tab(this);
    if (!t || !t->m_multiLine || t->m_tabRects.empty()) return 1;
    // Reverses the height computed in layoutBar: with a font height of 16, a row is 24 high, and
    // 74 gives (74 - 2) / 24 = 3 rows.
    const QFontMetrics fm(t->font());
    return std::max(1, (t->m_rowsHeight - 2) / (fm.height() + 8));
}

BOOL CTabCtrl::GetItem(int nItem, TCITEM* p) const {
    QmTab* t = Tab(this);
    if (!t || !p || nItem < 0 || nItem >= t->m_bar->count()) return FALSE;
    if ((p->mask & TCIF_TEXT) && p->pszText && p->cchTextMax > 0) {
        CString a = AnsiFromQString(t->m_bar->tabText(nItem));
        // One place is kept for the terminator: with cchTextMax at 4, "Page" is returned as "Pag".
        // The text is the stored one, from which the mnemonic marks were stripped when it was set.
        const int n = std::min(a.GetLength(), p->cchTextMax - 1);
        std::memcpy(p->pszText, a.GetString(), (size_t)n);
        p->pszText[n] = 0;
    }
    if (p->mask & TCIF_IMAGE) p->iImage = t->m_bar->tabData(nItem).toInt();
    if (p->mask & TCIF_PARAM) p->lParam = t->m_params[(size_t)nItem];
    return TRUE;
}

BOOL CTabCtrl::SetItem(int nItem, TCITEM* p) {
    QmTab* t = Tab(this);
    if (!t || !p || nItem < 0 || nItem >= t->m_bar->count()) return FALSE;
    if ((p->mask & TCIF_TEXT) && p->pszText)
        t->m_bar->setTabText(nItem, QmStripMnemonic(QStringFromAnsi(p->pszText)));
    if (p->mask & TCIF_IMAGE) t->m_bar->setTabData(nItem, p->iImage);
    if (p->mask & TCIF_PARAM) t->m_params[(size_t)nItem] = p->lParam;
    return TRUE;
}

BOOL CTabCtrl::GetItemRect(int nItem, LPRECT lpRect) const {
    QmTab* t = Tab(this);
    if (!t || !lpRect || nItem < 0 || nItem >= t->m_bar->count()) return FALSE;
    // Multi-line rectangles are already in this control's coordinates; those of the QTabBar are
    // its own and must be shifted by its position.
    QRect r =
        t->m_multiLine ? t->m_tabRects[(size_t)nItem] : t->m_bar->tabRect(nItem).translated(t->m_bar->pos());
    *lpRect = QmRectOf(r);
    return TRUE;
}

// Converts between the control's rectangle and the page area inside it; the two directions undo
// each other. With a bar height of 24, a rectangle of 0, 0, 200, 100 shrinks to 4, 26, 196, 96.
void CTabCtrl::AdjustRect(BOOL bLarger, LPRECT lpRect) {
    QmTab* t = Tab(this);
    if (!t || !lpRect) return;
    const int top = t->barHeight() + 2, side = 4;
    if (bLarger) {
        lpRect->left -= side, lpRect->right += side, lpRect->top -= top, lpRect->bottom += side;
    } else {
        lpRect->left += side, lpRect->right -= side, lpRect->top += top, lpRect->bottom -= side;
    }
}

CImageList* CTabCtrl::SetImageList(CImageList* pImageList) {
    QmTab* t = Tab(this);
    if (!t) return nullptr;
    CImageList* old = CImageList::FromHandle(t->m_images);
    // Just the handle is kept and nothing here frees the list, so it must stay alive while tabs
    // are inserted.
    t->m_images = pImageList ? pImageList->GetSafeHandle() : nullptr;
    return old;
}

// Scroll-bar controls.

QmScrollBarCtl::QmScrollBarCtl(QWidget* parent, DWORD style)
    : QmBridged<QScrollBar>((style & 1) ? Qt::Vertical : Qt::Horizontal, parent) {
    setFocusPolicy(Qt::NoFocus);
    // Qt emits actionTriggered after moving the slider position but before changing the value,
    // which lets the handler below reverse the move.
    connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) {
        UINT code;
        switch (action) {
        case SliderSingleStepAdd:
            code = SB_LINEDOWN;
            break;
        case SliderSingleStepSub:
            code = SB_LINEUP;
            break;
        case SliderPageStepAdd:
            code = SB_PAGEDOWN;
            break;
        case SliderPageStepSub:
            code = SB_PAGEUP;
            break;
        case SliderMove:
            code = SB_THUMBTRACK;
            break;
        // Other actions send no message to the parent.
        default:
            return;
        }
        CWnd* self = CWnd::FromHandle(QmHwnd(this));
        CWnd* parent = self ? self->GetParent() : nullptr;
        // A drag reports where the thumb is now; the other codes carry the stored position, from
        // which the parent works out the new one.
        const int pos = code == SB_THUMBTRACK ? sliderPosition() : m_info.nPos;
        if (parent)
            parent->SendMessage(orientation() == Qt::Vertical ? WM_VSCROLL : WM_HSCROLL,
                                MAKEWPARAM(code, (WORD)pos), reinterpret_cast<LPARAM>(self->m_hWnd));
        // Cancels Qt's own step. If the parent set a new position while handling the message,
        // m_info already holds it and the slider goes there; if not, it returns to where it was.
        if (code != SB_THUMBTRACK) setSliderPosition(m_info.nPos);
    });
}

// Copies m_info to the Qt scroll bar with signals blocked, so that a change by the program sends
// nothing back.
void QmScrollBarCtl::apply() {
    QSignalBlocker block(this);
    const int page = (int)m_info.nPage;
    // Qt's maximum is the last start position, while nMax is the last unit shown. A range of 0 to
    // 99 with a page of 10 therefore gives a maximum of 90.
    setRange(m_info.nMin, page > 0 ? std::max(m_info.nMin, m_info.nMax - page + 1) : m_info.nMax);
    setPageStep(std::max(page, 1));
    setValue(m_info.nPos);
}

static QmScrollBarCtl* Bar(const CWnd* w) {
    return QmWidgetOf<QmScrollBarCtl>(w);
}

int CScrollBar::GetScrollPos() const {
    QmScrollBarCtl* b = Bar(this);
    return b ? b->m_info.nPos : 0;
}

int CScrollBar::SetScrollPos(int nPos, BOOL bRedraw) {
    SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, nPos, 0};
    const int old = GetScrollPos();
    SetScrollInfo(&si, bRedraw);
    return old;
}

void CScrollBar::GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const {
    QmScrollBarCtl* b = Bar(this);
    if (lpMinPos) *lpMinPos = b ? b->m_info.nMin : 0;
    if (lpMaxPos) *lpMaxPos = b ? b->m_info.nMax : 0;
}

void CScrollBar::SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw) {
    SCROLLINFO si{sizeof si, SIF_RANGE, nMinPos, nMaxPos, 0, 0, 0};
    SetScrollInfo(&si, bRedraw);
}

BOOL CScrollBar::SetScrollInfo(LPSCROLLINFO p, BOOL) {
    QmScrollBarCtl* b = Bar(this);
    if (!b || !p) return FALSE;
    if (p->fMask & SIF_RANGE) b->m_info.nMin = p->nMin, b->m_info.nMax = p->nMax;
    if (p->fMask & SIF_PAGE) b->m_info.nPage = p->nPage;
    if (p->fMask & SIF_POS) b->m_info.nPos = p->nPos;
    // Clamping comes after the new range, page and position are all stored, so one call can change
    // them together. With 0 to 99 and a page of 10, position 95 becomes 90. If the page exceeds
    // the range, as with 0 to 5 and a page of 10, maxPos is -4 and the inner max brings the
    // position to nMin.
    const int maxPos = b->m_info.nPage ? b->m_info.nMax - (int)b->m_info.nPage + 1 : b->m_info.nMax;
    b->m_info.nPos = std::max(b->m_info.nMin, std::min(b->m_info.nPos, std::max(b->m_info.nMin, maxPos)));
    b->apply();
    return TRUE;
}

// The nMask argument selects the fields; what the caller had in p->fMask is ignored and
// overwritten.
BOOL CScrollBar::GetScrollInfo(LPSCROLLINFO p, UINT nMask) {
    QmScrollBarCtl* b = Bar(this);
    if (!b || !p) return FALSE;
    if (nMask & SIF_RANGE) p->nMin = b->m_info.nMin, p->nMax = b->m_info.nMax;
    if (nMask & SIF_PAGE) p->nPage = b->m_info.nPage;
    if (nMask & SIF_POS) p->nPos = b->m_info.nPos;
    // The live thumb position, which during a drag can differ from nPos until the parent sets it.
    if (nMask & SIF_TRACKPOS) p->nTrackPos = b->sliderPosition();
    p->fMask = nMask;
    return TRUE;
}
