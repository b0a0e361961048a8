// The choice of the drive that holds the data CD (dialog 802): the CD-ROM and remote drives.
#pragma once
#include "platform/afxwin/ComboBox.h"
#include "platform/afxwin/Dialog.h"

#include <vector>

class CMDlgSelCDDrive : public CDialog {
    DECLARE_DYNAMIC(CMDlgSelCDDrive)
public:
    enum { IDD = 802, IDC_DRIVE_LIST = 853 };
    explicit CMDlgSelCDDrive(CWnd* pParent = nullptr);

    CString m_strDrive; // in: the drive to show selected; out: the chosen one, empty with no drives
    CComboBox m_List;

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // The root of each entry of the list, in its order.
    std::vector<CString> m_Roots;
};
