// The sheet view in its window on sample sheets of 1, 10 and 50 pages (text, formulas, furigana,
// tables, kanbun, a picture per page): painting one screen at 100 % and 200 %, scrolling by one
// page, and one typed character from the edit to the finished repaint, relayout included.
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "bench/view/OpenBench.h"
#include "model/draw/GdiResourceSet.h"
#include "model/edit/EditNode.h"
#include "model/sheet/EditPrint.h"
#include "platform/afxwin/UiServices.h"
#include "platform/afxwin/Wnd.h"
#include "sheet_editor/view/SheetViewHost.h"
#include "sheet_editor/view/TolvaView.h"
#include "tests/storage/support/TestFiles.h"

#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace {

const int kWidth = 1280, kHeight = 900;

// The thread's own processor time: on a shared machine a keystroke's wall time also holds the
// time others ran.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

std::string Folder(int pages) {
    const char* base = std::getenv("TMPDIR");
    std::filesystem::path dir =
        std::filesystem::path(base && *base ? base : "/tmp") / "qm_bench_view" / std::to_string(pages);
    std::filesystem::create_directories(dir);
    return dir.string() + "/";
}

using namespace printsample;

// Pages of running text without page breaks: five or six questions of nine lines a page, so
// that an edit near the start moves everything after it.
CSampleSheet DenseSheet(int pages) {
    const char16_t line[] = u"次の方程式を解きなさい。ただし、xは実数とする。2x+3=11のとき、xの値を求めよ。";
    CSampleSheet sample;
    CPrintFileBuilder& b = sample.builder;
    for (int big = 1; big <= 11 * pages / 2; ++big) {
        CPartWriter text;
        text.BigNumber().Text(line).Score(2, 5, 2, 10, true).EndLine();
        for (int l = 0; l < 7; ++l) text.Text(line).Text(u"下線", u"text-decoration=\"underline\"").EndLine();
        text.Ruby(u"方程式", u"ほうていしき").Formula(u"<mi>x</mi><mo>=</mo><mn>4</mn>").EndLine();
        b.Part(big, 0, 1, text);
    }
    b.m_pages = pages;
    return sample;
}

// A document with a sheet, shown in a view of kWidth x kHeight pixels.
struct Shown {
    CTolvaDoc doc;
    CWnd top;
    CTolvaView* view = nullptr;

    explicit Shown(int pages, bool dense) {
        doc.m_bAutoDelete = FALSE; // a member, not the views' to delete
        const std::string path = storagetest::WriteSample(Folder(pages) + (dense ? "d" : ""),
                                                          dense ? DenseSheet(pages) : SampleSheet(pages));
        doc.OnOpenDocument(path.c_str());
        top.CreateEx(0, "QmBenchTop", "bench", WS_OVERLAPPEDWINDOW, 0, 0, kWidth, kHeight, nullptr, nullptr);
        view = new CTolvaView;
        view->SetTolvaDocument(&doc);
        view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), &top, 1);
        top.ShowWindow(SW_SHOW);
        AfxPumpMessages(); // the window is shown on the screen
        view->OnInitialUpdate();
        Repaint();
    }
    ~Shown() {
        view->DestroyWindow();
        top.DestroyWindow();
    }
    void Repaint() {
        view->Invalidate(FALSE);
        view->UpdateWindow();
    }
};

void Setup() {
    static bool done = false;
    if (done) return;
    done = true;
    static int argc = 1;
    static char name[] = "bench_view";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    static CConsoleUiServices quiet;
    AfxSetUiServices(&quiet);
    CreateGdiResources();
}

long long CountNodes(CQMXMLNode* n) {
    long long c = 1;
    for (CQMXMLNode* child : n->GetChildren()) c += CountNodes(child);
    return c;
}

// The sheets shown so far. Their windows go before main returns: at exit Qt's own globals are
// gone, and hiding a widget then crashes.
std::map<std::pair<int, int>, std::unique_ptr<Shown>>& ShownSheets() {
    static auto* shown = new std::map<std::pair<int, int>, std::unique_ptr<Shown>>;
    return *shown;
}

// kind 0: the sample sheets of the question search (a page break after every question); 1: dense
// running text.
Shown& Sheet(int pages, int kind = 0) {
    Setup();
    std::unique_ptr<Shown>& slot = ShownSheets()[{pages, kind}];
    if (!slot) slot.reset(new Shown(pages, kind == 1));
    return *slot;
}

void BM_PaintScreen(benchmark::State& state) {
    Shown& s = Sheet((int)state.range(0));
    s.view->GetMapper().SetZoom((int)state.range(1));
    s.view->OnUpdate(nullptr, 4, nullptr);
    for (auto _ : state) s.Repaint();
    state.counters["pages"] = s.view->GetSheet()->m_nPageCount;
    s.view->GetMapper().SetZoom(100);
    s.view->OnUpdate(nullptr, 4, nullptr);
}

// The relayout alone after one edit, for how it grows with the sheet.
void BM_RelayoutAfterOneEdit(benchmark::State& state) {
    Shown& s = Sheet((int)state.range(0), (int)state.range(1));
    CEditNode* paragraph = s.view->GetSheet()->GetEditChild(0);
    for (auto _ : state) {
        paragraph->GetEditChild(1)->m_Layout.bRelayout = 1;
        paragraph->SetSentenceDirty(TRUE);
        s.view->GetSheet()->NoteEdited(paragraph); // as the editing sequence notes it
        s.view->LayoutSheetEdited();
    }
    state.counters["pages"] = s.view->GetSheet()->m_nPageCount;
    state.counters["nodes"] = (double)CountNodes(s.view->GetSheet());
}

