// The file open and save dialog. Runs through the UI services; paths are in the file system's
// encoding (the bytes CFile opens).
#pragma once
#include "platform/afxwin/CmdTarget.h"

#include <string>
#include <vector>

#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_CREATEPROMPT 0x00002000
#define OFN_NOREADONLYRETURN 0x00008000
#define OFN_EXPLORER 0x00080000
#define OFN_ENABLESIZING 0x00800000

struct OPENFILENAME {
    DWORD lStructSize;
    HWND hwndOwner;
    LPCSTR lpstrFilter; // pairs of name and pattern, each ending with NUL, the list with a second NUL
    DWORD nFilterIndex; // 1-based
    LPSTR lpstrFile;    // in: the initial name; out: the chosen path (or folder and names)
    DWORD nMaxFile;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;
    DWORD Flags;
    LPCSTR lpstrDefExt;
};

class CFileDialog : public CCmdTarget {
    DECLARE_DYNAMIC(CFileDialog)
public:
    // The filter takes the class library's form: "name|pattern|name|pattern||", patterns
    // separated by ";".
    explicit CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                         CWnd* pParentWnd = nullptr);

    OPENFILENAME m_ofn;
    BOOL m_bOpenFileDialog;

    virtual INT_PTR DoModal();

    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    CString GetFolderPath() const;
    // Multiple selection: positions over the chosen paths.
    void* GetStartPosition() const;
    CString GetNextPathName(void*& pos) const;

    // The filters as (name, patterns) pairs, read from m_ofn.lpstrFilter.
    std::vector<std::pair<CString, CString>> GetFilters() const;
    // Sets the result: one path, or several for a multiple selection; the filter index chosen.
    void SetResult(const std::vector<CString>& paths, DWORD nFilterIndex);
    CWnd* GetOwner() const { return m_pParentWnd; }

protected:
    CWnd* m_pParentWnd;
    std::string m_filter;
    std::vector<char> m_file;
    CString m_defExt;
    std::vector<CString> m_paths;
};
