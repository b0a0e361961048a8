/*
 * Packs files into one MSZIP cabinet and unpacks a cabinet into a folder, in both directions
 * writing a temporary sibling first and renaming it over the target once it is complete. Packing
 * drives the compressor file by file and hands it OpenSourceInfo to open each source. Unpacking
 * gives control to the decompressor, which calls back through Notify: OnCopyFile opens the output
 * of an entry, OnCloseFile finishes it, and an ExtractState carries the paths from one to the
 * other. Both directions hold entry names to the rule in IsPlainEntryName.
 */
#include "storage/cabinet/Cabinet.h"

#include "platform/cabinet/Cabinet.h"
#include "platform/xml/XmlLoadBounds.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const ULONG kMaxCabinetSize = 0x20000000;
const ULONG kFolderThreshold = 900000;
const USHORT kSetId = 12345;
const char kDiskName[] = "QMDISK";
const WORD kKeptAttributes = 0x27; // read-only, hidden, system, archive

// Both "out" and "out/" give "out/"; null or empty stays empty, so a name appended to it is
// relative to the current directory.
std::string WithSlash(const char* pszFolder) {
    std::string folder = pszFolder ? pszFolder : "";
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// The result points into the argument and lives only as long as that string; "a/b.qm" gives
// "b.qm", "a/" an empty name.
const char* FileNamePart(const char* pszPath) {
    const char* slash = std::strrchr(pszPath, '/');
    return slash ? slash + 1 : pszPath;
}

// A new, empty file of our own beside the target, to be renamed over it.
int CreateSibling(const std::string& folder, std::string* pPath) {
    // Staying in the target's folder keeps the later rename within one directory, where it can
    // replace the target in one step.
    std::string pattern = folder + ".qmtmp-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back(0);
    int fd = mkostemp(buffer.data(), O_CLOEXEC);
    if (fd >= 0) pPath->assign(buffer.data());
    return fd;
}

// Packing: the source's last-write time in local time and its attributes go with the entry.
int OpenSourceInfo(const char* pszPath, WORD* pDate, WORD* pTime, WORD* pAttributes, int* pErrno, void*) {
    int fd = open(pszPath, O_RDONLY | O_CLOEXEC);
    struct stat st;
    // A directory can be opened read-only without an error, so the regular-file test is what turns
    // it away.
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *pErrno = fd < 0 ? errno : EISDIR;
        if (fd >= 0) close(fd);
        return -1;
    }
    UnixTimeToDosDateTime(st.st_mtime, pDate, pTime);
    DWORD attributes = GetDosFileAttributes(pszPath);
    *pAttributes = attributes == INVALID_FILE_ATTRIBUTES ? 0 : (WORD)(attributes & kKeptAttributes);
    return fd;
}

// OnCopyFile fills target and temp and OnCloseFile reads them, so an entry must be closed before
// the next one is started.
struct ExtractState {
    std::string folder;
    std::string target; // of the entry being written
    std::string temp;
    CExtractedFiles* result;
};

int OnCopyFile(ExtractState* s, CCabNotification* n) {
    if (!IsPlainEntryName(n->m_pszName)) return CAB_COPY_ABORT;
    s->target = s->folder + n->m_pszName;
    int fd = CreateSibling(s->folder, &s->temp);
    if (fd < 0) return CAB_COPY_ABORT;
    // mkostemp leaves the file open to its owner alone; this gives it the permissions of an
    // ordinary new file.
    fchmod(fd, (mode_t)NewFilePermissions());
    if (s->result->m_strFirst.IsEmpty()) s->result->m_strFirst = s->target.c_str();
    n->m_hFile = fd;
    return CAB_COPY_WRITE;
}

BOOL OnCloseFile(ExtractState* s, CCabNotification* n) {
    BOOL ok = !n->m_bWriteFailed;
    time_t t = DosDateTimeToUnixTime(n->m_nDate, n->m_nTime);
    if (ok && t != (time_t)-1) {
        // Linux keeps no creation time; the last-write time is the one that travels.
        struct timespec times[2] = {{t, 0}, {t, 0}};
        futimens(n->m_hFile, times);
    }
    // close can report a write error that was held back until now, so its failure discards the
    // entry too.
    if (close(n->m_hFile) != 0) ok = FALSE;
    n->m_hFile = -1;
    if (ok) {
        // Set under the temporary name, so the target appears with its attributes already in
        // place.
        SetDosFileAttributes(s->temp.c_str(), n->m_nAttributes & kKeptAttributes);
        ok = rename(s->temp.c_str(), s->target.c_str()) == 0;
    }
    if (!ok) {
        unlink(s->temp.c_str());
        return FALSE;
    }
    CString target(s->target.c_str());
    std::vector<CString>& created = s->result->m_Created;
    bool listed = false;
    // Two entries may share a name: the later file replaces the earlier one and the path is listed
    // once.
    for (const CString& c : created) listed = listed || c == target;
    if (!listed) created.push_back(target);
    return TRUE;
}

