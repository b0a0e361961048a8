// The decompression context: tells whether a file is a cabinet and copies its entries out in
// cabinet order through a notification callback. Backed by libgcab; every entry is decompressed
// before the first notification, so a damaged cabinet hands out nothing.
#pragma once
#include "platform/cabinet/CabTypes.h"

class CCabDecompressor {
public:
    // Cabinets whose entries add up to more, or to more than 4096 bytes for every byte of the
    // cabinet, are refused before anything is decompressed.
    static const ULONGLONG kMaxExpandedBytes = 0x40000000ull;
    // An entry larger than this is refused the same way (see SetMaxEntryBytes).
    static const ULONGLONG kDefaultMaxEntryBytes = 0x10000000ull;

    CCabDecompressor();
    ~CCabDecompressor();
    CCabDecompressor(const CCabDecompressor&) = delete;
    CCabDecompressor& operator=(const CCabDecompressor&) = delete;

    BOOL Create();
    // Reads the header from the descriptor's current position.
    BOOL IsCabinet(int fd, CCabinetInfo* pInfo);
    // Copies every entry of the cabinet folder + name: one copy-file notification per entry
    // and, when the callback took it, one close-file-info. FALSE when the cabinet cannot be
    // read, is damaged, or a callback ended the copy.
    BOOL Copy(const char* pszCabinetName, const char* pszCabinetPath, CabNotifyCallback pfnNotify,
              void* pContext);
    // Ends the context; FALSE when it was not created.
    BOOL Destroy();

    const CCabError& GetError() const { return m_Error; }
    // The most one entry may expand to: a cabinet with a larger entry is refused, tooLarge,
    // before anything is decompressed.
    void SetMaxEntryBytes(ULONGLONG n) { m_nMaxEntryBytes = n; }

private:
    CCabError m_Error;
    BOOL m_bCreated;
    ULONGLONG m_nMaxEntryBytes = kDefaultMaxEntryBytes;

    BOOL Fail(int code, int err = 0);
};
