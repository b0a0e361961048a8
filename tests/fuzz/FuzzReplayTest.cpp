// Every input that ever made a fuzz target fail is kept in regressions/<target>/ and replayed
// here through the same target code, in the ordinary build.
#include "tests/fuzz/FuzzTarget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Runs when gtest expands the suite in InitGoogleTest, after the static Registrars of the linked
// targets have filled the map.
std::vector<std::string> TargetNames() {
    std::vector<std::string> names;
    for (const auto& t : qmfuzz::Targets()) names.push_back(t.first);
    return names;
}

class FuzzRegressions : public ::testing::TestWithParam<std::string> {};

TEST_P(FuzzRegressions, SavedInputsRunCleanly) {
    qmfuzz::Init();
    qmfuzz::TargetFn fn = qmfuzz::Targets().at(GetParam());
    // The empty input comes first, with a null pointer, so a target must not read data when size
    // is 0.
    EXPECT_EQ(0, fn(nullptr, 0));
    const std::filesystem::path dir = std::filesystem::path(QM_FUZZ_REGRESSIONS) / GetParam();
    std::vector<std::filesystem::path> inputs;
    // With the error code, a missing folder gives an empty range instead of throwing.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.is_regular_file()) inputs.push_back(e.path());
    // Directory order is unspecified; sorting keeps the replay order the same everywhere.
    std::sort(inputs.begin(), inputs.end());
    for (const auto& path : inputs) {
        SCOPED_TRACE(path.filename().string());
        std::ifstream f(path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        EXPECT_EQ(0, fn(bytes.data(), bytes.size()));
    }
}

// gtest allows letters, digits and underscores in a test name; QM_FUZZ_TARGET names are C
// identifiers, so they fit.
INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegressions, ::testing::ValuesIn(TargetNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
