// Opening as a person opens a print file, beside the least an open needs: the whole sabrel
// process (start, load, layout, first paint offscreen, exit) against xsltproc applying the file's
// own stylesheet to its data half, on the sample sheets of 1, 10 and 50 pages, nine runs paired;
// the process start alone; the first and a later load of one file in a fresh process; and files
// past their bounds (a cabinet whose entry expands to 1 GiB, a print file of 300 MB).
#include "bench/view/OpenBench.h"

#include "bench/support/BenchRun.h"
#include "bench/support/XsltFloor.h"
#include "model/sheet/EditPrint.h"
#include "platform/afxwin/UiServices.h"
#include "sheet_editor/document/TolvaDoc.h"
#include "storage/LoadHeap.h"
#include "storage/PrintStorage.h"
#include "storage/cabinet/Cabinet.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace {

const int kPairedRuns = 9;
const double kProcessTimeout = 120; // seconds

bool g_scratchMade = false;

std::string Scratch() {
    static const std::string folder = benchsupport::ScratchFolder("qm_bench_open_");
    g_scratchMade = true;
    return folder;
}

// What one child process took: wall time, peak resident memory and minor page faults.
struct Run {
    double ms = 0;
    double peakMb = 0;
    long faults = 0;
    int status = -1;
};

// Runs the program to its end with the extra environment; a run past the timeout is killed.
// The program runs under time(1): a child keeps the peak memory of the process it was forked
// from, and this one's is large; time's own child starts afresh.
Run RunProcess(const std::vector<std::string>& command, const std::vector<std::string>& extraEnv,
               const std::string& out = "/dev/null") {
    const std::string stats = Scratch() + "time.txt";
    std::vector<std::string> args{QM_TIME_PATH, "-f", "%M %R", "-o", stats};
    args.insert(args.end(), command.begin(), command.end());
    std::vector<std::string> env(extraEnv);
    for (char** e = environ; *e; ++e) env.push_back(*e);
    std::vector<char*> argv, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    Run run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return run;
    int status = 0;
    rusage usage{};
    while (true) {
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid) break;
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >
            kProcessTimeout) {
            kill(pid, SIGKILL);
            wait4(pid, &status, 0, &usage);
            return run;
        }
        usleep(200);
    }
    run.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    FILE* f = std::fopen(stats.c_str(), "r");
    long peakKb = 0;
    if (!f || std::fscanf(f, "%ld %ld", &peakKb, &run.faults) != 2) status = -1;
    if (f) std::fclose(f);
    run.peakMb = (double)peakKb / 1024.0;
    run.status = status;
    return run;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The medians of two series as counters, and their ratio where it is named.
void Medians(benchmark::State& state, const char* a, const std::vector<double>& as, const char* b,
             const std::vector<double>& bs, const char* ratio) {
    state.counters[a] = Median(as);
    state.counters[b] = Median(bs);
    if (ratio) state.counters[ratio] = Median(as) / Median(bs);
}

// The environment of every sabrel run: offscreen, the program's folders in the scratch folder
// (kept from run to run, as a user's are), and the end after the first paint.
std::vector<std::string> SabrelEnvironment() {
    const std::string home = Scratch() + "user/";
    for (const char* d : {"config", "data", "cache"}) std::filesystem::create_directories(home + d);
    return {"QT_QPA_PLATFORM=offscreen", "QM_EXIT_AFTER_FIRST_PAINT=1", "XDG_CONFIG_HOME=" + home + "config",
            "XDG_DATA_HOME=" + home + "data", "XDG_CACHE_HOME=" + home + "cache"};
}

// The sample print file of that many pages and its two halves for xsltproc.
struct Sample {
    std::string file, data, style;
};

const Sample& SampleOf(int pages) {
    static std::map<int, Sample> samples;
    Sample& s = samples[pages];
    if (s.file.empty()) {
        s.file = benchsupport::SampleFile(Scratch(), pages);
        s.data = Scratch() + "data" + std::to_string(pages) + ".xml";
        s.style = Scratch() + "style" + std::to_string(pages) + ".xsl";
        benchsupport::SplitPrintFile(s.file, s.data, s.style);
    }
    return s;
}

// The least document and stylesheet, for the process start alone.
const Sample& EmptySample() {
    static Sample s;
    if (s.file.empty()) {
        s.file = s.data = Scratch() + "empty.xml";
        s.style = Scratch() + "empty.xsl";
        FILE* f = std::fopen(s.data.c_str(), "w");
        std::fputs("<print/>\n", f);
        std::fclose(f);
        f = std::fopen(s.style.c_str(), "w");
        std::fputs("<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
                   "<xsl:template match='/'><r/></xsl:template></xsl:stylesheet>\n",
                   f);
        std::fclose(f);
    }
    return s;
}

