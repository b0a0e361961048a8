/*
 * Sets up the shared spacing dialog with line spacing's ids and caption.
 */
#include "sheet_editor/shell/LineSpacingDlg.h"

IMPLEMENT_DYNAMIC(CLineSpacingDlg, CSpacingDlg)

CLineSpacingDlg::CLineSpacingDlg(CWnd* pParent) : CSpacingDlg(IDD, 1278, 1280, u"行間", pParent) {}
