// The check-tree list and the question list's uncheck guard.
#include "question_search/wizard/CheckTreeListCtrl.h"

#include <algorithm>

namespace {

const int kCheckImageWidth = 16;
// Pixels of this colour in the check bitmap are drawn transparent.
const COLORREF kCheckMask = RGB(255, 0, 0);
// Every check change is one item update of the state image and the image together.
const UINT kCheckFields = LVIF_STATE | LVIF_IMAGE;

} // namespace

BEGIN_MESSAGE_MAP(CCheckTreeListCtrl, CListCtrl)
ON_NOTIFY_REFLECT(NM_CLICK, OnClick)
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

BOOL CCheckTreeListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    if (!CListCtrl::Create(dwStyle, rect, pParentWnd, nID)) return FALSE;
    SetUpList(CCheckTreeListCtrl::kExtendedStyle);
    return TRUE;
}

BOOL CCheckTreeListCtrl::SubclassWindow(HWND hWnd) {
    CListCtrl* pControl = static_cast<CListCtrl*>(CWnd::FromHandle(hWnd));
    if (!pControl || !pControl->GetWidget()) return FALSE;
    // The control's state lives in its widget, so a temporary wrapper sets it up as well.
    pControl->SetExtendedStyle(GetOwnExtendedStyle());
    // The image list is created once and used again by later set-ups.
    if (!m_images.GetSafeHandle()) m_images.Create(IDB_CHECK_STATES, kCheckImageWidth, 0, kCheckMask);
    pControl->SetImageList(&m_images, LVSIL_SMALL);
    return CListCtrl::SubclassWindow(hWnd);
}

BOOL CCheckTreeListCtrl::SubclassDlgItem(UINT nID, CWnd* pParent) {
    CWnd* pItem = pParent ? pParent->GetDlgItem((int)nID) : nullptr;
    return pItem && SubclassWindow(pItem->m_hWnd);
}

void CCheckTreeListCtrl::SetUpList(DWORD dwExtendedStyle) {
    SetExtendedStyle(dwExtendedStyle);
    if (!m_images.GetSafeHandle()) m_images.Create(IDB_CHECK_STATES, kCheckImageWidth, 0, kCheckMask);
    SetImageList(&m_images, LVSIL_SMALL);
}

// Appends a row and its node. m_nodes[i] describes row i, which holds only while rows are added at
// the end, so a parent has to be inserted before its children. An nParent that names no row makes
// a top-level item. A child of row 0 gets depth 1, is indented by 1 and is listed in row 0's
// children.
int CCheckTreeListCtrl::InsertTreeItem(LPCTSTR lpszText, int nParent) {
    const int nItem = GetItemCount();
    Node node;
    if (nParent >= 0 && nParent < nItem && IsItem(nParent)) {
        node.parent = nParent;
        node.depth = m_nodes[(size_t)nParent].depth + 1;
    }
    LVITEM item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_STATE | LVIF_PARAM | LVIF_INDENT;
    item.iItem = nItem;
    item.pszText = const_cast<LPSTR>(lpszText ? lpszText : "");
    item.iImage = kCheckUnchecked;
    // State images count from 1, with 0 meaning none, while iImage counts from 0; hence the + 1
    // here alone.
    item.state = INDEXTOSTATEIMAGEMASK(kCheckUnchecked + 1);
    item.stateMask = LVIS_STATEIMAGEMASK;
    item.lParam = 0;
    item.iIndent = node.depth;
    const int nNew = InsertItem(&item);
    // The nodes are touched only after the row exists, so a failed insertion leaves them matching
    // the list.
    if (nNew < 0) return -1;
    if (node.parent >= 0) m_nodes[(size_t)node.parent].children.push_back(nNew);
    m_nodes.push_back(node);
    return nNew;
}

void CCheckTreeListCtrl::SetTreeCheck(int nItem, BOOL bCheck) {
    SetCheckCascade(nItem, bCheck ? kCheckChecked : kCheckUnchecked);
    SetCheck(nItem, bCheck != 0);
}

void CCheckTreeListCtrl::DeleteAllTreeItems() {
    // Nodes and rows have to be emptied together, or old nodes would describe the rows inserted
    // next.
    m_nodes.clear();
    DeleteAllItems();
}

int CCheckTreeListCtrl::GetParentItem(int nItem) const {
    return IsItem(nItem) ? m_nodes[(size_t)nItem].parent : -1;
}

int CCheckTreeListCtrl::GetChildCount(int nItem) const {
    return IsItem(nItem) ? (int)m_nodes[(size_t)nItem].children.size() : 0;
}

int CCheckTreeListCtrl::GetDescendantCount(int nItem) const {
    if (!IsItem(nItem)) return 0;
    int n = 0;
    // Each child counts itself and everything below it: two children, one of which has a child of
    // its own, give (1 + 0) + (1 + 1) = 3.
    for (int child : m_nodes[(size_t)nItem].children) n += 1 + GetDescendantCount(child);
    return n;
}

// Partial rows are in neither this count nor CountUnchecked's, so the two can add up to less than
// the number of rows.
int CCheckTreeListCtrl::CountChecked() const {
    int n = 0;
    for (int i = 0; i < GetItemCount(); ++i) n += GetCheck(i) == kCheckChecked;
    return n;
}

int CCheckTreeListCtrl::CountUnchecked() const {
    int n = 0;
    for (int i = 0; i < GetItemCount(); ++i) n += GetCheck(i) == kCheckUnchecked;
    return n;
}

