// The graph part of painting a page-sized graph figure (700 x 1000 object units, three curves,
// four fills) at 100 % as the view paints it: the plane's background, the fills, the axes and
// the curves. The first paint draws the fill mask and traces every seed; a repaint with the same
// records, and a drag step that moves the figure, reuse the traced outlines. Then the figures'
// own paint: the same figure through its Draw, and a page of 200 figures of every other kind.
// Last, the figure document's undo snapshot of a page of 500 figures after one of them moved,
// and the same document written as its XML text and read back; the view's paint of it; and the
// program gorvan: its start to the container's greeting, and its load of the page.
#include "tests/figure_editor/app/SampleFigures.h"
#include "tests/figure_editor/objects/GraphFigurePaint.h"
#include "tests/platform/ole/OleServerSetup.h"

#include <benchmark/benchmark.h>

#include "figure_editor/app/GorvanApp.h"
#include "figure_editor/app/GorvanDoc.h"
#include "figure_editor/app/GorvanGlobals.h"
#include "figure_editor/app/GorvanView.h"
#include "platform/afx/MemFile.h"
#include "platform/ole/OleClassRegistry.h"
#include "platform/ole/OleClientItem.h"

#include <QDir>

#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include <set>
#include <vector>

namespace {

using namespace graph_figure;

const CRect kPageBox(10, 10, 710, 1010);

std::unique_ptr<CDrawRect> PageFigure() {
    auto fig = MakeGraphFigure(kPageBox);
    GraphAxis& axis = fig->m_graphAxis;
    axis.minx = -7, axis.maxx = 7, axis.miny = -10, axis.maxy = 10;
    SetGraph(*fig, 0, kGraphExplicit, "x^2/2-4");
    SetGraph(*fig, 1, kGraphExplicit, "3sin(x)");
    SetGraph(*fig, 2, kGraphExplicit, "4/x");
    fig->m_graphItem[1].rgnlinetype = 5;
    SetFill(*fig, 0, 0.5, -1, BS_SOLID, RGB(160, 200, 255));
    SetFill(*fig, 1, -3, 8, BS_SOLID, RGB(255, 230, 160));
    SetFill(*fig, 2, 5, -8, BS_HATCHED, RGB(220, 0, 0), HS_DIAGCROSS);
    SetFill(*fig, 3, -5, -8, BS_SOLID, RGB(200, 255, 200));
    return fig;
}

const int kImageWidth = 720, kImageHeight = 1020;

void BM_GraphFigureFirstPaint(benchmark::State& state) {
    FigureImage img(kImageWidth, kImageHeight, 100);
    for (auto _ : state) {
        state.PauseTiming();
        auto fig = PageFigure();
        state.ResumeTiming();
        PaintGraph(&img.dc, *fig);
    }
}
BENCHMARK(BM_GraphFigureFirstPaint)->Unit(benchmark::kMillisecond);

// What the first paint spends on the mask bitmap alone: making it and painting it white. Its
// pixels are fresh memory, so this is mostly the system handing out pages.
void BM_MaskBitmapAlone(benchmark::State& state) {
    const int w = kPageBox.Width() * kDrawUnitsPerObjectUnit, h = kPageBox.Height() * kDrawUnitsPerObjectUnit;
    for (auto _ : state) {
        CDC mem;
        mem.CreateCompatibleDC(nullptr);
        CBitmap mask;
        mask.CreateCompatibleBitmap(&mem, w, h);
        CBitmap* old = mem.SelectObject(&mask);
        mem.PatBlt(0, 0, w, h, WHITENESS);
        mem.SelectObject(old);
    }
}
BENCHMARK(BM_MaskBitmapAlone)->Unit(benchmark::kMillisecond);

void BM_GraphFigureRepaint(benchmark::State& state) {
    FigureImage img(kImageWidth, kImageHeight, 100);
    auto fig = PageFigure();
    PaintGraph(&img.dc, *fig);
    for (auto _ : state) PaintGraph(&img.dc, *fig);
}
BENCHMARK(BM_GraphFigureRepaint)->Unit(benchmark::kMillisecond);

// A drag step: the figure moves by one object unit, its records stay.
void BM_GraphFigureDragStep(benchmark::State& state) {
    FigureImage img(kImageWidth + 100, kImageHeight, 100);
    auto fig = PageFigure();
    PaintGraph(&img.dc, *fig);
    int step = 0;
    for (auto _ : state) {
        const int dx = (++step % 100) - fig->m_position.left + kPageBox.left;
        fig->m_position.OffsetRect(dx, 0);
        fig->m_ptTopLeft.x += dx, fig->m_ptTopRight.x += dx, fig->m_ptBottomLeft.x += dx,
            fig->m_ptBottomRight.x += dx;
        PaintGraph(&img.dc, *fig);
    }
}
BENCHMARK(BM_GraphFigureDragStep)->Unit(benchmark::kMillisecond);

// The whole paint of the page graph figure through its Draw: the first, and a repaint of the
// figure unchanged.
void BM_GraphFigureDrawFirst(benchmark::State& state) {
    FigureImage img(kImageWidth, kImageHeight, 100);
    for (auto _ : state) {
        state.PauseTiming();
        auto fig = PageFigure();
        state.ResumeTiming();
        fig->Draw(&img.dc, 1);
    }
}
BENCHMARK(BM_GraphFigureDrawFirst)->Unit(benchmark::kMillisecond);

void BM_GraphFigureDrawRepaint(benchmark::State& state) {
    FigureImage img(kImageWidth, kImageHeight, 100);
    auto fig = PageFigure();
    fig->Draw(&img.dc, 1);
    for (auto _ : state) fig->Draw(&img.dc, 1);
}
BENCHMARK(BM_GraphFigureDrawRepaint)->Unit(benchmark::kMillisecond);

void BM_MixedSheetPaint(benchmark::State& state) {
    FigureImage img(740, 1020, 100);
    auto figs = MixedSheet();
    for (auto _ : state)
        for (auto& fig : figs) fig->Draw(&img.dc, 1);
}
BENCHMARK(BM_MixedSheetPaint)->Unit(benchmark::kMillisecond);

// The undo ring of a document of 500 figures (20 of them graphs): one snapshot after a move of
// one figure, and the copies the ring holds after 50 such moves.
void BM_UndoSnapshotAfterOneMove(benchmark::State& state) {
    CGorvanDoc doc;
    for (auto& fig : MixedSheet(480)) doc.Add(fig.release());
    for (int i = 0; i < 20; ++i)
        doc.Add(MakeGraphFigure(CRect(10 + i * 30, 10, 300 + i * 30, 300)).release());
    doc.TakeSnapshot();
    CDrawObj* moved = static_cast<CDrawObj*>(doc.GetFigureList()->GetHead());
    int step = 0;
    for (auto _ : state) {
        const int dx = ++step % 2 ? 1 : -1;
        moved->m_position.OffsetRect(dx, 0);
        moved->m_ptTopLeft.x += dx, moved->m_ptTopRight.x += dx;
        moved->m_ptBottomLeft.x += dx, moved->m_ptBottomRight.x += dx;
        doc.TakeSnapshot();
    }
    std::set<const CDrawObj*> copies;
    for (int slot = 0; slot < CGorvanDoc::kUndoSlots; ++slot)
        for (int i = 0; i < doc.GetSnapshotCount(slot); ++i) copies.insert(doc.GetSnapshotFigure(slot, i));
    state.counters["ring_copies"] = (double)copies.size();
    doc.DeleteContents();
}
BENCHMARK(BM_UndoSnapshotAfterOneMove)->Unit(benchmark::kMillisecond)->Iterations(50);

// A page of 500 figures: 460 of every other kind, 20 graphs and 20 formula labels.
void FillXmlPage(CGorvanDoc& doc) {
    for (auto& fig : MixedSheet(460)) doc.Add(fig.release());
    for (int i = 0; i < 20; ++i) {
        doc.Add(MakeGraphFigure(CRect(10 + i * 30, 10, 300 + i * 30, 300)).release());
        CDrawObj* label =
            new CDrawRect(CRect(10 + i * 30, 320, 60 + i * 30, 360), CPoint(10 + i * 30, 320),
                          CPoint(60 + i * 30, 320), CPoint(10 + i * 30, 360), CPoint(60 + i * 30, 360));
        label->m_nGroup = kGroupText;
        label->m_nSubkind = 2;
        label->m_strMath = "<math><mfrac><mrow><mn>1</mn></mrow><mrow><mi>x</mi><mo>+</mo><mn>2</mn></mrow>"
                           "</mfrac></math>";
        label->m_dispMath.SetMathXml(label->m_strMath);
        doc.Add(label);
    }
}

std::vector<BYTE> StoreXml(CGorvanDoc& doc) {
    CMemFile file(1 << 16);
    CArchive ar(&file, CArchive::store);
    doc.Serialize(ar);
    ar.Close();
    std::vector<BYTE> bytes((size_t)file.GetLength());
    file.SeekToBegin();
    file.Read(bytes.data(), (UINT)bytes.size());
    return bytes;
}

void BM_FigureXmlWrite(benchmark::State& state) {
    CGorvanDoc doc;
    FillXmlPage(doc);
    size_t bytes = 0;
    for (auto _ : state) bytes = StoreXml(doc).size();
    state.counters["bytes"] = (double)bytes;
    doc.DeleteContents();
}
BENCHMARK(BM_FigureXmlWrite)->Unit(benchmark::kMillisecond);

// The whole load: the text parsed, the figures made, the first snapshot taken.
void BM_FigureXmlRead(benchmark::State& state) {
    std::vector<BYTE> text;
    {
        CGorvanDoc doc;
        FillXmlPage(doc);
        text = StoreXml(doc);
        doc.DeleteContents();
    }
    CGorvanDoc doc;
    for (auto _ : state) {
        CMemFile file(text.data(), (UINT)text.size());
        CArchive ar(&file, CArchive::load);
        doc.Serialize(ar);
        state.PauseTiming();
        doc.DeleteContents();
        state.ResumeTiming();
    }
    state.counters["figures"] = 500;
}
BENCHMARK(BM_FigureXmlRead)->Unit(benchmark::kMillisecond);

// The view's whole paint of the 500-figure page at 100 %: paper colour, paper, grid, figures with
// their centre marks, into the off-screen bitmap and copied to the window's image in one block.
void BM_ViewPaint500(benchmark::State& state) {
    CGorvanDoc doc;
    doc.m_bAutoDelete = FALSE;
    FillXmlPage(doc);
    doc.SetPaperSize(720, 2400);
    CGorvanView view;
    doc.AddView(&view);
    ZoomPer = 100;
    FigureImage target(740, 1020, 100);
    const CRect client(0, 0, 740, 1020);
    view.DrawBuffered(&target.dc, client);
    for (auto _ : state) view.DrawBuffered(&target.dc, client);
    doc.RemoveView(&view);
    doc.DeleteContents();
}
BENCHMARK(BM_ViewPaint500)->Unit(benchmark::kMillisecond);

// From spawning the program as the container does to its HELLO on the socket.
void BM_ServerStartToHello(benchmark::State& state) {
    for (auto _ : state) {
        int pair[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
            state.SkipWithError("no socket pair");
            break;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pair[1], 3);
        char program[] = QM_GORVAN_PROGRAM;
        char embedding[] = "-Embedding", socketSwitch[] = "-OleSocket", three[] = "3";
        char* argv[] = {program, embedding, socketSwitch, three, nullptr};
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(pair[1]);
        BYTE hello[12 + 4 + 38];
        size_t got = 0;
        while (spawned == 0 && got < sizeof hello) {
            const ssize_t n = read(pair[0], hello + got, sizeof hello - got);
            if (n <= 0) break;
            got += (size_t)n;
        }
        state.PauseTiming();
        close(pair[0]); // the container goes away: the server ends
        if (spawned == 0) waitpid(pid, nullptr, 0);
        if (got != sizeof hello) state.SkipWithError("no HELLO");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ServerStartToHello)->Unit(benchmark::kMillisecond)->Iterations(20);

// A running server given the 500-figure page: LOAD until its CHANGED, with the picture and the
// native data written back.
void BM_ServerLoad500(benchmark::State& state) {
    const std::string dir = QDir::tempPath().toStdString() + "/bench-figures-" + std::to_string(getpid());
    UseOleFolder(dir, true);
    RegisterServerClass(CLSID_GorvanDocument, "Gorvan.Document", "figure", QM_GORVAN_PROGRAM, ".qmz", 0,
                        nullptr);
    const std::string path = dir + "/page.qmz";
    {
        CGorvanDoc doc;
        FillXmlPage(doc);
        const std::vector<BYTE> text = StoreXml(doc);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(text.data()), (std::streamsize)text.size());
        doc.DeleteContents();
    }
    COleClientItem item;
    if (!item.LoadFromFileKeepingServer(path.c_str()))
        state.SkipWithError(item.GetLastErrorText().GetString());
    for (auto _ : state)
        if (!item.LoadFromFileKeepingServer(path.c_str()))
            state.SkipWithError(item.GetLastErrorText().GetString());
    state.counters["native_bytes"] = (double)item.GetNativeData().size();
    state.counters["picture_bytes"] = (double)item.GetPresentationData().size();
    item.Close(OLECLOSE_NOSAVE);
    QDir(QString::fromStdString(dir)).removeRecursively();
}
BENCHMARK(BM_ServerLoad500)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
