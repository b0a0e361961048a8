// The document's open and save of linked print files (cabinets) of 1, 10 and 50 pages, each page
// with its picture: the load or save of the print file plus the packing or unpacking around it.
#include "model/sheet/EditPrint.h"
#include "sheet_editor/document/TolvaDoc.h"
#include "tests/storage/support/PrintFileSamples.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Times OnOpenDocument and OnSaveDocument on a cabinet that is made before the timed loop.
// PrepareCabinet writes the pictures and a plain print file, opens that file and saves it as the
// cabinet, then hands back the folder, or an empty string on failure. The benchmarks work in that
// folder with a document of their own and delete it after the loop. The GetTempFolder override
// keeps the documents' temporary files in "tmp/" below it.
class CBenchDoc : public CTolvaDoc {
public:
    explicit CBenchDoc(const std::string& temp) : m_temp(temp) {}
    CString GetTempFolder() const override { return CString(m_temp.c_str()); }
    std::string m_temp;
};

void WriteBytes(const std::string& path, const std::string& bytes) {
    // The unnamed stream is destroyed at the end of the statement, so the file is closed before a
    // caller opens it.
    std::ofstream(path, std::ios::binary).write(bytes.data(), (std::streamsize)bytes.size());
}

// A folder with the sample sheet of that many pages saved as "sheet.qmd"; returns the folder.
std::string PrepareCabinet(int pages) {
    const std::string root =
        (std::filesystem::temp_directory_path() / ("qm_docbench_" + std::to_string(getpid()))).string() + "/";
    const std::string dir = root + std::to_string(pages) + "/";
    // Clears what an earlier call for the same page count left; creating "tmp" then makes the
    // parent folders too.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "tmp");
    printsample::CSampleSheet sample = printsample::SampleSheet(pages);
    for (const std::string& p : sample.pictures) {
        // A 24-bit bitmap of 8 by 6 pixels: 54 header bytes, then 6 rows of 8 * 3 = 24 bytes. 24
        // is a multiple of 4, so the rows need no padding, and the file has 198 bytes.
        std::string bmp(54, '\0');
        bmp[0] = 'B', bmp[1] = 'M', bmp[10] = 54, bmp[14] = 40, bmp[18] = 8, bmp[22] = 6, bmp[26] = 1,
        bmp[28] = 24;
        bmp.append(8 * 3 * 6, '\x80');
        WriteBytes(dir + p, bmp);
    }
    // UTF-16 little-endian: the byte order mark, then the low byte of each unit before the high
    // one, so 'A' becomes 41 00.
    std::string text = "\xFF\xFE";
    for (char16_t c : sample.builder.Build()) text += (char)(c & 0xFF), text += (char)(c >> 8);
    WriteBytes(dir + "sheet.qmp", text);
    CBenchDoc doc(dir + "tmp/");
    if (!doc.OnOpenDocument((dir + "sheet.qmp").c_str())) return std::string();
    doc.m_bStoreAsCabinet = TRUE;
    if (!doc.OnSaveDocument((dir + "sheet.qmd").c_str())) return std::string();
    return dir;
}

void BM_OpenCabinet(benchmark::State& state) {
    const std::string dir = PrepareCabinet((int)state.range(0));
    if (dir.empty()) return state.SkipWithError("the sample could not be prepared");
    CBenchDoc doc(dir + "tmp/");
    for (auto _ : state)
        if (!doc.OnOpenDocument((dir + "sheet.qmd").c_str())) return state.SkipWithError("open failed");
    std::filesystem::remove_all(dir);
}

void BM_SaveCabinet(benchmark::State& state) {
    const std::string dir = PrepareCabinet((int)state.range(0));
    if (dir.empty()) return state.SkipWithError("the sample could not be prepared");
    CBenchDoc doc(dir + "tmp/");
    // Loaded once, outside the timing. The saves go to "again.qmd", which leaves the cabinet that
    // was opened untouched.
    if (!doc.OnOpenDocument((dir + "sheet.qmd").c_str())) return state.SkipWithError("open failed");
    for (auto _ : state)
        if (!doc.OnSaveDocument((dir + "again.qmd").c_str())) return state.SkipWithError("save failed");
    std::filesystem::remove_all(dir);
}

} // namespace

BENCHMARK(BM_OpenCabinet)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveCabinet)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);
