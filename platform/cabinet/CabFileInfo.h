// File facts in the form cabinets carry them: DOS dates and times in local time, and the
// read-only, hidden, system and archive attributes of Windows files, kept on Linux files.
//
// Read-only is the owner's missing write permission. Hidden, system and archive have no
// place in a Linux inode: they are kept in the extended attribute "user.dos_attributes" where
// the file system has extended attributes. A file without it counts as archive (Windows
// marks every file it writes so) and as hidden when its name starts with ".".
#pragma once
#include "platform/win/WinTypes.h"

#include <ctime>

#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_HIDDEN 0x00000002
#define FILE_ATTRIBUTE_SYSTEM 0x00000004
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020
#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu

// The moment in local time as a DOS date and time: two-second steps, clamped into the years
// the DOS form holds (1980 to 2107).
void UnixTimeToDosDateTime(time_t t, WORD* pDate, WORD* pTime);
// The moment that a DOS date and time name, read as local time; -1 when they name no valid
// date (a month or day of 0, a 30th of February ...).
time_t DosDateTimeToUnixTime(WORD date, WORD time);

// The permissions a file created now gets (0666 less the process's umask).
unsigned NewFilePermissions();

// INVALID_FILE_ATTRIBUTES when the file cannot be reached.
DWORD GetDosFileAttributes(const char* path);
// Sets read-only through the permissions and keeps hidden, system and archive; FALSE when the
// permissions cannot be changed (a missing extended-attribute support is not a failure).
BOOL SetDosFileAttributes(const char* path, DWORD attributes);
