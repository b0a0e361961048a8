// The path manager's steps: the registry by the two-hive rule, the library's version resource,
// the drive walk for the data CD and its marker file, the run's private temporary folder.
#include "question_search/data/PathManager.h"

#include <filesystem>

#include "platform/afxwin/CmdTarget.h"
#include "platform/afxwin/UiServices.h"
#include "platform/afxwin/WinApp.h"
#include "platform/win/Files.h"
#include "platform/win/Version.h"
#include "question_search/data/MDlgInsertCD.h"
#include "question_search/data/SearchMessage.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Finds the folders and databases the search works with and holds them in the manager's members.
// InitPaths runs the steps in a fixed order, because later ones use what earlier ones stored; a
// step that cannot do without its value throws a PathManagerException whose code picks the
// message. The CD may be absent at that time: LocateDataCd asks for it when it is needed and then
// sets the CD's paths. Temporary files live in a folder made for the run, which the destructor
// clears and removes.
const char kMakerKey[] = "Software\\Orvane Pellomark\\";
const char kPathSection[] = "Path";
const char kBooksKey[] = "Software\\Orvane Pellomark\\InstBk";
// The marker file's first line is at most this long.
constexpr int kMaxPrefix = 259;
// The names of a version resource's texts, all queried; two are kept.
const char* const kVersionNames[] = {"ProductName",  "ProductVersion", "OriginalFilename", "FileDescription",
                                     "FileVersion",  "CompanyName",    "LegalCopyright",   "LegalTrademarks",
                                     "InternalName", "PrivateBuild",   "SpecialBuild",     "Comments"};

// stat follows links, so a link counts as the file it points to and a broken one as missing. An
// empty path and a folder give false.
bool FileExists(const CString& path) {
    struct stat st;
    return !path.IsEmpty() && ::stat(path, &st) == 0 && !S_ISDIR(st.st_mode);
}

// A folder as the registry holds it, less its final "/".
CString WithoutSlash(CString folder) {
    // "/opt/x/" becomes "/opt/x", while "/" alone stays, since cutting it would leave no folder at
    // all.
    if (folder.GetLength() > 1 && folder[folder.GetLength() - 1] == '/')
        folder = folder.Left(folder.GetLength() - 1);
    return folder;
}

// An empty folder stays empty; with a "/" it would turn into the root of the file system.
CString WithSlash(const CString& folder) {
    return folder.IsEmpty() || folder[folder.GetLength() - 1] == '/' ? folder : folder + "/";
}

// The marker's first line, as the CD's data prefix: "\" separates its folders.
CString ReadPrefix(const CString& marker) {
    std::string line;
    if (FILE* f = std::fopen(marker, "rb")) {
        // The length is tested before a byte is read, so reading stops at the limit. c is an int
        // so that a byte of 0xFF is not taken for EOF. A marker that cannot be opened gives an
        // empty prefix, which means the root of the CD.
        for (int c; (int)line.size() < kMaxPrefix && (c = std::fgetc(f)) != EOF && c != '\n';)
            line += (char)c;
        std::fclose(f);
    }
    // A line ended by CR LF still holds its CR here, which would otherwise become part of the
    // folder name.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    CString prefix(line.c_str());
    prefix.Replace('\\', '/');
    return prefix;
}

// A prefix that climbs out of the CD ("..") names no folder on it.
bool StaysOnCd(const CString& prefix) {
    // Whole folder names are compared, so "DATA/../X" is refused at its second part while
    // "DATA/..X/" passes. The split is at "/" alone, which is why ReadPrefix turns each backslash
    // into "/" first. An empty prefix passes.
    const std::string p = prefix.GetString();
    size_t start = 0;
    for (;;) {
        const size_t end = p.find('/', start);
        if (p.compare(start, end == std::string::npos ? std::string::npos : end - start, "..") == 0)
            return false;
        if (end == std::string::npos) return true;
        start = end + 1;
    }
}

} // namespace

