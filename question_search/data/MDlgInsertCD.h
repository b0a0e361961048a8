// The prompt for the data CD (dialog 801): which CD to put into which drive, with a way to
// choose another drive (dialog 802).
#pragma once
#include "platform/afxwin/Dialog.h"

class CMDlgInsertCD : public CDialog {
    DECLARE_DYNAMIC(CMDlgInsertCD)
public:
    enum { IDD = 801, IDC_CHANGE_DRIVE = 851, IDC_MESSAGE = 852 };
    explicit CMDlgInsertCD(CWnd* pParent = nullptr);

    CString m_strDrive; // the drive root, such as /media/cdrom/
    CString m_strTitle; // the CD's title
    CString m_strMessage;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // The message for the drive and title as they stand now.
    void BuildMessage();
    afx_msg void OnChangeDrive();
    DECLARE_MESSAGE_MAP()
};

// A file-system path as window text.
CString DrivePathText(const CString& strPath);
