/*
 * Carries out the list box calls on a Qt list widget. Each CListBox method looks up the QmList
 * behind its window and returns LB_ERR or a neutral value when there is none. Text, search and
 * item data calls go through the widget's item model to shared helpers. A selection made by the
 * user reaches the parent as an LBN_ notification, while changes made by the program run under a
 * Quiet guard whose flag the signal handler tests. Owner-draw messages arrive in OnChildNotify,
 * which passes them to the virtual DrawItem, MeasureItem and CompareItem.
 */
#include "platform/afxwin/ListBox.h"

#include <QScrollBar>

#include "platform/afxwin/AnsiText.h"
#include "platform/afxwin/ControlWidgets.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CListBox, CWnd)

QmList::QmList(QWidget* parent, DWORD style) : QmBridged<QListWidget>(parent), m_style(style) {
    // The first matching style wins: LBS_NOSEL beats the rest, and LBS_EXTENDEDSEL beats
    // LBS_MULTIPLESEL. GetCurSel depends on the mode chosen here, as it answers only for
    // SingleSelection.
    if (style & LBS_NOSEL)
        setSelectionMode(QAbstractItemView::NoSelection);
    else if (style & LBS_EXTENDEDSEL)
        setSelectionMode(QAbstractItemView::ExtendedSelection);
    else if (style & LBS_MULTIPLESEL)
        setSelectionMode(QAbstractItemView::MultiSelection);
    else
        setSelectionMode(QAbstractItemView::SingleSelection);
    if (!(style & WS_BORDER)) setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy((style & LBS_DISABLENOSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    // With uniform sizes Qt measures one item and reuses the result, which would give every row
    // the same height in a list whose owner draws rows of varying height.
    setUniformItemSizes(!(style & LBS_OWNERDRAWVARIABLE));
    m_delegate = new QmItemDelegate(this, ODT_LISTBOX);
    setItemDelegate(m_delegate);
    // Qt emits the signal inside the call that changes the selection, so a Quiet alive around that
    // call is enough to hold the notification back.
    connect(this, &QListWidget::itemSelectionChanged, this, [this]() {
        if (!m_programmatic && (m_style & LBS_NOTIFY)) CWndBridge::NotifyParent(this, LBN_SELCHANGE);
    });
    connect(this, &QListWidget::itemDoubleClicked, this, [this]() {
        if (m_style & LBS_NOTIFY) CWndBridge::NotifyParent(this, LBN_DBLCLK);
    });
}

void QmList::focusInEvent(QFocusEvent* e) {
    // Qt handles the focus change first, so the parent's handler finds the widget already in its
    // new state.
    QListWidget::focusInEvent(e);
    if (m_style & LBS_NOTIFY) CWndBridge::NotifyParent(this, LBN_SETFOCUS);
}

void QmList::focusOutEvent(QFocusEvent* e) {
    QListWidget::focusOutEvent(e);
    if (m_style & LBS_NOTIFY) CWndBridge::NotifyParent(this, LBN_KILLFOCUS);
}

static QmList* List(const CWnd* w) {
    return QmWidgetOf<QmList>(w);
}

// Null when there is no widget. The text, search and item data methods pass it on unchecked, so
// the helpers have to accept a null model.
static QAbstractItemModel* Model(const CWnd* w) {
    QmList* l = List(w);
    return l ? l->model() : nullptr;
}

// Selection changes made by the program do not notify, as on Windows.
namespace {
// The destructor clears the flag instead of restoring its earlier value, so guards on one list
// must not be nested: the inner one would end the silence of the outer. SelectString therefore
// leaves the guard to SetCurSel.
struct Quiet {
    explicit Quiet(QmList* l) : list(l) { list->m_programmatic = true; }
    ~Quiet() { list->m_programmatic = false; }
    QmList* list;
};
} // namespace

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_LISTBOX, nullptr, dwStyle, rect, pParentWnd, nID);
}

int CListBox::GetCount() const {
    QmList* l = List(this);
    return l ? l->count() : LB_ERR;
}

// Reads the selected items and not Qt's current row, because the current row survives
// clearSelection and SetCaretIndex moves it without selecting anything. Lists that allow several
// selections get LB_ERR.
int CListBox::GetCurSel() const {
    QmList* l = List(this);
    if (!l || l->selectionMode() != QAbstractItemView::SingleSelection) return LB_ERR;
    const auto sel = l->selectedItems();
    return sel.isEmpty() ? LB_ERR : l->row(sel.front());
}

