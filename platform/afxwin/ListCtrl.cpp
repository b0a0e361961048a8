// The list view in report view on a flat QTreeWidget: one top-level row per item, the item's
// fields in roles of its row, selection and focus in Qt's selection model. Changes of a row's
// fields and of the selection are compared with what the parent was last told, so that every
// change reaches it once as LVN_ITEMCHANGED with the old and the new state.
#include "platform/afxwin/ListCtrl.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include "platform/afxwin/AnsiText.h"
#include "platform/afxwin/ControlWidgets.h"
#include "platform/afxwin/Icon.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

namespace {

// These roles are kept on column 0 of a row and describe the whole row. Inserting or deleting a
// column shifts only texts, so they stay in place.
const int kImageRole = Qt::UserRole + 1;  // int, -1 for none
const int kStateRole = Qt::UserRole + 2;  // state bits other than selection and focus
const int kIndentRole = Qt::UserRole + 3; // in image widths
const int kDataRole = Qt::UserRole + 4;   // item data
const int kToldRole = Qt::UserRole + 5;   // selection and focus bits the parent last heard of
// These two bits belong to Qt's selection model. Every write to kStateRole masks them out, so
// storedStates and qtStates can be joined with | without a stale copy showing through.
const UINT kQtStates = LVIS_SELECTED | LVIS_FOCUSED;
const int kTextPadding = 2;
const int kImageGap = 2;

class QmListView;

// Draws an item's indent, state image, image and text in column 0, and the grid lines.
class QmListViewDelegate : public QStyledItemDelegate {
public:
    explicit QmListViewDelegate(QmListView* view);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // The view is also the delegate's QObject parent and destroys it, so this pointer stays valid
    // for the delegate's life.
    QmListView* m_view;
};

// The widget behind a CListCtrl. It holds what Qt has no place for: styles, image lists, the
// selection mark and whether focus is shown. User actions reach tellStates through Qt's signals.
// Program changes set m_quiet meanwhile and are told afterwards by tellChange or tellStates,
// except when the whole list is cleared, which tells nothing.
class QmListView : public QmBridged<QTreeWidget> {
public:
    QmListView(QWidget* parent, DWORD style) : QmBridged<QTreeWidget>(parent), m_style(style) {
        setRootIsDecorated(false);
        setIndentation(0);
        setItemsExpandable(false);
        // Qt takes one row's height for all of them, so sizeHint must not depend on what a single
        // row contains.
        setUniformRowHeights(true);
        setAllColumnsShowFocus(true);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setSelectionMode((style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                 : QAbstractItemView::ExtendedSelection);
        setHeaderHidden((style & LVS_NOCOLUMNHEADER) != 0);
        // A stretched last section would override the width the program gave that column, and
        // GetColumnWidth would report the stretched one.
        header()->setStretchLastSection(false);
        header()->setSectionsClickable(!(style & LVS_NOSORTHEADER));
        // QTreeWidget starts with one column, a list control with none. GetItem and SetItem still
        // accept subitem 0 in that state, by counting at least one column.
        setColumnCount(0);
        setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
        if (!(style & WS_BORDER)) setFrameShape(QFrame::NoFrame);
        setItemDelegate(new QmListViewDelegate(this));
        // Selection and current item can change separately, so both signals are needed. When one
        // action raises both, the second call finds nothing left to tell.
        connect(this, &QTreeWidget::itemSelectionChanged, this, [this]() { tellStates(); });
        connect(this, &QTreeWidget::currentItemChanged, this, [this]() { tellStates(); });
    }

    int smallWidth() const {
        int cx = 0;
        if (m_small) m_small->GetIconSize(&cx, nullptr);
        return cx;
    }
    int stateWidth() const {
        int cx = 0;
        if (m_state) m_state->GetIconSize(&cx, nullptr);
        return cx;
    }
    int imageHeight() const {
        int a = 0, b = 0;
        if (m_small) m_small->GetIconSize(nullptr, &a);
        if (m_state) m_state->GetIconSize(nullptr, &b);
        return std::max(a, b);
    }

    // The selection and focus bits of a row as Qt holds them.
    UINT qtStates(QTreeWidgetItem* it) const {
        UINT s = it->isSelected() ? LVIS_SELECTED : 0;
        // Qt may make an item current by itself, so the current item counts as focused only once
        // m_focusShown is set.
        if (currentItem() == it && m_focusShown) s |= LVIS_FOCUSED;
        return s;
    }
    UINT storedStates(QTreeWidgetItem* it) const { return it->data(0, kStateRole).toUInt(); }

    // The row must exist, as its item data is read for lParam. That data is the value after the
    // change.
    LRESULT tellChange(int row, UINT changed, UINT oldState, UINT newState) {
        NMLISTVIEW nm{};
        nm.hdr.code = LVN_ITEMCHANGED;
        nm.iItem = row;
        nm.uChanged = changed;
        nm.uOldState = oldState;
        nm.uNewState = newState;
        nm.ptAction = POINT{0, 0};
        nm.lParam = (LPARAM)topLevelItem(row)->data(0, kDataRole).toULongLong();
        return CWndBridge::NotifyParentNotify(this, &nm.hdr);
    }

    // Tells the parent every selection or focus change since it last heard: losses first, as
    // the old selection is left before the new one is taken.
    void tellStates() {
        if (m_quiet) return;
        // If the selection moves from row 2 to row 0, the first pass skips row 0, which only
        // gains, and tells the loss of row 2; the second pass then tells row 0. A single pass
        // would report the gain first.
        for (int pass = 0; pass < 2; ++pass)
            for (int row = 0; row < topLevelItemCount(); ++row) {
                QTreeWidgetItem* it = topLevelItem(row);
                const UINT told = it->data(0, kToldRole).toUInt();
                const UINT now = qtStates(it);
                if (told == now) continue;
                const bool loses = (told & ~now) != 0;
                if ((pass == 0) != loses) continue;
                // A row that loses one bit and gains another is told twice. Going from selected
                // (2) to focused (1), pass 0 reports 2 to 0 and pass 1 reports 0 to 1.
                const UINT next = pass == 0 ? (told & now) : now;
                // Recorded before the parent is called: its handler may change the list and so
                // enter tellStates again, which must not find this change still untold.
                it->setData(0, kToldRole, next);
                // The stored bits go into both the old and the new state, so the two differ only
                // in selection and focus.
                const UINT rest = storedStates(it);
                tellChange(row, LVIF_STATE, told | rest, next | rest);
                // Only the pointer is compared, since the handler may have deleted the item. The
                // row numbers of this loop no longer hold then, and whatever is left waits for the
                // next tellStates.
                if (row >= topLevelItemCount() || topLevelItem(row) != it)
                    return; // the parent changed the list
            }
    }

    // NM_CLICK (NM_RCLICK) after Qt has moved the selection, with the point in client coordinates.
    void click(QPoint viewportPoint, bool right) {
        // Qt looks items up by viewport point, but the parent wants the widget's coordinates,
        // which include frame and header. With no frame and a header 24 high, viewport point (10,
        // 5) is told as (10, 29).
        const QPoint p = viewport()->mapTo(this, viewportPoint);
        NMITEMACTIVATE nm{};
        nm.hdr.code = right ? NM_RCLICK : NM_CLICK;
        QTreeWidgetItem* it = itemAt(viewportPoint);
        nm.iItem = it ? indexOfTopLevelItem(it) : -1;
        nm.iSubItem = it ? columnAt(viewportPoint.x()) : 0;
        nm.ptAction = POINT{p.x(), p.y()};
        CWndBridge::NotifyParentNotify(this, &nm.hdr);
    }

    DWORD m_style;
    DWORD m_exStyle = 0;
    // The lists are borrowed: nothing here deletes them. Painting and measuring call through
    // m_small and m_state, so those must outlive the view or be replaced before they are
    // destroyed.
    CImageList* m_normal = nullptr;
    CImageList* m_small = nullptr;
    CImageList* m_state = nullptr;
    int m_selectionMark = -1;
    bool m_quiet = false;
    // Windows shows no focused item until one is focused by a person or the program.
    bool m_focusShown = false;

protected:
    void focusInEvent(QFocusEvent* e) override {
        // Qt's handler makes an item current if there was none. m_focusShown is still false at
        // that point, so the focus is told once, by the call below.
        QTreeWidget::focusInEvent(e);
        if (!m_focusShown && currentItem()) {
            m_focusShown = true;
            tellStates();
        }
    }
    void mousePressEvent(QMouseEvent* e) override {
        // Set before Qt handles the press, because Qt moves the current item inside that call and
        // its signals run tellStates at once. Set later, the flag would leave the focus bit out of
        // that notification.
        m_focusShown = true;
        QTreeWidget::mousePressEvent(e);
        if (QTreeWidgetItem* it = currentItem()) m_selectionMark = indexOfTopLevelItem(it);
    }
    // Windows tells the click when the button goes up.
    void mouseReleaseEvent(QMouseEvent* e) override {
        QTreeWidget::mouseReleaseEvent(e);
        if (e->button() == Qt::LeftButton || e->button() == Qt::RightButton)
            click(e->position().toPoint(), e->button() == Qt::RightButton);
    }
    void keyPressEvent(QKeyEvent* e) override {
        m_focusShown = true;
        QTreeWidget::keyPressEvent(e);
        // Needed when the key moves nothing: no signal fires, yet the current item has just become
        // the focused one. Otherwise the told bits already match and the call does nothing.
        tellStates();
    }
};

QmListViewDelegate::QmListViewDelegate(QmListView* view) : QStyledItemDelegate(view), m_view(view) {}

QSize QmListViewDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    // The extra pixel keeps images clear of the grid line. A 16-pixel image in a 17-pixel row is
    // drawn at offset 0 and covers pixels 0 to 15, with the line on pixel 16.
    s.setHeight(std::max(s.height(), m_view->imageHeight() + 1));
    return s;
}

void QmListViewDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // The text is taken out before it is cleared; left in the option, the style would draw it too,
    // underneath ours.
    const QString text = opt.text;
    opt.text.clear();
    opt.features &= ~QStyleOptionViewItem::HasDecoration;
    // The background and selection of the cell, then our own contents over it.
    opt.widget->style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    QRect r = option.rect;
    // The left edge of r moves along as each part is placed. With an indent of 1 and both image
    // lists 16 wide, the state image is at 16, the image at 32, and the text starts at 52, after
    // the gap of 2 and the padding of 2. GetItemRect repeats this arithmetic, so the two must
    // change together.
    if (index.column() == 0) {
        // Without a small image list an indent step is one pixel.
        const int step = std::max(m_view->smallWidth(), 1);
        r.setLeft(r.left() + index.data(kIndentRole).toInt() * step);
        // The state image number occupies the bits from 12 up and counts from 1, with 0 for none:
        // 0x2000 gives 2, which is image 1 of the list. The room is kept even when nothing is
        // drawn, so that the texts line up.
        const UINT stateIndex = (index.data(kStateRole).toUInt() & LVIS_STATEIMAGEMASK) >> 12;
        if (m_view->m_state) {
            if (stateIndex > 0) {
                const QImage img = m_view->m_state->GetImage((int)stateIndex - 1);
                painter->drawImage(QPoint(r.left(), r.top() + (r.height() - img.height()) / 2), img);
            }
            r.setLeft(r.left() + m_view->stateWidth());
        }
        if (m_view->m_small) {
            // An index out of range, such as -1, gives a null image; nothing is drawn but the
            // space is still taken.
            const QImage img = m_view->m_small->GetImage(index.data(kImageRole).toInt());
            if (!img.isNull())
                painter->drawImage(QPoint(r.left(), r.top() + (r.height() - img.height()) / 2), img);
            r.setLeft(r.left() + m_view->smallWidth() + kImageGap);
        }
    }
    painter->save();
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(r.adjusted(kTextPadding, 0, -kTextPadding, 0), Qt::AlignVCenter | Qt::AlignLeft,
                      opt.fontMetrics.elidedText(text, Qt::ElideRight, r.width() - 2 * kTextPadding));
    // The lines follow option.rect, the full cell, because the left edge of r has moved past the
    // images.
    if (m_view->m_exStyle & LVS_EX_GRIDLINES) {
        painter->setPen(QColor(0xc0, 0xc0, 0xc0));
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    }
    painter->restore();
}

