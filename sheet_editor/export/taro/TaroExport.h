// The Ichitaro export: Ichitaro started as an automation server, a new document typed from the
// sheet with its key-assignment option switched off meanwhile, and saved under the requested
// path; Ichitaro then stays open on it, or quits in the closing batch mode.
#pragma once

#include "sheet_editor/export/ExportHost.h"

// The exit code of an Ichitaro export that did not save the whole sheet.
enum { TARO_EXPORT_FAILED = 20 };
// The run-mode bit of the closing batch mode ("tq").
enum { TARO_EXPORT_CLOSE_AFTER = 8 };

// 1 when Ichitaro saved the document with the whole sheet in it. Otherwise 0 and the exit code
// TARO_EXPORT_FAILED: no sheet, Ichitaro not started, no document, a failure before the save, a
// sheet written only in part (the part is still saved), or a failed save. screenDpi scales the
// pictures (0: the screen's).
int ExportIchitaroDocument(IExportHost& host, const char* path, int screenDpi = 0);
