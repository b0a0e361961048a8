// Loading print files of 1, 10 and 50 pages (mixed Japanese text, formulas, furigana, tables,
// score marks, one picture per page): the whole load into a node tree, beside what libxml2
// and libxslt alone take to parse the same file and apply its stylesheet.
#include "bench/storage/RunFolder.h"
#include "bench/support/BenchRun.h"
#include "bench/support/XsltFloor.h"
#include "model/draw/GdiResourceSet.h"
#include "model/sheet/EditPrint.h"
#include "storage/PrintStorage.h"
#include "tests/storage/support/SampleFiles.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>

namespace {

// The print file of a sheet of that many pages.
const std::string& SampleFile(int pages) {
    return benchsupport::SampleFile(benchstorage::RunFolder(), pages);
}

using benchsupport::Report;

// The whole load: DOM, header, transformation, FO element tree, FO reader and completion.
void BM_LoadPrintFile(benchmark::State& state) {
    const std::string& path = SampleFile((int)state.range(0));
    size_t nodes = 0;
    for (auto _ : state) {
        CPrintStorage storage;
        std::unique_ptr<CEditPrint> sheet(new CEditPrint);
        if (!storage.LoadXml(sheet.get(), path.c_str())) state.SkipWithError("load failed");
        nodes = (size_t)sheet->GetChildCount();
        state.PauseTiming();
        sheet.reset();
        state.ResumeTiming();
    }
    state.counters["paragraphs"] = (double)nodes;
    Report(state, path);
}

// The floor: libxml2 parses the file, libxslt compiles the embedded stylesheet and applies it.
void BM_ParseAndTransformOnly(benchmark::State& state) {
    const std::string& path = SampleFile((int)state.range(0));
    for (auto _ : state) {
        if (!benchsupport::ParseAndTransform(path)) {
            state.SkipWithError("no stylesheet");
            break;
        }
    }
    Report(state, path);
}

// Of that floor, the parse alone.
void BM_ParseOnly(benchmark::State& state) {
    const std::string& path = SampleFile((int)state.range(0));
    for (auto _ : state) {
        xmlDocPtr doc = xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET);
        benchmark::DoNotOptimize(doc);
        xmlFreeDoc(doc);
    }
    Report(state, path);
}

} // namespace

namespace benchstorage {

std::string RunFolder() {
    static const std::string folder = benchsupport::ScratchFolder("qm_bench_storage_");
    return folder;
}

} // namespace benchstorage

BENCHMARK(BM_ParseOnly)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseAndTransformOnly)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPrintFile)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return benchsupport::RunBenchmarks(argc, argv, benchstorage::RunFolder());
}
