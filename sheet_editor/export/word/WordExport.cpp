/*
 * Runs one Word export from start to finish: Word is started hidden, the writer fills a new
 * document, the document is saved, and Word is then shown or told to quit. Two flags carry the
 * outcome out of the trapped block, one from the writer and one from the save, and only both
 * together give 1. The wait cursor and progress window are put back after that block, so they do
 * not depend on how the automation calls went.
 */
#include "sheet_editor/export/word/WordExport.h"

#include "sheet_editor/export/automation/AutomationCall.h"
#include "storage/SaveSupport.h"

namespace {

const WCHAR kConverting[] = u"ワードへ変換中です．．．\n\nしばらくお待ち下さい．．．";
const WCHAR kWordNotStarted[] = u"ワードが起動できません。";
const char kWordProgId[] = "Word.Application";
const long kWindowStateNormal = 1;

} // namespace

int ExportWordDocument(IWordExportHost& host, const char* path) {
    IExportProgress* progress = host.OpenProgress(CStringW(kConverting));
    CEditPrint* sheet = host.GetSheet();
    BOOL saved = FALSE, complete = FALSE;
    if (sheet) {
        host.BeginWaitCursor();
        CWordApplication app;
        if (!app.CreateDispatch(kWordProgId)) {
            host.ShowWarning(CStringW(kWordNotStarted));
        } else {
            const bool closing = (host.GetRunMode() & WORD_EXPORT_CLOSE_AFTER) != 0;
            // Stands for every optional argument left out below, in Add, SaveAs and Quit alike.
            VARIANT none = MissingArgument();
            TrapFailures([&] {
                app.SetVisible(FALSE);
                CWordDocuments documents(app.GetDocuments());
                CWordDocument document(documents.Add(&none, &none));
                CWriteContext ctx;
                ctx.Reset();
                CWordWriter writer(host.GetStorage());
                complete = writer.WriteWordDocument(sheet, document, &ctx, progress);
                // A document cut short is saved all the same: what was written is not lost.
                try {
                    VARIANT file = PathArgument(path);
                    // Clears the path argument when the try block is left, also when SaveAs
                    // throws.
                    struct Clear {
                        VARIANT& v;
                        ~Clear() { VariantClear(&v); }
                    } clear{file};
                    document.SaveAs(&file, &none, &none, &none, &none, &none, &none, &none, &none, &none,
                                    &none);
                    // Reached only when SaveAs came back without an exception; it has no result to
                    // test.
                    saved = TRUE;
                } catch (COleDispatchException* e) {
                    host.ShowWarning(CStringW(e->m_strDescription.GetString()));
                    e->Delete();
                } catch (CException* e) {
                    e->Delete();
                } catch (...) {
                }
                // The handlers above swallow a failed save, so Word is shown then too, with the
                // document still open in it.
                if (!closing) {
                    app.SetVisible(TRUE);
                    app.SetWindowState(kWindowStateNormal);
                }
            });
            // Word quits in the closing mode whatever became of the document.
            if (closing) TrapFailures([&] { app.Quit(&none, &none, &none); });
            app.ReleaseDispatch();
        }
        host.EndWaitCursor();
    }
    host.CloseProgress(progress);
    const int result = saved && complete ? 1 : 0;
    if (!result) host.SetExitCode(WORD_EXPORT_FAILED);
    return result;
}
