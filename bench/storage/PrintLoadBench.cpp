// Loading print files of 1, 10 and 50 pages (mixed Japanese text, formulas, furigana, tables,
// score marks, one picture per page): the whole load into a node tree, beside what libxml2
// and libxslt alone take to parse the same file and apply its stylesheet.
#include "bench/storage/RunFolder.h"
#include "model/draw/GdiResourceSet.h"
#include "model/sheet/EditPrint.h"
#include "storage/PrintStorage.h"
#include "tests/storage/support/SampleFiles.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>

#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>

namespace {

// The print file of a sheet of that many pages, written once per run with its pictures.
const std::string& SampleFile(int pages) {
    static std::map<int, std::string> files;
    auto it = files.find(pages);
    if (it != files.end()) return it->second;
    const std::string name = "sheet" + std::to_string(pages) + ".qmp";
    return files[pages] = storagetest::WriteSample(benchstorage::RunFolder(), printsample::SampleSheet(pages),
                                                   name.c_str(), 160, 120);
}

void Report(benchmark::State& state, const std::string& path) {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    state.counters["pages"] = (double)state.range(0);
    state.counters["file_kb"] = (double)std::filesystem::file_size(path) / 1024.0;
    state.counters["peak_rss_mb"] = (double)u.ru_maxrss / 1024.0;
}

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
        xmlDocPtr doc = xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET);
        xmlNodePtr root = xmlDocGetRootElement(doc);
        xmlNodePtr sheet = root ? root->last : nullptr;
        while (sheet && sheet->type != XML_ELEMENT_NODE) sheet = sheet->prev;
        if (!sheet || !xmlStrEqual(sheet->name, BAD_CAST "stylesheet")) {
            state.SkipWithError("no stylesheet");
            break;
        }
        xmlUnlinkNode(sheet);
        xmlDocPtr sdoc = xmlNewDoc(BAD_CAST "1.0");
        xmlDocSetRootElement(sdoc, xmlDocCopyNode(sheet, sdoc, 1));
        xmlFreeNode(sheet);
        xsltStylesheetPtr style = xsltParseStylesheetDoc(sdoc);
        xmlDocPtr fo = xsltApplyStylesheet(style, doc, nullptr);
        benchmark::DoNotOptimize(fo);
        xmlFreeDoc(fo);
        xsltFreeStylesheet(style);
        xmlFreeDoc(doc);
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
    static const std::string folder = [] {
        std::filesystem::path dir =
            std::filesystem::temp_directory_path() / ("qm_bench_storage_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        return dir.string() + "/";
    }();
    return folder;
}

} // namespace benchstorage

BENCHMARK(BM_ParseOnly)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseAndTransformOnly)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPrintFile)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Faces resolve through the installed-font list, as in the editor.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    CreateGdiResources();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(benchstorage::RunFolder(), ignored);
    return 0;
}
