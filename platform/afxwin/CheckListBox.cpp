/*
 * Adds a check box to each row of an owner-drawn list. The check state lives in the list item
 * under kCheckRole, and GetCheck and SetCheck are the way to it. Create puts an event filter on
 * the list and its viewport; a click on a box or the space bar goes from there to Toggle, which
 * flips the state and tells the parent. DrawItem paints box and text from the same state, and
 * GetCheckBoxWidth gives both painting and click test the width of the box column.
 */
#include "platform/afxwin/CheckListBox.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/afxwin/ControlWidgets.h"
#include "platform/gdi/DC.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CCheckListBox, CListBox)

namespace {

// Held as item data, the state moves with its item when rows are inserted or removed.
const int kCheckRole = Qt::UserRole + 1;
const int kBoxSide = 13;
const int kBoxMargin = 2;

QmList* List(const CWnd* w) {
    return QmWidgetOf<QmList>(w);
}

} // namespace

// Clicks on a box and the space bar reach the list before Qt's own handling, which then still
// moves the selection as for any list.
class QmCheckListFilter : public QObject {
public:
    // Keeps the handle and not the object: each event looks the list box up again, and once it is
    // gone events simply pass through. The parent, the list widget, owns the filter.
    QmCheckListFilter(QObject* parent, HWND hWnd) : QObject(parent), m_hWnd(hWnd) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* box = static_cast<CCheckListBox*>(CWnd::FromHandlePermanent(m_hWnd));
        QmList* l = box ? List(box) : nullptr;
        if (!l || !l->isEnabled()) return false;
        // Mouse events arrive at the viewport but key events at the list itself, hence the two
        // installations in Create and the two tests of o.
        if (e->type() == QEvent::MouseButtonPress && o == l->viewport()) {
            auto* m = static_cast<QMouseEvent*>(e);
            const QPoint pos = m->position().toPoint();
            QListWidgetItem* it = l->itemAt(pos);
            if (m->button() == Qt::LeftButton && it) {
                const QRect r = l->visualItemRect(it);
                // The column is 13 + 2 * 2 = 17 pixels wide, so offsets 0 to 16 from the row's
                // left edge toggle.
                if (pos.x() - r.left() < box->GetCheckBoxWidth()) box->Toggle(l->row(it));
            }
        } else if (e->type() == QEvent::KeyPress && o == l) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Space && !k->isAutoRepeat()) {
                if (l->currentRow() >= 0) box->Toggle(l->currentRow());
                // The space bar is used up here, while a mouse press goes on to Qt and also
                // selects the row.
                return true;
            }
        }
        return false;
    }

private:
    HWND m_hWnd;
};

BOOL CCheckListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    // Fixed owner drawing rules out the variable kind, so that bit is removed first. The list must
    // keep strings because DrawItem fetches its text with GetText.
    dwStyle = (dwStyle & ~LBS_OWNERDRAWVARIABLE) | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;
    if (!CListBox::Create(dwStyle, rect, pParentWnd, nID)) return FALSE;
    if (QmList* l = List(this)) {
        auto* filter = new QmCheckListFilter(l, m_hWnd);
        l->installEventFilter(filter);
        l->viewport()->installEventFilter(filter);
    }
    return TRUE;
}

int CCheckListBox::GetCheck(int nIndex) const {
    QmList* l = List(this);
    if (!l || nIndex < 0 || nIndex >= l->count()) return LB_ERR;
    // An item whose state was never set holds no data, which reads as 0, unchecked.
    return l->item(nIndex)->data(kCheckRole).toInt();
}

void CCheckListBox::SetCheck(int nIndex, int nCheck) {
    QmList* l = List(this);
    if (!l || nIndex < 0 || nIndex >= l->count()) return;
    // Any nonzero value is stored as 1, so GetCheck gives 0, 1 or LB_ERR. No notification is sent
    // from here; only Toggle sends one.
    l->item(nIndex)->setData(kCheckRole, nCheck ? 1 : 0);
    l->viewport()->update(l->visualItemRect(l->item(nIndex)));
}

int CCheckListBox::GetCheckBoxWidth() const {
    return kBoxSide + 2 * kBoxMargin;
}

