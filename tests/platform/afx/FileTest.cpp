/*
 * Takes the file classes through writing, seeking, reading and handing over their storage, on
 * disk, in a memory buffer and in a global block. The disk round trips reopen what they wrote,
 * while the memory tests keep one file object and move its position back before reading. Archives
 * sit on top of a file and are closed before its contents are read back. Thrown failures arrive as
 * pointers, which the catching code releases with Delete.
 */
#include "platform/afx/Afx.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace {
// Takes the folder from QM_TEST_TMP or falls back to /tmp. The result of mkdir is ignored because
// the folder may already exist; only the last component of its path can be created here.
std::string TempPath(const char* name) {
    const char* dir = std::getenv("QM_TEST_TMP");
    std::string d = dir ? dir : "/tmp";
    mkdir(d.c_str(), 0777);
    return d + "/" + name;
}
} // namespace

TEST(File, CreateWriteSeekReadOnAPath) {
    std::string path = TempPath("afx_file_test.bin");
    {
        CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        f.Write("hello world", 11);
        EXPECT_EQ(f.GetLength(), 11u);
        EXPECT_EQ(f.GetFileName(), "afx_file_test.bin");
        f.Close();
        EXPECT_FALSE(f.IsOpen());
    }
    CFile f;
    ASSERT_TRUE(f.Open(path.c_str(), CFile::modeReadWrite | CFile::shareDenyWrite));
    EXPECT_EQ(f.Seek(6, CFile::begin), 6u);
    char buf[16] = {};
    // From position 6 of 11 bytes only 5 remain, and the zero-filled buffer terminates them for
    // the comparison below.
    EXPECT_EQ(f.Read(buf, sizeof buf), 5u); // short only at the end
    EXPECT_STREQ(buf, "world");
    EXPECT_EQ(f.Seek(-5, CFile::end), 6u);
    f.Write("WORLD", 5);
    f.SeekToBegin();
    EXPECT_EQ(f.Read(buf, 11), 11u);
    EXPECT_EQ(std::string(buf, 11), "hello WORLD");
    f.SetLength(5);
    EXPECT_EQ(f.GetLength(), 5u);
    f.Close();

    // modeNoTruncate keeps the content.
    CFile keep(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeRead);
    EXPECT_EQ(keep.GetLength(), 5u);
    keep.Close();
    CFile::Remove(path.c_str());
}

TEST(File, OpenFailuresAreReported) {
    std::string missing = TempPath("no/such/file");
    CFile f;
    CFileException e;
    EXPECT_FALSE(f.Open(missing.c_str(), CFile::modeRead, &e));
    EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    EXPECT_EQ(e.m_strFileName, missing);
    try {
        CFile g(missing.c_str(), CFile::modeRead);
        FAIL();
    } catch (CFileException* pe) {
        EXPECT_EQ(pe->m_cause, CFileException::fileNotFound);
        char msg[256];
        EXPECT_TRUE(pe->GetErrorMessage(msg, sizeof msg));
        pe->Delete();
    }
}

TEST(File, ArchiveOnADiskFile) {
    std::string path = TempPath("afx_archive_test.bin");
    {
        CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        // The 512-byte buffer is far smaller than the 20004 bytes stored, so the archive must
        // flush it many times, and refill it many times when loading.
        CArchive ar(&f, CArchive::store, 512);
        for (int i = 0; i < 5000; ++i) ar << i;
        ar << CString("end");
        ar.Close();
    }
    CFile f(path.c_str(), CFile::modeRead);
    // Each int takes 4 bytes, and the string adds a length byte and 3 characters.
    EXPECT_EQ(f.GetLength(), 5000u * 4 + 4);
    CArchive ar(&f, CArchive::load, 512);
    int v = -1;
    for (int i = 0; i < 5000; ++i) {
        ar >> v;
        ASSERT_EQ(v, i);
    }
    CString s;
    ar >> s;
    EXPECT_EQ(s, "end");
    // EXPECT_THROW matches a type but cannot inspect or free the object, so the inner catch checks
    // and deletes the exception, then throws an int for the macro to see.
    EXPECT_THROW(
        try { ar >> v; } catch (CArchiveException* e) {
            EXPECT_EQ(e->m_cause, CArchiveException::endOfFile);
            e->Delete();
            throw 1;
        },
        int);
}

TEST(MemFile, GrowsReadsSeeksAndDetaches) {
    CMemFile f(4096);
    std::string big(10000, 'q');
    f.Write(big.data(), (UINT)big.size());
    f.Write("tail", 4);
    EXPECT_EQ(f.GetLength(), 10004u);
    EXPECT_EQ(f.GetPosition(), 10004u);
    f.Seek(20000, CFile::begin); // writing past the end zero-fills the gap
    f.Write("z", 1);
    EXPECT_EQ(f.GetLength(), 20001u);
    f.Seek(10004, CFile::begin);
    char c = 'x';
    f.Read(&c, 1);
    EXPECT_EQ(c, 0);
    // The position goes from 10005 to 10001, the second letter of "tail"; the read returns a, i, l
    // and one zero from the gap.
    f.Seek(-4, CFile::current);
    char buf[4];
    EXPECT_EQ(f.Read(buf, 4), 4u);
    EXPECT_EQ(std::string(buf, 3), "ail");
    EXPECT_THROW(
        try { f.Seek(-1, CFile::begin); } catch (CFileException* e) {
            e->Delete();
            throw 1;
        },
        int);

    // Detach hands the buffer to the caller, who releases it with free, and leaves the file empty.
    BYTE* p = f.Detach();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[0], 'q');
    std::free(p);
    EXPECT_EQ(f.GetLength(), 0u);
}

