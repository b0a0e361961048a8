/*
 * Implements the Windows combo box and its extended form with image lists on top of Qt's
 * QComboBox. QmCombo and QmComboEx are the widgets: they turn Qt events into CBN_ notifications
 * and keep the closed box's height apart from the open list's. CComboBox and CComboBoxEx hold no
 * items themselves; each call finds the widget behind the window and works on it, reporting an
 * error value or doing nothing where there is none. An extended box is an outer widget around an
 * inner QmCombo, so the plain combo calls work on both kinds. Changes made by the program block
 * the box's signals.
 */
#include "platform/afxwin/ComboBox.h"

#include <QAbstractItemView>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include "platform/afxwin/AnsiText.h"
#include "platform/afxwin/ControlWidgets.h"
#include "platform/afxwin/Edit.h"
#include "platform/afxwin/Icon.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CComboBoxEx, CComboBox)

#define QM_ROLE_IMAGE (Qt::UserRole + 1)
#define QM_ROLE_SELIMAGE (Qt::UserRole + 2)

QmCombo::QmCombo(QWidget* parent, DWORD style, int droppedHeight)
    : QmBridged<QComboBox>(parent), m_style(style), m_droppedHeight(droppedHeight) {
    // The low two bits give the kind: CBS_SIMPLE is 1, CBS_DROPDOWN 2 and CBS_DROPDOWNLIST 3. The
    // first two get an edit field.
    const DWORD kind = style & 3;
    setEditable(kind == CBS_DROPDOWN || kind == CBS_SIMPLE);
    // Without this, Qt would add the typed text to the list when Enter is pressed.
    setInsertPolicy(QComboBox::NoInsert);
    setDuplicatesEnabled(true);
    setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    m_delegate = new QmItemDelegate(this, ODT_COMBOBOX);
    setItemDelegate(m_delegate);
    // Qt emits activated when the user picks an item, even the current one again, but not for
    // setCurrentIndex. Selections made by the program therefore send no CBN_SELCHANGE from here.
    connect(this, QOverload<int>::of(&QComboBox::activated), this, [this](int) {
        CWndBridge::NotifyParent(this, CBN_SELCHANGE);
        CWndBridge::NotifyParent(this, CBN_SELENDOK);
    });
    if (QLineEdit* e = lineEdit()) {
        setCompleter(nullptr); // the Windows combo box does not complete what is typed
        // The limit is read through the lambda rather than copied, so LimitText needs only to
        // change m_limit.
        e->setValidator(new QmLimitValidator(
            e, [this]() { return m_limit; }, false, this));
        connect(e, &QLineEdit::textEdited, this, [this, e](const QString& t) {
            // Typing leaves no item selected, as in the Windows combo box.
            if (currentIndex() >= 0) {
                // Clearing the index also clears the edit field, so the typed text and the caret
                // are put back afterwards. setText does not emit textEdited, so this handler is
                // not entered again.
                const int pos = e->cursorPosition();
                QSignalBlocker block(this);
                setCurrentIndex(-1);
                e->setText(t);
                e->setCursorPosition(pos);
            }
            CWndBridge::NotifyParent(this, CBN_EDITUPDATE);
            CWndBridge::NotifyParent(this, CBN_EDITCHANGE);
        });
    }
    updateEditHeight();
}

// Works out the height of the closed box from the style's size hint and, for an owner-drawn box,
// from the owner's answer for item -1, which stands for the field. The 6 pixels are the frame
// around the item: with a hint of 24 the owner is offered 18, and an answer of 30 makes the box 36
// high.
void QmCombo::updateEditHeight() {
    // The box keeps its own height; a greater one is the open list's, set while the box was
    // hidden and not yet told by a resize event.
    if (m_editHeight > 0 && height() > m_editHeight) m_droppedHeight = height();
    int h = sizeHint().height();
    if (ownerDraw()) {
        const UINT item = QmMeasureItem(this, ODT_COMBOBOX, -1, (UINT)std::max(h - 6, 1), 0);
        h = std::max(h, (int)item + 6);
    }
    // Must be set before the resize: resizeEvent compares against it and would otherwise take the
    // new height for the open list's.
    m_editHeight = h;
    if (height() != h) resize(width(), h);
}

