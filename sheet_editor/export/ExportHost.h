// What the word-processor exports need of the program around them: the sheet, the storage that
// writes the formula and kunten files, the run mode and exit code, the program's warning box,
// wait cursor and progress window.
#pragma once

#include "model/core/StringW.h"
#include "platform/automation/DispatchDriver.h"

#include <functional>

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

// What tells one word processor's export from the other's.
struct WORD_PROCESSOR_EXPORT {
    const WCHAR* converting; // the progress window's message
    const WCHAR* notStarted; // the warning when the server cannot be made
    const char* progId;
    int nFailedExitCode; // set unless the whole sheet was saved
    int nCloseAfterBit;  // the run-mode bit of the closing batch mode
};

// The frame both exports run in: the progress window and the wait cursor, the server bound by
// its ProgID (or the warning), then `write` with the sheet, the progress and whether the run
// closes the server, and in the closing mode `quit` whatever became of the document, each step
// in a guard of its own. `write` sets its last argument once the whole sheet was saved: 1 then;
// otherwise 0 and the failure's exit code, also when there is no sheet or no server.
int RunWordProcessorExport(IExportHost& host, const WORD_PROCESSOR_EXPORT& kind, COleDispatchDriver& app,
                           const std::function<void(CEditPrint*, IExportProgress*, bool, BOOL&)>& write,
                           const std::function<void()>& quit);

// Runs the save; FALSE when it failed, after showing the server's own description of the failure.
BOOL SaveShowingFailure(IExportHost& host, const std::function<void()>& save);
