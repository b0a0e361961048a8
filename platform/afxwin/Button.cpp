/*
 * Runs the class library's buttons on Qt button widgets. A click passes through nextCheckState,
 * which changes the check mark as the button style asks, and a push button then reports BN_CLICKED
 * to its parent. An owner-drawn button skips Qt's painting: paintEvent gathers its state flags,
 * and the draw request comes back through OnChildNotify to the virtual DrawItem, where
 * CBitmapButton picks a bitmap. The CButton methods look up the widget on each call and do
 * nothing, or return a neutral value, when it is of the wrong kind.
 */
#include "platform/afxwin/Button.h"

#include <QPainter>
#include <QPaintEvent>

#include "platform/afxwin/ControlWidgets.h"
#include "platform/afxwin/Icon.h"
#include "platform/afxwin/Resources.h"
#include "platform/gdi/FixedDevice.h"

IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CBitmapButton, CButton)

QmButton::QmButton(QWidget* parent, DWORD style) : QmBridged<QPushButton>(parent) {
    // In a dialog Qt makes push buttons auto-default, which would move the default to whichever
    // has the focus; here the style alone decides.
    setAutoDefault(false);
    setDefault((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
    setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    connect(this, &QAbstractButton::clicked, this, [this]() { CWndBridge::NotifyParent(this, BN_CLICKED); });
}

void QmButton::qmSetText(const QString& t) {
    m_text = t;
    setText(t);
}

void QmButton::paintEvent(QPaintEvent* e) {
    if ((QmStyleOf(this) & BS_TYPEMASK) != BS_OWNERDRAW) {
        if (!m_image.isNull()) {
            QPushButton::paintEvent(e);
            // The painter is opened only after the base has painted, because Qt allows one active
            // painter on a widget at a time. The image then lies centred over the normal button
            // face.
            QPainter p(this);
            p.drawPixmap((width() - m_image.width()) / 2, (height() - m_image.height()) / 2, m_image);
            return;
        }
        QPushButton::paintEvent(e);
        return;
    }
    QPainter p(this);
    UINT state = 0;
    if (isDown()) state |= ODS_SELECTED;
    if (hasFocus()) state |= ODS_FOCUS;
    if (!isEnabled()) state |= ODS_DISABLED;
    if (isDefault()) state |= ODS_DEFAULT;
    QmOwnerDraw(this, ODT_BUTTON, 0, ODA_DRAWENTIRE, state, 0, &p, rect());
}

// Qt calls this on a click, before it emits clicked, so a handler of the click already sees the
// new state.
template <class Base> void QmCheckable<Base>::nextCheckState() {
    const DWORD kind = QmStyleOf(this) & BS_TYPEMASK;
    if (kind == BS_AUTOCHECKBOX) {
        this->setChecked(!this->isChecked());
    } else if (kind == BS_AUTO3STATE) {
        // The cycle is unchecked, checked, indeterminate, unchecked; Qt's own order would put the
        // indeterminate state before the checked one.
        if (auto* cb = qobject_cast<QCheckBox*>(this))
            cb->setCheckState(cb->checkState() == Qt::Unchecked ? Qt::Checked
                              : cb->checkState() == Qt::Checked ? Qt::PartiallyChecked
                                                                : Qt::Unchecked);
    } else if (kind == BS_AUTORADIOBUTTON) {
        // Checks this one and clears the other auto radio buttons of its group.
        CWnd* self = CWnd::FromHandle(QmHwnd(this));
        // Goes round the group until it comes back to this button, passing over members that are
        // not auto radio buttons.
        for (CWnd* w = self ? self->GetParent()->GetNextDlgGroupItem(self) : nullptr; w && w != self;
             w = self->GetParent()->GetNextDlgGroupItem(w)) {
            if (auto* r = qobject_cast<QRadioButton*>(w->GetWidget());
                r && (QmStyleOf(r) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
                r->setChecked(false);
        }
        this->setChecked(true);
    }
    // Plain check boxes and radio buttons keep their state: the program sets it.
}

// The template's method is defined in this source file, so both uses of it have to be instantiated
// here for other files to link.
template class QmCheckable<QCheckBox>;
template class QmCheckable<QRadioButton>;

namespace {

// Runs f for push buttons, check boxes and radio buttons alike; a null widget or one of another
// kind is passed over.
template <class F> void WithCheckable(QWidget* w, F f) {
    if (auto* b = qobject_cast<QAbstractButton*>(w)) f(b);
}

} // namespace

BOOL CButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_BUTTON, lpszCaption, dwStyle, rect, pParentWnd, nID);
}

int CButton::GetCheck() const {
    QWidget* w = GetWidget();
    // Check boxes are asked first, because isChecked is also true for a partially checked one and
    // would hide BST_INDETERMINATE.
    if (auto* cb = qobject_cast<QCheckBox*>(w)) {
        switch (cb->checkState()) {
        case Qt::Checked:
            return BST_CHECKED;
        case Qt::PartiallyChecked:
            return BST_INDETERMINATE;
        default:
            return BST_UNCHECKED;
        }
    }
    auto* b = qobject_cast<QAbstractButton*>(w);
    return b && b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void CButton::SetCheck(int nCheck) {
    QWidget* w = GetWidget();
    if (auto* cb = qobject_cast<QCheckBox*>(w)) {
        // BST_INDETERMINATE clears a two-state box. Passing Qt::PartiallyChecked on would make Qt
        // turn the box into a three-state one.
        cb->setCheckState(nCheck == BST_CHECKED                             ? Qt::Checked
                          : nCheck == BST_INDETERMINATE && cb->isTristate() ? Qt::PartiallyChecked
                                                                            : Qt::Unchecked);
        return;
    }
    if (auto* r = qobject_cast<QRadioButton*>(w)) r->setChecked(nCheck == BST_CHECKED);
}

UINT CButton::GetState() const {
    // The check value fills the low two bits and the flags lie above it: a checked button with the
    // focus gives 1 | 8 = 9.
    UINT s = (UINT)GetCheck();
    WithCheckable(GetWidget(), [&](QAbstractButton* b) {
        if (b->isDown()) s |= BST_PUSHED;
        if (b->hasFocus()) s |= BST_FOCUS;
    });
    return s;
}

void CButton::SetState(BOOL bHighlight) {
    WithCheckable(GetWidget(), [&](QAbstractButton* b) { b->setDown(bHighlight != 0); });
}

UINT CButton::GetButtonStyle() const {
    return GetStyle() & 0xFFFF;
}

void CButton::SetButtonStyle(UINT nStyle, BOOL bRedraw) {
    QWidget* w = GetWidget();
    if (!w) return;
    const DWORD old = GetStyle();
    // Only the low word holds button styles; the window styles above it are kept. With an old
    // style of 0x50010000 and nStyle 1 the result is 0x50010001. The widget itself is not
    // replaced, so a push button does not become a check box.
    w->setProperty(QM_PROP_STYLE, (uint)((old & 0xFFFF0000u) | (nStyle & 0xFFFF)));
    if (auto* pb = qobject_cast<QPushButton*>(w)) pb->setDefault((nStyle & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
    if (bRedraw) w->update();
}

HBITMAP CButton::SetBitmap(HBITMAP hBitmap) {
    auto* b = dynamic_cast<QmButton*>(GetWidget());
    if (!b) return nullptr;
    // The handle is stored as a property only so that the next call can return it; painting uses
    // m_image.
    HBITMAP old = reinterpret_cast<HBITMAP>(b->property("qmBitmap").toULongLong());
    b->setProperty("qmBitmap", (qulonglong)(uintptr_t)hBitmap);
    const QImage* img = hBitmap ? GetBitmapImage(hBitmap) : nullptr;
    b->m_image = img ? QPixmap::fromImage(*img) : QPixmap();
    b->update();
    return old;
}

HICON CButton::SetIcon(HICON hIcon) {
    auto* b = dynamic_cast<QmButton*>(GetWidget());
    if (!b) return nullptr;
    HICON old = reinterpret_cast<HICON>(b->property("qmIcon").toULongLong());
    b->setProperty("qmIcon", (qulonglong)(uintptr_t)hIcon);
    QImage img = QmIconImage(hIcon);
    // Icon and bitmap share m_image, so the one set last is shown, though each call returns the
    // previous handle of its own kind.
    b->m_image = img.isNull() ? QPixmap() : QPixmap::fromImage(img);
    b->update();
    return old;
}

void CButton::Click() {
    // Qt's click does nothing on a disabled button; otherwise it runs nextCheckState and emits
    // clicked, as for the mouse.
    WithCheckable(GetWidget(), [](QAbstractButton* b) { b->click(); });
}

void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // Only drawing is handled here; a message that is not taken as owner drawing goes on to CWnd.
    const QmOwnerDrawHandlers h{[this](LPDRAWITEMSTRUCT d) { DrawItem(d); }, nullptr, nullptr, nullptr};
    return QmReflectOwnerDraw(h, message, lParam, pResult) ||
           CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

BOOL CBitmapButton::LoadBitmaps(UINT nNormal, UINT nSel, UINT nFocus, UINT nDisabled) {
    auto load = [](CBitmap& b, UINT id) -> BOOL {
        b.DeleteObject();
        if (!id) return TRUE;
        QImage img = AfxLoadBitmapImage(id);
        return !img.isNull() && b.Attach(CreateBitmapFromImage(img));
    };
    BOOL ok = load(m_bitmap, nNormal);
    // load stands before ok in each line so that the remaining bitmaps are still loaded after a
    // failure. An id of 0 empties its slot and counts as success, except for the normal bitmap,
    // which the return line requires.
    ok = load(m_bitmapSel, nSel) && ok;
    ok = load(m_bitmapFocus, nFocus) && ok;
    ok = load(m_bitmapDisabled, nDisabled) && ok;
    return ok && m_bitmap.GetSafeHandle() != nullptr;
}

void CBitmapButton::SizeToContent() {
    BITMAP bm{};
    if (!m_bitmap.GetSafeHandle() || !m_bitmap.GetBitmap(&bm)) return;
    SetWindowPos(nullptr, 0, 0, bm.bmWidth, bm.bmHeight, SWP_NOMOVE | SWP_NOZORDER);
}

void CBitmapButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
    CBitmap* b = &m_bitmap;
    // Pressed comes before focused, and focused before disabled. A state without a bitmap falls
    // through to the next: pressed and focused with no pressed bitmap shows the focus one, and the
    // normal bitmap is the last resort.
    if ((lpDIS->itemState & ODS_SELECTED) && m_bitmapSel.GetSafeHandle())
        b = &m_bitmapSel;
    else if ((lpDIS->itemState & ODS_FOCUS) && m_bitmapFocus.GetSafeHandle())
        b = &m_bitmapFocus;
    else if ((lpDIS->itemState & ODS_DISABLED) && m_bitmapDisabled.GetSafeHandle())
        b = &m_bitmapDisabled;
    if (!b->GetSafeHandle()) return;
    HDC mem = CreateCompatibleDC(lpDIS->hDC);
    HGDIOBJ old = SelectObject(mem, *b);
    BITMAP bm{};
    b->GetBitmap(&bm);
    BitBlt(lpDIS->hDC, lpDIS->rcItem.left, lpDIS->rcItem.top, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
    // The bitmap has to leave the memory DC before that is deleted, so that it can be selected
    // again at the next drawing.
    SelectObject(mem, old);
    DeleteDC(mem);
}

void CWnd::CheckDlgButton(int nIDButton, UINT nCheck) {
    // SetCheck goes by the kind of widget, so the id of a push button changes nothing.
    if (auto* button = static_cast<CButton*>(GetDlgItem(nIDButton))) button->SetCheck((int)nCheck);
}

UINT CWnd::IsDlgButtonChecked(int nIDButton) const {
    auto* button = static_cast<CButton*>(GetDlgItem(nIDButton));
    return button ? (UINT)button->GetCheck() : BST_UNCHECKED;
}

void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
    // The chosen button first: an exclusive group refuses to clear its checked button.
    CheckDlgButton(nIDCheckButton, BST_CHECKED);
    // Both ends are included: for 100 to 102 with 101 chosen, 100 and 102 are cleared.
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
        if (id != nIDCheckButton) CheckDlgButton(id, BST_UNCHECKED);
}

int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) {
    // The lowest checked id wins, and 0 means that none is checked.
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
        if (IsDlgButtonChecked(id) == BST_CHECKED) return id;
    return 0;
}
