// The Word export of sample sheets of 1, 10 and 50 pages (mixed Japanese text, formulas,
// furigana, tables, kanbun, score marks, a picture a page) through the Word stand-in, from the
// document's export to the saved .docx; beside it, in the same run, libxml2 writing and libzip
// packing the same document.xml, and the load of the same sheet.
#include "bench/support/BenchRun.h"
#include "model/draw/GdiResourceSet.h"
#include "platform/ole/OleClassRegistry.h"
#include "platform/wordml/WordServer.h"
#include "sheet_editor/document/TolvaDoc.h"
#include "storage/ExportCharMapping.h"
#include "sheet_editor/export/word/FormulaPicture.h"
#include "sheet_editor/export/word/WordExport.h"
#include "storage/ExportCharMap.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

std::string g_folder;

// A document that asks nobody anything and keeps its temporary files in the run's folder.
class CBenchDoc : public CTolvaDoc {
public:
    CBenchDoc() { m_nRunMode = WORD_EXPORT_CLOSE_AFTER; }
    CString GetTempFolder() const override { return CString((g_folder + "tmp/").c_str()); }
    int AskUser(const WCHAR*, const WCHAR*, UINT) override { return IDOK; }
    void ShowDocMessage(const WCHAR*) override {}
};

std::string OutputFile(int pages) {
    return g_folder + "sheet" + std::to_string(pages) + ".docx";
}

// The document.xml of the export's package.
std::string DocumentXml(const std::string& docx) {
    int error = 0;
    zip_t* zip = zip_open(docx.c_str(), ZIP_RDONLY, &error);
    if (!zip) return std::string();
    std::string bytes;
    zip_stat_t st;
    if (zip_stat(zip, "word/document.xml", 0, &st) == 0)
        if (zip_file_t* f = zip_fopen(zip, "word/document.xml", 0)) {
            bytes.resize((size_t)st.size);
            if (zip_fread(f, bytes.data(), st.size) != (zip_int64_t)st.size) bytes.clear();
            zip_fclose(f);
        }
    zip_close(zip);
    return bytes;
}

// From the open document's export to the saved .docx: the document writer, the stand-in's
// model, the formula and kanbun files, the pictures and the package.
void BM_ExportWord(benchmark::State& state) {
    const int pages = (int)state.range(0);
    CBenchDoc doc;
    if (!doc.OnOpenDocument(benchsupport::SampleFile(g_folder, pages).c_str()))
        return state.SkipWithError("open failed");
    const std::string out = OutputFile(pages);
    for (auto _ : state)
        if (doc.ExportWord(nullptr, out.c_str()) != 1) return state.SkipWithError("export failed");
    state.counters["document_xml_kb"] = (double)DocumentXml(out).size() / 1024.0;
    benchsupport::Report(state, out);
}

// The floor: libxml2 writes the export's document.xml from its tree and libzip packs it.
void BM_WriteAndPackDocumentXmlOnly(benchmark::State& state) {
    const int pages = (int)state.range(0);
    const std::string docx = OutputFile(pages);
    if (!std::filesystem::exists(docx)) {
        CBenchDoc doc;
        if (!doc.OnOpenDocument(benchsupport::SampleFile(g_folder, pages).c_str()) ||
            doc.ExportWord(nullptr, docx.c_str()) != 1)
            return state.SkipWithError("no export to compare with");
    }
    const std::string xml = DocumentXml(docx);
    xmlDocPtr tree = xmlReadMemory(xml.data(), (int)xml.size(), "document.xml", nullptr, XML_PARSE_NONET);
    if (!tree) return state.SkipWithError("document.xml does not parse");
    const std::string out = g_folder + "floor" + std::to_string(pages) + ".zip";
    for (auto _ : state) {
        xmlChar* text = nullptr;
        int size = 0;
        xmlDocDumpMemoryEnc(tree, &text, &size, "UTF-8");
        std::filesystem::remove(out);
        int error = 0;
        zip_t* zip = zip_open(out.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        zip_source_t* source = zip ? zip_source_buffer(zip, text, (zip_uint64_t)size, 0) : nullptr;
        if (!source || zip_file_add(zip, "word/document.xml", source, ZIP_FL_OVERWRITE) < 0 ||
            zip_close(zip) != 0) {
            xmlFree(text);
            return state.SkipWithError("packing failed");
        }
        xmlFree(text);
    }
    xmlFreeDoc(tree);
    benchsupport::Report(state, out);
}

// The load of the same sheet into the document.
void BM_LoadSheet(benchmark::State& state) {
    const std::string& path = benchsupport::SampleFile(g_folder, (int)state.range(0));
    for (auto _ : state) {
        CBenchDoc doc;
        if (!doc.OnOpenDocument(path.c_str())) return state.SkipWithError("open failed");
    }
    benchsupport::Report(state, path);
}

BENCHMARK(BM_ExportWord)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteAndPackDocumentXmlOnly)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSheet)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    g_folder = benchsupport::ScratchFolder("qm_wordbench_");
    std::filesystem::create_directories(g_folder + "tmp");
    // The run's own registry store and embedding classes.
    setenv("QM_REGISTRY_FILE", (g_folder + "registry").c_str(), 1);
    setenv("QM_OLE_CLASSES", (g_folder + "ole-classes").c_str(), 1);
    int qtArgc = 1;
    char arg0[] = "bench_word_export";
    char* qtArgv[] = {arg0, nullptr};
    QApplication app(qtArgc, qtArgv);
    CreateGdiResources();
    // As Sabrel starts: the stand-in, the formula editor's class, the formula pictures and the
    // character mapping.
    WordRegisterFactory();
    COleClassInfo formula;
    CLSIDFromString("{CE934F03-09DA-11D7-BAFB-00104B1B11E3}", &formula.clsid);
    formula.strProgID = "Nessik.Document";
    formula.strUserType = CString(u"Orvane　数式エディタ");
    formula.strServerPath = "/nonexistent/nessik";
    COleClassRegistry::Register(formula);
    WordSetObjectPresenter("Nessik.Document", &DrawFormulaDocumentForm);
    SetExportCharMapper(&MapCharForExport);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(g_folder, ignored);
    return 0;
}
