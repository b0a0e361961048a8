/*
 * Keeps a memory file's bytes in one global memory block. The Alloc, Realloc and Free overrides
 * ignore the pointer they are given and work on m_hGlobalMemory, which stays locked between calls
 * and is unlocked before it is resized, freed or handed over. SetHandle and Detach move a block in
 * and out by setting the base's buffer, sizes and position directly.
 */
#include "platform/afx/SharedFile.h"

IMPLEMENT_DYNAMIC(CSharedFile, CMemFile)

CSharedFile::CSharedFile(UINT nAllocFlags, UINT nGrowBytes)
    : CMemFile(nGrowBytes), m_nAllocFlags(nAllocFlags), m_nGrowStep(nGrowBytes) {}

CSharedFile::~CSharedFile() {
    // The base destructor would no longer reach this class's Free.
    Close();
}

void CSharedFile::Close() {
    ReleaseBuffer();
    // An empty block taken over has no buffer for ReleaseBuffer to free.
    Free(nullptr);
}

BYTE* CSharedFile::Alloc(size_t nBytes) {
    return Realloc(nullptr, nBytes);
}

BYTE* CSharedFile::Realloc(BYTE*, size_t nBytes) {
    if (!m_hGlobalMemory) {
        HGLOBAL h = ::GlobalAlloc(m_nAllocFlags, nBytes);
        if (!h) return nullptr;
        m_hGlobalMemory = h;
        return static_cast<BYTE*>(::GlobalLock(h));
    }
    ::GlobalUnlock(m_hGlobalMemory);
    HGLOBAL h = ::GlobalReAlloc(m_hGlobalMemory, nBytes, GMEM_MOVEABLE);
    if (!h) {
        // The old block stays the file's.
        ::GlobalLock(m_hGlobalMemory);
        return nullptr;
    }
    // Resizing may change both the handle and the address, so both are taken anew.
    m_hGlobalMemory = h;
    return static_cast<BYTE*>(::GlobalLock(h));
}

void CSharedFile::Free(BYTE*) {
    if (!m_hGlobalMemory) return;
    ::GlobalUnlock(m_hGlobalMemory);
    ::GlobalFree(m_hGlobalMemory);
    m_hGlobalMemory = nullptr;
}

HGLOBAL CSharedFile::Detach() {
    HGLOBAL h = m_hGlobalMemory;
    if (h) ::GlobalUnlock(h);
    m_hGlobalMemory = nullptr;
    m_lpBuffer = nullptr;
    m_nBufferSize = m_nFileSize = m_nPosition = 0;
    m_bAutoDelete = TRUE;
    // Undoes the zero step that SetHandle leaves when growth is not allowed.
    m_nGrowBytes = m_nGrowStep;
    return h;
}

void CSharedFile::SetHandle(HGLOBAL hGlobalMemory, BOOL bAllowGrow) {
    Close();
    // A step of 0 stands for no growth, so a file built with step 0 gets 4096 here when it may
    // grow.
    m_nGrowBytes = bAllowGrow ? (m_nGrowStep ? m_nGrowStep : 4096) : 0;
    if (!hGlobalMemory) return;
    m_hGlobalMemory = hGlobalMemory;
    m_lpBuffer = static_cast<BYTE*>(::GlobalLock(hGlobalMemory));
    m_nBufferSize = m_nFileSize = m_lpBuffer ? ::GlobalSize(hGlobalMemory) : 0;
    m_nPosition = 0;
    m_bAutoDelete = TRUE;
}
