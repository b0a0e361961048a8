#include "platform/afxwin/ControlBar.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusBar>
#include <QStyleOptionToolButton>
#include <QToolBar>
#include <QToolTip>

#include "platform/afxwin/AfxRes.h"
#include "platform/afxwin/AnsiText.h"
#include "platform/afxwin/Dialog.h"
#include "platform/afxwin/FrameWnd.h"
#include "platform/afxwin/Icon.h"
#include "platform/afxwin/Resources.h"
#include "platform/afxwin/WinApp.h"
#include "platform/afxwin/WndState.h"
#include "platform/gdi/FixedDevice.h"
#include "platform/gdi/GdiApi.h"
#include "platform/win/MulDiv.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)
IMPLEMENT_DYNAMIC(CToolBar, CControlBar)
IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)
IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

namespace {

// The prompt (first part) or the tool tip (second part) of a command's string.
QString CommandText(UINT id, int part) {
    const QString s = AfxLoadStringQ(id);
    const int nl = s.indexOf(QLatin1Char('\n'));
    if (part == 0) return nl < 0 ? s : s.left(nl);
    return nl < 0 ? QString() : s.mid(nl + 1);
}

CFrameWnd* FrameOf(const CWnd* bar) {
    for (CWnd* p = bar->GetParent(); p; p = p->GetParent())
        if (p->IsKindOf(RUNTIME_CLASS(CFrameWnd))) return static_cast<CFrameWnd*>(p);
    return nullptr;
}

// The buttons of a toolbar window, laid out as the toolbar control lays them out.
class QmToolBarWidget : public QmBridged<QWidget> {
public:
    struct Button {
        UINT id = 0;
        UINT style = 0;
        int image = -1;
        int width = 8; // separators
        QString text;
    };

    explicit QmToolBarWidget(QWidget* parent) : QmBridged<QWidget>(parent) {
        setMouseTracking(true);
        setAttribute(Qt::WA_Hover);
    }

    std::vector<Button> buttons;
    QImage images;
    QSize imageSize{16, 15};
    QSize buttonSize{23, 22};
    int height = 0;
    int hot = -1, pressed = -1;

