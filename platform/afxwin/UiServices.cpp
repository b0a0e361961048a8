/*
 * Routes message boxes, the clipboard and the temporary folder to whichever services object is
 * installed, and supplies the console one that answers at once. The clipboard functions add the
 * open, change and close protocol on top. Between OpenClipboard and CloseClipboard the new formats
 * gather in g_clip, and closing hands them over as one set. Reads go straight to the services.
 */
#include "platform/afxwin/UiServices.h"

#include <QDir>

#include "platform/afxwin/AnsiText.h"
#include "platform/afxwin/Resources.h"
#include "platform/afxwin/WinApp.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

namespace {
// Borrowed and never deleted here, so an installed object must live until it is replaced.
CUiServices* g_services = nullptr;
}

CUiServices* AfxGetUiServices() {
    return g_services ? g_services : AfxGetQtUiServices();
}

void AfxSetUiServices(CUiServices* pServices) {
    g_services = pServices;
}

int AfxDefaultMessageBoxResult(UINT nType) {
    // One row per button set, indexed by the MB_ type. Rows with fewer than three buttons repeat
    // the last one, so a default beyond the end picks the last button.
    static const int buttons[][3] = {
        {IDOK, IDOK, IDOK},            // MB_OK
        {IDOK, IDCANCEL, IDCANCEL},    // MB_OKCANCEL
        {IDABORT, IDRETRY, IDIGNORE},  // MB_ABORTRETRYIGNORE
        {IDYES, IDNO, IDCANCEL},       // MB_YESNOCANCEL
        {IDYES, IDNO, IDNO},           // MB_YESNO
        {IDRETRY, IDCANCEL, IDCANCEL}, // MB_RETRYCANCEL
    };
    const UINT kind = nType & MB_TYPEMASK;
    // MB_YESNOCANCEL with the second button as default gives kind 3 and def 1, hence IDNO.
    const UINT def = (nType & MB_DEFMASK) >> 8;
    // Must come before the lookup, as the table has rows for 0 to 5 only.
    if (kind > 5) return IDOK;
    return buttons[kind][std::min<UINT>(def, 2)];
}

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT) {
    CWnd* owner = AfxGetMainWnd();
    // A main window object whose window doesn't exist can't own a box; the box is then shown
    // without an owner.
    if (owner && !owner->GetSafeHwnd()) owner = nullptr;
    return AfxGetUiServices()->MessageBox(owner, lpszText ? lpszText : "", AfxGetAppTitle(), nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
    CString s = AfxLoadString(nIDPrompt);
    // -1 means that no help id was given, and the prompt's id takes its place.
    return AfxMessageBox(s, nType, nIDHelp == (UINT)-1 ? nIDPrompt : nIDHelp);
}

// The console services.

int CConsoleUiServices::MessageBox(CWnd*, const CString& text, const CString& caption, UINT nType) {
    ++m_nMessages;
    std::fprintf(stderr, "%s: %s\n", QStringFromAnsi(caption).toUtf8().constData(),
                 QStringFromAnsi(text).toUtf8().constData());
    std::fflush(stderr);
    return AfxDefaultMessageBoxResult(nType);
}

// Returns without calling BeginModal, so the dialog's initialisation doesn't run either.
INT_PTR CConsoleUiServices::RunModal(CModalWindow&, CWnd*) {
    return IDCANCEL;
}

INT_PTR CConsoleUiServices::RunFileDialog(CFileDialog&) {
    return IDCANCEL;
}

UINT CConsoleUiServices::TrackPopupMenu(HMENU, UINT, POINT, CWnd*) {
    return 0;
}

BOOL CConsoleUiServices::SetClipboard(const std::vector<CClipboardItem>& items) {
    m_clipboard = items;
    return TRUE;
}

BOOL CConsoleUiServices::GetClipboard(UINT nFormat, std::vector<BYTE>& data) {
    for (const auto& i : m_clipboard)
        if (i.nFormat == nFormat) {
            data = i.data;
            return TRUE;
        }
    // The caller's data stays as it was when the format is missing.
    return FALSE;
}

BOOL CConsoleUiServices::HasClipboardFormat(UINT nFormat) {
    return std::any_of(m_clipboard.begin(), m_clipboard.end(),
                       [&](const CClipboardItem& i) { return i.nFormat == nFormat; });
}

std::vector<UINT> CConsoleUiServices::GetClipboardFormats() {
    std::vector<UINT> v;
    for (const auto& i : m_clipboard) v.push_back(i.nFormat);
    return v;
}

CString CConsoleUiServices::GetTempFolder() {
    QString t = QDir::tempPath();
    if (!t.endsWith(QLatin1Char('/'))) t += QLatin1Char('/');
    return CString(t.toLocal8Bit().constData());
}

DWORD GetTempPathA(DWORD nBufferLength, LPSTR lpBuffer) {
    CString t = AfxGetUiServices()->GetTempFolder();
    const DWORD n = (DWORD)t.GetLength();
    // The two results count differently: success gives the length without the terminator, a short
    // buffer the size needed with it. For "/tmp/" a buffer of 5 gets 6 back and nothing written,
    // while a buffer of 6 is filled and gets 5.
    if (!lpBuffer || nBufferLength <= n) return n + 1;
    std::memcpy(lpBuffer, t.GetString(), n + 1);
    return n;
}

// The clipboard functions.

namespace {

std::map<UINT, CString>& FormatNames() {
    // Built on first use, so formats can be registered even while other globals are being
    // initialised.
    static std::map<UINT, CString> m;
    return m;
}

// The state of the one clipboard session. The changed flag tells a session that emptied the
// clipboard from one that only read it, since pending is empty in both. The blocks in handedOut
// belong to the clipboard, not to the callers who received them.
struct ClipState {
    bool open = false;
    bool changed = false;
    std::vector<CClipboardItem> pending;
    std::vector<HGLOBAL> handedOut;
    void dropHandedOut() {
        for (HGLOBAL h : handedOut) GlobalFree(h);
        handedOut.clear();
    }
} g_clip;

} // namespace

UINT RegisterClipboardFormatA(LPCSTR lpszFormat) {
    if (!lpszFormat || !*lpszFormat) return 0;
    for (const auto& f : FormatNames())
        if (f.second.CompareNoCase(lpszFormat) == 0) return f.first;
    // Ids run 0xC000, 0xC001 and so on. Counting the entries is enough to keep them unique because
    // none is ever removed.
    const UINT id = 0xC000u + (UINT)FormatNames().size();
    FormatNames()[id] = lpszFormat;
    return id;
}

int GetClipboardFormatNameA(UINT format, LPSTR lpszFormatName, int cchMaxCount) {
    auto it = FormatNames().find(format);
    if (it == FormatNames().end() || !lpszFormatName || cchMaxCount <= 0) return 0;
    // Leaves room for the terminator: a 9 character name in a buffer of 5 is cut to 4, and 4 is
    // returned.
    int n = std::min(it->second.GetLength(), cchMaxCount - 1);
    std::memcpy(lpszFormatName, it->second.GetString(), (size_t)n);
    lpszFormatName[n] = 0;
    return n;
}

CString AfxClipboardFormatName(UINT format) {
    auto it = FormatNames().find(format);
    return it == FormatNames().end() ? CString() : it->second;
}

BOOL OpenClipboard(HWND) {
    if (g_clip.open) return FALSE;
    g_clip.open = true;
    g_clip.changed = false;
    g_clip.pending.clear();
    // Blocks from GetClipboardData stay valid past CloseClipboard, up to this next opening.
    g_clip.dropHandedOut();
    return TRUE;
}

BOOL CloseClipboard() {
    if (!g_clip.open) return FALSE;
    g_clip.open = false;
    // A session that only read leaves the content alone; one that only emptied passes an empty
    // list, which clears it.
    if (g_clip.changed) AfxGetUiServices()->SetClipboard(g_clip.pending);
    g_clip.pending.clear();
    g_clip.changed = false;
    return TRUE;
}

BOOL EmptyClipboard() {
    if (!g_clip.open) return FALSE;
    g_clip.pending.clear();
    g_clip.changed = true;
    return TRUE;
}

HANDLE SetClipboardData(UINT uFormat, HANDLE hMem) {
    // On this failure the block isn't touched and remains the caller's.
    if (!g_clip.open || !hMem) return nullptr;
    HGLOBAL h = static_cast<HGLOBAL>(hMem);
    CClipboardItem item{uFormat, {}};
    const size_t n = GlobalSize(h);
    if (const BYTE* p = static_cast<const BYTE*>(GlobalLock(h))) {
        item.data.assign(p, p + n);
        GlobalUnlock(h);
    }
    // The bytes are copied by now, so the block is freed at once. The handle returned below only
    // signals success and must not be used again.
    GlobalFree(h);
    auto it = std::find_if(g_clip.pending.begin(), g_clip.pending.end(),
                           [&](const CClipboardItem& i) { return i.nFormat == uFormat; });
    if (it != g_clip.pending.end())
        *it = std::move(item);
    else
        g_clip.pending.push_back(std::move(item));
    // Pending starts empty at each opening, so setting one format replaces the whole content on
    // closing, even without EmptyClipboard.
    g_clip.changed = true;
    return hMem;
}

HANDLE GetClipboardData(UINT uFormat) {
    if (!g_clip.open) return nullptr;
    std::vector<BYTE> data;
    // Asks the services, not the pending items: data set in this session can be read only after
    // closing.
    if (!AfxGetUiServices()->GetClipboard(uFormat, data)) return nullptr;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, data.size());
    if (!h) return nullptr;
    if (void* p = GlobalLock(h)) {
        if (!data.empty()) std::memcpy(p, data.data(), data.size());
        GlobalUnlock(h);
    }
    // The clipboard keeps ownership, so the caller must copy what it needs and not free the block.
    g_clip.handedOut.push_back(h);
    return h;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    return AfxGetUiServices()->HasClipboardFormat(format);
}

UINT EnumClipboardFormats(UINT format) {
    std::vector<UINT> v = AfxGetUiServices()->GetClipboardFormats();
    // 0 starts the walk and 0 ends it: with formats 1 and 13 the calls give 1, then 13, then 0. A
    // format not in the list also gives 0.
    if (format == 0) return v.empty() ? 0 : v.front();
    auto it = std::find(v.begin(), v.end(), format);
    return it == v.end() || it + 1 == v.end() ? 0 : *(it + 1);
}
