// Property sheets: pages of dialog templates under tabs, with OK and Cancel only. A page's
// window is made the first time it is shown; OK validates every page that was made (the
// sheet stays open on the first that refuses) and then tells each of them OnOK.
#pragma once
#include "platform/afxwin/Dialog.h"

#include <vector>

#define PSP_DEFAULT 0x0000
#define PSP_USETITLE 0x0008
#define PSP_HASHELP 0x0020
#define PSH_DEFAULT 0x0000
#define PSH_PROPTITLE 0x0001
#define PSH_NOAPPLYNOW 0x0080
#define PSH_HASHELP 0x0200
#define PSBTN_OK 1
#define PSBTN_CANCEL 5

struct PROPSHEETPAGE {
    DWORD dwSize;
    DWORD dwFlags;
    LPCSTR pszTitle;
};
struct PROPSHEETHEADER {
    DWORD dwSize;
    DWORD dwFlags;
    LPCSTR pszCaption;
    UINT nStartPage;
};

class CPropertySheet;
class QTabWidget;

class CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)
public:
    explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);

    // The page becomes the visible one; FALSE keeps the previous one.
    virtual BOOL OnSetActive();
    // The page is left or OK is pressed: FALSE keeps the sheet on it. Validates the data.
    virtual BOOL OnKillActive();
    void OnOK() override;
    void OnCancel() override;
    virtual BOOL OnQueryCancel();
    void SetModified(BOOL bChanged = TRUE) { m_bModified = bChanged; }
    CString GetCaption() const;
    CPropertySheet* GetSheet() const { return m_pSheet; }

    PROPSHEETPAGE m_psp{sizeof(PROPSHEETPAGE), PSP_DEFAULT, nullptr};

protected:
    friend class CPropertySheet;
    CPropertySheet* m_pSheet = nullptr;
    UINT m_nIDCaption;
    BOOL m_bModified = FALSE;
};

class CPropertySheet : public CModalWnd {
    DECLARE_DYNAMIC(CPropertySheet)
public:
    CPropertySheet();
    explicit CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    explicit CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CPropertySheet() override;

    void AddPage(CPropertyPage* pPage);
    void RemovePage(CPropertyPage* pPage);
    void RemovePage(int nPage);
    int GetPageCount() const { return (int)m_pages.size(); }
    CPropertyPage* GetPage(int nPage) const;
    int GetPageIndex(CPropertyPage* pPage) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const { return m_nActive; }
    BOOL SetActivePage(int nPage);
    BOOL SetActivePage(CPropertyPage* pPage) { return SetActivePage(GetPageIndex(pPage)); }
    void SetTitle(LPCTSTR lpszText, UINT nStyle = 0);
    BOOL PressButton(int nButton);
    void EndDialog(int nEndID);

    virtual INT_PTR DoModal();
    virtual BOOL OnInitDialog();
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // CModalWindow
    BOOL BeginModal(CWnd* pOwner) override;
    void FinishModal() override;
    void EndModal(INT_PTR nResult) override { EndDialog((int)nResult); }
    UINT GetModalTemplateId() const override { return 0; }

    PROPSHEETHEADER m_psh{sizeof(PROPSHEETHEADER), PSH_DEFAULT, nullptr, 0};

protected:
    afx_msg void OnOK();
    afx_msg void OnCancel();
    afx_msg void OnClose();
    QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* parent) override;
    // Makes the window of a page the first time it is needed.
    BOOL EnsurePage(int nPage);
    void ShowPage(int nPage);
    void OnTabChanged(int nNow);

    std::vector<CPropertyPage*> m_pages;
    CString m_strCaption;
    CWnd* m_pParentWnd = nullptr;
    int m_nActive = 0;
    QTabWidget* m_pTabs = nullptr;
    DECLARE_MESSAGE_MAP()
};