    int BarHeight() const { return std::max(height, buttonSize.height() + 6); }
    QRect ItemRect(int i) const {
        int x = 2;
        for (int k = 0; k < i; ++k) x += Width(buttons[(size_t)k]);
        const int h = BarHeight();
        const Button& b = buttons[(size_t)i];
        const int w = Width(b);
        if (b.style & TBBS_SEPARATOR) return QRect(x, 2, w, h - 4);
        return QRect(x, (h - buttonSize.height()) / 2, w, buttonSize.height());
    }
    int Width(const Button& b) const {
        if (b.style & TBBS_HIDDEN) return 0;
        return (b.style & TBBS_SEPARATOR) ? b.width : buttonSize.width();
    }
    int HitTest(QPoint p) const {
        for (size_t i = 0; i < buttons.size(); ++i)
            if (ItemRect((int)i).contains(p))
                return (buttons[i].style & TBBS_SEPARATOR) ? -1 - (int)i : (int)i;
        return -1 - (int)buttons.size();
    }
    QSize sizeHint() const override {
        int w = 4;
        for (const Button& b : buttons) w += Width(b);
        return QSize(w, BarHeight());
    }
    QSize minimumSizeHint() const override { return sizeHint(); }
    void Changed() {
        updateGeometry();
        resize(sizeHint());
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        for (size_t i = 0; i < buttons.size(); ++i) {
            const Button& b = buttons[i];
            if (b.style & TBBS_HIDDEN) continue;
            const QRect r = ItemRect((int)i);
            if (b.style & TBBS_SEPARATOR) {
                if (b.width <= 12) {
                    p.setPen(palette().color(QPalette::Mid));
                    p.drawLine(r.center().x(), r.top() + 2, r.center().x(), r.bottom() - 2);
                }
                continue;
            }
            const bool enabled = !(b.style & TBBS_DISABLED);
            const bool down =
                (b.style & (TBBS_CHECKED | TBBS_PRESSED)) || ((int)i == pressed && (int)i == hot);
            QStyleOptionToolButton o;
            o.initFrom(this);
            o.rect = r;
            o.state = QStyle::State_AutoRaise;
            if (enabled) o.state |= QStyle::State_Enabled;
            if ((int)i == hot && enabled) o.state |= QStyle::State_MouseOver | QStyle::State_Raised;
            if (down) o.state |= QStyle::State_Sunken | QStyle::State_On;
            if (down || ((int)i == hot && enabled))
                style()->drawPrimitive(QStyle::PE_PanelButtonTool, &o, &p, this);
            if (b.image >= 0 && !images.isNull()) {
                const QImage pic =
                    images.copy(b.image * imageSize.width(), 0, imageSize.width(), imageSize.height());
                const QPixmap pm = QIcon(QPixmap::fromImage(pic))
                                       .pixmap(imageSize, enabled ? QIcon::Normal : QIcon::Disabled);
                p.drawPixmap(r.left() + (r.width() - imageSize.width()) / 2 + (down ? 1 : 0),
                             r.top() + (r.height() - imageSize.height()) / 2 + (down ? 1 : 0), pm);
            }
        }
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        const int h = HitTest(e->position().toPoint());
        SetHot(h >= 0 ? h : -1);
        QWidget::mouseMoveEvent(e);
    }
    void leaveEvent(QEvent* e) override {
        SetHot(-1);
        QWidget::leaveEvent(e);
    }
    void mousePressEvent(QMouseEvent* e) override {
        const int h = HitTest(e->position().toPoint());
        if (e->button() == Qt::LeftButton && h >= 0 && !(buttons[(size_t)h].style & TBBS_DISABLED)) {
            pressed = h;
            update();
        }
        QWidget::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        const int was = pressed;
        pressed = -1;
        update();
        if (e->button() == Qt::LeftButton && was >= 0 && HitTest(e->position().toPoint()) == was) Click(was);
        QWidget::mouseReleaseEvent(e);
    }
    bool event(QEvent* e) override {
        if (e->type() == QEvent::ToolTip) {
            const int h = HitTest(static_cast<QHelpEvent*>(e)->pos());
            const QString tip = h >= 0 ? CommandText(buttons[(size_t)h].id, 1) : QString();
            if (tip.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), tip, this, ItemRect(h));
            return true;
        }
        return QmBridged<QWidget>::event(e);
    }

public:
    void Click(int i) {
        Button& b = buttons[(size_t)i];
        if (b.style & TBBS_CHECKBOX) {
            if ((b.style & TBBS_GROUP) == TBBS_GROUP) {
                for (Button& o : buttons)
                    if ((o.style & TBBS_CHECKGROUP) == TBBS_CHECKGROUP) o.style &= ~TBBS_CHECKED;
                b.style |= TBBS_CHECKED;
            } else {
                b.style ^= TBBS_CHECKED;
            }
            update();
        }
        CWnd* bar = CWnd::FromHandle(QmHwnd(this));
        if (CFrameWnd* f = bar ? FrameOf(bar) : nullptr)
            f->SendMessage(WM_COMMAND, MAKEWPARAM((WORD)b.id, 0), 0);
    }

private:
    void SetHot(int h) {
        if (h == hot) return;
        hot = h;
        update();
        // The status bar tells what the button does while the mouse is over it.
        CWnd* bar = CWnd::FromHandle(QmHwnd(this));
        if (!bar || !(bar->GetStyle() & CBRS_FLYBY)) return;
        if (CFrameWnd* f = FrameOf(bar))
            f->SetMessageText(h >= 0 ? AnsiFromQString(CommandText(buttons[(size_t)h].id, 0))
                                     : AfxLoadString(AFX_IDS_IDLEMESSAGE));
    }
};

// Bar items (buttons, panes) by command id and by index.
template <class Items> int IndexOfId(const Items& items, UINT id) {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].id == id) return (int)i;
    return -1;
}
template <class Items> typename Items::value_type* ItemAt(Items& items, int nIndex) {
    return nIndex >= 0 && nIndex < (int)items.size() ? &items[(size_t)nIndex] : nullptr;
}

QmToolBarWidget* ToolBar(const CWnd* w) {
    return dynamic_cast<QmToolBarWidget*>(w->GetWidget());
}

QmToolBarWidget::Button* ButtonAt(const CWnd* w, int nIndex) {
    QmToolBarWidget* t = ToolBar(w);
    return t ? ItemAt(t->buttons, nIndex) : nullptr;
}

// The panes of a status bar.
class QmStatusWidget : public QmBridged<QWidget> {
public:
    struct Pane {
        UINT id = 0;
        UINT style = 0;
        int width = 0;
        QString text;
    };
    explicit QmStatusWidget(QWidget* parent) : QmBridged<QWidget>(parent) {}
    std::vector<Pane> panes;

