// Data put on the clipboard in several formats at once, and the clipboard form of an embedded
// object: its stored form under "Embed Source" beside its picture as CF_DIB.
#pragma once
#include "platform/ole/OleTypes.h"
#include "platform/win/GlobalMemory.h"

#include <vector>

// The registered clipboard format that holds a client item's stored form.
extern const char kEmbedSourceFormat[];

class COleDataSource {
public:
    COleDataSource() = default;
    ~COleDataSource();
    COleDataSource(const COleDataSource&) = delete;
    COleDataSource& operator=(const COleDataSource&) = delete;

    // Takes the block (freed with the source); a second block of a format replaces the first.
    void CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal);
    // Replaces the clipboard's content with every cached format; FALSE when that failed.
    BOOL SetClipboard();
    void Empty();

private:
    struct Entry {
        CLIPFORMAT format;
        HGLOBAL block;
    };
    std::vector<Entry> m_entries;
};
