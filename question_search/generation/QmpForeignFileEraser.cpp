/*
 * Deletes the object and image files that a print document linked before a rewrite and no longer
 * links after it. RememberLinkedFiles has to run on the old document and EraseUnlinkedFiles on the
 * new one, on the same object, because m_Remembered carries the old links from one call to the
 * other. Both gather links through CollectLinkedFiles, which turns attribute values into Link
 * entries with NormaliseLink. The erasing call then compares the two sets by path and by file
 * identity before it unlinks.
 */
#include "question_search/generation/QmpForeignFileEraser.h"

#include "platform/win/CodePage.h"

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A bare name or null gives ".", "out/p.xml" gives "out", and "/p.xml" gives "/" because a slash
// at 0 keeps one character.
std::string FolderOf(const char* pszPrintFile) {
    std::string path = pszPrintFile ? pszPrintFile : "";
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

typedef std::pair<dev_t, ino_t> FileId;

// Device and inode together identify a file whatever its spelling. False, with pId untouched, when
// stat fails, for instance because the file does not exist.
bool IdOf(const std::string& path, FileId* pId) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return false;
    *pId = FileId(st.st_dev, st.st_ino);
    return true;
}

} // namespace

// Splits the value at slashes and rebuilds it. "img/../a.png" pushes "img", pops it at "..", and
// ends as folder/a.png with plain false, since dotdot stays set. A ".." with nothing to pop stays
// as a step. Values without a real step, such as "" or "./", return false and leave pLink unset.
bool QmpForeignFileEraser::NormaliseLink(const std::string& folder, const std::string& value, Link* pLink) {
    std::string v = value;
    for (char& c : v)
        if (c == '\\') c = '/';
    const bool absolute = !v.empty() && v[0] == '/';
    // The steps without "." and empty ones.
    std::vector<std::string> steps;
    bool dotdot = false;
    for (size_t at = 0; at <= v.size();) {
        size_t end = v.find('/', at);
        if (end == std::string::npos) end = v.size();
        const std::string step = v.substr(at, end - at);
        if (step == "..") {
            dotdot = true;
            // Folded by its text, for the comparison only: such a name is never deleted.
            if (!steps.empty() && steps.back() != "..") {
                steps.pop_back();
                at = end + 1;
                continue;
            }
        }
        if (!step.empty() && step != ".") steps.push_back(step);
        at = end + 1;
    }
    if (steps.empty()) return false;
    std::string joined;
    for (const std::string& s : steps) joined += (joined.empty() ? "" : "/") + s;
    pLink->plain = !absolute && !dotdot && steps.size() == 1;
    pLink->path = absolute ? "/" + joined : folder + "/" + joined;
    return true;
}

BOOL QmpForeignFileEraser::RememberLinkedFiles(const char* pszPrintFile, const IXMLDOMDocument2Ptr& doc) {
    m_Remembered.clear();
    m_Current.clear();
    return CollectLinkedFiles(pszPrintFile, doc, &m_Remembered);
}

BOOL QmpForeignFileEraser::EraseUnlinkedFiles(const char* pszPrintFile, const IXMLDOMDocument2Ptr& doc) {
    m_Current.clear();
    // The new links are collected completely before the first unlink, so a failed query returns
    // while the files are still there.
    if (!CollectLinkedFiles(pszPrintFile, doc, &m_Current)) return FALSE;
    // What the document still links, as files where they exist.
    std::set<FileId> linked;
    for (const Link& l : m_Current) {
        FileId id;
        if (IdOf(l.path, &id)) linked.insert(id);
    }
    for (const Link& l : m_Remembered) {
        // Equal paths are settled here without touching the disk. The identity test below keeps a
        // file that the document now links under another name, and skips names that no longer
        // exist.
        if (!l.plain || m_Current.count(l)) continue;
        FileId id;
        if (!IdOf(l.path, &id) || linked.count(id)) continue;
        if (unlink(l.path.c_str()) == 0) std::printf("Erase file : %s\n", l.path.c_str());
    }
    return TRUE;
}

BOOL QmpForeignFileEraser::CollectLinkedFiles(const char* pszPrintFile, const IXMLDOMDocument2Ptr& doc,
                                              std::set<Link>* pSet) {
    const std::string folder = FolderOf(pszPrintFile);
    static const std::pair<const char16_t*, const char16_t*> kLinks[] = {{u"object", u"data"},
                                                                         {u"img", u"src"}};
    for (const auto& link : kLinks) {
        std::vector<std::string> values;
        if (!CollectAttributeValues(doc, link.first, link.second, &values)) return FALSE;
        for (const std::string& v : values) {
            Link l;
            if (NormaliseLink(folder, v, &l)) pSet->insert(l);
        }
    }
    return TRUE;
}

// Duplicates stay in the list; the caller's set merges them. A throw partway leaves the values
// read so far in pValues, and the caller drops them with the FALSE result.
BOOL QmpForeignFileEraser::CollectAttributeValues(const IXMLDOMDocument2Ptr& doc, const char16_t* pszElement,
                                                  const char16_t* pszAttribute,
                                                  std::vector<std::string>* pValues) {
    try {
        IXMLDOMNodeListPtr nodes = doc->selectNodes((u"//" + std::u16string(pszElement)).c_str());
        for (LONG i = 0; i < nodes->length(); ++i) {
            std::string v = GetAttributeText(nodes->item(i), pszAttribute);
            if (!v.empty()) pValues->push_back(v);
        }
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}

std::string QmpForeignFileEraser::GetAttributeText(const IXMLDOMNodePtr& node, const char16_t* pszAttribute) {
    try {
        IXMLDOMElementPtr e = node;
        if (!e) return std::string();
        std::optional<std::u16string> v = e->getAttribute(pszAttribute);
        if (!v || v->empty()) return std::string();
        // The first call only measures. The length is passed explicitly, so n counts no terminator
        // and the string gets exactly n bytes.
        const int n = WideCharToMultiByte(CP_UTF8, 0, (LPCWSTR)v->c_str(), (int)v->size(), nullptr, 0,
                                          nullptr, nullptr);
        if (n <= 0) return std::string();
        std::string out((size_t)n, '\0');
        WideCharToMultiByte(CP_UTF8, 0, (LPCWSTR)v->c_str(), (int)v->size(), &out[0], n, nullptr, nullptr);
        return out;
    } catch (...) {
        return std::string();
    }
}