    QRect PaneRect(int i) const {
        int fixed = 0;
        for (const Pane& p : panes)
            if (!(p.style & SBPS_STRETCH)) fixed += p.width + 6;
        const int stretch = std::max(0, width() - 4 - fixed - 6);
        int x = 2;
        for (int k = 0; k < i; ++k)
            x += ((panes[(size_t)k].style & SBPS_STRETCH) ? stretch : panes[(size_t)k].width) + 6;
        const int w = (panes[(size_t)i].style & SBPS_STRETCH) ? stretch : panes[(size_t)i].width;
        return QRect(x, 2, w + 4, height() - 4);
    }
    QSize sizeHint() const override { return QSize(200, fontMetrics().height() + 8); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        for (size_t i = 0; i < panes.size(); ++i) {
            const Pane& pane = panes[i];
            const QRect r = PaneRect((int)i);
            if (!(pane.style & SBPS_NOBORDERS)) {
                p.setPen(palette().color(QPalette::Mid));
                p.drawRect(r.adjusted(0, 0, -1, -1));
            }
            if (pane.style & SBPS_DISABLED) continue;
            p.setPen(palette().color(QPalette::WindowText));
            // The pane's width is its text's; the border takes the two pixels each side.
            p.drawText(r.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                       pane.text);
        }
    }
};

QmStatusWidget* Status(const CWnd* w) {
    return dynamic_cast<QmStatusWidget*>(w->GetWidget());
}

QmStatusWidget::Pane* PaneAt(const CWnd* w, int nIndex) {
    QmStatusWidget* s = Status(w);
    return s ? ItemAt(s->panes, nIndex) : nullptr;
}

// The state a toolbar button takes from the update pass.
class CToolCmdUI : public CCmdUI {
public:
    QmToolBarWidget* bar = nullptr;
    void Enable(BOOL bOn) override {
        CCmdUI::Enable(bOn);
        Set(TBBS_DISABLED, !bOn);
    }
    void SetCheck(int nCheck) override {
        Set(TBBS_CHECKED, nCheck == 1);
        Set(TBBS_INDETERMINATE, nCheck == 2);
    }
    void SetText(LPCTSTR) override {}

private:
    void Set(UINT bit, bool on) {
        UINT& s = bar->buttons[m_nIndex].style;
        const UINT was = s;
        s = on ? (s | bit) : (s & ~bit);
        if (s != was) bar->update();
    }
};

// A status pane shows its text only while its update handler enables it.
class CStatusCmdUI : public CCmdUI {
public:
    QmStatusWidget* bar = nullptr;
    void Enable(BOOL bOn) override {
        CCmdUI::Enable(bOn);
        UINT& s = bar->panes[m_nIndex].style;
        const UINT was = s;
        s = bOn ? (s & ~SBPS_DISABLED) : (s | SBPS_DISABLED);
        if (s != was) bar->update();
    }
    void SetText(LPCTSTR lpszText) override {
        const QString t = QStringFromAnsi(lpszText ? lpszText : "");
        if (bar->panes[m_nIndex].text != t) {
            bar->panes[m_nIndex].text = t;
            bar->update();
        }
    }
};

} // namespace

// The bar base.

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CControlBar::CControlBar() = default;

CControlBar::~CControlBar() {
    if (CFrameWnd* f = GetDockingFrame()) {
        POSITION pos = f->m_listControlBars.Find(this);
        if (pos) f->m_listControlBars.RemoveAt(pos);
    }
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this) DestroyWindow();
}

QWidget* CControlBar::GetContainer() const {
    QWidget* w = GetWidget();
    if (!w) return nullptr;
    QWidget* c = w->property("qmBarContainer").value<QWidget*>();
    return c ? c : w;
}

BOOL CControlBar::AttachToFrame(CWnd* pParentWnd, DWORD dwStyle) {
    QWidget* w = GetWidget();
    auto* mw = pParentWnd ? qobject_cast<QMainWindow*>(pParentWnd->GetWidget()) : nullptr;
    if (!w) return FALSE;
    if (auto* frame = dynamic_cast<CFrameWnd*>(pParentWnd)) frame->m_listControlBars.AddTail(this);
    // The bar speaks to its frame, also while it floats in a window of its own.
    if (pParentWnd) SetOwner(pParentWnd);
    if (!mw) return TRUE;
    if (IsKindOf(RUNTIME_CLASS(CStatusBar))) {
        QStatusBar* sb = mw->statusBar();
        sb->setSizeGripEnabled(false);
        sb->addWidget(w, 1);
        w->setProperty("qmBarContainer", QVariant::fromValue<QWidget*>(sb));
        sb->setVisible((dwStyle & WS_VISIBLE) != 0);
        return TRUE;
    }
    auto* tb = new QToolBar(mw);
    tb->setObjectName(QStringLiteral("bar%1").arg(GetDlgCtrlID()));
    tb->setMovable(false);
    tb->setFloatable(false);
    tb->addWidget(w);
    w->setProperty("qmBarContainer", QVariant::fromValue<QWidget*>(tb));
    const Qt::ToolBarArea area = (dwStyle & CBRS_ALIGN_BOTTOM)  ? Qt::BottomToolBarArea
                                 : (dwStyle & CBRS_ALIGN_LEFT)  ? Qt::LeftToolBarArea
                                 : (dwStyle & CBRS_ALIGN_RIGHT) ? Qt::RightToolBarArea
                                                                : Qt::TopToolBarArea;
    mw->addToolBar(area, tb);
    tb->setVisible((dwStyle & WS_VISIBLE) != 0);
    w->show();
    return TRUE;
}

