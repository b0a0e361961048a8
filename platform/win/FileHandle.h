// Files opened through handles, as CreateFileA gives them. Only what the callers use: opening
// an existing file, or creating one, for reading or writing; a share mode of 0 asks for the
// file alone.
//
// Linux has no open that keeps others out. With share mode 0 and write access the file is
// opened without creating or truncating it, and then a non-blocking write lock is taken on it
// (an open-file-description lock, so another opening in this process counts as another user).
// The opening fails with ERROR_SHARING_VIOLATION when the lock is held elsewhere, when the file
// cannot be opened for writing, or when an office lock file ".~lock.<name>#" stands beside it
// (a document still open in an office program). The lock goes with CloseHandle.
#pragma once
#include "platform/win/WinTypes.h"

#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define FILE_SHARE_READ 0x00000001
#define FILE_SHARE_WRITE 0x00000002
#define FILE_SHARE_DELETE 0x00000004
#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5
#define FILE_ATTRIBUTE_NORMAL 0x00000080
#define INVALID_HANDLE_VALUE ((HANDLE)(intptr_t)-1)

#ifndef ERROR_SUCCESS
#define ERROR_SUCCESS 0L
#endif
#ifndef ERROR_FILE_NOT_FOUND
#define ERROR_FILE_NOT_FOUND 2L
#endif
#ifndef ERROR_ACCESS_DENIED
#define ERROR_ACCESS_DENIED 5L
#endif
#ifndef ERROR_INVALID_HANDLE
#define ERROR_INVALID_HANDLE 6L
#endif
#ifndef ERROR_INVALID_PARAMETER
#define ERROR_INVALID_PARAMETER 87L
#endif
#define ERROR_SHARING_VIOLATION 32L
#define ERROR_FILE_EXISTS 80L

struct SECURITY_ATTRIBUTES;

// The handle, or INVALID_HANDLE_VALUE with GetLastError set.
HANDLE CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                   SECURITY_ATTRIBUTES* lpSecurityAttributes, DWORD dwCreationDisposition,
                   DWORD dwFlagsAndAttributes, HANDLE hTemplateFile);
#define CreateFile CreateFileA
BOOL CloseHandle(HANDLE hObject);

// The error of the last call of this layer that failed on this thread.
DWORD GetLastError();
void SetLastError(DWORD dwErrCode);
