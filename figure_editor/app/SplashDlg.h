// The figure editor's start-up picture: a modeless window that is bitmap 179 and nothing else.
#pragma once
#include "platform/afxwin/Dialog.h"
#include "platform/afxwin/Static.h"

class CSplashDlg : public CDialog {
    DECLARE_DYNAMIC(CSplashDlg)
public:
    enum { IDD = 178, IDC_PICTURE = 1160 };
    CSplashDlg();

    // Makes the modeless window; it lives until the object is destroyed.
    BOOL Create(CWnd* pParent = nullptr);
    // Takes the picture's size, keeping the top-left corner; without a readable bitmap the
    // window keeps its size.
    BOOL OnInitDialog() override;

    CStatic m_Picture;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
