// The replacement, all or none: every step of every file can fail, and the tree is then as it
// was; leftovers of earlier runs, links and non-files, modes, and the rules of a run as root.
#include "tests/updater/TelbrinRunTestUtil.h"
#include "updater/PatchFileOps.h"

#include <cerrno>
#include <functional>
#include <set>

using namespace updatertest;

namespace {

// Fails one step for one file, once; records what a run as root changed of ownership.
class CFailingOps : public CPatchFileOps {
public:
    std::string m_step;   // the step to fail ("" none)
    std::string m_target; // the file name whose step fails ("gorvan": its "gorvan_" too)
    // Set at the first hit and never cleared, so one object fails once; tests read it to see that
    // the step was really reached.
    bool m_bFailed = false;
    uid_t m_euid = (uid_t)-1; // (uid_t)-1: the real one
    // Paths whose status a test changes: owner and mode bits.
    std::map<std::string, std::pair<uid_t, mode_t>> m_status;
    // One pair per Fchown call that was not made to fail, in call order.
    std::vector<std::pair<uid_t, gid_t>> m_owners;

    int Create(const char* path, mode_t mode) override {
        if (Fail("create", path)) return -1;
        const int fd = CPatchFileOps::Create(path, mode);
        // The later calls get only the descriptor, so the path is kept here for Fail to match on.
        if (fd >= 0) m_paths[fd] = path;
        return fd;
    }
    // When this step fails, half the bytes still reach the file and the call returns 0, so the
    // caller is left with a partly written file to clear away: of 4096 bytes, 2048 land.
    ssize_t Write(int fd, const void* data, size_t bytes) override {
        // A short write: half of what was asked.
        if (Fail("write", m_paths[fd].c_str())) return CPatchFileOps::Write(fd, data, bytes / 2) > 0 ? 0 : -1;
        return CPatchFileOps::Write(fd, data, bytes);
    }
    int Fstat(int fd, struct stat* st) override {
        return Fail("status", m_paths[fd].c_str()) ? -1 : CPatchFileOps::Fstat(fd, st);
    }
    int Fchmod(int fd, mode_t mode) override {
        return Fail("mode", m_paths[fd].c_str()) ? -1 : CPatchFileOps::Fchmod(fd, mode);
    }
    int Fchown(int fd, uid_t uid, gid_t gid) override {
        if (Fail("owner", m_paths[fd].c_str())) return -1;
        m_owners.emplace_back(uid, gid);
        return 0; // the test is not root everywhere: the owner is recorded, not set
    }
    int SetModificationTime(int fd, time_t when) override {
        return Fail("time", m_paths[fd].c_str()) ? -1 : CPatchFileOps::SetModificationTime(fd, when);
    }
    int Fsync(int fd) override { return Fail("fsync", m_paths[fd].c_str()) ? -1 : CPatchFileOps::Fsync(fd); }
    int Close(int fd) override {
        // The path is copied before its entry goes, since Fail needs it afterwards. The descriptor
        // is really closed even when a failure is reported, so none leaks and a reused number
        // starts with a fresh entry.
        const std::string path = m_paths[fd];
        m_paths.erase(fd);
        const int closed = CPatchFileOps::Close(fd);
        return Fail("close", path.c_str()) ? -1 : closed;
    }
    int Link(const char* from, const char* to) override {
        // A link is matched by the name it is made from, a rename by the name it ends at.
        return Fail("link", from) ? -1 : CPatchFileOps::Link(from, to);
    }
    int Rename(const char* from, const char* to) override {
        return Fail("rename", to) ? -1 : CPatchFileOps::Rename(from, to);
    }
    int SyncFolder(const char* folder) override {
        // A folder has no file name to match, so the target's name is added to it. Any folder then
        // matches, and the first sync of the run is the one that fails.
        return Fail("folder", (std::string(folder) + "/" + m_target).c_str())
                   ? -1
                   : CPatchFileOps::SyncFolder(folder);
    }
    int Stat(const char* path, struct stat* st) override {
        const int r = CPatchFileOps::Stat(path, st);
        // The status is altered only when a test has set a user; otherwise the real one goes back
        // untouched.
        if (r != 0 || m_euid == (uid_t)-1) return r;
        // As root, the tree is root's alone unless the test says otherwise.
        std::string p = path;
        while (p.size() > 1 && p.back() == '/') p.pop_back();
        auto it = m_status.find(p);
        st->st_uid = it != m_status.end() ? it->second.first : 0;
        // Clears the permission, set-id and sticky bits and keeps the file type: a folder of
        // 040700 becomes 040755 unless m_status gives it other bits.
        st->st_mode = (st->st_mode & ~07777) | (it != m_status.end() ? it->second.second : 0755);
        return r;
    }
    uid_t EffectiveUser() override { return m_euid == (uid_t)-1 ? CPatchFileOps::EffectiveUser() : m_euid; }

private:
    // Decides whether this call is the one to fail. It compares the last part of the path, and a
    // path without a slash is compared whole, since npos + 1 is 0. The form with "_" covers the
    // staged copy, so one target name serves steps on either file. errno is set as a failing
    // system call would leave it.
    bool Fail(const char* step, const char* path) {
        if (m_bFailed || m_step != step) return false;
        std::string name = path;
        name = name.substr(name.rfind('/') + 1);
        if (name != m_target && name != m_target + "_") return false;
        m_bFailed = true;
        errno = EIO;
        return true;
    }
    // Open descriptors and their paths: Create adds an entry and Close removes it.
    std::map<int, std::string> m_paths;
};

// Puts the replacement operations in place for one scope. Declare it after the object it points
// to: locals are destroyed in reverse order, so the pointer is cleared before that object goes,
// also when an ASSERT leaves the test early.
struct CInstalledOps {
    explicit CInstalledOps(CPatchFileOps* ops) { SetPatchFileOps(ops); }
    ~CInstalledOps() { SetPatchFileOps(nullptr); }
};

CString ErrorText(int code) {
    // The messages lie at consecutive resource numbers, so the error code is the offset from
    // IDS_PATCH_ERROR.
    return AfxLoadString(IDS_PATCH_ERROR + code);
}

// Old files but the launcher: four replacements, the figure editor third.
constexpr std::array<const char*, kPatchEntryCount> kFourOld = {"2.00.0000", "1.00.0000", "1.20.0000",
                                                                "2, 10, 0, 0", "2, 0, 0, 0"};

} // namespace

