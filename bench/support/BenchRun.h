// What every print-file benchmark program does around its benchmarks: a scratch folder of its
// own, the sample print files in it, the counters each run reports, and a main that sets up
// drawing as the editor has it and takes the folder away at the end.
#pragma once

#include "model/draw/GdiResourceSet.h"
#include "tests/storage/support/SampleFiles.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace benchsupport {

// A fresh folder below the system's temporary one, named by the prefix and the process.
inline std::string ScratchFolder(const std::string& prefix) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / (prefix + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir.string() + "/";
}

// The print file of a sample sheet of that many pages (mixed text, formulas, furigana, tables,
// score marks, a picture a page) in the folder, written once per run with its pictures.
inline const std::string& SampleFile(const std::string& folder, int pages) {
    static std::map<int, std::string> files;
    auto it = files.find(pages);
    if (it != files.end()) return it->second;
    const std::string name = "sheet" + std::to_string(pages) + ".qmp";
    return files[pages] =
               storagetest::WriteSample(folder, printsample::SampleSheet(pages), name.c_str(), 160, 120);
}

// The counters of a run on the file: its pages, its size and the process's peak memory.
inline void Report(benchmark::State& state, const std::string& path) {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    state.counters["pages"] = (double)state.range(0);
    state.counters["file_kb"] = (double)std::filesystem::file_size(path) / 1024.0;
    state.counters["peak_rss_mb"] = (double)u.ru_maxrss / 1024.0;
}

inline int RunBenchmarks(int argc, char** argv, const std::string& scratch) {
    // Faces resolve through the installed-font list, as in the editor.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    CreateGdiResources();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    return 0;
}

} // namespace benchsupport
