// What the updater carries and where it goes: the fixed patch table, the error codes of a run
// and the date every new file gets.
#pragma once
#include "platform/win/WinTypes.h"

#include <ctime>

// A run's failures, thrown as plain values; the code chooses the message.
enum PatchError {
    PatchErrorNotInstalled = 0,
    PatchErrorNoVersion = 1,
    PatchErrorOldVersion = 2,
    PatchErrorNoResource = 3,
    PatchErrorLoadResource = 4,
    PatchErrorCreateFile = 5,
    PatchErrorWriteFile = 6,
    PatchErrorOther = 7,
};
constexpr int kPatchErrorCount = 8;

// Versions in whole hundredths: 2.10 is 210.
struct CPatchEntry {
    const char* pszFile;
    UINT nResourceId; // of type "PATCHFILE"
    const char* pszFolderValue;
    int nMinimumVersion;
    int nNewVersion;
};

constexpr int kPatchEntryCount = 5;
extern const CPatchEntry kPatchTable[kPatchEntryCount];

constexpr const char kPatchResourceType[] = "PATCHFILE";
// The suite's version that every error text is formatted with.
constexpr double kSuiteVersion = 2.0;

// The modification time of every new file: 20 February 2006, 00:00:00 local time.
time_t PatchFileTime();
