// Temporary file names and drives.
//
// Drives are folders here. The drive roots are first the folders of $QM_CD_ROOTS (separated by
// ":", counted as CD-ROM drives; for tests and the demo), then the mount points of the system's
// mount table in its order, where iso9660 and udf count as CD-ROM and nfs, nfs4, cifs, smb3 and
// fuse.sshfs as remote drives. Every root ends with "/".
#pragma once
#include "platform/win/WinTypes.h"

#ifndef MAX_PATH
#define MAX_PATH 260
#endif

#define DRIVE_UNKNOWN 0
#define DRIVE_NO_ROOT_DIR 1
#define DRIVE_REMOVABLE 2
#define DRIVE_FIXED 3
#define DRIVE_REMOTE 4
#define DRIVE_CDROM 5
#define DRIVE_RAMDISK 6

// Creates an empty file "<prefix up to three characters><four hex digits>.tmp" in the folder,
// with a number not in use when uUnique is 0 (the file is then created), or with uUnique itself
// (nothing is created). The buffer holds MAX_PATH bytes. The number used, 0 on failure.
UINT GetTempFileNameA(LPCSTR lpPathName, LPCSTR lpPrefixString, UINT uUnique, LPSTR lpTempFileName);
#define GetTempFileName GetTempFileNameA

// The drive roots, each with its NUL, and a NUL after the last; the length without that last
// NUL, or the size needed (with it) when the buffer is too small.
DWORD GetLogicalDriveStringsA(DWORD nBufferLength, LPSTR lpBuffer);
// The kind of a drive root (with or without its final "/"); DRIVE_NO_ROOT_DIR for a folder that
// is not a drive root.
UINT GetDriveTypeA(LPCSTR lpRootPathName);
#define GetLogicalDriveStrings GetLogicalDriveStringsA
#define GetDriveType GetDriveTypeA

// Reads the mount table from this file instead of /proc/self/mounts (tests); null restores it.
void SetDriveMountTable(const char* path);
