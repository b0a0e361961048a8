// What the control widgets share: the window classes, owner drawing and the string lists.
#include "platform/afxwin/ControlWidgets.h"

#include <QPainter>

#include <cstring>

#include "platform/afxwin/AnsiText.h"
#include "platform/afxwin/SliderCtrl.h"
#include "platform/gdi/FixedDevice.h"
#include "platform/gdi/GdiApi.h"

// Checks the whole proposed text, so a paste is held to the same rules as a typed key. Invalid
// makes Qt refuse the edit, and the old text stays.
QValidator::State QmLimitValidator::validate(QString& input, int&) const {
    if (m_digits)
        for (QChar c : input)
            if (!c.isDigit()) return Invalid;
    // The limit is asked for at each check, so a change takes effect at the next edit. Zero, a
    // negative value or no callback means no limit.
    const int limit = m_limit ? m_limit() : 0;
    // Counted with AnsiLength rather than in QChars, because the text is handed out in ANSI form.
    if (limit > 0 && AnsiLength(input) > limit) {
        if (m_notify) CWndBridge::NotifyParent(m_notify, EN_MAXTEXT);
        return Invalid;
    }
    return Acceptable;
}

// The style is read from a dynamic property of the widget; a widget without it yields 0.
DWORD QmStyleOf(const QWidget* w) {
    return w->property(QM_PROP_STYLE).toUInt();
}

namespace {

// The button type is a number in the low bits, not a set of flags, so it has to be masked out
// before comparing. Types not listed become a QmButton, which gets the full style.
QWidget* MakeButton(const CREATESTRUCT& cs, QWidget* parent) {
    const DWORD style = (DWORD)cs.style;
    switch (style & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: {
        auto* b = new QmCheck(parent, style);
        b->setTristate((style & BS_TYPEMASK) == BS_3STATE || (style & BS_TYPEMASK) == BS_AUTO3STATE);
        return b;
    }
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return new QmRadio(parent, style);
    case BS_GROUPBOX:
        return new QmGroup(parent);
    default:
        return new QmButton(parent, style);
    }
}

QWidget* MakeEdit(const CREATESTRUCT& cs, QWidget* parent) {
    if (cs.style & ES_MULTILINE) return new QmMultiEdit(parent, (DWORD)cs.style);
    return new QmEdit(parent, (DWORD)cs.style);
}

QWidget* MakeStatic(const CREATESTRUCT& cs, QWidget* parent) {
    return new QmStatic(parent, (DWORD)cs.style);
}

// The creation height goes along because for a Win32 combo box it covers the dropped list as well
// as the closed field.
QWidget* MakeCombo(const CREATESTRUCT& cs, QWidget* parent) {
    return new QmCombo(parent, (DWORD)cs.style, cs.cy);
}

QWidget* MakeComboEx(const CREATESTRUCT& cs, QWidget* parent) {
    return new QmComboEx(parent, (DWORD)cs.style, cs.cy);
}

QWidget* MakeList(const CREATESTRUCT& cs, QWidget* parent) {
    return new QmList(parent, (DWORD)cs.style);
}

QWidget* MakeUpDown(const CREATESTRUCT& cs, QWidget* parent) {
    return new QmUpDown(parent, (DWORD)cs.style);
}

QWidget* MakeProgress(const CREATESTRUCT& cs, QWidget* parent) {
    return new QmProgress(parent, (DWORD)cs.style);
}

QWidget* MakeTab(const CREATESTRUCT& cs, QWidget* parent) {
    return new QmTab(parent, (DWORD)cs.style);
}

QWidget* MakeScrollBar(const CREATESTRUCT& cs, QWidget* parent) {
    return new QmScrollBarCtl(parent, (DWORD)cs.style);
}

} // namespace

void QmRegisterControlClasses() {
    static bool done = false;
    if (done) return;
    // Set before the registrations, so a nested call returns at once.
    done = true;
    QmRegisterWidgetClass(WC_BUTTON, MakeButton);
    QmRegisterWidgetClass(WC_EDIT, MakeEdit);
    QmRegisterWidgetClass(WC_STATIC, MakeStatic);
    QmRegisterWidgetClass(WC_COMBOBOX, MakeCombo);
    QmRegisterWidgetClass(WC_COMBOBOXEX, MakeComboEx);
    QmRegisterWidgetClass(WC_LISTBOX, MakeList);
    QmRegisterWidgetClass(UPDOWN_CLASS, MakeUpDown);
    QmRegisterWidgetClass(PROGRESS_CLASS, MakeProgress);
    QmRegisterWidgetClass(WC_TABCONTROL, MakeTab);
    QmRegisterWidgetClass(WC_SCROLLBAR, MakeScrollBar);
    QmRegisterWidgetClass(TRACKBAR_CLASS, QmMakeTrackBar);
}

