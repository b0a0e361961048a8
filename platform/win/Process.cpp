// posix_spawn reports a program that cannot be executed from the call itself, so a failed start
// is known at once; the children that ended are reaped at the next start, never waited for.
#include "platform/win/Process.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Children started earlier that have ended leave no entry behind.
void ReapEndedChildren(std::vector<pid_t>& children) {
    for (auto it = children.begin(); it != children.end();) {
        int status = 0;
        const pid_t r = ::waitpid(*it, &status, WNOHANG);
        it = r == 0 ? it + 1 : children.erase(it);
    }
}

std::vector<pid_t>& StartedChildren() {
    static std::vector<pid_t> children;
    return children;
}

} // namespace

namespace {

// posix_spawn with the file actions both forms share; the child's id, or -1 with the reason.
pid_t Spawn(const std::string& program, const std::vector<std::string>& args, bool bOwnSession,
            std::string* pError) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    if (argv.empty()) argv.push_back(const_cast<char*>(program.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&fa, 3);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    if (bOwnSession) posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, program.c_str(), &fa, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) {
        if (pError) *pError = "\"" + program + "\" could not be started: " + std::strerror(rc);
        return -1;
    }
    return pid;
}

ChildExit ExitOf(int status) {
    ChildExit e;
    e.bExited = WIFEXITED(status);
    e.nStatus = e.bExited ? WEXITSTATUS(status) : -1;
    return e;
}

} // namespace

bool StartDetachedProcess(const std::string& program, const std::vector<std::string>& args,
                          std::string* pError) {
    ReapEndedChildren(StartedChildren());
    const pid_t pid = Spawn(program, args, true, pError);
    if (pid < 0) return false;
    StartedChildren().push_back(pid);
    return true;
}

int StartChildProcess(const std::string& program, const std::vector<std::string>& args, std::string* pError) {
    return Spawn(program, args, false, pError);
}

int OpenChildExitFd(int pid) {
#ifdef SYS_pidfd_open
    const long fd = ::syscall(SYS_pidfd_open, (pid_t)pid, 0);
    if (fd >= 0) ::fcntl((int)fd, F_SETFD, FD_CLOEXEC);
    return (int)fd;
#else
    (void)pid;
    return -1;
#endif
}

ChildExit WaitChildProcess(int pid) {
    int status = 0;
    pid_t r;
    do {
        r = ::waitpid(pid, &status, 0);
    } while (r < 0 && errno == EINTR);
    return r == pid ? ExitOf(status) : ChildExit{};
}

bool PollChildProcess(int pid, ChildExit* pExit) {
    int status = 0;
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == 0) return false;
    if (pExit) *pExit = r == pid ? ExitOf(status) : ChildExit{};
    return true;
}
