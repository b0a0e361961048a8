/*
 * Hands each trace text to one replaceable sink shared by the process, or else to standard error
 * when the environment asks.
 */
#include "platform/win/DebugOutput.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Built on first use, whatever the order of static initialisation.
std::function<void(const char*)>& Sink() {
    static std::function<void(const char*)> sink;
    return sink;
}

} // namespace

void OutputDebugStringA(LPCSTR lpOutputString) {
    if (!lpOutputString) return;
    if (Sink()) {
        Sink()(lpOutputString);
        return;
    }
    if (std::getenv("QM_DEBUG_OUTPUT")) std::fputs(lpOutputString, stderr);
}

void SetDebugOutputSink(std::function<void(const char*)> sink) {
    Sink() = std::move(sink);
}