// Code 0, thrown when the program's own path is unknown, has no case and takes the default text.
// Code 1 stands for a missing registry value and is also thrown when the library's version block
// cannot be read.
CString PathManagerException::MessageOf(int nCode) {
    switch (nCode) {
    case 1:
        return CString(u"レジストリの値が見つかりません。");
    case 2:
        return CString(u"一時フォルダ作成に失敗しました。");
    case 3:
        return CString(u"一時フォルダの取得に失敗しました。");
    case 4:
        return CString(u"一時ファイル作成に失敗しました。");
    case 5:
        return CString(u"データファイルが見つかりません。");
    case 6:
        return CString(u"エディタがインストールされていません。");
    default:
        return CString(u"実行パス初期化エラーが発生しました。");
    }
}

void PathManagerException::ShowMessage() const {
    SearchMessageBox(nullptr, MessageOf(GetCode()), MB_OK | MB_ICONSTOP);
}

CPathManagerBase::CPathManagerBase() = default;

CPathManagerBase::~CPathManagerBase() {
    // The registered files go first, because rmdir removes only an empty folder. For the same
    // reason a print file that was handed over keeps the folder in place.
    DeleteTempFiles();
    // The name is empty when InitTempFolder was not reached or failed, and then there is no folder
    // to remove.
    if (m_strRunFolder.IsEmpty()) return;
    // A print file nobody took (the run was cancelled) goes with its linked files; a handed-over
    // one is the sheet editor's, which removes the folder once it has read it.
    if (m_bPrintFileWritten && !m_bPrintFileHandedOver) {
        std::error_code error;
        // Removing a link leaves its target untouched. Links are tested for separately because
        // is_regular_file follows them and would miss a broken one.
        for (const auto& entry : std::filesystem::directory_iterator(m_strRunFolder.GetString(), error))
            if (entry.is_regular_file(error) || entry.is_symlink(error))
                std::filesystem::remove(entry.path(), error);
    }
    ::rmdir(m_strRunFolder);
}

// ReadVersionInfo needs the folder from ReadInstPath, so that order must stay. An exception ends
// the run of steps and leaves the later members unset. The result of FindCdDrive is not looked at,
// as the search can start without a CD.
BOOL CPathManagerBase::InitPaths() {
    ReadModuleFolder();
    ReadInstPath();
    ReadVersionInfo();
    ReadEditPath();
    FindCdDrive();
    InitTempFolder();
    ReadMdbPath();
    return TRUE;
}

// The root is taken as it stands. MarkerPath and LocateDataCd append names directly to it, so it
// needs its final "/".
void CPathManagerBase::SetCdRoot(const CString& strRoot) {
    m_strCdRoot = strRoot;
}

void CPathManagerBase::SetCdRoot(LPCSTR lpszRoot) {
    m_strCdRoot = lpszRoot ? lpszRoot : "";
}

CString CPathManagerBase::GetLibraryFile() const {
    CString name = GetLibraryName();
    name.MakeLower();
    return m_strInstPath + "/lib" + name + ".so";
}

void CPathManagerBase::ReadModuleFolder() {
    const CString program = AfxGetModuleFileName();
    const int slash = program.ReverseFind('/');
    if (program.IsEmpty() || slash < 0) throw PathManagerException(0);
    // The "/" stays on so that a subfolder can follow: in "/opt/app/bin/search" the last slash is
    // at 12, and the first 13 characters give "/opt/app/bin/".
    m_strModuleFolder = program.Left(slash + 1);
    m_strProgramFolder = m_strModuleFolder + GetProgramSubfolder();
}

void CPathManagerBase::ReadInstPath() {
    const CString value = ReadProductValue(kPathSection, "InstPath", "");
    if (value.IsEmpty()) throw PathManagerException(1);
    m_strInstPath = WithoutSlash(value);
}

