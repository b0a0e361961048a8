// The file-in-use dialog (809): retry, another name, or cancel.
#pragma once
#include "platform/afxwin/Dialog.h"

class QmpConvDlgFileOpened : public CDialog {
    DECLARE_DYNAMIC(QmpConvDlgFileOpened)
public:
    enum { IDD = 809, IDC_ICON = 880, IDC_RETRY = 881, IDC_RENAME = 882, IDC_CANCEL_BUTTON = 883 };
    // The results of DoModal.
    enum { kRetry = 0, kRename = 1, kCancel = 2 };

    explicit QmpConvDlgFileOpened(CWnd* pParent = nullptr) : CDialog(IDD, pParent) {}

protected:
    BOOL OnInitDialog() override;
    // Enter is the default button's, retry.
    void OnOK() override { OnRetry(); }
    // Esc and the close box cancel.
    void OnCancel() override { EndDialog(kCancel); }
    afx_msg void OnRetry() { EndDialog(kRetry); }
    afx_msg void OnRename() { EndDialog(kRename); }
    afx_msg void OnCancelButton() { EndDialog(kCancel); }
    DECLARE_MESSAGE_MAP()
};
