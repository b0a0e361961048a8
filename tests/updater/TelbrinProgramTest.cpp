// The program telbrin over copies of the built files: what it writes is the built files byte for
// byte, a running program is replaced under it, and over the build's own tree it finds every
// deliverable at its new version.
#include "tests/updater/TelbrinRunTestUtil.h"

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

using namespace updatertest;

namespace {

const char* const kBuilt[kPatchEntryCount] = {"sabrel", "nessik", "gorvan", "ulmarc", "libulmarc.so"};

std::string Built(int nEntry) {
    return std::string(QM_BIN_DIR) + "/" + kBuilt[nEntry];
}

// Starts the program at the path without a desktop, with settings of its own; its process id
// once it runs that file.
pid_t Start(const std::string& path, const std::string& folder) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("QM_REGISTRY_FILE", (folder + "registry").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, 1);
        ::dup2(quiet, 2);
        ::execl(path.c_str(), path.c_str(), (char*)nullptr);
        ::_exit(127);
    }
    for (int i = 0; i < 500; ++i) {
        char exe[4096];
        const ssize_t n = ::readlink(("/proc/" + std::to_string(pid) + "/exe").c_str(), exe, sizeof exe - 1);
        if (n > 0 && std::string(exe, (size_t)n) == path) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Past its start-up, so that it runs on what it mapped.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    return pid;
}

bool StillRuns(pid_t pid) {
    int status = 0;
    return ::waitpid(pid, &status, WNOHANG) == 0;
}

// Runs the program with the arguments; its standard error, and its exit status in *pStatus.
std::string RunProgram(const std::string& args, int* pStatus) {
    const std::string err = FreshFolder("stderr") + "stderr";
    *pStatus = Shell("env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(QM_TELBRIN) + " " + args + " 2>" +
                     err + " >/dev/null");
    return ReadBytes(err);
}

} // namespace

TEST_F(CUpdaterTest, TheProgramWritesTheBuiltFilesOverOldOnesEvenWhileOneRuns) {
    const std::string root = FreshFolder();
    CScratchTree tree(root);
    const std::array<const char*, kPatchEntryCount> old = {"2.00.0000", "1.00.0000", "1.20.0000",
                                                           "2, 0, 0, 0", "2, 0, 0, 0"};
    for (int i = 0; i < kPatchEntryCount; ++i) {
        std::filesystem::copy_file(Built(i), tree.Target(i));
        SetFileVersion(tree.Target(i), old[i]);
        ::chmod(tree.Target(i).c_str(), 0755);
    }
    // A leftover staged file, and a staged name that links outside the tree.
    const std::string outside = FreshFolder("outside") + "precious";
    WriteBytes(outside, "not to be written");
    WriteBytes(tree.Target(1) + "_", "stale");
    std::filesystem::create_symlink(outside, tree.Target(2) + "_");

    const pid_t running = Start(tree.Target(0), FreshFolder("running"));
    ASSERT_TRUE(StillRuns(running));

    int status = -1;
    const auto start = std::chrono::steady_clock::now();
    const std::string err = RunProgram("/s", &status);
    const auto took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("telbrin replaced the files in %.2f s\n", took);
    EXPECT_EQ(status, 0);

    EXPECT_TRUE(StillRuns(running));
    ::kill(running, SIGTERM);
    int runStatus = 0;
    ASSERT_EQ(::waitpid(running, &runStatus, 0), running);
    EXPECT_TRUE(WIFEXITED(runStatus)) << runStatus;

    for (int i = 0; i < kPatchEntryCount; ++i) {
        SCOPED_TRACE(kBuilt[i]);
        struct stat st;
        ASSERT_EQ(::lstat(tree.Target(i).c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 07777, 0755u);
        EXPECT_TRUE(ReadBytes(tree.Target(i)) == ReadBytes(Built(i)));
        EXPECT_EQ(st.st_mtime, (time_t)1140361200);
    }
    EXPECT_EQ(ReadBytes(outside), "not to be written");
    // Nothing beside them: no staged file, no kept old one.
    std::set<std::string> names;
    for (const std::string& folder : {tree.Edit(), tree.Inst()})
        for (const auto& e : std::filesystem::directory_iterator(folder))
            names.insert(e.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"sabrel", "nessik", "gorvan", "ulmarc", "libulmarc.so"}));
}

