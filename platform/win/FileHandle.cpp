/*
 * Opens and closes files through POSIX descriptors dressed as handles, with failures kept in a
 * per-thread error code. CreateFileA turns the disposition into open flags; for a writer asking
 * for the file alone it then takes a lock on the open descriptor and empties the file only
 * afterwards. The lock belongs to that open file, so CloseHandle gives up both together.
 */
#include "platform/win/FileHandle.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

thread_local DWORD t_lastError = ERROR_SUCCESS;

// Handles are descriptors shifted by one, so that descriptor 0 is no null handle.
HANDLE ToHandle(int fd) {
    // Descriptor 0 becomes handle 1 and descriptor 3 becomes 4; -1 stays free for
    // INVALID_HANDLE_VALUE.
    return reinterpret_cast<HANDLE>((intptr_t)fd + 1);
}
int ToFd(HANDLE h) {
    return (int)(reinterpret_cast<intptr_t>(h) - 1);
}

DWORD ErrorOf(int err) {
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        return ERROR_FILE_NOT_FOUND;
    case EEXIST:
        return ERROR_FILE_EXISTS;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    default:
        return ERROR_INVALID_PARAMETER;
    }
}

// The lock file an office program leaves beside a document it has open.
bool HasOfficeLockFile(const std::string& path) {
    const size_t slash = path.rfind('/');
    // The slash stays with the folder, so "/a/b.ods" is checked as "/a/.~lock.b.ods#" and a bare
    // name is looked up in the current directory.
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    struct stat st {};
    return ::lstat((folder + ".~lock." + name + "#").c_str(), &st) == 0;
}

HANDLE Fail(DWORD error) {
    t_lastError = error;
    return INVALID_HANDLE_VALUE;
}

} // namespace

HANDLE CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                   SECURITY_ATTRIBUTES* /*lpSecurityAttributes*/, DWORD dwCreationDisposition,
                   DWORD /*dwFlagsAndAttributes*/, HANDLE /*hTemplateFile*/) {
    if (!lpFileName || !*lpFileName) return Fail(ERROR_INVALID_PARAMETER);
    const bool bRead = (dwDesiredAccess & GENERIC_READ) != 0;
    const bool bWrite = (dwDesiredAccess & GENERIC_WRITE) != 0;
    int flags = bRead && bWrite ? O_RDWR : bWrite ? O_WRONLY : O_RDONLY;
    switch (dwCreationDisposition) {
    case CREATE_NEW:
        flags |= O_CREAT | O_EXCL;
        break;
    case CREATE_ALWAYS:
        flags |= O_CREAT | O_TRUNC;
        break;
    case OPEN_EXISTING:
        break;
    case OPEN_ALWAYS:
        flags |= O_CREAT;
        break;
    case TRUNCATE_EXISTING:
        flags |= O_TRUNC;
        break;
    default:
        return Fail(ERROR_INVALID_PARAMETER);
    }
    // A share mode of 0 without write access takes no lock and opens like any shared reading.
    const bool bAlone = dwShareMode == 0 && bWrite;
    // Asked for alone, an existing file is neither created nor truncated before the lock is ours.
    if (bAlone && dwCreationDisposition == OPEN_EXISTING && HasOfficeLockFile(lpFileName))
        return Fail(ERROR_SHARING_VIOLATION);
    // O_TRUNC is held back here because open would empty the file even while another holder has it
    // locked.
    const int fd = ::open(lpFileName, (bAlone ? flags & ~O_TRUNC : flags) | O_CLOEXEC, 0666);
    if (fd < 0) {
        // A file there that may not be written cannot be had alone either.
        const int err = errno;
        const bool bDenied = err == EACCES || err == EPERM || err == EROFS || err == ETXTBSY;
        struct stat st {};
        // Limits the sharing error to regular files; a directory, for instance, keeps the code
        // ErrorOf gives it.
        const bool bFile = ::stat(lpFileName, &st) == 0 && S_ISREG(st.st_mode);
        return Fail(bAlone && bDenied && bFile ? ERROR_SHARING_VIOLATION : ErrorOf(err));
    }
    if (bAlone) {
        // Zeroed fields matter: start 0 with length 0 covers the whole file however far it grows,
        // and this kind of lock requires l_pid to be 0.
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        // F_OFD_SETLK does not wait, so a lock held elsewhere fails the opening at once.
        if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
            ::close(fd);
            return Fail(ERROR_SHARING_VIOLATION);
        }
        // Does the truncation held back at open, now that the lock is ours.
        if ((flags & O_TRUNC) && ::ftruncate(fd, 0) != 0) {
            ::close(fd);
            return Fail(ErrorOf(errno));
        }
    }
    t_lastError = ERROR_SUCCESS;
    return ToHandle(fd);
}

// Both handle values that stand for no file are turned away before ToFd; a successful close leaves
// the last error as it was.
BOOL CloseHandle(HANDLE hObject) {
    if (!hObject || hObject == INVALID_HANDLE_VALUE) {
        t_lastError = ERROR_INVALID_HANDLE;
        return FALSE;
    }
    if (::close(ToFd(hObject)) != 0) {
        t_lastError = ERROR_INVALID_HANDLE;
        return FALSE;
    }
    return TRUE;
}

DWORD GetLastError() {
    return t_lastError;
}

void SetLastError(DWORD dwErrCode) {
    t_lastError = dwErrCode;
}
