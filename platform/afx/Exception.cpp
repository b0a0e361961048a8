/*
 * Builds the exception objects the class library throws and turns them into message text. The
 * AfxThrow functions throw pointers to objects made with new, so a handler catches CException* or
 * a derived pointer and must end with Delete unless it passes the exception on. Each
 * GetErrorMessage zeroes the help context if one is asked for, then leaves the copying to
 * CopyMessage.
 */
#include "platform/afx/Exception.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)

namespace {
BOOL CopyMessage(const std::string& text, char* out, UINT nMax) {
    if (!out || nMax == 0) return FALSE;
    // Cuts the text to nMax - 1 characters and terminates it: with 8, "out of memory" becomes "out
    // of ". A cut text still returns TRUE.
    std::snprintf(out, nMax, "%s", text.c_str());
    return TRUE;
}
} // namespace

BOOL CException::GetErrorMessage(char* lpszError, UINT nMaxError, UINT* pnHelpContext) const {
    if (pnHelpContext) *pnHelpContext = 0;
    return CopyMessage("unknown error", lpszError, nMaxError);
}

BOOL CMemoryException::GetErrorMessage(char* lpszError, UINT nMaxError, UINT* pnHelpContext) const {
    if (pnHelpContext) *pnHelpContext = 0;
    return CopyMessage("out of memory", lpszError, nMaxError);
}

// A null name becomes an empty string, as a std::string cannot be built from null.
CArchiveException::CArchiveException(int cause, const char* lpszArchiveName)
    : m_cause(cause), m_strFileName(lpszArchiveName ? lpszArchiveName : "") {}

BOOL CArchiveException::GetErrorMessage(char* lpszError, UINT nMaxError, UINT* pnHelpContext) const {
    static const char* const texts[] = {"no error",
                                        "archive error",
                                        "archive is read-only",
                                        "unexpected end of archive",
                                        "archive is write-only",
                                        "bad object index",
                                        "unknown class in archive",
                                        "unsupported class version"};
    if (pnHelpContext) *pnHelpContext = 0;
    // texts is indexed by cause, so its order must follow the cause constants; a value outside the
    // table reads as the generic text.
    const char* t = m_cause >= 0 && m_cause <= badSchema ? texts[m_cause] : texts[genericException];
    return CopyMessage(m_strFileName.empty() ? t : m_strFileName + ": " + t, lpszError, nMaxError);
}

CFileException::CFileException(int cause, LONG lOsError, const char* lpszFileName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszFileName ? lpszFileName : "") {}

BOOL CFileException::GetErrorMessage(char* lpszError, UINT nMaxError, UINT* pnHelpContext) const {
    if (pnHelpContext) *pnHelpContext = 0;
    // m_cause plays no part in the text. The buffer strerror returns may be reused by a later
    // call, so it is copied at once.
    std::string t = m_lOsError > 0 ? std::strerror((int)m_lOsError) : "file error";
    return CopyMessage(m_strFileName.empty() ? t : m_strFileName + ": " + t, lpszError, nMaxError);
}

// Several errno values share one cause: EACCES and EEXIST both become accessDenied, so the exact
// errno has to travel separately as m_lOsError.
int CFileException::ErrnoToException(int nErrno) {
    switch (nErrno) {
    case 0:
        return none;
    case ENOENT:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
        return accessDenied;
    case EBADF:
        return invalidFile;
    case ESPIPE:
    case EINVAL:
        return badSeek;
    case EIO:
        return hardIO;
    case ENOSPC:
    case EDQUOT:
        return diskFull;
    default:
        return genericException;
    }
}

void AfxThrowMemoryException() {
    throw new CMemoryException;
}

void AfxThrowArchiveException(int cause, const char* lpszArchiveName) {
    throw new CArchiveException(cause, lpszArchiveName);
}

void AfxThrowFileException(int cause, LONG lOsError, const char* lpszFileName) {
    throw new CFileException(cause, lOsError, lpszFileName);
}
