// The figure editor's about box.
#pragma once
#include "platform/afxwin/Dialog.h"

class CAboutDlg : public CDialog {
    DECLARE_DYNAMIC(CAboutDlg)
public:
    enum { IDD = 100 };
    CAboutDlg() : CDialog(IDD) {}
};