int CListBox::SetCurSel(int nSelect) {
    QmList* l = List(this);
    if (!l) return LB_ERR;
    Quiet q(l);
    // The old selection goes before the range check, so -1 serves to deselect. In a list of 3
    // rows, both -1 and 7 leave nothing selected and return LB_ERR.
    l->clearSelection();
    if (nSelect < 0 || nSelect >= l->count()) return LB_ERR;
    l->setCurrentRow(nSelect, QItemSelectionModel::ClearAndSelect);
    return nSelect;
}

int CListBox::GetSel(int nIndex) const {
    QmList* l = List(this);
    if (!l || nIndex < 0 || nIndex >= l->count()) return LB_ERR;
    return l->item(nIndex)->isSelected() ? 1 : 0;
}

int CListBox::SetSel(int nIndex, BOOL bSelect) {
    QmList* l = List(this);
    if (!l) return LB_ERR;
    Quiet q(l);
    // Index -1 stands for every row.
    if (nIndex == -1) {
        for (int i = 0; i < l->count(); ++i) l->item(i)->setSelected(bSelect != 0);
        return 0;
    }
    if (nIndex < 0 || nIndex >= l->count()) return LB_ERR;
    l->item(nIndex)->setSelected(bSelect != 0);
    return 0;
}

int CListBox::GetSelCount() const {
    QmList* l = List(this);
    return l ? (int)l->selectedItems().size() : LB_ERR;
}

// Fills rgIndex in ascending row order and stops at nMaxItems, for which the caller must have
// room. With rows 1, 3 and 4 selected and nMaxItems 2, it stores 1 and 3 and returns 2.
int CListBox::GetSelItems(int nMaxItems, LPINT rgIndex) const {
    QmList* l = List(this);
    if (!l) return LB_ERR;
    int n = 0;
    for (int i = 0; i < l->count() && n < nMaxItems; ++i)
        if (l->item(i)->isSelected()) rgIndex[n++] = i;
    return n;
}

static QListWidgetItem* NewItem(const QString& text) {
    auto* it = new QListWidgetItem(text);
    it->setData(Qt::UserRole, (qulonglong)0);
    return it;
}

int CListBox::AddString(LPCTSTR lpszItem) {
    QmList* l = List(this);
    if (!l) return LB_ERR;
    const QString t = QStringFromAnsi(lpszItem ? lpszItem : "");
    // The sorted place is worked out before the item exists in the list, so the returned row is
    // where the text really lands. InsertString ignores LBS_SORT.
    const int row = (l->m_style & LBS_SORT) ? QmSortedRow(l->model(), t) : l->count();
    Quiet q(l);
    l->insertItem(row, NewItem(t));
    return row;
}

int CListBox::InsertString(int nIndex, LPCTSTR lpszItem) {
    QmList* l = List(this);
    if (!l || nIndex > l->count()) return LB_ERR;
    // A negative index appends. With 3 rows, -1 and 3 both insert at row 3, while 4 has already
    // failed above.
    const int row = nIndex < 0 ? l->count() : nIndex;
    Quiet q(l);
    l->insertItem(row, NewItem(QStringFromAnsi(lpszItem ? lpszItem : "")));
    return row;
}

int CListBox::DeleteString(UINT nIndex) {
    QmList* l = List(this);
    if (!l || (int)nIndex >= l->count()) return LB_ERR;
    Quiet q(l);
    // takeItem hands ownership of the item back, so it must be deleted here or it leaks.
    delete l->takeItem((int)nIndex);
    return l->count();
}

void CListBox::ResetContent() {
    if (QmList* l = List(this)) {
        Quiet q(l);
        l->clear();
    }
}

int CListBox::GetText(int nIndex, LPTSTR lpszBuffer) const {
    return QmListCopyText(Model(this), nIndex, lpszBuffer);
}

void CListBox::GetText(int nIndex, CString& rString) const {
    rString = QmListText(Model(this), nIndex);
}

int CListBox::GetTextLen(int nIndex) const {
    return QmListTextLen(Model(this), nIndex);
}

int CListBox::FindString(int nStartAfter, LPCTSTR lpszItem) const {
    return QmListFind(Model(this), nStartAfter, lpszItem, false);
}

int CListBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const {
    return QmListFind(Model(this), nIndexStart, lpszFind, true);
}

int CListBox::SelectString(int nStartAfter, LPCTSTR lpszItem) {
    const int i = FindString(nStartAfter, lpszItem);
    if (i < 0) return LB_ERR;
    SetCurSel(i);
    return i;
}