void QmCombo::resizeEvent(QResizeEvent* e) {
    // A height other than the box's own is the height of the open list, as MoveWindow gives it.
    if (m_editHeight > 0 && e->size().height() != m_editHeight) {
        // With a box 24 high, a move to height 200 stores 200 for the list and shrinks the widget
        // back to 24. A height below 24 is undone as well but leaves the list's height alone. The
        // inner resize comes back with an equal height and falls through to Qt.
        if (e->size().height() > m_editHeight) m_droppedHeight = e->size().height();
        resize(e->size().width(), m_editHeight);
        // A hidden box gets no second event for that resize: its edit field, laid out at the
        // list's height, takes the box's own now.
        if (!isVisible()) {
            QResizeEvent fitted(size(), e->oldSize());
            QComboBox::resizeEvent(&fitted);
        }
        return;
    }
    QComboBox::resizeEvent(e);
}

void QmCombo::changeEvent(QEvent* e) {
    QComboBox::changeEvent(e);
    if (e->type() == QEvent::FontChange) updateEditHeight();
}

// An editable box gives what stands in its field, whether or not an item matches; a drop-down list
// gives the selected item's text, or an empty string with no selection.
QString QmCombo::qmText() const {
    if (isEditable()) return lineEdit()->text();
    return currentIndex() >= 0 ? itemText(currentIndex()) : QString();
}

void QmCombo::qmSetText(const QString& t) {
    if (isEditable()) {
        QSignalBlocker block(this);
        lineEdit()->setText(t);
        return;
    }
    // A drop-down list can show only its own items, so the text selects the item found for it.
    // When none is found the selection stays as it was.
    const int i = QmFindString(model(), -1, t, true);
    if (i >= 0) {
        QSignalBlocker block(this);
        setCurrentIndex(i);
    }
}

void QmCombo::showPopup() {
    // The notification goes out before the rows are measured, so that items the parent adds in its
    // handler count for the size of the list.
    CWndBridge::NotifyParent(this, CBN_DROPDOWN);
    const int item =
        std::max(1, view()->sizeHintForRow(0) > 0 ? view()->sizeHintForRow(0) : m_editHeight - 6);
    // m_droppedHeight includes the closed box. With 200 for the whole, 24 for the box and rows of
    // 16, (200 - 24) / 16 gives 11 visible rows. An empty list has no row to measure, so the
    // field's item height stands in; at least one row is shown.
    setMaxVisibleItems(std::max(1, (m_droppedHeight - m_editHeight) / item));
    if (m_droppedWidth > 0) view()->setMinimumWidth(m_droppedWidth);
    // Set before the list opens, so that a hidePopup arriving while it opens is still reported.
    m_dropped = true;
    QComboBox::showPopup();
}

void QmCombo::hidePopup() {
    QComboBox::hidePopup();
    // Qt may call hidePopup with no list open; the flag keeps that from sending CBN_CLOSEUP. It is
    // cleared before the notification, so GetDroppedState already says closed in the parent's
    // handler.
    if (!m_dropped) return;
    m_dropped = false;
    CWndBridge::NotifyParent(this, CBN_CLOSEUP);
}

void QmCombo::paintEvent(QPaintEvent* e) {
    if (!ownerDraw()) {
        QComboBox::paintEvent(e);
        return;
    }
    QStylePainter p(this);
    QStyleOptionComboBox o;
    initStyleOption(&o);
    // Qt draws just the frame and the arrow; text and icon are emptied because the owner paints
    // the field.
    o.currentText.clear();
    o.currentIcon = QIcon();
    p.drawComplexControl(QStyle::CC_ComboBox, o);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, this);
    UINT state = ODS_COMBOBOXEDIT;
    if (hasFocus()) state |= ODS_SELECTED | ODS_FOCUS;
    if (!isEnabled()) state |= ODS_DISABLED;
    const int cur = currentIndex();
    // With no selection the owner gets (UINT)-1 as the item and 0 as its data, and must be ready
    // to paint an empty field.
    QmOwnerDraw(this, ODT_COMBOBOX, (UINT)cur, ODA_DRAWENTIRE, state,
                cur >= 0 ? (ULONG_PTR)itemData(cur, Qt::UserRole).toULongLong() : 0, &p, field);
}

