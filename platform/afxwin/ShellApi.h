// The shell's "open" verb on a file or URL, through the UI services: the program's services ask
// the desktop's opener, the tests' ones record the target and start nothing.
#pragma once
#include "platform/afxwin/WinUser.h"

// More than 32 on success, SE_ERR_NOASSOC when nothing opened the target. Only the verb "open"
// (or none) is known; parameters and folder are not used by the desktop's opener.
HINSTANCE ShellExecuteA(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters, LPCSTR lpDirectory,
                        int nShowCmd);
#define ShellExecute ShellExecuteA

#define SE_ERR_NOASSOC 31
