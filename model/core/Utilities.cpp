/*
 * Classifies and widens single characters, checks the Windows version, fetches system error texts
 * and looks for files or folders by pattern. The character functions look at the first code unit
 * of their text only. The file tests share one path: EntryExists converts the cp932 pattern to
 * UTF-8 with SystemPath, then asks for the entry directly or lists its folder and filters the
 * names with WildcardMatch. Failures are reported as 0, not thrown.
 */
#include "model/core/Utilities.h"

#include "platform/win/CodePage.h"

#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <vector>

// Filled only when IsSupportedWindows runs, which clears it first; before that it is all zero.
OSVERSIONINFOA g_versionInfo = {};

void ToFullWidthOperator(CStringW& text) {
    try {
        if (text.GetLength() == 0) return;
        char16_t c = text.GetAt(0);
        // Each full-width form is the ASCII code plus 0xFEE0: + is 0x2B and becomes 0xFF0B. Other
        // characters pass unchanged, but the text is still cut to one unit below.
        switch (c) {
        case u'+':
            c = u'\xFF0B';
            break;
        case u'-':
            c = u'\xFF0D';
            break;
        case u'<':
            c = u'\xFF1C';
            break;
        case u'=':
            c = u'\xFF1D';
            break;
        case u'>':
            c = u'\xFF1E';
            break;
        default:
            break;
        }
        text = c;
    } catch (...) {
    }
}

int IsRelationChar(const CStringW& text) {
    // Holds the five full-width signs that ToFullWidthOperator produces but not their ASCII forms,
    // so a plain + answers 0 until it has been widened.
    static const char16_t kRelations[] = u"\x00B1\x00D7\x00F7\x221D\x221E\x223D\x2252\x2260\x2261\x2266\x2267"
                                         u"\x22A5\x30FB\xFF0B\xFF0D\xFF1C\xFF1D\xFF1E";
    if (text.GetLength() == 0) return 0;
    const char16_t c = text.GetAt(0);
    // Stops at the terminating 0 before comparing it, so a text that starts with a 0 unit matches
    // nothing.
    for (const char16_t* p = kRelations; *p; ++p)
        if (*p == c) return 1;
    return 0;
}

int IsSingleByteChar(WCHAR code) {
    return code <= 0xFF || (code >= 0xFF61 && code <= 0xFF9F) ? 1 : 0;
}

int IsSupportedVersion(const OSVERSIONINFOA& info) {
    if (info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS) return 1;
    // Only the major version counts: NT 5.1 passes, 6.0 does not.
    if (info.dwPlatformId == VER_PLATFORM_WIN32_NT) return info.dwMajorVersion <= 5 ? 1 : 0;
    return 0;
}

int IsSupportedWindows() {
    std::memset(&g_versionInfo, 0, sizeof g_versionInfo);
    // GetVersionExA reads this size to learn which structure it was given and fails without it, so
    // it must be set after the clearing and before the call.
    g_versionInfo.dwOSVersionInfoSize = sizeof g_versionInfo;
    if (!GetVersionExA(&g_versionInfo)) return 0;
    return IsSupportedVersion(g_versionInfo);
}

int GetSystemErrorText(DWORD messageId, CString& out) {
    try {
        out = "";
        char buffer[1024];
        // No insert arguments are passed, so IGNORE_INSERTS is needed to leave marks such as %1 in
        // the message as they stand.
        const DWORD n =
            FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, messageId,
                           MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), buffer, sizeof buffer, nullptr);
        if (n == 0) return 0;
        out = buffer;
        return (int)n;
    } catch (...) {
        return 0;
    }
}

namespace {

// A cp932 path as the file system spells it (UTF-8).
std::string SystemPath(const char* ansi) {
    // An empty result stands for a null, empty or unconvertible path; EntryExists takes it as no
    // match.
    if (!ansi || !*ansi) return std::string();
    const int units = MultiByteToWideChar(CP_ACP, 0, ansi, -1, nullptr, 0);
    if (units <= 0) return std::string();
    std::vector<WCHAR> wide(units);
    MultiByteToWideChar(CP_ACP, 0, ansi, -1, wide.data(), units);
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return std::string();
    std::string utf8(bytes, '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), -1, &utf8[0], bytes, nullptr, nullptr);
    // The length -1 made both conversions include the terminating 0; it is cut off here so that
    // the string can be searched and joined.
    utf8.resize(std::strlen(utf8.c_str()));
    return utf8;
}

// "*" any run, "?" any one byte; the file system's names compare as they are.
bool WildcardMatch(const char* pattern, const char* name) {
    // Remembers the last star and where its run ends. On a mismatch the run grows by one byte and
    // matching restarts after the star: for "a*c" and "abc" the star first takes nothing, c fails
    // against b, the run becomes "b", and c then matches. Earlier stars need no retry.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name) {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' || *pattern == *name) {
            ++pattern;
            ++name;
        } else if (star) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*') ++pattern;
    // The name is used up, so the pattern matches only if nothing but stars was left.
    return *pattern == 0;
}

// 1 when an entry of the wanted kind matches the pattern.
int EntryExists(const char* ansiPattern, bool wantFolder) {
    try {
        const std::string pattern = SystemPath(ansiPattern);
        if (pattern.empty()) return 0;
        struct stat st;
        // Wildcards work in the last path component only; in a folder part they are taken
        // literally.
        const size_t slash = pattern.find_last_of('/');
        const std::string name = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
        if (name.find_first_of("*?") == std::string::npos) {
            if (stat(pattern.c_str(), &st) != 0) return 0;
            return S_ISDIR(st.st_mode) == wantFolder ? 1 : 0;
        }
        // The slash itself is the folder for a pattern such as "/a*", where cutting before it
        // would leave an empty name.
        const std::string folder = slash == std::string::npos ? "."
                                   : slash == 0               ? "/"
                                                              : pattern.substr(0, slash);
        DIR* dir = opendir(folder.c_str());
        if (!dir) return 0;
        int found = 0;
        while (struct dirent* e = readdir(dir)) {
            // Both would match "*" and count as folders, making even an empty folder seem to hold
            // one.
            if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
            if (!WildcardMatch(name.c_str(), e->d_name)) continue;
            const std::string path = folder + "/" + e->d_name;
            // An entry that stat cannot read, such as a dangling link, is passed over and the
            // search goes on. The loop is left by break so that closedir still runs.
            if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) == wantFolder) {
                found = 1;
                break;
            }
        }
        closedir(dir);
        return found;
    } catch (...) {
        return 0;
    }
}

} // namespace

int FileExists(const char* pattern) {
    return EntryExists(pattern, false);
}

int DirectoryExists(const char* pattern) {
    return EntryExists(pattern, true);
}

void SwapInts(int& a, int& b) {
    const int t = a;
    a = b;
    b = t;
}