void QmCombo::focusInEvent(QFocusEvent* e) {
    QComboBox::focusInEvent(e);
    CWndBridge::NotifyParent(this, CBN_SETFOCUS);
}

void QmCombo::focusOutEvent(QFocusEvent* e) {
    QComboBox::focusOutEvent(e);
    CWndBridge::NotifyParent(this, CBN_KILLFOCUS);
}

// Builds the inner box without the owner-draw and sort bits: items keep the place the caller gives
// them and Qt draws their icons. The style property still carries the caller's bits. The wrapper
// attached to the inner box belongs to this widget and is what GetComboBoxCtrl hands out, so that
// pointer is good only while the widget lives.
QmComboEx::QmComboEx(QWidget* parent, DWORD style, int droppedHeight) : QmBridged<QWidget>(parent) {
    m_combo = new QmCombo(
        this, (style & ~(CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE | CBS_SORT)) | WS_CHILD | WS_VISIBLE,
        droppedHeight);
    m_combo->setProperty(QM_PROP_CLASS, QStringLiteral(WC_COMBOBOX));
    m_combo->setProperty(QM_PROP_STYLE, (uint)(style | WS_CHILD));
    m_combo->setProperty("qmNotifyVia", QVariant::fromValue<QObject*>(this));
    setFocusProxy(m_combo);
    auto* wnd = new CComboBox;
    wnd->Attach(QmHwnd(m_combo));
    m_comboWnd = wnd;
}

QmComboEx::~QmComboEx() {
    // The wrapper is no Qt child and needs its own delete; m_combo is a child widget and does not.
    delete m_comboWnd;
}

// Follows the rule of QmCombo::resizeEvent, but stores the list's height in the inner box, where
// showPopup reads it.
void QmComboEx::resizeEvent(QResizeEvent* e) {
    if (e->size().height() != m_combo->m_editHeight) {
        if (e->size().height() > m_combo->m_editHeight) m_combo->m_droppedHeight = e->size().height();
        resize(e->size().width(), m_combo->m_editHeight);
        // A hidden window gets no second event for that resize: the inner box follows now.
        m_combo->setGeometry(0, 0, e->size().width(), m_combo->m_editHeight);
        return;
    }
    m_combo->setGeometry(0, 0, width(), m_combo->m_editHeight);
}

// The combo box a wrapper talks to: itself, or the one inside an extended combo box.
static QmCombo* Combo(const CWnd* w) {
    if (auto* ex = QmWidgetOf<QmComboEx>(w)) return ex->m_combo;
    return QmWidgetOf<QmCombo>(w);
}

static QAbstractItemModel* Model(const CWnd* w) {
    QmCombo* c = Combo(w);
    return c ? c->model() : nullptr;
}

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_COMBOBOX, nullptr, dwStyle, rect, pParentWnd, nID);
}

int CComboBox::GetCount() const {
    QmCombo* c = Combo(this);
    return c ? c->count() : CB_ERR;
}

int CComboBox::GetCurSel() const {
    QmCombo* c = Combo(this);
    return c && c->currentIndex() >= 0 ? c->currentIndex() : CB_ERR;
}

// Any index outside the list, -1 included, removes the selection and empties the edit field, and
// the result is then CB_ERR even though the clearing took place.
int CComboBox::SetCurSel(int nSelect) {
    QmCombo* c = Combo(this);
    if (!c) return CB_ERR;
    QSignalBlocker block(c);
    if (nSelect < 0 || nSelect >= c->count()) {
        c->setCurrentIndex(-1);
        if (c->isEditable()) c->lineEdit()->clear();
        c->update();
        return CB_ERR;
    }
    c->setCurrentIndex(nSelect);
    c->update();
    return nSelect;
}

