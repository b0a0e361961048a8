/*
 * Offers the CD-ROM and remote drives and hands the chosen root back in m_strDrive. The list shows
 * decorated text, so m_Roots keeps the bare root of each entry, and OnOK looks it up by the
 * selected index.
 */
#include "question_search/data/MDlgSelCDDrive.h"

#include "platform/afxwin/DataExchange.h"
#include "platform/win/Files.h"
#include "question_search/data/MDlgInsertCD.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CMDlgSelCDDrive, CDialog)

CMDlgSelCDDrive::CMDlgSelCDDrive(CWnd* pParent) : CDialog(IDD, pParent) {}

void CMDlgSelCDDrive::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DRIVE_LIST, m_List);
}

BOOL CMDlgSelCDDrive::OnInitDialog() {
    CDialog::OnInitDialog();
    // The first call gives the size needed. The roots then follow one another, each ended by a
    // zero, and an empty one ends the list.
    std::vector<char> roots(GetLogicalDriveStringsA(0, nullptr) + 1, 0);
    // If the list grew between the two calls, the result reaches the buffer's size; a single zero
    // then makes the loop find no drives.
    if (GetLogicalDriveStringsA((DWORD)roots.size(), roots.data()) >= roots.size()) roots.assign(1, 0);
    int selected = -1;
    for (const char* p = roots.data(); *p; p += std::strlen(p) + 1) {
        const UINT type = GetDriveTypeA(p);
        if (type != DRIVE_CDROM && type != DRIVE_REMOTE) continue;
        CString entry;
        entry.Format(type == DRIVE_CDROM ? "[%s] CD-ROM" : "[%s] Remote Drive", DrivePathText(p).GetString());
        const int index = m_List.AddString(entry);
        m_Roots.push_back(p);
        if (CString(p) == m_strDrive) selected = index;
    }
    // A drive that is not listed shows the first entry.
    if (m_List.GetCount() > 0) m_List.SetCurSel(selected >= 0 ? selected : 0);
    return TRUE;
}

void CMDlgSelCDDrive::OnOK() {
    const int index = m_List.GetCurSel();
    m_strDrive = index >= 0 && index < (int)m_Roots.size() ? m_Roots[(size_t)index] : CString();
    EndDialog(IDOK);
}
