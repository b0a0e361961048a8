/*
 * Maps the Windows drive calls onto mounted folders and hands out temporary file names. Both drive
 * queries walk a list that Drives() builds afresh on each call, so a new mount shows up in the
 * next query and no cache needs refreshing. Roots are kept in one spelling, which lets them be
 * compared as plain strings. The only state held between calls is the path of the mount table.
 */
#include "platform/win/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string g_mountTable;

struct CDrive {
    std::string root; // with its final "/"
    UINT type;
};

// Gives "/mnt/cd" and "/mnt/cd/" the same spelling, while "/" stays as it is.
std::string WithSlash(std::string s) {
    if (s.empty() || s.back() != '/') s += '/';
    return s;
}

// A field of the mount table, whose blanks, tabs, line breaks and backslashes come as octal escapes.
std::string Unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // A first digit of at most 3 keeps the value within one byte. For "\040" it is 0 * 64 + 4
        // * 8 + 0 = 32, a blank; a backslash without three such digits is copied unchanged.
        if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '3' && s[i + 2] >= '0' &&
            s[i + 2] <= '7' && s[i + 3] >= '0' && s[i + 3] <= '7') {
            out += (char)((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0'));
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

UINT TypeOfFileSystem(const std::string& fs) {
    static const char* const cdrom[] = {"iso9660", "udf"};
    static const char* const remote[] = {"nfs", "nfs4", "cifs", "smb3", "fuse.sshfs"};
    for (const char* t : cdrom)
        if (fs == t) return DRIVE_CDROM;
    for (const char* t : remote)
        if (fs == t) return DRIVE_REMOTE;
    return DRIVE_FIXED;
}

std::vector<CDrive> Drives() {
    std::vector<CDrive> drives;
    auto add = [&](const std::string& root, UINT type) {
        // The first entry for a root wins, so a folder from QM_CD_ROOTS stays a CD-ROM drive even
        // when the mount table lists it with another type.
        for (const CDrive& d : drives)
            if (d.root == root) return;
        drives.push_back({root, type});
    };
    if (const char* roots = std::getenv("QM_CD_ROOTS")) {
        std::stringstream list(roots);
        std::string folder;
        while (std::getline(list, folder, ':'))
            if (!folder.empty()) add(WithSlash(folder), DRIVE_CDROM);
    }
    std::ifstream table(g_mountTable.empty() ? "/proc/self/mounts" : g_mountTable.c_str());
    std::string line;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string device, folder, fs;
        if (fields >> device >> folder >> fs) add(WithSlash(Unescape(folder)), TypeOfFileSystem(fs));
    }
    return drives;
}

} // namespace

UINT GetTempFileNameA(LPCSTR lpPathName, LPCSTR lpPrefixString, UINT uUnique, LPSTR lpTempFileName) {
    if (!lpPathName || !lpTempFileName) return 0;
    const std::string folder = WithSlash(lpPathName);
    const std::string prefix = std::string(lpPrefixString ? lpPrefixString : "").substr(0, 3);
    auto name = [&](UINT n) {
        char digits[8];
        std::snprintf(digits, sizeof digits, "%04X", n & 0xFFFF);
        return folder + prefix + digits + ".tmp";
    };
    auto give = [&](const std::string& path) {
        if (path.size() >= MAX_PATH) return false;
        std::memcpy(lpTempFileName, path.c_str(), path.size() + 1);
        return true;
    };
    if (uUnique != 0) return give(name(uUnique)) ? (uUnique & 0xFFFF) : 0;
    // The digits are always four, so all candidate names have this length. Checking it before the
    // loop means no file is created whose name could not be returned.
    if (name(0).size() >= MAX_PATH) return 0;
    // Numbers from a random start, as many as there are, until one is free.
    std::random_device seed;
    const UINT start = (UINT)seed() % 0xFFFF + 1;
    for (UINT k = 0; k < 0xFFFF; ++k) {
        // Wraps within 1 to 65535: from start 65535, k = 1 gives 65535 % 65535 + 1 = 1. Number 0
        // is left out because it reports failure.
        const UINT n = (start + k - 1) % 0xFFFF + 1;
        const std::string path = name(n);
        // O_EXCL makes the test for a free name and the creation one step, so two processes cannot
        // get the same file.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            give(path);
            return n;
        }
        // Only a taken name is worth another try; an error such as a missing folder would recur
        // for each number.
        if (errno != EEXIST) return 0;
    }
    return 0;
}

DWORD GetLogicalDriveStringsA(DWORD nBufferLength, LPSTR lpBuffer) {
    std::string list;
    for (const CDrive& d : Drives()) {
        list += d.root;
        list += '\0';
    }
    if (!lpBuffer || nBufferLength < list.size() + 1) return (DWORD)list.size() + 1;
    std::memcpy(lpBuffer, list.data(), list.size());
    lpBuffer[list.size()] = 0;
    return (DWORD)list.size();
}

UINT GetDriveTypeA(LPCSTR lpRootPathName) {
    if (!lpRootPathName || !*lpRootPathName) return DRIVE_NO_ROOT_DIR;
    const std::string root = WithSlash(lpRootPathName);
    for (const CDrive& d : Drives())
        if (d.root == root) return d.type;
    return DRIVE_NO_ROOT_DIR;
}

void SetDriveMountTable(const char* path) {
    g_mountTable = path ? path : "";
}
