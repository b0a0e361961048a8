/*
 * Sets up the shared spacing dialog with its own template, control ids and text.
 */
#include "sheet_editor/shell/CharSpacingDlg.h"

IMPLEMENT_DYNAMIC(CCharSpacingDlg, CSpacingDlg)

CCharSpacingDlg::CCharSpacingDlg(CWnd* pParent) : CSpacingDlg(IDD, 1025, 1026, u"文字間", pParent) {}
