// The re-search library as the program loads it at start: the first of its three entry points
// that it exports, and nothing else of it. The view's re-search command calls what is installed.
#pragma once
#include "platform/afx/String.h"
#include "question_search/ReSearchApi.h"

class CReSearchLibrary {
public:
    enum LoadResult {
        LOADED,     // one entry point found
        NO_LIBRARY, // the file cannot be loaded
        NO_ENTRY,   // it exports none of the three (and is freed again)
    };

    CReSearchLibrary() = default;
    ~CReSearchLibrary();
    CReSearchLibrary(const CReSearchLibrary&) = delete;
    CReSearchLibrary& operator=(const CReSearchLibrary&) = delete;

    // Frees what was loaded before, then loads the library at the path.
    LoadResult Load(const char* path);
    void Free();
    BOOL HasEntry() const { return m_pfnSearch20 || m_pfnSearch2 || m_pfnSearch; }

    // At most one is set.
    research::SEARCH_PROC20 m_pfnSearch20 = nullptr;
    research::SEARCH_PROC2 m_pfnSearch2 = nullptr;
    research::SEARCH_PROC m_pfnSearch = nullptr;

private:
    void* m_hModule = nullptr;
};

// The library the program loaded; null (the default) when there is none, and re-search does
// nothing. The caller keeps ownership.
CReSearchLibrary* GetReSearchLibrary();
void SetReSearchLibrary(CReSearchLibrary* pLibrary);
