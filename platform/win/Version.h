// The operating-system version record and the system message texts.
#pragma once
#include "platform/win/WinTypes.h"

#define VER_PLATFORM_WIN32s 0
#define VER_PLATFORM_WIN32_WINDOWS 1
#define VER_PLATFORM_WIN32_NT 2

struct OSVERSIONINFOA {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    CHAR szCSDVersion[128];
};
static_assert(sizeof(OSVERSIONINFOA) == 148, "OSVERSIONINFOA layout");

// Fills the record, whose size field the caller sets; FALSE when the size is wrong. This
// platform reports itself as NT 5.1, the system the suite was made for.
BOOL GetVersionExA(OSVERSIONINFOA* info);

#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200
#define FORMAT_MESSAGE_FROM_STRING 0x00000400
#define FORMAT_MESSAGE_FROM_HMODULE 0x00000800
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000
#define LANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
#define MAKELANGID(p, s) ((((WORD)(s)) << 10) | (WORD)(p))

// Only FORMAT_MESSAGE_FROM_SYSTEM: the platform's text for an error number (the C library's
// error numbers stand for the system's). Returns the characters written without the NUL, 0 when
// there is no text for the number or the buffer is too small.
DWORD FormatMessageA(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, LPSTR buffer, DWORD size,
                     void* arguments);

// The user's default language: Japanese, as the system was made for.
typedef WORD LANGID;
LANGID GetUserDefaultLangID();

// Version resources. A program's or library's resource script may carry a VERSIONINFO block;
// the build compiles it (qm_add_version_info) into the section ".qm_version" of the ELF file,
// in the layout of a version resource (nodes of length, value length, type, UTF-16 key, value and
// children, each aligned to four bytes). These calls read that section from any file.
//
// The size a buffer for GetFileVersionInfoA needs (the block and room for the cp932 forms of its
// texts); 0 when the file cannot be read or has no version section. The handle is set to 0.
DWORD GetFileVersionInfoSizeA(LPCSTR lptstrFilename, DWORD* lpdwHandle);
// Fills the buffer with the file's version block; FALSE when the file, its section or the block
// cannot be read or the buffer is smaller than GetFileVersionInfoSizeA said.
BOOL GetFileVersionInfoA(LPCSTR lptstrFilename, DWORD dwHandle, DWORD dwLen, LPVOID lpData);
// A value of a block filled by GetFileVersionInfoA: "\" the fixed file information, a path such as
// "\StringFileInfo\041104B0\FileVersion" (keys compared without case) a text in cp932 with its
// length in bytes including the NUL, a binary value (such as "\VarFileInfo\Translation") with its
// length in bytes. FALSE when the path names nothing.
BOOL VerQueryValueA(LPCVOID pBlock, LPCSTR lpSubBlock, LPVOID* lplpBuffer, UINT* puLen);

struct VS_FIXEDFILEINFO {
    DWORD dwSignature; // 0xFEEF04BD
    DWORD dwStrucVersion;
    DWORD dwFileVersionMS;
    DWORD dwFileVersionLS;
    DWORD dwProductVersionMS;
    DWORD dwProductVersionLS;
    DWORD dwFileFlagsMask;
    DWORD dwFileFlags;
    DWORD dwFileOS;
    DWORD dwFileType;
    DWORD dwFileSubtype;
    DWORD dwFileDateMS;
    DWORD dwFileDateLS;
};
static_assert(sizeof(VS_FIXEDFILEINFO) == 52, "VS_FIXEDFILEINFO layout");

#define GetFileVersionInfoSize GetFileVersionInfoSizeA
#define GetFileVersionInfo GetFileVersionInfoA
#define VerQueryValue VerQueryValueA
