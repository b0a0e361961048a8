// The sheet editor Sabrel.
#include "platform/afxwin/Resources.h"
#include "sheet_editor/shell/TolvaApp.h"

#include <QApplication>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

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

// Every box and dialog on screen closes as a close from outside closes it; a box that such a
// close would not end (one without a cancel answer) is cancelled all the same.
void CloseModalWindows() {
    QList<QPointer<QWidget>> open;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isModal()) open.append(w);
    for (const QPointer<QWidget>& w : open) {
        if (!w) continue;
        w->close();
        if (auto* dialog = qobject_cast<QDialog*>(w.data()); dialog && dialog->isVisible()) dialog->reject();
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    // The search library, loaded at start, brings its own resources into Qt's one tree.
    AfxSetResourceRoot(":/qm", "ulmarc");
    // Ending the session (SIGTERM) ends the program whatever is on screen: the boxes and
    // dialogs close, a start-up stops, and the main window closes as its close box does (the
    // sheet is offered for saving and the settings are written).
    std::unique_ptr<QSocketNotifier> term;
    // A start-up may put up one box after another: each closes as it comes, until the start-up
    // has stopped or finished.
    QTimer closer;
    closer.setInterval(50);
    QObject::connect(&closer, &QTimer::timeout, [&closer] {
        if (!theApp.IsStarting()) {
            closer.stop();
            return;
        }
        CloseModalWindows();
    });
    if (::pipe2(g_termPipe, O_CLOEXEC | O_NONBLOCK) == 0) {
        term.reset(new QSocketNotifier(g_termPipe[0], QSocketNotifier::Read));
        QObject::connect(term.get(), &QSocketNotifier::activated, [&closer] {
            char c;
            while (::read(g_termPipe[0], &c, 1) > 0) {
            }
            CloseModalWindows();
            theApp.EndSession();
            if (theApp.IsStarting()) closer.start();
        });
        std::signal(SIGTERM, OnTerminate);
    }
    return AfxWinMain(argc, argv);
}
