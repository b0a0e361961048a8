/*
 * Helpers for paths and temporary folders, with "/" as the separator. CPrivateFolder ties a unique
 * directory to an object's lifetime, while CSplitPath and ReplaceExtension cut paths purely as
 * text, without looking at the disk.
 */
#include "sheet_editor/document/DocumentFiles.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

BOOL IsCabinetSignature(const char lead[4]) {
    return std::memcmp(lead, "MSCF", 4) == 0;
}

CPrivateFolder::CPrivateFolder(const CString& base) {
    if (base.IsEmpty()) return;
    std::string pattern = base.str();
    if (pattern.back() != '/') pattern += '/';
    pattern += "qm-XXXXXX";
    // mkdtemp replaces the six X in place, so it needs a writable, null-terminated buffer. If it
    // fails, m_strPath stays empty and IsMade reports FALSE.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back(0);
    if (mkdtemp(buffer.data())) m_strPath = CString(std::string(buffer.data()) + "/");
}

CPrivateFolder::~CPrivateFolder() {
    if (!m_strPath.IsEmpty()) rmdir(m_strPath);
}

CSplitPath::CSplitPath(const char* path) {
    const std::string p = path ? path : "";
    const size_t slash = p.rfind('/');
    m_strFolder = CString(slash == std::string::npos ? std::string("./") : p.substr(0, slash + 1));
    m_strName = CString(slash == std::string::npos ? p : p.substr(slash + 1));
    const std::string name = m_strName.str();
    const size_t dot = name.rfind('.');
    // A leading dot does not start an extension: ".abc" keeps its whole name as title, "a.b.qmd"
    // gives "a.b".
    m_strTitle = CString(dot != std::string::npos && dot > 0 ? name.substr(0, dot) : name);
}

CString ReplaceExtension(const CString& path, const char* extension) {
    if (path.IsEmpty()) return CString("無題") + extension;
    const std::string p = path.str();
    const size_t slash = p.rfind('/');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = p.rfind('.');
    // Comparing with start ignores dots in folder names: "/a.b/test" becomes "/a.b/test.htm".
    const std::string stem = dot != std::string::npos && dot > start ? p.substr(0, dot) : p;
    return CString(stem) + extension;
}