// Lets pTarget draw through GDI into a memory bitmap, then paints that at rect. The struct is
// taken by value, so the caller's copy keeps its hDC and rcItem. The item's origin moves to zero:
// a rect at (10, 40) sized 100 x 16 is drawn as (0, 0, 100, 16) and lands back at (10, 40).
void QmDrawItemVia(CWnd* pTarget, DRAWITEMSTRUCT dis, HFONT hFont, QPainter* painter, const QRect& rect) {
    if (!pTarget || rect.isEmpty()) return;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    HBITMAP bm = CreateBitmap(rect.width(), rect.height(), 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bm);
    // A bitmap created without bits has undefined contents; this leaves white wherever the handler
    // draws nothing.
    PatBlt(dc, 0, 0, rect.width(), rect.height(), WHITENESS);
    if (hFont) SelectObject(dc, hFont);
    dis.hDC = dc;
    dis.rcItem = RECT{0, 0, rect.width(), rect.height()};
    pTarget->SendMessage(WM_DRAWITEM, (WPARAM)dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    // GDI can't delete a bitmap while it is selected into a DC, so the old one goes back first.
    // The font belongs to the caller and is not deleted.
    SelectObject(dc, old);
    if (const QImage* img = GetBitmapImage(bm)) painter->drawImage(rect.topLeft(), *img);
    DeleteObject(bm);
    DeleteDC(dc);
}

// The parent of the control does the drawing. hDC and the rectangle stay empty here, since
// QmDrawItemVia fills them in. A control without a CWnd draws nothing.
void QmOwnerDraw(QWidget* control, UINT ctlType, UINT itemID, UINT action, UINT state, ULONG_PTR itemData,
                 QPainter* painter, const QRect& rect) {
    CWnd* c = CWnd::FromHandle(QmHwnd(control));
    if (!c) return;
    DRAWITEMSTRUCT dis{ctlType, (UINT)c->GetDlgCtrlID(), itemID, action, state, c->m_hWnd, nullptr, RECT{},
                       itemData};
    QmDrawItemVia(c->GetParent(), dis, reinterpret_cast<HFONT>(control->property(QM_PROP_FONT).toULongLong()),
                  painter, rect);
}

// itemHeight starts at the default, so a parent that leaves the message alone changes nothing; an
// answer of 0 also falls back to the default.
UINT QmMeasureItem(QWidget* control, UINT ctlType, int itemID, UINT defaultHeight, ULONG_PTR itemData) {
    CWnd* c = CWnd::FromHandle(QmHwnd(control));
    CWnd* parent = c ? c->GetParent() : nullptr;
    MEASUREITEMSTRUCT mis{ctlType,       c ? (UINT)c->GetDlgCtrlID() : 0,
                          (UINT)itemID,  (UINT)control->width(),
                          defaultHeight, itemData};
    if (parent) parent->SendMessage(WM_MEASUREITEM, (WPARAM)mis.CtlID, reinterpret_cast<LPARAM>(&mis));
    return mis.itemHeight ? mis.itemHeight : defaultHeight;
}

// m_type decides the cast, so it must match the real class of m_control: ODT_COMBOBOX for a
// QmCombo, anything else for a QmList.
void QmItemDelegate::paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const {
    const bool owner = m_type == ODT_COMBOBOX ? static_cast<QmCombo*>(m_control)->ownerDraw()
                                              : static_cast<QmList*>(m_control)->ownerDraw();
    if (!owner) {
        QStyledItemDelegate::paint(p, o, i);
        return;
    }
    UINT state = 0;
    if (o.state & QStyle::State_Selected) state |= ODS_SELECTED;
    if (o.state & QStyle::State_HasFocus) state |= ODS_FOCUS;
    if (!(o.state & QStyle::State_Enabled)) state |= ODS_DISABLED;
    QmOwnerDraw(m_control, m_type, (UINT)i.row(), ODA_DRAWENTIRE, state,
                (ULONG_PTR)i.data(Qt::UserRole).toULongLong(), p, o.rect);
}

QSize QmItemDelegate::sizeHint(const QStyleOptionViewItem& o, const QModelIndex& i) const {
    QSize s = QStyledItemDelegate::sizeHint(o, i);
    auto* self = const_cast<QmItemDelegate*>(this);
    const bool owner = m_type == ODT_COMBOBOX ? static_cast<QmCombo*>(m_control)->ownerDraw()
                                              : static_cast<QmList*>(m_control)->ownerDraw();
    // Height 0 means not measured yet. The parent is asked once, as item 0, and the answer serves
    // every row. The default is at least 1, so a default answer is also remembered and the
    // question isn't repeated.
    if (owner && self->m_itemHeight == 0)
        self->m_itemHeight = (int)QmMeasureItem(m_control, m_type, 0, (UINT)std::max(s.height(), 1),
                                                (ULONG_PTR)i.data(Qt::UserRole).toULongLong());
    if (m_itemHeight > 0) s.setHeight(m_itemHeight);
    if (m_type == ODT_LISTBOX)
        s.setWidth(std::max(s.width(), static_cast<QmList*>(m_control)->m_horizontalExtent));
    return s;
}

static bool CaseLessEqualPrefix(const QString& item, const QString& text, bool exact) {
    if (exact) return item.compare(text, Qt::CaseInsensitive) == 0;
    return item.startsWith(text, Qt::CaseInsensitive);
}

// Searches circularly, and the row nStartAfter is tried last. With 5 rows and nStartAfter 3 the
// order is 4, 0, 1, 2, 3. An index out of range starts at row 0.
int QmFindString(const QAbstractItemModel* m, int nStartAfter, const QString& text, bool exact) {
    const int n = m->rowCount();
    if (n == 0) return -1;
    int start = nStartAfter < 0 || nStartAfter >= n ? 0 : nStartAfter + 1;
    for (int k = 0; k < n; ++k) {
        const int row = (start + k) % n;
        if (CaseLessEqualPrefix(m->index(row, 0).data(Qt::DisplayRole).toString(), text, exact)) return row;
    }
    return -1;
}

// Binary search for the insertion row; the rows must already be in caseless order. Equal texts go
// after the existing ones: "BEE" into "Ant", "bee", "Cat" gives 2.
int QmSortedRow(const QAbstractItemModel* m, const QString& text) {
    int lo = 0, hi = m->rowCount();
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (m->index(mid, 0).data(Qt::DisplayRole).toString().compare(text, Qt::CaseInsensitive) <= 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// FALSE means no handler took the message, and *pResult is then untouched.
BOOL QmReflectOwnerDraw(const QmOwnerDrawHandlers& h, UINT message, LPARAM lParam, LRESULT* pResult) {
    switch (message) {
    case WM_DRAWITEM:
        if (!h.draw) return FALSE;
        h.draw(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        break;
    case WM_MEASUREITEM:
        if (!h.measure) return FALSE;
        h.measure(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        break;
    case WM_COMPAREITEM:
        if (!h.compare) return FALSE;
        if (pResult) *pResult = h.compare(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
        // Returns here so that the TRUE below doesn't overwrite the ordering from compare.
        return TRUE;
    case WM_DELETEITEM:
        if (!h.remove) return FALSE;
        h.remove(reinterpret_cast<LPDELETEITEMSTRUCT>(lParam));
        break;
    default:
        return FALSE;
    }
    if (pResult) *pResult = TRUE;
    return TRUE;
}

static bool ValidRow(const QAbstractItemModel* m, int row) {
    return m && row >= 0 && row < m->rowCount();
}

// Returns the length without the terminator, or -1 for a bad row. A null buffer only asks for the
// length; otherwise it must hold one more char, so "abc" writes 4 and returns 3.
int QmListCopyText(const QAbstractItemModel* m, int row, LPTSTR buffer) {
    if (!ValidRow(m, row)) return -1;
    CString a = QmListText(m, row);
    if (buffer) std::memcpy(buffer, a.GetString(), (size_t)a.GetLength() + 1);
    return a.GetLength();
}

// A bad row gives an empty string, just like an empty item; QmListTextLen tells them apart with
// -1.
CString QmListText(const QAbstractItemModel* m, int row) {
    return ValidRow(m, row) ? AnsiFromQString(m->index(row, 0).data(Qt::DisplayRole).toString()) : CString();
}

int QmListTextLen(const QAbstractItemModel* m, int row) {
    return ValidRow(m, row) ? QmListText(m, row).GetLength() : -1;
}

int QmListFind(const QAbstractItemModel* m, int nStartAfter, LPCTSTR text, bool exact) {
    return m ? QmFindString(m, nStartAfter, QStringFromAnsi(text ? text : ""), exact) : -1;
}

// An item without data reads as 0, while a bad row gives -1, which a stored value may equal too.
DWORD_PTR QmListData(const QAbstractItemModel* m, int row) {
    return ValidRow(m, row) ? (DWORD_PTR)m->index(row, 0).data(Qt::UserRole).toULongLong() : (DWORD_PTR)-1;
}

// Uses the role that the delegate passes on as itemData when drawing and measuring.
int QmListSetData(QAbstractItemModel* m, int row, DWORD_PTR data) {
    if (!ValidRow(m, row)) return -1;
    m->setData(m->index(row, 0), (qulonglong)data, Qt::UserRole);
    return 0;
}
