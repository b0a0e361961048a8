/*
 * Plays the person at the screen: the Answer methods queue replies, and each request takes the
 * front reply of the queue for its kind and is recorded in m_requests with its result. Replies
 * must be queued before the code under test asks. Queues are separate per kind, so order matters
 * only among requests of the same kind. Modal windows are really begun, shown and driven by
 * messages, while the other requests are answered without showing anything.
 */
#include "platform/afxwin/ScriptedUiServices.h"

#include <QApplication>
#include <QDir>
#include <QWidget>

#include "platform/afxwin/FileDialog.h"
#include "platform/afxwin/Menu.h"
#include "platform/afxwin/Wnd.h"

#include <cstdlib>

CScriptedUiServices::CScriptedUiServices() {
    const char* t = std::getenv("QM_TEST_TMP");
    QString dir = t && *t ? QString::fromLocal8Bit(t) : QDir::tempPath();
    QDir().mkpath(dir);
    // Ends the folder with a slash so a file name can be appended to it directly.
    if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
    m_strTempFolder = dir.toLocal8Bit().constData();
}

void CScriptedUiServices::AnswerMessageBox(int nResult) {
    m_boxes.push_back(nResult);
}

void CScriptedUiServices::AnswerModal(INT_PTR nResult, Script script) {
    m_modals.emplace_back(nResult, std::move(script));
}

void CScriptedUiServices::AnswerFileDialog(const char* lpszPath) {
    AnswerFileDialog(lpszPath, 0);
}

void CScriptedUiServices::AnswerFileDialog(const char* lpszPath, DWORD nFilterIndex) {
    // m_files and m_fileFilters grow together and are popped together, so entry n of one belongs
    // to entry n of the other. CancelFileDialog pushes a filter of 0 for the same reason.
    m_files.emplace_back(true, CString(lpszPath ? lpszPath : ""));
    m_fileFilters.push_back(nFilterIndex);
}

void CScriptedUiServices::AnswerPopupMenu(UINT nID) {
    m_menus.push_back(nID);
}

UINT CScriptedUiServices::TrackPopupMenu(HMENU hMenu, UINT, POINT pt, CWnd* pOwner) {
    // Sent before the ids are read, so items the owner changes in its handler appear in the record
    // as they would on screen.
    if (pOwner) pOwner->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hMenu), 0);
    CRequest q{CRequest::PopupMenu, CString(), CString(), 0, 0, CString(), 0, {}};
    for (int i = 0; i < GetMenuItemCount(hMenu); ++i) q.ids.push_back(GetMenuItemID(hMenu, i));
    q.pt = pt;
    if (m_menus.empty()) {
        ++m_nUnexpected;
    } else {
        q.result = m_menus.front();
        m_menus.pop_front();
    }
    m_requests.push_back(q);
    return (UINT)q.result;
}

void CScriptedUiServices::CancelFileDialog() {
    m_files.emplace_back(false, CString());
    m_fileFilters.push_back(0);
}

int CScriptedUiServices::MessageBox(CWnd*, const CString& text, const CString& caption, UINT nType) {
    int r = AfxDefaultMessageBoxResult(nType);
    if (!m_boxes.empty()) {
        r = m_boxes.front();
        m_boxes.pop_front();
    }
    CRequest q{CRequest::MessageBox, text, caption, nType, 0, CString(), r, {}};
    m_requests.push_back(q);
    return r;
}

BOOL CScriptedUiServices::ShellOpen(const CString& target) {
    m_requests.push_back(CRequest{CRequest::ShellOpen, target, CString(), 0, 0, CString(), m_bShellOpens, {}});
    return m_bShellOpens;
}

INT_PTR CScriptedUiServices::RunModal(CModalWindow& window, CWnd* pOwner) {
    CRequest q{CRequest::Modal,
               CString(),
               CString(),
               0,
               window.GetModalTemplateId(),
               window.GetModalClassName(),
               -1,
               {}};
    INT_PTR answer = IDCANCEL;
    Script script;
    if (!m_modals.empty()) {
        // The reply leaves the queue before the window begins, so a dialog opened from its
        // initialisation or from the script takes the following reply.
        answer = m_modals.front().first;
        script = std::move(m_modals.front().second);
        m_modals.pop_front();
    } else {
        ++m_nUnexpected;
    }
    // An index is kept, not a reference: the script may cause further requests, and their
    // push_back can move the vector's elements. Pushing now also places this request ahead of the
    // ones it causes.
    const size_t at = m_requests.size();
    m_requests.push_back(q);
    if (!window.BeginModal(pOwner)) {
        m_requests[at].result = -1;
        return -1;
    }
    // Shown and active, as a person would see it, but without a loop: the script is the person.
    CWnd* w = window.GetModalWnd();
    w->GetWindowText(m_requests[at].text);
    // Initialisation may already have ended the window; then it is neither shown nor scripted, and
    // its own result stands.
    if (QWidget* q = w->GetWidget(); q && !window.IsModalEnded()) {
        q->setWindowModality(Qt::ApplicationModal);
        q->show();
        QApplication::setActiveWindow(q);
    }
    if (script && !window.IsModalEnded()) script(*w);
    // An answer of -2 presses nothing. Any other is sent as a button click, with a null handle
    // when the window has no control of that id.
    if (!window.IsModalEnded() && answer != -2 && w->GetSafeHwnd()) {
        CWnd* button = w->GetDescendantWindow((int)answer);
        w->SendMessage(WM_COMMAND, MAKEWPARAM((WORD)answer, BN_CLICKED),
                       reinterpret_cast<LPARAM>(button ? button->m_hWnd : nullptr));
    }
    if (!window.IsModalEnded()) window.EndModal(IDCANCEL);
    const INT_PTR r = window.GetModalResult();
    window.FinishModal();
    m_requests[at].result = r;
    return r;
}

INT_PTR CScriptedUiServices::RunFileDialog(CFileDialog& dialog) {
    CRequest q{CRequest::FileDialog,
               dialog.m_ofn.lpstrTitle ? CString(dialog.m_ofn.lpstrTitle) : CString(),
               CString(),
               dialog.m_ofn.Flags,
               0,
               CString(),
               IDCANCEL,
               {}};
    if (m_files.empty()) {
        ++m_nUnexpected;
    } else {
        auto a = m_files.front();
        m_files.pop_front();
        const DWORD filter = m_fileFilters.empty() ? 0 : m_fileFilters.front();
        if (!m_fileFilters.empty()) m_fileFilters.pop_front();
        if (a.first) {
            // The scripted index wins, then the dialog's own, then 1. With 0 scripted and
            // nFilterIndex 3 the result is 3; with both 0 it is 1.
            DWORD index = filter ? filter : dialog.m_ofn.nFilterIndex;
            if (!index) index = 1;
            dialog.SetResult({a.second}, index);
            q.result = IDOK;
        }
    }
    m_requests.push_back(q);
    return q.result;
}

int CScriptedUiServices::CountRequests(CRequest::Kind kind) const {
    int n = 0;
    for (const auto& r : m_requests) n += r.kind == kind;
    return n;
}

// Searches from the newest request back. The pointer refers into m_requests, so it holds only
// until another request is recorded.
const CScriptedUiServices::CRequest* CScriptedUiServices::Last(CRequest::Kind kind) const {
    for (auto it = m_requests.rbegin(); it != m_requests.rend(); ++it)
        if (it->kind == kind) return &*it;
    return nullptr;
}
