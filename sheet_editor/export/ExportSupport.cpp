/*
 * Stateless helpers for taking a DOM apart and putting results on disk. The DOM readers hand back
 * plain vectors, so callers can loop without touching node lists or maps. Text goes through
 * AppendAnsi into one byte string, which WriteWholeFile can then store in a single step. The file
 * functions report failure as false and leave any message to the caller.
 */
#include "sheet_editor/export/ExportSupport.h"

#include "platform/win/CodePage.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <sys/stat.h>

namespace exportsupport {

std::vector<IXMLDOMNodePtr> ElementChildren(const IXMLDOMNodePtr& pNode) {
    std::vector<IXMLDOMNodePtr> children;
    IXMLDOMNodeListPtr list = pNode->childNodes();
    const LONG n = list->length();
    for (LONG i = 0; i < n; ++i) {
        IXMLDOMNodePtr child = list->item(i);
        if (child && child->nodeType() == NODE_ELEMENT) children.push_back(child);
    }
    return children;
}

std::vector<std::pair<std::u16string, std::u16string>> AttributesOf(const IXMLDOMNodePtr& pNode) {
    std::vector<std::pair<std::u16string, std::u16string>> pairs;
    IXMLDOMNamedNodeMapPtr map = pNode->attributes();
    if (!map) return pairs;
    const LONG n = map->length();
    pairs.reserve((size_t)n);
    for (LONG i = 0; i < n; ++i) {
        IXMLDOMNodePtr a = map->item(i);
        if (a && a->nodeType() == NODE_ATTRIBUTE) pairs.emplace_back(a->nodeName(), a->nodeValue());
    }
    return pairs;
}

bool IsTextNode(const IXMLDOMNodePtr& pNode) {
    const DOMNodeType type = pNode->nodeType();
    return type == NODE_TEXT || type == NODE_CDATA_SECTION;
}

void AppendAnsi(std::string& out, const std::u16string& text) {
    if (text.empty()) return;
    // The first call only measures, the second fills. The length is passed in, so no terminator is
    // counted: in cp932 "Aあ" adds 3 bytes.
    const int n = WideCharToMultiByte(CP_ACP, 0, text.data(), (int)text.size(), nullptr, 0, nullptr, nullptr);
    if (n <= 0) return;
    const size_t at = out.size();
    out.resize(at + (size_t)n);
    WideCharToMultiByte(CP_ACP, 0, text.data(), (int)text.size(), &out[at], n, nullptr, nullptr);
}

bool WriteWholeFile(const CString& path, const std::string& bytes) {
    QSaveFile file(QFile::decodeName(path.GetString()));
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes.data(), (qint64)bytes.size()) != (qint64)bytes.size()) {
        // After a short write nothing may be committed, or half a file would replace the old one.
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool EnsureFolder(const CString& path) {
    struct stat st;
    if (stat(path.GetString(), &st) == 0) return S_ISDIR(st.st_mode);
    // Only the last level is made; the parent must exist. EEXIST covers a folder that appeared
    // after the stat.
    return mkdir(path.GetString(), 0777) == 0 || errno == EEXIST;
}

} // namespace exportsupport
