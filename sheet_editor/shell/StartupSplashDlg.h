// The picture shown from program start until the main window is up.
#pragma once
#include "platform/afxwin/Dialog.h"
#include "platform/afxwin/Static.h"

class CStartupSplashDlg : public CDialog {
    DECLARE_DYNAMIC(CStartupSplashDlg)
public:
    enum { IDD = 142, IDC_PICTURE = 1271 };
    CStartupSplashDlg();

    // Makes the modeless splash; the caller destroys it once the main window shows.
    BOOL Create(CWnd* pParent);

    CStatic m_Picture;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
