// The Word export: Word started as an automation server, a new document written from the sheet
// and saved under the requested path; Word then stays open on it, or quits in the closing batch
// mode. The program around it answers through a host.
#pragma once

#include "sheet_editor/export/word/WordWriter.h"

// The exit code of a Word export that did not save the whole sheet.
enum { WORD_EXPORT_FAILED = 10 };
// The run-mode bit of the closing batch mode ("wq").
enum { WORD_EXPORT_CLOSE_AFTER = 8 };

// 1 when Word saved the document with the whole sheet in it. Otherwise 0 and the exit code
// WORD_EXPORT_FAILED: no sheet, Word not started, no document, a failure before the save, a
// sheet written only in part (the part is still saved), or a failed save.
int ExportWordDocument(IExportHost& host, const char* path);
