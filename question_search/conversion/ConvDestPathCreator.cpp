/*
 * Turns the answer of a save dialog into output paths that a conversion may write. A single file
 * goes through AskAlternativePath and then ResolveDestination, which keeps showing the file-in-use
 * dialog until the path passes IsWritable or becomes empty. Several files share one chosen name,
 * from which numbered names are made and refused as soon as one of them exists. An empty path
 * means cancelled throughout, and the class keeps no state between calls.
 */
#include "question_search/conversion/ConvDestPathCreator.h"

#include "platform/afxwin/FileDialog.h"
#include "platform/afxwin/UiServices.h"
#include "platform/afxwin/Wnd.h"
#include "platform/win/FileHandle.h"
#include "question_search/conversion/QmpConvDlgFileOpened.h"

#include <string>
#include <sys/stat.h>

CString ConvDestPathCreatorTaro::GetTypeName() const {
    return CString(u"一太郎");
}

CString ConvDestPathCreator::AskDestinationPath(CWnd* pOwner) {
    return ResolveDestination(pOwner, AskAlternativePath(pOwner, nullptr, TRUE));
}

CString ConvDestPathCreator::AskAlternativePath(CWnd* pOwner, const char* pszInitialPath, BOOL bOverwritePrompt) {
    const CString ext = GetExtension();
    const CString type = GetTypeName();
    CString name;
    if (pszInitialPath && *pszInitialPath)
        name = pszInitialPath;
    else // a file name: the file system's bytes
        name.Format("無題.%s", ext.GetString());
    // For Word the filter starts with "Wordファイル(*.docx)|*.docx|": single bars part each label from
    // its pattern, and the double bar ends the list.
    CString filter;
    filter.Format(CString(u"%sファイル(*.%s)|*.%s|すべてのファイル(*.*)|*.*||"), type.GetString(), ext.GetString(),
                  ext.GetString());
    DWORD flags = OFN_HIDEREADONLY;
    if (bOverwritePrompt) flags |= OFN_OVERWRITEPROMPT;
    CFileDialog dlg(FALSE, ext, name, flags, filter, pOwner);
    if (dlg.DoModal() != IDOK) return CString();
    return dlg.GetPathName();
}

CString ConvDestPathCreator::ResolveDestination(CWnd* pOwner, const char* pszPath) {
    CString path = pszPath ? pszPath : "";
    // The test runs again after each answer, so a retry notices a file closed in the meantime and
    // a new name is checked like the first. An empty path, from a cancel in either dialog, ends
    // the loop.
    while (!path.IsEmpty() && !IsWritable(path)) {
        QmpConvDlgFileOpened dlg(pOwner);
        switch (dlg.DoModal()) {
        case QmpConvDlgFileOpened::kRetry:
            break;
        case QmpConvDlgFileOpened::kRename:
            path = AskAlternativePath(pOwner, path, TRUE);
            break;
        default:
            path.Empty();
            break;
        }
    }
    return path;
}

BOOL ConvDestPathCreator::IsWritable(const char* pszPath) {
    if (!Exists(pszPath)) return TRUE;
    return GetOpenError(pszPath) == 0;
}

int ConvDestPathCreator::GetOpenError(const char* pszPath) {
    // Share mode 0 asks for the file alone, so the open fails while another handle holds it.
    // OPEN_EXISTING neither creates nor truncates, which keeps the old contents intact during the
    // test.
    HANDLE h = CreateFileA(pszPath, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return 1;
    CloseHandle(h);
    return 0;
}

BOOL ConvDestPathCreator::Exists(const char* pszPath) {
    struct stat st {};
    return pszPath && *pszPath && ::stat(pszPath, &st) == 0;
}

void ConvDestPathCreator::ShowExistsMessage(const char* pszPath, CWnd* pOwner) {
    const std::string path = pszPath ? pszPath : "";
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    CString text;
    text.Format(CString(u"ファイル[%s]は既に存在しています。"), name.c_str());
    if (pOwner && !pOwner->GetSafeHwnd()) pOwner = nullptr;
    AfxGetUiServices()->MessageBox(pOwner, text, CString(u"ファイルが存在しています"), MB_OK | MB_ICONEXCLAMATION);
}

BOOL ConvDestPathCreator::CreateDestinationPaths(CWnd* pOwner, CStringArray& paths, int nCount) {
    paths.RemoveAll();
    if (nCount == 1) {
        const CString path = AskDestinationPath(pOwner);
        if (path.IsEmpty()) return FALSE;
        paths.Add(path);
        return TRUE;
    }
    // No overwrite prompt here: the conversion gets the numbered names made from this one, not the
    // name itself, and those are tested below.
    const CString chosen = AskAlternativePath(pOwner, nullptr, FALSE);
    if (chosen.IsEmpty()) return FALSE;
    const std::string p = chosen.str();
    const size_t slash = p.rfind('/');
    const size_t dot = p.rfind('.');
    // A dot starts an extension only behind the last slash: /a.b/test has none and gives
    // /a.b/test_01, while /a.b/test.htm gives /a.b/test_01.htm.
    const bool bHasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string stem = bHasExt ? p.substr(0, dot) : p;
    const std::string ext = bHasExt ? p.substr(dot) : std::string();
    for (int i = 1; i <= nCount; ++i) {
        CString name;
        name.Format("%s_%02d%s", stem.c_str(), i, ext.c_str());
        if (Exists(name)) {
            ShowExistsMessage(name, pOwner);
            // Names added before the clash stay in the array, so its contents count only when TRUE
            // is returned.
            return FALSE;
        }
        paths.Add(name);
    }
    return TRUE;
}