// Paired runs of sabrel on the file (none: a new sheet) and xsltproc on the sample's halves,
// the medians and their ratios as counters.
void RunPaired(benchmark::State& state, const std::string& file, const Sample& floor) {
    if (access(QM_SABREL_PATH, X_OK) != 0 || access(QM_XSLTPROC_PATH, X_OK) != 0 ||
        access(QM_TIME_PATH, X_OK) != 0) {
        state.SkipWithError("sabrel, xsltproc or time is missing (scripts/install-deps)");
        return;
    }
    std::vector<std::string> sabrel{QM_SABREL_PATH};
    if (!file.empty()) sabrel.push_back(file);
    const std::vector<std::string> xsltproc{QM_XSLTPROC_PATH, "-o", "/dev/null", floor.style, floor.data};
    const std::vector<std::string> env = SabrelEnvironment();
    RunProcess(sabrel, env); // the first run of all writes the program's settings
    std::vector<double> ours, theirs, oursMb, theirsMb, oursFaults, theirsFaults;
    for (auto _ : state) {
        const Run a = RunProcess(sabrel, env);
        const Run b = RunProcess(xsltproc, {});
        if (a.status != 0 || b.status != 0) {
            state.SkipWithError("a run failed");
            return;
        }
        state.SetIterationTime(a.ms / 1000.0);
        ours.push_back(a.ms), theirs.push_back(b.ms);
        oursMb.push_back(a.peakMb), theirsMb.push_back(b.peakMb);
        oursFaults.push_back((double)a.faults), theirsFaults.push_back((double)b.faults);
    }
    Medians(state, "sabrel_ms", ours, "xsltproc_ms", theirs, "ratio");
    Medians(state, "sabrel_peak_mb", oursMb, "xsltproc_peak_mb", theirsMb, "peak_ratio");
    Medians(state, "sabrel_faults", oursFaults, "xsltproc_faults", theirsFaults, nullptr);
}

void BM_OpenBesideXsltproc(benchmark::State& state) {
    const Sample& s = SampleOf((int)state.range(0));
    RunPaired(state, s.file, s);
    state.counters["pages"] = (double)state.range(0);
}

// The process start: sabrel with a new sheet, xsltproc on a one-element document.
void BM_StartBesideXsltproc(benchmark::State& state) {
    RunPaired(state, std::string(), EmptySample());
}

// A fresh process of this program loads the file twice (see RunChildMode); the first and the
// later load with their page faults, medians of the runs.
void BM_FirstAndLaterLoad(benchmark::State& state) {
    const Sample& s = SampleOf((int)state.range(0));
    const std::string out = Scratch() + "loads.txt";
    std::vector<double> first, later, firstFaults, laterFaults;
    for (auto _ : state) {
        const Run r = RunProcess({benchview::SelfPath(), s.file}, {"QM_BENCH_CHILD=load-twice"}, out);
        FILE* f = std::fopen(out.c_str(), "r");
        double a = 0, b = 0, fa = 0, fb = 0;
        const bool read = f && std::fscanf(f, "%lf %lf %lf %lf", &a, &b, &fa, &fb) == 4;
        if (f) std::fclose(f);
        if (r.status != 0 || !read) {
            state.SkipWithError("the loading process failed");
            return;
        }
        state.SetIterationTime(a / 1000.0);
        first.push_back(a), later.push_back(b), firstFaults.push_back(fa), laterFaults.push_back(fb);
    }
    state.counters["pages"] = (double)state.range(0);
    Medians(state, "first_ms", first, "later_ms", later, "first_to_later");
    Medians(state, "first_faults", firstFaults, "later_faults", laterFaults, nullptr);
}

