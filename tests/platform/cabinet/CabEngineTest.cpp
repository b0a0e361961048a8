/*
 * Packs small files into cabinets with the compressor and reads them back in two ways, through
 * gcab as an independent reader and through the decompressor. Pack writes each source to disk and
 * records its date, time and attributes in a table, which OpenWithFacts consults when the engine
 * opens the file. CopyOut runs the decompressor with Record as callback, and Record gathers in a
 * Seen what was offered, closed and written. The tests compare either result with the sources,
 * then turn to packing failures, skipping and aborting, and damaged input.
 */
#include "platform/cabinet/Cabinet.h"
#include "platform/cabinet/CabFormat.h"
#include "tests/platform/cabinet/CabTestUtil.h"

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <unistd.h>

using namespace cabtest;

namespace {

// The facts each source is packed with, by path.
struct Facts {
    WORD date, time, attributes;
};
typedef std::map<std::string, Facts> FactTable;

// Gives the engine an open descriptor along with the facts it should store. On failure it returns
// -1 and leaves errno in *pErrno, from where it reaches the engine's error.
int OpenWithFacts(const char* path, WORD* pDate, WORD* pTime, WORD* pAttributes, int* pErrno, void* context) {
    const FactTable& table = *static_cast<const FactTable*>(context);
    int fd = open(path, O_RDONLY);
    if (fd < 0) {
        *pErrno = errno;
        return -1;
    }
    auto it = table.find(path);
    // A path missing from the table is no error: its date, time and attributes are all zero, which
    // the failure tests rely on by passing an empty table.
    Facts f = it == table.end() ? Facts{0, 0, 0} : it->second;
    *pDate = f.date;
    *pTime = f.time;
    *pAttributes = f.attributes;
    return fd;
}

// The folder has to end in a slash, because file names are appended to it directly. The default
// limit, 0x20000000 bytes, is 512 MiB, far above anything packed here; one test lowers it to 200
// bytes.
CCabParameters Parameters(const std::string& folder, const char* name, ULONG maxSize = 0x20000000) {
    CCabParameters p;
    p.m_nMaxCabinetSize = maxSize;
    p.m_nFolderThreshold = 900000;
    p.m_nSetId = 12345;
    p.m_strDiskName = "QMDISK";
    p.m_strCabinetPath = folder.c_str();
    p.m_strCabinetName = name;
    return p;
}

struct Source {
    // Serves both as the file name on disk and as the entry name in the cabinet.
    const char* name;
    std::string data;
    Facts facts;
    BOOL execute;
};

// Packs the sources into folder/out.cab with the engine; false when any step fails.
bool Pack(const std::string& folder, const std::vector<Source>& sources) {
    // Declared before the compressor, so it outlives the engine that is given its address as
    // callback context.
    FactTable table;
    CCabCompressor c;
    if (!c.Create(Parameters(folder, "out.cab"))) return false;
    for (const Source& s : sources) {
        std::string path = folder + s.name;
        WriteFile(path, s.data);
        // The key must be the very string passed to AddFile, since OpenWithFacts looks the facts
        // up by the path it receives.
        table[path] = s.facts;
        if (!c.AddFile(path.c_str(), s.name, s.execute, OpenWithFacts, &table, CAB_COMPRESS_MSZIP))
            return false;
    }
    // The cabinet reaches the disk in Flush, so adding files without it leaves nothing to read.
    return c.Flush() && c.Destroy();
}

// What a copy saw: every notification, and the bytes written for each entry.
struct Seen {
    std::string folder;
    std::vector<CCabNotification> copies;
    // Names are kept as strings of their own, so the checks need not depend on the name pointers
    // inside the copied notifications.
    std::vector<std::string> names;
    std::map<std::string, std::string> written;
    int closes = 0;
    // Zero-based positions of the entry to skip or to abort at; -1 matches no entry.
    int skipAt = -1, abortAt = -1;
    // Path of the output file now open, set when an entry is offered and read back when it is
    // closed.
    std::string current;
};

// Called twice for an entry that is written: first to choose and open the output, then to close
// it. Any type other than CAB_NOTIFY_COPY_FILE is treated as the close.
int Record(CabNotificationType type, CCabNotification* n) {
    Seen* s = static_cast<Seen*>(n->m_pContext);
    if (type == CAB_NOTIFY_COPY_FILE) {
        // Taken before the push, so the first entry is 0. An entry is recorded before the skip and
        // abort checks and therefore counts as seen even when refused.
        int index = (int)s->copies.size();
        s->copies.push_back(*n);
        s->names.push_back(n->m_pszName);
        if (index == s->skipAt) return CAB_COPY_SKIP;
        if (index == s->abortAt) return CAB_COPY_ABORT;
        // Output names are built from the index, so they neither overwrite the sources lying in
        // the same folder nor depend on how an entry's name is encoded.
        s->current = s->folder + "got-" + std::to_string(index);
        n->m_hFile = open(s->current.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        return CAB_COPY_WRITE;
    }
    ++s->closes;
    // Closed before reading back, so the content compared is that of the finished file.
    close(n->m_hFile);
    s->written[n->m_pszName] = ReadFile(s->current);
    return !n->m_bWriteFailed;
}

// Splits the path after its last slash, as the engine takes name and folder apart:
// "/tmp/x/out.cab" becomes "out.cab" and "/tmp/x/". A path without a slash does not fit here.
bool CopyOut(const std::string& cabinet, Seen* seen, CCabError* pError = nullptr) {
    CCabDecompressor d;
    d.Create();
    size_t slash = cabinet.rfind('/');
    BOOL ok = d.Copy(cabinet.c_str() + slash + 1, cabinet.substr(0, slash + 1).c_str(), Record, seen);
    // Read before Destroy, so that it is the error left by the copy itself.
    if (pError) *pError = d.GetError();
    return ok && d.Destroy();
}

} // namespace

TEST(CabEngine, EntriesKeepCallerOrderNamesTimesAttributesAndMszip) {
    std::string dir = FreshFolder();
    // Names are deliberately out of alphabetical order, so a sorted cabinet would fail. The 70000
    // bytes exceed the 32768 that one cabinet data block can hold, which forces several blocks,
    // and the empty entry has no data at all.
    std::vector<Source> sources = {
        {"b.qmp", SampleBytes(10000, 1), {DosDate(2021, 3, 4), DosTime(14, 6, 8), 0x21}, FALSE},
        {"a.png", SampleBytes(70000, 2), {DosDate(1999, 12, 31), DosTime(23, 59, 58), 0x07}, FALSE},
        {"empty.bin", "", {DosDate(2107, 12, 31), DosTime(0, 0, 2), 0x00}, TRUE},
    };
    ASSERT_TRUE(Pack(dir, sources));
    std::vector<Entry> got;
    ASSERT_TRUE(ReadWithGcab(dir + "out.cab", &got));
    ASSERT_EQ(got.size(), sources.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(sources[i].name);
        EXPECT_EQ(got[i].name, sources[i].name);
        EXPECT_EQ(got[i].data, sources[i].data);
        EXPECT_EQ(got[i].compression, GCAB_COMPRESSION_MSZIP);
        EXPECT_EQ(got[i].date, sources[i].facts.date);
        EXPECT_EQ(got[i].time, sources[i].facts.time);
        // The execute flag is stored as attribute 0x40 on top of the file's own: empty.bin goes in
        // with 0x00 and comes out with 0x40.
        EXPECT_EQ(got[i].attributes, sources[i].facts.attributes | (sources[i].execute ? 0x40u : 0u));
    }
    // The set identifier is in the header; the engine tells it back.
    std::string bytes = ReadFile(dir + "out.cab");
    ASSERT_GE(bytes.size(), (size_t)CAB_HEADER_SIZE);
    // The identifier is stored low byte first: 12345 is 0x3039, so byte 32 holds 0x39 and byte 33
    // holds 0x30.
    EXPECT_EQ((BYTE)bytes[32] | ((BYTE)bytes[33] << 8), 12345);
    CCabDecompressor d;
    ASSERT_TRUE(d.Create());
    int fd = open((dir + "out.cab").c_str(), O_RDONLY);
    CCabinetInfo info;
    EXPECT_TRUE(d.IsCabinet(fd, &info));
    // IsCabinet only borrows the descriptor; closing it remains the caller's job.
    close(fd);
    EXPECT_EQ(info.m_nSetId, 12345);
    EXPECT_EQ(info.m_nFiles, 3);
    // The sources come to 80000 bytes, well under the folder threshold of 900000, so one folder
    // holds them all.
    EXPECT_EQ(info.m_nFolders, 1);
    EXPECT_EQ(info.m_nSize, bytes.size());
    EXPECT_FALSE(info.m_bHasReserve || info.m_bHasPrev || info.m_bHasNext);
}

TEST(CabEngine, NamesAreStoredInCp932WhereTheyCanBe) {
    // stored is the name as the bytes in the cabinet, and flag the extra attribute bit that marks
    // it as UTF-8. Two kanji take four bytes in cp932.
    struct Case {
        const char* name;
        std::string stored;
        guint32 flag;
    } cases[] = {
        {"plain.txt", "plain.txt", 0},
        {"問題.qmp", "\x96\xe2\x91\xe8.qmp", 0},
        {"한.png", "한.png", 0x80}, // no cp932 form: UTF-8, flagged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = FreshFolder();
        ASSERT_TRUE(Pack(dir, {{c.name, "data", {DosDate(2020, 1, 1), 0, 0x20}, FALSE}}));
        std::vector<Entry> got;
        ASSERT_TRUE(ReadWithGcab(dir + "out.cab", &got));
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].name, c.stored);
        EXPECT_EQ(got[0].attributes, 0x20 | c.flag);
        // Taken out again, the name is the one we gave.
        Seen seen;
        seen.folder = dir;
        ASSERT_TRUE(CopyOut(dir + "out.cab", &seen));
        ASSERT_EQ(seen.names.size(), 1u);
        // The decompressor has to undo either encoding, so callers see UTF-8 whichever form was
        // stored.
        EXPECT_EQ(seen.names[0], c.name);
        EXPECT_EQ(seen.written[c.name], "data");
    }
}