void BM_ScrollOnePage(benchmark::State& state) {
    Shown& s = Sheet((int)state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        s.view->GetMapper().m_nOriginY = 0;
        s.view->UpdateScrollRange(nullptr);
        s.view->UpdateWindow();
        state.ResumeTiming();
        s.view->SendMessage(WM_VSCROLL, SB_PAGEDOWN);
        s.view->UpdateWindow();
    }
    state.counters["pages"] = s.view->GetSheet()->m_nPageCount;
}

// One character into the first paragraph's text, as typing goes through the editing sequence:
// insertion with undo, relayout, caret, repaint.
void BM_TypeOneCharacter(benchmark::State& state) {
    Shown& s = Sheet((int)state.range(0), (int)state.range(1));
    CEditNode* paragraph = s.view->GetSheet()->GetEditChild(0);
    for (auto _ : state) {
        s.view->SetCaretNode(paragraph->GetEditChild(3));
        s.view->RunEdit(
            [](CEditCaret* caret, CEditUndoList* group) {
                return caret->m_pNode->InsertChar(caret, CStringW(u"字"), group);
            },
            EDIT_TAKE_FORMAT);
        s.view->UpdateWindow();
    }
    state.counters["pages"] = s.view->GetSheet()->m_nPageCount;
    state.counters["nodes"] = (double)CountNodes(s.view->GetSheet());
}

// A burst of 100 typed characters as the keyboard delivers them (key events of the window, a
// double-byte character in two messages), each repainted before the next: the mean and the
// slowest keystroke, key to finished repaint, and the slowest one's two halves: the edit with its
// relayout, and the repaint; and the most processor time one keystroke took.
void BM_TypingBurst(benchmark::State& state) {
    Shown& s = Sheet((int)state.range(0), (int)state.range(1));
    CEditNode* paragraph = s.view->GetSheet()->GetEditChild(0);
    QWidget* w = s.view->GetWidget();
    const QString keys[] = {QStringLiteral("字"), QStringLiteral("a"), QStringLiteral("1")};
    const int burst = 100;
    double slowest = 0, slowestEdit = 0, slowestPaint = 0, total = 0, mostCpu = 0;
    long long strokes = 0;
    // QM_KEYPROF=3,11 under callgrind (--collect-atstart=no): the first burst's keystrokes 3 and
    // 11 are collected, each dumped on its own, and the program ends after that burst.
    // QM_KEYLOG=1 prints every keystroke's two halves.
    std::set<int> profiled;
    if (const char* list = std::getenv("QM_KEYPROF")) {
        std::istringstream in(list);
        for (std::string item; std::getline(in, item, ',');) profiled.insert(std::atoi(item.c_str()));
    }
    const bool log = std::getenv("QM_KEYLOG") != nullptr;
    for (auto _ : state) {
        state.PauseTiming();
        s.view->SetCaretNode(paragraph->GetEditChild(3));
        state.ResumeTiming();
        for (int k = 0; k < burst; ++k) {
            const bool collect = profiled.count(k) != 0;
            if (collect) CALLGRIND_TOGGLE_COLLECT;
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = ThreadCpuMs();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, keys[k % 3]);
            QApplication::sendEvent(w, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, keys[k % 3]);
            QApplication::sendEvent(w, &release);
            const auto edited = std::chrono::steady_clock::now();
            s.view->UpdateWindow();
            const auto painted = std::chrono::steady_clock::now();
            if (collect) {
                CALLGRIND_TOGGLE_COLLECT;
                CALLGRIND_DUMP_STATS_AT(("key " + std::to_string(k)).c_str());
            }
            mostCpu = std::max(mostCpu, ThreadCpuMs() - cpuStart);
            const double ms = std::chrono::duration<double, std::milli>(painted - start).count();
            if (ms > slowest) {
                slowest = ms;
                slowestEdit = std::chrono::duration<double, std::milli>(edited - start).count();
                slowestPaint = std::chrono::duration<double, std::milli>(painted - edited).count();
            }
            total += ms;
            ++strokes;
            if (log)
                std::fprintf(stderr, "key %d edit %.2f paint %.2f pages %d height %d measured %d\n", k,
                             std::chrono::duration<double, std::milli>(edited - start).count(),
                             std::chrono::duration<double, std::milli>(painted - edited).count(),
                             s.view->GetSheet()->m_nPageCount, paragraph->m_Layout.nHeight,
                             s.view->GetSheet()->GetLastMeasuredCount());
        }
        if (!profiled.empty() && RUNNING_ON_VALGRIND) std::_Exit(0);
        state.PauseTiming();
        for (int k = 0; k < burst; ++k) s.view->SendMessage(WM_COMMAND, ID_VIEW_EDIT_UNDO);
        s.view->UpdateWindow();
        state.ResumeTiming();
    }
    state.counters["pages"] = s.view->GetSheet()->m_nPageCount;
    state.counters["key_ms_mean"] = strokes ? total / (double)strokes : 0;
    state.counters["key_ms_max"] = slowest;
    state.counters["key_max_edit_ms"] = slowestEdit;
    state.counters["key_max_paint_ms"] = slowestPaint;
    state.counters["key_cpu_max_ms"] = mostCpu;
}

} // namespace

BENCHMARK(BM_PaintScreen)->ArgsProduct({{1, 10, 50}, {100, 200}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RelayoutAfterOneEdit)->ArgsProduct({{1, 10, 50}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollOnePage)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypeOneCharacter)->ArgsProduct({{1, 10, 50}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypingBurst)->ArgsProduct({{50}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
    if (int code = 0; benchview::RunChildMode(argc, argv, &code)) return code;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ShownSheets().clear();
    benchview::RemoveScratch();
    return 0;
}
