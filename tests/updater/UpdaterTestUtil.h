// Scratch install trees for the updater: the two install folders, a registry store of the test's
// own with their values, installed files with the versions a case asks for, and a snapshot of
// everything in the tree to compare before and after a run.
#pragma once
#include "platform/registry/Registry.h"
#include "updater/InstallFolders.h"
#include "updater/PatchTable.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <cstring>
#include <cctype>
#include <string>

namespace updatertest {

namespace fs = std::filesystem;

// An empty folder for the running test, ending in "/".
inline std::string FreshFolder(const char* suffix = "") {
    const char* base = std::getenv("QM_TEST_TMP");
    fs::path root = base && *base ? fs::path(base)
                                  : fs::temp_directory_path() / ("qm_updater_" + std::to_string(getpid()));
    const testing::TestInfo* t = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = t ? std::string(t->test_suite_name()) + "." + t->name() + suffix : "test";
    for (char& c : name)
        if (c == '/') c = '_';
    const fs::path dir = root / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string() + "/";
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline int Shell(const std::string& command) {
    return std::system(command.c_str());
}

// The bare version block of a file whose "FileVersion" is the text, made once per text.
inline std::string VersionBlock(const std::string& fileVersion) {
    std::string id;
    for (char c : fileVersion) id += std::isalnum((unsigned char)c) ? c : '_';
    const char* base = std::getenv("QM_TEST_TMP");
    const std::string folder = std::string(base && *base ? base : "/tmp") + "/version_blocks/";
    const std::string bin = folder + id + ".bin";
    if (fs::exists(bin)) return bin;
    fs::create_directories(folder);
    std::ostringstream script;
    script << "1 VERSIONINFO\n FILEVERSION 1,0,0,0\nBEGIN\n"
              "    BLOCK \"StringFileInfo\"\n    BEGIN\n        BLOCK \"041104B0\"\n"
              "        BEGIN\n            VALUE \"FileVersion\", \""
           << fileVersion
           << "\\0\"\n        END\n    END\n    BLOCK \"VarFileInfo\"\n    BEGIN\n"
              "        VALUE \"Translation\", 0x411, 1200\n    END\nEND\n";
    // Test processes run side by side: each makes its own copy and renames it into place.
    const std::string tmp = folder + id + "." + std::to_string(getpid());
    std::ofstream(tmp + ".rc") << script.str();
    EXPECT_EQ(
        Shell(std::string(QM_PYTHON) + " " + QM_RC_VERSION + " " + tmp + ".rc " + tmp + ".c " + tmp + ".bin"),
        0);
    fs::rename(tmp + ".bin", bin);
    fs::remove(tmp + ".rc");
    fs::remove(tmp + ".c");
    return bin;
}

// Replaces the version block of an ELF file in place.
inline void SetFileVersion(const std::string& path, const std::string& fileVersion) {
    ASSERT_EQ(Shell(std::string(QM_OBJCOPY) + " --update-section .qm_version=" + VersionBlock(fileVersion) +
                    " " + path),
              0)
        << path;
}

// A small ELF file with the version: a copy of the launcher, made once per version.
inline std::string StandIn(const std::string& fileVersion) {
    const std::string block = VersionBlock(fileVersion);
    const std::string path = block.substr(0, block.size() - 4) + ".elf";
    if (!fs::exists(path)) {
        const std::string tmp = path + "." + std::to_string(getpid());
        fs::copy_file(QM_STAND_IN, tmp, fs::copy_options::overwrite_existing);
        SetFileVersion(tmp, fileVersion);
        fs::rename(tmp, path);
    }
    return path;
}

inline void SetStore(const std::string& file) {
    setenv("QM_REGISTRY_FILE", file.c_str(), 1);
}

// Sets a folder value under the install folders' key; null deletes it.
inline void SetFolderValue(const char* name, const char* value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, kInstallFoldersKey, &key), ERROR_SUCCESS);
    if (value)
        RegSetValueExA(key, name, 0, REG_SZ, (const BYTE*)value, (DWORD)std::strlen(value) + 1);
    else
        RegDeleteValueA(key, name);
    RegCloseKey(key);
}

