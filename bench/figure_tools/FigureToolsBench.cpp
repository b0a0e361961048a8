// Dragging one figure of a 500-figure page with the selection tool: the press, 100 moves and
// the release, through the view's own messages. Each move is timed with the repaint it causes
// (the whole client area rebuilt in the off-screen bitmap and copied to the window); the
// median over the moves of a drag is the figure to watch.
#include "tests/figure_editor/app/SampleFigures.h"

#include <benchmark/benchmark.h>

#include "figure_editor/app/GorvanDoc.h"
#include "figure_editor/app/GorvanGlobals.h"
#include "figure_editor/app/GorvanView.h"
#include "figure_editor/app/frames/MainFrm.h"
#include "figure_editor/app/tools/DrawTool.h"
#include "platform/afxwin/DocumentFrames.h"
#include "platform/afxwin/WinUser.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kMoves = 100;
// The figure's own window: its accelerators leave the pointer to the view.
constexpr UINT kOpenWindowResource = 5;

LPARAM At(int x, int y) {
    return MAKELPARAM((WORD)x, (WORD)y);
}

void BM_DragOneOf500(benchmark::State& state) {
    ZoomPer = 100;
    auto* doc = new CGorvanDoc;
    doc->m_bAutoDelete = FALSE;
    doc->SetPaperSize(720, 520);
    for (auto& fig : MixedSheet(499)) doc->Add(fig.release());
    // The figure dragged, on top of the others.
    doc->Add(RectFigure(kGroupPolygons, 2, CRect(300, 200, 360, 240)));
    doc->TakeSnapshot();
    CMainFrame* frame = OpenFrameFor<CMainFrame>(doc, RUNTIME_CLASS(CGorvanView), kOpenWindowResource,
                                                 nullptr, [](CMainFrame*) {});
    if (!frame) {
        state.SkipWithError("no window");
        return;
    }
    frame->MoveWindow(0, 0, 760, 560);
    frame->ShowWindow(SW_SHOW);
    CGorvanView* view = frame->GetFigureView();
    view->OnActivateView(TRUE, view, nullptr);
    AfxPumpMessages();

    std::vector<double> perMove;
    for (auto _ : state) {
        view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(330, 220));
        view->UpdateWindow();
        for (int i = 1; i <= kMoves; ++i) {
            const auto start = std::chrono::steady_clock::now();
            view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(330 + i, 220 + i / 2));
            view->UpdateWindow();
            perMove.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        view->SendMessage(WM_LBUTTONUP, 0, At(330 + kMoves, 220 + kMoves / 2));
        // Back for the next drag, outside the timing.
        state.PauseTiming();
        doc->Undo(view);
        AfxPumpMessages();
        state.ResumeTiming();
    }
    std::sort(perMove.begin(), perMove.end());
    state.counters["median_ms_per_move"] = perMove.empty() ? 0.0 : perMove[perMove.size() / 2];
    state.counters["figures"] = doc->GetFigureList()->GetCount();
    CDrawTool::Abandon();
    frame->DestroyWindow();
    AfxPumpMessages();
    doc->DeleteContents();
    delete doc;
}
BENCHMARK(BM_DragOneOf500)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
