// UI services for tests: they answer as the test says and record what was asked.
//
//     CScriptedUiServices ui;
//     AfxSetUiServices(&ui);
//     ui.AnswerMessageBox(IDNO);                       // the next message box says No
//     ui.AnswerModal(IDOK, [](CWnd& dlg) {             // the next dialog: type, then OK
//         QTest::keyClicks(dlg.GetDlgItem(1001)->GetWidget(), "12");
//     });
//     ...
//     EXPECT_EQ(ui.m_requests[0].text, "...");
//
// A modal window is really made and initialised; the script drives it through its widgets.
// When the script has not ended it, the answer ends it the way a person would: the button with
// the answer's id is pressed (IDOK the OK button, so the data is validated); if the window still
// runs (a refused value), it ends with IDCANCEL. Unscripted modal windows and file dialogs answer
// Cancel and count as unexpected; unscripted message boxes answer their default button.
#pragma once
#include "platform/afxwin/UiServices.h"

#include <deque>
#include <functional>

class CScriptedUiServices : public CConsoleUiServices {
public:
    typedef std::function<void(CWnd& window)> Script;

    struct CRequest {
        enum Kind { MessageBox, Modal, FileDialog, PopupMenu, ShellOpen } kind;
        CString text;    // message text; dialog caption; file dialog title; what was opened
        CString caption; // message box caption
        UINT nType = 0;  // MB_ flags; OFN_ flags for file dialogs
        UINT nTemplateId = 0;
        CString className;
        INT_PTR result = 0;      // what the request answered
        std::vector<UINT> ids{}; // a popup menu's command ids, as it opened
        POINT pt{};              // a popup menu: where it opened, in screen coordinates
    };

    CScriptedUiServices();

    void AnswerMessageBox(int nResult);
    void AnswerModal(INT_PTR nResult, Script script = nullptr);
    // Runs the script on the next modal window and takes whatever result the script gave it.
    void RunModal(Script script) { AnswerModal(-2, std::move(script)); }
    void AnswerFileDialog(const char* lpszPath);
    // The same with the file type chosen: the filter's 1-based index.
    void AnswerFileDialog(const char* lpszPath, DWORD nFilterIndex);
    void CancelFileDialog();
    // The next popup menu chooses the command (0: none). The owner first gets WM_INITMENUPOPUP.
    void AnswerPopupMenu(UINT nID);

    int MessageBox(CWnd* pOwner, const CString& text, const CString& caption, UINT nType) override;
    INT_PTR RunModal(CModalWindow& window, CWnd* pOwner) override;
    INT_PTR RunFileDialog(CFileDialog& dialog) override;
    UINT TrackPopupMenu(HMENU hMenu, UINT nFlags, POINT pt, CWnd* pOwner) override;
    CString GetTempFolder() override { return m_strTempFolder; }
    // Records the target and answers m_bShellOpens; nothing is started.
    BOOL ShellOpen(const CString& target) override;

    int CountRequests(CRequest::Kind kind) const;
    // The latest request of a kind (null when none).
    const CRequest* Last(CRequest::Kind kind) const;

    std::vector<CRequest> m_requests;
    int m_nUnexpected = 0;
    CString m_strTempFolder;
    BOOL m_bShellOpens = TRUE;

private:
    std::deque<int> m_boxes;
    std::deque<std::pair<INT_PTR, Script>> m_modals;
    std::deque<std::pair<bool, CString>> m_files;
    std::deque<DWORD> m_fileFilters; // beside m_files: 0 keeps the dialog's own index
    std::deque<UINT> m_menus;
};
