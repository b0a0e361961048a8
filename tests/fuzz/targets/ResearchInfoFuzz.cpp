// A re-search file of outside bytes, restored as a re-search restores one: the tokenizer, the
// interpreter and every page's restorer, the questions looked up in a small question database
// made once per process. Whatever the file holds, the read either restores or fails with the
// reading error; what was restored must then write out again.
#include "question_search/ResearchInfo.h"
#include "question_search/SearchInfo.h"
#include "question_search/data/MdbController.h"
#include "question_search/data/PathManager.h"
#include "question_search/data/selection/WizardDataStorage.h"
#include "tests/fuzz/FuzzTarget.h"
#include "tests/platform/db/DbTestUtil.h"

#include "platform/registry/Registry.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const char kPassword[] = "fuzz";

// Ends in abort, so that a broken expectation counts as a crash of this input; the text on stderr
// tells which check it was.
[[noreturn]] void Broken(const char* what) {
    std::fprintf(stderr, "research_info: %s\n", what);
    std::abort();
}

void SetValue(const char* key, const char* name, const std::string& value) {
    HKEY h = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr) !=
        ERROR_SUCCESS)
        Broken("registry");
    // The length is size() + 1 because a REG_SZ value is stored with its terminating zero.
    RegSetValueExA(h, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), (DWORD)value.size() + 1);
    RegCloseKey(h);
}

// The installation the restore's lookups run against, kept for the process.
void OpenDatabases() {
    // Set before the work is done, which is enough: a failure below ends the process in Broken, so
    // no later input meets a half-made installation.
    static bool s_bOpen = false;
    if (s_bOpen) return;
    s_bOpen = true;
    const std::string dir = qmfuzz::ScratchDir() + "/research_install";
    std::filesystem::create_directories(dir + "/mdb/IMAGE");
    setenv("QM_REGISTRY_FILE", (dir + "/registry").c_str(), 1);
    const char* path = "Software\\Orvane Pellomark\\Ulmarc\\Path";
    SetValue(path, "InstPath", dir + "/");
    SetValue(path, "EditPath", dir);
    SetValue(path, "MdbPath", dir + "/mdb");
    SetValue("Software\\Orvane Pellomark\\Ulmarc\\Database", "Password", kPassword);
    std::string error;
    // The M30 row holds 12, 1, 2 and 99980123, as the first record of the target below does; 4444,
    // from the second record, has no row. The second database is written only if the first one
    // was, so the error text belongs to the one that failed.
    if (!dbtest::WriteDatabase(
            dir + "/mdb/UlmarcKEY.mdb", kPassword,
            std::string(dbtest::KeyTables()) +
                "INSERT INTO M30 VALUES (12, 1, 2, 0, 0, 0, 5, 99980123, 0, 'q', 3, 1, 12);",
            &error) ||
        !dbtest::WriteDatabase(dir + "/mdb/UlmarcDAT.mdb", kPassword, dbtest::DataTables(), &error))
        Broken(error.c_str());
    // Comes last, once the registry values and both database files are in place.
    if (!CPathManager::GetInstance()->InitPaths() || !CMdbController::GetInstance()->Open())
        Broken("databases");
}

} // namespace

QM_FUZZ_TARGET(research_info) {
    qmfuzz::Init();
    OpenDatabases();
    const std::string file = qmfuzz::WriteScratch("research_info.txt", data, size);
    // With no scratch file there is nothing to restore, so the input is skipped and not reported.
    if (file.empty()) return 0;

    research::MONDAI_ID_NODE2 records[2] = {{{12, 1, 2, 0, 0, 0, 99980123, 0, 4}, nullptr},
                                            {{12, 1, 0, 0, 0, 0, 4444, 2, 9}, nullptr}};
    // The list runs from records[0] to records[1] and ends there; both live on this stack frame
    // until after ReleaseInstance.
    records[0].pNext = &records[1];
    research::SEARCH_REQUEST2 request = {"Ulmarc", file.c_str(), records};
    research::SEARCH_RESULT result = {};
    SearchInfoWrapper::GetInstance()->Load(&request, &result, 2);

    CWDSSelectBook book;
    CWDSSelectIndex chapters, sections, items;
    CWDSSelectQuestion questions;
    CWDSSelectOutput output;
    const CResearchStorages pages = {&book, &chapters, &sections, &items, &questions, &output};
    bool bRestored = false;
    try {
        // A return of false and an exception with kReadFailed are both accepted failures. Either
        // leaves bRestored false, so the checks are skipped while the cleanup at the end still
        // runs.
        bRestored = CResearchProcessor().Restore(pages, file.c_str());
    } catch (const RPIException& e) {
        if (e.GetCode() != RPIException::kReadFailed) Broken("a read error of another kind");
    }
    if (bRestored) {
        if (std::filesystem::exists(file)) Broken("a restored file was not consumed");
        // Two is the number of records linked above, not something the fuzzed file decides.
        if (questions.GetCommittedList().GetCount() != 2) Broken("the search information's questions");
        try {
            CFile out((qmfuzz::ScratchDir() + "/research_info.out").c_str(),
                      CFile::modeCreate | CFile::modeWrite);
            CResearchProcessor().Save(pages, out);
        } catch (const RPIException&) {
            Broken("what was restored does not write");
        }
    }
    // Dropped after each input, so that the next one in this process loads its own search
    // information; the databases stay open.
    SearchInfoWrapper::ReleaseInstance();
    std::free(result.pszPath);
    for (research::MONDAI_ID_NODE2* p = result.list.pFirst2; p;) {
        // The link is read before its node is freed.
        research::MONDAI_ID_NODE2* next = p->pNext;
        std::free(p);
        p = next;
    }
    // Needed when the restore failed and left its input behind; after a success the file is
    // already gone and the call does nothing.
    std::remove(file.c_str());
    return 0;
}
