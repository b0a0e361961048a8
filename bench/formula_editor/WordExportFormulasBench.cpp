// A Word export of a sheet with 100 formulas: each made by the formula editor's server, beside
// the same export with the formulas drawn by the model in the process.
#include "model/edit/EditChar.h"
#include "model/formula/EditMath.h"
#include "model/formula/EditMathChar.h"
#include "model/sheet/EditPrint.h"
#include "model/sheet/EditSentence.h"
#include "platform/automation/ProgIdRegistry.h"
#include "platform/ole/OleClassRegistry.h"
#include "platform/wordml/WordServer.h"
#include "sheet_editor/export/word/FormulaPicture.h"
#include "sheet_editor/export/word/WordExport.h"
#include "storage/PrintStorage.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// Times a Word export of one generated sheet in two ways that differ only in the presenter set for
// the formula class. Both benchmarks go through Export, which registers the class, builds the
// sheet and hands it to the exporter through CHost. The host answers the exporter's questions with
// fixed values and drops warnings, wait cursors and progress, so no user interface enters the
// timing.
class CHost : public IExportHost, public IExportProgress {
public:
    CEditPrint* GetSheet() override { return sheet; }
    CPrintStorage& GetStorage() override { return storage; }
    int GetRunMode() override { return WORD_EXPORT_CLOSE_AFTER; }
    void SetExitCode(int) override {}
    void ShowWarning(const CStringW&) override {}
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    // The host is its own progress object, so CloseProgress has nothing to free.
    IExportProgress* OpenProgress(const CStringW&) override { return this; }
    void CloseProgress(IExportProgress*) override {}
    void SetRange(int, int) override {}
    void SetPos(int) override {}
    CEditPrint* sheet = nullptr;
    CPrintStorage storage;
};

// Ten paragraphs of ten formulas "x+n".
std::unique_ptr<CEditPrint> SheetOf100Formulas() {
    std::unique_ptr<CEditPrint> sheet(new CEditPrint);
    for (int p = 0; p < 10; ++p) {
        CEditSentence* s = new CEditSentence;
        for (int f = 0; f < 10; ++f) {
            CEditMath* m = new CEditMath;
            // The digit is one character, which holds only while f stays below 10: f = 3 gives the
            // three characters of "x+3".
            for (char16_t c : std::u16string(u"x+") + char16_t(u'0' + f))
                m->AppendChild(new CEditMathChar(c));
            m->AppendChild(new CEditMathCR);
            s->AppendChild(m);
            s->AppendChild(new CEditChar(u' '));
        }
        s->AppendChild(new CEditCR);
        sheet->AppendChild(s);
    }
    return sheet;
}

std::string Folder() {
    // Made once per process and shared by both benchmarks; the closing slash lets callers append a
    // bare file name.
    static const std::string dir = [] {
        const auto d =
            std::filesystem::temp_directory_path() / ("qm_bench_formulas" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        return d.string() + "/";
    }();
    return dir;
}

void Export(benchmark::State& state, bool byServer) {
    setenv("QM_OLE_CLASSES", (Folder() + "classes.json").c_str(), 1);
    setenv("QM_REGISTRY_FILE", (Folder() + "registry").c_str(), 1);
    COleClassInfo info;
    CLSIDFromString("{CE934F03-09DA-11D7-BAFB-00104B1B11E3}", &info.clsid);
    info.strProgID = "Nessik.Document";
    info.strServerPath = QM_NESSIK;
    COleClassRegistry::Register(info);
    WordRegisterFactory();
    // Set on every run, because both benchmarks share the process: the empty presenter replaces a
    // drawing function left by an earlier run.
    WordSetObjectPresenter("Nessik.Document", byServer ? CWordObjectPresenter() : &DrawFormulaDocumentForm);
    std::unique_ptr<CEditPrint> sheet = SheetOf100Formulas();
    CHost host;
    // The host only borrows the sheet, which is declared first and so outlives it.
    host.sheet = sheet.get();
    const std::string path = Folder() + "formulas.docx";
    // Setup stays outside the timed loop; each pass exports to the same path.
    for (auto _ : state)
        if (ExportWordDocument(host, path.c_str()) != 1) {
            state.SkipWithError("the export failed");
            break;
        }
    // Written by hand: it must follow the 10 by 10 loops that build the sheet.
    state.counters["formulas"] = 100;
}

void BM_WordExport100FormulasByServer(benchmark::State& state) {
    Export(state, true);
}

void BM_WordExport100FormulasDrawnByTheModel(benchmark::State& state) {
    Export(state, false);
}

} // namespace

// Real time includes waiting for work done in another process, which this process's CPU time would
// miss.
BENCHMARK(BM_WordExport100FormulasByServer)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_WordExport100FormulasDrawnByTheModel)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);
