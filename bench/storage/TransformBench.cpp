// The transformation of a print file of 1, 10 and 50 pages by its own stylesheet, as the load
// runs it: the stylesheet as the file carries it (second argument 0) and with each part's
// template given a mode of its own first (1). "per_page" should stay flat as pages grow.
#include "bench/storage/RunFolder.h"
#include "bench/support/BenchRun.h"
#include "platform/win/WidePath.h"
#include "storage/DomWalk.h"
#include "storage/TemplateModes.h"

#include <benchmark/benchmark.h>

namespace {

IXMLDOMDocument2Ptr NewDom() {
    IXMLDOMDocument2Ptr dom;
    if (FAILED(dom.CreateInstance(u"Msxml2.DOMDocument.4.0"))) return nullptr;
    dom->put_async(VARIANT_FALSE);
    return dom;
}

// The print file's DOM without its stylesheet, and the stylesheet; false when either is missing.
bool LoadParts(const std::string& path, IXMLDOMDocument2Ptr* pDom, IXMLDOMNodePtr* pStyle) {
    *pDom = NewDom();
    if (!*pDom || !(*pDom)->load(PathToWide(path.c_str()).c_str())) return false;
    *pStyle = FindFirstElement(*pDom, "stylesheet", "http://www.w3.org/1999/XSL/Transform");
    if (!*pStyle || !(*pDom)->documentElement()->removeChild(*pStyle)) return false;
    (*pDom)->put_preserveWhiteSpace(VARIANT_FALSE);
    return true;
}

void BM_TransformOwnStylesheet(benchmark::State& state) {
    const int pages = (int)state.range(0);
    const bool modes = state.range(1) != 0;
    const std::string& path = benchsupport::SampleFile(benchstorage::RunFolder(), pages);
    int moved = 0;
    for (auto _ : state) {
        // The pre-pass changes the stylesheet it is given: each round reads the file afresh.
        state.PauseTiming();
        IXMLDOMDocument2Ptr dom;
        IXMLDOMNodePtr style;
        const bool loaded = LoadParts(path, &dom, &style);
        IXMLDOMDocument2Ptr out = NewDom();
        std::u16string text;
        state.ResumeTiming();
        if (!loaded || !out) {
            state.SkipWithError("no print file");
            break;
        }
        if (modes) moved = GivePartTemplatesModes(style);
        benchmark::DoNotOptimize(dom->transformNodeToObject(style, *out, &text));
    }
    state.counters["templates_moved"] = moved;
    state.counters["per_page"] =
        benchmark::Counter((double)pages * (double)state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    benchsupport::Report(state, path);
}

} // namespace

BENCHMARK(BM_TransformOwnStylesheet)->ArgsProduct({{1, 10, 50}, {0, 1}})->Unit(benchmark::kMillisecond);
