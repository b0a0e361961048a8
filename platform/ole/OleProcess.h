// A server program started for one object: the program runs with the embedding switch and the
// far end of a socket pair as its descriptor 3. Private to the layer.
#pragma once
#include <sys/types.h>

#include <string>

namespace ole {

constexpr int kServerSocketFd = 3;

class ServerProcess {
public:
    ServerProcess() = default;
    ~ServerProcess(); // ends a process that still runs
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // The container's end of the socket pair, or -1 with the reason.
    int Start(const std::string& program, std::string& error);
    bool Running();
    // Waits up to ms for the process to end by itself.
    bool WaitExit(int ms);
    // SIGKILL, then reaps it.
    void Kill();
    // "exit code 3", "signal 11", or "" while it runs.
    std::string ExitDescription() const;
    pid_t Pid() const { return m_pid; }

private:
    bool Reap(bool wait);
    pid_t m_pid = -1;
    int m_status = 0;
    bool m_reaped = true;
};

} // namespace ole