QWidget* MakeListView(const CREATESTRUCT& cs, QWidget* parent) {
    return new QmListView(parent, (DWORD)cs.style);
}

// The comma expression registers the widget class during static initialisation and yields true
// merely to give the constant a value. Create refers to it, as it needs WC_LISTVIEW registered.
const bool g_registered = (QmRegisterWidgetClass(WC_LISTVIEW, MakeListView), true);

QmListView* View(const CWnd* w) {
    return QmWidgetOf<QmListView>(w);
}

// The shared range check: null without a widget, for a negative index or past the end. A row found
// here implies that View is not null, and callers that test only the row rely on that.
QTreeWidgetItem* Row(const CWnd* w, int nItem) {
    QmListView* v = View(w);
    return v && nItem >= 0 && nItem < v->topLevelItemCount() ? v->topLevelItem(nItem) : nullptr;
}

// Program changes of the selection are told through the fields' comparison, not by Qt's signals
// in the middle of them.
struct Quiet {
    // The earlier value is restored, so guards may nest. tellStates returns at once while one is
    // alive, so a change must be told after the guard has gone.
    explicit Quiet(QmListView* v) : view(v), was(v->m_quiet) { view->m_quiet = true; }
    ~Quiet() { view->m_quiet = was; }
    QmListView* view;
    bool was;
};

} // namespace

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    (void)g_registered;
    return CWnd::Create(WC_LISTVIEW, nullptr, dwStyle, rect, pParentWnd, nID);
}