int Notify(CabNotificationType type, CCabNotification* n) {
    ExtractState* s = static_cast<ExtractState*>(n->m_pContext);
    switch (type) {
    case CAB_NOTIFY_COPY_FILE:
        return OnCopyFile(s, n);
    case CAB_NOTIFY_CLOSE_FILE_INFO:
        return OnCloseFile(s, n);
    }
    return 0;
}

} // namespace

BOOL IsPlainEntryName(const char* pszName) {
    if (!pszName || !*pszName || std::strpbrk(pszName, "/\\")) return FALSE;
    return std::strcmp(pszName, ".") != 0 && std::strcmp(pszName, "..") != 0;
}

BOOL MakeCabinet(int nCount, const CString* pPaths, const char* pszFolder, const char* pszName) {
    if (nCount < 0 || (nCount > 0 && !pPaths) || !IsPlainEntryName(pszName)) return FALSE;
    std::string folder = WithSlash(pszFolder);
    std::string target = folder + pszName;
    std::string temp;
    int fd = CreateSibling(folder, &temp);
    if (fd < 0) return FALSE;
    close(fd);

    CCabParameters params;
    params.m_nMaxCabinetSize = kMaxCabinetSize;
    params.m_nFolderThreshold = kFolderThreshold;
    params.m_nCabinet = 1;
    params.m_nDisk = 0;
    params.m_bFailOnIncompressible = FALSE;
    params.m_nSetId = kSetId;
    params.m_strDiskName = kDiskName;
    params.m_strCabinetPath = folder.c_str();
    // The engine gets the temporary file's name, so an existing cabinet stays untouched while
    // packing runs.
    params.m_strCabinetName = FileNamePart(temp.c_str());

    CCabCompressor engine;
    BOOL ok = engine.Create(params);
    for (int i = 0; ok && i < nCount; ++i) {
        const char* path = pPaths[i].GetString();
        const char* name = FileNamePart(path);
        ok = IsPlainEntryName(name) &&
             engine.AddFile(path, name, FALSE, OpenSourceInfo, nullptr, CAB_COMPRESS_MSZIP);
    }
    ok = ok && engine.Flush();
    // Destroy stands first so that it runs even after a failure; its own failure also prevents the
    // rename.
    ok = engine.Destroy() && ok;
    if (ok) {
        // The cabinet keeps the permissions of the file it replaces.
        struct stat st;
        mode_t mode = stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : (mode_t)NewFilePermissions();
        ok = chmod(temp.c_str(), mode) == 0 && rename(temp.c_str(), target.c_str()) == 0;
    }
    if (!ok) unlink(temp.c_str());
    return ok;
}

BOOL ExtractCabinet(const char* pszCabinetPath, const char* pszDestFolder, CExtractedFiles* pResult) {
    CExtractedFiles local;
    CExtractedFiles* result = pResult ? pResult : &local;
    *result = CExtractedFiles();
    ExtractState state;
    state.folder = WithSlash(pszDestFolder);
    state.result = result;
    result->m_strFolder = state.folder.c_str();
    if (!pszCabinetPath) return FALSE;

    CCabDecompressor engine;
    if (!engine.Create()) return FALSE;
    // An entry is a document of its own: it may not be larger than one.
    engine.SetMaxEntryBytes(GetXmlLoadLimits().fileBytes);
    int fd = open(pszCabinetPath, O_RDONLY | O_CLOEXEC);
    BOOL ok = fd >= 0 && engine.IsCabinet(fd, nullptr);
    if (fd >= 0) close(fd);
    if (ok) {
        // The engine takes name and folder apart: "/a/b.cab" gives "/a/" and "b.cab", a bare
        // "b.cab" an empty folder.
        std::string path = pszCabinetPath;
        size_t slash = path.rfind('/');
        std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
        ok = engine.Copy(FileNamePart(pszCabinetPath), folder.c_str(), Notify, &state);
    }
    result->m_bTooLarge = engine.GetError().m_nCode == CCabError::tooLarge;
    ok = engine.Destroy() && ok;
    // A caller that loads the first file after a failure then fails too.
    if (!ok) result->m_strFirst.Empty();
    return ok;
}
