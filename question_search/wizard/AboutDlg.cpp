/*
 * Fills the version box from two sources: version and legal notice come from the path manager,
 * product, subject and link from string resources. OnInitDialog composes the texts in members, and
 * DoDataExchange carries them to the controls whose ids the derived class names.
 */
#include "question_search/wizard/AboutDlg.h"

#include "platform/afxwin/DataExchange.h"
#include "platform/afxwin/Resources.h"
#include "question_search/data/PathManager.h"

#include <cstdio>

IMPLEMENT_DYNAMIC(CAboutDlgBase, CDialog)
IMPLEMENT_DYNAMIC(CAboutDlg, CAboutDlgBase)

void CAboutDlgBase::LoadVersionTexts() {
    CPathManager* pPaths = CPathManager::GetInstance();
    m_strVersion = pPaths->GetFileVersion();
    m_strLegalNoticeString = pPaths->GetLegalNotice();
}

CString CAboutDlgBase::FormatVersion(const CString& strVersion) {
    int n[4] = {0, 0, 0, 0};
    // At least two numbers separated by a comma are needed: "2, 5" gives "2.05", while "2" or
    // "2.10" gives an empty string.
    if (std::sscanf(strVersion.GetString(), "%d, %d, %d, %d", &n[0], &n[1], &n[2], &n[3]) < 2) return CString();
    CString text;
    text.Format("%d.%02d", n[0], n[1]);
    return text;
}

BOOL CAboutDlgBase::OnInitDialog() {
    LoadVersionTexts();
    // Both texts must be ready before CDialog::OnInitDialog, because that call runs the data
    // exchange that writes them to the controls.
    m_strProduct = GetProductName() + "  " + GetSubjectName() + "   Ver. " + FormatVersion(GetVersionString());
    m_strLegalNotice = GetLegalNoticeString();
    CDialog::OnInitDialog();
    if (m_Link.SubclassLink(GetLinkControlId(), this)) m_Link.SetLink(GetLinkTarget());
    return TRUE;
}

void CAboutDlgBase::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, (int)GetProductControlId(), m_strProduct);
    DDX_Text(pDX, (int)GetLegalNoticeControlId(), m_strLegalNotice);
}

CString CAboutDlg::GetProductName() const {
    return AfxLoadString(102);
}

CString CAboutDlg::GetSubjectName() const {
    return AfxLoadString(103);
}

CString CAboutDlg::GetLinkTarget() const {
    return AfxLoadString(105);
}