TEST(CabEngine, PackingFailuresAreReported) {
    std::string dir = FreshFolder();
    WriteFile(dir + "a.txt", "a");
    FactTable none;
    struct Case {
        const char* what;
        // Each run returns the result of the step that should fail; the code is compared too, so
        // failing for another reason does not pass.
        std::function<BOOL(CCabCompressor&)> run;
        int code;
    } cases[] = {
        {"missing source",
         [&](CCabCompressor& c) {
             return c.AddFile((dir + "gone.txt").c_str(), "gone.txt", FALSE, OpenWithFacts, &none,
                              CAB_COMPRESS_MSZIP);
         },
         CCabError::openFile},
        {"same name twice",
         [&](CCabCompressor& c) {
             // The first add should succeed and the second be refused for its name, though the
             // file on disk is the same valid one.
             return c.AddFile((dir + "a.txt").c_str(), "a.txt", FALSE, OpenWithFacts, &none,
                              CAB_COMPRESS_MSZIP) &&
                    c.AddFile((dir + "a.txt").c_str(), "a.txt", FALSE, OpenWithFacts, &none,
                              CAB_COMPRESS_MSZIP);
         },
         CCabError::badName},
        {"name not UTF-8",
         [&](CCabCompressor& c) {
             // The byte 0xff cannot occur in UTF-8, so the name is refused although the source
             // file exists.
             return c.AddFile((dir + "a.txt").c_str(), "\xff.txt", FALSE, OpenWithFacts, &none,
                              CAB_COMPRESS_MSZIP);
         },
         CCabError::badName},
        {"unknown compression",
         [&](CCabCompressor& c) {
             return c.AddFile((dir + "a.txt").c_str(), "a.txt", FALSE, OpenWithFacts, &none, 3);
         },
         CCabError::badParameters},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh engine for each case, so no error carries over from the one before.
        CCabCompressor engine;
        ASSERT_TRUE(engine.Create(Parameters(dir, "out.cab")));
        EXPECT_FALSE(c.run(engine));
        EXPECT_TRUE(engine.GetError().m_bError);
        EXPECT_EQ(engine.GetError().m_nCode, c.code);
    }
    CCabCompressor missing;
    missing.Create(Parameters(dir, "out.cab"));
    missing.AddFile((dir + "gone.txt").c_str(), "gone.txt", FALSE, OpenWithFacts, &none, CAB_COMPRESS_MSZIP);
    // The errno that OpenWithFacts stored when open failed must come through unchanged.
    EXPECT_EQ(missing.GetError().m_nErrno, ENOENT);

    // Parameters that cannot be written, a context never created.
    CCabParameters reserved = Parameters(dir, "out.cab");
    reserved.m_nReserveData = 4;
    CCabCompressor engine;
    EXPECT_FALSE(engine.Create(reserved));
    EXPECT_EQ(engine.GetError().m_nCode, CCabError::badParameters);
    // After the refused Create the engine has no context, so adding, flushing and destroying each
    // fail, and AddFile reports badState.
    EXPECT_FALSE(
        engine.AddFile((dir + "a.txt").c_str(), "a.txt", FALSE, OpenWithFacts, &none, CAB_COMPRESS_MSZIP));
    EXPECT_EQ(engine.GetError().m_nCode, CCabError::badState);
    EXPECT_FALSE(engine.Flush());
    EXPECT_FALSE(engine.Destroy());

    // A cabinet beyond the size limit is not written at all.
    ASSERT_TRUE(engine.Create(Parameters(dir, "big.cab", 200)));
    WriteFile(dir + "big.bin", SampleBytes(5000, 3));
    ASSERT_TRUE(engine.AddFile((dir + "big.bin").c_str(), "big.bin", FALSE, OpenWithFacts, &none,
                               CAB_COMPRESS_MSZIP));
    // AddFile accepted the file; the limit is enforced at Flush, when the cabinet would be
    // written.
    EXPECT_FALSE(engine.Flush());
    EXPECT_EQ(engine.GetError().m_nCode, CCabError::tooLarge);
    EXPECT_FALSE(Exists(dir + "big.cab"));
}