DWORD CControlBar::GetBarStyle() const {
    return GetStyle() & (CBRS_ALIGN_ANY | CBRS_BORDER_ANY | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_FLOAT_MULTI |
                         CBRS_HIDE_INPLACE | CBRS_SIZE_DYNAMIC | CBRS_SIZE_FIXED | CBRS_GRIPPER);
}

void CControlBar::SetBarStyle(DWORD dwStyle) {
    QWidget* w = GetWidget();
    if (!w) return;
    const DWORD keep = GetStyle() & ~GetBarStyle();
    w->setProperty(QM_PROP_STYLE, (uint)(keep | dwStyle));
}

void CControlBar::EnableDocking(DWORD dwDockStyle) {
    m_dwDockStyle = dwDockStyle;
    if (auto* tb = qobject_cast<QToolBar*>(GetContainer())) {
        Qt::ToolBarAreas a;
        if (dwDockStyle & CBRS_ALIGN_TOP) a |= Qt::TopToolBarArea;
        if (dwDockStyle & CBRS_ALIGN_BOTTOM) a |= Qt::BottomToolBarArea;
        if (dwDockStyle & CBRS_ALIGN_LEFT) a |= Qt::LeftToolBarArea;
        if (dwDockStyle & CBRS_ALIGN_RIGHT) a |= Qt::RightToolBarArea;
        tb->setAllowedAreas(a ? a : Qt::NoToolBarArea);
        tb->setMovable(a != Qt::NoToolBarArea);
    }
}

BOOL CControlBar::IsFloating() const {
    QWidget* c = GetContainer();
    return c && c->property("qmFloating").toBool();
}

BOOL CControlBar::IsVisible() const {
    QWidget* c = GetContainer();
    return c && !c->isHidden() && GetWidget() && !GetWidget()->isHidden();
}

int CControlBar::GetCount() const {
    if (QmToolBarWidget* t = ToolBar(this)) return (int)t->buttons.size();
    if (QmStatusWidget* s = Status(this)) return (int)s->panes.size();
    return 0;
}

CFrameWnd* CControlBar::GetDockingFrame() const {
    return m_hWnd ? FrameOf(this) : nullptr;
}

CSize CControlBar::CalcFixedLayout(BOOL, BOOL) {
    QWidget* w = GetWidget();
    return w ? CSize(w->sizeHint().width(), w->sizeHint().height()) : CSize();
}

BOOL CControlBar::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (CWnd::OnWndMsg(message, wParam, lParam, pResult)) return TRUE;
    // What the bar's controls tell goes to the frame, as if they sat on it.
    switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_HSCROLL:
    case WM_VSCROLL:
        if (CFrameWnd* f = GetDockingFrame()) {
            *pResult = f->SendMessage(message, wParam, lParam);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
    CFrameWnd* f = GetDockingFrame();
    if (f && IsVisible()) OnUpdateCmdUI(f, (BOOL)wParam);
    return 0;
}

void CControlBar::PostNcDestroy() {
    if (m_bAutoDelete) delete this;
}

// Toolbars.

QWidget* CToolBar::CreateWidget(const CREATESTRUCT&, QWidget* parent) {
    return new QmToolBarWidget(parent);
}

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    return CreateEx(pParentWnd, 0, dwStyle, CRect(0, 0, 0, 0), nID);
}

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD, DWORD dwStyle, CRect, UINT nID) {
    if (!pParentWnd) return FALSE;
    if (!CWnd::Create("ToolbarWindow32", nullptr, (dwStyle & ~WS_VISIBLE) | WS_CHILD, CRect(0, 0, 100, 30),
                      pParentWnd, nID))
        return FALSE;
    return AttachToFrame(pParentWnd, dwStyle);
}

BOOL CToolBar::SetBitmap(HBITMAP hbmImageWell) {
    QmToolBarWidget* t = ToolBar(this);
    const QImage* img = hbmImageWell ? GetBitmapImage(hbmImageWell) : nullptr;
    if (!t || !img) return FALSE;
    t->images = *img;
    t->update();
    return TRUE;
}