TEST(MemFile, AttachedBuffers) {
    // A fixed buffer is the content; it cannot grow and stays the caller's.
    BYTE fixed[4] = {1, 2, 3, 4};
    CMemFile f(fixed, sizeof fixed);
    EXPECT_EQ(f.GetLength(), 4u);
    BYTE b[8];
    EXPECT_EQ(f.Read(b, 8), 4u);
    f.SeekToBegin();
    f.Write("\x09", 1);
    EXPECT_EQ(fixed[0], 9);
    f.SeekToEnd();
    EXPECT_THROW(
        try { f.Write("x", 1); } catch (CMemoryException* e) {
            e->Delete();
            throw 1;
        },
        int);
    EXPECT_EQ(f.Detach(), fixed);

    // With a grow step the file starts empty and takes the malloc'ed buffer over.
    BYTE* heap = static_cast<BYTE*>(std::malloc(2));
    CMemFile g;
    // Six bytes do not fit into the 2 attached, so the write must reallocate. The heap pointer may
    // be stale from then on, and the file releases the block, not the test.
    g.Attach(heap, 2, 16);
    EXPECT_EQ(g.GetLength(), 0u);
    g.Write("abcdef", 6);
    EXPECT_EQ(g.GetLength(), 6u);
    g.Close();
}

TEST(SharedFile, KeepsItsBytesInAGlobalBlockThatGrowsInSteps) {
    CSharedFile f;
    f.Write("abc", 3);
    std::string big(5000, 'k');
    f.Write(big.data(), (UINT)big.size());
    EXPECT_EQ(f.GetLength(), 5003u);
    f.SeekToBegin();
    char buf[4] = {};
    EXPECT_EQ(f.Read(buf, 3), 3u);
    EXPECT_STREQ(buf, "abc");

    HGLOBAL h = f.Detach();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(f.GetLength(), 0u);
    // The block grows by whole steps and comes back unlocked.
    EXPECT_EQ(::GlobalSize(h) % 4096, 0u);
    // With steps of 4096, the 5003 bytes need at least 8192.
    EXPECT_GE(::GlobalSize(h), 5003u);
    // GlobalUnlock returns FALSE because the lock count is already zero, so Detach left no lock
    // behind.
    EXPECT_FALSE(::GlobalUnlock(h));
    const BYTE* p = static_cast<const BYTE*>(::GlobalLock(h));
    EXPECT_EQ(std::string((const char*)p, 3), "abc");
    EXPECT_EQ(p[5002], 'k');
    ::GlobalUnlock(h);

    // Taken over again, the whole block is the content; without growth a write past it throws.
    CSharedFile g;
    g.SetHandle(h, FALSE);
    // The handle does not record how much was written, so the length is the block size and not
    // 5003.
    EXPECT_EQ(g.GetLength(), ::GlobalSize(h));
    EXPECT_EQ(g.Read(buf, 3), 3u);
    EXPECT_STREQ(buf, "abc");
    g.SeekToEnd();
    EXPECT_THROW(
        try { g.Write("x", 1); } catch (CMemoryException* e) {
            e->Delete();
            throw 1;
        },
        int);
    // Detach takes the handle away from g, so the test frees the block itself and g does not free
    // it again.
    EXPECT_EQ(g.Detach(), h);
    ::GlobalFree(h);

    // An archive on a shared file, as figures are copied.
    CSharedFile s;
    {
        CArchive ar(&s, CArchive::store);
        ar << (int)7 << CString("x");
        ar.Close();
    }
    s.SeekToBegin();
    CArchive in(&s, CArchive::load);
    int n = 0;
    CString t;
    in >> n >> t;
    EXPECT_EQ(n, 7);
    EXPECT_EQ(t, "x");
}

TEST(SharedFile, FreesWhatItHoldsOnCloseAndDestruction) {
    // An empty block taken over is still freed (the replay under the leak checker shows it).
    CSharedFile f;
    f.SetHandle(::GlobalAlloc(GMEM_MOVEABLE, 0));
    f.Write("grows", 5);
    EXPECT_EQ(f.GetLength(), 5u);
    // Close drops the block but leaves the object usable: the next write starts a new one from
    // position 0.
    f.Close();
    EXPECT_EQ(f.GetLength(), 0u);
    f.Write("again", 5);
    EXPECT_EQ(f.GetLength(), 5u);
}
