// The about box.
#pragma once
#include "platform/afxwin/Dialog.h"

// Relies on CDialog's default OK and Cancel handling to close.
class CTolvaAboutDlg : public CDialog {
    DECLARE_DYNAMIC(CTolvaAboutDlg)
public:
    enum { IDD = 100 };
    CTolvaAboutDlg();
};