void CCheckListBox::Toggle(int nIndex) {
    const int check = GetCheck(nIndex);
    // LB_ERR is nonzero, so without this test a bad index would still notify the parent.
    if (check == LB_ERR) return;
    SetCheck(nIndex, !check);
    // Sent after the change, so that the parent's handler reads the new state.
    if (QWidget* w = GetWidget()) CWndBridge::NotifyParent(w, CLBN_CHKCHANGE);
}

void CCheckListBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
    if (!lpMeasureItemStruct) return;
    // The font's line and a pixel above and below it, never lower than the box.
    CClientDC dc(this);
    CFont* old = dc.SelectObject(GetFont());
    TEXTMETRICA tm{};
    dc.GetTextMetrics(&tm);
    dc.SelectObject(old);
    // A text height of 12 gives max(14, 15) = 15, one of 16 gives 18.
    lpMeasureItemStruct->itemHeight = (UINT)std::max<LONG>(tm.tmHeight + 2, kBoxSide + 2);
}

void CCheckListBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (!lpDrawItemStruct || (int)lpDrawItemStruct->itemID < 0) return;
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    const CRect rc(lpDrawItemStruct->rcItem);
    const bool selected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    const bool disabled = (lpDrawItemStruct->itemState & ODS_DISABLED) != 0;
    const int idx = (int)lpDrawItemStruct->itemID;

    // The box, on the window colour whatever the selection.
    const int side = kBoxSide;
    // Centred in the row: with a height of 18 the box starts (18 - 13) / 2 = 2 pixels down.
    const CRect box(rc.left + kBoxMargin, rc.top + (rc.Height() - side) / 2, rc.left + kBoxMargin + side,
                    rc.top + (rc.Height() - side) / 2 + side);
    pDC->FillSolidRect(CRect(rc.left, rc.top, rc.left + GetCheckBoxWidth(), rc.bottom),
                       GetSysColor(COLOR_WINDOW));
    CPen frame(PS_SOLID, 1, disabled ? GetSysColor(COLOR_GRAYTEXT) : RGB(0, 0, 0));
    CPen* oldPen = pDC->SelectObject(&frame);
    CBrush* oldBrush = (CBrush*)pDC->SelectStockObject(WHITE_BRUSH);
    pDC->Rectangle(box);
    if (GetCheck(idx) == 1) {
        // A tick of three strokes, as the class library's box shows it.
        CPen tick(PS_SOLID, 1, disabled ? GetSysColor(COLOR_GRAYTEXT) : RGB(0, 0, 0));
        pDC->SelectObject(&tick);
        // The same stroke is drawn three times, each a pixel lower, which makes the tick three
        // pixels thick.
        for (int k = 0; k < 3; ++k) {
            pDC->MoveTo(box.left + 3, box.top + 5 + k);
            pDC->LineTo(box.left + 5, box.top + 7 + k);
            pDC->LineTo(box.left + 10, box.top + 2 + k);
        }
        // tick is destroyed at the end of this block and must not still be selected then.
        pDC->SelectObject(&frame);
    }
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);

    // The text on the selection colours.
    const CRect text(rc.left + GetCheckBoxWidth(), rc.top, rc.right, rc.bottom);
    pDC->FillSolidRect(text, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    CString s;
    GetText(idx, s);
    CFont* oldFont = pDC->SelectObject(GetFont());
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    // Disabled goes before selected, so a disabled row has grey text even on the highlight.
    const COLORREF oldColor = pDC->SetTextColor(GetSysColor(disabled   ? COLOR_GRAYTEXT
                                                            : selected ? COLOR_HIGHLIGHTTEXT
                                                                       : COLOR_WINDOWTEXT));
    TEXTMETRICA tm{};
    pDC->GetTextMetrics(&tm);
    pDC->TextOut(text.left + 1, rc.top + (rc.Height() - tm.tmHeight) / 2, s, s.GetLength());
    pDC->SetTextColor(oldColor);
    pDC->SetBkMode(oldMode);
    pDC->SelectObject(oldFont);
    // Drawn last, since the fill of the text area would cover it; it leaves out the box column.
    if (lpDrawItemStruct->itemState & ODS_FOCUS) pDC->DrawFocusRect(text);
}
