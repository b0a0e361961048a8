// The formula editor Nessik: the server of one embedded formula.
#include "formula_editor/app/NessikApp.h"

#include <cstdlib>

CNessikApp theApp;

int main(int argc, char** argv) {
    // A start by hand, with a path or for automation ends here: there is nothing to serve.
    if (!CNessikApp::IsServerStart(argc, argv)) return 0;
    // A batch export runs without a desktop and still wants its formulas drawn.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return AfxWinMain(argc, argv);
}