DWORD CListCtrl::SetExtendedStyle(DWORD dwNewStyle) {
    QmListView* v = View(this);
    if (!v) return 0;
    const DWORD old = v->m_exStyle;
    // The whole set of bits is replaced; to add one, a caller has to combine it with
    // GetExtendedStyle.
    v->m_exStyle = dwNewStyle;
    v->viewport()->update();
    return old;
}

DWORD CListCtrl::GetExtendedStyle() const {
    QmListView* v = View(this);
    return v ? v->m_exStyle : 0;
}

CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
    QmListView* v = View(this);
    if (!v) return nullptr;
    // Any type other than small or state selects the normal list.
    CImageList** slot = nImageListType == LVSIL_SMALL   ? &v->m_small
                        : nImageListType == LVSIL_STATE ? &v->m_state
                                                        : &v->m_normal;
    CImageList* old = *slot;
    *slot = pImageList;
    // Row height depends on the images through sizeHint, so the layout is redone as well as the
    // picture. The previous list goes back to the caller undeleted.
    v->doItemsLayout();
    v->viewport()->update();
    return old;
}

CImageList* CListCtrl::GetImageList(int nImageListType) const {
    QmListView* v = View(this);
    if (!v) return nullptr;
    return nImageListType == LVSIL_SMALL   ? v->m_small
           : nImageListType == LVSIL_STATE ? v->m_state
                                           : v->m_normal;
}

