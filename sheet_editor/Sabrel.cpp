// The sheet editor Sabrel.
#include "platform/afxwin/Resources.h"
#include "platform/gdi/FontConfigLoad.h"
#include "sheet_editor/shell/TolvaApp.h"
#include "sheet_editor/shell/TolvaAppServices.h"
#include "storage/LoadHeap.h"
#include "storage/LoadPrefetch.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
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

// Once the main window has painted for the first time and the start-up has finished, an action
// runs: for timing a whole open from outside (QM_EXIT_AFTER_FIRST_PAINT set) the program ends as a
// session end ends it; for a picture of a run (QM_WINDOW_PICTURE naming a PNG file) the main
// window's picture is written there.
class CAfterFirstPaint : public QObject {
public:
    explicit CAfterFirstPaint(std::function<void()> action) : m_action(std::move(action)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || m_bDone) return false;
        CWnd* main = theApp.m_pMainWnd;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!main || !widget || widget->window() != main->GetWidget()) return false;
        // The rest of the window paints in the same pass; the action comes after it.
        m_bDone = true;
        QTimer::singleShot(0, this, &CAfterFirstPaint::Act);
        return false;
    }

private:
    // A start-up still under way finishes first.
    void Act() {
        if (theApp.IsStarting())
            QTimer::singleShot(10, this, &CAfterFirstPaint::Act);
        else
            m_action();
    }

    std::function<void()> m_action;
    bool m_bDone = false;
};

// Written beside the file and renamed into place, so that a reader never sees half a picture.
void SaveMainWindowPicture(const std::string& path) {
    CWnd* main = theApp.m_pMainWnd;
    if (!main) return;
    QApplication::processEvents();
    const std::string part = path + ".part.png";
    if (AfxSaveWindowImage(main, part.c_str())) std::rename(part.c_str(), path.c_str());
}

} // namespace

int main(int argc, char** argv) {
    PrepareLoadHeap();
    // A lone file argument is the file the start opens: its load begins beside the start.
    if (argc == 2 && argv[1][0] && argv[1][0] != '-') StartLoadPrefetch(argv[1]);
    QApplication qt(argc, argv);
    // The search library, loaded at start, brings its own resources into Qt's one tree.
    AfxSetResourceRoot(":/qm", "ulmarc");
    // fontconfig loads its configuration beside the reading of the resource scripts and the
    // splash's picture, and is done before the start-up sets the locale and the time zone and
    // asks for its first font.
    StartFontConfigLoad();
    tolvaapp::ReadSplashAhead();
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
    CAfterFirstPaint exitAfterPaint([] { theApp.EndSession(); });
    if (std::getenv("QM_EXIT_AFTER_FIRST_PAINT")) qt.installEventFilter(&exitAfterPaint);
    const char* picture = std::getenv("QM_WINDOW_PICTURE");
    const std::string picturePath = picture ? picture : "";
    CAfterFirstPaint savePicture([picturePath] { SaveMainWindowPicture(picturePath); });
    if (!picturePath.empty()) qt.installEventFilter(&savePicture);
    AwaitFontConfigLoad();
    const int code = AfxWinMain(argc, argv);
    DiscardLoadPrefetch(); // a start that stopped early leaves it running
    return code;
}
