// The fill of each page of the search wizard on a synthetic bank of 100,000 questions, built once
// per run into a folder of its own: the book list, the chapter, section and item lists (one
// chapter, several committed parents, everything selected) and the question list of a whole book
// and of one chapter, each through the database controller, the SQL processor and the question
// tree as the pages use them. Beside each, the floor: the same SELECT texts run through
// SQLCipher's own C API on the same file and key, reading the same columns. The run ends with a
// table of both figures (the least of the repetitions asked for), their ratio and the 20 ms bound.
#include "question_search/data/MdbController.h"
#include "question_search/data/PathManager.h"
#include "question_search/data/query/QSelector.h"
#include "question_search/data/query/SQLStatementProcessor.h"
#include "question_search/data/selection/IndexNumber.h"
#include "question_search/generation/PrintDataGenerator.h"
#include "platform/db/SqlCipher.h"
#include "platform/registry/Registry.h"

#include <benchmark/benchmark.h>

#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const int kQuestions = 100000;
const double kBoundMs = 20.0;
const double kPrintDataBoundMs = 500.0;
const size_t kPrintDataQuestions = 300;
const int kBook = 110;
const char kPathKey[] = "Software\\Orvane Pellomark\\Ulmarc\\Path";
const char kDatabaseKey[] = "Software\\Orvane Pellomark\\Ulmarc\\Database";

// The run's folder, the synthetic bank in it, and the settings that lead the search there.
struct Bank {
    std::string folder;
    std::string password;
    std::string error;
};

bool SetValue(const char* key, const char* name, const std::string& value) {
    HKEY h = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr) !=
        ERROR_SUCCESS)
        return false;
    const bool ok = RegSetValueExA(h, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                   (DWORD)value.size() + 1) == ERROR_SUCCESS;
    RegCloseKey(h);
    return ok;
}

bool RunBuilder(const std::string& target) {
    const std::string count = std::to_string(kQuestions);
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        execl(QM_BANK_BUILD, QM_BANK_BUILD, "--synthetic", count.c_str(), QM_BANK_SOURCES, target.c_str(),
              (char*)nullptr);
        _exit(127);
    }
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

const Bank& TheBank() {
    static Bank bank;
    static bool made = false;
    if (made) return bank;
    made = true;
    std::string folder = (fs::temp_directory_path() / "qm_pagefill_XXXXXX").string();
    if (!mkdtemp(&folder[0])) {
        bank.error = "no temporary folder";
        return bank;
    }
    bank.folder = folder;
    static const std::string remove = folder;
    std::atexit([] { fs::remove_all(remove); });
    setenv("QM_REGISTRY_FILE", (folder + "/registry").c_str(), 1);
    std::ifstream(std::string(QM_BANK_SOURCES) + "/password") >> bank.password;
    fs::create_directories(folder + "/inst");
    if (bank.password.empty() || !RunBuilder(folder + "/bank") ||
        !SetValue(kPathKey, "InstPath", folder + "/inst") ||
        !SetValue(kPathKey, "EditPath", folder + "/inst") ||
        !SetValue(kPathKey, "MdbPath", folder + "/bank") ||
        !SetValue(kDatabaseKey, "Password", bank.password))
        bank.error = "the synthetic bank could not be built";
    return bank;
}

// The search run: its services, the pages' storages registered, the book chosen.
struct SearchRun {
    CWDSSelectBook book;
    CWDSSelectIndex chapters, sections, items;
    CWDSSelectQuestion questions;
    CMdbController* db = nullptr;
    std::map<int, std::vector<std::array<int, 6>>> entries; // the book's index rows by level

    bool Start() {
        try {
            if (!CPathManager::GetInstance()->InitPaths()) return false;
            db = CMdbController::GetInstance();
            if (!db->Open()) return false;
        } catch (...) {
            return false;
        }
        CSQLStatementProcessor* p = CSQLStatementProcessor::GetInstance();
        for (CWizardDataStorageBase* s : std::initializer_list<CWizardDataStorageBase*>{
                 &book, &chapters, &sections, &items, &questions, nullptr, &questions})
            p->AddStorage(s);
        book.SetBookCode(kBook);
        CString condition;
        condition.Format("WHERE M20SKEY=%d", kBook);
        _RecordsetPtr rs;
        if (!db->OpenTable(rs, condition, 20, 0, adLockReadOnly)) return false;
        for (; !rs->GetadoEOF(); rs->MoveNext()) {
            std::array<int, 6> k{};
            for (int i = 0; i < 6; ++i) k[(size_t)i] = db->ReadLevelKey(rs, i, 20);
            WDS_DATA_SELECTINDEX e;
            std::copy(k.begin(), k.end(), e.nKeys);
            entries[e.GetLevel()].push_back(k);
        }
        return true;
    }
    // The page of the level commits these entries (all of its level when none are given).
    void Commit(CWDSSelectIndex& s, int level, size_t count, bool all) {
        s.Reset();
        const std::vector<std::array<int, 6>>& list = entries[level];
        for (size_t i = 0; i < list.size() && i < count; ++i) {
            WDS_DATA_SELECTINDEX e;
            std::copy(list[i].begin(), list[i].end(), e.nKeys);
            e.nSelected = e.nState = 1;
            s.AddCommitted(&e);
        }
        s.SetAllSelected(all ? 1 : 0);
    }
};

