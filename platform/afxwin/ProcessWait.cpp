/*
 * Polls the child once, then runs a nested event loop with the windows disabled until the child's
 * exit descriptor becomes readable or, without a descriptor, a 50 ms timer poll succeeds. The
 * status comes from whichever call saw the end: a poll fills exit, while a descriptor wake-up
 * leaves it to WaitChildProcess.
 */
#include "platform/afxwin/ProcessWait.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <unistd.h>
#include <vector>

namespace {

// Disables the application's enabled windows for its lifetime, as a modal window would.
class CWindowsDisabled {
public:
    CWindowsDisabled() {
        // Windows already disabled are not recorded, so the destructor does not enable a window
        // that was disabled before the wait.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->isEnabled()) {
                w->setEnabled(false);
                m_windows.emplace_back(w);
            }
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~CWindowsDisabled() {
        QApplication::restoreOverrideCursor();
        // A window deleted during the wait leaves a null QPointer here and is skipped.
        for (const QPointer<QWidget>& w : m_windows)
            if (w) w->setEnabled(true);
    }
    CWindowsDisabled(const CWindowsDisabled&) = delete;
    CWindowsDisabled& operator=(const CWindowsDisabled&) = delete;

private:
    std::vector<QPointer<QWidget>> m_windows;
};

// A system without pidfds: the loop looks at the child now and then.
constexpr int kPollMilliseconds = 50;

} // namespace

ChildExit AfxWaitForChildProcess(int pid) {
    if (pid <= 0) return ChildExit{};
    // Without a QApplication there are no widgets to keep painted, so the call blocks.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return WaitChildProcess(pid);
    ChildExit exit;
    if (PollChildProcess(pid, &exit)) return exit;

    CWindowsDisabled disabled;
    QEventLoop loop;
    const int fd = OpenChildExitFd(pid);
    QSocketNotifier* notifier = nullptr;
    QTimer timer;
    if (fd >= 0) {
        notifier = new QSocketNotifier(fd, QSocketNotifier::Read, &loop);
        QObject::connect(notifier, &QSocketNotifier::activated, &loop, [&] {
            notifier->setEnabled(false);
            loop.quit();
        });
    } else {
        QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
            if (PollChildProcess(pid, &exit)) loop.quit();
        });
        timer.start(kPollMilliseconds);
    }
    // The child may have ended between the first look and the notifier.
    bool bEnded = PollChildProcess(pid, &exit);
    if (!bEnded) loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The notifier must go before its descriptor is closed, since it still watches that number.
    delete notifier;
    if (fd >= 0) ::close(fd);
    if (!bEnded && fd >= 0) return WaitChildProcess(pid);
    return exit;
}