BOOL CToolBar::LoadBitmap(UINT nIDResource) {
    QmToolBarWidget* t = ToolBar(this);
    QImage img = AfxLoadBitmapImage(nIDResource);
    if (!t || img.isNull()) return FALSE;
    t->images = img.convertToFormat(QImage::Format_ARGB32);
    t->update();
    return TRUE;
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount) {
    QmToolBarWidget* t = ToolBar(this);
    if (!t) return FALSE;
    t->buttons.clear();
    int image = 0;
    for (int i = 0; i < nIDCount; ++i) {
        QmToolBarWidget::Button b;
        b.id = lpIDArray ? lpIDArray[i] : 0;
        if (b.id == ID_SEPARATOR) {
            b.style = TBBS_SEPARATOR;
        } else {
            b.image = image++;
        }
        t->buttons.push_back(b);
    }
    t->Changed();
    return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT nIDResource) {
    const CToolBarTemplate* tmpl = AfxFindToolBarTemplate(nIDResource);
    QmToolBarWidget* t = ToolBar(this);
    if (!tmpl || !t) return FALSE;
    SetSizes(CSize(tmpl->cx + 7, tmpl->cy + 7), CSize(tmpl->cx, tmpl->cy));
    if (!SetButtons(tmpl->buttons.data(), (int)tmpl->buttons.size())) return FALSE;
    return LoadBitmap(nIDResource);
}

void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage) {
    if (QmToolBarWidget* t = ToolBar(this)) {
        t->buttonSize = QSize(sizeButton.cx, sizeButton.cy);
        t->imageSize = QSize(sizeImage.cx, sizeImage.cy);
        t->Changed();
    }
}

void CToolBar::SetHeight(int cyHeight) {
    if (QmToolBarWidget* t = ToolBar(this)) {
        t->height = cyHeight;
        t->Changed();
    }
}

int CToolBar::CommandToIndex(UINT nIDFind) const {
    QmToolBarWidget* t = ToolBar(this);
    return t ? IndexOfId(t->buttons, nIDFind) : -1;
}

UINT CToolBar::GetItemID(int nIndex) const {
    const auto* b = ButtonAt(this, nIndex);
    return b ? b->id : 0;
}

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const {
    if (lpRect)
        *lpRect = ButtonAt(this, nIndex) ? QmRectOf(ToolBar(this)->ItemRect(nIndex)) : RECT{0, 0, 0, 0};
}

UINT CToolBar::GetButtonStyle(int nIndex) const {
    const auto* b = ButtonAt(this, nIndex);
    return b ? b->style : 0;
}

void CToolBar::SetButtonStyle(int nIndex, UINT nStyle) {
    auto* b = ButtonAt(this, nIndex);
    if (!b) return;
    b->style = nStyle;
    ToolBar(this)->Changed();
}

void CToolBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const {
    const auto* b = ButtonAt(this, nIndex);
    nID = b ? b->id : 0;
    nStyle = b ? b->style : 0;
    iImage = !b ? 0 : (b->style & TBBS_SEPARATOR) ? b->width : b->image;
}

void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage) {
    auto* b = ButtonAt(this, nIndex);
    if (!b) return;
    b->id = nID;
    b->style = nStyle;
    if (nStyle & TBBS_SEPARATOR)
        b->width = iImage;
    else
        b->image = iImage;
    ToolBar(this)->Changed();
}

CString CToolBar::GetButtonText(int nIndex) const {
    const auto* b = ButtonAt(this, nIndex);
    return b ? AnsiFromQString(b->text) : CString();
}

BOOL CToolBar::SetButtonText(int nIndex, LPCTSTR lpszText) {
    auto* b = ButtonAt(this, nIndex);
    if (!b) return FALSE;
    b->text = QStringFromAnsi(lpszText ? lpszText : "");
    return TRUE;
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    QmToolBarWidget* t = ToolBar(this);
    if (!t) return;
    CToolCmdUI state;
    state.bar = t;
    state.m_pOther = this;
    state.m_nIndexMax = (UINT)t->buttons.size();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        const auto& b = t->buttons[state.m_nIndex];
        if (b.style & TBBS_SEPARATOR) continue;
        state.m_nID = b.id;
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

CSize CToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    return CControlBar::CalcFixedLayout(bStretch, bHorz);
}

// The toolbar's control.

int CToolBarCtrl::GetButtonCount() const {
    QmToolBarWidget* t = ToolBar(this);
    return t ? (int)t->buttons.size() : 0;
}