int CComboBox::AddString(LPCTSTR lpszString) {
    QmCombo* c = Combo(this);
    if (!c) return CB_ERR;
    const QString t = QStringFromAnsi(lpszString ? lpszString : "");
    const int row = (c->m_style & CBS_SORT) ? QmSortedRow(c->model(), t) : c->count();
    QSignalBlocker block(c);
    // Selection and edit text are saved because Qt changes them on its own: the first item put
    // into an empty box may become current, and setting an index rewrites the field.
    const int keep = c->currentIndex();
    const QString edit = c->isEditable() ? c->lineEdit()->text() : QString();
    c->insertItem(row, t);
    // An item put at or before the selected one moves it down: selection 2 becomes 3 for row 1 and
    // stays 2 for row 5. No selection stays -1.
    c->setCurrentIndex(keep >= row && keep >= 0 ? keep + 1 : keep);
    if (c->isEditable()) c->lineEdit()->setText(edit);
    return row;
}

// Places the item where asked and does not look at CBS_SORT. A negative index appends, as does one
// equal to the count; a greater one is refused.
int CComboBox::InsertString(int nIndex, LPCTSTR lpszString) {
    QmCombo* c = Combo(this);
    if (!c || nIndex > c->count()) return CB_ERR;
    const int row = nIndex < 0 ? c->count() : nIndex;
    QSignalBlocker block(c);
    const int keep = c->currentIndex();
    const QString edit = c->isEditable() ? c->lineEdit()->text() : QString();
    c->insertItem(row, QStringFromAnsi(lpszString ? lpszString : ""));
    c->setCurrentIndex(keep >= row && keep >= 0 ? keep + 1 : keep);
    if (c->isEditable()) c->lineEdit()->setText(edit);
    return row;
}

int CComboBox::DeleteString(UINT nIndex) {
    QmCombo* c = Combo(this);
    if (!c || (int)nIndex >= c->count()) return CB_ERR;
    QSignalBlocker block(c);
    c->removeItem((int)nIndex);
    // Success gives the number of items left, so removing the sole item returns 0, not an error.
    return c->count();
}

void CComboBox::ResetContent() {
    QmCombo* c = Combo(this);
    if (!c) return;
    QSignalBlocker block(c);
    c->clear();
    if (c->isEditable()) c->lineEdit()->clear();
}

int CComboBox::GetLBText(int nIndex, LPTSTR lpszText) const {
    return QmListCopyText(Model(this), nIndex, lpszText);
}

void CComboBox::GetLBText(int nIndex, CString& rString) const {
    rString = QmListText(Model(this), nIndex);
}

int CComboBox::GetLBTextLen(int nIndex) const {
    return QmListTextLen(Model(this), nIndex);
}

int CComboBox::FindString(int nStartAfter, LPCTSTR lpszString) const {
    return QmListFind(Model(this), nStartAfter, lpszString, false);
}

int CComboBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const {
    return QmListFind(Model(this), nIndexStart, lpszFind, true);
}

// When nothing is found the current selection is left as it was.
int CComboBox::SelectString(int nStartAfter, LPCTSTR lpszString) {
    const int i = FindString(nStartAfter, lpszString);
    if (i < 0) return CB_ERR;
    SetCurSel(i);
    return i;
}

DWORD_PTR CComboBox::GetItemData(int nIndex) const {
    return QmListData(Model(this), nIndex);
}

int CComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData) {
    return QmListSetData(Model(this), nIndex, dwItemData);
}

// Stores the limit for the validator of the edit field; text already there is not cut. A box with
// no edit field refuses.
BOOL CComboBox::LimitText(int nMaxChars) {
    QmCombo* c = Combo(this);
    if (!c || !c->isEditable()) return FALSE;
    c->m_limit = nMaxChars;
    return TRUE;
}