int CListCtrl::InsertColumn(int nCol, const LVCOLUMN* pColumn) {
    QmListView* v = View(this);
    if (!v || !pColumn) return -1;
    const int count = v->columnCount();
    nCol = std::clamp(nCol, 0, count);
    // Qt adds a column only at the end, so titles, widths and cell texts are shifted by hand.
    // Inserting C (70 wide) at 1 between A (50) and B (60) gives A, C, B with 50, 70, 60. Titles
    // and widths are read before the count changes and put back after.
    QTreeWidgetItem* head = v->headerItem();
    QStringList titles;
    for (int c = 0; c < count; ++c) titles << head->text(c);
    titles.insert(nCol,
                  (pColumn->mask & LVCF_TEXT) && pColumn->pszText ? QStringFromAnsi(pColumn->pszText) : "");
    std::vector<int> widths;
    for (int c = 0; c < count; ++c) widths.push_back(v->header()->sectionSize(c));
    // A width that is missing or negative becomes 100.
    widths.insert(widths.begin() + nCol,
                  (pColumn->mask & LVCF_WIDTH) && pColumn->cx >= 0 ? pColumn->cx : 100);
    // Rows keep their texts where they were; the new column's cells are empty.
    for (int row = 0; row < v->topLevelItemCount(); ++row) {
        QTreeWidgetItem* it = v->topLevelItem(row);
        // Runs from right to left so that each text is read before it is overwritten; DeleteColumn
        // shifts the other way and runs from left to right for the same reason.
        for (int c = count; c > nCol; --c) it->setText(c, it->text(c - 1));
        it->setText(nCol, QString());
    }
    v->setColumnCount(count + 1);
    v->setHeaderLabels(titles);
    for (int c = 0; c <= count; ++c) v->header()->resizeSection(c, widths[(size_t)c]);
    const int fmt = (pColumn->mask & LVCF_FMT) ? pColumn->fmt : LVCFMT_LEFT;
    const Qt::Alignment align = fmt == LVCFMT_RIGHT    ? Qt::AlignRight
                                : fmt == LVCFMT_CENTER ? Qt::AlignHCenter
                                                       : Qt::AlignLeft;
    head->setTextAlignment(nCol, align | Qt::AlignVCenter);
    return nCol;
}

int CListCtrl::InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem) {
    LVCOLUMN col{};
    // A negative width or subitem clears its mask bit, so a width of -1 leads to the default
    // width.
    col.mask = LVCF_FMT | LVCF_TEXT | (nWidth >= 0 ? LVCF_WIDTH : 0) | (nSubItem >= 0 ? LVCF_SUBITEM : 0);
    col.fmt = nFormat;
    col.cx = nWidth;
    col.pszText = const_cast<LPSTR>(lpszColumnHeading);
    col.iSubItem = nSubItem;
    return InsertColumn(nCol, &col);
}

BOOL CListCtrl::DeleteColumn(int nCol) {
    QmListView* v = View(this);
    if (!v || nCol < 0 || nCol >= v->columnCount()) return FALSE;
    const int count = v->columnCount();
    std::vector<int> widths;
    QStringList titles;
    for (int c = 0; c < count; ++c)
        if (c != nCol) {
            widths.push_back(v->header()->sectionSize(c));
            titles << v->headerItem()->text(c);
        }
    // Qt drops the last column, so the cells after nCol move one to the left first, and the saved
    // titles and widths without nCol are put back afterwards.
    for (int row = 0; row < v->topLevelItemCount(); ++row) {
        QTreeWidgetItem* it = v->topLevelItem(row);
        for (int c = nCol; c + 1 < count; ++c) it->setText(c, it->text(c + 1));
    }
    v->setColumnCount(count - 1);
    v->setHeaderLabels(titles);
    for (int c = 0; c + 1 < count; ++c) v->header()->resizeSection(c, widths[(size_t)c]);
    return TRUE;
}

int CListCtrl::GetColumnWidth(int nCol) const {
    QmListView* v = View(this);
    return v && nCol >= 0 && nCol < v->columnCount() ? v->header()->sectionSize(nCol) : 0;
}

BOOL CListCtrl::SetColumnWidth(int nCol, int cx) {
    QmListView* v = View(this);
    if (!v || nCol < 0 || nCol >= v->columnCount() || cx < 0) return FALSE;
    v->header()->resizeSection(nCol, cx);
    return TRUE;
}

int CListCtrl::GetItemCount() const {
    QmListView* v = View(this);
    return v ? v->topLevelItemCount() : 0;
}

