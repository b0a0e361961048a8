/*
 * Tells the user which CD goes into which drive and lets the drive be changed without leaving the
 * prompt. The caller sets m_strDrive and m_strTitle before DoModal, and can read the drive finally
 * chosen from m_strDrive afterwards.
 */
#include "question_search/data/MDlgInsertCD.h"

#include "platform/afxwin/AnsiText.h"
#include "platform/afxwin/DataExchange.h"
#include "question_search/data/MDlgSelCDDrive.h"

IMPLEMENT_DYNAMIC(CMDlgInsertCD, CDialog)

BEGIN_MESSAGE_MAP(CMDlgInsertCD, CDialog)
ON_BN_CLICKED(IDC_CHANGE_DRIVE, OnChangeDrive)
END_MESSAGE_MAP()

CString DrivePathText(const CString& strPath) {
    return AnsiFromQString(QString::fromLocal8Bit(strPath.GetString(), strPath.GetLength()));
}

CMDlgInsertCD::CMDlgInsertCD(CWnd* pParent) : CDialog(IDD, pParent) {}

void CMDlgInsertCD::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_MESSAGE, m_strMessage);
}

void CMDlgInsertCD::BuildMessage() {
    m_strMessage = CString(u"ドライブ ") + DrivePathText(m_strDrive) + CString(u" に\n\n「") + m_strTitle +
                   CString(u"」\n\nをセットしてください。");
}

BOOL CMDlgInsertCD::OnInitDialog() {
    // The text has to be ready before the base call, whose data exchange copies it into the
    // control.
    BuildMessage();
    return CDialog::OnInitDialog();
}

void CMDlgInsertCD::OnChangeDrive() {
    CMDlgSelCDDrive dlg(this);
    dlg.m_strDrive = m_strDrive;
    if (dlg.DoModal() != IDOK) return;
    m_strDrive = dlg.m_strDrive;
    BuildMessage();
    UpdateData(FALSE);
}