// Gives the start in the low word and the end in the high word, as ANSI offsets, while Qt counts
// UTF-16 units. After one character that takes two ANSI bytes the Qt index is 1 and the offset 2.
// With nothing selected both words hold the caret, so a caret after "abc" gives 3 and 3.
DWORD CComboBox::GetEditSel() const {
    QmCombo* c = Combo(this);
    if (!c || !c->isEditable()) return (DWORD)CB_ERR;
    QLineEdit* e = c->lineEdit();
    const int a = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
    const int b = e->hasSelectedText() ? a + (int)e->selectedText().size() : a;
    return (DWORD)MAKELONG((WORD)IndexToAnsiOffset(e->text(), a), (WORD)IndexToAnsiOffset(e->text(), b));
}

// Takes ANSI offsets as GetEditSel gives them. A negative start drops the selection; a negative
// end means the end of the text, so (0, -1) selects everything.
BOOL CComboBox::SetEditSel(int nStartChar, int nEndChar) {
    QmCombo* c = Combo(this);
    if (!c || !c->isEditable()) return FALSE;
    QLineEdit* e = c->lineEdit();
    const QString t = e->text();
    if (nStartChar < 0) {
        e->deselect();
        return TRUE;
    }
    const int a = AnsiOffsetToIndex(t, nStartChar);
    const int b = nEndChar < 0 ? (int)t.size() : AnsiOffsetToIndex(t, nEndChar);
    e->setSelection(a, b - a);
    return TRUE;
}

// Uses the overridden popup methods, so the parent gets CBN_DROPDOWN and CBN_CLOSEUP here too.
void CComboBox::ShowDropDown(BOOL bShowIt) {
    if (QmCombo* c = Combo(this)) {
        if (bShowIt)
            c->showPopup();
        else
            c->hidePopup();
    }
}

BOOL CComboBox::GetDroppedState() const {
    QmCombo* c = Combo(this);
    return c && c->m_dropped;
}

void CComboBox::GetDroppedControlRect(LPRECT lprect) const {
    GetWindowRect(lprect);
    // m_droppedHeight is measured from the top of the box, so it replaces the window's height and
    // is not added to it.
    if (QmCombo* c = Combo(this); c && lprect)
        lprect->bottom = lprect->top + std::max(c->m_droppedHeight, c->m_editHeight);
}

int CComboBox::SetDroppedWidth(UINT nWidth) {
    QmCombo* c = Combo(this);
    if (!c) return CB_ERR;
    // Takes effect the next time the list opens, and as a minimum: GetDroppedWidth reports the
    // box's own width when that is greater.
    c->m_droppedWidth = (int)nWidth;
    return (int)nWidth;
}

int CComboBox::GetDroppedWidth() const {
    QmCombo* c = Combo(this);
    return c ? std::max(c->m_droppedWidth, c->width()) : CB_ERR;
}

int CComboBox::SetItemHeight(int nIndex, UINT cyItemHeight) {
    QmCombo* c = Combo(this);
    if (!c) return CB_ERR;
    if (nIndex < 0) {
        // A negative index means the field. The 6 pixels match updateEditHeight and are taken off
        // again in GetItemHeight: 18 gives a box of 24. The height is stored before the resize so
        // that resizeEvent accepts it. A later font change works it out anew.
        c->m_editHeight = (int)cyItemHeight + 6;
        c->resize(c->width(), c->m_editHeight);
    } else {
        // The delegate has one height for the whole list, so the index does not single out an
        // item.
        c->m_delegate->m_itemHeight = (int)cyItemHeight;
    }
    return 0;
}

int CComboBox::GetItemHeight(int nIndex) const {
    QmCombo* c = Combo(this);
    if (!c) return CB_ERR;
    if (nIndex < 0) return c->m_editHeight - 6;
    return c->m_delegate->m_itemHeight > 0 ? c->m_delegate->m_itemHeight : c->view()->sizeHintForRow(0);
}

