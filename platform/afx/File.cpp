/*
 * Wraps a POSIX descriptor, with -1 in m_hFile meaning closed. Open reports failure by returning
 * FALSE and filling the caller's exception object, while the other operations hand errno to
 * ThrowErrno, which throws. Reading, writing, seeking and sizing a closed file throw EBADF;
 * flushing or closing one does nothing.
 */
#include "platform/afx/File.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CFile, CObject)

CFile::CFile() = default;

CFile::CFile(const char* lpszFileName, UINT nOpenFlags) {
    // e only collects the details from Open; what is thrown must be a heap object, since the
    // catcher deletes it.
    CFileException e;
    if (!Open(lpszFileName, nOpenFlags, &e))
        AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName.c_str());
}

CFile::~CFile() {
    // Calls close directly, because an exception thrown by Close would terminate the program when
    // it left a destructor.
    if (m_hFile >= 0) ::close(m_hFile);
}

BOOL CFile::Open(const char* lpszFileName, UINT nOpenFlags, CFileException* pError) {
    // The old file is dropped first, so a failed Open leaves the object closed.
    if (m_hFile >= 0) Abort();
    m_strFileName = lpszFileName ? lpszFileName : "";
    int flags = O_CLOEXEC;
    switch (nOpenFlags & 3) {
    case modeRead:
        flags |= O_RDONLY;
        break;
    case modeWrite:
        flags |= O_WRONLY;
        break;
    default:
        flags |= O_RDWR;
        break;
    }
    // For example, modeCreate | modeWrite is 0x1001: the low two bits give O_WRONLY, and this
    // block adds O_CREAT and O_TRUNC. Without modeCreate, modeNoTruncate has no effect.
    if (nOpenFlags & modeCreate) {
        flags |= O_CREAT;
        if (!(nOpenFlags & modeNoTruncate)) flags |= O_TRUNC;
    }
    int fd = lpszFileName ? ::open(lpszFileName, flags, 0666) : -1;
    if (fd < 0) {
        // A null name never reaches open and so sets no errno; ENOENT stands in.
        int err = lpszFileName ? errno : ENOENT;
        if (pError) {
            pError->m_cause = CFileException::ErrnoToException(err);
            pError->m_lOsError = err;
            pError->m_strFileName = m_strFileName;
        }
        return FALSE;
    }
    struct stat st;
    // A read-only open succeeds on a directory, so directories are turned away here, before
    // m_hFile takes the descriptor.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        if (pError) {
            pError->m_cause = CFileException::accessDenied;
            pError->m_lOsError = EISDIR;
            pError->m_strFileName = m_strFileName;
        }
        return FALSE;
    }
    m_hFile = fd;
    return TRUE;
}

void CFile::ThrowErrno(int nErrno) const {
    AfxThrowFileException(CFileException::ErrnoToException(nErrno), nErrno, m_strFileName.c_str());
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
    if (m_hFile < 0) ThrowErrno(EBADF);
    UINT done = 0;
    char* p = static_cast<char*>(lpBuf);
    while (done < nCount) {
        // One call may deliver less than asked, so the loop goes on until nCount is reached or
        // read returns 0. Asked for 100 with 60 left, it returns 60.
        ssize_t n = ::read(m_hFile, p + done, nCount - done);
        if (n < 0) {
            // A signal arrived before any byte was moved; the same request is simply repeated.
            if (errno == EINTR) continue;
            ThrowErrno(errno);
        }
        if (n == 0) break;
        done += (UINT)n;
    }
    return done;
}

void CFile::Write(const void* lpBuf, UINT nCount) {
    if (m_hFile < 0) ThrowErrno(EBADF);
    const char* p = static_cast<const char*>(lpBuf);
    UINT done = 0;
    while (done < nCount) {
        ssize_t n = ::write(m_hFile, p + done, nCount - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowErrno(errno);
        }
        done += (UINT)n;
    }
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom) {
    if (m_hFile < 0) ThrowErrno(EBADF);
    int whence = nFrom == begin ? SEEK_SET : nFrom == current ? SEEK_CUR : SEEK_END;
    off_t r = ::lseek(m_hFile, (off_t)lOff, whence);
    if (r < 0) ThrowErrno(errno);
    return (ULONGLONG)r;
}

ULONGLONG CFile::GetPosition() const {
    if (m_hFile < 0) ThrowErrno(EBADF);
    off_t r = ::lseek(m_hFile, 0, SEEK_CUR);
    if (r < 0) ThrowErrno(errno);
    return (ULONGLONG)r;
}

ULONGLONG CFile::GetLength() const {
    if (m_hFile < 0) ThrowErrno(EBADF);
    struct stat st;
    if (::fstat(m_hFile, &st) != 0) ThrowErrno(errno);
    return (ULONGLONG)st.st_size;
}

void CFile::SetLength(ULONGLONG dwNewLen) {
    if (m_hFile < 0) ThrowErrno(EBADF);
    if (::ftruncate(m_hFile, (off_t)dwNewLen) != 0) ThrowErrno(errno);
}

void CFile::Flush() {
    if (m_hFile < 0) return;
    // EINVAL and EROFS mean that the descriptor does not support syncing, which is not treated as
    // an error.
    if (::fsync(m_hFile) != 0 && errno != EINVAL && errno != EROFS) ThrowErrno(errno);
}

void CFile::Close() {
    if (m_hFile < 0) return;
    int fd = m_hFile;
    // Cleared before the call, so that a throw cannot lead the destructor to close the same number
    // again.
    m_hFile = -1;
    if (::close(fd) != 0) ThrowErrno(errno);
}

void CFile::Abort() {
    if (m_hFile >= 0) ::close(m_hFile);
    m_hFile = -1;
}

std::string CFile::GetFileName() const {
    size_t slash = m_strFileName.find_last_of('/');
    // "a/b.txt" gives "b.txt"; a path ending in a slash gives an empty name.
    return slash == std::string::npos ? m_strFileName : m_strFileName.substr(slash + 1);
}

void CFile::Remove(const char* lpszFileName) {
    if (::unlink(lpszFileName) != 0)
        AfxThrowFileException(CFileException::ErrnoToException(errno), errno, lpszFileName);
}

void CFile::Rename(const char* lpszOldName, const char* lpszNewName) {
    // The exception names the old path, even when the new one caused the failure.
    if (std::rename(lpszOldName, lpszNewName) != 0)
        AfxThrowFileException(CFileException::ErrnoToException(errno), errno, lpszOldName);
}
