// Layout plus arrangement of whole sheets of 1, 10 and 50 pages on the real Qt device: mixed
// Japanese text, numbers, score marks and tables, measured as the editor measures (2540 document
// units to 96 pixels).
#include "model/draw/Mapper.h"
#include "model/sheet/EditHaiten.h"
#include "model/sheet/EditMonno.h"
#include "model/sheet/EditPrint.h"
#include "model/sheet/EditTable.h"
#include "platform/gdi/Gdi.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Times layout and arrangement of sheets that are built in memory, with no file involved. Each
// benchmark creates a Device, lets BuildSheet add parts through NewPart until the page count is
// reached, and only then enters the timed loop. There it marks either the whole sheet or one node
// for relayout and calls LayoutAndArrange, the same call that BuildSheet uses to learn the page
// count.
const char16_t kText[] =
    u"次の方程式を解きなさい。ただし、xは実数とする。2x+3=11のとき、xの値を求め、"
    u"その求め方を説明しなさい。関数y=ax^2のグラフが点(2,8)を通るとき、aの値はいくらか。";

// Each character goes in just before the current last child, so the text keeps its order and that
// child stays last. The node must already have a child, or the index would be -1. A repeat of 0
// adds nothing.
void AddText(CEditNode* p, const char16_t* text, int repeat) {
    for (int r = 0; r < repeat; ++r)
        for (const char16_t* c = text; *c; ++c) p->InsertChild(p->GetChildCount() - 1, new CEditChar(*c));
}

CEditSentence* NewPart(CEditPrint* sheet, int kind, int big, int repeat, bool number, bool table) {
    CEditSentence* s = new CEditSentence;
    s->AppendEmptyLine();
    s->m_nPartKind = kind;
    s->m_nBigIndex = big;
    // The number takes index 0 and the text follows it, so in a numbered part child 1 is the first
    // character of kText. BM_SheetRelayout relies on this.
    if (number) s->InsertChild(0, new CEditDmonno(4));
    AddText(s, kText, repeat);
    if (table) {
        CEditTable* t = new CEditTable;
        t->CreateCells(2, 3);
        for (int i = 0; i < 6; ++i) AddText(t->GetEditChild(i), u"解答12", 1);
        s->InsertChild(s->GetChildCount() - 1, t);
    }
    if (number) {
        CEditHaiten* h = new CEditHaiten;
        h->m_Haiten.m_type = 2;
        h->m_Haiten.m_p1 = 5;
        h->m_Haiten.m_p2 = 3;
        h->m_Haiten.m_p3 = 15;
        s->InsertChild(s->GetChildCount() - 1, h);
    }
    sheet->AppendChild(s);
    return s;
}

struct Device {
    HDC hdc;
    CDC dc;
    CEditMapper mapper;
    Device() : hdc(GetDC(nullptr)) {
        // The mode is set before the extents because the fixed mapping modes ignore extent calls.
        // With these extents 1270 units become 48 pixels.
        SetMapMode(hdc, MM_ANISOTROPIC);
        SetWindowExtEx(hdc, 2540, 2540, nullptr);
        SetViewportExtEx(hdc, 96, 96, nullptr);
        dc.Attach(hdc);
    }
    ~Device() {
        // The handle is detached first, so dc no longer holds it when it is released and dc is
        // destroyed.
        dc.Detach();
        ReleaseDC(nullptr, hdc);
    }
};

void LayoutAndArrange(CEditPrint* sheet, Device& d) {
    EDIT_LAYOUT_CONTEXT c = ZeroLayoutContext();
    sheet->Layout(&d.dc, &d.mapper, &c);
    // Arrangement starts from a zeroed context of its own, not from what Layout left in c.
    EDIT_LAYOUT_CONTEXT a = ZeroLayoutContext();
    sheet->Arrange(&a, 0);
}

// Questions are added until the sheet fills the number of pages asked for.
std::unique_ptr<CEditPrint> BuildSheet(int pages, Device& d) {
    std::unique_ptr<CEditPrint> sheet(new CEditPrint);
    sheet->SetMargins(RECT{2000, 2000, 2000, 2000});
    int big = 0;
    while (true) {
        // A round adds 5 questions of 4 parts, 20 parts in all, before the pages are counted
        // again. The sheet can therefore end up longer than asked, which is why the benchmarks
        // report m_nPageCount and not their argument.
        for (int k = 0; k < 5; ++k) {
            ++big;
            NewPart(sheet.get(), 1, big, 2, true, big % 3 == 0);
            NewPart(sheet.get(), 2, big, 0, false, false);
            NewPart(sheet.get(), 3, big, 1, false, false);
            NewPart(sheet.get(), 4, big, 1, false, big % 4 == 0);
        }
        LayoutAndArrange(sheet.get(), d);
        if (sheet->m_nPageCount >= pages) break;
    }
    return sheet;
}

void BM_SheetLayout(benchmark::State& state) {
    Device d;
    std::unique_ptr<CEditPrint> sheet = BuildSheet((int)state.range(0), d);
    long long nodes = 0;
    // Counts the direct children of the parts only: a table is one node, whatever its cells hold.
    for (int i = 0; i < sheet->GetChildCount(); ++i) nodes += sheet->GetEditChild(i)->GetChildCount();
    for (auto _ : state) {
        // The previous pass left the sheet laid out, so it is marked dirty again in each
        // iteration.
        sheet->SetLayoutDirty(TRUE);
        LayoutAndArrange(sheet.get(), d);
        benchmark::DoNotOptimize(sheet->m_nPageCount);
    }
    state.counters["pages"] = sheet->m_nPageCount;
    state.counters["nodes"] = (double)nodes;
}

// The relayout after an edit: only the edited paragraph's characters are measured again.
void BM_SheetRelayout(benchmark::State& state) {
    Device d;
    std::unique_ptr<CEditPrint> sheet = BuildSheet((int)state.range(0), d);
    // The first part is numbered: child 0 is the number and child 1 the first character of its
    // text.
    CEditNode* edited = sheet->GetEditChild(0)->GetEditChild(1);
    for (auto _ : state) {
        edited->m_Layout.bRelayout = 1;
        LayoutAndArrange(sheet.get(), d);
        benchmark::DoNotOptimize(sheet->m_nPageCount);
    }
    state.counters["pages"] = sheet->m_nPageCount;
}

} // namespace

BENCHMARK(BM_SheetLayout)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SheetRelayout)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
