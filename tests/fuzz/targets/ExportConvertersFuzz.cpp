// A print file through the text and HTML exports, as the sheet editor's Save As and the
// question search's converter library run them: its own stylesheet within tight bounds, its
// pictures and objects beside it (a picture, an object and a damaged object file lie there for
// its links to find). Whatever the input, the output stays in the output folder and the page's
// ".files" folder, and nothing beside the print file is written or deleted.
#include "platform/xml/XmlDom.h"
#include "sheet_editor/export/HtmlConverter.h"
#include "sheet_editor/export/TextConverter.h"
#include "storage/StorageContext.h"
#include "tests/fuzz/FuzzTarget.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class CNoMessages : public IStorageMessageSink {
public:
    void ShowMessage(const CStringW&) override {}
};

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), (std::streamsize)bytes.size());
}

// A 2 x 2 grey BMP.
std::string SmallBmp() {
    std::string b = "BM";
    auto put = [&](unsigned v, int n) {
        for (int i = 0; i < n; ++i) b += (char)(i < 4 ? v >> (8 * i) : 0);
    };
    put(70, 4), put(0, 4), put(54, 4), put(40, 4), put(2, 4), put(2, 4), put(1, 2), put(24, 2);
    put(0, 4), put(16, 4), put(0, 16);
    b.append(16, '\x80');
    return b;
}

std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

QM_FUZZ_TARGET(export_converters) {
    XsltLimits limits;
    limits.seconds = 1;
    limits.bytes = (size_t)64 << 20;
    limits.xpathSteps = 5000000;
    SetXsltLimits(limits);
    const std::filesystem::path root = std::filesystem::path(qmfuzz::ScratchDir()) / "export";
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    std::filesystem::create_directories(root / "in", ec);
    std::filesystem::create_directories(root / "out", ec);
    const std::string in = (root / "in").string() + "/";
    WriteFile(in + "p.bmp", SmallBmp());
    WriteFile(in + "broken.bin", "QMOI\x01\x00garbage");
    WriteFile(in + "sheet.qmp", std::string(reinterpret_cast<const char*>(data), size));
    const std::vector<std::string> before = Names(root / "in");

    CNoMessages quiet;
    const std::string out = (root / "out").string() + "/";
    {
        CTextConverter text;
        text.SetMessageSink(&quiet);
        if (text.Load((in + "sheet.qmp").c_str())) text.WriteFile((out + "sheet.txt").c_str(), FALSE);
    }
    {
        CHtmlConverter html;
        html.SetMessageSink(&quiet);
        if (html.Load((in + "sheet.qmp").c_str())) html.WriteFile((out + "sheet.htm").c_str(), FALSE);
    }

    // What lies where: the inputs untouched, the outputs and the page's folder only.
    if (Names(root) != std::vector<std::string>{"in", "out"} || Names(root / "in") != before)
        __builtin_trap();
    for (const std::string& name : Names(root / "out"))
        if (name != "sheet.txt" && name != "sheet.htm" && name != "sheet.files") __builtin_trap();
    if (std::filesystem::exists(root / "out" / "sheet.files"))
        for (const auto& e : std::filesystem::directory_iterator(root / "out" / "sheet.files", ec))
            if (!e.is_regular_file()) __builtin_trap();
    return 0;
}
