/*
 * Packs small files with MakeCabinet and takes them out again with ExtractCabinet, using other
 * tools as a cross-check: gcab reads cabinets written here and writes some of those extracted, and
 * cabextract is run where it is installed. Each test works in a folder from FreshFolder, whose
 * path ends in a slash because names are appended to it directly. Cabinets carry local DOS time,
 * so the tests that compare times fix the time zone first. Extraction reports through
 * CExtractedFiles, which must agree with what is on disk after a success and after a failure.
 */
#include "storage/cabinet/Cabinet.h"

#include "platform/cabinet/CabFileInfo.h"
#include "tests/platform/cabinet/CabTestUtil.h"

#include <sys/xattr.h>
#include <utime.h>

using namespace cabtest;

namespace {

// Sets a file's last-write time.
void Touch(const std::string& path, time_t t) {
    // The access time comes first in utimbuf, then the modification time; both get the same value.
    struct utimbuf u = {t, t};
    utime(path.c_str(), &u);
}

// A file that cannot be examined gives -1, which matches none of the expected times, so a missing
// file shows up as a failed comparison.
time_t MTime(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_mtime : (time_t)-1;
}

// Joins folder and name as they are, so the folder needs its closing slash. The order of the names
// is kept and becomes the order of the cabinet's entries.
std::vector<CString> Paths(const std::string& folder, const std::vector<std::string>& names) {
    std::vector<CString> out;
    for (const std::string& n : names) out.push_back(CString((folder + n).c_str()));
    return out;
}

bool Pack(const std::vector<CString>& paths, const std::string& folder, const char* name) {
    return MakeCabinet((int)paths.size(), paths.data(), folder.c_str(), name);
}

// Not every file system takes user extended attributes, so this tries one on a probe file. The
// probe is removed again to keep it out of later folder listings.
bool HasXattrs(const std::string& folder) {
    std::string probe = folder + "probe";
    WriteFile(probe, "x");
    bool ok = setxattr(probe.c_str(), "user.probe", "1", 1, 0) == 0;
    unlink(probe.c_str());
    return ok;
}

} // namespace

TEST(MakeCabinet, PrintFileFirstThenLinkedFilesWithTheirFacts) {
    // The expected dates and times below are Tokyo local time; in another zone the same mtimes
    // would be stored as other hours or days.
    ScopedTimeZone zone("Asia/Tokyo");
    std::string src = FreshFolder();
    std::string out = src + "out/";
    // The cabinet gets a folder of its own, so that listing it shows any leftover without the
    // source files in between.
    mkdir(out.c_str(), 0755);
    struct Source {
        const char* name;
        std::string data;
        time_t mtime;
        bool readOnly;
    } sources[] = {
        {"問題1.qmp", SampleBytes(30000, 1), 1614834368, false}, // 2021-03-04 14:06:08 JST
        {"pic_b.png", SampleBytes(80000, 2), 946655999, true},   // 2000-01-01 00:59:59 JST
        {"pic_a.bmp", SampleBytes(100, 3), 1262271600, false},   // 2010-01-01 00:00:00 JST
    };
    std::vector<std::string> names;
    for (const Source& s : sources) {
        WriteFile(src + s.name, s.data);
        Touch(src + s.name, s.mtime);
        if (s.readOnly) chmod((src + s.name).c_str(), 0444);
        names.push_back(s.name);
    }
    ASSERT_TRUE(Pack(Paths(src, names), out, "問題1.qmd"));
    EXPECT_EQ(List(out), std::vector<std::string>{"問題1.qmd"}); // no temporary left

    std::vector<Entry> got;
    ASSERT_TRUE(ReadWithGcab(out + "問題1.qmd", &got));
    ASSERT_EQ(got.size(), 3u);
    const WORD dates[] = {DosDate(2021, 3, 4), DosDate(2000, 1, 1), DosDate(2010, 1, 1)};
    // DOS time counts in steps of two seconds, so the 59 seconds of pic_b.png are stored as 58.
    const WORD times[] = {DosTime(14, 6, 8), DosTime(0, 59, 58), DosTime(0, 0, 0)};
    // 0x20 is the archive bit; 0x21 adds read-only, taken from the 0444 mode of pic_b.png.
    const guint32 attributes[] = {0x20, 0x21, 0x20};
    EXPECT_EQ(got[0].name, "\x96\xe2\x91\xe8\x31.qmp"); // cp932, as Windows programs read it
    EXPECT_EQ(got[1].name, "pic_b.png");
    EXPECT_EQ(got[2].name, "pic_a.bmp");
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(sources[i].name);
        EXPECT_EQ(got[i].data, sources[i].data);
        EXPECT_EQ(got[i].compression, GCAB_COMPRESSION_MSZIP);
        EXPECT_EQ(got[i].date, dates[i]);
        EXPECT_EQ(got[i].time, times[i]);
        EXPECT_EQ(got[i].attributes, attributes[i]);
    }
    std::string header = ReadFile(out + "問題1.qmd").substr(0, 36);
    EXPECT_EQ(header.substr(0, 4), "MSCF");
    // The set id stands at offset 32 of the cabinet header, low byte first: 12345 is 0x3039,
    // stored as 39 30.
    EXPECT_EQ((BYTE)header[32] | ((BYTE)header[33] << 8), 12345);
}

