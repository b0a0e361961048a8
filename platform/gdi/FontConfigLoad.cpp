#include "platform/gdi/FontConfigLoad.h"

#include <fontconfig/fontconfig.h>

#include <system_error>
#include <thread>

namespace {

// Joined at exit when nobody waited (a start that ended early), so the thread never outlives the
// program's statics.
struct Loader {
    std::thread thread;
    bool started = false;
    ~Loader() {
        if (thread.joinable()) thread.join();
    }
};

Loader& TheLoader() {
    static Loader loader;
    return loader;
}

} // namespace

void StartFontConfigLoad() {
    Loader& l = TheLoader();
    if (l.started) return;
    l.started = true;
    try {
        l.thread = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to be had: the first font use loads the configuration as it always did.
    }
}

void AwaitFontConfigLoad() {
    Loader& l = TheLoader();
    if (l.thread.joinable()) l.thread.join();
}