BOOL CToolBarCtrl::DeleteButton(int nIndex) {
    QmToolBarWidget* t = ToolBar(this);
    if (!ButtonAt(this, nIndex)) return FALSE;
    t->buttons.erase(t->buttons.begin() + nIndex);
    t->Changed();
    return TRUE;
}

BOOL CToolBarCtrl::InsertButton(int nIndex, const TBBUTTON* p) {
    QmToolBarWidget* t = ToolBar(this);
    if (!t || !p || nIndex < 0 || nIndex > (int)t->buttons.size()) return FALSE;
    QmToolBarWidget::Button b;
    b.id = (UINT)p->idCommand;
    b.style = p->fsStyle | ((p->fsState & TBSTATE_CHECKED) ? TBBS_CHECKED : 0) |
              ((p->fsState & TBSTATE_ENABLED) ? 0 : TBBS_DISABLED) |
              ((p->fsState & TBSTATE_HIDDEN) ? TBBS_HIDDEN : 0);
    if (b.style & TBBS_SEPARATOR)
        b.width = p->iBitmap > 0 ? p->iBitmap : 8;
    else
        b.image = p->iBitmap;
    t->buttons.insert(t->buttons.begin() + nIndex, b);
    t->Changed();
    return TRUE;
}

BOOL CToolBarCtrl::GetButton(int nIndex, TBBUTTON* p) const {
    const auto* pb = ButtonAt(this, nIndex);
    if (!pb || !p) return FALSE;
    const auto& b = *pb;
    *p = TBBUTTON{(b.style & TBBS_SEPARATOR) ? b.width : b.image,
                  (int)b.id,
                  (BYTE)(((b.style & TBBS_CHECKED) ? TBSTATE_CHECKED : 0) |
                         ((b.style & TBBS_DISABLED) ? 0 : TBSTATE_ENABLED) |
                         ((b.style & TBBS_HIDDEN) ? TBSTATE_HIDDEN : 0)),
                  (BYTE)(b.style & 0xFF),
                  0,
                  0};
    return TRUE;
}

BOOL CToolBarCtrl::GetItemRect(int nIndex, LPRECT lpRect) const {
    if (!ButtonAt(this, nIndex) || !lpRect) return FALSE;
    *lpRect = QmRectOf(ToolBar(this)->ItemRect(nIndex));
    return TRUE;
}

int CToolBarCtrl::HitTest(LPPOINT ppt) const {
    QmToolBarWidget* t = ToolBar(this);
    return t && ppt ? t->HitTest(QPoint(ppt->x, ppt->y)) : -1;
}

int CToolBarCtrl::CommandToIndex(UINT nID) const {
    QmToolBarWidget* t = ToolBar(this);
    if (!t) return -1;
    for (size_t i = 0; i < t->buttons.size(); ++i)
        if (t->buttons[i].id == nID) return (int)i;
    return -1;
}

BOOL CToolBarCtrl::IsButtonEnabled(int nID) const {
    const int i = CommandToIndex((UINT)nID);
    return i >= 0 && !(ToolBar(this)->buttons[(size_t)i].style & TBBS_DISABLED);
}

BOOL CToolBarCtrl::IsButtonChecked(int nID) const {
    const int i = CommandToIndex((UINT)nID);
    return i >= 0 && (ToolBar(this)->buttons[(size_t)i].style & TBBS_CHECKED);
}

BOOL CToolBarCtrl::EnableButton(int nID, BOOL bEnable) {
    const int i = CommandToIndex((UINT)nID);
    if (i < 0) return FALSE;
    UINT& s = ToolBar(this)->buttons[(size_t)i].style;
    s = bEnable ? (s & ~TBBS_DISABLED) : (s | TBBS_DISABLED);
    ToolBar(this)->update();
    return TRUE;
}

BOOL CToolBarCtrl::CheckButton(int nID, BOOL bCheck) {
    const int i = CommandToIndex((UINT)nID);
    if (i < 0) return FALSE;
    UINT& s = ToolBar(this)->buttons[(size_t)i].style;
    s = bCheck ? (s | TBBS_CHECKED) : (s & ~TBBS_CHECKED);
    ToolBar(this)->update();
    return TRUE;
}

