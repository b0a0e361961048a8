// The linked files a print file stops using when it is rewritten: remembered before, deleted
// after. Links are compared as files, not as spellings ("a.png", "./a.png" and ".\a.png" are one
// file, and so are two names of one file on disk), and only plain file names beside the print
// file are ever deleted: a name with a folder part, "..", or an absolute path is kept whatever
// happens, since the names come from the bank and from the caller's saved sheet.
#pragma once
#include "platform/xml/XmlDom.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

class QmpForeignFileEraser {
public:
    QmpForeignFileEraser() = default;
    QmpForeignFileEraser(const QmpForeignFileEraser&) = delete;
    QmpForeignFileEraser& operator=(const QmpForeignFileEraser&) = delete;

    // Notes the files the document links; FALSE when a query fails.
    virtual BOOL RememberLinkedFiles(const char* pszPrintFile, const IXMLDOMDocument2Ptr& doc);
    // Deletes the noted files the document no longer links; FALSE (and nothing deleted) when a
    // query fails. Files that cannot be deleted are left.
    virtual BOOL EraseUnlinkedFiles(const char* pszPrintFile, const IXMLDOMDocument2Ptr& doc);
    virtual ~QmpForeignFileEraser() = default;

    // A link as the eraser compares it: the path beside the print file with "\" read as "/",
    // "./" steps, repeated "/" and "x/.." folded; plain tells whether it names a file right beside the
    // print file (no folder part, no "..", not absolute).
    struct Link {
        std::string path;
        bool plain;
        bool operator<(const Link& o) const { return path < o.path; }
    };
    static bool NormaliseLink(const std::string& folder, const std::string& value, Link* pLink);
    const std::set<Link>& GetRemembered() const { return m_Remembered; }

protected:
    virtual BOOL CollectLinkedFiles(const char* pszPrintFile, const IXMLDOMDocument2Ptr& doc,
                                    std::set<Link>* pSet);
    virtual BOOL CollectAttributeValues(const IXMLDOMDocument2Ptr& doc, const char16_t* pszElement,
                                        const char16_t* pszAttribute, std::vector<std::string>* pValues);
    // The attribute's text as the file system names it (UTF-8); empty when missing.
    virtual std::string GetAttributeText(const IXMLDOMNodePtr& node, const char16_t* pszAttribute);

    std::set<Link> m_Remembered;
    std::set<Link> m_Current;
};
