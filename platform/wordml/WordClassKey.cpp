/*
 * Creates and looks up a single registry key; writing also sets the key's default value to its own
 * name, while the lookup only asks whether the key opens.
 */
#include "platform/wordml/WordClassKey.h"

#include "platform/registry/Registry.h"

namespace {

const char kProgId[] = "Word.Application";

} // namespace

BOOL WordWriteClassKey() {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, kProgId, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
        return FALSE;
    // The size includes the closing NUL, which REG_SZ data is expected to carry.
    const LSTATUS status =
        RegSetValueExA(key, nullptr, 0, REG_SZ, (const BYTE*)kProgId, (DWORD)sizeof kProgId);
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

BOOL WordHasClassKey() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, kProgId, 0, KEY_READ, &key) != ERROR_SUCCESS) return FALSE;
    RegCloseKey(key);
    return TRUE;
}
