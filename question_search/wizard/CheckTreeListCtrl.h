// A report list that behaves as a tree of check boxes: items are indented by their depth,
// checking an item checks its descendants, and an ancestor shows checked, unchecked or partly
// checked as its children are. Items are only appended and addressed by index, so the owner
// fills the list parent first and rebuilds it whole when the items change.
//
// A check state is kept twice, always together: as the item's image (0 unchecked, 1 checked,
// 2 partly checked, from bitmap 20101) and as its state image index one above, which GetCheck
// reads back. So every check change reaches the owner as an item change that includes the image.
#pragma once
#include "platform/afxwin/Icon.h"
#include "platform/afxwin/ListCtrl.h"

#include <functional>
#include <vector>

enum { kCheckUnchecked = 0, kCheckChecked = 1, kCheckPartial = 2 };
enum { IDB_CHECK_STATES = 20101 };

class CCheckTreeListCtrl : public CListCtrl {
public:
    enum : DWORD { kExtendedStyle = LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP };

    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    virtual int InsertTreeItem(LPCTSTR lpszText, int nParent);
    virtual void SetTreeCheck(int nItem, BOOL bCheck);
    virtual void DeleteAllTreeItems();
    virtual int GetParentItem(int nItem) const;
    virtual int GetChildCount(int nItem) const;
    virtual int GetDescendantCount(int nItem) const;
    virtual int CountChecked() const;
    virtual int CountUnchecked() const;
    virtual void ToggleCheck(int nItem);
    virtual void SetCheckCascade(int nItem, int nState);
    virtual void SetSubtreeState(int nNode, int nState);
    virtual void UpdateAncestorState(int nNode);
    virtual void SetItemCheckState(int nItem, int nState);

    // Takes over a template's control: the class's own extended style and the image list, then
    // the class library's subclassing.
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    // The extended style this class sets when it takes over a template's control.
    virtual DWORD GetOwnExtendedStyle() const { return kExtendedStyle; }

protected:
    struct Node {
        int parent = -1;
        std::vector<int> children;
        int depth = 0;
    };

    // The extended style and the small image list (made from the bitmap unless one is held).
    void SetUpList(DWORD dwExtendedStyle);
    bool IsItem(int nItem) const { return nItem >= 0 && nItem < (int)m_nodes.size(); }

    afx_msg void OnClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()

    std::vector<Node> m_nodes;
    CImageList m_images;
};

// The question list: unchecking asks the owner's guard first. The guard gets an item's data and
// sets *pAsked to 1 when it asked the user; it answers nonzero when the item may be unchecked.
typedef std::function<BOOL(DWORD_PTR itemData, int* pAsked)> UNCHECK_GUARD;

class ListCtrlForQuestion : public CCheckTreeListCtrl {
public:
    enum : DWORD { kExtendedStyle = LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP };

    void ToggleCheck(int nItem) override;
    virtual void SetUncheckGuard(UNCHECK_GUARD guard);
    virtual BOOL CanUncheck(int nItem);
    virtual BOOL CanUncheckChildren(int nItem);
    DWORD GetOwnExtendedStyle() const override { return kExtendedStyle; }

private:
    // Asks the guard about one item; no guard permits without asking.
    BOOL Guard(int nItem, int* pAsked);

    UNCHECK_GUARD m_guard;
};
