// What the sheet editor registers at every start: the figure and formula editors as embedding
// servers beside it, and its own print files with the desktop.
#pragma once
#include "platform/afx/String.h"

// The figure editor ("gorvan" in programFolder, which ends with "/") in the class registry.
// Failures are ignored; the program need not exist.
void RegisterFigureServer(const CString& programFolder);
// The formula editor ("nessik" in programFolder).
void RegisterFormulaServer(const CString& programFolder);
// A desktop entry that opens .qmd and .qmp files with programPath, and the two types in the
// user's shared MIME database; a type whose default application is another program's is left
// to it. FALSE when something could not be written.
BOOL RegisterShellFileTypes(const CString& programPath, BOOL bCompat);
