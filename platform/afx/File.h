// Binary files on a path. Errors throw CFileException* (see Exception.h); Open reports them
// through its optional exception argument instead.
#pragma once
#include "platform/afx/Exception.h"

#include <string>

class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

    CFile();
    // Opens or throws CFileException*.
    CFile(const char* lpszFileName, UINT nOpenFlags);
    ~CFile() override;

    // modeCreate creates or truncates (keeps the content with modeNoTruncate); without it the
    // file must exist. Share flags are accepted and ignored.
    virtual BOOL Open(const char* lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);
    // Reads up to nCount bytes; fewer only at the end of the file.
    virtual UINT Read(void* lpBuf, UINT nCount);
    virtual void Write(const void* lpBuf, UINT nCount);
    virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    virtual void SetLength(ULONGLONG dwNewLen);
    virtual void Flush();
    virtual void Close();
    // Closes without throwing.
    virtual void Abort();
    BOOL IsOpen() const { return m_hFile >= 0; }

    const std::string& GetFilePath() const { return m_strFileName; }
    // The last component of the path.
    std::string GetFileName() const;

    static void Remove(const char* lpszFileName);
    static void Rename(const char* lpszOldName, const char* lpszNewName);

protected:
    [[noreturn]] void ThrowErrno(int nErrno) const;

    int m_hFile = -1;
    std::string m_strFileName;
};
