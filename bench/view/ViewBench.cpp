// The sheet view on sample sheets of 1, 10 and 50 pages: painting one screen.
#include "model/draw/Caret.h"
#include "model/draw/GdiResourceSet.h"
#include "model/draw/Mapper.h"
#include "model/sheet/EditPrint.h"
#include "platform/gdi/Gdi.h"
#include "sheet_editor/view/SheetPaint.h"
#include "storage/PrintStorage.h"
#include "tests/storage/support/TestFiles.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>

namespace {

std::string Folder(int pages) {
    const char* base = std::getenv("TMPDIR");
    std::filesystem::path dir =
        std::filesystem::path(base && *base ? base : "/tmp") / "qm_bench_view" / std::to_string(pages);
    std::filesystem::create_directories(dir);
    return dir.string() + "/";
}

struct Loaded {
    CPrintStorage storage;
    std::unique_ptr<CEditPrint> sheet{new CEditPrint};
};

Loaded& Sheet(int pages) {
    static std::map<int, std::unique_ptr<Loaded>> cache;
    std::unique_ptr<Loaded>& slot = cache[pages];
    if (!slot) {
        slot.reset(new Loaded);
        const std::string path = storagetest::WriteSample(Folder(pages), printsample::SampleSheet(pages));
        slot->storage.LoadXml(slot->sheet.get(), path.c_str());
        HDC screen = GetDC(nullptr);
        CDC dc;
        dc.Attach(screen);
        CEditMapper m;
        LayoutSheetOn(&dc, &m, slot->sheet.get());
        dc.Detach();
        ReleaseDC(nullptr, screen);
    }
    return *slot;
}

void BM_PaintScreen(benchmark::State& state) {
    CreateGdiResources();
    Loaded& l = Sheet((int)state.range(0));
    const int w = 1280, h = 900;
    HDC screen = GetDC(nullptr);
    CDC mem;
    mem.Attach(CreateCompatibleDC(screen));
    HBITMAP bmp = CreateCompatibleBitmap(screen, w + 256, h + 256);
    HGDIOBJ old = SelectObject(mem.m_hDC, bmp);
    CEditMapper m;
    m.SetZoom((int)state.range(1));
    m.m_nOriginY = 0;
    CEditCaret caret;
    CBrush grey(RGB(160, 160, 160));
    for (auto _ : state) {
        RECT clip{0, 0, w, h};
        mem.FillRect(&clip, &grey);
        DrawSheet(&mem, &m, l.sheet.get(), &caret);
    }
    state.counters["pages"] = l.sheet->m_nPageCount;
    SelectObject(mem.m_hDC, old);
    DeleteObject(bmp);
    DeleteDC(mem.Detach());
    ReleaseDC(nullptr, screen);
}

} // namespace

BENCHMARK(BM_PaintScreen)->ArgsProduct({{1, 10, 50}, {100, 200}})->Unit(benchmark::kMillisecond);

namespace {
void BM_FillAndCopyOnly(benchmark::State& state) {
    const int w = 1280, h = 900;
    HDC screen = GetDC(nullptr);
    CDC mem, dst;
    mem.Attach(CreateCompatibleDC(screen));
    dst.Attach(CreateCompatibleDC(screen));
    HBITMAP bmp = CreateCompatibleBitmap(screen, w + 256, h + 256);
    HBITMAP bmp2 = CreateCompatibleBitmap(screen, w, h);
    SelectObject(mem.m_hDC, bmp);
    SelectObject(dst.m_hDC, bmp2);
    CBrush grey(RGB(160, 160, 160));
    for (auto _ : state) {
        RECT clip{0, 0, w, h};
        if (state.range(0) & 1) mem.FillRect(&clip, &grey);
        if (state.range(0) & 2) dst.BitBlt(0, 0, w, h, &mem, 0, 0, SRCCOPY);
    }
}
} // namespace
BENCHMARK(BM_FillAndCopyOnly)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