SearchRun* TheRun() {
    static std::unique_ptr<SearchRun> run;
    static bool started = false;
    if (!started) {
        started = true;
        if (TheBank().error.empty()) {
            run.reset(new SearchRun);
            if (!run->Start()) run.reset();
        }
    }
    return run.get();
}

// How long one call takes, for the first fill of a case: its pages are not cached yet.
template <class F> double Milliseconds(F f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The book page: every row of M10, split into books and fields.
size_t FillBooks(SearchRun& run) {
    _RecordsetPtr rs;
    if (!run.db->OpenTable(rs, "", 10, 0, adLockReadOnly)) return 0;
    std::vector<std::pair<CString, int>> books, fields;
    for (; !rs->GetadoEOF(); rs->MoveNext()) {
        const int key = (SHORT)rs->GetCollect("M10SKEY");
        const CString name((const char*)_bstr_t(rs->GetCollect("M10SYSKNM")));
        (run.book.IsFieldCode(key) ? fields : books).emplace_back(name, key);
    }
    return books.size() + fields.size();
}

// An index page: its conditions, the rows of each, a candidate and a line for each row.
size_t FillIndex(SearchRun& run, int level) {
    CWDSSelectIndex& storage = level == 1 ? run.chapters : level == 2 ? run.sections : run.items;
    storage.ClearCandidates();
    CSQLStatementProcessor* p = CSQLStatementProcessor::GetInstance();
    p->SetIndexRequest(level, 0);
    const CSqlStatementArray& statements = p->BuildIndexStatements();
    std::vector<CString> lines;
    for (INT_PTR i = 0; i < statements.GetSize(); ++i) {
        CString condition = *statements[i];
        StripLeadingAnd(condition);
        EnsureWhere(condition);
        _RecordsetPtr rs;
        if (!run.db->OpenTable(rs, condition, 20, 0, adLockReadOnly)) return 0;
        for (; !rs->GetadoEOF(); rs->MoveNext()) {
            WDS_DATA_SELECTINDEX e;
            for (int k = 0; k < 6; ++k) e.nKeys[k] = run.db->ReadLevelKey(rs, k, 20);
            const auto* old = dynamic_cast<const WDS_DATA_SELECTINDEX*>(storage.FindCommitted(&e));
            e.nState = old && old->nState == 1 ? 1 : 0;
            if (run.questions.HasChosenUnder(e.nKeys, level)) e.nState = 2;
            storage.AddCandidate(&e);
            const CString title((const char*)_bstr_t(rs->GetCollect("M20DATA")));
            lines.push_back(CString(e.nState == 2 ? "* " : "  ") +
                            FormatIndexNumber(&run.book, e.nKeys, level) + title);
        }
    }
    return lines.size();
}

// The question page: the tree's list, each entry's kind and text read.
size_t FillQuestions(QSelector& tree) {
    if (!tree.Select()) return 0;
    size_t n = 0, text = 0;
    CQSNodeList& list = tree.GetNodeList();
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const QS_NODE* node = list.GetNext(pos);
        n += node->GetKind() >= 0;
        text += (size_t)node->strText.GetLength();
    }
    benchmark::DoNotOptimize(text);
    return n;
}

// The committed selections of a case.
struct Case {
    const char* name;
    int page; // 0 books, 1 to 3 an index list, 4 the questions
    void (*prepare)(SearchRun&);
};

void AllSelected(SearchRun& r) {
    r.Commit(r.chapters, 1, 0, true);
    r.Commit(r.sections, 2, 0, true);
    r.Commit(r.items, 3, 0, true);
}
void OneChapter(SearchRun& r) {
    AllSelected(r);
    r.Commit(r.chapters, 1, 1, false);
}
void EveryChapter(SearchRun& r) {
    AllSelected(r);
    r.Commit(r.chapters, 1, SIZE_MAX, false);
}
void EverySection(SearchRun& r) {
    EveryChapter(r);
    r.Commit(r.sections, 2, SIZE_MAX, false);
}

