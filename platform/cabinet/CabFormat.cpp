/*
 * Reads and patches raw cabinet bytes, and converts entry names and times between their stored
 * form and the one the program uses. ReadCabinetHeader is the gate for header access:
 * PatchCabinetHeader calls it before it changes anything, then walks the file entries one after
 * another. The name functions are a pair that agree through the UTF-8 flag, and the two date
 * functions are a pair that use UTC for plain calendar fields. Nothing here keeps state between
 * calls.
 */
#include "platform/cabinet/CabFormat.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <glib.h>

namespace {

// The last two offsets count from the start of a file entry, the others from the start of the
// cabinet.
enum {
    kOffSize = 8,
    kOffFiles = 16,
    kOffVersionMajor = 25,
    kOffFolderCount = 26,
    kOffFileCount = 28,
    kOffFlags = 30,
    kOffSetId = 32,
    kOffCabinet = 34,
    kEntryAttributes = 14,
    kEntryName = 16,
};
enum { kFlagPrev = 1, kFlagNext = 2, kFlagReserve = 4 };

WORD Get16(const BYTE* p) {
    return (WORD)(p[0] | (p[1] << 8));
}
// Each byte is widened before its shift, so a top byte of 0x80 or more does not run into the sign
// bit of an int. Building the value from bytes also makes it independent of the host's byte order
// and alignment.
ULONG Get32(const BYTE* p) {
    return (ULONG)p[0] | ((ULONG)p[1] << 8) | ((ULONG)p[2] << 16) | ((ULONG)p[3] << 24);
}
void Put16(BYTE* p, WORD v) {
    p[0] = (BYTE)v;
    p[1] = (BYTE)(v >> 8);
}

// Converts strictly: any byte the source encoding does not know fails the whole text.
BOOL Recode(const char* psz, const char* to, const char* from, std::string* pOut) {
    gsize written = 0;
    gchar* out = g_convert(psz, -1, to, from, nullptr, &written, nullptr);
    if (!out) return FALSE;
    pOut->assign(out, written);
    g_free(out);
    return TRUE;
}

BOOL IsAscii(const char* psz) {
    for (const unsigned char* p = (const unsigned char*)psz; *p; ++p)
        if (*p >= 0x80) return FALSE;
    return TRUE;
}

} // namespace

// A null pInfo asks for the check alone; the record is filled only when the header is accepted.
BOOL ReadCabinetHeader(const BYTE* p, size_t n, CCabinetInfo* pInfo) {
    if (!p || n < CAB_HEADER_SIZE || std::memcmp(p, "MSCF", 4) != 0) return FALSE;
    if (p[kOffVersionMajor] != 1 || Get32(p + kOffSize) < CAB_HEADER_SIZE) return FALSE;
    if (pInfo) {
        WORD flags = Get16(p + kOffFlags);
        pInfo->m_nSize = Get32(p + kOffSize);
        pInfo->m_nFolders = Get16(p + kOffFolderCount);
        pInfo->m_nFiles = Get16(p + kOffFileCount);
        pInfo->m_nSetId = Get16(p + kOffSetId);
        pInfo->m_nCabinet = Get16(p + kOffCabinet);
        pInfo->m_bHasReserve = (flags & kFlagReserve) != 0;
        pInfo->m_bHasPrev = (flags & kFlagPrev) != 0;
        pInfo->m_bHasNext = (flags & kFlagNext) != 0;
    }
    return TRUE;
}

BOOL PatchCabinetHeader(BYTE* p, size_t n, USHORT setId, const std::vector<WORD>& attributes) {
    CCabinetInfo info;
    if (!ReadCabinetHeader(p, n, &info) || info.m_nFiles != attributes.size()) return FALSE;
    Put16(p + kOffSetId, setId);
    // Entries have no fixed length, so each one is found from the end of the name before it. An
    // entry at 44 named "a.txt" has its attributes at 58, its name at 60 and the closing zero at
    // 65, so the next starts at 66.
    size_t at = Get32(p + kOffFiles);
    for (WORD a : attributes) {
        // The order matters: n - at is unsigned and would wrap if at were beyond n.
        if (at > n || n - at <= kEntryName) return FALSE;
        const void* end = std::memchr(p + at + kEntryName, 0, n - at - kEntryName);
        if (!end) return FALSE;
        Put16(p + at + kEntryAttributes, a);
        at = (size_t)((const BYTE*)end - p) + 1;
    }
    return TRUE;
}

BOOL EncodeCabinetName(const char* psz, std::string* pStored, BOOL* pIsUtf) {
    if (!psz || !g_utf8_validate(psz, -1, nullptr)) return FALSE;
    *pIsUtf = FALSE;
    if (IsAscii(psz)) {
        pStored->assign(psz);
        return TRUE;
    }
    // The name is converted there and back because a conversion may succeed and still not return
    // the same character. cp932 is used only when the round trip gives the identical text.
    std::string back;
    if (Recode(psz, "CP932", "UTF-8", pStored) && Recode(pStored->c_str(), "UTF-8", "CP932", &back) &&
        back == psz)
        return TRUE;
    pStored->assign(psz);
    *pIsUtf = TRUE;
    return TRUE;
}

BOOL DecodeCabinetName(const char* psz, BOOL isUtf, std::string* pUtf8) {
    if (!psz) return FALSE;
    // An ASCII name takes this path whatever its flag says, as EncodeCabinetName stores such names
    // unflagged and unchanged.
    if (isUtf || IsAscii(psz)) {
        if (!g_utf8_validate(psz, -1, nullptr)) return FALSE;
        pUtf8->assign(psz);
        return TRUE;
    }
    return Recode(psz, "UTF-8", "CP932", pUtf8);
}

GDateTime* DosDateTimeToGDateTime(WORD date, WORD time) {
    int month = (date >> 5) & 15, day = date & 31, hour = time >> 11, minute = (time >> 5) & 63;
    int second = (time & 31) * 2;
    if (month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || second > 59) return nullptr;
    // UTC has no daylight saving gaps, so the fields come back exactly as they were put in. A day
    // the month lacks, such as 30 February, makes g_date_time_new return null.
    GTimeZone* utc = g_time_zone_new_utc();
    GDateTime* dt = g_date_time_new(utc, (date >> 9) + 1980, month, day, hour, minute, second);
    g_time_zone_unref(utc);
    return dt;
}

void GDateTimeToDosDateTime(GDateTime* dt, WORD* pDate, WORD* pTime) {
    *pDate = 0;
    *pTime = 0;
    if (!dt) return;
    int year = g_date_time_get_year(dt);
    if (year < 1980 || year > 2107) return;
    *pDate =
        (WORD)(((year - 1980) << 9) | (g_date_time_get_month(dt) << 5) | g_date_time_get_day_of_month(dt));
    *pTime = (WORD)((g_date_time_get_hour(dt) << 11) | (g_date_time_get_minute(dt) << 5) |
                    (g_date_time_get_second(dt) / 2));
}

BOOL WriteAllBytes(int fd, const BYTE* p, size_t n) {
    while (n > 0) {
        ssize_t w = write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        // A write that takes nothing counts as a failure, as repeating it could loop without end.
        if (w <= 0) return FALSE;
        p += w;
        n -= (size_t)w;
    }
    return TRUE;
}
