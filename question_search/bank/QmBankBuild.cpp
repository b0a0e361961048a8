// qm_bank_build: the demo question bank from its text sources.
//   qm_bank_build [--synthetic N] SOURCES TARGET
// SOURCES is resources/question_bank; TARGET the bank's folder. With --synthetic the bank holds
// N questions of the sources' shapes under fresh ids instead of the sources' own questions.
#include "question_search/bank/BankBuilder.h"

#include <QGuiApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: qm_bank_build [--synthetic N] SOURCES TARGET\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    int synthetic = 0;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--synthetic") == 0) {
            if (++i >= argc) return Usage();
            char* end = nullptr;
            const long n = std::strtol(argv[i], &end, 10);
            if (*end || n < 1 || n > 5000000) return Usage();
            synthetic = (int)n;
        } else {
            paths.push_back(argv[i]);
        }
    }
    if (paths.size() != 2) return Usage();
    // The pictures are drawn with Qt's fonts, which need a GUI application; no window opens.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    const auto start = std::chrono::steady_clock::now();
    try {
        CBankSource source;
        source.ReadFolder(paths[0]);
        const BankBuildSummary s = CBankBuilder::Build(source, paths[1], synthetic);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("qm_bank_build: %s: %d questions, %d rows, %d pictures in %.1f s\n", paths[1].c_str(),
                    s.questions, s.rows, s.pictures, seconds);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qm_bank_build: %s\n", e.what());
        return 1;
    }
    return 0;
}
