// The search library from outside: what it exports, the launcher's one plain search, and a host
// that keeps the re-search shim loaded and searches twice, its own resources untouched.
#include "tests/question_search/SearchTestUtil.h"

#include "question_search/ReSearchApi.h"

#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <sys/wait.h>

using namespace searchtest;
using research::MONDAI_ID_NODE2;

namespace {

std::string Shell(const std::string& command, int* pStatus = nullptr) {
    std::string out;
    FILE* f = popen(command.c_str(), "r");
    if (!f) return out;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, f)) out.append(buf, n);
    const int status = pclose(f);
    if (pStatus) *pStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

class LibraryTest : public SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        Install();
        // The host skips the library's resource folder, as the sheet editor does.
        AfxSetResourceRoot(":/qm", "ulmarc");
        std::filesystem::create_directories(Tmp("runtime"));
        std::filesystem::permissions(Tmp("runtime"), std::filesystem::perms::owner_all);
    }
    void TearDown() override {
        unsetenv("QM_ULMARC_DIALOG");
        AfxSetResourceRoot(nullptr, nullptr);
        SearchTest::TearDown();
    }
    const std::string m_bin = QM_BIN_DIR;
};

TEST_F(LibraryTest, EachLibraryExportsOnlyItsEntryPoints) {
    struct Case {
        const char* file;
        const char* symbols;
    } cases[] = {{"libulmarc.so", "SearchProcA\nSearchProcA2\nSearchProcA20\n"},
                 {"libdazorura.so", "SearchProc\nSearchProc2\nSearchProc20\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        int status = -1;
        const std::string symbols = Shell(std::string(QM_NM) + " -D --defined-only " + m_bin + "/" + c.file +
                                              " | awk '{print $3}' | sort",
                                          &status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(symbols, c.symbols);
    }
}

TEST_F(LibraryTest, TheLauncherRunsOnePlainSearchAndEndsQuietlyWithoutItsLibrary) {
    int status = -1;
    const std::string out =
        Shell("QT_QPA_PLATFORM=offscreen QM_ULMARC_DIALOG=ok XDG_RUNTIME_DIR=" + Tmp("runtime") + " '" +
                  m_bin + "/ulmarc' 2>&1",
              &status);
    EXPECT_EQ(status, 0) << out;

    // Alone in a folder: never a library found elsewhere, no window, no message.
    std::filesystem::create_directories(Tmp("alone"));
    std::filesystem::copy_file(m_bin + "/ulmarc", Tmp("alone/ulmarc"));
    const std::string alone = Shell("QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=" + Tmp("runtime") +
                                        " LD_LIBRARY_PATH='" + m_bin + "' '" + Tmp("alone/ulmarc") + "' 2>&1",
                                    &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(alone, "");
}

TEST_F(LibraryTest, AHostKeepsTheShimLoadedAndEachReSearchIsFresh) {
    setenv("QM_ULMARC_DIALOG", "sheet", 1);
    // The sheet's question lies on data CD 12.
    setenv("QM_CD_ROOTS", MakeCd("cd", 12).c_str(), 1);
    // As the sheet editor loads it.
    void* shim = dlopen((m_bin + "/" RESEARCH_LIBRARY_FILE).c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    ASSERT_NE(shim, nullptr) << dlerror();
    auto search = reinterpret_cast<research::SEARCH_PROC20>(dlsym(shim, RESEARCH_ENTRY_V20));
    ASSERT_NE(search, nullptr);
    const std::string info = Tmp("research.txt");
    MONDAI_ID_NODE2 first = {{12, 1, 2, 0, 0, 0, 99980123, 0, 5}, nullptr};
    MONDAI_ID_NODE2 second = {{12, 1, 0, 0, 0, 0, 4444, 2, 8}, nullptr};
    for (MONDAI_ID_NODE2* records : {&first, &second}) {
        std::ofstream(info, std::ios::binary) << Utf16File("[0]0000,000c[4]7[5]1,0");
        research::SEARCH_REQUEST20 request = {"Ulmarc", info.c_str(), "", records};
        research::SEARCH_RESULT result = {};
        ASSERT_EQ(search(&request, &result), RESEARCH_NEW_SHEET);
        ASSERT_NE(result.pszPath, nullptr);
        EXPECT_TRUE(std::filesystem::exists(result.pszPath));
        ASSERT_NE(result.list.pFirst2, nullptr);
        EXPECT_EQ(result.list.pFirst2->nIds[6], records->nIds[6]);
        EXPECT_EQ(result.list.pFirst2->nIds[8], records->nIds[8]);
        EXPECT_EQ(result.list.pFirst2->pNext, nullptr);
        std::filesystem::remove(result.pszPath);
        std::free(result.pszPath);
        std::free(result.list.pFirst2);
        // The library read its own resources; the host's are still its own.
        EXPECT_EQ(Utf8(AfxLoadString(101)), "host string");
    }
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(w->isVisible());
    dlclose(shim);
}

TEST_F(LibraryTest, WithoutAQApplicationTheLibraryRefusesToRun) {
    int status = -1;
    const std::string out =
        Shell(std::string("'") + QM_NO_APP_HOST + "' '" + m_bin + "/" SEARCH_LIBRARY_FILE "' 2>&1", &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("ulmarc: the host has no QApplication"), std::string::npos) << out;
    EXPECT_NE(out.find("result 0"), std::string::npos) << out;
}

} // namespace
