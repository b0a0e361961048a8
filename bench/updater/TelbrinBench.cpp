// A full run of the updater as an installer starts it ("/s"): the checks of the five installed
// files and the replacement of every one with the built file it carries; and a run that finds
// everything at its new version. The install lives in the build tree, which a run as root trusts.
#include "platform/registry/Registry.h"

#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct CFile {
    const char* name;
    const char* oldVersion;
};
constexpr int kFiles = 5;
const CFile kInstalled[kFiles] = {
    {"sabrel", "2.00.0000"},        {"nessik", "1.00.0000"}, {"ulmarc", "2, 0, 0, 0"},
    {"libulmarc.so", "2, 0, 0, 0"}, {"gorvan", "1.20.0000"},
};

std::string Source(int i) {
    return std::string(QM_BIN_DIR) + "/" + kInstalled[i].name;
}

const std::string kRoot = std::string(QM_BENCH_DIR) + "/scratch/";

bool Shell(const std::string& command) {
    return std::system(command.c_str()) == 0;
}

// The built files at their old versions, made once.
bool MakeOldCopies() {
    const std::string old = kRoot + "old/";
    fs::create_directories(old);
    for (int i = 0; i < kFiles; ++i) {
        const CFile& f = kInstalled[i];
        const std::string rc = old + f.name + ".rc";
        std::ofstream(rc) << "1 VERSIONINFO\nBEGIN\n BLOCK \"StringFileInfo\"\n BEGIN\n  BLOCK \"041104B0\"\n"
                             "  BEGIN\n   VALUE \"FileVersion\", \""
                          << f.oldVersion
                          << "\"\n  END\n END\n BLOCK \"VarFileInfo\"\n BEGIN\n  VALUE \"Translation\", "
                             "0x411, 1200\n END\nEND\n";
        if (!Shell(std::string(QM_PYTHON) + " " + QM_RC_VERSION + " " + rc + " " + rc + ".c " + rc +
                   ".bin") ||
            !Shell(std::string(QM_OBJCOPY) + " --update-section .qm_version=" + rc + ".bin " + Source(i) +
                   " " + old + f.name))
            return false;
    }
    return true;
}

// The install: the files from the folder, the store's folder values pointing at it.
bool Install(bool bOld) {
    const std::string tree = kRoot + "tree/";
    fs::remove_all(tree);
    fs::create_directories(tree);
    for (int i = 0; i < kFiles; ++i) {
        const std::string from = bOld ? kRoot + "old/" + kInstalled[i].name : Source(i);
        fs::copy_file(from, tree + kInstalled[i].name);
        ::chmod((tree + kInstalled[i].name).c_str(), 0755);
    }
    ::setenv("QM_REGISTRY_FILE", (kRoot + "registry").c_str(), 1);
    HKEY key = nullptr;
    if (RegCreateKeyA(HKEY_LOCAL_MACHINE, "Software\\Orvane Pellomark\\Ulmarc\\Path", &key) != ERROR_SUCCESS)
        return false;
    const std::string folder = kRoot + "tree";
    for (const char* name : {"EDITPATH", "INSTPATH"})
        RegSetValueExA(key, name, 0, REG_SZ, (const BYTE*)folder.c_str(), (DWORD)folder.size() + 1);
    RegCloseKey(key);
    return true;
}

const std::string kRun = "env -u DISPLAY -u WAYLAND_DISPLAY " QM_TELBRIN " /s >/dev/null 2>&1";

void BM_TelbrinReplacesEveryFile(benchmark::State& state) {
    if (!MakeOldCopies()) {
        state.SkipWithError("the old copies could not be made");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        if (!Install(true)) {
            state.SkipWithError("no install");
            return;
        }
        state.ResumeTiming();
        Shell(kRun);
        state.PauseTiming();
        // Every file is the built one now.
        bool replaced = true;
        for (int i = 0; i < kFiles; ++i)
            replaced =
                replaced && fs::file_size(kRoot + "tree/" + kInstalled[i].name) == fs::file_size(Source(i));
        state.ResumeTiming();
        if (!replaced) {
            state.SkipWithError("a file was not replaced");
            break;
        }
    }
    state.counters["MB"] = [] {
        double bytes = 0;
        for (int i = 0; i < kFiles; ++i) bytes += (double)fs::file_size(Source(i));
        return bytes / 1e6;
    }();
}
BENCHMARK(BM_TelbrinReplacesEveryFile)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_TelbrinFindsEverythingNewest(benchmark::State& state) {
    if (!MakeOldCopies() || !Install(false)) {
        state.SkipWithError("no install");
        return;
    }
    for (auto _ : state) Shell(kRun);
}
BENCHMARK(BM_TelbrinFindsEverythingNewest)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
