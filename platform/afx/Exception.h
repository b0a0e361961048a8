// Exceptions of the class library. Convention: they are thrown as pointers to objects
// allocated with new, caught as `catch (CException* e)` and released with `e->Delete()`:
//
//     try { ar >> n; } catch (CException* e) { e->Delete(); }
//
// CArchiveException and CFileException come from archives and files; CMemoryException from
// CMemFile when it cannot grow. Allocation by `new` elsewhere still throws std::bad_alloc.
#pragma once
#include "platform/afx/Object.h"

#include <string>

class CException : public CObject {
    DECLARE_DYNAMIC(CException)
public:
    CException() = default;
    // Frees an exception caught by pointer.
    void Delete() { delete this; }
    virtual BOOL GetErrorMessage(char* lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const;
};

class CMemoryException : public CException {
    DECLARE_DYNAMIC(CMemoryException)
public:
    BOOL GetErrorMessage(char* lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;
};

class CArchiveException : public CException {
    DECLARE_DYNAMIC(CArchiveException)
public:
    enum {
        none,
        genericException,
        readOnly,
        endOfFile,
        writeOnly,
        badIndex,
        badClass,
        badSchema,
    };
    explicit CArchiveException(int cause = none, const char* lpszArchiveName = nullptr);
    BOOL GetErrorMessage(char* lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;

    int m_cause;
    std::string m_strFileName;
};

class CFileException : public CException {
    DECLARE_DYNAMIC(CFileException)
public:
    enum {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
    };
    explicit CFileException(int cause = none, LONG lOsError = -1, const char* lpszFileName = nullptr);
    BOOL GetErrorMessage(char* lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;

    // The cause that fits an errno value.
    static int ErrnoToException(int nErrno);

    int m_cause;
    LONG m_lOsError;
    std::string m_strFileName;
};

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowArchiveException(int cause, const char* lpszArchiveName = nullptr);
[[noreturn]] void AfxThrowFileException(int cause, LONG lOsError = -1, const char* lpszFileName = nullptr);