// Files past their bounds, each opened by the document in a fresh process of this program: the
// time to the refusal and the process's peak memory.
// 0: a cabinet of about 1 MB whose one entry expands to 1 GiB; 1: a print file of 300 MB.
void BM_RefuseOversized(benchmark::State& state) {
    static std::map<int, std::string> files;
    std::string& path = files[(int)state.range(0)];
    if (path.empty()) {
        const std::string folder = Scratch() + "oversized/";
        std::filesystem::create_directories(folder);
        const std::string entry = folder + "bomb.qmp";
        // A sparse file reads as zeros: the entry expands to that much.
        FILE* f = std::fopen(entry.c_str(), "w");
        const std::string head = "<?xml version=\"1.0\"?>\n<print>";
        std::fwrite(head.data(), 1, head.size(), f);
        std::fclose(f);
        const off_t size = state.range(0) == 0 ? ((off_t)1 << 30) : ((off_t)300 << 20);
        if (truncate(entry.c_str(), size) != 0) {
            state.SkipWithError("no room for the file");
            return;
        }
        if (state.range(0) == 0) {
            const CString paths[] = {CString(entry.c_str())};
            if (!MakeCabinet(1, paths, folder.c_str(), "bomb.qmd")) {
                state.SkipWithError("the cabinet was not made");
                return;
            }
            std::remove(entry.c_str());
            path = folder + "bomb.qmd";
        } else {
            path = entry;
        }
    }
    const std::string out = Scratch() + "refused.txt";
    std::vector<double> ms, mb;
    for (auto _ : state) {
        const Run r = RunProcess({benchview::SelfPath(), path}, {"QM_BENCH_CHILD=open-once"}, out);
        FILE* f = std::fopen(out.c_str(), "r");
        double took = 0;
        int opened = -1;
        const bool read = f && std::fscanf(f, "%lf %d", &took, &opened) == 2;
        if (f) std::fclose(f);
        if (r.status != 0 || !read || opened != 0) {
            state.SkipWithError("the file was not refused");
            return;
        }
        state.SetIterationTime(took / 1000.0);
        ms.push_back(took), mb.push_back(r.peakMb);
    }
    state.counters["file_mb"] = (double)std::filesystem::file_size(path) / (1 << 20);
    state.counters["refused_ms"] = Median(ms);
    state.counters["process_peak_mb"] = Median(mb);
}

// As the program starts: the heap first, then Qt, the UI services and the drawing resources.
void SetUpChild() {
    PrepareLoadHeap();
    static int argc = 1;
    static char name[] = "bench_view";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    new QApplication(argc, argv);
    static CConsoleUiServices quiet;
    AfxSetUiServices(&quiet);
    CreateGdiResources();
}

double Ms(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

long MinorFaults() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

} // namespace

namespace benchview {

std::string SelfPath() {
    std::error_code ignored;
    return std::filesystem::read_symlink("/proc/self/exe", ignored).string();
}

void RemoveScratch() {
    if (!g_scratchMade) return;
    std::error_code ignored;
    std::filesystem::remove_all(Scratch(), ignored);
}

bool RunChildMode(int argc, char** argv, int* pCode) {
    const char* mode = std::getenv("QM_BENCH_CHILD");
    if (!mode) return false;
    *pCode = 1;
    if (argc < 2) return true;
    SetUpChild();
    const std::string mine(mode);
    if (mine == "load-twice") {
        double ms[2];
        long faults[2];
        for (int i = 0; i < 2; ++i) {
            const long before = MinorFaults();
            const auto start = std::chrono::steady_clock::now();
            CPrintStorage storage;
            std::unique_ptr<CEditPrint> sheet(new CEditPrint);
            if (!storage.LoadXml(sheet.get(), argv[1])) return true;
            ms[i] = Ms(start);
            faults[i] = MinorFaults() - before;
        }
        std::printf("%.3f %.3f %ld %ld\n", ms[0], ms[1], faults[0], faults[1]);
    } else if (mine == "write-samples") {
        // The sample sheets and their halves into the folder argv[1], for a profiler to open.
        const std::string folder = std::string(argv[1]) + "/";
        for (int pages : {1, 10, 50}) {
            const std::string file = benchsupport::SampleFile(folder, pages);
            const std::string n = std::to_string(pages);
            if (!benchsupport::SplitPrintFile(file, folder + "data" + n + ".xml", folder + "style" + n + ".xsl"))
                return true;
            std::printf("%s\n", file.c_str());
        }
    } else if (mine == "load-save") {
        // What a load makes, written back as a print file to argv[2]: two builds compared byte
        // for byte.
        if (argc < 3) return true;
        CPrintStorage storage;
        std::unique_ptr<CEditPrint> sheet(new CEditPrint);
        if (!storage.LoadXml(sheet.get(), argv[1]) || !storage.SaveXml(sheet.get(), argv[2])) return true;
    } else if (mine == "open-once") {
        CTolvaDoc doc;
        doc.m_bAutoDelete = FALSE;
        const auto start = std::chrono::steady_clock::now();
        const BOOL opened = doc.OnOpenDocument(argv[1]);
        std::printf("%.3f %d\n", Ms(start), opened ? 1 : 0);
    } else {
        return true;
    }
    std::fflush(stdout);
    // Qt's globals go with the process; nothing here needs tearing down.
    _exit(0);
}

} // namespace benchview

BENCHMARK(BM_StartBesideXsltproc)->Iterations(kPairedRuns)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenBesideXsltproc)
    ->Arg(1)
    ->Arg(10)
    ->Arg(50)
    ->Iterations(kPairedRuns)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstAndLaterLoad)
    ->Arg(1)
    ->Arg(10)
    ->Arg(50)
    ->Iterations(kPairedRuns)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefuseOversized)->Arg(0)->Arg(1)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
