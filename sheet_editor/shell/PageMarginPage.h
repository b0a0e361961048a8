// The second page of the page setup: the four margins in millimetres, 0 to 100 each.
#pragma once

#include "platform/afxwin/PropertySheet.h"

class CPageMarginPage : public CPropertyPage {
    DECLARE_DYNAMIC(CPageMarginPage)
public:
    enum { IDD = 298 };
    CPageMarginPage();

    UINT m_nTop = 0;
    UINT m_nBottom = 0;
    UINT m_nLeft = 0;
    UINT m_nRight = 0;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnPrint();
    afx_msg void OnPrintPreview();
    DECLARE_MESSAGE_MAP()

private:
    void EndSheet(int nResult);
};
