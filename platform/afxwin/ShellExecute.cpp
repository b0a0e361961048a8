/*
 * Passes Win32-style open calls to the current UI services and supplies the default ShellOpen,
 * which uses the desktop's opener through Qt.
 */
#include "platform/afxwin/ShellApi.h"

#include "platform/afxwin/UiServices.h"

#include <QDesktopServices>
#include <QUrl>

#include <cstring>

namespace {

// What ShellExecute answers on success: any value above 32.
constexpr intptr_t kShellExecuteDone = 42;

} // namespace

BOOL CUiServices::ShellOpen(const CString& target) {
    const QString text = QString::fromUtf8(target.GetString());
    // A leading slash marks a local path, which must become a file URL; other text is parsed as a
    // URL.
    const QUrl url = text.startsWith('/') ? QUrl::fromLocalFile(text) : QUrl(text);
    return QDesktopServices::openUrl(url);
}

HINSTANCE ShellExecuteA(HWND, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR, LPCSTR, int) {
    // A null or empty verb counts as "open".
    if (!lpFile || (lpOperation && *lpOperation && std::strcmp(lpOperation, "open") != 0))
        return reinterpret_cast<HINSTANCE>((intptr_t)SE_ERR_NOASSOC);
    if (!AfxGetUiServices()->ShellOpen(CString(lpFile)))
        return reinterpret_cast<HINSTANCE>((intptr_t)SE_ERR_NOASSOC);
    return reinterpret_cast<HINSTANCE>(kShellExecuteDone);
}