int CListCtrl::InsertItem(const LVITEM* pItem) {
    QmListView* v = View(this);
    if (!v || !pItem || pItem->iSubItem != 0) return -1;
    // Any index past the end appends, and a negative one inserts at the top. The returned row is
    // the clamped one.
    const int row = std::clamp(pItem->iItem, 0, v->topLevelItemCount());
    auto* it = new QTreeWidgetItem;
    if ((pItem->mask & LVIF_TEXT) && pItem->pszText) it->setText(0, QStringFromAnsi(pItem->pszText));
    // Without LVIF_IMAGE the row gets image 0, not none.
    it->setData(0, kImageRole, (pItem->mask & LVIF_IMAGE) ? pItem->iImage : 0);
    it->setData(0, kStateRole,
                (pItem->mask & LVIF_STATE) ? (pItem->state & pItem->stateMask & ~kQtStates) : 0u);
    it->setData(0, kIndentRole, (pItem->mask & LVIF_INDENT) ? std::max(pItem->iIndent, 0) : 0);
    it->setData(0, kDataRole, (qulonglong)((pItem->mask & LVIF_PARAM) ? pItem->lParam : 0));
    // The parent has heard nothing of this row yet, so a selection found later counts as a gain.
    it->setData(0, kToldRole, 0u);
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    {
        Quiet q(v);
        v->insertTopLevelItem(row, it);
    }
    // Selection and focus need the item to be in the tree, so they are applied after the
    // insertion. Going through SetItemState also tells the parent about them.
    if ((pItem->mask & LVIF_STATE) && (pItem->stateMask & kQtStates))
        SetItemState(row, pItem->state, pItem->stateMask & kQtStates);
    return row;
}

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem) {
    return InsertItem(LVIF_TEXT, nItem, lpszItem, 0, 0, 0, 0);
}

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage) {
    return InsertItem(LVIF_TEXT | LVIF_IMAGE, nItem, lpszItem, 0, 0, nImage, 0);
}

int CListCtrl::InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage,
                          LPARAM lParam) {
    LVITEM item{};
    item.mask = nMask;
    item.iItem = nItem;
    item.pszText = const_cast<LPSTR>(lpszItem);
    item.state = nState;
    item.stateMask = nStateMask;
    item.iImage = nImage;
    item.lParam = lParam;
    return InsertItem(&item);
}

BOOL CListCtrl::DeleteItem(int nItem) {
    QmListView* v = View(this);
    QTreeWidgetItem* it = Row(this, nItem);
    if (!it) return FALSE;
    {
        // Deleting a tree item takes it out of its tree, and Qt may move the current item
        // meanwhile. The guard keeps tellStates from walking the rows in the middle of that.
        Quiet q(v);
        delete it;
    }
    // The focus or selection that Qt moved to a neighbour is news to the parent.
    v->tellStates();
    return TRUE;
}

BOOL CListCtrl::DeleteAllItems() {
    QmListView* v = View(this);
    if (!v) return FALSE;
    // No tellStates follows, since the told bits went away with the rows. Focus counts as not
    // shown again until a person or the program sets it.
    Quiet q(v);
    v->clear();
    v->m_selectionMark = -1;
    v->m_focusShown = false;
    return TRUE;
}

BOOL CListCtrl::GetItem(LVITEM* pItem) const {
    QmListView* v = View(this);
    QTreeWidgetItem* it = pItem ? Row(this, pItem->iItem) : nullptr;
    // Only text depends on the subitem; the other fields are those of the row, whichever subitem
    // is asked for.
    if (!it || pItem->iSubItem < 0 || pItem->iSubItem >= std::max(v->columnCount(), 1)) return FALSE;
    if ((pItem->mask & LVIF_TEXT) && pItem->pszText && pItem->cchTextMax > 0) {
        const CString text = AnsiFromQString(it->text(pItem->iSubItem));
        // Room is kept for the terminator: with cchTextMax 4, "Hello" comes back as "Hel" and a
        // zero.
        const int n = std::min(text.GetLength(), pItem->cchTextMax - 1);
        std::memcpy(pItem->pszText, text.GetString(), (size_t)n);
        pItem->pszText[n] = 0;
    }
    if (pItem->mask & LVIF_IMAGE) pItem->iImage = it->data(0, kImageRole).toInt();
    if (pItem->mask & LVIF_STATE) pItem->state = (v->storedStates(it) | v->qtStates(it)) & pItem->stateMask;
    if (pItem->mask & LVIF_PARAM) pItem->lParam = (LPARAM)it->data(0, kDataRole).toULongLong();
    if (pItem->mask & LVIF_INDENT) pItem->iIndent = it->data(0, kIndentRole).toInt();
    return TRUE;
}

