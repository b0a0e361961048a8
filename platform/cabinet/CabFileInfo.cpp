/*
 * Translates between Linux file facts and the DOS forms: times to packed date and time words and
 * back, and permissions plus one extended attribute to attribute bits and back. The time functions
 * work on values alone, while the attribute functions look up the path they are given. Reading and
 * setting attributes share the attribute name and the mask of kept bits, so both have to change
 * together.
 */
#include "platform/cabinet/CabFileInfo.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <sys/xattr.h>

namespace {

const char kAttributeName[] = "user.dos_attributes";
// Read-only and directory are left out because they are derived from the inode; the mask is
// applied on reading as well, so stored text cannot add them.
const DWORD kKeptBits = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;

const char* BaseName(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

} // namespace

unsigned NewFilePermissions() {
    // The umask can be read only by replacing it, so it is put back at once. With a umask of 022
    // the result is 0644.
    mode_t m = umask(0);
    umask(m);
    return 0666 & ~m;
}

void UnixTimeToDosDateTime(time_t t, WORD* pDate, WORD* pTime) {
    struct tm tm;
    // This start value stands for moments before 1980 and for times localtime_r cannot convert.
    WORD date = (1 << 5) | 1, time = 0; // 1980-01-01 00:00:00
    if (localtime_r(&t, &tm)) {
        int year = tm.tm_year + 1900;
        if (year > 2107) {
            date = (WORD)((127 << 9) | (12 << 5) | 31);
            time = (WORD)((23 << 11) | (59 << 5) | 29);
        } else if (year >= 1980) {
            // The date packs 7 bits of year, 4 of month and 5 of day; the time 5 of hour, 6 of
            // minute and 5 of half seconds. 2024-03-15 13:45:31 gives 0x586F and 0x6DAF, which
            // reads back as 13:45:30.
            date = (WORD)(((year - 1980) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
            // A leap second reads as :58.
            int sec = tm.tm_sec > 59 ? 59 : tm.tm_sec;
            time = (WORD)((tm.tm_hour << 11) | (tm.tm_min << 5) | (sec / 2));
        }
    }
    if (pDate) *pDate = date;
    if (pTime) *pTime = time;
}

time_t DosDateTimeToUnixTime(WORD date, WORD time) {
    struct tm tm;
    std::memset(&tm, 0, sizeof tm);
    tm.tm_year = (date >> 9) + 80;
    tm.tm_mon = ((date >> 5) & 15) - 1;
    tm.tm_mday = date & 31;
    tm.tm_hour = time >> 11;
    tm.tm_min = (time >> 5) & 63;
    tm.tm_sec = (time & 31) * 2;
    tm.tm_isdst = -1;
    // The bit fields can hold more than a clock or calendar allows, such as month 15, hour 31 or
    // second 62.
    if (tm.tm_mon < 0 || tm.tm_mon > 11 || tm.tm_mday < 1 || tm.tm_hour > 23 || tm.tm_min > 59 ||
        tm.tm_sec > 59)
        return -1;
    // mktime normalises the record it is given, so it works on a copy and the original stays for
    // the comparison.
    struct tm check = tm;
    time_t t = mktime(&check);
    // mktime carries a day past the month's end into the next month: such a date is not valid.
    if (t == (time_t)-1 || check.tm_mday != tm.tm_mday || check.tm_mon != tm.tm_mon) return -1;
    return t;
}

DWORD GetDosFileAttributes(const char* path) {
    struct stat st;
    if (!path || stat(path, &st) != 0) return INVALID_FILE_ATTRIBUTES;
    DWORD attributes = (st.st_mode & S_IWUSR) ? 0 : FILE_ATTRIBUTE_READONLY;
    if (S_ISDIR(st.st_mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
    char text[16];
    // One byte is kept free for the closing zero. A missing, empty or overlong value gives no
    // positive count and leads to the defaults below.
    ssize_t n = getxattr(path, kAttributeName, text, sizeof text - 1);
    if (n > 0) {
        text[n] = 0;
        attributes |= (DWORD)std::strtoul(text, nullptr, 10) & kKeptBits;
    } else if (!S_ISDIR(st.st_mode)) {
        attributes |= FILE_ATTRIBUTE_ARCHIVE;
        if (BaseName(path)[0] == '.') attributes |= FILE_ATTRIBUTE_HIDDEN;
    }
    return attributes;
}

BOOL SetDosFileAttributes(const char* path, DWORD attributes) {
    struct stat st;
    if (!path || stat(path, &st) != 0) return FALSE;
    mode_t mode = st.st_mode & 07777;
    // Read-only takes the write bit from everyone. Lifting it returns only the write bits the
    // umask allows, so 0444 becomes 0644 under 022; a file its owner can already write keeps its
    // mode.
    if (attributes & FILE_ATTRIBUTE_READONLY)
        mode &= ~(mode_t)(S_IWUSR | S_IWGRP | S_IWOTH);
    else if (!(mode & S_IWUSR))
        mode |= (S_IWUSR | S_IWGRP | S_IWOTH) & NewFilePermissions();
    // chmod is left out when the mode stays the same, since it would fail for a file owned by
    // another user.
    if (mode != (st.st_mode & 07777) && chmod(path, mode) != 0) return FALSE;
    char text[16];
    // Decimal text is the form GetDosFileAttributes parses: hidden and archive, 2 | 32, become
    // "34".
    int n = std::snprintf(text, sizeof text, "%u", (unsigned)(attributes & kKeptBits));
    setxattr(path, kAttributeName, text, (size_t)n, 0); // where unsupported, the bits are lost
    return TRUE;
}
