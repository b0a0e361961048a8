/*
 * Checks the conversion between Unix and DOS times under chosen time zones, and the DOS attributes
 * read from and set on real files. The time tests convert there and back and feed in fields that
 * name no moment. The attribute tests first read files nobody has set attributes on, then set each
 * combination and read it back from the same file.
 */
#include "platform/cabinet/CabFileInfo.h"
#include "tests/platform/cabinet/CabTestUtil.h"

#include <sys/xattr.h>

using namespace cabtest;

TEST(DosDateTime, LocalTimeOfAMomentBothWays) {
    struct Case {
        const char* zone;
        time_t moment;
        WORD date, time;
        // Differs from moment when DOS time cannot hold it: an odd second is rounded down, and
        // moments outside 1980 to 2107 become the nearest end of that range.
        time_t back; // what the DOS form names again
    } cases[] = {
        {"Asia/Tokyo", 1614834368, DosDate(2021, 3, 4), DosTime(14, 6, 8), 1614834368},
        {"UTC", 1614834368, DosDate(2021, 3, 4), DosTime(5, 6, 8), 1614834368},
        {"UTC", 1614834369, DosDate(2021, 3, 4), DosTime(5, 6, 8), 1614834368}, // two-second steps
        {"UTC", 315532799, DosDate(1980, 1, 1), DosTime(0, 0, 0), 315532800},   // before 1980
        {"UTC", 4354819200, DosDate(2107, 12, 31), DosTime(23, 59, 58), 4354819198},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string((long long)c.moment));
        // Both conversions go by local time, so the zone must be in force before either runs:
        // 05:06:08 UTC is 14:06:08 in Tokyo.
        ScopedTimeZone zone(c.zone);
        WORD date = 0, time = 0;
        UnixTimeToDosDateTime(c.moment, &date, &time);
        EXPECT_EQ(date, c.date);
        EXPECT_EQ(time, c.time);
        EXPECT_EQ(DosDateTimeToUnixTime(date, time), c.back);
    }
}

TEST(DosDateTime, FieldsThatNameNoTimeAreRefused) {
    ScopedTimeZone zone("UTC");
    // The low five bits of a DOS time count two-second steps, so a bare 30 means 60 seconds. The
    // pair of zeros fails because its month and day are 0.
    const std::pair<WORD, WORD> bad[] = {
        {DosDate(2021, 0, 4), 0},
        {DosDate(2021, 13, 4), 0},
        {DosDate(2021, 3, 0), 0},
        {DosDate(2021, 2, 30), 0},
        {DosDate(2021, 3, 4), DosTime(24, 0, 0)},
        {DosDate(2021, 3, 4), DosTime(1, 60, 0)},
        {DosDate(2021, 3, 4), (WORD)30}, // 60 seconds
        {0, 0},
    };
    for (const auto& b : bad)
        EXPECT_EQ(DosDateTimeToUnixTime(b.first, b.second), (time_t)-1) << b.first << " " << b.second;
    // The counterpart to 30 February: 29 February is accepted in a leap year.
    EXPECT_NE(DosDateTimeToUnixTime(DosDate(2024, 2, 29), 0), (time_t)-1);
}

TEST(DosAttributes, PlainFilesReadFromTheirPermissionsAndNames) {
    std::string dir = FreshFolder();
    WriteFile(dir + "plain.txt", "x");
    WriteFile(dir + ".dot", "x");
    WriteFile(dir + "locked.txt", "x");
    // Without write permission the file must read as read-only, though no attribute was ever set
    // on it.
    chmod((dir + "locked.txt").c_str(), 0444);
    EXPECT_EQ(GetDosFileAttributes((dir + "plain.txt").c_str()), (DWORD)FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_EQ(GetDosFileAttributes((dir + ".dot").c_str()),
              (DWORD)(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(GetDosFileAttributes((dir + "locked.txt").c_str()),
              (DWORD)(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(GetDosFileAttributes((dir + "missing").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetDosFileAttributes(dir.c_str()) & FILE_ATTRIBUTE_DIRECTORY, (DWORD)FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_FALSE(SetDosFileAttributes((dir + "missing").c_str(), 0));
}

TEST(DosAttributes, EveryCombinationOfTheFourBitsIsKept) {
    std::string dir = FreshFolder();
    std::string path = dir + "f.bin";
    WriteFile(path, "x");
    // Hidden and system on a name like f.bin cannot be told from permissions or name, so the test
    // is skipped where the file system keeps no extended attributes.
    if (setxattr(path.c_str(), "user.probe", "1", 1, 0) != 0) GTEST_SKIP() << "no extended attributes here";
    for (DWORD a = 0; a < 0x40; ++a) {
        // 0x27 joins read-only (1), hidden (2), system (4) and archive (0x20). Sixteen values
        // pass: 0 to 7 and 0x20 to 0x27.
        if (a & ~0x27u) continue;
        SetDosFileAttributes(path.c_str(), a);
        EXPECT_EQ(GetDosFileAttributes(path.c_str()), a);
        struct stat st;
        stat(path.c_str(), &st);
        // The file is reused, so going from 1 to 2 must also give the owner's write permission
        // back.
        EXPECT_EQ((st.st_mode & S_IWUSR) == 0, (a & FILE_ATTRIBUTE_READONLY) != 0) << a;
    }
}
