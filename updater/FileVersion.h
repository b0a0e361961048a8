// The version resource of an installed file, read through the version calls.
#pragma once
#include "platform/afx/String.h"

#include <vector>

class CFileVersion {
public:
    explicit CFileVersion(const char* pszPath);

    // A value of the first translation's string table; empty when missing.
    CString GetString(const char* pszName);
    // 1 below the minimum, 0 from the minimum up to below the new version, 2 at least the new
    // one (versions in hundredths); PatchErrorNoVersion when "FileVersion" is missing or unreadable.
    int Compare(int nMinimum, int nNew);

    // "2.10.0000" and "2, 10, 0, 0" give 210: the major number and the first minor one as
    // hundredths, so "1.3" gives 103. PatchErrorNoVersion without a "." or ",".
    static int ParseVersion(const char* pszText);

private:
    void Load();

    CString m_strPath;
    bool m_bLoaded = false;
    std::vector<BYTE> m_info; // empty: no information
    CString m_strTranslation;
};