// What a file of the tree is: its kind, bytes or link text, mode and modification time.
struct CFileState {
    char kind = '?'; // f file, l link, d folder, o anything else
    std::string bytes;
    mode_t mode = 0;
    time_t mtime = 0;
    bool operator==(const CFileState& o) const {
        return kind == o.kind && bytes == o.bytes && mode == o.mode && mtime == o.mtime;
    }
};
inline std::ostream& operator<<(std::ostream& os, const CFileState& s) {
    return os << s.kind << " " << std::oct << s.mode << std::dec << " " << s.mtime << " (" << s.bytes.size()
              << " bytes)";
}

// Everything under the folder, by path relative to it.
inline std::map<std::string, CFileState> Snapshot(const std::string& folder) {
    std::map<std::string, CFileState> out;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        struct stat st;
        if (::lstat(e.path().c_str(), &st) != 0) continue;
        CFileState s;
        s.mode = st.st_mode & 07777;
        if (S_ISLNK(st.st_mode)) {
            s.kind = 'l';
            s.bytes = fs::read_symlink(e.path()).string();
        } else if (S_ISDIR(st.st_mode)) {
            s.kind = 'd';
        } else if (S_ISREG(st.st_mode)) {
            s.kind = 'f';
            s.mtime = st.st_mtime;
            s.bytes = ReadBytes(e.path().string());
        } else {
            s.kind = 'o'; // a pipe or a device: never read
        }
        // Lexically: a link is named where it stands, not where it points.
        out[e.path().lexically_relative(fs::path(folder).parent_path()).string()] = s;
    }
    return out;
}

// A scratch install: the editors' folder "edit/" and the search's "inst/", their values in a
// registry store of the tree's own.
class CScratchTree {
public:
    explicit CScratchTree(const std::string& root)
        : m_root(root), m_edit(root + "edit"), m_inst(root + "inst") {
        fs::create_directories(m_edit);
        fs::create_directories(m_inst);
        SetStore(root + "registry");
        SetFolderValue("EDITPATH", m_edit.c_str());
        SetFolderValue("INSTPATH", m_inst.c_str());
    }
    const std::string& Root() const { return m_root; }
    const std::string& Edit() const { return m_edit; }
    const std::string& Inst() const { return m_inst; }
    // The installed file of a table entry.
    std::string Target(int nEntry) const {
        const CPatchEntry& e = kPatchTable[nEntry];
        return (std::strcmp(e.pszFolderValue, "EDITPATH") == 0 ? m_edit : m_inst) + "/" + e.pszFile;
    }
    // Installs a stand-in of each entry with its version text, mode 0755; null leaves it out.
    void Install(const std::array<const char*, kPatchEntryCount>& versions) {
        for (int i = 0; i < kPatchEntryCount; ++i) {
            if (!versions[i]) continue;
            fs::copy_file(StandIn(versions[i]), Target(i), fs::copy_options::overwrite_existing);
            ::chmod(Target(i).c_str(), 0755);
        }
    }
    std::map<std::string, CFileState> Files() const {
        auto all = Snapshot(m_root);
        all.erase("registry");
        return all;
    }

private:
    std::string m_root, m_edit, m_inst;
};

// The versions of a current install, and of the suite a patch is for.
constexpr std::array<const char*, kPatchEntryCount> kCurrent = {"2.10.0000", "1.30.0000", "1.30.0000",
                                                                "2, 10, 0, 0", "2, 10, 0, 0"};
constexpr std::array<const char*, kPatchEntryCount> kOld = {"2.00.0000", "1.00.0000", "1.20.0000",
                                                            "2, 0, 0, 0", "2, 0, 0, 0"};

// Japan's time, as the program keeps it.
class CUpdaterTest : public testing::Test {
protected:
    void SetUp() override {
        ::setenv("TZ", "JST-9", 1);
        ::tzset();
    }
};

} // namespace updatertest