int CComboBox::GetTopIndex() const {
    QmCombo* c = Combo(this);
    if (!c) return CB_ERR;
    // Probes just inside the top left corner of the list; an empty list has no item there and
    // gives 0.
    QModelIndex i = c->view()->indexAt(QPoint(1, 1));
    return i.isValid() ? i.row() : 0;
}

int CComboBox::SetTopIndex(int nIndex) {
    QmCombo* c = Combo(this);
    if (!c || nIndex < 0 || nIndex >= c->count()) return CB_ERR;
    c->view()->scrollTo(c->model()->index(nIndex, 0), QAbstractItemView::PositionAtTop);
    return 0;
}

// Empty defaults for a derived class to override when it draws its own items; OnChildNotify calls
// them. CompareItem's 0 means the two items rank equal.
void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
int CComboBox::CompareItem(LPCOMPAREITEMSTRUCT) {
    return 0;
}
void CComboBox::DeleteItem(LPDELETEITEMSTRUCT) {}

// Offers the message to the owner-draw methods first and to CWnd only when they did not take it.
// The lambdas call virtual methods, so a derived class's overrides are reached.
BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const QmOwnerDrawHandlers h{[this](LPDRAWITEMSTRUCT d) { DrawItem(d); },
                                [this](LPMEASUREITEMSTRUCT m) { MeasureItem(m); },
                                [this](LPCOMPAREITEMSTRUCT c) { return CompareItem(c); },
                                [this](LPDELETEITEMSTRUCT d) { DeleteItem(d); }};
    return QmReflectOwnerDraw(h, message, lParam, pResult) ||
           CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

// The extended combo box.

BOOL CComboBoxEx::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_COMBOBOXEX, nullptr, dwStyle, rect, pParentWnd, nID);
}

static QmComboEx* ComboEx(const CWnd* w) {
    return QmWidgetOf<QmComboEx>(w);
}

// A box without an image list, or an index with no image, gives an empty icon rather than an
// error.
static QIcon IconOf(QmComboEx* ex, int image) {
    QImage img = ex->m_images ? CImageList::FromHandle(ex->m_images)->GetImage(image) : QImage();
    return img.isNull() ? QIcon() : QIcon(QPixmap::fromImage(img));
}

int CComboBoxEx::InsertItem(const COMBOBOXEXITEM* p) {
    QmComboEx* ex = ComboEx(this);
    if (!ex || !p) return -1;
    QmCombo* c = ex->m_combo;
    // A negative or too large position appends: iItem 9 in a box of three items gives row 3.
    const int row = p->iItem < 0 || p->iItem > c->count() ? c->count() : (int)p->iItem;
    const QString text = (p->mask & CBEIF_TEXT) && p->pszText ? QStringFromAnsi(p->pszText) : QString();
    QSignalBlocker block(c);
    const int keep = c->currentIndex();
    c->insertItem(row, text);
    if (p->mask & CBEIF_IMAGE) {
        // The index is kept beside the icon, so that SetImageList can make the icon again from
        // another list, or for the first time if no list is set yet.
        c->setItemData(row, p->iImage, QM_ROLE_IMAGE);
        c->setItemIcon(row, IconOf(ex, p->iImage));
    }
    if (p->mask & CBEIF_SELECTEDIMAGE) c->setItemData(row, p->iSelectedImage, QM_ROLE_SELIMAGE);
    if (p->mask & CBEIF_LPARAM) c->setItemData(row, (qulonglong)p->lParam, Qt::UserRole);
    c->setCurrentIndex(keep >= row && keep >= 0 ? keep + 1 : keep);
    return row;
}

int CComboBoxEx::DeleteItem(int iIndex) {
    return GetComboBoxCtrl()->DeleteString((UINT)iIndex);
}

