// The install folders. A run as root writes wherever they point, so the values and the folders
// they name must be root's alone; other users can only write where they may anyway.
#include "updater/InstallFolders.h"

#include "platform/registry/Registry.h"
#include "updater/PatchFileOps.h"

#include <string>
#include <vector>

const char kInstallFoldersKey[] = "Software\\Orvane Pellomark\\Ulmarc\\Path";

namespace {

// A folder above may be a shared one like /tmp: root's and sticky, so that no one else can
// rename or remove what lies in it.
bool RootsAlone(const char* path, bool bAbove) {
    struct stat st;
    if (PatchFileOps().Stat(path, &st) != 0 || st.st_uid != 0) return false;
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) == 0) return true;
    return bAbove && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX) != 0;
}

} // namespace

BOOL IsTrustedInstallPath(const CString& path) {
    if (PatchFileOps().EffectiveUser() != 0) return TRUE;
    const std::string text = (LPCTSTR)path;
    if (text.empty() || text[0] != '/') return FALSE;
    // Every folder from the top down, then the path itself.
    for (size_t slash = text.find('/', 1); slash != std::string::npos; slash = text.find('/', slash + 1))
        if (!RootsAlone(text.substr(0, slash).c_str(), true)) return FALSE;
    return RootsAlone("/", true) && RootsAlone(text.c_str(), false);
}

CString ReadInstallFolder(const char* pszValueName) {
    if (!IsTrustedInstallPath(RegGetStoreFile().c_str())) return CString();
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kInstallFoldersKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return CString();
    CString folder;
    DWORD type = 0, size = 0;
    if (RegQueryValueExA(key, pszValueName, nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
        std::vector<char> text(size + 1, '\0');
        if (RegQueryValueExA(key, pszValueName, nullptr, &type, (BYTE*)text.data(), &size) == ERROR_SUCCESS)
            folder = text.data();
    }
    RegCloseKey(key);
    return folder;
}

CString JoinInstallPath(const CString& folder, const char* pszFile) {
    std::string path = (LPCTSTR)folder;
    while (!path.empty() && path.back() == '/') path.pop_back();
    return CString((path + "/" + pszFile).c_str());
}
