// Version texts of installed files. The file is outside input: a missing block, a missing
// translation or a text without a separator reads as no version.
#include "updater/FileVersion.h"

#include "platform/win/Version.h"
#include "updater/PatchTable.h"

#include <cstdlib>
#include <cstring>

namespace {

// Far beyond any real version; keeps the hundredths within range of a huge number's text.
constexpr long kMaxVersionPart = 1000000;

// Reading stops at the first character that is not part of the number, so "10.0000" gives 10, and
// text without a leading number gives 0. With both parts at the limit, ParseVersion reaches
// 101000000, which still fits an int.
long PartValue(const char* text) {
    const long v = std::strtol(text, nullptr, 10);
    if (v > kMaxVersionPart) return kMaxVersionPart;
    if (v < -kMaxVersionPart) return -kMaxVersionPart;
    return v;
}

} // namespace

CFileVersion::CFileVersion(const char* pszPath) : m_strPath(pszPath) {}

// The flag is set before any work, so a failed load is not tried again. m_info is filled last:
// when it is not empty, m_strTranslation is set too.
void CFileVersion::Load() {
    if (m_bLoaded) return;
    m_bLoaded = true;
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeA(m_strPath, &handle);
    if (size == 0) return;
    std::vector<BYTE> info(size + 1);
    if (!GetFileVersionInfoA(m_strPath, handle, size + 1, info.data())) return;
    LPVOID value = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(info.data(), "\\VarFileInfo\\Translation", &value, &length) || length < 4) return;
    const BYTE* t = static_cast<const BYTE*>(value);
    // Two 16-bit values, low byte first: the bytes 09 04 B0 04 become "040904b0", the table name
    // that GetString puts in its path.
    const unsigned language = t[0] | (t[1] << 8), codePage = t[2] | (t[3] << 8);
    m_strTranslation.Format("%04x%04x", language, codePage);
    m_info.swap(info);
}

CString CFileVersion::GetString(const char* pszName) {
    Load();
    if (m_info.empty()) return CString();
    CString path;
    path.Format("\\StringFileInfo\\%s\\%s", (LPCTSTR)m_strTranslation, pszName);
    LPVOID value = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(m_info.data(), path, &value, &length) || !value) return CString();
    return CString(static_cast<const char*>(value));
}

// With 200 and 210, version 199 gives 1, 205 gives 0 and 210 gives 2.
int CFileVersion::Compare(int nMinimum, int nNew) {
    const CString text = GetString("FileVersion");
    if (text.IsEmpty()) throw PatchErrorNoVersion;
    const int version = ParseVersion(text);
    if (version < nMinimum) return 1;
    if (version < nNew) return 0;
    return 2;
}

int CFileVersion::ParseVersion(const char* pszText) {
    // A "." anywhere wins over a ",", even a later one: "2,10.5" splits at the dot and gives 205.
    const char separator = std::strchr(pszText, '.') ? '.' : std::strchr(pszText, ',') ? ',' : 0;
    if (!separator) throw PatchErrorNoVersion;
    const char* minor = std::strchr(pszText, separator) + 1;
    // The minor number is added unscaled: "2.5" gives 205, below the 210 of "2.10", and "1.100"
    // carries over to 200.
    return (int)(PartValue(pszText) * 100 + PartValue(minor));
}
