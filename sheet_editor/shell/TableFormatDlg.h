// The frame of a table: lines on or off and their width in points (".5" steps).
#pragma once

#include "platform/afxwin/Dialog.h"

class CTableFormatDlg : public CDialog {
    DECLARE_DYNAMIC(CTableFormatDlg)
public:
    enum { IDD = 323 };
    explicit CTableFormatDlg(CWnd* pParent = nullptr);

    BOOL m_bFrame = FALSE;
    int m_nWidth = 0; // 0.01 mm
    CString m_strWidth;

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
