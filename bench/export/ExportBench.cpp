// The HTML and text exports of print files of 1, 10 and 50 pages (the sample sheets of the
// storage benchmark: mixed text, formulas, furigana, tables, score marks, a picture a page),
// from the print file to the written output, beside what libxml2 and libxslt alone take to
// parse the same file and apply its stylesheet.
#include "bench/support/BenchRun.h"
#include "bench/support/XsltFloor.h"
#include "model/draw/GdiResourceSet.h"
#include "sheet_editor/export/HtmlConverter.h"
#include "sheet_editor/export/TextConverter.h"
#include "tests/storage/support/SampleFiles.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <map>

namespace {

const std::string& RunFolder() {
    static const std::string folder = benchsupport::ScratchFolder("qm_bench_export_");
    return folder;
}

// The print file of a sheet of that many pages.
const std::string& SampleFile(int pages) {
    return benchsupport::SampleFile(RunFolder(), pages);
}

using benchsupport::Report;

// Load, transformation and the walk that writes the page, its formula pictures and copies.
void BM_HtmlExport(benchmark::State& state) {
    const std::string& path = SampleFile((int)state.range(0));
    const std::string out = RunFolder() + "page" + std::to_string(state.range(0)) + ".htm";
    for (auto _ : state) {
        CHtmlConverter converter;
        if (!converter.Load(path.c_str()) || !converter.WriteFile(out.c_str(), FALSE))
            state.SkipWithError("HTML export failed");
    }
    Report(state, path);
}

void BM_TextExport(benchmark::State& state) {
    const std::string& path = SampleFile((int)state.range(0));
    const std::string out = RunFolder() + "text" + std::to_string(state.range(0)) + ".txt";
    for (auto _ : state) {
        CTextConverter converter;
        if (!converter.Load(path.c_str()) || !converter.WriteFile(out.c_str(), FALSE))
            state.SkipWithError("text export failed");
    }
    Report(state, path);
}

void BM_ParseAndTransformOnly(benchmark::State& state) {
    const std::string& path = SampleFile((int)state.range(0));
    for (auto _ : state)
        if (!benchsupport::ParseAndTransform(path)) state.SkipWithError("no stylesheet");
    Report(state, path);
}

} // namespace

BENCHMARK(BM_ParseAndTransformOnly)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextExport)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HtmlExport)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return benchsupport::RunBenchmarks(argc, argv, RunFolder());
}
