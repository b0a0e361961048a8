// The output checks and the library's version text.
#include "question_search/output/ConvertEnableChecker.h"

#include "platform/registry/Registry.h"
#include "platform/win/Version.h"
#include "question_search/data/PathManager.h"
#include "question_search/output/QmpConvertAssist.h"

#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <vector>

namespace {

const int kConvertibleMajor = 2;
const int kConvertibleMinorOfZero = 92;

// A path that is missing, or that names a folder, gives false; stat follows a symbolic link to its
// target.
bool IsFile(const char* path) {
    struct stat st {};
    return ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

BOOL ConvertEnableChecker::IsOutputAvailable(int nKind) {
    switch (nKind) {
    case kOutputWord:
        return IsWordInstalled();
    case kOutputIchitaro:
        return IsIchitaroInstalled();
    default:
        return FALSE;
    }
}

BOOL ConvertEnableChecker::IsWordInstalled() {
    CheckWordReg reg;
    // The registry key is tested first, so without the word processor's key the editor's version
    // is not looked at.
    return reg.IsInstalled() && IsEditorConvertible();
}

BOOL ConvertEnableChecker::IsIchitaroInstalled() {
    CheckTaroReg reg;
    return reg.IsInstalled() && IsEditorConvertible();
}

int ConvertEnableChecker::GetEditorMajorVersion(const char* lpszPath) {
    return ReadEditorVersion(lpszPath) ? m_nMajor : 0;
}

int ConvertEnableChecker::GetEditorMinorVersion(const char* lpszPath) {
    return ReadEditorVersion(lpszPath) ? m_nMinor : 0;
}

// The cache holds one path with its two numbers: asking for another path replaces it, and a file
// exchanged under the same path is not read again. The empty test matters because an empty
// m_strEditorPath means that nothing is cached yet.
BOOL ConvertEnableChecker::ReadEditorVersion(const char* lpszPath) {
    if (!lpszPath) return FALSE;
    if (!m_strEditorPath.IsEmpty() && std::strcmp(m_strEditorPath, lpszPath) == 0) return TRUE;
    if (!IsFile(lpszPath)) return FALSE;
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeA(lpszPath, &handle);
    if (size == 0) return FALSE;
    // The vector starts zeroed and has one spare byte, so text that runs to the end of the block
    // is still terminated when sscanf reads it. The cast comes before the addition, which keeps
    // the sum from wrapping in DWORD.
    std::vector<unsigned char> block((size_t)size + 1);
    ++m_nReads;
    if (!GetFileVersionInfoA(lpszPath, handle, size, block.data())) return FALSE;
    void* translation = nullptr;
    UINT length = 0;
    if (VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &translation, &length) && length >= 4) {
        DWORD first = 0;
        std::memcpy(&first, translation, sizeof first);
        char query[96];
        // The translation's low word is the language and its high word the code page, each as four
        // hex digits: 0x04B00411 gives "\StringFileInfo\041104B0\FileVersion".
        std::snprintf(query, sizeof query, "\\%s\\%04X%04X\\%s", "StringFileInfo", (unsigned)(first & 0xFFFF),
                      (unsigned)(first >> 16), "FileVersion");
        void* value = nullptr;
        if (VerQueryValueA(block.data(), query, &value, &length) && value) {
            // Numbers the pattern does not reach keep their earlier values.
            int third = 0;
            std::sscanf(static_cast<const char*>(value), "%d.%d.%d", &m_nMajor, &m_nMinor, &third);
        }
    }
    // Recorded only after the block was read, so a failed read is tried again at the next call.
    m_strEditorPath = lpszPath;
    return TRUE;
}

ConvertEnableCheckerConcrete::~ConvertEnableCheckerConcrete() {
    delete m_pAssist;
}

BOOL ConvertEnableCheckerConcrete::IsEditorConvertible() {
    CString path;
    // Without an assist the path stays empty, ReadEditorVersion finds no such file and both
    // numbers come back as 0.
    if (m_pAssist) m_pAssist->GetEditorExePath(path);
    const int major = GetEditorMajorVersion(path);
    if (major >= kConvertibleMajor) return TRUE;
    // Major 0 needs a minor of at least 92, which also turns away an unreadable version, as that
    // reads as 0 and 0. Major 1 reaches the last return: 0.92 and 2.0 pass, 0.91 and 1.95 do not.
    if (major == 0) return GetEditorMinorVersion(path) >= kConvertibleMinorOfZero;
    return FALSE;
}

BOOL ExternalEditorChecker::IsRegistered(const char* lpszProgId) {
    HKEY key = nullptr;
    // Whether the key opens is the whole test; none of its values are read, and any error in
    // opening counts as not registered.
    if (!lpszProgId || RegOpenKeyExA(HKEY_CLASSES_ROOT, lpszProgId, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return FALSE;
    RegCloseKey(key);
    return TRUE;
}

VersionManager::~VersionManager() {
    delete[] m_pBlock;
}

void VersionManager::Load() {
    // The old block and translation go first, so Load can be called again, and a load that fails
    // leaves no block, for which GetStringValue returns an empty string.
    delete[] m_pBlock;
    m_pBlock = nullptr;
    m_strTranslation.Empty();
    const CString file = CPathManager::GetInstance()->GetLibraryFile();
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeA(file, &handle);
    if (size == 0) return;
    m_pBlock = new unsigned char[size + 1];
    if (!GetFileVersionInfoA(file, handle, size, m_pBlock)) {
        delete[] m_pBlock;
        m_pBlock = nullptr;
        return;
    }
    void* translation = nullptr;
    UINT length = 0;
    if (VerQueryValueA(m_pBlock, "\\VarFileInfo\\Translation", &translation, &length) && length >= 4) {
        DWORD first = 0;
        std::memcpy(&first, translation, sizeof first);
        m_strTranslation.Format("%04x%04x", (unsigned)(first & 0xFFFF), (unsigned)(first >> 16));
    }
}

CString VersionManager::GetStringValue(const char* lpszName) {
    if (!m_pBlock || !lpszName) return CString();
    CString query;
    query.Format("\\StringFileInfo\\%s\\%s", m_strTranslation.GetString(), lpszName);
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(m_pBlock, query, &value, &length) || !value) return CString();
    // The value points into m_pBlock; the returned string is a copy and stays valid after the next
    // Load or the destructor.
    return CString(static_cast<const char*>(value));
}

CString VersionManager::GetVersionText() {
    int n[4] = {0, 0, 0, 0};
    // Numbers that are not found stay 0, and the commas are required: "2, 5, 3, 1" gives
    // "2.050301", while "2, 5" gives "2.050000".
    std::sscanf(CPathManager::GetInstance()->GetFileVersion(), "%d, %d, %d, %d", &n[0], &n[1], &n[2], &n[3]);
    CString text;
    text.Format("%d.%02d%02d%02d", n[0], n[1], n[2], n[3]);
    return text;
}
