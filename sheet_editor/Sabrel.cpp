// The sheet editor Sabrel.
#include "platform/afxwin/Resources.h"
#include "sheet_editor/shell/TolvaApp.h"

#include <QApplication>
#include <QSocketNotifier>

#include <csignal>
#include <memory>
#include <fcntl.h>
#include <unistd.h>

CTolvaApp theApp;

namespace {

int g_termPipe[2] = {-1, -1};

void OnTerminate(int) {
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_termPipe[1], &c, 1);
}

} // namespace

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    // The search library, loaded at start, brings its own resources into Qt's one tree.
    AfxSetResourceRoot(":/qm", "ulmarc");
    // Ending the session (SIGTERM) closes the main window as its close box does: the sheet is
    // offered for saving and the settings are written.
    std::unique_ptr<QSocketNotifier> term;
    if (::pipe2(g_termPipe, O_CLOEXEC | O_NONBLOCK) == 0) {
        term.reset(new QSocketNotifier(g_termPipe[0], QSocketNotifier::Read));
        QObject::connect(term.get(), &QSocketNotifier::activated, [] {
            char c;
            while (::read(g_termPipe[0], &c, 1) > 0) {
            }
            if (CWnd* pMain = AfxGetMainWnd()) pMain->PostMessage(WM_CLOSE);
        });
        std::signal(SIGTERM, OnTerminate);
    }
    return AfxWinMain(argc, argv);
}
