// The search wizard's child windows: every page and bar is a modeless child dialog of the main
// dialog, placed in pixels from the main dialog's client size and laid out again whenever that
// size changes. Enter and Esc inside one close nothing.
#pragma once
#include "platform/afxwin/Dialog.h"

class CChildDlgBase : public CDialog {
    DECLARE_DYNAMIC(CChildDlgBase)
public:
    CChildDlgBase(UINT nIDTemplate, CWnd* pParent);

    // The modeless window from the template, a child of the parent.
    virtual BOOL CreatePage();
    // Moves the window to its placement when that is not current.
    virtual void Reposition();
    virtual void InvalidatePlacement() { m_nPlacementCurrent = 0; }
    virtual int IsPlacementCurrent() const { return m_nPlacementCurrent; }
    virtual void GetInitialRect(RECT* pRect) = 0;
    // In the parent's client coordinates, from the parent's client size.
    virtual void GetPlacementRect(RECT* pRect) = 0;
    virtual void GetParentClientRect(RECT* pRect);
    virtual void SetPlacementCurrent() { m_nPlacementCurrent = 1; }
    // Moves and sizes the controls after the window's size changed.
    virtual void LayoutControls() = 0;
    // Moves the right and bottom edges of a control; nothing for id 0 or a missing control.
    virtual void GrowControl(int nID, int dx, int dy);
    virtual void MoveControl(int nID, int dx, int dy);
    // The control's rectangle in this window's client coordinates.
    virtual BOOL GetControlRect(int nID, RECT* pRect);
    // A report-view column of a list view made dx wider.
    virtual void WidenListColumn(CWnd* pList, int dx, int nColumn);
    // The string that captions this window's message boxes.
    virtual UINT GetMessageCaptionId() = 0;

    CWnd* GetParentWnd() const { return m_pParentWnd; }

protected:
    BOOL OnInitDialog() override;
    // Enter and Esc close nothing.
    void OnOK() override {}
    void OnCancel() override {}
    // The object goes with its window.
    void PostNcDestroy() override { delete this; }
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

    int m_nPlacementCurrent = 0;
};

// The place of every wizard child in the main dialog's client area of width W and height H.
enum { kNaviBarWidth = 180, kButtonBarHeight = 80 };
CRect WizardPageRect(const CRect& client);
CRect WizardNaviRect(const CRect& client);
CRect WizardBottomRect(const CRect& client);

// One object of a page or bar class per search run: made with its parent on the first request,
// forgotten when it deletes itself with its window.
template <class T> class CWizardSingleton {
public:
    static T* GetInstance(CWnd* pParent) {
        if (!s_pInstance) s_pInstance = new T(pParent);
        return s_pInstance;
    }
    static T* PeekInstance() { return s_pInstance; }

protected:
    ~CWizardSingleton() {
        if (s_pInstance == static_cast<T*>(this)) s_pInstance = nullptr;
    }

private:
    static inline T* s_pInstance = nullptr;
};