TEST(CabEngine, CopyNotifiesEachEntryAndHonoursSkipAndAbort) {
    std::string dir = FreshFolder();
    std::vector<Source> sources = {
        {"one.qmp", "first", {DosDate(2021, 3, 4), DosTime(14, 6, 8), 0x21}, FALSE},
        {"two.png", SampleBytes(50000, 4), {DosDate(2001, 2, 3), DosTime(4, 5, 6), 0x02}, FALSE},
        {"three.bin", "third", {DosDate(2002, 2, 3), DosTime(4, 5, 6), 0x04}, FALSE},
    };
    ASSERT_TRUE(Pack(dir, sources));

    Seen all;
    all.folder = dir;
    ASSERT_TRUE(CopyOut(dir + "out.cab", &all));
    ASSERT_EQ(all.copies.size(), 3u);
    EXPECT_EQ(all.closes, 3);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(sources[i].name);
        EXPECT_EQ(all.names[i], sources[i].name);
        // Size and facts arrive with the offer of an entry, before any of its data is written, so
        // a callback can decide by them.
        EXPECT_EQ(all.copies[i].m_nSize, sources[i].data.size());
        EXPECT_EQ(all.copies[i].m_nDate, sources[i].facts.date);
        EXPECT_EQ(all.copies[i].m_nTime, sources[i].facts.time);
        EXPECT_EQ(all.copies[i].m_nAttributes, sources[i].facts.attributes);
        EXPECT_EQ(all.written[sources[i].name], sources[i].data);
    }

    Seen skip;
    skip.folder = dir;
    skip.skipAt = 1;
    ASSERT_TRUE(CopyOut(dir + "out.cab", &skip));
    EXPECT_EQ(skip.copies.size(), 3u);
    // A skipped entry gets no close notification: three are offered, two closed. Record may count
    // on a file being open whenever a close arrives.
    EXPECT_EQ(skip.closes, 2);
    EXPECT_EQ(skip.written.count("two.png"), 0u);

    Seen stop;
    stop.folder = dir;
    stop.abortAt = 1;
    CCabError error;
    EXPECT_FALSE(CopyOut(dir + "out.cab", &stop, &error));
    EXPECT_EQ(error.m_nCode, CCabError::userAbort);
    // Aborting at index 1 means the second entry was offered and the third never was. The first
    // had already been written and closed, hence one close.
    EXPECT_EQ(stop.copies.size(), 2u);
    EXPECT_EQ(stop.closes, 1);
}

