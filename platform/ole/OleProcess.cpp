// posix_spawn rather than QProcess: no event loop or application object is needed, the child gets
// exactly descriptors 0 to 3 (nothing of the container, not even another server's socket, leaks
// into it, so its end of stream is seen the moment it dies), and reaping and killing stay ours.
#include "platform/ole/OleProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

extern char** environ;

namespace ole {

ServerProcess::~ServerProcess() {
    Kill();
}

// An earlier child is killed and reaped first, since m_pid can track just one. Failures after the
// socket pair exists close both ends, so the caller owns a descriptor only when the result is not
// -1.
int ServerProcess::Start(const std::string& program, std::string& error) {
    Kill();
    if (program.empty() || program[0] != '/') {
        error = "the server path \"" + program + "\" is not absolute";
        return -1;
    }
    struct stat st {};
    if (::stat(program.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || ::access(program.c_str(), X_OK) != 0) {
        error = "\"" + program + "\" is not an executable program";
        return -1;
    }
    int sv[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) {
        error = std::string("no socket pair: ") + std::strerror(errno);
        return -1;
    }
    // dup2 onto the same number would keep the close-on-exec flag.
    if (sv[1] == kServerSocketFd) {
        // A failed duplication leaves sv[1] at -1; the spawn is then skipped and reported as
        // EMFILE.
        const int moved = ::fcntl(sv[1], F_DUPFD_CLOEXEC, kServerSocketFd + 1);
        ::close(sv[1]);
        sv[1] = moved;
    }
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&fa, sv[1], kServerSocketFd);
    posix_spawn_file_actions_addclosefrom_np(&fa, kServerSocketFd + 1);
    const std::string fdText = std::to_string(kServerSocketFd);
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("-Embedding"),
                    const_cast<char*>("-OleSocket"), const_cast<char*>(fdText.c_str()), nullptr};
    pid_t pid = -1;
    const int rc = sv[1] < 0 ? EMFILE : ::posix_spawn(&pid, program.c_str(), &fa, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&fa);
    // The parent must drop its copy of the server's end, or the container's end would not see end
    // of stream when the child dies.
    if (sv[1] >= 0) ::close(sv[1]);
    if (rc != 0) {
        ::close(sv[0]);
        error = "\"" + program + "\" could not be started: " + std::strerror(rc);
        return -1;
    }
    m_pid = pid;
    m_reaped = false;
    m_status = 0;
    return sv[0];
}

// True means there is no child left to wait for. Under WNOHANG waitpid gives 0 while the child
// runs. A failure other than EINTR counts as gone with status 0, so WaitExit and Kill do not hang
// on a child that cannot be waited for.
bool ServerProcess::Reap(bool wait) {
    if (m_reaped) return true;
    int status = 0;
    pid_t r;
    do r = ::waitpid(m_pid, &status, wait ? 0 : WNOHANG);
    while (r < 0 && errno == EINTR);
    if (r == 0) return false;
    m_status = r == m_pid ? status : 0;
    m_reaped = true;
    return true;
}

bool ServerProcess::Running() {
    return !Reap(false);
}

// Polls every 2 ms and tests the child before the clock, so ms = 0 still makes one check and reaps
// a child that has already ended.
bool ServerProcess::WaitExit(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!Reap(false)) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void ServerProcess::Kill() {
    if (m_reaped) return;
    // Until it is reaped, even a dead child keeps its pid, so the signal cannot hit an unrelated
    // process that was given the same number.
    if (!Reap(false)) {
        ::kill(m_pid, SIGKILL);
        Reap(true);
    }
}

std::string ServerProcess::ExitDescription() const {
    // m_reaped is also true before the first start; the pid of -1 tells that case apart.
    if (!m_reaped || m_pid < 0) return std::string();
    if (WIFEXITED(m_status)) return "exit code " + std::to_string(WEXITSTATUS(m_status));
    if (WIFSIGNALED(m_status)) return "signal " + std::to_string(WTERMSIG(m_status));
    return "status " + std::to_string(m_status);
}

} // namespace ole
