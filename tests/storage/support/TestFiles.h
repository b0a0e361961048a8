// Files for the storage tests: a fresh folder per test under the build tree, UTF-16 print
// files with their byte-order mark, tiny BMP pictures, and a message sink that keeps what it
// was asked to show.
#pragma once

#include "storage/StorageContext.h"
#include "tests/storage/support/PrintFileSamples.h"
#include "tests/storage/support/SheetDump.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>
#include <vector>

namespace storagetest {

// An empty folder for the running test, ending in "/".
inline std::string FreshFolder() {
    const char* base = std::getenv("QM_TEST_TMP");
    // Outside CTest: a folder of this process's own.
    std::filesystem::path root =
        base && *base ? std::filesystem::path(base)
                      : std::filesystem::temp_directory_path() / ("qm_storage_" + std::to_string(getpid()));
    const testing::TestInfo* t = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = t ? std::string(t->test_suite_name()) + "." + t->name() : "test";
    for (char& c : name)
        if (c == '/') c = '_';
    std::filesystem::path dir = root / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string() + "/";
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), (std::streamsize)bytes.size());
}

// UTF-16 little endian with the byte-order mark, as the editor and the search write.
inline void WriteUtf16File(const std::string& path, const std::u16string& text) {
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) {
        bytes += (char)(c & 0xFF);
        bytes += (char)(c >> 8);
    }
    WriteBytes(path, bytes);
}

// A 24-bit BMP of w x h grey pixels.
inline void WriteBmp(const std::string& path, int w, int h) {
    const int stride = (w * 3 + 3) & ~3;
    const int size = 54 + stride * h;
    std::string b(54, '\0');
    auto put = [&](int at, unsigned v, int n) {
        for (int i = 0; i < n; ++i) b[(size_t)at + i] = (char)(v >> (8 * i));
    };
    b[0] = 'B', b[1] = 'M';
    put(2, (unsigned)size, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, (unsigned)w, 4);
    put(22, (unsigned)h, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, (unsigned)(stride * h), 4);
    b.append((size_t)stride * h, '\x80');
    WriteBytes(path, b);
}

// The sample's print file and its pictures in the folder; returns the print file's path.
inline std::string WriteSample(const std::string& folder, const printsample::CSampleSheet& sample,
                               const char* name = "sample.qmp") {
    for (const std::string& p : sample.pictures) WriteBmp(folder + p, 8, 6);
    WriteUtf16File(folder + name, sample.builder.Build());
    return folder + name;
}

inline bool Exists(const std::string& path) {
    return std::filesystem::exists(path);
}

class CRecordingSink : public IStorageMessageSink {
public:
    void ShowMessage(const CStringW& text) override { m_messages.push_back(sheetdump::Utf8(text)); }
    std::vector<std::string> m_messages;
};

} // namespace storagetest
