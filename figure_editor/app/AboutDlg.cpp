/*
 * Defines the run-time class data that the dialog's DECLARE_DYNAMIC only declares.
 */
#include "figure_editor/app/AboutDlg.h"

IMPLEMENT_DYNAMIC(CAboutDlg, CDialog)
