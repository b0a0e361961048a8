// The zoom dialog: a percentage from 100 to 200 in an edit with an up-down control beside it.
#pragma once
#include "platform/afxwin/Dialog.h"

#define IDD_ZOOM 278
#define IDC_ZOOM_VALUE 1223
#define IDC_ZOOM_SPIN 1224

class CZoomDlg : public CDialog {
public:
    static constexpr int kMinZoom = 100;
    static constexpr int kMaxZoom = 200;

    explicit CZoomDlg(CWnd* pParent = nullptr);

    int m_nZoom = kMinZoom;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};
