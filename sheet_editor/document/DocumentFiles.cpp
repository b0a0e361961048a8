#include "sheet_editor/document/DocumentFiles.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

int ReadLeadingBytes(const char* path, char lead[4]) {
    std::memset(lead, 0, 4);
    if (!path || !*path) return -1;
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return -1;
    struct stat st;
    if (fstat(fileno(f), &st) != 0 || S_ISDIR(st.st_mode)) {
        std::fclose(f);
        return -1;
    }
    const int n = (int)std::fread(lead, 1, 4, f);
    std::fclose(f);
    return n;
}

BOOL FileSizeAbove(const char* path, long long size) {
    struct stat st;
    return path && stat(path, &st) == 0 && (long long)st.st_size > size;
}

BOOL IsCabinetSignature(const char lead[4]) {
    return std::memcmp(lead, "MSCF", 4) == 0;
}

CPrivateFolder::CPrivateFolder(const CString& base) {
    if (base.IsEmpty()) return;
    std::string pattern = base.str();
    if (pattern.back() != '/') pattern += '/';
    pattern += "qm-XXXXXX";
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
    m_strTitle = CString(dot != std::string::npos && dot > 0 ? name.substr(0, dot) : name);
}

CString ReplaceExtension(const CString& path, const char* extension) {
    if (path.IsEmpty()) return CString("無題") + extension;
    const std::string p = path.str();
    const size_t slash = p.rfind('/');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = p.rfind('.');
    const std::string stem = dot != std::string::npos && dot > start ? p.substr(0, dot) : p;
    return CString(stem) + extension;
}