TEST_F(CUpdaterTest, TheProgramCarriesTheBuiltFilesAsItsPayloads) {
    const std::string folder = FreshFolder();
    ASSERT_EQ(Shell("readelf -SW " QM_TELBRIN " > " + folder + "sections"), 0);
    const std::string sections = ReadBytes(folder + "sections");
    const struct {
        int entry;
        const char* section;
    } payloads[] = {{0, ".qm_resource.PATCHFILE_201"},
                    {1, ".qm_resource.PATCHFILE_205"},
                    {2, ".qm_resource.PATCHFILE_204"},
                    {3, ".qm_resource.PATCHFILE_203"},
                    {4, ".qm_resource.PATCHFILE_202"}};
    for (const auto& p : payloads) {
        SCOPED_TRACE(p.section);
        const size_t at = sections.find(std::string(p.section) + " ");
        ASSERT_NE(at, std::string::npos);
        char type[32];
        unsigned long long address = 0, offset = 0, size = 0;
        ASSERT_EQ(std::sscanf(sections.c_str() + at + std::strlen(p.section), " %31s %llx %llx %llx", type,
                              &address, &offset, &size),
                  4);
        EXPECT_EQ(size, (unsigned long long)std::filesystem::file_size(Built(p.entry)));
    }
}

TEST_F(CUpdaterTest, WithoutADesktopTheMessagesGoToStandardErrorAndNothingIsConfirmed) {
    const std::string root = FreshFolder();
    CScratchTree tree(root);
    tree.Install({"2.00.0000", "1.30.0000", "1.30.0000", "2, 10, 0, 0", "2, 10, 0, 0"});
    const auto before = tree.Files();
    int status = -1;
    const std::string err = RunProgram("", &status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(err.find("修正プログラムを実行しますか？"), std::string::npos) << err;
    EXPECT_EQ(err.find("修正プログラムが適用されました。"), std::string::npos) << err;
    EXPECT_EQ(tree.Files(), before);
    // With the switch it runs, and says nothing; an error ends it with status 0 as well.
    EXPECT_EQ(RunProgram("/s", &status).find("修正"), std::string::npos);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(ReadBytes(tree.Target(0)) == ReadBytes(Built(0)));
    SetFolderValue("EDITPATH", nullptr);
    RunProgram("/S", &status);
    EXPECT_EQ(status, 0);
}

TEST_F(CTelbrinRunTest, OverTheBuildsOwnTreeEveryDeliverableIsAtItsNewVersion) {
    // The demo setup points the install folders at the build's program folder.
    const std::string folder = FreshFolder();
    SetStore(folder + "registry");
    ASSERT_EQ(Shell(std::string(QM_BANK_SETUP) + " --program-folder " QM_BIN_DIR " > " + folder + "out"), 0);
    EXPECT_NE(ReadBytes(folder + "out").find("wrote machine:Path\\EDITPATH"), std::string::npos);
    EXPECT_NE(ReadBytes(folder + "out").find("wrote machine:Path\\INSTPATH"), std::string::npos);
    EXPECT_EQ(ReadInstallFolder("EDITPATH"), CString(QM_BIN_DIR));
    EXPECT_EQ(ReadInstallFolder("INSTPATH"), CString(QM_BIN_DIR));
    // The built files stay as they are: the same files, unchanged.
    auto identity = [] {
        std::vector<std::array<long long, 3>> out;
        for (int i = 0; i < kPatchEntryCount; ++i) {
            struct stat st = {};
            ::stat(Built(i).c_str(), &st);
            out.push_back({(long long)st.st_ino, (long long)st.st_mtime, (long long)st.st_size});
        }
        return out;
    };
    const auto before = identity();
    CScriptedUiServices ui;
    RunTelbrin({}, ui);
    ASSERT_EQ(Boxes(ui).size(), 2u);
    EXPECT_EQ(Boxes(ui)[1].text, AfxLoadString(IDS_UP_TO_DATE));
    for (int i = 0; i < kPatchEntryCount; ++i) {
        SCOPED_TRACE(kBuilt[i]);
        std::string path;
        EXPECT_EQ(CheckVersions(kPatchTable[i], path), 2);
        EXPECT_EQ(path, Built(i));
    }
    EXPECT_EQ(identity(), before);
}
