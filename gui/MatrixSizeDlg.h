// The rows and columns of a new matrix, 1 to 99 each.
#pragma once

#include "platform/afxwin/Dialog.h"

class CMatrixSizeDlg : public CDialog {
    DECLARE_DYNAMIC(CMatrixSizeDlg)
public:
    enum { IDD = 294 };
    explicit CMatrixSizeDlg(CWnd* pParent = nullptr);

    UINT m_nRows = 0;
    UINT m_nColumns = 0;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// Sets the range of a spin of a dialog.
void SetSpinRange(CWnd* pDialog, UINT nID, int nLower, int nUpper);
