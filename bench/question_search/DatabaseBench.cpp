// The cost of a database's key: a first open derives it (SQLCipher's key rounds), a reopen of a
// file that a living connection keeps pooled does not. The search reopens its data connection at
// every query, so the second figure is what a query pays.
#include "platform/db/Ado.h"
#include "tests/platform/db/DbTestUtil.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

const char kKey[] = "bench-key";

// A keyed database with one small table, in a folder of this run's own.
const std::string& Sample() {
    static std::string path;
    if (path.empty()) {
        const auto dir = std::filesystem::temp_directory_path() / ("qm_dbbench_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        path = (dir / "UlmarcDAT.mdb").string();
        static const std::string folder = dir.string();
        std::atexit([] { std::filesystem::remove_all(folder); });
        if (!dbtest::WriteDatabase(path, kKey,
                                   "CREATE TABLE M50 (M50MKEY INTEGER, M50TEXT TEXT);"
                                   "INSERT INTO M50 VALUES (1, 'a'); INSERT INTO M50 VALUES (2, 'b');"))
            path.clear();
    }
    return path;
}

std::string Connect() {
    return std::string("Provider=Microsoft.Jet.OLEDB.4.0;Jet OLEDB:Database Password=") + kKey +
           ";Data Source=" + Sample() + ";";
}

void Query(_ConnectionPtr& c) {
    c->Open(Connect().c_str(), "", "", adConnectUnspecified);
    benchmark::DoNotOptimize(c->Execute("SELECT * FROM M50 WHERE M50MKEY=2", nullptr, adCmdUnspecified));
    c->Close();
}

// No connection lives between the queries: each one derives the key again.
void BM_QueryWithColdKey(benchmark::State& state) {
    if (Sample().empty()) return state.SkipWithError("the sample could not be written");
    for (auto _ : state) {
        _ConnectionPtr c;
        c.CreateInstance("ADODB.Connection");
        Query(c);
    }
}
BENCHMARK(BM_QueryWithColdKey)->Unit(benchmark::kMillisecond);

// The key database's connection lives on, as in a search run: the data file stays pooled.
void BM_QueryWithPooledKey(benchmark::State& state) {
    if (Sample().empty()) return state.SkipWithError("the sample could not be written");
    _ConnectionPtr keeper, c;
    keeper.CreateInstance("ADODB.Connection");
    c.CreateInstance("ADODB.Connection");
    Query(c);
    for (auto _ : state) Query(c);
}
BENCHMARK(BM_QueryWithPooledKey)->Unit(benchmark::kMillisecond);

} // namespace
