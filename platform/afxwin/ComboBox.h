// Combo boxes (plain, editable, owner-drawn) and the extended combo box with images.
#pragma once
#include "platform/afxwin/Wnd.h"

class CImageList;
class CEdit;

// The list methods are not virtual, while the owner-draw group further down is. A derived class
// can therefore override drawing, measuring and comparing, but redefining a list method merely
// hides it for callers that hold the derived type.
class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetCount() const;
    int GetCurSel() const;
    // -1 clears the selection (and the edit field).
    int SetCurSel(int nSelect);
    int AddString(LPCTSTR lpszString);
    int InsertString(int nIndex, LPCTSTR lpszString);
    int DeleteString(UINT nIndex);
    void ResetContent();
    // No buffer size is passed, so the caller must provide room for the whole text and its
    // terminator. GetLBTextLen is the way to size it; the CString overload avoids the question.
    int GetLBText(int nIndex, LPTSTR lpszText) const;
    void GetLBText(int nIndex, CString& rString) const;
    int GetLBTextLen(int nIndex) const;
    // From the item after nStartAfter (-1: the first), wrapping round; ASCII case ignored.
    int FindString(int nStartAfter, LPCTSTR lpszString) const;
    int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const;
    int SelectString(int nStartAfter, LPCTSTR lpszString);
    DWORD_PTR GetItemData(int nIndex) const;
    int SetItemData(int nIndex, DWORD_PTR dwItemData);
    // The pointer and the number share one slot per item: storing one replaces the other. The
    // result is a plain cast, so an error number from GetItemData also comes back looking like a
    // pointer.
    void* GetItemDataPtr(int nIndex) const { return (void*)GetItemData(nIndex); }
    int SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, (DWORD_PTR)pData); }
    BOOL LimitText(int nMaxChars);
    DWORD GetEditSel() const;
    BOOL SetEditSel(int nStartChar, int nEndChar);
    void ShowDropDown(BOOL bShowIt = TRUE);
    BOOL GetDroppedState() const;
    void GetDroppedControlRect(LPRECT lprect) const;
    int SetDroppedWidth(UINT nWidth);
    int GetDroppedWidth() const;
    int SetItemHeight(int nIndex, UINT cyItemHeight);
    int GetItemHeight(int nIndex) const;
    int GetTopIndex() const;
    int SetTopIndex(int nIndex);

    // Owner-drawn combo boxes.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    virtual int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct);
    virtual void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

#define CBEIF_TEXT 0x00000001
#define CBEIF_IMAGE 0x00000002
#define CBEIF_SELECTEDIMAGE 0x00000004
#define CBEIF_OVERLAY 0x00000008
#define CBEIF_INDENT 0x00000010
#define CBEIF_LPARAM 0x00000020

// The CBEIF_ bits in mask say which of the other fields take part in a call.
struct COMBOBOXEXITEM {
    UINT mask;
    INT_PTR iItem; // -1 appends
    LPSTR pszText;
    int cchTextMax;
    int iImage;
    int iSelectedImage;
    int iOverlay;
    int iIndent;
    LPARAM lParam;
};
typedef COMBOBOXEXITEM* PCOMBOBOXEXITEM;

// The forwarding methods here hide the base methods of the same name and do not override them.
// Through a CComboBox pointer or reference, the base versions run instead and the forwarding is
// bypassed.
class CComboBoxEx : public CComboBox {
    DECLARE_DYNAMIC(CComboBoxEx)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    int InsertItem(const COMBOBOXEXITEM* pCBItem);
    // Hides the virtual DeleteItem of the base for calls on this type, without overriding it.
    int DeleteItem(int iIndex);
    BOOL GetItem(COMBOBOXEXITEM* pCBItem);
    BOOL SetItem(const COMBOBOXEXITEM* pCBItem);
    CImageList* SetImageList(CImageList* pImageList);
    CImageList* GetImageList() const;
    // The combo box inside.
    CComboBox* GetComboBoxCtrl() const;
    CEdit* GetEditCtrl() const;

    // The list operations act on the inner combo box.
    int GetCount() const { return GetComboBoxCtrl()->GetCount(); }
    // The forwarders use the result of GetComboBoxCtrl without a null test, so the inner combo box
    // must exist before they are called.
    int GetCurSel() const { return GetComboBoxCtrl()->GetCurSel(); }
    int SetCurSel(int nSelect) { return GetComboBoxCtrl()->SetCurSel(nSelect); }
    DWORD_PTR GetItemData(int nIndex) const { return GetComboBoxCtrl()->GetItemData(nIndex); }
    int SetItemData(int nIndex, DWORD_PTR d) { return GetComboBoxCtrl()->SetItemData(nIndex, d); }
    // This name hides both base overloads; the buffer version has to be called on GetComboBoxCtrl.
    void GetLBText(int nIndex, CString& rString) const { GetComboBoxCtrl()->GetLBText(nIndex, rString); }
    void ResetContent() { GetComboBoxCtrl()->ResetContent(); }
    BOOL GetDroppedState() const { return GetComboBoxCtrl()->GetDroppedState(); }
};
