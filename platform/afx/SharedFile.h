// A memory file on a global memory handle, the form in which clipboard data travels. The file
// keeps its block locked while it holds it.
#pragma once
#include "platform/afx/MemFile.h"
#include "platform/win/GlobalMemory.h"

class CSharedFile : public CMemFile {
    DECLARE_DYNAMIC(CSharedFile)
public:
    // A growable file whose block is allocated with nAllocFlags and grows in steps of
    // nGrowBytes.
    explicit CSharedFile(UINT nAllocFlags = GMEM_DDESHARE | GMEM_MOVEABLE, UINT nGrowBytes = 4096);
    ~CSharedFile() override;

    // Hands the block, unlocked, to the caller and leaves the file empty; null when the file has
    // none. The block is at least as long as the file.
    HGLOBAL Detach();
    // Takes the block over (it is freed on Close unless detached again): the file's content is
    // the whole block, read from the start. With bAllowGrow a write past its end grows the
    // block; otherwise it throws CMemoryException*.
    void SetHandle(HGLOBAL hGlobalMemory, BOOL bAllowGrow = TRUE);
    // Frees the block.
    void Close() override;

protected:
    BYTE* Alloc(size_t nBytes) override;
    BYTE* Realloc(BYTE* lpMem, size_t nBytes) override;
    void Free(BYTE* lpMem) override;

private:
    UINT m_nAllocFlags;
    UINT m_nGrowStep;
    HGLOBAL m_hGlobalMemory = nullptr;
};
