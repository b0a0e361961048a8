// The compression context: one cabinet, its entries added in the caller's order, written at
// flush. Backed by libgcab, which writes one folder with MSZIP; the set identifier and the name
// encoding of each entry are set in the written bytes afterwards.
#pragma once
#include "platform/cabinet/CabTypes.h"

#include <vector>

typedef struct _GCabFolder GCabFolder;

class CCabCompressor {
public:
    CCabCompressor();
    ~CCabCompressor();
    CCabCompressor(const CCabCompressor&) = delete;
    CCabCompressor& operator=(const CCabCompressor&) = delete;

    // FALSE (with the reason in the error record) for parameters that cannot be written.
    BOOL Create(const CCabParameters& params);
    // Reads the source through the open-info callback and adds it under the name (UTF-8, no
    // folder). FALSE when the source cannot be read, the name cannot be carried or is already
    // in the cabinet, or the cabinet would pass the format's limits.
    BOOL AddFile(const char* pszSourcePath, const char* pszNameInCabinet, BOOL bExecute,
                 CabOpenInfoCallback pfnOpenInfo, void* pContext, int nCompression);
    // Writes the cabinet at the parameters' folder and name.
    BOOL Flush();
    // Ends the context; FALSE when it was not created.
    BOOL Destroy();

    const CCabError& GetError() const { return m_Error; }

private:
    CCabParameters m_Params;
    CCabError m_Error;
    GCabFolder* m_pFolder;
    int m_nCompression;
    std::vector<WORD> m_Attributes; // the attribute word of each entry, in order
    ULONGLONG m_nTotal;             // bytes of every entry
    BOOL m_bCreated;

    BOOL Fail(int code, int err = 0);
};
