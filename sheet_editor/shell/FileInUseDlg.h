// The question the Word and Ichitaro saves ask when the output file is in use: retry (4),
// choose another name (1311) or cancel (2).
#pragma once
#include "platform/afxwin/Dialog.h"
#include "platform/afxwin/Static.h"

class CFileInUseDlg : public CDialog {
    DECLARE_DYNAMIC(CFileInUseDlg)
public:
    enum { IDD = 460, IDC_RENAME = 1311, IDC_INFO_ICON = 1312 };
    enum { RESULT_RETRY = 4, RESULT_RENAME = 1311 };
    explicit CFileInUseDlg(CWnd* pParent = nullptr);

    CString m_strCaption; // the window's caption, set before the dialog runs
    CStatic m_Icon;

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnRetry();
    afx_msg void OnRename();
    DECLARE_MESSAGE_MAP()
};