void CPathManagerBase::ReadVersionInfo() {
    const CString file = GetLibraryFile();
    m_strFileVersion.Empty();
    m_strLegalNotice.Empty();
    // A missing library is no error and leaves both texts empty, whereas a library without a
    // readable version block throws.
    if (!FileExists(file)) return;
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeA(file, &handle);
    if (size == 0) throw PathManagerException(1);
    std::vector<BYTE> block(size);
    if (!GetFileVersionInfoA(file, handle, size, block.data())) throw PathManagerException(1);
    CString language;
    // The texts are looked up in the user's language only: for 0x0411 the block is "041104B0". If
    // the library has no texts in that language, both members stay empty.
    language.Format("%04X04B0", (unsigned)GetUserDefaultLangID());
    for (const char* name : kVersionNames) {
        CString query = "\\StringFileInfo\\" + language + "\\" + name;
        void* value = nullptr;
        UINT length = 0;
        // A value is read no further than its length, whatever kind it has.
        const CString text = VerQueryValueA(block.data(), query, &value, &length) && value
                                 ? CString(static_cast<const char*>(value),
                                           (int)strnlen(static_cast<const char*>(value), length))
                                 : CString();
        if (CString(name) == "FileVersion") m_strFileVersion = text;
        if (CString(name) == "LegalCopyright") m_strLegalNotice = text;
    }
}

void CPathManagerBase::ReadEditPath() {
    CString value = ReadProductValue(kPathSection, "EditPath", "");
    // Without an EditPath of the product, the editor's own installation entry is used; only when
    // both are empty does the start fail.
    if (value.IsEmpty()) value = ReadRegistryValue(kMakerKey + GetEditorSettingsKey(), "InstPath");
    if (value.IsEmpty()) throw PathManagerException(6);
    m_strEditorFolder = WithoutSlash(value);
}

BOOL CPathManagerBase::FindCdDrive() {
    std::vector<char> roots(GetLogicalDriveStringsA(0, nullptr) + 1, 0);
    // The first call gives the size needed. If the list has grown since, it no longer fits and is
    // treated as empty.
    if (GetLogicalDriveStringsA((DWORD)roots.size(), roots.data()) >= roots.size()) roots.assign(1, 0);
    CString cdrom, remote;
    // The roots follow one another, each ended by a zero, and an empty one closes the list.
    for (const char* p = roots.data(); *p; p += std::strlen(p) + 1) {
        const UINT type = GetDriveTypeA(p);
        if (type == DRIVE_CDROM && cdrom.IsEmpty()) cdrom = p;
        if (type == DRIVE_REMOTE && remote.IsEmpty()) remote = p;
    }
    // The first CD drive wins over a network drive even when the network drive is listed earlier.
    // With neither, the root becomes empty.
    m_strCdRoot = !cdrom.IsEmpty() ? cdrom : remote;
    return !m_strCdRoot.IsEmpty();
}

void CPathManagerBase::InitTempFolder() {
    char base[MAX_PATH * 4];
    const DWORD n = GetTempPathA(sizeof base, base);
    // A result as large as the buffer or larger means that the path did not fit.
    if (n == 0 || n >= sizeof base) throw PathManagerException(3);
    // A folder of the run's own, which only this user can enter.
    std::string folder = WithSlash(base).GetString();
    folder += "ulmarc-XXXXXX";
    // mkdtemp replaces the six X in place and creates the folder in the same step, so the name
    // cannot already be taken. The member is set only afterwards, so the destructor does not touch
    // a folder that was not made.
    if (!::mkdtemp(&folder[0])) throw PathManagerException(3);
    m_strRunFolder = folder.c_str();
    m_strTempFolder = m_strRunFolder + "/";
}

