// The figure editor Gorvan: the server of one embedded figure.
#include "figure_editor/app/GorvanApp.h"

CGorvanApp theApp;

int main(int argc, char** argv) {
    // A start by hand, with a path or for automation ends here: there is nothing to serve.
    if (!CGorvanApp::IsServerStart(argc, argv)) return 0;
    COleServerSession::PrepareDisplay();
    return AfxWinMain(argc, argv);
}