BOOL CComboBoxEx::GetItem(COMBOBOXEXITEM* p) {
    QmComboEx* ex = ComboEx(this);
    if (!ex || !p || p->iItem < 0 || p->iItem >= ex->m_combo->count()) return FALSE;
    QmCombo* c = ex->m_combo;
    const int row = (int)p->iItem;
    if ((p->mask & CBEIF_TEXT) && p->pszText && p->cchTextMax > 0) {
        CString a = AnsiFromQString(c->itemText(row));
        // One place is held back for the closing zero: "Hello" with cchTextMax 4 is copied as
        // "Hel". The buffer is the caller's.
        const int n = std::min(a.GetLength(), p->cchTextMax - 1);
        std::memcpy(p->pszText, a.GetString(), (size_t)n);
        p->pszText[n] = 0;
    }
    // An item that was given no image reads as 0, the same as one given image 0.
    if (p->mask & CBEIF_IMAGE) p->iImage = c->itemData(row, QM_ROLE_IMAGE).toInt();
    if (p->mask & CBEIF_SELECTEDIMAGE) p->iSelectedImage = c->itemData(row, QM_ROLE_SELIMAGE).toInt();
    if (p->mask & CBEIF_LPARAM) p->lParam = (LPARAM)c->itemData(row, Qt::UserRole).toULongLong();
    return TRUE;
}

// Fields whose mask bit is not set keep their values; the item must already exist.
BOOL CComboBoxEx::SetItem(const COMBOBOXEXITEM* p) {
    QmComboEx* ex = ComboEx(this);
    if (!ex || !p || p->iItem < 0 || p->iItem >= ex->m_combo->count()) return FALSE;
    QmCombo* c = ex->m_combo;
    const int row = (int)p->iItem;
    if ((p->mask & CBEIF_TEXT) && p->pszText) c->setItemText(row, QStringFromAnsi(p->pszText));
    if (p->mask & CBEIF_IMAGE) {
        c->setItemData(row, p->iImage, QM_ROLE_IMAGE);
        c->setItemIcon(row, IconOf(ex, p->iImage));
    }
    if (p->mask & CBEIF_SELECTEDIMAGE) c->setItemData(row, p->iSelectedImage, QM_ROLE_SELIMAGE);
    if (p->mask & CBEIF_LPARAM) c->setItemData(row, (qulonglong)p->lParam, Qt::UserRole);
    return TRUE;
}

// Keeps just the handle and returns the list set before. Later icons are made from that handle, so
// the caller must keep the new list alive while the box uses it.
CImageList* CComboBoxEx::SetImageList(CImageList* pImageList) {
    QmComboEx* ex = ComboEx(this);
    if (!ex) return nullptr;
    CImageList* old = CImageList::FromHandle(ex->m_images);
    // Has to come before the loop, since IconOf reads m_images. With a null list the size falls
    // back to 16 by 16 and the items' icons become empty.
    ex->m_images = pImageList ? pImageList->GetSafeHandle() : nullptr;
    int cx = 16, cy = 16;
    if (pImageList) pImageList->GetIconSize(&cx, &cy);
    ex->m_combo->setIconSize(QSize(cx, cy));
    for (int i = 0; i < ex->m_combo->count(); ++i) {
        // Items that were never given an image index are passed over and do not turn into image 0.
        QVariant img = ex->m_combo->itemData(i, QM_ROLE_IMAGE);
        if (img.isValid()) ex->m_combo->setItemIcon(i, IconOf(ex, img.toInt()));
    }
    return old;
}

CImageList* CComboBoxEx::GetImageList() const {
    QmComboEx* ex = ComboEx(this);
    return ex ? CImageList::FromHandle(ex->m_images) : nullptr;
}

// The wrapper belongs to the widget; the caller must not delete it.
CComboBox* CComboBoxEx::GetComboBoxCtrl() const {
    QmComboEx* ex = ComboEx(this);
    return ex ? static_cast<CComboBox*>(ex->m_comboWnd) : nullptr;
}

CEdit* CComboBoxEx::GetEditCtrl() const {
    QmComboEx* ex = ComboEx(this);
    // A box of the drop-down list kind has no edit field, so the result is null.
    if (!ex || !ex->m_combo->lineEdit()) return nullptr;
    return static_cast<CEdit*>(CWnd::FromHandle(QmHwnd(ex->m_combo->lineEdit())));
}
