// The sheet editor Sabrel.
#include "sheet_editor/shell/TolvaApp.h"

CTolvaApp theApp;

int main(int argc, char** argv) {
    return AfxWinMain(argc, argv);
}
