/*
 * Asks for the row and column counts of a matrix, each typed or stepped with a spin control and
 * checked against 1 to kMaxSize.
 */
#include "figure_editor/dialogs/MatrixDlg.h"

#include "platform/afxwin/DataExchange.h"

IMPLEMENT_DYNAMIC(CMatrixDlg, CDialog)

CMatrixDlg::CMatrixDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CMatrixDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, 3003, m_spinRows);
    DDX_Control(pDX, 3004, m_spinColumns);
    DDX_Text(pDX, 3001, m_nRows);
    DDV_MinMaxUInt(pDX, m_nRows, 1, kMaxSize);
    DDX_Text(pDX, 3002, m_nColumns);
    DDV_MinMaxUInt(pDX, m_nColumns, 1, kMaxSize);
}

BOOL CMatrixDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The base call must come first, because its exchange attaches the spin members to their
    // controls.
    m_spinRows.SetRange32(1, kMaxSize);
    m_spinColumns.SetRange32(1, kMaxSize);
    return TRUE;
}