TEST(MakeCabinet, CabextractListsAndExtractsWhatWeWrite) {
    int status = 0;
    RunCommand("cabextract --version >/dev/null 2>&1", &status);
    if (status != 0) GTEST_SKIP() << "cabextract is not installed (scripts/install-deps)";
    std::string src = FreshFolder();
    std::vector<std::string> names = {"sheet.qmp", "fig1.png", "obj1.bin"};
    // The sizes are 20000, 40000 and 60000 bytes. A cabinet data block holds at most 32768 bytes
    // uncompressed, so the larger two must run across blocks.
    for (size_t i = 0; i < names.size(); ++i)
        WriteFile(src + names[i], SampleBytes(20000 * (i + 1), (unsigned)i));
    ASSERT_TRUE(Pack(Paths(src, names), src, "sheet.qmd"));

    std::string list = RunCommand("cabextract -l '" + src + "sheet.qmd' 2>&1", &status);
    EXPECT_EQ(status, 0) << list;
    size_t a = list.find("sheet.qmp"), b = list.find("fig1.png"), c = list.find("obj1.bin");
    ASSERT_NE(a, std::string::npos) << list;
    ASSERT_NE(b, std::string::npos) << list;
    ASSERT_NE(c, std::string::npos) << list;
    // Positions in the listing stand for the entry order: the print file has to come first, then
    // the linked files as they were passed.
    EXPECT_TRUE(a < b && b < c) << list;
    EXPECT_NE(list.find("All done, no errors."), std::string::npos) << list;

    std::string dest = src + "x/";
    std::string log = RunCommand("cabextract -q -d '" + dest + "' '" + src + "sheet.qmd' 2>&1", &status);
    EXPECT_EQ(status, 0) << log;
    // These names are in alphabetical order, unlike the packing order checked above.
    EXPECT_EQ(List(dest), (std::vector<std::string>{"fig1.png", "obj1.bin", "sheet.qmp"}));
    for (const std::string& n : names) EXPECT_EQ(ReadFile(dest + n), ReadFile(src + n)) << n;
}

TEST(MakeCabinet, APrintFileAloneGivesOneEntry) {
    std::string dir = FreshFolder();
    WriteFile(dir + "only.qmp", "<print/>");
    ASSERT_TRUE(Pack(Paths(dir, {"only.qmp"}), dir, "only.qmd"));
    std::vector<Entry> got;
    ASSERT_TRUE(ReadWithGcab(dir + "only.qmd", &got));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].name, "only.qmp");
    EXPECT_EQ(got[0].data, "<print/>");
}

