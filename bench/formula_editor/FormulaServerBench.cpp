// The program nessik as a container meets it: started to its greeting, and a one-line formula
// loaded to the state it answers with.
#include "model/draw/GdiResourceSet.h"
#include "platform/ole/OleChannel.h"
#include "platform/ole/OleProcess.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <string>

namespace {

using namespace ole;

const char kOneLine[] =
    "<?xml version='1.0' encoding='Shift-JIS'?><fo:root "
    "xmlns:fo='http://www.w3.org/1999/XSL/Format' version='1.0'><fo:block-container>"
    "<fo:block><fo:instream-foreign-object><math><mi>x</mi><mo>=</mo><mfrac><mn>1</mn>"
    "<mn>2</mn></mfrac></math></fo:instream-foreign-object></fo:block></fo:block-container>"
    "</fo:root>";

// One conversation with a server process: Start launches it and takes its greeting, Ask may then
// run any number of times, and Close ends both the channel and the process.
struct Server {
    ServerProcess process;
    Channel channel;
    uint32_t seq = 0;
    bool Start(benchmark::State& state) {
        std::string error;
        const int fd = process.Start(QM_NESSIK, error);
        if (fd < 0) {
            state.SkipWithError(error.c_str());
            return false;
        }
        channel.Open(fd, IsAnswer);
        Message m;
        if (channel.Receive(m, 15000) != Channel::Got || m.kind != kHello) {
            state.SkipWithError("no greeting");
            return false;
        }
        return true;
    }
    // Sends one request and takes the next message as its reply: a message of any other kind makes
    // this false rather than being skipped. The counter rises before the send, so the first
    // request carries 1.
    bool Ask(uint32_t kind, const std::vector<BYTE>& payload, uint32_t answer) {
        Message m;
        return channel.Send(kind, ++seq, payload, 15000) == Channel::Got &&
               channel.Receive(m, 15000) == Channel::Got && m.kind == answer;
    }
    // The result of Ask is ignored, so the channel is closed and the process ended even when the
    // server does not answer; one that outlasts the wait is killed.
    void Close() {
        std::vector<BYTE> option;
        PutU32(option, 1);
        Ask(kClose, option, kClosed);
        channel.Close();
        if (!process.WaitExit(5000)) process.Kill();
    }
};

void BM_StartToGreeting(benchmark::State& state) {
    for (auto _ : state) {
        Server s;
        if (!s.Start(state)) return;
        state.PauseTiming();
        s.Close();
        state.ResumeTiming();
    }
}

void BM_OneLineLoadToChanged(benchmark::State& state) {
    Server s;
    if (!s.Start(state)) return;
    // The array's size counts the terminating zero, which the minus 1 keeps out of the payload.
    const std::vector<BYTE> data(kOneLine, kOneLine + sizeof kOneLine - 1);
    for (auto _ : state)
        if (!s.Ask(kLoad, data, kChanged)) {
            state.SkipWithError("the load was not answered with a state");
            break;
        }
    s.Close();
}

} // namespace

// Wall time is what counts here: the work is done in the other process, and this one's CPU time
// would leave it out.
BENCHMARK(BM_StartToGreeting)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OneLineLoadToChanged)->Unit(benchmark::kMillisecond)->UseRealTime();
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Qt gets its own arguments, so the benchmark's switches reach Initialize untouched.
    // QApplication holds qtArgc by reference, so it must outlive app.
    int qtArgc = 1;
    char arg0[] = "bench_formula_editor";
    char* qtArgv[] = {arg0, nullptr};
    QApplication app(qtArgc, qtArgv);
    CreateGdiResources();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