CImageList* CToolBarCtrl::GetImageList() const {
    QmToolBarWidget* t = ToolBar(this);
    if (!t || t->images.isNull()) return nullptr;
    // The list of the bar's pictures, made once per bar.
    auto* list = t->findChild<QObject*>(QStringLiteral("qmImageList"));
    if (!list) {
        list = new QObject(t);
        list->setObjectName(QStringLiteral("qmImageList"));
        auto* images = new CImageList;
        images->Create(t->imageSize.width(), t->imageSize.height(), ILC_COLOR32 | ILC_MASK, 0, 0);
        HBITMAP bm = CreateBitmapFromImage(t->images);
        CBitmap b;
        b.Attach(bm);
        images->Add(&b, CLR_NONE);
        list->setProperty("qmList", (qulonglong)(uintptr_t)images);
        QObject::connect(list, &QObject::destroyed, [images]() { delete images; });
    }
    return reinterpret_cast<CImageList*>(list->property("qmList").toULongLong());
}

// The status bar.

QWidget* CStatusBar::CreateWidget(const CREATESTRUCT&, QWidget* parent) {
    return new QmStatusWidget(parent);
}

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    return CreateEx(pParentWnd, 0, dwStyle, nID);
}

BOOL CStatusBar::CreateEx(CWnd* pParentWnd, DWORD, DWORD dwStyle, UINT nID) {
    if (!pParentWnd) return FALSE;
    if (!CWnd::Create("msctls_statusbar32", nullptr, (dwStyle & ~WS_VISIBLE) | WS_CHILD, CRect(0, 0, 100, 20),
                      pParentWnd, nID))
        return FALSE;
    if (!AttachToFrame(pParentWnd, dwStyle)) return FALSE;
    GetWidget()->show();
    return TRUE;
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
    QmStatusWidget* s = Status(this);
    if (!s) return FALSE;
    s->panes.clear();
    for (int i = 0; i < nIDCount; ++i) {
        QmStatusWidget::Pane p;
        p.id = lpIDArray ? lpIDArray[i] : 0;
        if (p.id == ID_SEPARATOR) {
            p.style = SBPS_STRETCH | SBPS_NOBORDERS;
            p.text = AfxLoadStringQ(AFX_IDS_IDLEMESSAGE);
        } else {
            p.text = AfxLoadStringQ(p.id);
            p.width = s->fontMetrics().horizontalAdvance(p.text);
        }
        s->panes.push_back(p);
    }
    if (!s->panes.empty() && (s->panes[0].style & SBPS_STRETCH))
        s->panes[0].style = SBPS_STRETCH | SBPS_NOBORDERS;
    s->update();
    return TRUE;
}

int CStatusBar::CommandToIndex(UINT nIDFind) const {
    QmStatusWidget* s = Status(this);
    return s ? IndexOfId(s->panes, nIDFind) : -1;
}

UINT CStatusBar::GetItemID(int nIndex) const {
    const auto* p = PaneAt(this, nIndex);
    return p ? p->id : 0;
}

void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const {
    if (lpRect) *lpRect = PaneAt(this, nIndex) ? QmRectOf(Status(this)->PaneRect(nIndex)) : RECT{0, 0, 0, 0};
}

CString CStatusBar::GetPaneText(int nIndex) const {
    const auto* p = PaneAt(this, nIndex);
    return p ? AnsiFromQString(p->text) : CString();
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate) {
    auto* p = PaneAt(this, nIndex);
    if (!p) return FALSE;
    p->text = QStringFromAnsi(lpszNewText ? lpszNewText : "");
    if (bUpdate) Status(this)->update();
    return TRUE;
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const {
    const auto* p = PaneAt(this, nIndex);
    nID = p ? p->id : 0;
    nStyle = p ? p->style : 0;
    cxWidth = p ? p->width : 0;
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth) {
    auto* p = PaneAt(this, nIndex);
    if (!p) return;
    p->id = nID, p->style = nStyle, p->width = cxWidth;
    Status(this)->update();
}

UINT CStatusBar::GetPaneStyle(int nIndex) const {
    UINT id, style;
    int w;
    GetPaneInfo(nIndex, id, style, w);
    return style;
}

void CStatusBar::SetPaneStyle(int nIndex, UINT nStyle) {
    UINT id, style;
    int w;
    GetPaneInfo(nIndex, id, style, w);
    SetPaneInfo(nIndex, id, nStyle, w);
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    QmStatusWidget* s = Status(this);
    if (!s) return;
    CStatusCmdUI state;
    state.bar = s;
    state.m_pOther = this;
    state.m_nIndexMax = (UINT)s->panes.size();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = s->panes[state.m_nIndex].id;
        if (state.m_nID == ID_SEPARATOR) continue;
        // The indicator panes stay as they are unless a handler says otherwise.
        state.DoUpdate(pTarget, FALSE);
    }
    (void)bDisableIfNoHndler;
}

// Dialog bars.

CDialogBar::CDialogBar() = default;

CDialogBar::~CDialogBar() {
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this) DestroyWindow();
    if (m_hFont) DeleteObject(m_hFont);
}