TEST(MakeCabinet, AFailureLeavesTheLastGoodCabinetInPlace) {
    std::string dir = FreshFolder();
    WriteFile(dir + "s.qmp", "<print/>");
    WriteFile(dir + "pic.png", "png");
    ASSERT_TRUE(Pack(Paths(dir, {"s.qmp", "pic.png"}), dir, "s.qmd"));
    // 0640 differs from the 0644 a new file gets under the usual umask, so the last check can tell
    // kept permissions from default ones.
    chmod((dir + "s.qmd").c_str(), 0640);
    const std::string good = ReadFile(dir + "s.qmd");
    struct Case {
        const char* what;
        std::vector<std::string> names;
    } cases[] = {
        {"a linked file is missing", {"s.qmp", "pic.png", "gone.png"}},
        {"the print file is missing", {"gone.qmp"}},
        {"a folder instead of a file", {"s.qmp", "sub"}},
        {"a name the cabinet cannot read back", {"s.qmp", "back\\slash.png"}},
        {"the same name twice", {"s.qmp", "pic.png", "pic.png"}},
    };
    // The folder and the file with a backslash must really exist; otherwise their cases would fail
    // for being missing, not for what they are.
    mkdir((dir + "sub").c_str(), 0755);
    WriteFile(dir + "back\\slash.png", "x");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(Pack(Paths(dir, c.names), dir, "s.qmd"));
        EXPECT_EQ(ReadFile(dir + "s.qmd"), good);
        // A failed packing may leave neither a partial cabinet nor a temporary file, so the folder
        // holds exactly these five names after every case.
        EXPECT_EQ(List(dir),
                  (std::vector<std::string>{"back\\slash.png", "pic.png", "s.qmd", "s.qmp", "sub"}));
    }
    // No folder to write in: nothing at all.
    EXPECT_FALSE(Pack(Paths(dir, {"s.qmp"}), dir + "nowhere/", "s.qmd"));
    // A good packing replaces the cabinet and keeps its permissions.
    ASSERT_TRUE(Pack(Paths(dir, {"s.qmp"}), dir, "s.qmd"));
    // The new cabinet holds one entry instead of two, so equal bytes would mean it was never
    // replaced.
    EXPECT_NE(ReadFile(dir + "s.qmd"), good);
    struct stat st;
    stat((dir + "s.qmd").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(ExtractCabinet, TakesEveryFileOutAndRecordsWhatItCreated) {
    ScopedTimeZone zone("Asia/Tokyo");
    std::string src = FreshFolder();
    // The folder is passed without its closing slash here; the result's m_strFolder has to come
    // back with one.
    std::string dest = src + "dest";
    mkdir(dest.c_str(), 0755);
    std::vector<std::string> names = {"問題.qmp", "a.png", "b.png"};
    // All three times fall on even seconds, so they survive the two-second steps of DOS time and
    // can be compared exactly.
    const time_t times[] = {1614834368, 946655998, 1262271600};
    // 0x27 is read-only, hidden, system and archive together; Unix permissions have a counterpart
    // for the read-only bit alone.
    const DWORD attributes[] = {0x20, 0x21, 0x27};
    bool xattrs = HasXattrs(src);
    for (size_t i = 0; i < names.size(); ++i) {
        WriteFile(src + names[i], SampleBytes(5000 + i, (unsigned)i));
        Touch(src + names[i], times[i]);
        SetDosFileAttributes((src + names[i]).c_str(), attributes[i]);
    }
    ASSERT_TRUE(Pack(Paths(src, names), src, "c.qmd"));
    // An older, longer file of the same name is replaced by exactly the cabinet's content.
    WriteFile(dest + "/a.png", std::string(100000, 'z'));

    CExtractedFiles result;
    ASSERT_TRUE(ExtractCabinet((src + "c.qmd").c_str(), dest.c_str(), &result));
    EXPECT_EQ(result.m_strFolder, CString((dest + "/").c_str()));
    EXPECT_EQ(result.m_strFirst, CString((dest + "/問題.qmp").c_str()));
    ASSERT_EQ(result.m_Created.size(), 3u);
    EXPECT_EQ(List(dest), (std::vector<std::string>{"a.png", "b.png", "問題.qmp"}));
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        std::string path = dest + "/" + names[i];
        EXPECT_EQ(result.m_Created[i], CString(path.c_str()));
        EXPECT_EQ(ReadFile(path), ReadFile(src + names[i]));
        EXPECT_EQ(MTime(path), times[i]);
        // Without extended attributes only read-only is carried over and archive is always
        // reported, so 0x27 comes back as 0x21 while 0x20 and 0x21 stay as they are.
        DWORD want =
            xattrs ? attributes[i] : (attributes[i] & FILE_ATTRIBUTE_READONLY) | FILE_ATTRIBUTE_ARCHIVE;
        EXPECT_EQ(GetDosFileAttributes(path.c_str()), want);
    }
}

