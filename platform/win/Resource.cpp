// The program's named-type resources: the table "qm_resources" that the build's assembler file
// fills, read through the bounds the linker gives every section with a C name.
#include "platform/win/Resource.h"

#include <strings.h>

#include <cstdio>
#include <string>

// Weak: a program without named resources has no such section, and the bounds stay null.
extern "C" {
extern const QM_NAMED_RESOURCE __start_qm_resources[] __attribute__((weak, visibility("hidden")));
extern const QM_NAMED_RESOURCE __stop_qm_resources[] __attribute__((weak, visibility("hidden")));
}

namespace {

// An integer name or type is looked up in its "#<id>" form.
std::string NameOf(LPCSTR p) {
    if (!IS_INTRESOURCE(p)) return p;
    char text[16];
    std::snprintf(text, sizeof text, "#%u", (unsigned)(uintptr_t)p);
    return text;
}

const QM_NAMED_RESOURCE* EntryOf(HRSRC h) {
    return reinterpret_cast<const QM_NAMED_RESOURCE*>(h);
}

} // namespace

HRSRC FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType) {
    if (hModule || !lpName || !lpType || !__start_qm_resources || !__stop_qm_resources) return nullptr;
    const std::string name = NameOf(lpName), type = NameOf(lpType);
    for (const QM_NAMED_RESOURCE* e = __start_qm_resources; e < __stop_qm_resources; ++e)
        if (strcasecmp(e->type, type.c_str()) == 0 && strcasecmp(e->name, name.c_str()) == 0)
            return reinterpret_cast<HRSRC>(const_cast<QM_NAMED_RESOURCE*>(e));
    return nullptr;
}

HGLOBAL LoadResource(HMODULE, HRSRC hResInfo) {
    if (!hResInfo) return nullptr;
    return reinterpret_cast<HGLOBAL>(const_cast<BYTE*>(EntryOf(hResInfo)->begin));
}

DWORD SizeofResource(HMODULE, HRSRC hResInfo) {
    if (!hResInfo) return 0;
    const QM_NAMED_RESOURCE* e = EntryOf(hResInfo);
    return (DWORD)(e->end - e->begin);
}

LPVOID LockResource(HGLOBAL hResData) {
    return reinterpret_cast<LPVOID>(hResData);
}
