// A file in memory. Its buffer is malloc'ed: Detach hands it to the caller, who frees it
// with free(). Subclasses that keep the buffer elsewhere override Alloc, Realloc and Free.
#pragma once
#include "platform/afx/File.h"

class CMemFile : public CFile {
    DECLARE_DYNAMIC(CMemFile)
public:
    // A growable file; the buffer grows in multiples of nGrowBytes (and at least by half its
    // size, so that long writes stay linear).
    explicit CMemFile(UINT nGrowBytes = 1024);
    // Attach, see below.
    CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    ~CMemFile() override;

    // With nGrowBytes 0 the buffer is the fixed content of the file (its length is the buffer
    // size), it stays the caller's, and writing beyond its end throws CMemoryException*.
    // Otherwise the file starts empty and takes the buffer over: it must come from malloc,
    // may be reallocated and is freed on Close unless detached.
    void Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    // Returns the buffer (the caller now owns it) and leaves the file empty and closed.
    BYTE* Detach();

    BOOL Open(const char* lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;
    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    ULONGLONG GetPosition() const override { return m_nPosition; }
    ULONGLONG GetLength() const override { return m_nFileSize; }
    void SetLength(ULONGLONG dwNewLen) override;
    void Flush() override {}
    void Close() override;
    void Abort() override { Close(); }

protected:
    // The buffer's memory: Alloc makes the first block, Realloc grows it; both answer null when
    // memory runs out.
    virtual BYTE* Alloc(size_t nBytes);
    virtual BYTE* Realloc(BYTE* lpMem, size_t nBytes);
    virtual void Free(BYTE* lpMem);
    // Frees an owned buffer and empties the file. A subclass that overrides Free calls it from
    // its own destructor, where the override still applies.
    void ReleaseBuffer();

    void GrowFile(size_t nNewLen);

    UINT m_nGrowBytes;
    size_t m_nPosition = 0;
    size_t m_nBufferSize = 0;
    size_t m_nFileSize = 0;
    BYTE* m_lpBuffer = nullptr;
    BOOL m_bAutoDelete = TRUE;
};
