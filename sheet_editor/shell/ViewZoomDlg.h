// The zoom of the view in percent, 50 to 200.
#pragma once

#include "platform/afxwin/Dialog.h"

class CViewZoomDlg : public CDialog {
    DECLARE_DYNAMIC(CViewZoomDlg)
public:
    enum { IDD = 351 };
    explicit CViewZoomDlg(CWnd* pParent = nullptr);

    UINT m_nZoom = 0;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
