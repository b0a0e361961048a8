// The columns and rows of a new table, 1 to 99 each.
#pragma once

#include "platform/afxwin/Dialog.h"

class CTableInsertDlg : public CDialog {
    DECLARE_DYNAMIC(CTableInsertDlg)
public:
    enum { IDD = 295 };
    explicit CTableInsertDlg(CWnd* pParent = nullptr);

    UINT m_nColumns = 0;
    UINT m_nRows = 0;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