const Case kCases[] = {
    {"books", 0, AllSelected},
    {"chapters", 1, AllSelected},
    {"sections/one_chapter", 2, OneChapter},
    {"sections/every_chapter_committed", 2, EveryChapter},
    {"sections/all_selected", 2, AllSelected},
    {"items/one_chapter", 3, OneChapter},
    {"items/every_section_committed", 3, EverySection},
    {"items/all_selected", 3, AllSelected},
    {"questions/whole_book", 4, AllSelected},
    {"questions/one_chapter", 4, OneChapter},
};

size_t Fill(SearchRun& run, const Case& c, QSelector& tree) {
    if (c.page == 0) return FillBooks(run);
    if (c.page == 4) return FillQuestions(tree);
    return FillIndex(run, c.page);
}

// The SELECT texts a case sends, taken from the data objects' trace of one fill.
std::vector<std::string> StatementsOf(SearchRun& run, const Case& c) {
    std::vector<std::string> texts;
    AdoSetTrace([&](const CAdoTraceEvent& e) {
        if (e.kind == CAdoTraceEvent::Statement) texts.push_back(e.statement.GetString());
    });
    QSelector tree;
    c.prepare(run);
    Fill(run, c, tree);
    AdoSetTrace(nullptr);
    return texts;
}

void BM_Fill(benchmark::State& state, const Case* c) {
    SearchRun* run = TheRun();
    if (!run)
        return state.SkipWithError(TheBank().error.empty() ? "the run cannot start"
                                                           : TheBank().error.c_str());
    c->prepare(*run);
    QSelector tree;
    const double cold = Milliseconds([&] { Fill(*run, *c, tree); });
    size_t rows = 0;
    for (auto _ : state) rows = Fill(*run, *c, tree);
    state.counters["rows"] = (double)rows;
    state.counters["first_ms"] = cold;
}

// The columns each page reads.
const std::vector<std::string>& ColumnsOf(int page) {
    static const std::vector<std::string> books = {"M10SKEY", "M10SYSKNM"};
    static const std::vector<std::string> index = {"M20SKEY", "M20MK1", "M20MK2", "M20MK3",
                                                   "M20MK4",  "M20MK5", "M20DATA"};
    static const std::vector<std::string> questions = {"M30SKEY", "M30MK1",   "M30MK2",  "M30MK3",
                                                       "M30MK4",  "M30MK5",   "M30MKEY", "M30MSEQ",
                                                       "M30PATH", "M30MSFLG", "M30MSYU", "M30TEXT"};
    return page == 0 ? books : page == 4 ? questions : index;
}

// The key database opened once under the key, as the data objects open it: read-only, with the
// same page cache.
sqlite3* FloorDatabase(const char* name = "UlmarcKEY.mdb") {
    static std::map<std::string, sqlite3*> dbs;
    if (dbs.count(name)) return dbs[name];
    sqlite3*& db = dbs[name];
    const CSqlCipherApi* api = SqlCipher();
    if (!api || !TheBank().error.empty()) return nullptr;
    const std::string uri = "file:" + TheBank().folder + "/bank/" + name + "?mode=ro&immutable=1";
    const std::string& key = TheBank().password;
    if (api->open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK ||
        api->key(db, key.data(), (int)key.size()) != SQLITE_OK ||
        api->exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK ||
        api->exec(db, "PRAGMA cache_size=-65536", nullptr, nullptr, nullptr) != SQLITE_OK) {
        api->close(db);
        db = nullptr;
    }
    return db;
}

