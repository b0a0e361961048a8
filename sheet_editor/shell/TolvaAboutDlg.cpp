/*
 * Passes the template to CDialog without a parent window.
 */
#include "sheet_editor/shell/TolvaAboutDlg.h"

IMPLEMENT_DYNAMIC(CTolvaAboutDlg, CDialog)

CTolvaAboutDlg::CTolvaAboutDlg() : CDialog(IDD, nullptr) {}
