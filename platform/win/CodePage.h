// The ANSI code page of the system is cp932 (the Microsoft table, not strict Shift_JIS).
#pragma once
#include "platform/win/WinTypes.h"

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_THREAD_ACP 3
#define CP_932 932
#define CP_UTF8 65001
#define MB_PRECOMPOSED 0x00000001
#define MB_ERR_INVALID_CHARS 0x00000008
#define WC_NO_BEST_FIT_CHARS 0x00000400

// As on Windows: a length of -1 takes the text up to and including its NUL; an output size of
// 0 asks for the needed size; the result is the number of units written (0 on failure or when
// the output is too small). Unmappable characters become "?", or with MB_ERR_INVALID_CHARS
// fail the call.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR src, int srcBytes, LPWSTR dst, int dstUnits);
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR src, int srcUnits, LPSTR dst, int dstBytes,
                        LPCSTR defaultChar, BOOL* usedDefaultChar);

// True when the byte starts a two-byte character in cp932.
BOOL IsDBCSLeadByte(BYTE b);

// Length of a NUL-terminated UTF-16 text.
size_t WideLength(LPCWSTR s);