void CCheckTreeListCtrl::ToggleCheck(int nItem) {
    // A partial row becomes checked, together with its whole subtree.
    SetCheckCascade(nItem, GetCheck(nItem) == kCheckChecked ? kCheckUnchecked : kCheckChecked);
}

void CCheckTreeListCtrl::SetCheckCascade(int nItem, int nState) {
    if (!IsItem(nItem)) return;
    // The item's own state must be set before UpdateAncestorState, which reads it back as one of
    // the parent's children.
    SetItemCheckState(nItem, nState);
    SetSubtreeState(nItem, nState);
    UpdateAncestorState(nItem);
}

void CCheckTreeListCtrl::SetSubtreeState(int nNode, int nState) {
    if (!IsItem(nNode)) return;
    for (int child : m_nodes[(size_t)nNode].children) {
        SetItemCheckState(child, nState);
        SetSubtreeState(child, nState);
    }
}

// Works upwards from the parent to the root, deriving each state from the direct children alone;
// that is enough because each level is settled before the next one reads it. If row 1 has children
// 3 and 4 and only 3 is checked, row 1 becomes partial, and so does its parent, whatever the
// parent's other children are.
void CCheckTreeListCtrl::UpdateAncestorState(int nNode) {
    for (int parent = GetParentItem(nNode); parent >= 0; parent = GetParentItem(parent)) {
        bool anyUnchecked = false, anyChecked = false, anyPartial = false;
        for (int child : m_nodes[(size_t)parent].children) {
            const int s = GetCheck(child);
            anyUnchecked |= s == kCheckUnchecked;
            anyChecked |= s == kCheckChecked;
            anyPartial |= s == kCheckPartial;
        }
        int state = kCheckPartial;
        if (anyChecked && !anyUnchecked && !anyPartial)
            state = kCheckChecked;
        else if (anyUnchecked && !anyChecked && !anyPartial)
            state = kCheckUnchecked;
        SetItemCheckState(parent, state);
    }
}

void CCheckTreeListCtrl::SetItemCheckState(int nItem, int nState) {
    nState = std::clamp(nState, (int)kCheckUnchecked, (int)kCheckPartial);
    LVITEM item{};
    item.mask = kCheckFields;
    item.iItem = nItem;
    // Limits the update to the state image bits, so selection and focus stay as they are.
    item.stateMask = LVIS_STATEIMAGEMASK;
    // Fails for a row that does not exist, and then nothing is written.
    if (!GetItem(&item)) return;
    item.state = INDEXTOSTATEIMAGEMASK(nState + 1);
    item.iImage = nState;
    SetItem(&item);
}

void CCheckTreeListCtrl::OnClick(NMHDR* pNMHDR, LRESULT* pResult) {
    const auto* click = reinterpret_cast<NMITEMACTIVATE*>(pNMHDR);
    RECT bounds;
    // A click beside the rows has iItem -1. Inside a row the whole bounds count, not just the
    // check image.
    if (click->iItem >= 0 && GetItemRect(click->iItem, &bounds, LVIR_BOUNDS) &&
        PtInRect(&bounds, click->ptAction))
        ToggleCheck(click->iItem);
    *pResult = 0;
}

void CCheckTreeListCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // Walking the selection while toggling works because a check change leaves the selected bits
    // alone. The base class still gets the key afterwards.
    if (nChar == VK_SPACE)
        for (int i = GetNextItem(-1, LVNI_SELECTED); i >= 0; i = GetNextItem(i, LVNI_SELECTED))
            ToggleCheck(i);
    CListCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
}

void ListCtrlForQuestion::SetUncheckGuard(UNCHECK_GUARD guard) {
    m_guard = std::move(guard);
}

void ListCtrlForQuestion::ToggleCheck(int nItem) {
    const int nState = GetCheck(nItem) == kCheckChecked ? kCheckUnchecked : kCheckChecked;
    // Only unchecking is guarded. The question comes before any change, so a refusal leaves the
    // row, its subtree and its ancestors untouched.
    if (nState == kCheckUnchecked && !CanUncheck(nItem)) return;
    SetCheckCascade(nItem, nState);
}

BOOL ListCtrlForQuestion::Guard(int nItem, int* pAsked) {
    *pAsked = 0;
    // The guard is given the row's item data, not its index. InsertTreeItem sets that data to 0,
    // so the caller has to store its own before the guard can tell rows apart. Without a guard
    // everything is allowed.
    return m_guard ? m_guard(GetItemData(nItem), pAsked) : TRUE;
}

BOOL ListCtrlForQuestion::CanUncheck(int nItem) {
    int asked = 0;
    // The item's own guard comes first: its refusal is final, and a permission for which the user
    // was asked covers the children too.
    if (!Guard(nItem, &asked)) return FALSE;
    if (asked) return TRUE;
    return CanUncheckChildren(nItem);
}

BOOL ListCtrlForQuestion::CanUncheckChildren(int nItem) {
    if (!IsItem(nItem)) return TRUE;
    // Goes through the direct children in order until one refuses or has asked. If the first
    // allows silently and the second asks and allows, the third is not consulted and the uncheck
    // goes ahead.
    for (int child : m_nodes[(size_t)nItem].children) {
        int asked = 0;
        if (!Guard(child, &asked)) return FALSE;
        if (asked) return TRUE; // the user is asked at most once per uncheck
    }
    return TRUE;
}
