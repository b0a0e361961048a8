/*
 * Answers two system queries without keeping any state: the version record is filled with
 * constants, and message texts come from the C library's strerror_r. Failure shows only in the
 * return value, FALSE or 0.
 */
#include "platform/win/Version.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

BOOL GetVersionExA(OSVERSIONINFOA* info) {
    if (!info || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA)) return FALSE;
    info->dwMajorVersion = 5;
    info->dwMinorVersion = 1;
    info->dwBuildNumber = 2600;
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
    return TRUE;
}

DWORD FormatMessageA(DWORD flags, LPCVOID, DWORD messageId, DWORD, LPSTR buffer, DWORD size, void*) {
    if (!(flags & FORMAT_MESSAGE_FROM_SYSTEM) || !buffer || size == 0) return 0;
    if (messageId == 0 || messageId > 4095) return 0;
    char text[512];
    text[0] = 0;
    // The GNU variant may return a static text instead of filling ours.
    const char* found = strerror_r((int)messageId, text, sizeof text);
    // For a number it does not know, the C library makes up "Unknown error N"; that counts as no
    // text.
    if (!found || !*found || std::strncmp(found, "Unknown error", 13) == 0) return 0;
    const size_t n = std::strlen(found);
    // The NUL needs room too: a 10-character text fails with size 10, leaving the buffer
    // untouched, and fits with 11.
    if (n + 1 > size) return 0;
    std::memcpy(buffer, found, n + 1);
    return (DWORD)n;
}
