// The search library from outside: what it exports, the launcher's one plain search, and a host
// that keeps the re-search shim loaded and searches twice, its own resources untouched.
#include "tests/question_search/SearchTestUtil.h"

#include "question_search/ReSearchApi.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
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
                 {"libdazorura.so", "SearchProc\nSearchProc2\nSearchProc20\n"},
                 {"libtolvapv.so", "MakePreviewBitmap\n"}};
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

namespace {

// The library's windows as a person meets them in the host's process: through Qt's widgets, by
// their control ids (the library keeps its own copy of the window layer).
QWidget* Shown(int id) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) continue;
        for (QWidget* w : top->findChildren<QWidget*>())
            if (w->property("qmId").toInt() == id && w->isVisible()) return w;
    }
    return nullptr;
}

std::u16string Utf16Text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes.size() < 2 ? std::u16string()
                            : std::u16string((const char16_t*)(bytes.data() + 2), (bytes.size() - 2) / 2);
}

class HostReSearchTest : public SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        InstallDemoBank(QM_BANK_SETUP, QM_BANK_FOLDER);
        AfxSetResourceRoot(":/qm", "ulmarc");
    }
    void TearDown() override {
        AfxSetResourceRoot(nullptr, nullptr);
        SearchTest::TearDown();
    }
};

} // namespace

// As the sheet editor re-searches twice in one session: the library opens on the question page
// with the sheet's question checked; Next twice hands back a new print file. The second time the
// sheet carries an edit of that question, flagged, and the new file holds the edit.
TEST_F(HostReSearchTest, OpensOnTheQuestionsAndReflectsTheFlaggedOnesTwiceInOneProcess) {
    unsetenv("QM_ULMARC_DIALOG");
    void* shim = dlopen(QM_BIN_DIR "/" RESEARCH_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    ASSERT_NE(shim, nullptr) << dlerror();
    auto search = reinterpret_cast<research::SEARCH_PROC20>(dlsym(shim, RESEARCH_ENTRY_V20));
    ASSERT_NE(search, nullptr);
    // Textbook 110, its chapter 1; the chapter's first big question in the sheet, flagged as edited.
    const std::string info = Tmp("research.txt");
    const std::string infoText =
        Utf16File("<SearchProgID>Ulmarc</SearchProgID>\r\n<SearchInfo>\r\n[0]0000,006e\r\n"
                  "[1]006e0001,\r\n[2]\r\n[3]\r\n[4]3\r\n[5]0,0\r\n</SearchInfo>\r\n");
    const char16_t edited[] = u"先生が書き直した問題文";
    std::string sheet; // the host's saved sheet: none the first time
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        std::ofstream(info, std::ios::binary) << infoText; // the host writes it for each search
        std::string count, heading;
        bool htmlOffered = true, handed = false;
        int step = 0;
        QTimer person;
        person.setInterval(50);
        QObject::connect(&person, &QTimer::timeout, [&] {
            // A box would stand in the way: what it says is the failure.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                ADD_FAILURE() << box->text().toStdString();
                box->reject();
                return;
            }
            QWidget* next = Shown(3049);
            if (!next || !next->isEnabled()) return;
            if (step == 0 && Shown(3040)) { // the question page
                if (auto* e = qobject_cast<QLineEdit*>(Shown(3037))) count = e->text().toStdString();
                if (auto* e = qobject_cast<QLineEdit*>(Shown(3038))) heading = e->text().toStdString();
                step = 1;
                QTest::mouseClick(next, Qt::LeftButton);
            } else if (step == 1 && Shown(3030)) { // the output page
                htmlOffered = Shown(3031) && Shown(3031)->isEnabled();
                step = 2;
                handed = true;
                QTest::mouseClick(next, Qt::LeftButton);
            }
        });
        person.start();
        MONDAI_ID_NODE2 record = {{110, 1, 1, 1, 0, 0, 11000001, 0, 1}, nullptr};
        research::SEARCH_REQUEST20 request = {"Ulmarc", info.c_str(), sheet.c_str(), &record};
        research::SEARCH_RESULT result = {};
        const int answer = search(&request, &result);
        person.stop();
        ASSERT_EQ(answer, RESEARCH_NEW_SHEET);
        EXPECT_TRUE(handed);
        EXPECT_EQ(count, "1"); // the sheet's big question, checked
        EXPECT_NE(heading.find("1年"), std::string::npos) << heading;
        EXPECT_FALSE(htmlOffered);
        ASSERT_NE(result.pszPath, nullptr);
        const std::string path = result.pszPath;
        std::free(result.pszPath);
        for (MONDAI_ID_NODE2* p = result.list.pFirst2; p;) {
            MONDAI_ID_NODE2* following = p->pNext;
            std::free(p);
            p = following;
        }
        const std::u16string text = Utf16Text(path);
        std::filesystem::remove_all(std::filesystem::path(path).parent_path());
        ASSERT_NE(text.find(u"<MondaiID2>"), std::u16string::npos);
        EXPECT_EQ(text.find(edited) != std::u16string::npos, round == 1);
        if (round == 1) break;
        // The teacher edits the question's first text line in the editor; the sheet's record of
        // it keeps the caller's edit flag.
        std::u16string saved = text;
        const size_t sp = saved.find(u"<sp>");
        ASSERT_NE(sp, std::u16string::npos);
        const size_t end = saved.find(u"</sp>", sp);
        saved.replace(sp + 4, end - sp - 4, edited);
        sheet = Tmp("saved.qmp");
        std::ofstream(sheet, std::ios::binary)
            << std::string("\xff\xfe") << std::string((const char*)saved.data(), saved.size() * 2);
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