void CPathManagerBase::ReadMdbPath() {
    const CString value = ReadProductValue(kPathSection, "MdbPath", "");
    if (value.IsEmpty()) throw PathManagerException(1);
    m_strMdbPath = value;
    m_strKeyDb.Format("%s/%s", m_strMdbPath.GetString(), GetKeyDbName().GetString());
    m_strDataDb.Format("%s/%s", m_strMdbPath.GetString(), GetDataDbName().GetString());
    m_strDataFolder = m_strMdbPath + "/" + GetDataSubfolder();
    m_strImageFolder = m_strMdbPath + "/" + GetImageSubfolder();
    // The test uses m_strKeyDb, so the paths must be put together before it.
    if (!DataFileExists()) throw PathManagerException(5);
}

CString CPathManagerBase::CreateTempFileName(CString& strPath, BOOL bRegister) {
    char path[MAX_PATH];
    // With 0 as its number GetTempFileNameA also creates the file, which reserves the name. A file
    // that is not registered is the caller's to delete, and if it stays it can keep the run's
    // folder from being removed.
    if (m_strTempFolder.IsEmpty() || GetTempFileNameA(m_strTempFolder, "qmp", 0, path) == 0)
        throw PathManagerException(4);
    strPath = path;
    if (bRegister) RegisterTempFile(strPath);
    return strPath;
}

BOOL CPathManagerBase::DataFileExists() {
    return FileExists(m_strKeyDb);
}

CString CPathManagerBase::MarkerPath(int nPathNumber) const {
    const CString stem = GetMarkerStem();
    if (nPathNumber != -1) {
        CString number;
        // Path number 7 asks for the stem followed by "007".
        number.Format("%03d", nPathNumber);
        return m_strCdRoot + stem + number;
    }
    std::vector<std::string> names;
    if (DIR* dir = m_strCdRoot.IsEmpty() ? nullptr : ::opendir(m_strCdRoot)) {
        while (const dirent* e = ::readdir(dir))
            if (std::string(e->d_name).compare(0, stem.GetLength(), stem.GetString()) == 0)
                names.push_back(e->d_name);
        ::closedir(dir);
    }
    // With three-digit numbers the order of the names is that of the numbers, so of 001 and 012
    // the last one, 012, is taken. Without a match the "*" makes a name that normally no file has,
    // and LocateDataCd then asks for the CD.
    std::sort(names.begin(), names.end());
    return m_strCdRoot + (names.empty() ? stem + "*" : CString(names.back().c_str()));
}

BOOL CPathManagerBase::LocateDataCd(int nPathNumber, const CString& strTitle) {
    CString marker = MarkerPath(nPathNumber);
    // Without a CD root the marker would be looked for in the current folder.
    while (m_strCdRoot.IsEmpty() || !FileExists(marker)) {
        CMDlgInsertCD dlg(nullptr);
        dlg.m_strDrive = m_strCdRoot;
        dlg.m_strTitle = strTitle;
        // Cancelling or an empty drive ends the search. The CD paths of an earlier success remain,
        // but the root may already be the last one entered.
        if (dlg.DoModal() != IDOK || dlg.m_strDrive.IsEmpty()) return FALSE;
        m_strCdRoot = WithSlash(dlg.m_strDrive);
        // The marker depends on the root, so it is worked out again before the next test.
        marker = MarkerPath(nPathNumber);
    }
    CWaitCursor wait;
    const CString prefix = ReadPrefix(marker);
    if (!StaysOnCd(prefix)) return FALSE;
    // Nothing is put between prefix and name, so the prefix must end in its own separator:
    // "DATA\BOOK\" in the marker leads to DATA/BOOK/ on the CD.
    m_strCdKeyDb = m_strCdRoot + prefix + GetKeyDbName();
    m_strCdDataDb = m_strCdRoot + prefix + GetDataDbName();
    m_strCdImageFolder = m_strCdRoot + prefix + GetCdImageSubfolder();
    // The number comes from the marker's name, so it is known even when -1 asked for the highest
    // one: a name ending in "012" gives 12.
    m_nCdPathNumber = std::atoi(marker.Right(3));
    return TRUE;
}

void CPathManagerBase::RegisterTempFile(const CString& strPath) {
    m_TempFiles.AddTail(strPath);
}

