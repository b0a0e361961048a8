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
