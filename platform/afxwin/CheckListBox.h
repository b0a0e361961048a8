// The check-list box: an owner-drawn list of strings with fixed item height and a check box
// before each item, toggled by a click on the box or by the space bar on the focused item. A
// toggle by the user tells the parent CLBN_CHKCHANGE.
#pragma once
#include "platform/afxwin/ListBox.h"

#define CLBN_CHKCHANGE 40
#define ON_CLBN_CHKCHANGE(id, memberFxn) ON_CONTROL(CLBN_CHKCHANGE, id, memberFxn)

class CCheckListBox : public CListBox {
    DECLARE_DYNAMIC(CCheckListBox)
public:
    // The style gains LBS_OWNERDRAWFIXED and LBS_HASSTRINGS.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // 0 unchecked, 1 checked; LB_ERR for no such item.
    int GetCheck(int nIndex) const;
    void SetCheck(int nIndex, int nCheck);
    // The box's side and the gap before the text, in pixels.
    int GetCheckBoxWidth() const;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

private:
    // A person's toggle: the check flips and the parent hears of it.
    void Toggle(int nIndex);
    friend class QmCheckListFilter;
};