void CPathManagerBase::DeleteTempFiles() {
    while (!m_TempFiles.IsEmpty()) {
        // The path leaves the list before the file is deleted, so the loop ends even if a deletion
        // fails.
        const CString path = m_TempFiles.RemoveHead();
        ::unlink(path); // one that cannot go is left
    }
}

BOOL CPathManagerBase::ProductKeyExists(HKEY hHive, const CString& strName) {
    HKEY key = nullptr;
    // Only the given hive is looked at, and a key that may not be read counts as absent.
    if (RegOpenKeyExA(hHive, kMakerKey + strName, 0, KEY_READ, &key) != ERROR_SUCCESS) return FALSE;
    RegCloseKey(key);
    return TRUE;
}

BOOL CPathManagerBase::ReadInstalledBooks(const CString& strBook) {
    // The paths are cleared first, so a book that is not found does not leave those of the
    // previous one behind.
    m_strBookKeyDb.Empty();
    m_strBookDataDb.Empty();
    m_strBookImageFolder.Empty();
    // Installed books are looked up in the machine's hive alone, with the book as the name of the
    // value.
    const CString folder = ReadRegString(HKEY_LOCAL_MACHINE, kBooksKey, strBook);
    if (folder.IsEmpty()) return FALSE;
    m_strBookKeyDb = folder + "/" + GetKeyDbName();
    m_strBookDataDb = folder + "/" + GetDataDbName();
    m_strBookImageFolder = folder + "/" + GetBookImageSubfolder();
    return TRUE;
}

CString CPathManagerBase::ReadProductValue(const CString& strSection, const CString& strEntry,
                                           const CString&) {
    return ReadRegistryValue(kMakerKey + GetProductSection() + "\\" + strSection, strEntry);
}

CString CPathManagerBase::ReadRegString(HKEY hHive, const CString& strKey, const CString& strValue) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(hHive, strKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return CString();
    CString text;
    DWORD size = 0;
    if (RegQueryValueExA(key, strValue, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS) {
        // The extra zero byte ends a text that was stored without its terminator. The second call
        // rewrites size, so the index below is held inside the buffer.
        std::vector<BYTE> buffer(size + 1, 0);
        if (RegQueryValueExA(key, strValue, nullptr, nullptr, buffer.data(), &size) == ERROR_SUCCESS) {
            buffer[std::min<size_t>(size, buffer.size() - 1)] = 0;
            text = reinterpret_cast<const char*>(buffer.data());
        }
    }
    RegCloseKey(key);
    return text;
}

CString CPathManagerBase::ReadRegistryValue(const CString& strKey, const CString& strValue) {
    CString value = ReadRegString(HKEY_LOCAL_MACHINE, strKey, strValue);
    // An empty value in the machine's hive counts as missing, so the user's hive can still supply
    // one.
    if (value.IsEmpty()) value = ReadRegString(HKEY_CURRENT_USER, strKey, strValue);
    return value;
}

void CPathManagerBase::ShowError(const CString& strText) {
    ShowText(strText);
}

void CPathManagerBase::ShowText(const CString& strText) {
    SearchMessageBox(nullptr, strText, MB_OK);
}

void CPathManagerBase::ShowRegistryError(const CString& strSection, const CString& strEntry) {
    CString text;
    text.Format("Registry Error.\n\nSection \"%s\" Entry \"%s\" is not exist.", strSection.GetString(),
                strEntry.GetString());
    ShowText(text);
}

CPathManager* CPathManager::s_pInstance = nullptr;

CPathManager* CPathManager::GetInstance() {
    if (!s_pInstance) s_pInstance = new CPathManager;
    return s_pInstance;
}

// Deleting the manager is what removes the temporary files and the run's folder. A GetInstance
// after this gives a new manager, which needs InitPaths again.
void CPathManager::ReleaseInstance() {
    delete s_pInstance;
    s_pInstance = nullptr;
}
