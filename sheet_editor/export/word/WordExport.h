// The Word export: Word started as an automation server, a new document written from the sheet
// and saved under the requested path; Word then stays open on it, or quits in the closing batch
// mode. The program around it answers through a host.
#pragma once

#include "model/core/StringW.h"
#include "sheet_editor/export/word/WordWriter.h"

class CEditPrint;
class CPrintStorage;

// The exit code of a Word export that did not save the whole sheet.
enum { WORD_EXPORT_FAILED = 10 };
// The run-mode bit of the closing batch mode ("wq").
enum { WORD_EXPORT_CLOSE_AFTER = 8 };

class IWordExportHost {
public:
    virtual ~IWordExportHost() = default;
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

// 1 when Word saved the document with the whole sheet in it. Otherwise 0 and the exit code
// WORD_EXPORT_FAILED: no sheet, Word not started, no document, a failure before the save, a
// sheet written only in part (the part is still saved), or a failed save.
int ExportWordDocument(IWordExportHost& host, const char* path);