BOOL CDialogBar::Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID) {
    const CDialogTemplate* t = AfxFindDialogTemplate(nIDTemplate);
    if (!t || !pParentWnd) return FALSE;
    CSize base;
    if (m_hFont) DeleteObject(m_hFont);
    m_hFont = AfxCreateDialogFont(*t, &base);
    const int cx = MulDiv(t->cx, base.cx, 4), cy = MulDiv(t->cy, base.cy, 8);
    m_sizeDefault = CSize(cx, cy);
    if (!CWnd::Create(nullptr, nullptr, WS_CHILD | (nStyle & CBRS_ALL), CRect(0, 0, cx, cy), pParentWnd, nID))
        return FALSE;
    GetWidget()->setFixedSize(cx, cy);
    GetWidget()->setProperty("qmPlain", false);
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_hFont), FALSE);
    AfxCreateDialogItems(this, *t, m_hFont, base);
    if (!AttachToFrame(pParentWnd, nStyle | WS_VISIBLE)) return FALSE;
    if (!(nStyle & WS_VISIBLE) && GetContainer()) GetContainer()->hide();
    SendMessage(WM_INITDIALOG, 0, 0);
    return TRUE;
}

void CDialogBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

CSize CDialogBar::CalcFixedLayout(BOOL, BOOL) {
    return m_sizeDefault;
}

// Dock state in the profile.

void CDockState::Clear() {
    for (INT_PTR i = 0; i < m_arrBarInfo.GetSize(); ++i) delete m_arrBarInfo[i];
    m_arrBarInfo.RemoveAll();
}

void CDockState::SaveState(LPCTSTR lpszProfileName) {
    CWinApp* app = AfxGetApp();
    if (!app) return;
    const CString prefix = lpszProfileName ? lpszProfileName : "";
    // Bars that were there before and are not now leave nothing behind.
    for (int i = 0;; ++i) {
        CString sec;
        sec.Format("%sBar%d", prefix.GetString(), i);
        if (app->GetProfileInt(sec, "BarID", -1) == (UINT)-1) break;
        app->WriteProfileString(sec, nullptr, nullptr);
    }
    app->WriteProfileInt(prefix + "Summary", "Bars", (int)m_arrBarInfo.GetSize());
    for (INT_PTR i = 0; i < m_arrBarInfo.GetSize(); ++i) {
        const CControlBarInfo* b = m_arrBarInfo[i];
        CString sec;
        sec.Format("%sBar%d", prefix.GetString(), (int)i);
        app->WriteProfileInt(sec, "BarID", (int)b->m_nBarID);
        app->WriteProfileInt(sec, "Visible", b->m_bVisible);
        app->WriteProfileInt(sec, "Floating", b->m_bFloating);
        app->WriteProfileInt(sec, "Horz", b->m_bHorz);
        app->WriteProfileInt(sec, "XPos", b->m_pointPos.x);
        app->WriteProfileInt(sec, "YPos", b->m_pointPos.y);
        app->WriteProfileInt(sec, "MRUWidth", b->m_nMRUWidth);
        app->WriteProfileInt(sec, "Docking", (int)b->m_uMRUDockID);
        app->WriteProfileInt(sec, "Row", b->m_nRow);
    }
}

void CDockState::LoadState(LPCTSTR lpszProfileName) {
    Clear();
    CWinApp* app = AfxGetApp();
    if (!app) return;
    const CString prefix = lpszProfileName ? lpszProfileName : "";
    const int n = (int)app->GetProfileInt(prefix + "Summary", "Bars", 0);
    for (int i = 0; i < n && i < 255; ++i) {
        CString sec;
        sec.Format("%sBar%d", prefix.GetString(), i);
        auto* b = new CControlBarInfo;
        b->m_nBarID = app->GetProfileInt(sec, "BarID", 0);
        b->m_bVisible = (BOOL)app->GetProfileInt(sec, "Visible", TRUE);
        b->m_bFloating = (BOOL)app->GetProfileInt(sec, "Floating", FALSE);
        b->m_bHorz = (BOOL)app->GetProfileInt(sec, "Horz", TRUE);
        b->m_pointPos =
            CPoint((int)app->GetProfileInt(sec, "XPos", -1), (int)app->GetProfileInt(sec, "YPos", -1));
        b->m_nMRUWidth = (int)app->GetProfileInt(sec, "MRUWidth", 32767);
        b->m_uMRUDockID = app->GetProfileInt(sec, "Docking", 0);
        b->m_nRow = (int)app->GetProfileInt(sec, "Row", 0);
        m_arrBarInfo.Add(b);
    }
}
