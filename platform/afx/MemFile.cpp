/*
 * Keeps a file's bytes in one memory block, described by its capacity, the file length within it
 * and the current position. Write and SetLength ask GrowFile for room before they touch the block.
 * The position may lie past the length after a Seek; Read then returns 0 and Write fills the gap.
 * m_bAutoDelete records whether ReleaseBuffer frees the block or leaves it to the caller.
 */
#include "platform/afx/MemFile.h"

#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNAMIC(CMemFile, CFile)

CMemFile::CMemFile(UINT nGrowBytes) : m_nGrowBytes(nGrowBytes) {}

CMemFile::CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes) : m_nGrowBytes(0) {
    Attach(lpBuffer, nBufferSize, nGrowBytes);
}

CMemFile::~CMemFile() {
    ReleaseBuffer();
}

BYTE* CMemFile::Alloc(size_t nBytes) {
    return static_cast<BYTE*>(std::malloc(nBytes));
}

BYTE* CMemFile::Realloc(BYTE* lpMem, size_t nBytes) {
    return static_cast<BYTE*>(std::realloc(lpMem, nBytes));
}

void CMemFile::Free(BYTE* lpMem) {
    std::free(lpMem);
}

void CMemFile::ReleaseBuffer() {
    if (m_lpBuffer && m_bAutoDelete) Free(m_lpBuffer);
    m_lpBuffer = nullptr;
    m_nBufferSize = m_nFileSize = m_nPosition = 0;
}

void CMemFile::Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes) {
    ReleaseBuffer();
    m_lpBuffer = lpBuffer;
    m_nBufferSize = lpBuffer ? nBufferSize : 0;
    m_nGrowBytes = nGrowBytes;
    // Attaching 100 bytes with nGrowBytes 0 gives a length of 100 and no ownership; with 64 the
    // length is 0, the capacity 100, and the block is owned.
    m_nFileSize = nGrowBytes == 0 ? m_nBufferSize : 0;
    m_bAutoDelete = nGrowBytes != 0;
}

BYTE* CMemFile::Detach() {
    BYTE* p = m_lpBuffer;
    m_lpBuffer = nullptr;
    m_nBufferSize = m_nFileSize = m_nPosition = 0;
    // Restores the default, so that a block allocated by later writes is freed.
    m_bAutoDelete = TRUE;
    return p;
}

BOOL CMemFile::Open(const char*, UINT, CFileException* pError) {
    // A memory file has no path.
    if (pError) pError->m_cause = CFileException::genericException;
    return FALSE;
}

void CMemFile::GrowFile(size_t nNewLen) {
    if (nNewLen <= m_nBufferSize) return;
    if (m_nGrowBytes == 0) AfxThrowMemoryException();
    // With a capacity of 1024, nGrowBytes 1024 and 1025 bytes needed, half as much again is 1536,
    // which rounds up to 2048.
    size_t n = m_nBufferSize + m_nBufferSize / 2;
    if (n < nNewLen) n = nNewLen;
    n = (n + m_nGrowBytes - 1) / m_nGrowBytes * m_nGrowBytes;
    BYTE* p = m_lpBuffer ? Realloc(m_lpBuffer, n) : Alloc(n);
    // The members still describe the old block here, so a failed growth loses no content.
    if (!p) AfxThrowMemoryException();
    m_lpBuffer = p;
    m_nBufferSize = n;
    m_bAutoDelete = TRUE;
}

UINT CMemFile::Read(void* lpBuf, UINT nCount) {
    // This test also keeps the unsigned subtraction below from wrapping.
    if (m_nPosition >= m_nFileSize || nCount == 0) return 0;
    size_t n = m_nFileSize - m_nPosition;
    if (n > nCount) n = nCount;
    std::memcpy(lpBuf, m_lpBuffer + m_nPosition, n);
    m_nPosition += n;
    return (UINT)n;
}

void CMemFile::Write(const void* lpBuf, UINT nCount) {
    if (nCount == 0) return;
    size_t end = m_nPosition + nCount;
    if (end > m_nBufferSize) GrowFile(end);
    // With length 10, a seek to 20 and a write of 5, bytes 10 to 19 are zeroed and the length
    // becomes 25.
    if (m_nPosition > m_nFileSize) std::memset(m_lpBuffer + m_nFileSize, 0, m_nPosition - m_nFileSize);
    std::memcpy(m_lpBuffer + m_nPosition, lpBuf, nCount);
    m_nPosition = end;
    if (end > m_nFileSize) m_nFileSize = end;
}

ULONGLONG CMemFile::Seek(LONGLONG lOff, UINT nFrom) {
    LONGLONG base = nFrom == begin ? 0 : nFrom == current ? (LONGLONG)m_nPosition : (LONGLONG)m_nFileSize;
    LONGLONG pos = base + lOff;
    if (pos < 0) AfxThrowFileException(CFileException::badSeek);
    m_nPosition = (size_t)pos;
    return (ULONGLONG)pos;
}

void CMemFile::SetLength(ULONGLONG dwNewLen) {
    if (dwNewLen > m_nBufferSize) GrowFile((size_t)dwNewLen);
    if (dwNewLen > m_nFileSize) std::memset(m_lpBuffer + m_nFileSize, 0, (size_t)dwNewLen - m_nFileSize);
    m_nFileSize = (size_t)dwNewLen;
    // Shrinking keeps the capacity but pulls the position back to the new end.
    if (m_nPosition > m_nFileSize) m_nPosition = m_nFileSize;
}

void CMemFile::Close() {
    ReleaseBuffer();
}