TEST(CabEngine, DamagedOrForeignFilesHandOutNothing) {
    std::string dir = FreshFolder();
    ASSERT_TRUE(Pack(dir, {{"one.qmp", SampleBytes(40000, 5), {DosDate(2021, 1, 1), 0, 0x20}, FALSE},
                           {"two.png", SampleBytes(40000, 6), {DosDate(2021, 1, 1), 0, 0x20}, FALSE}}));
    const std::string good = ReadFile(dir + "out.cab");
    // Overwrites as many bytes as it is given, so the file keeps its length and the offsets in it
    // stay valid.
    auto patched = [&](size_t at, const std::string& bytes) {
        std::string s = good;
        s.replace(at, bytes.size(), bytes);
        return s;
    };
    // The first entry's size field is at the start of the file table (offset 16 names it).
    size_t files = (BYTE)good[16] | ((BYTE)good[17] << 8);
    // header is what IsCabinet should say, code what the copy should report; a file can pass the
    // first and fail the second, as the one cut in half does. Sizes are stored low byte first: ff
    // ff ff 7f is 0x7fffffff and 00 00 00 20 is 0x20000000. Both patches give the length 4
    // explicitly, which the second needs because its leading zero bytes would otherwise end the
    // string.
    struct Case {
        const char* what;
        std::string bytes;
        bool header; // still reads as a cabinet header
        int code;
    } cases[] = {
        {"empty", "", false, CCabError::notCabinet},
        {"text", "hello, this is not a cabinet at all, just text", false, CCabError::notCabinet},
        {"signature only", "MSCF", false, CCabError::notCabinet},
        {"zip", patched(0, "PK\x03\x04"), false, CCabError::notCabinet},
        {"version 2", patched(25, "\x02"), false, CCabError::notCabinet},
        {"cut in half", good.substr(0, good.size() / 2), true, CCabError::notCabinet},
        {"header alone", good.substr(0, CAB_HEADER_SIZE), true, CCabError::notCabinet},
        // Refused before decompressing: no memory is taken for sizes the data cannot hold.
        {"entries claim 2 GiB", patched(files, std::string("\xff\xff\xff\x7f", 4)), true,
         CCabError::tooLarge},
        {"entries claim more than the data can hold", patched(files, std::string("\0\0\0\x20", 4)), true,
         CCabError::tooLarge},
        {"compressed data garbled", patched(good.size() - 3000, std::string(64, '\x55')), true,
         CCabError::notCabinet},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(dir + "bad.cab", c.bytes);
        CCabDecompressor d;
        ASSERT_TRUE(d.Create());
        int fd = open((dir + "bad.cab").c_str(), O_RDONLY);
        // Only the header is judged here, so the result may be TRUE for a cabinet whose contents
        // cannot be read.
        EXPECT_EQ(d.IsCabinet(fd, nullptr), c.header ? TRUE : FALSE);
        close(fd);
        Seen seen;
        seen.folder = dir;
        CCabError error;
        EXPECT_FALSE(CopyOut(dir + "bad.cab", &seen, &error));
        EXPECT_EQ(error.m_nCode, c.code);
        // Holds for the garbled data as well, where header and file table are intact: the engine
        // has to find the damage before it offers the first entry, or Record would already have
        // created a file.
        EXPECT_TRUE(seen.copies.empty());
    }
    Seen none;
    EXPECT_FALSE(CopyOut(dir + "missing.cab", &none));
}
