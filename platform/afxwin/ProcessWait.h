// Waiting for a child program inside a window program: the wait has no time limit, but the
// windows stay alive. While the child runs, every window of the application is disabled and
// shows the wait cursor, and a local event loop that takes no user input repaints them; it ends
// when the child exits. Without a Qt application the wait simply blocks.
#pragma once
#include "platform/win/Process.h"

// The child (from StartChildProcess) is reaped before this returns.
ChildExit AfxWaitForChildProcess(int pid);
