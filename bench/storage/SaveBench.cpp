// The save of whole print files of 1, 10 and 50 pages next to the load of the same files:
// mixed Japanese text runs, numbers, score marks, a formula, furigana and an in-text answer
// per question, a page break after every page.
#include "bench/storage/RunFolder.h"
#include "model/sheet/EditPrint.h"
#include "storage/PrintStorage.h"
#include "tests/storage/support/SampleFiles.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

using namespace printsample;

// Times LoadXml and SaveXml on the same generated print files, so the two results can be set side
// by side. SheetOfPages composes the text, SampleFile writes it into the run folder, and both
// benchmarks read it from there. The load takes a new storage and sheet in each iteration, while
// the save loads once and writes that one sheet repeatedly. Both set the context's m_pSheet before
// they call LoadXml.
const char16_t kLine[] = u"次の方程式を解きなさい。ただし、xは実数とする。2x+3=11のとき、xの値を求めよ。";

// A page holds two questions of four parts each. The question number runs on across pages, so the
// third page has questions 5 and 6, and 50 pages make 400 parts.
std::u16string SheetOfPages(int pages) {
    CPrintFileBuilder b;
    int big = 0;
    for (int p = 0; p < pages; ++p) {
        // Breaks stand only between pages: 50 pages have 49.
        if (p) b.PageBreak();
        for (int q = 0; q < 2; ++q) {
            ++big;
            CPartWriter text;
            text.BigNumber()
                .Text(kLine)
                .Text(u"太字", u"font-weight=\"bold\"")
                .Score(2, 5, 2, 10, true)
                .EndLine();
            for (int line = 0; line < 6; ++line)
                text.Text(kLine).Text(u"下線", u"text-decoration=\"underline\"").EndLine();
            text.Ruby(u"方程式", u"ほうていしき").Formula(u"<mi>x</mi><mo>=</mo><mn>4</mn>");
            text.Answer([](CPartWriter& a) { a.Text(u"答え"); }).EndLine();
            b.Part(big, 0, 1, text);
            // Kinds 2 to 4 get one plain line each under the same question number; the rich text
            // is all in kind 1.
            for (int kind = 2; kind <= 4; ++kind) {
                CPartWriter part;
                part.Text(kLine).EndLine();
                b.Part(big, 0, kind, part);
            }
        }
    }
    b.m_pages = pages;
    return b.Build();
}

std::string Folder() {
    return benchstorage::RunFolder();
}

// The sample file of that many pages, written once per run.
std::string SampleFile(int pages) {
    // The prefix keeps these files apart from the "sheet" samples that benchsupport::SampleFile
    // names in the same folder.
    const std::string path = Folder() + "saveload" + std::to_string(pages) + ".qmp";
    if (!std::filesystem::exists(path)) storagetest::WriteUtf16File(path, SheetOfPages(pages));
    return path;
}

void BM_LoadBeforeSave(benchmark::State& state) {
    const std::string path = SampleFile((int)state.range(0));
    for (auto _ : state) {
        CPrintStorage storage;
        // Storage and sheet live inside the loop, so their construction and destruction count
        // towards the time.
        CEditPrint sheet;
        storage.GetStorageContext().m_pSheet = &sheet;
        if (!storage.LoadXml(&sheet, path.c_str())) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(sheet.GetChildCount());
    }
}

void BM_SaveSheet(benchmark::State& state) {
    const std::string path = SampleFile((int)state.range(0));
    CPrintStorage storage;
    CEditPrint sheet;
    storage.GetStorageContext().m_pSheet = &sheet;
    if (!storage.LoadXml(&sheet, path.c_str())) state.SkipWithError("load failed");
    // Differs from the source's name, so saving never overwrites the file that was loaded; each
    // iteration rewrites this one target.
    const std::string target = Folder() + "saved" + std::to_string(state.range(0)) + ".qmp";
    for (auto _ : state) {
        if (!storage.SaveXml(&sheet, target.c_str())) state.SkipWithError("save failed");
    }
    state.counters["bytes"] = (double)std::filesystem::file_size(target);
}

} // namespace

BENCHMARK(BM_LoadBeforeSave)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveSheet)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);
