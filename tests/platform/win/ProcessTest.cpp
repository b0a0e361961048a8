// Children started from an argument vector and waited for; files opened for writing alone.
#include "platform/win/DebugOutput.h"
#include "platform/win/FileHandle.h"
#include "platform/win/Process.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

std::string TestDir(const char* name) {
    const char* tmp = std::getenv("QM_TEST_TMP");
    const std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + name;
    std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str());
    return dir;
}

// Runs small shell scripts to compare exit codes, then checks how arguments are passed and how a
// failed start is reported.
TEST(ProcessTest, AChildsExitStatusOrItsSignalIsWhatTheWaitGives) {
    struct Case {
        const char* script;
        bool exited;
        // Stays -1 for a child ended by a signal, as the shell that kills itself here has no exit
        // code.
        int status;
    } cases[] = {{"exit 0", true, 0}, {"exit 10", true, 10}, {"exit 20", true, 20}, {"kill -9 $$", false, -1}};
    for (const Case& c : cases) {
        const int pid = StartChildProcess("/bin/sh", {"sh", "-c", c.script}, nullptr);
        ASSERT_GT(pid, 0) << c.script;
        const ChildExit e = WaitChildProcess(pid);
        EXPECT_EQ(e.bExited, c.exited) << c.script;
        EXPECT_EQ(e.nStatus, c.status) << c.script;
    }
    // The arguments arrive one by one, blanks and quotes intact; no shell reads them.
    const std::string dir = TestDir("ProcessTest.Arguments");
    const std::string out = dir + "/args";
    // After the script, sh takes the next argument as $0 and the rest as "$@". The output path
    // thus travels as an argument, and printf repeats its format for the three others. Had a shell
    // read "$HOME;x" again, it would have been expanded and split.
    const int pid = StartChildProcess("/bin/sh", {"sh", "-c", "printf '%s|' \"$@\" > \"$0\"", out, "a b", "\"q\"", "$HOME;x"},
                                      nullptr);
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(WaitChildProcess(pid).bExited);
    std::ifstream in(out);
    std::string got;
    std::getline(in, got);
    EXPECT_EQ(got, "a b|\"q\"|$HOME;x|");

    std::string error;
    // A missing program is reported by the start itself, so there is no child to wait for.
    EXPECT_EQ(StartChildProcess(dir + "/missing", {"missing"}, &error), -1);
    EXPECT_NE(error.find("could not be started"), std::string::npos);
}

TEST(ProcessTest, TheExitDescriptorBecomesReadableWhenTheChildEnds) {
    // The sleep keeps the child running long enough for the first poll to find it unfinished.
    const int pid = StartChildProcess("/bin/sh", {"sh", "-c", "sleep 0.2"}, nullptr);
    ASSERT_GT(pid, 0);
    const int fd = OpenChildExitFd(pid);
    if (fd < 0) GTEST_SKIP() << "no pidfd on this system";
    ChildExit e;
    EXPECT_FALSE(PollChildProcess(pid, &e));
    pollfd p{fd, POLLIN, 0};
    // Waits at most five seconds, so a descriptor that does not signal fails the test instead of
    // blocking it.
    EXPECT_EQ(::poll(&p, 1, 5000), 1);
    // Readiness only says that the child has ended; the exit status is collected here.
    EXPECT_TRUE(PollChildProcess(pid, &e));
    EXPECT_TRUE(e.bExited);
    EXPECT_EQ(e.nStatus, 0);
    ::close(fd);
}

TEST(FileHandleTest, WritingAloneLocksTheFileWithoutTouchingIt) {
    const std::string dir = TestDir("FileHandleTest.Alone");
    const std::string doc = dir + "/doc.docx";
    std::ofstream(doc) << "content";
    // The share mode 0 asks for the file alone.
    HANDLE a = CreateFileA(doc.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(a, INVALID_HANDLE_VALUE);
    // A second opening, shared or not, is refused while the first holds it.
    EXPECT_EQ(CreateFileA(doc.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_SHARING_VIOLATION);
    // Reading, shared, is not locked out.
    HANDLE r = CreateFileA(doc.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(r, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(CloseHandle(r));
    EXPECT_TRUE(CloseHandle(a));
    EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
    // An office program's lock file beside it.
    std::ofstream(dir + "/.~lock.doc.docx#") << "x";
    // The first handle is closed by now, so this refusal comes from the lock file alone.
    EXPECT_EQ(CreateFileA(doc.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_SHARING_VIOLATION);
    std::ifstream in(doc);
    std::string content;
    std::getline(in, content);
    // Opening an existing file for writing must not have emptied it.
    EXPECT_EQ(content, "content");
    // Creating: a new file, then an existing one refused by CREATE_NEW.
    HANDLE n = CreateFileA((dir + "/new").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(n, INVALID_HANDLE_VALUE);
    CloseHandle(n);
    // The handle n is already closed, so the refusal is due to the file's existence and not to
    // sharing.
    EXPECT_EQ(CreateFileA((dir + "/new").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_EXISTS);
}

TEST(DebugOutputTest, TracesGoToTheSinkWhenOneIsSet) {
    std::string seen;
    // The sink refers to the local string, so it must be removed before the test returns.
    SetDebugOutputSink([&](const char* s) { seen += s; });
    OutputDebugString("one\n");
    // A null string is accepted and adds nothing to what was seen.
    OutputDebugString(nullptr);
    SetDebugOutputSink(nullptr);
    // With the sink removed this text must not reach seen, which still ends after the first line.
    OutputDebugString("two\n");
    EXPECT_EQ(seen, "one\n");
}

} // namespace
