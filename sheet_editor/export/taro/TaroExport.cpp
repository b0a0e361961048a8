/*
 * Runs one Ichitaro export as a callback handed to RunWordProcessorExport, with a second callback
 * that quits. The first callback takes the library object from the application, opens a new
 * document, lets CTaroWriter fill it and saves it. Around the typing it changes two things in
 * Ichitaro, the warnings and the key-assignment option, so the order of switching off, writing,
 * saving and restoring matters.
 */
#include "sheet_editor/export/taro/TaroExport.h"

#include "sheet_editor/export/taro/TaroCalls.h"
#include "sheet_editor/export/taro/TaroWriter.h"
#include "storage/SaveSupport.h"
#include "storage/StorageContext.h"

namespace {

const WCHAR kConverting[] = u"一太郎へ変換中です．．．\n\nしばらくお待ち下さい．．．";
const WCHAR kTaroNotStarted[] = u"一太郎が起動できません。";
const char kTaroProgId[] = "JXW.Application";
// Ichitaro's JW-style key assignment would turn typed text into commands.
const WCHAR kKeyAssignmentOption[] = u"JW型ｷｰ割付";
const long kWindowStateNormal = 1;
const long kQuitWithoutSaving = 3;

// Ichitaro's option settings, from the library.
LPDISPATCH GetOptionObject(CTaroLibrary& lib) {
    // The converted object holds a reference of its own, so the first result can be cleared before
    // the pointer is returned; that reference passes to the caller.
    VARIANT result = lib.GetOptionEnvironment();
    VARIANT object;
    VariantInit(&object);
    const HRESULT hr = VariantChangeType(&object, &result, 0, VT_DISPATCH);
    VariantClear(&result);
    // A conversion can succeed and still give a null pointer, which is reported as E_POINTER.
    if (FAILED(hr) || !object.pdispVal) AfxThrowOleException(FAILED(hr) ? hr : E_POINTER);
    return object.pdispVal;
}

// Writes the option and hands the settings back to Ichitaro.
void PutKeyAssignment(CTaroLibrary& lib, CTaroOptionEnvironment& options, long value) {
    options.SetItem(TaroText(kKeyAssignmentOption), TaroLong(value));
    // This VARIANT only borrows the pointer from options and is not cleared, as clearing it would
    // release a reference that options still holds.
    VARIANT object;
    VariantInit(&object);
    object.vt = VT_DISPATCH;
    object.pdispVal = options.m_lpDispatch;
    Discard(lib.OptionEnvironment(object));
}

// The option's value, switched off when it was on; 0 when it could not be read.
long SwitchOffKeyAssignment(CTaroLibrary& lib) {
    long kept = 0;
    TrapFailures([&] {
        CTaroOptionEnvironment options(GetOptionObject(lib));
        kept = TaroResultLong(options.GetItem(TaroText(kKeyAssignmentOption)));
        // The value is kept before the write: a read of 1 writes 0 here and returns 1, which is
        // written back after the save.
        if (kept != 0) PutKeyAssignment(lib, options, 0);
    });
    return kept;
}

void RestoreKeyAssignment(CTaroLibrary& lib, long kept) {
    TrapFailures([&] {
        CTaroOptionEnvironment options(GetOptionObject(lib));
        PutKeyAssignment(lib, options, kept);
    });
}

} // namespace

int ExportIchitaroDocument(IExportHost& host, const char* path, int screenDpi) {
    static const WORD_PROCESSOR_EXPORT kIchitaro = {kConverting, kTaroNotStarted, kTaroProgId,
                                                    TARO_EXPORT_FAILED, TARO_EXPORT_CLOSE_AFTER};
    CTaroApplication app;
    auto write = [&](CEditPrint* sheet, IExportProgress* progress, bool closing, BOOL& done) {
        app.SetVisible(FALSE);
        CTaroLibrary lib(app.GetTaroLibrary());
        Discard(lib.WarningMode(FALSE));
        Discard(lib.NewDocument());
        app.SetVisible(FALSE);
        const long kept = SwitchOffKeyAssignment(lib);
        CWriteContext ctx;
        ctx.Reset();
        CTaroWriter writer(host.GetStorage());
        writer.SetScreenDpi(screenDpi);
        const BOOL complete = writer.WriteIchitaroDocument(sheet, lib, &ctx, progress);
        // A document cut short is saved all the same: what was written is not lost.
        const BOOL saved =
            SaveShowingFailure(host, [&] { Discard(lib.SaveDocument(TaroText(PathToWide(path).c_str()))); });
        // A saved part of a sheet still counts as not done.
        done = saved && complete;
        if (kept != 0) RestoreKeyAssignment(lib, kept);
        if (!closing) {
            Discard(lib.WarningMode(TRUE));
            app.SetVisible(TRUE);
            app.SetWindowState(kWindowStateNormal);
        }
    };
    return RunWordProcessorExport(host, kIchitaro, app, write,
                                  [&] { app.Quit(TaroLong(kQuitWithoutSaving)); });
}
