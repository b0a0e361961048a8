#include "sheet_editor/export/word/WordExport.h"

#include "sheet_editor/export/automation/AutomationCall.h"
#include "storage/SaveSupport.h"

namespace {

const WCHAR kConverting[] = u"ワードへ変換中です．．．\n\nしばらくお待ち下さい．．．";
const WCHAR kWordNotStarted[] = u"ワードが起動できません。";
const char kWordProgId[] = "Word.Application";
const long kWindowStateNormal = 1;

} // namespace

int ExportWordDocument(IExportHost& host, const char* path) {
    static const WORD_PROCESSOR_EXPORT kWord = {kConverting, kWordNotStarted, kWordProgId, WORD_EXPORT_FAILED,
                                                WORD_EXPORT_CLOSE_AFTER};
    CWordApplication app;
    VARIANT none = MissingArgument();
    auto write = [&](CEditPrint* sheet, IExportProgress* progress, bool closing, BOOL& done) {
        app.SetVisible(FALSE);
        CWordDocuments documents(app.GetDocuments());
        CWordDocument document(documents.Add(&none, &none));
        CWriteContext ctx;
        ctx.Reset();
        CWordWriter writer(host.GetStorage());
        const BOOL complete = writer.WriteWordDocument(sheet, document, &ctx, progress);
        // A document cut short is saved all the same: what was written is not lost.
        const BOOL saved = SaveShowingFailure(host, [&] {
            VARIANT file = PathArgument(path);
            struct Clear {
                VARIANT& v;
                ~Clear() { VariantClear(&v); }
            } clear{file};
            document.SaveAs(&file, &none, &none, &none, &none, &none, &none, &none, &none, &none, &none);
        });
        done = saved && complete;
        if (!closing) {
            app.SetVisible(TRUE);
            app.SetWindowState(kWindowStateNormal);
        }
    };
    return RunWordProcessorExport(host, kWord, app, write, [&] { app.Quit(&none, &none, &none); });
}
