// Where the installed programs are: the install folders in the registry, the paths joined from
// them, and what a run as root may trust.
#pragma once
#include "platform/afx/String.h"

// HKEY_LOCAL_MACHINE "Software\Orvane Pellomark\Ulmarc\Path".
extern const char kInstallFoldersKey[];

// The folder value's text; empty when the key or the value cannot be read, and, in a run as
// root, when the registry store could be changed by another user.
CString ReadInstallFolder(const char* pszValueName);

// The folder and the file name joined with one "/".
CString JoinInstallPath(const CString& folder, const char* pszFile);

// In a run as root: TRUE when the path and every folder on it belong to root and no one else
// may write them. A relative path is never trusted then. Always TRUE for other users.
BOOL IsTrustedInstallPath(const CString& path);
