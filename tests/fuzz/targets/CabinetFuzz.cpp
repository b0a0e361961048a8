// A cabinet of linked files as the sheet editor unpacks it: every entry taken out into a folder
// of its own, emptied before each input. Whatever the entries are called, every file written
// must lie directly in that folder, and a failed unpacking leaves no half-written file behind.
#include "storage/cabinet/Cabinet.h"
#include "tests/fuzz/FuzzTarget.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

namespace {

[[noreturn]] void Broken(const char* what, const std::string& path) {
    std::fprintf(stderr, "cabinet: %s: %s\n", what, path.c_str());
    std::abort();
}

} // namespace

QM_FUZZ_TARGET(cabinet) {
    namespace fs = std::filesystem;
    const std::string path = qmfuzz::WriteScratch("input.cab", data, size);
    if (path.empty()) return 0;
    // The unpacking goes two levels below the scratch folder, so that a name climbing one or two
    // levels out lands where it is seen.
    const fs::path outer = fs::path(qmfuzz::ScratchDir()) / "cabinet";
    const fs::path folder = outer / "out";
    std::error_code ec;
    fs::remove_all(outer, ec);
    if (!fs::create_directories(folder, ec)) return 0;

    const std::set<std::string> before = qmfuzz::Listing(qmfuzz::ScratchDir());
    CExtractedFiles result;
    ExtractCabinet(path.c_str(), folder.c_str(), &result);

    std::set<std::string> created;
    for (const CString& c : result.m_Created) {
        const fs::path p(c.GetString());
        if (p.parent_path() != folder || !IsPlainEntryName(p.filename().c_str()))
            Broken("written outside the folder", p.string());
        created.insert(p.filename().string());
    }
    for (const auto& e : fs::directory_iterator(outer, ec))
        if (e.path() != folder) Broken("written beside the folder", e.path().string());
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (!created.count(e.path().filename().string())) Broken("left behind", e.path().string());
    if (qmfuzz::Listing(qmfuzz::ScratchDir()) != before)
        Broken("written in the scratch folder", qmfuzz::ScratchDir());
    fs::remove_all(outer, ec);
    return 0;
}
