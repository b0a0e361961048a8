// Files for the storage tests: a fresh folder per test under the build tree, the sample files
// written into it (SampleFiles.h), and a message sink that keeps what it was asked to show.
#pragma once

#include "storage/StorageContext.h"
#include "tests/storage/support/PrintFileSamples.h"
#include "tests/storage/support/SampleFiles.h"
#include "tests/storage/support/SheetDump.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

inline bool Exists(const std::string& path) {
    return std::filesystem::exists(path);
}

class CRecordingSink : public IStorageMessageSink {
public:
    void ShowMessage(const CStringW& text) override { m_messages.push_back(sheetdump::Utf8(text)); }
    std::vector<std::string> m_messages;
};

} // namespace storagetest