TEST_F(CTelbrinRunTest, AFailureAtAnyStepOfTheThirdFileLeavesTheTreeAsItWas) {
    const struct {
        const char* step;
        const char* target;
        int code;
    } cases[] = {
        {"create", "gorvan", PatchErrorCreateFile},
        {"write", "gorvan", PatchErrorWriteFile},
        {"status", "gorvan", PatchErrorOther},
        {"mode", "gorvan", PatchErrorOther},
        {"time", "gorvan", PatchErrorOther},
        {"fsync", "gorvan", PatchErrorOther},
        {"close", "gorvan", PatchErrorOther},
        {"link", "gorvan", PatchErrorOther},
        {"rename", "gorvan", PatchErrorOther},
        {"rename", "libulmarc.so", PatchErrorOther}, // the last swap, with three done before it
        {"folder", "gorvan", PatchErrorOther},       // after every swap, before the old files go
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.step) + " " + c.target);
        CScratchTree tree(FreshFolder((std::string(c.step) + c.target).c_str()));
        tree.Install(kFourOld);
        // Taken before the run and compared as a whole afterwards, so a staged file left behind
        // counts as a difference just as a changed program does.
        const auto before = tree.Files();
        CFailingOps ops;
        ops.m_step = c.step;
        ops.m_target = c.target;
        CInstalledOps installed(&ops);
        CScriptedUiServices ui;
        RunTelbrin({}, ui);
        // Without this check a case whose step never ran would tell nothing about undoing it.
        EXPECT_TRUE(ops.m_bFailed);
        const std::vector<CBox> boxes = Boxes(ui);
        // ASSERT, because the lines below index into the boxes: the error comes second and the
        // notice of interruption last.
        ASSERT_EQ(boxes.size(), 3u);
        EXPECT_EQ(boxes[1].text, ErrorText(c.code));
        EXPECT_EQ(boxes[2].text, AfxLoadString(IDS_INTERRUPTED));
        EXPECT_EQ(tree.Files(), before);
    }
    // Without a failure the same tree gets all four.
    CScratchTree tree(FreshFolder("none"));
    tree.Install(kFourOld);
    const auto before = tree.Files();
    CScriptedUiServices ui;
    RunTelbrin({"/s"}, ui);
    // Index 3 is missing because that file already stands at 2.10 and is not replaced.
    ExpectReplaced(tree, before, {0, 1, 2, 4});
}

