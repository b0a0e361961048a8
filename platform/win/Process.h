// Starting another program from an argument vector, without a shell: nothing in an argument is
// ever read as a command, a redirection or a second word.
#pragma once
#include <string>
#include <vector>

// Starts the program (a path) with the arguments (argv[0] first) and returns at once: the
// caller does not wait for it, the child has its own session, standard input from /dev/null and
// no descriptor of ours beyond 0 to 2. FALSE with the reason when it could not be started (a
// missing or non-executable program among them).
bool StartDetachedProcess(const std::string& program, const std::vector<std::string>& args,
                          std::string* pError);

// The waiting form: starts the program the same way but keeps it as our child, with standard
// input from /dev/null and no descriptor of ours beyond 0 to 2. The child's id, or -1 with the
// reason when it could not be started.
int StartChildProcess(const std::string& program, const std::vector<std::string>& args, std::string* pError);

// A descriptor that becomes readable when the child ends (a pidfd), for an event loop to watch;
// -1 where the system has none. The caller closes it.
int OpenChildExitFd(int pid);

// How a child ended.
struct ChildExit {
    bool bExited = false; // it returned from main or called exit (not a signal)
    int nStatus = -1;     // its exit status when it exited
};

// Waits without a time limit until the child ends and reaps it.
ChildExit WaitChildProcess(int pid);
// Reaps the child when it has ended; FALSE while it runs.
bool PollChildProcess(int pid, ChildExit* pExit);
