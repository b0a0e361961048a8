// The document's Word export: the sheet, the document's storage and the program's message box,
// wait cursor, progress window and exit code handed to the export.
#include "sheet_editor/document/TolvaDoc.h"

#include "platform/afxwin/WinApp.h"
#include "sheet_editor/document/DocumentTexts.h"
#include "sheet_editor/export/word/WordExport.h"
#include "sheet_editor/shell/ConvertProgressDlg.h"

#include <memory>

namespace {

// The progress window, shown without taking the focus from the program's window.
class CProgressWindow : public IExportProgress {
public:
    CProgressWindow(CWnd* pParent, const CStringW& message) : m_Dlg(pParent) {
        // Without a window there is nothing to title or show. The object itself still exists, so
        // OpenProgress returns a non-null pointer in this case too.
        if (!m_Dlg.GetSafeHwnd()) return;
        m_Dlg.SetWindowText(CString(kAppCaption));
        m_Dlg.ShowWindow(SW_SHOWNOACTIVATE);
        m_Dlg.SetMessage(CString(message.GetString()));
    }
    void SetRange(int nLower, int nUpper) override { m_Dlg.SetRange(nLower, nUpper); }
    void SetPos(int nPos) override { m_Dlg.SetPos(nPos); }

private:
    CConvertProgressDlg m_Dlg;
};

// Adapter through which the Word export reaches the document. It holds references only, so the
// document and the parent window must outlive it; the progress window is the one thing it owns.
class CDocumentWordHost : public IWordExportHost {
public:
    CDocumentWordHost(CTolvaDoc& doc, CWnd* pParent) : m_Doc(doc), m_pParent(pParent) {}

    CEditPrint* GetSheet() override { return m_Doc.GetEditPrint(); }
    // The document itself serves as the storage, so the export works on the document's own data.
    CPrintStorage& GetStorage() override { return m_Doc; }
    int GetRunMode() override { return m_Doc.GetRunMode(); }
    void SetExitCode(int nCode) override {
        // The hook is optional: an empty std::function would throw when called.
        if (m_Doc.m_ExitCodeHook) m_Doc.m_ExitCodeHook(nCode);
    }
    void ShowWarning(const CStringW& text) override {
        m_Doc.AskUser(text.GetString(), kAppCaption, MB_OK | MB_ICONWARNING);
    }
    void BeginWaitCursor() override { m_Doc.BeginWaitCursor(); }
    void EndWaitCursor() override { m_Doc.EndWaitCursor(); }
    IExportProgress* OpenProgress(const CStringW& message) override {
        // Without a parent from the caller, the main window takes that role. The host keeps
        // ownership, and the returned pointer is valid until CloseProgress, the next OpenProgress
        // or the end of the host.
        m_pProgress.reset(new CProgressWindow(m_pParent ? m_pParent : AfxGetMainWnd(), message));
        return m_pProgress.get();
    }
    void CloseProgress(IExportProgress*) override { m_pProgress.reset(); }

private:
    CTolvaDoc& m_Doc;
    CWnd* m_pParent;
    std::unique_ptr<CProgressWindow> m_pProgress;
};

} // namespace

int CTolvaDoc::ExportWord(CWnd* pParent, const char* path) {
    // The host lives on the stack for this one call, so a progress window still open when the
    // export returns or throws is closed with it.
    CDocumentWordHost host(*this, pParent);
    return ExportWordDocument(host, path);
}
