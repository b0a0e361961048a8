/*
 * Runs a word-processor export from the progress window to the exit code while callbacks do the
 * writing, and wraps a save so that exceptions become FALSE.
 */
#include "sheet_editor/export/ExportHost.h"

#include "storage/SaveSupport.h"

int RunWordProcessorExport(IExportHost& host, const WORD_PROCESSOR_EXPORT& kind, COleDispatchDriver& app,
                           const std::function<void(CEditPrint*, IExportProgress*, bool, BOOL&)>& write,
                           const std::function<void()>& quit) {
    IExportProgress* progress = host.OpenProgress(CStringW(kind.converting));
    CEditPrint* sheet = host.GetSheet();
    BOOL done = FALSE;
    if (sheet) {
        host.BeginWaitCursor();
        if (!app.CreateDispatch(kind.progId)) {
            host.ShowWarning(CStringW(kind.notStarted));
        } else {
            // The run mode is tested as a bit mask: mode 6 with bit 2 gives 2, so the server is
            // closed.
            const bool closing = (host.GetRunMode() & kind.nCloseAfterBit) != 0;
            TrapFailures([&] { write(sheet, progress, closing, done); });
            if (closing) TrapFailures(quit);
            // The server is released only after `quit`, which may still need it.
            app.ReleaseDispatch();
        }
        host.EndWaitCursor();
    }
    host.CloseProgress(progress);
    const int result = done ? 1 : 0;
    if (!result) host.SetExitCode(kind.nFailedExitCode);
    return result;
}

BOOL SaveShowingFailure(IExportHost& host, const std::function<void()>& save) {
    try {
        save();
        return TRUE;
    } catch (COleDispatchException* e) {
        // This handler must stand before the one for CException, its base class, or the server's
        // description would never be shown.
        host.ShowWarning(CStringW(e->m_strDescription.GetString()));
        e->Delete();
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    return FALSE;
}
