/*
 * Carries the settings of a file dialog to the UI services and the chosen paths back. The
 * constructor points m_ofn at buffers owned by the object, DoModal hands over the whole object,
 * and SetResult stores the answer both in m_paths and in the caller-visible buffer. The path
 * getters all build on GetPathName, which prefers m_paths.
 */
#include "platform/afxwin/FileDialog.h"

#include "platform/afxwin/UiServices.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CFileDialog, CCmdTarget)

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd)
    : m_ofn{}, m_bOpenFileDialog(bOpenFileDialog), m_pParentWnd(pParentWnd), m_file(260, '\0') {
    m_ofn.lStructSize = sizeof m_ofn;
    m_ofn.Flags = dwFlags;
    m_ofn.nFilterIndex = 1;
    if (lpszDefExt) m_defExt = lpszDefExt;
    // m_ofn points into members of this object, so the strings behind it must not be changed or
    // moved while it is in use.
    m_ofn.lpstrDefExt = lpszDefExt ? m_defExt.GetString() : nullptr;
    // The buffer starts zeroed and its last byte is never copied to, so a long name is cut but
    // still terminated.
    if (lpszFileName) std::strncpy(m_file.data(), lpszFileName, m_file.size() - 1);
    m_ofn.lpstrFile = m_file.data();
    m_ofn.nMaxFile = (DWORD)m_file.size();
    if (lpszFilter) {
        m_filter = lpszFilter;
        for (char& c : m_filter)
            if (c == '|') c = '\0';
        // Two more NULs end the list even when the filter text lacks its closing bars.
        m_filter.push_back('\0');
        m_filter.push_back('\0');
        m_ofn.lpstrFilter = m_filter.data();
    }
}

INT_PTR CFileDialog::DoModal() {
    return AfxGetUiServices()->RunFileDialog(*this);
}

std::vector<std::pair<CString, CString>> CFileDialog::GetFilters() const {
    std::vector<std::pair<CString, CString>> v;
    const char* p = m_ofn.lpstrFilter;
    while (p && *p) {
        CString name(p);
        p += std::strlen(p) + 1;
        // A name without a pattern ends the list and is dropped.
        if (!*p) break;
        CString pattern(p);
        p += std::strlen(p) + 1;
        v.emplace_back(name, pattern);
    }
    return v;
}

void CFileDialog::SetResult(const std::vector<CString>& paths, DWORD nFilterIndex) {
    m_paths = paths;
    m_ofn.nFilterIndex = nFilterIndex;
    // m_paths is already set, so the getters work even without a buffer.
    if (!m_ofn.lpstrFile || m_ofn.nMaxFile == 0) return;
    std::string out;
    if (paths.size() == 1) {
        out = paths[0].str();
    } else if (!paths.empty()) {
        // Several paths become the folder and then the bare names: "/d/a" and "/d/b" give "/d",
        // "a", "b", each ended by NUL, with one more NUL at the end. The folder is taken from the
        // first path.
        CString folder = paths[0].Left(paths[0].ReverseFind('/'));
        out = folder.str();
        for (const CString& p : paths) out += std::string(1, '\0') + p.Mid(p.ReverseFind('/') + 1).str();
        out.push_back('\0');
    }
    // One byte is held back for the final NUL.
    const size_t n = std::min(out.size(), (size_t)m_ofn.nMaxFile - 1);
    std::memcpy(m_ofn.lpstrFile, out.data(), n);
    m_ofn.lpstrFile[n] = '\0';
}

CString CFileDialog::GetPathName() const {
    if (!m_paths.empty()) return m_paths[0];
    // Before any result this is the initial name.
    return m_ofn.lpstrFile ? CString(m_ofn.lpstrFile) : CString();
}

CString CFileDialog::GetFileName() const {
    CString p = GetPathName();
    return p.Mid(p.ReverseFind('/') + 1);
}

CString CFileDialog::GetFileExt() const {
    CString n = GetFileName();
    int dot = n.ReverseFind('.');
    return dot < 0 ? CString() : n.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const {
    CString n = GetFileName();
    // Only the last dot counts: "a.tar.gz" has the title "a.tar" and the extension "gz".
    int dot = n.ReverseFind('.');
    return dot < 0 ? n : n.Left(dot);
}

CString CFileDialog::GetFolderPath() const {
    CString p = GetPathName();
    int slash = p.ReverseFind('/');
    return slash < 0 ? CString() : p.Left(slash);
}

void* CFileDialog::GetStartPosition() const {
    return m_paths.empty() ? nullptr : reinterpret_cast<void*>((uintptr_t)1);
}

CString CFileDialog::GetNextPathName(void*& pos) const {
    // A position is the index plus one, stored as a pointer, so that null can mean the end. With
    // two paths it runs 1, 2, null.
    size_t i = (size_t) reinterpret_cast<uintptr_t>(pos);
    if (i == 0 || i > m_paths.size()) {
        pos = nullptr;
        return CString();
    }
    CString r = m_paths[i - 1];
    pos = i < m_paths.size() ? reinterpret_cast<void*>((uintptr_t)(i + 1)) : nullptr;
    return r;
}