TEST(ExtractCabinet, ANonCabinetGivesFalseAndCreatesNoFile) {
    std::string dir = FreshFolder();
    std::string dest = dir + "dest/";
    mkdir(dest.c_str(), 0755);
    const std::string files[] = {"", "MSC", "<?xml version=\"1.0\"?><print/>",
                                 std::string("MSCF") + std::string(40, '\0')};
    // The samples are an empty file, one shorter than the signature, plain XML, and a right
    // signature followed by zeros. The destination is shared, so a file left by one round would
    // also fail the next.
    for (const std::string& bytes : files) {
        WriteFile(dir + "plain.qmd", bytes);
        CExtractedFiles result;
        EXPECT_FALSE(ExtractCabinet((dir + "plain.qmd").c_str(), dest.c_str(), &result));
        EXPECT_TRUE(result.m_strFirst.IsEmpty());
        EXPECT_TRUE(result.m_Created.empty());
        EXPECT_TRUE(List(dest).empty());
    }
    // The result pointer may be null, at least when the cabinet cannot be opened.
    EXPECT_FALSE(ExtractCabinet((dir + "missing.qmd").c_str(), dest.c_str(), nullptr));
}

TEST(ExtractCabinet, EntriesThatLeaveTheFolderAreRefused) {
    std::string dir = FreshFolder();
    std::string dest = dir + "in/";
    mkdir(dest.c_str(), 0755);
    std::string outside = dir + "escaped";
    // Covers parent steps with either slash, a path that climbs out after entering a subfolder, an
    // absolute path, the two dot names and an empty name. From in/, "sub/../../escaped" would end
    // up at the outside path.
    const char* names[] = {
        "../escaped", "..\\escaped", "sub/../../escaped", "/tmp/qm-escaped", ".", "..", ""};
    for (const char* bad : names) {
        SCOPED_TRACE(bad);
        // The refused name stands between two good ones: good.qmp is already written when
        // extraction stops, and late.png must never appear.
        ASSERT_TRUE(
            WriteWithGcab(dir + "evil.qmd", {{"good.qmp", "<print/>"}, {bad, "pwned"}, {"late.png", "x"}}));
        CExtractedFiles result;
        EXPECT_FALSE(ExtractCabinet((dir + "evil.qmd").c_str(), dest.c_str(), &result));
        // The load that would read the first file fails too; what was written is listed.
        EXPECT_TRUE(result.m_strFirst.IsEmpty());
        EXPECT_EQ(result.m_Created, std::vector<CString>{CString((dest + "good.qmp").c_str())});
        EXPECT_EQ(List(dest), std::vector<std::string>{"good.qmp"});
        EXPECT_FALSE(Exists(outside));
        EXPECT_FALSE(Exists("/tmp/qm-escaped"));
        // Clears the folder for the next name, so that the listing shows only what that round
        // wrote.
        unlink((dest + "good.qmp").c_str());
    }
    for (const char* bad : names) EXPECT_FALSE(IsPlainEntryName(bad)) << bad;
    // Leading dots alone are no reason to refuse; only the whole names "." and ".." are.
    EXPECT_TRUE(IsPlainEntryName("..name"));
    EXPECT_TRUE(IsPlainEntryName("問題.qmp"));
}