TEST_F(CTelbrinRunTest, LeftoversBesideATargetGoAndLinksAreNeverFollowed) {
    const std::string outside = FreshFolder("outside") + "precious";
    WriteBytes(outside, "not to be written");
    const struct {
        const char* name;
        std::function<void(const std::string&)> make; // at "gorvan_"
    } cases[] = {
        {"a stale staged file", [](const std::string& p) { WriteBytes(p, "stale"); }},
        {"a staged name linking outside the tree",
         [&](const std::string& p) { std::filesystem::create_symlink(outside, p); }},
        {"a staged name linking to itself",
         [](const std::string& p) { std::filesystem::create_symlink(p, p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CScratchTree tree(FreshFolder(c.name));
        // Only files 1 and 2 are old. The leftover is put beside file 2, so the run has to deal
        // with it in order to replace that file.
        tree.Install({"2.10.0000", "1.00.0000", "1.20.0000", "2, 10, 0, 0", "2, 10, 0, 0"});
        c.make(tree.Target(2) + "_");
        // A kept name of an earlier run of the same process is left alone and another taken.
        WriteBytes(tree.Target(2) + ".old-" + std::to_string(getpid()) + "-0", "earlier");
        auto before = tree.Files();
        // The stale staged file must be gone afterwards, so it leaves the expected tree. The
        // ".old-" file stays in it and must survive unchanged.
        before.erase("edit/gorvan_");
        CScriptedUiServices ui;
        RunTelbrin({"/s"}, ui);
        ExpectReplaced(tree, before, {1, 2});
        // Had the staged file been written through the link, this text would be gone.
        EXPECT_EQ(ReadBytes(outside), "not to be written");
    }
}

TEST_F(CTelbrinRunTest, ATargetThatIsNoPlainFileCannotBeRead) {
    const std::string outside = FreshFolder("outside") + "program";
    std::filesystem::copy_file(StandIn("1.20.0000"), outside);
    const struct {
        const char* name;
        std::function<void(const std::string&)> make;
    } cases[] = {
        {"a link to an old program",
         [&](const std::string& p) { std::filesystem::create_symlink(outside, p); }},
        {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }},
        {"a named pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0755), 0); }},
        {"a link to a device", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CScratchTree tree(FreshFolder(c.name));
        // The null leaves file 2 out, so that its place is free for the link, folder or pipe. The
        // other four are old, so a run that did not stop as a whole would change them.
        tree.Install({"2.00.0000", "1.00.0000", nullptr, "2, 0, 0, 0", "2, 0, 0, 0"});
        c.make(tree.Target(2));
        const auto before = tree.Files();
        CScriptedUiServices ui;
        // Opening a pipe for reading with no writer would wait, and /dev/zero has no end, so it is
        // part of the check that this call returns.
        RunTelbrin({}, ui);
        const std::vector<CBox> boxes = Boxes(ui);
        ASSERT_EQ(boxes.size(), 3u);
        EXPECT_EQ(boxes[1].text, ErrorText(PatchErrorNoVersion));
        EXPECT_EQ(tree.Files(), before);
    }
}

TEST_F(CTelbrinRunTest, ANewFileTakesTheModeOfTheFileItReplacesWhateverTheMask) {
    CScratchTree tree(FreshFolder());
    tree.Install({"2.10.0000", "1.00.0000", "1.20.0000", "2, 10, 0, 0", "2, 10, 0, 0"});
    ::chmod(tree.Target(1).c_str(), 0750);
    // With this mask a plain create would turn 0755 and 0750 into 0700, so the modes below show
    // that they were set explicitly. The mask belongs to the whole process and is put back right
    // after the run.
    const mode_t mask = ::umask(077);
    CScriptedUiServices ui;
    RunTelbrin({"/s"}, ui);
    ::umask(mask);
    struct stat st;
    ASSERT_EQ(::stat(tree.Target(1).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0750u);
    ASSERT_EQ(::stat(tree.Target(2).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0755u);
    // A fixed value, so the file must not carry the moment of the replacement.
    EXPECT_EQ(st.st_mtime, (time_t)1140361200);
}

TEST_F(CTelbrinRunTest, AsRootTheStoreAndEveryInstallFolderMustBeRootsAlone) {
    const struct {
        const char* name;
        uid_t euid;
        // The path is asked for once the tree exists, since it depends on the tree's folder.
        // Root() ends in "/", which the cases cut off because Stat looks paths up without it.
        std::function<std::string(const CScratchTree&)> path; // whose status changes ("" none)
        uid_t owner;
        mode_t mode;
        // The sticky bit helps only above the install folders: 01777 owned by root passes there
        // and 0777 does not, while 01777 on the search's own folder is refused.
        bool applied;
    } cases[] = {
        {"everything root's alone", 0, [](const CScratchTree&) { return std::string(); }, 0, 0755, true},
        {"the editors' folder writable by its group", 0, [](const CScratchTree& t) { return t.Edit(); }, 0,
         0775, false},
        {"the search's folder writable by all", 0, [](const CScratchTree& t) { return t.Inst(); }, 0, 01777,
         false},
        {"a folder above owned by a user", 0,
         [](const CScratchTree& t) { return t.Root().substr(0, t.Root().size() - 1); }, 1000, 0755, false},
        {"the top folder writable by all", 0, [](const CScratchTree&) { return std::string("/"); }, 0, 0777,
         false},
        {"a folder above shared as /tmp is, root's and sticky", 0,
         [](const CScratchTree& t) { return t.Root().substr(0, t.Root().size() - 1); }, 0, 01777, true},
        {"a folder above writable by all, not sticky", 0,
         [](const CScratchTree& t) { return t.Root().substr(0, t.Root().size() - 1); }, 0, 0777, false},
        {"a folder above shared and sticky but a user's", 0,
         [](const CScratchTree& t) { return t.Root().substr(0, t.Root().size() - 1); }, 1000, 01777, false},
        {"the registry store writable by its group", 0,
         [](const CScratchTree& t) { return t.Root() + "registry"; }, 0, 0664, false},
        {"the store owned by a user", 0, [](const CScratchTree& t) { return t.Root() + "registry"; }, 1000,
         0644, false},
        {"not root: a user's own folders are fine", 1000, [](const CScratchTree& t) { return t.Edit(); },
         1000, 0777, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CScratchTree tree(FreshFolder(c.name));
        tree.Install({"2.10.0000", "1.30.0000", "1.20.0000", "2, 10, 0, 0", "2, 0, 0, 0"});
        const auto before = tree.Files();
        CFailingOps ops;
        ops.m_euid = c.euid;
        const std::string changed = c.path(tree);
        // With no path the map stays empty, and Stat reports everything as root's with mode 0755.
        if (!changed.empty()) ops.m_status[changed] = {c.owner, c.mode};
        CInstalledOps installed(&ops);
        CScriptedUiServices ui;
        RunTelbrin({}, ui);
        const std::vector<CBox> boxes = Boxes(ui);
        ASSERT_GE(boxes.size(), 2u);
        if (c.applied) {
            EXPECT_EQ(boxes[1].text, AfxLoadString(IDS_APPLIED));
            // Files 2 and 4 are the old ones in this tree; the rest are up to date and must stay
            // as they were.
            ExpectReplaced(tree, before, {2, 4});
        } else {
            ASSERT_EQ(boxes.size(), 3u);
            EXPECT_EQ(boxes[1].text, ErrorText(PatchErrorNotInstalled));
            EXPECT_EQ(tree.Files(), before);
        }
        // As root, a new file gets the owner and group of the file it replaces.
        if (c.applied && c.euid == 0) {
            struct stat st;
            ASSERT_EQ(::stat(tree.Target(2).c_str(), &st), 0);
            // Two files replaced give two recorded owners. Fchown changes nothing on disk, so the
            // recorded pair is compared with the real ids of the file now in place.
            ASSERT_EQ(ops.m_owners.size(), 2u);
            EXPECT_EQ(ops.m_owners[0], std::make_pair(st.st_uid, st.st_gid));
        }
    }
    // A relative folder is never trusted by root.
    CScratchTree tree(FreshFolder("relative"));
    // File 2 is still old, so there is work to do and the refusal below comes from the folder, not
    // from an up-to-date tree.
    tree.Install({"2.10.0000", "1.30.0000", "1.20.0000", "2, 10, 0, 0", "2, 10, 0, 0"});
    // Replaces the folder value with a path that does not start at "/"; the statuses stay root's
    // with mode 0755, so nothing else in them gives a reason to refuse.
    SetFolderValue("EDITPATH", "edit");
    CFailingOps ops;
    ops.m_euid = 0;
    CInstalledOps installed(&ops);
    CScriptedUiServices ui;
    RunTelbrin({}, ui);
    ASSERT_EQ(Boxes(ui).size(), 3u);
    EXPECT_EQ(Boxes(ui)[1].text, ErrorText(PatchErrorNotInstalled));
}
