// The version reader on outside bytes: the first byte chooses whether the rest is a whole file
// (even) or a version block that becomes the section of a small ELF file (odd). Every value the
// search asks for, and the fixed and binary ones, must lie inside the buffer the calls filled.
#include "platform/win/Version.h"
#include "tests/fuzz/FuzzTarget.h"
#include "tests/platform/win/ElfTestUtil.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char* const kNames[] = {"ProductName",  "ProductVersion", "OriginalFilename", "FileDescription",
                              "FileVersion",  "CompanyName",    "LegalCopyright",   "LegalTrademarks",
                              "InternalName", "PrivateBuild",   "SpecialBuild",     "Comments"};

[[noreturn]] void Broken(const char* what, const char* query) {
    std::fprintf(stderr, "version_block: %s: %s\n", what, query);
    std::abort();
}

void Query(const std::vector<BYTE>& buffer, const char* query, bool text) {
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(buffer.data(), query, &value, &length)) return;
    const BYTE* p = static_cast<const BYTE*>(value);
    // The empty text has no room in the block and stands outside it.
    if (length == 1 && *p == 0) return;
    if (!p || p < buffer.data() || length > buffer.size() || p + length > buffer.data() + buffer.size())
        Broken("a value outside the buffer", query);
    // Read as a text, the value ends before the buffer does.
    if (text && !std::memchr(p, 0, (size_t)(buffer.data() + buffer.size() - p)))
        Broken("a text without its end", query);
}

} // namespace

QM_FUZZ_TARGET(version_block) {
    if (size == 0) return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string file = data[0] % 2 ? elftest::ElfWithSection(rest) : rest;
    const std::string path =
        qmfuzz::WriteScratch("version.so", reinterpret_cast<const uint8_t*>(file.data()), file.size());
    if (path.empty()) return 0;
    DWORD handle = 0;
    const DWORD n = GetFileVersionInfoSizeA(path.c_str(), &handle);
    if (n == 0) return 0;
    std::vector<BYTE> buffer(n);
    if (!GetFileVersionInfoA(path.c_str(), handle, n, buffer.data()))
        Broken("a size without a block", path.c_str());
    Query(buffer, "\\", false);
    Query(buffer, "\\VarFileInfo\\Translation", false);
    for (const char* language : {"041104B0", "040904b0"})
        for (const char* name : kNames) {
            const std::string query = std::string("\\StringFileInfo\\") + language + "\\" + name;
            Query(buffer, query.c_str(), true);
        }
    return 0;
}