// The rows of the statements with the named columns read; -1 when one does not prepare.
size_t ReadRows(sqlite3* db, const std::vector<std::string>& statements,
                const std::vector<std::string>& names) {
    const CSqlCipherApi& api = *SqlCipher();
    size_t rows = 0;
    long long sum = 0;
    for (const std::string& text : statements) {
        sqlite3_stmt* st = nullptr;
        if (api.prepare_v2(db, text.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            api.finalize(st);
            return (size_t)-1;
        }
        std::vector<int> columns;
        for (const std::string& name : names)
            for (int i = 0; i < api.column_count(st); ++i)
                if (strcasecmp(api.column_name(st, i), name.c_str()) == 0) columns.push_back(i);
        while (api.step(st) == SQLITE_ROW) {
            for (int i : columns) {
                if (api.column_type(st, i) == SQLITE_TEXT)
                    sum += api.column_bytes(st, i) + *api.column_text(st, i);
                else
                    sum += api.column_int64(st, i);
            }
            ++rows;
        }
        api.finalize(st);
    }
    benchmark::DoNotOptimize(sum);
    return rows;
}

void BM_Floor(benchmark::State& state, const Case* c) {
    SearchRun* run = TheRun();
    sqlite3* db = run ? FloorDatabase() : nullptr;
    if (!db) return state.SkipWithError("the bank cannot be opened");
    const std::vector<std::string> statements = StatementsOf(*run, *c);
    const std::vector<std::string>& names = ColumnsOf(c->page);
    size_t rows = 0;
    const double cold = Milliseconds([&] { rows = ReadRows(db, statements, names); });
    for (auto _ : state) {
        rows = ReadRows(db, statements, names);
        if (rows == (size_t)-1) return state.SkipWithError("a statement does not prepare");
    }
    state.counters["rows"] = (double)rows;
    state.counters["first_ms"] = cold;
    state.counters["statements"] = (double)statements.size();
}

// The print data of the first 300 questions of the book (big questions with their small ones,
// none on the data CD) in the normal mode: the part rows read, the file assembled and the
// linked files copied; no saved sheet is reflected and no layout applied.
class CBenchGenerator : public CPrintDataGenerator {
public:
    ~CBenchGenerator() override { ClearObjectArray(m_list); }
    CSqlQuestionArray& GetSelectedQuestions() override { return m_list; }
    CSqlQuestionArray m_list;
};

// The chosen questions' records as the SQL processor makes them.
void FillList(SearchRun& run, CSqlQuestionArray& list) {
    CString condition;
    condition.Format("WHERE M30SKEY=%d AND M30PATH<10 ORDER BY M30MKEY, M30MSEQ", kBook);
    _RecordsetPtr rs;
    if (!run.db->OpenTable(rs, condition, 30, 0, adLockReadOnly)) return;
    WDS_DATA_SELECTQUESTION_BASE last;
    for (; !rs->GetadoEOF() && (size_t)list.GetSize() < kPrintDataQuestions; rs->MoveNext()) {
        WDS_DATA_SELECTQUESTION_BASE q;
        q.nQuestionId = (LONG)rs->GetCollect("M30MKEY");
        q.nSubId = (LONG)rs->GetCollect("M30MSEQ");
        q.nPath = (LONG)rs->GetCollect("M30PATH");
        // A question listed under several items is chosen once; the list starts with a big one.
        if ((list.GetSize() && last.IsSameQuestion(q)) || (!list.GetSize() && q.nSubId != 0)) continue;
        last.nQuestionId = q.nQuestionId, last.nSubId = q.nSubId;
        auto* r = new SSG_SELECT_QUESTION_SQL;
        CSSGSelectQuestion(nullptr).FillQuestionSql(*r, q);
        list.Add(r);
    }
}

bool WritePrintData(CBenchGenerator& g) {
    CString out;
    try {
        const BOOL ok = g.WritePrintFile(&out);
        CPathManager::GetInstance()->DeleteTempFiles();
        return ok;
    } catch (...) {
        return false;
    }
}

void BM_PrintData(benchmark::State& state) {
    SearchRun* run = TheRun();
    if (!run) return state.SkipWithError("the run cannot start");
    CBenchGenerator g;
    FillList(*run, g.m_list);
    if ((size_t)g.m_list.GetSize() != kPrintDataQuestions) return state.SkipWithError("too few questions");
    const double cold = Milliseconds([&] { WritePrintData(g); });
    for (auto _ : state)
        if (!WritePrintData(g)) return state.SkipWithError("the print data cannot be written");
    CString path;
    g.GetPrintFilePath(&path);
    state.counters["file_kb"] = (double)fs::file_size(path.GetString()) / 1024.0;
    state.counters["first_ms"] = cold;
}
BENCHMARK(BM_PrintData)->Name("BM_Fill/print_data_300")->Unit(benchmark::kMillisecond);

// The floor: the 300 SELECTs of the part rows, each on the database that holds it, with the
// eight part texts read.
void BM_PrintDataFloor(benchmark::State& state) {
    SearchRun* run = TheRun();
    sqlite3* key = run ? FloorDatabase() : nullptr;
    sqlite3* data = run ? FloorDatabase("UlmarcDAT.mdb") : nullptr;
    if (!key || !data) return state.SkipWithError("the bank cannot be opened");
    CBenchGenerator g;
    FillList(*run, g.m_list);
    std::vector<std::string> inKey, inData;
    for (INT_PTR i = 0; i < g.m_list.GetSize(); ++i) {
        const SSG_SELECT_QUESTION_SQL& r = *g.m_list[i];
        (r.IsSpecial() ? inKey : inData)
            .push_back(std::string("SELECT * FROM M") + (r.IsSpecial() ? "40 " : "50 ") +
                       r.strStatement.GetString());
    }
    std::vector<std::string> keyNames, dataNames;
    for (const char* part : {"DAI", "RAN", "KAI", "SETSU"})
        for (const char* kind : {"M", "S"}) {
            keyNames.push_back(std::string("M40") + kind + part);
            dataNames.push_back(std::string("M50") + kind + part);
        }
    size_t rows = 0;
    const double cold =
        Milliseconds([&] { rows = ReadRows(key, inKey, keyNames) + ReadRows(data, inData, dataNames); });
    for (auto _ : state) rows = ReadRows(key, inKey, keyNames) + ReadRows(data, inData, dataNames);
    state.counters["rows"] = (double)rows;
    state.counters["first_ms"] = cold;
    state.counters["statements"] = (double)(inKey.size() + inData.size());
}
BENCHMARK(BM_PrintDataFloor)->Name("BM_Floor/print_data_300")->Unit(benchmark::kMillisecond);

// The console's report, then each case's two figures side by side.
class CRatioReporter : public benchmark::ConsoleReporter {
public:
    // Each figure is the least of its repetitions: other work on the machine only adds.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred || r.run_type != Run::RT_Iteration) continue;
            const std::string name = r.run_name.function_name;
            const double factor = UnitFactor(r.time_unit) * 1e3;
            const Figure f = {r.GetAdjustedRealTime() * factor, r.GetAdjustedCPUTime() * factor};
            const size_t slash = name.find('/');
            if (slash == std::string::npos) continue;
            auto& figures = name.compare(0, slash, "BM_Fill") == 0 ? m_ours : m_floor;
            Figure& least = figures.emplace(name.substr(slash + 1), f).first->second;
            least.real = std::min(least.real, f.real);
            least.cpu = std::min(least.cpu, f.cpu);
        }
    }
    // Real and processor time: on a busy machine the second shows what the fill itself costs.
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-34s %9s %9s %6s %9s %9s %6s  %s\n", "page fill (ms)", "ours", "floor", "ratio",
                    "ours cpu", "floor cpu", "ratio", "bound");
        for (const Case& c : kCases) {
            const auto ours = m_ours.find(c.name), floor = m_floor.find(c.name);
            if (ours == m_ours.end() || floor == m_floor.end()) continue;
            const Figure& o = ours->second;
            const Figure& f = floor->second;
            std::printf("%-34s %9.3f %9.3f %6.2f %9.3f %9.3f %6.2f  %s\n", c.name, o.real, f.real,
                        o.real / f.real, o.cpu, f.cpu, o.cpu / f.cpu,
                        o.real <= kBoundMs ? "within 20 ms" : "OVER 20 ms");
        }
        const auto ours = m_ours.find("print_data_300"), floor = m_floor.find("print_data_300");
        if (ours != m_ours.end() && floor != m_floor.end())
            std::printf("%-34s %9.3f %9.3f %6.2f %9.3f %9.3f %6.2f  %s\n", "print data, 300 questions",
                        ours->second.real, floor->second.real, ours->second.real / floor->second.real,
                        ours->second.cpu, floor->second.cpu, ours->second.cpu / floor->second.cpu,
                        ours->second.real <= kPrintDataBoundMs ? "within 0.5 s" : "OVER 0.5 s");
    }

private:
    static double UnitFactor(benchmark::TimeUnit unit) {
        switch (unit) {
        case benchmark::kNanosecond:
            return 1e-9;
        case benchmark::kMicrosecond:
            return 1e-6;
        case benchmark::kMillisecond:
            return 1e-3;
        default:
            return 1.0;
        }
    }
    struct Figure {
        double real, cpu;
    };
    std::map<std::string, Figure> m_ours, m_floor;
};

} // namespace

int main(int argc, char** argv) {
    for (const Case& c : kCases) {
        benchmark::RegisterBenchmark((std::string("BM_Fill/") + c.name).c_str(), BM_Fill, &c)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("BM_Floor/") + c.name).c_str(), BM_Floor, &c)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    CSQLStatementProcessor::ReleaseInstance();
    CPathManager::ReleaseInstance();
    CMdbController::ReleaseInstance();
    return 0;
}
