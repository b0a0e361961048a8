// The window shown while a sheet goes to a word processor: a message and a bar that the export
// moves item by item. Modeless; Enter and Escape do not close it.
#pragma once

#include "platform/afxwin/CommonControls.h"
#include "platform/afxwin/Dialog.h"
#include "platform/afxwin/Static.h"

class CConvertProgressDlg : public CDialog {
    DECLARE_DYNAMIC(CConvertProgressDlg)
public:
    enum { IDD = 458 };
    // Creates the window at once.
    explicit CConvertProgressDlg(CWnd* pParent);
    ~CConvertProgressDlg() override;

    CStatic m_Message;
    CProgressCtrl m_Progress;

    // Sets the message and shows it at once, while the caller stays busy.
    void SetMessage(LPCTSTR lpszText);
    // The bar's range and position, shown at once.
    void SetRange(int nLower, int nUpper);
    void SetPos(int nPos);

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
