#include "sheet_editor/view/ReSearchLibrary.h"

#include <dlfcn.h>

namespace {

CReSearchLibrary* g_pLibrary = nullptr;

template <class PROC> PROC Lookup(void* module, const char* name) {
    return reinterpret_cast<PROC>(dlsym(module, name));
}

} // namespace

CReSearchLibrary::~CReSearchLibrary() {
    Free();
}

CReSearchLibrary::LoadResult CReSearchLibrary::Load(const char* path) {
    Free();
    if (!path || !*path) return NO_LIBRARY;
    // RTLD_LOCAL: the library's own names stay its own. RTLD_NODELETE: Qt may hold objects of
    // the search's classes until the application ends, so its code stays mapped after Free.
    m_hModule = dlopen(path, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!m_hModule) return NO_LIBRARY;
    if ((m_pfnSearch20 = Lookup<research::SEARCH_PROC20>(m_hModule, RESEARCH_ENTRY_V20))) return LOADED;
    if ((m_pfnSearch2 = Lookup<research::SEARCH_PROC2>(m_hModule, RESEARCH_ENTRY_V2))) return LOADED;
    if ((m_pfnSearch = Lookup<research::SEARCH_PROC>(m_hModule, RESEARCH_ENTRY_V1))) return LOADED;
    Free();
    return NO_ENTRY;
}

void CReSearchLibrary::Free() {
    m_pfnSearch20 = nullptr;
    m_pfnSearch2 = nullptr;
    m_pfnSearch = nullptr;
    if (m_hModule) dlclose(m_hModule);
    m_hModule = nullptr;
}

CReSearchLibrary* GetReSearchLibrary() {
    return g_pLibrary;
}

void SetReSearchLibrary(CReSearchLibrary* pLibrary) {
    g_pLibrary = pLibrary;
}