TEST(ExtractCabinet, ADamagedCabinetLeavesExistingFilesAlone) {
    std::string dir = FreshFolder();
    std::string dest = dir + "dest/";
    mkdir(dest.c_str(), 0755);
    WriteFile(dir + "s.qmp", SampleBytes(60000, 7));
    ASSERT_TRUE(Pack(Paths(dir, {"s.qmp"}), dir, "s.qmd"));
    std::string bytes = ReadFile(dir + "s.qmd");
    // Header and file list stand at the front of a cabinet, so cutting the tail takes away file
    // data. The cabinet must be larger than 5000 bytes, or the unsigned difference wraps and
    // substr returns it whole.
    WriteFile(dir + "s.qmd", bytes.substr(0, bytes.size() - 5000));
    WriteFile(dest + "s.qmp", "the old one");
    CExtractedFiles result;
    EXPECT_FALSE(ExtractCabinet((dir + "s.qmd").c_str(), dest.c_str(), &result));
    // An existing file may be replaced only once its new content has been read completely, and a
    // file that was not replaced must not be listed as created.
    EXPECT_EQ(ReadFile(dest + "s.qmp"), "the old one");
    EXPECT_EQ(List(dest), std::vector<std::string>{"s.qmp"});
    EXPECT_TRUE(result.m_Created.empty());
}

TEST(ExtractCabinet, NamesFromCp932CabinetsBecomeFileSystemNames) {
    std::string dir = FreshFolder();
    // A cabinet as Windows programs write it: cp932 names, no name flag.
    ASSERT_TRUE(WriteWithGcab(dir + "w.qmd", {{"plain.qmp", "p"}}));
    std::string bytes = ReadFile(dir + "w.qmd");
    // Entry names are stored uncompressed ahead of the data, so the first match is the name in the
    // file list. Replacing four bytes by four keeps every offset valid, and the remaining "n.qmp"
    // gives 問題n.qmp.
    size_t at = bytes.find("plain.qmp");
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, 4, "\x96\xe2\x91\xe8"); // 問題, same length as "plai"
    WriteFile(dir + "w.qmd", bytes);
    CExtractedFiles result;
    ASSERT_TRUE(ExtractCabinet((dir + "w.qmd").c_str(), dir.c_str(), &result));
    EXPECT_EQ(result.m_strFirst, CString((dir + "問題n.qmp").c_str()));
    EXPECT_EQ(ReadFile(dir + "問題n.qmp"), "p");
}

TEST(ExtractCabinet, CabinetsWithSeveralFoldersAreRead) {
    // With UTC the stored local time equals the epoch value expected below.
    ScopedTimeZone zone("UTC");
    std::string dir = FreshFolder();
    std::string dest = dir + "dest/";
    mkdir(dest.c_str(), 0755);
    std::vector<std::pair<std::string, std::string>> entries = {
        {"s.qmp", "<print/>"}, {"a.png", SampleBytes(3000, 8)}, {"b.png", SampleBytes(20000, 9)}};
    // A folder in a cabinet is a compression unit, not a directory, so the files of all folders
    // land side by side in the destination, in entry order.
    WriteFile(dir + "multi.qmd", StoredCabinet(entries, DosDate(2003, 4, 5), DosTime(6, 7, 8)));
    CExtractedFiles result;
    ASSERT_TRUE(ExtractCabinet((dir + "multi.qmd").c_str(), dest.c_str(), &result));
    EXPECT_EQ(result.m_strFirst, CString((dest + "s.qmp").c_str()));
    ASSERT_EQ(result.m_Created.size(), 3u);
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(entries[i].first);
        EXPECT_EQ(result.m_Created[i], CString((dest + entries[i].first).c_str()));
        EXPECT_EQ(ReadFile(dest + entries[i].first), entries[i].second);
        EXPECT_EQ(MTime(dest + entries[i].first), (time_t)1049522828); // 2003-04-05 06:07:08
    }
}