// Compares each field with its present value, writes those that differ and reports them together
// in one LVN_ITEMCHANGED. Setting what is already there tells nothing and still returns TRUE. An
// indent change is repainted but not reported.
BOOL CListCtrl::SetItem(const LVITEM* pItem) {
    QmListView* v = View(this);
    QTreeWidgetItem* it = pItem ? Row(this, pItem->iItem) : nullptr;
    if (!it || pItem->iSubItem < 0 || pItem->iSubItem >= std::max(v->columnCount(), 1)) return FALSE;
    const int row = pItem->iItem;
    UINT changed = 0;
    if (pItem->mask & LVIF_TEXT) {
        const QString text = pItem->pszText ? QStringFromAnsi(pItem->pszText) : QString();
        if (it->text(pItem->iSubItem) != text) {
            it->setText(pItem->iSubItem, text);
            changed |= LVIF_TEXT;
        }
    }
    if (pItem->iSubItem == 0) {
        if ((pItem->mask & LVIF_IMAGE) && it->data(0, kImageRole).toInt() != pItem->iImage) {
            it->setData(0, kImageRole, pItem->iImage);
            changed |= LVIF_IMAGE;
        }
        if ((pItem->mask & LVIF_PARAM) && it->data(0, kDataRole).toULongLong() != (qulonglong)pItem->lParam) {
            it->setData(0, kDataRole, (qulonglong)pItem->lParam);
            changed |= LVIF_PARAM;
        }
        if ((pItem->mask & LVIF_INDENT) && it->data(0, kIndentRole).toInt() != pItem->iIndent) {
            it->setData(0, kIndentRole, std::max(pItem->iIndent, 0));
            v->viewport()->update(v->visualItemRect(it));
        }
    }
    // The stored bits change here; selection and focus go through Qt and are told with the
    // others of this update.
    const UINT oldStored = v->storedStates(it);
    // The old state is what the parent last heard, not what Qt holds now, so consecutive
    // notifications join up.
    const UINT oldQt = it->data(0, kToldRole).toUInt();
    UINT newStored = oldStored, newQt = oldQt;
    if ((pItem->mask & LVIF_STATE) && pItem->iSubItem == 0) {
        const UINT mask = pItem->stateMask;
        // Only bits named in the mask change. With 0x1000 stored, state 0x2000 under mask 0xF000
        // gives 0x2000, while under mask 0 the stored 0x1000 stays.
        newStored = (oldStored & ~(mask & ~kQtStates)) | (pItem->state & mask & ~kQtStates);
        it->setData(0, kStateRole, newStored);
        if (mask & kQtStates) {
            if ((mask & LVIS_SELECTED) && (pItem->state & LVIS_SELECTED) && (v->m_style & LVS_SINGLESEL) &&
                !it->isSelected()) {
                // The one selection moves: the old item is told first that it lost it.
                {
                    Quiet q(v);
                    for (QTreeWidgetItem* other : v->selectedItems()) other->setSelected(false);
                }
                // Called after the inner guard has ended, because it does nothing while m_quiet is
                // set.
                v->tellStates();
            }
            Quiet q(v);
            if (mask & LVIS_SELECTED) it->setSelected((pItem->state & LVIS_SELECTED) != 0);
            if (mask & LVIS_FOCUSED) {
                if (pItem->state & LVIS_FOCUSED) {
                    // NoUpdate moves the focus without changing which rows are selected.
                    v->setCurrentItem(it, 0, QItemSelectionModel::NoUpdate);
                    v->m_focusShown = true;
                } else if (v->currentItem() == it) {
                    // Qt's current item stays where it is; taking the focus away only stops it
                    // from counting as focused. If another row is current, there is nothing to
                    // take away.
                    v->m_focusShown = false;
                }
            }
            if ((mask & LVIS_SELECTED) && (pItem->state & LVIS_SELECTED)) v->m_selectionMark = row;
            newQt = v->qtStates(it);
            // Marked as told by hand, since tellChange below reports it along with the other
            // fields. The tellStates at the end then finds no difference in this row.
            it->setData(0, kToldRole, newQt);
        }
        if (newStored != oldStored || newQt != oldQt) changed |= LVIF_STATE;
    }
    if (changed & (LVIF_IMAGE | LVIF_STATE | LVIF_TEXT)) v->viewport()->update(v->visualItemRect(it));
    if (changed) v->tellChange(row, changed, oldStored | oldQt, newStored | newQt);
    // Other rows whose selection Qt cleared on the way (a single-selection list).
    v->tellStates();
    return TRUE;
}

BOOL CListCtrl::SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState,
                        UINT nStateMask, LPARAM lParam) {
    return SetItem(nItem, nSubItem, nMask, lpszItem, nImage, nState, nStateMask, lParam, 0);
}

BOOL CListCtrl::SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState,
                        UINT nStateMask, LPARAM lParam, int nIndent) {
    LVITEM item{};
    item.mask = nMask;
    item.iItem = nItem;
    item.iSubItem = nSubItem;
    item.pszText = const_cast<LPSTR>(lpszItem);
    item.iImage = nImage;
    item.state = nState;
    item.stateMask = nStateMask;
    item.lParam = lParam;
    item.iIndent = nIndent;
    return SetItem(&item);
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
    QTreeWidgetItem* it = Row(this, nItem);
    return it && nSubItem >= 0 ? AnsiFromQString(it->text(nSubItem)) : CString();
}

