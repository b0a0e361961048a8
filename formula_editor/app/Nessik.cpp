// The formula editor Nessik: the server of one embedded formula.
#include "formula_editor/app/NessikApp.h"

CNessikApp theApp;

int main(int argc, char** argv) {
    // A start by hand, with a path or for automation ends here: there is nothing to serve.
    if (!CNessikApp::IsServerStart(argc, argv)) return 0;
    COleServerSession::PrepareDisplay();
    return AfxWinMain(argc, argv);
}
