// The rows and columns of a matrix template inserted into a formula label, 1 to 99 each.
#pragma once
#include "figure_editor/dialogs/SpinCtrl.h"
#include "platform/afxwin/Dialog.h"

class CMatrixDlg : public CDialog {
    DECLARE_DYNAMIC(CMatrixDlg)
public:
    enum { IDD = 501 };
    static constexpr UINT kMaxSize = 99;
    explicit CMatrixDlg(CWnd* pParent = nullptr);

    // Set by the caller before the run, read after OK.
    UINT m_nRows = 0;
    UINT m_nColumns = 0;
    CSpinCtrl m_spinRows;
    CSpinCtrl m_spinColumns;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
