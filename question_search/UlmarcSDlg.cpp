/*
 * Runs the dialog step without a window: DoModal puts a re-search's saved selection into the page
 * storages, takes an action from the script or, without one, from the environment, and turns it
 * into a dialog result. Handing a sheet back goes through WriteSheet, which saves those same
 * storages to a temporary file. The script is kept apart from the singleton, so ReleaseInstance
 * does not clear it.
 */
#include "question_search/UlmarcSDlg.h"

#include "platform/afxwin/WinUser.h"
#include "question_search/SearchInfo.h"
#include "question_search/data/PathManager.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>

CUlmarcSDlg* CUlmarcSDlg::s_pInstance = nullptr;

namespace {

// The script belongs to the run's caller, not to a load of the library.
CUlmarcSDlg::Script& TheScript() {
    static CUlmarcSDlg::Script script;
    return script;
}

} // namespace

CUlmarcSDlg* CUlmarcSDlg::GetInstance(CWnd* /*pParent*/) {
    if (!s_pInstance) s_pInstance = new CUlmarcSDlg;
    return s_pInstance;
}

void CUlmarcSDlg::ReleaseInstance() {
    delete s_pInstance;
    s_pInstance = nullptr;
}

void CUlmarcSDlg::SetScript(Script script) {
    TheScript() = std::move(script);
}

CUlmarcSDlg::Action CUlmarcSDlg::ActionFromEnvironment() {
    const char* psz = std::getenv("QM_ULMARC_DIALOG");
    if (psz && std::strcmp(psz, "cancel") == 0) return kCloseCancel;
    if (psz && std::strcmp(psz, "sheet") == 0) return kHandBackSheet;
    return kCloseOk;
}

CResearchStorages CUlmarcSDlg::GetStorages() {
    // The pointers lead into this dialog's members and are dead once ReleaseInstance has run.
    return {&m_Book, &m_Chapters, &m_Sections, &m_Items, &m_Questions, &m_Output};
}

CString CUlmarcSDlg::WriteSheet() {
    CString strPath = CPathManager::GetInstance()->GetTempFolder() + "qmXXXXXX";
    std::string name = strPath.str();
    // mkstemp creates the file as well as its name, so the name stays reserved while CFile reopens
    // it.
    const int fd = mkstemp(name.data());
    if (fd < 0) AfxThrowFileException(CFileException::genericException, errno, name.c_str());
    ::close(fd);
    CFile file(name.c_str(), CFile::modeCreate | CFile::modeWrite);
    CUnicodeFileGenerator().WriteBom(file);
    CResearchProcessor().Save(GetStorages(), file);
    file.Close();
    return CString(name);
}

INT_PTR CUlmarcSDlg::DoModal() {
    SearchInfoWrapper* pInfo = SearchInfoWrapper::GetInstance();
    if (pInfo->IsResearch()) CResearchProcessor().Restore(GetStorages(), pInfo->GetSearchInfoText());
    const Action action = TheScript() ? TheScript()(*this) : ActionFromEnvironment();
    switch (action) {
    case kCloseCancel:
        // Only a re-search can report cancel; a plain search ends with IDOK either way.
        return pInfo->IsResearch() ? IDCANCEL : IDOK;
    case kHandBackSheet: {
        const CString strPath = WriteSheet();
        if (pInfo->IsResearch()) pInfo->SetResultPath(strPath);
        return IDOK;
    }
    default:
        return IDOK;
    }
}
