// Small pieces the print-XML exports share: walking DOM children, reading attributes, the
// system code page, bounded recursion and files written whole.
#pragma once

#include "platform/afx/String.h"
#include "platform/xml/XmlDom.h"

#include <string>
#include <vector>

namespace exportsupport {

// Nesting deeper than this is not followed: no print file comes near it, and a hostile one
// must not run the stack out.
enum : int { kMaxNesting = 400 };

// Counts one level of nesting for as long as it lives; Entered() is false past the bound.
class CNestingGuard {
public:
    explicit CNestingGuard(int& depth) : m_depth(depth) { ++m_depth; }
    ~CNestingGuard() { --m_depth; }
    CNestingGuard(const CNestingGuard&) = delete;
    CNestingGuard& operator=(const CNestingGuard&) = delete;
    bool Entered() const { return m_depth <= kMaxNesting; }

private:
    int& m_depth;
};

// The element children of a node, in order.
std::vector<IXMLDOMNodePtr> ElementChildren(const IXMLDOMNodePtr& pNode);
// The attributes of an element as (name, value) pairs in document order; none for other nodes.
std::vector<std::pair<std::u16string, std::u16string>> AttributesOf(const IXMLDOMNodePtr& pNode);
// True for text and CDATA nodes.
bool IsTextNode(const IXMLDOMNodePtr& pNode);

// UTF-16 in the system code page (cp932); a character it lacks becomes "?".
void AppendAnsi(std::string& out, const std::u16string& text);

// Writes the bytes as the whole file: into a new file beside it, then renamed over it, so
// that the old file stays as it was when anything fails.
bool WriteWholeFile(const CString& path, const std::string& bytes);

// Creates the folder when it is not there; true when it is there afterwards.
bool EnsureFolder(const CString& path);

} // namespace exportsupport