DWORD_PTR CListBox::GetItemData(int nIndex) const {
    return QmListData(Model(this), nIndex);
}

int CListBox::SetItemData(int nIndex, DWORD_PTR dwItemData) {
    return QmListSetData(Model(this), nIndex, dwItemData);
}

int CListBox::GetTopIndex() const {
    QmList* l = List(this);
    if (!l) return LB_ERR;
    // Asks for the item at a point just inside the viewport's corner. An empty list gives 0, the
    // same answer as a list scrolled to its start.
    QListWidgetItem* it = l->itemAt(1, 1);
    return it ? l->row(it) : 0;
}

int CListBox::SetTopIndex(int nIndex) {
    QmList* l = List(this);
    if (!l || nIndex < 0 || nIndex >= l->count()) return LB_ERR;
    l->scrollToItem(l->item(nIndex), QAbstractItemView::PositionAtTop);
    return 0;
}

int CListBox::GetItemHeight(int) const {
    QmList* l = List(this);
    if (!l) return LB_ERR;
    // A height set by SetItemHeight wins; 0 means none was set and Qt's hint for row 0 is used.
    // That hint is -1 for an empty list, hence the lower bound of 1. The index plays no part.
    return l->m_delegate->m_itemHeight > 0 ? l->m_delegate->m_itemHeight : std::max(l->sizeHintForRow(0), 1);
}

int CListBox::SetItemHeight(int, UINT cyItemHeight) {
    QmList* l = List(this);
    if (!l) return LB_ERR;
    l->m_delegate->m_itemHeight = (int)cyItemHeight;
    l->doItemsLayout();
    return 0;
}

int CListBox::GetItemRect(int nIndex, LPRECT lpRect) const {
    QmList* l = List(this);
    if (!l || nIndex < 0 || nIndex >= l->count() || !lpRect) return LB_ERR;
    QRect r = l->visualItemRect(l->item(nIndex));
    // Qt gives the rectangle relative to the viewport, while callers expect it relative to the
    // whole widget, frame included.
    r.translate(l->viewport()->pos());
    *lpRect = QmRectOf(r);
    return 0;
}

// A miss still yields a row: the last one, or 0 for an empty list, with bOutside left TRUE. Below
// a list of 5 rows the result is 4, so callers must look at bOutside before using it.
UINT CListBox::ItemFromPoint(CPoint pt, BOOL& bOutside) const {
    QmList* l = List(this);
    bOutside = TRUE;
    if (!l) return 0;
    QListWidgetItem* it = l->itemAt(l->viewport()->mapFrom(l, QPoint(pt.x, pt.y)));
    if (it) {
        bOutside = FALSE;
        return (UINT)l->row(it);
    }
    return l->count() > 0 ? (UINT)(l->count() - 1) : 0;
}

int CListBox::GetHorizontalExtent() const {
    QmList* l = List(this);
    return l ? l->m_horizontalExtent : 0;
}

void CListBox::SetHorizontalExtent(int cxExtent) {
    QmList* l = List(this);
    if (!l) return;
    l->m_horizontalExtent = std::max(cxExtent, 0);
    l->doItemsLayout();
}

int CListBox::GetCaretIndex() const {
    QmList* l = List(this);
    return l ? l->currentRow() : LB_ERR;
}

int CListBox::SetCaretIndex(int nIndex, BOOL) {
    QmList* l = List(this);
    if (!l || nIndex < 0 || nIndex >= l->count()) return LB_ERR;
    Quiet q(l);
    // NoUpdate moves the current row and leaves the selection as it is.
    l->setCurrentRow(nIndex, QItemSelectionModel::NoUpdate);
    return 0;
}

// Empty defaults for derived classes to override; the default comparison treats all items as
// equal.
void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
int CListBox::CompareItem(LPCOMPAREITEMSTRUCT) {
    return 0;
}

BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // The lambdas make virtual calls, so overrides in a derived class are reached. A message the
    // helper reports as handled does not go on to CWnd.
    const QmOwnerDrawHandlers h{[this](LPDRAWITEMSTRUCT d) { DrawItem(d); },
                                [this](LPMEASUREITEMSTRUCT m) { MeasureItem(m); },
                                [this](LPCOMPAREITEMSTRUCT c) { return CompareItem(c); }, nullptr};
    return QmReflectOwnerDraw(h, message, lParam, pResult) ||
           CWnd::OnChildNotify(message, wParam, lParam, pResult);
}