int CListCtrl::GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const {
    if (!lpszText || nLen <= 0) return 0;
    const CString text = GetItemText(nItem, nSubItem);
    // The result is the number of characters copied, without the terminator, and 0 for a missing
    // row as well as for an empty text.
    const int n = std::min(text.GetLength(), nLen - 1);
    std::memcpy(lpszText, text.GetString(), (size_t)n);
    lpszText[n] = 0;
    return n;
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText) {
    return SetItem(nItem, nSubItem, LVIF_TEXT, lpszText, 0, 0, 0, 0);
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const {
    QTreeWidgetItem* it = Row(this, nItem);
    return it ? (DWORD_PTR)it->data(0, kDataRole).toULongLong() : 0;
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData) {
    return SetItem(nItem, 0, LVIF_PARAM, nullptr, 0, 0, 0, (LPARAM)dwData);
}

UINT CListCtrl::GetItemState(int nItem, UINT nMask) const {
    QmListView* v = View(this);
    QTreeWidgetItem* it = Row(this, nItem);
    return it ? (v->storedStates(it) | v->qtStates(it)) & nMask : 0;
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nStateMask) {
    QmListView* v = View(this);
    if (!v) return FALSE;
    // Every row is attempted even after one has failed, as SetItem stands before the && in the
    // loop; the result is TRUE only if all succeeded.
    if (nItem == -1) { // every item
        BOOL ok = TRUE;
        for (int i = 0; i < v->topLevelItemCount(); ++i)
            ok = SetItem(i, 0, LVIF_STATE, nullptr, 0, nState, nStateMask, 0) && ok;
        return ok;
    }
    return SetItem(nItem, 0, LVIF_STATE, nullptr, 0, nState, nStateMask, 0);
}

BOOL CListCtrl::GetCheck(int nItem) const {
    // State image 2 means checked and 1 unchecked: 0x2000 gives 1 and 0x1000 gives 0. A row
    // without a state image, or a bad index, gives -1, which is not FALSE, so callers should
    // compare with 1.
    return (BOOL)((GetItemState(nItem, LVIS_STATEIMAGEMASK) >> 12) - 1);
}

BOOL CListCtrl::SetCheck(int nItem, BOOL fCheck) {
    return SetItemState(nItem, INDEXTOSTATEIMAGEMASK(fCheck ? 2 : 1), LVIS_STATEIMAGEMASK);
}

int CListCtrl::GetNextItem(int nItem, int nFlags) const {
    QmListView* v = View(this);
    if (!v) return -1;
    // The search starts after nItem, so -1 covers the list from row 0. With both flags given, a
    // row must be selected and focused; with neither, the next row is taken.
    for (int i = std::max(nItem + 1, 0); i < v->topLevelItemCount(); ++i) {
        const UINT s = GetItemState(i, LVIS_SELECTED | LVIS_FOCUSED);
        if ((nFlags & LVNI_SELECTED) && !(s & LVIS_SELECTED)) continue;
        if ((nFlags & LVNI_FOCUSED) && !(s & LVIS_FOCUSED)) continue;
        return i;
    }
    return -1;
}

UINT CListCtrl::GetSelectedCount() const {
    QmListView* v = View(this);
    return v ? (UINT)v->selectedItems().size() : 0;
}

POSITION CListCtrl::GetFirstSelectedItemPosition() const {
    const int i = GetNextItem(-1, LVNI_SELECTED);
    // A position is the row plus 1, so that row 0 differs from the null that ends the walk. With
    // rows 0 and 3 selected, the positions are 1, 4 and then null.
    return i < 0 ? nullptr : reinterpret_cast<POSITION>((intptr_t)i + 1);
}

int CListCtrl::GetNextSelectedItem(POSITION& pos) const {
    // The following row is looked up before this one is returned, so the caller may deselect the
    // returned row and go on. A null position must not be passed: it gives -1 and starts again at
    // the first selected row.
    const int i = (int)(reinterpret_cast<intptr_t>(pos) - 1);
    const int next = GetNextItem(i, LVNI_SELECTED);
    pos = next < 0 ? nullptr : reinterpret_cast<POSITION>((intptr_t)next + 1);
    return i;
}

int CListCtrl::GetSelectionMark() const {
    QmListView* v = View(this);
    return v ? v->m_selectionMark : -1;
}

BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const {
    QmListView* v = View(this);
    QTreeWidgetItem* it = Row(this, nItem);
    if (!it || !lpRect) return FALSE;
    QRect r = v->visualItemRect(it); // viewport coordinates, column 0
    int width = 0;
    // Qt's rectangle covers column 0 only, so it is widened to all columns and its left edge set
    // from the scroll position.
    for (int c = 0; c < v->columnCount(); ++c) width += v->header()->sectionSize(c);
    r.setLeft(-v->horizontalScrollBar()->value());
    r.setWidth(std::max(width, 0));
    r.translate(v->viewport()->pos());
    // Same steps as in paint. With no indent, scrolling or frame, both image lists 16 wide and
    // column 0 of 120, the icon spans 16 to 32 and the label 34 to 120. Right and bottom are
    // exclusive, hence the 1 added to QRect's inclusive bottom.
    const int indent = it->data(0, kIndentRole).toInt() * std::max(v->smallWidth(), 1);
    const int icon0 = r.left() + indent + v->stateWidth();
    const int label0 = icon0 + (v->m_small ? v->smallWidth() + kImageGap : 0);
    const int col0End = r.left() + (v->columnCount() > 0 ? v->header()->sectionSize(0) : 0);
    switch (nCode) {
    case LVIR_ICON:
        *lpRect = RECT{icon0, r.top(), icon0 + v->smallWidth(), r.bottom() + 1};
        break;
    // A column narrower than its images gives an empty label rectangle, not one with its edges
    // swapped.
    case LVIR_LABEL:
        *lpRect = RECT{label0, r.top(), std::max(col0End, label0), r.bottom() + 1};
        break;
    case LVIR_SELECTBOUNDS:
        *lpRect = RECT{icon0, r.top(), r.left() + r.width(), r.bottom() + 1};
        break;
    default:
        *lpRect = RECT{r.left(), r.top(), r.left() + r.width(), r.bottom() + 1};
        break;
    }
    return TRUE;
}

int CListCtrl::HitTest(LVHITTESTINFO* pInfo) const {
    QmListView* v = View(this);
    if (!v || !pInfo) return -1;
    pInfo->iItem = -1;
    pInfo->iSubItem = 0;
    pInfo->flags = 0;
    RECT client;
    GetClientRect(&client);
    const POINT pt = pInfo->pt;
    // A point outside the client area may set two flags, such as above and to the left, and is
    // answered without looking for an item.
    if (pt.y < client.top) pInfo->flags |= LVHT_ABOVE;
    if (pt.y >= client.bottom) pInfo->flags |= LVHT_BELOW;
    if (pt.x < client.left) pInfo->flags |= LVHT_TOLEFT;
    if (pt.x >= client.right) pInfo->flags |= LVHT_TORIGHT;
    if (pInfo->flags) return -1;
    const QPoint vp = v->viewport()->mapFrom(v, QPoint(pt.x, pt.y));
    QTreeWidgetItem* it = v->itemAt(vp);
    if (!it) {
        pInfo->flags = LVHT_NOWHERE;
        return -1;
    }
    const int row = v->indexOfTopLevelItem(it);
    RECT bounds, icon, label;
    GetItemRect(row, &bounds, LVIR_BOUNDS);
    GetItemRect(row, &icon, LVIR_ICON);
    GetItemRect(row, &label, LVIR_LABEL);
    const int stateLeft = icon.left - v->stateWidth();
    if (pt.x >= bounds.right) {
        pInfo->flags = LVHT_NOWHERE;
        return -1;
    }
    // The parts come from GetItemRect, so hits agree with what is drawn. With the icon at 16 to 32
    // and the label from 34, x 10 hits the state image, 20 the icon and 40 the label. Points in
    // later columns count as label too, told apart by iSubItem.
    if (v->m_state && pt.x >= stateLeft && pt.x < icon.left)
        pInfo->flags = LVHT_ONITEMSTATEICON;
    else if (v->m_small && pt.x >= icon.left && pt.x < icon.right)
        pInfo->flags = LVHT_ONITEMICON;
    else if (pt.x >= label.left)
        pInfo->flags = LVHT_ONITEMLABEL;
    else
        pInfo->flags = LVHT_NOWHERE; // in the indent
    // In the indent, iItem names the row although the function returns -1, so callers that need a
    // real hit should use the return value or the flags.
    pInfo->iItem = row;
    pInfo->iSubItem = std::max(v->columnAt(vp.x()), 0);
    return (pInfo->flags & LVHT_ONITEM) ? row : -1;
}

int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const {
    LVHITTESTINFO info{};
    info.pt = pt;
    const int r = HitTest(&info);
    if (pFlags) *pFlags = info.flags;
    return r;
}

BOOL CListCtrl::EnsureVisible(int nItem, BOOL) {
    QmListView* v = View(this);
    QTreeWidgetItem* it = Row(this, nItem);
    if (!it) return FALSE;
    // Scrolls only as far as needed, and not at all when the row is already in view.
    v->scrollToItem(it);
    return TRUE;
}

int CListCtrl::GetTopIndex() const {
    QmListView* v = View(this);
    if (!v) return 0;
    QTreeWidgetItem* it = v->itemAt(QPoint(1, 1));
    // An empty list gives 0 too, so the result is not proof that a row exists.
    return it ? v->indexOfTopLevelItem(it) : 0;
}

int CListCtrl::GetCountPerPage() const {
    QmListView* v = View(this);
    if (!v) return 0;
    // All rows share one height, so the first stands for them; an empty list falls back to an
    // estimate from the font, which also keeps the divisor above 0. Only whole rows count: a
    // viewport 100 high with rows of 17 gives 5.
    int h = v->topLevelItemCount() > 0 ? v->visualItemRect(v->topLevelItem(0)).height() : 0;
    if (h <= 0) h = v->fontMetrics().height() + 4;
    return std::max(v->viewport()->height() / h, 0);
}
