// What the word-processor exports need of the program around them: the sheet, the storage that
// writes the formula and kunten files, the run mode and exit code, the program's warning box,
// wait cursor and progress window.
#pragma once

#include "model/core/StringW.h"

class CEditPrint;
class CPrintStorage;

// The progress a writer reports between the sheet's top-level items.
class IExportProgress {
public:
    virtual ~IExportProgress() = default;
    virtual void SetRange(int nLower, int nUpper) = 0;
    // Shown at once.
    virtual void SetPos(int nPos) = 0;
};

class IExportHost {
public:
    virtual ~IExportHost() = default;
    virtual CEditPrint* GetSheet() = 0;
    // Builds and saves the formula and kunten files.
    virtual CPrintStorage& GetStorage() = 0;
    virtual int GetRunMode() = 0;
    virtual void SetExitCode(int nCode) = 0;
    // A warning box with the program's caption, over its main window.
    virtual void ShowWarning(const CStringW& text) = 0;
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
    // The progress window, shown at once without taking the focus, and its end.
    virtual IExportProgress* OpenProgress(const CStringW& message) = 0;
    virtual void CloseProgress(IExportProgress* pProgress) = 0;
};
