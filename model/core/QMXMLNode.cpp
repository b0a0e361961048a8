/*
 * Keeps an ordered tree whose nodes own their children, and stores, reads and copies it through
 * the object archive. Ownership lives in the parent's child list; the child's parent link and
 * cached index are set beside it on each append or insert. Taking a child in does not remove it
 * from an earlier parent, so it must be detached first. A load stamps each node from a per-thread
 * counter, and the parent's child loop compares stamps to refuse any node that was not made for
 * that place. Copying a subtree runs the same storing and loading code over a memory file.
 */
#include "model/core/QMXMLNode.h"

#include "platform/afx/MemFile.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

IMPLEMENT_SERIAL(CQMXMLNode, CObject, 1)

namespace {
const int kSheetLineBreak = 0x11001002;
// Every sheet and formula code carries it; element codes never do.
const int kDocumentNodeBit = 0x00001000;

// Counts the node parts read, so that a child can be told from a back-reference: a child made
// for its place was read after its parent's child loop asked for it.
thread_local unsigned long long t_loadClock = 0;
// Child loops open on the stack of the current load.
thread_local int t_loadNesting = 0;

// The type code each node class stamps at construction.
int ClassTypeCode(const CRuntimeClass* pClass) {
    // One throwaway object per class and thread is built to learn the code; later loads take it
    // from the map, which needs no lock because it is per thread. A class that yields no
    // CQMXMLNode is remembered as 0.
    static thread_local std::unordered_map<const CRuntimeClass*, int> codes;
    auto it = codes.find(pClass);
    if (it != codes.end()) return it->second;
    std::unique_ptr<CObject> probe(pClass->CreateObject());
    CQMXMLNode* node = dynamic_cast<CQMXMLNode*>(probe.get());
    const int code = node ? node->GetType() : 0;
    codes[pClass] = code;
    return code;
}

// Element nodes are stored under the plain node's class with their element codes; every other
// class carries the code it stamps.
bool TypeAgreesWithClass(const CQMXMLNode* pNode) {
    const CRuntimeClass* pClass = pNode->GetRuntimeClass();
    // A plain node that claims the line break code 0x11001002 is refused here, since 0x11001002 &
    // 0x1000 is not zero.
    if (pClass == RUNTIME_CLASS(CQMXMLNode)) return (pNode->GetType() & kDocumentNodeBit) == 0;
    return pNode->GetType() == ClassTypeCode(pClass);
}
} // namespace

bool QMIsNullNode(const void* p) {
    // Launder the pointer so that a test of `this` is neither warned about nor removed.
    asm("" : "+r"(p));
    return p == nullptr;
}

CQMXMLNode::CQMXMLNode() = default;

CQMXMLNode::CQMXMLNode(int nType) : m_nType(nType) {}

// Recurses through the subtree but does not unlink this node from its parent. A node still in a
// child list must be detached before it is deleted, or the parent would delete it a second time.
CQMXMLNode::~CQMXMLNode() {
    for (CQMXMLNode* p : m_children) delete p;
    m_children.clear();
}

int CQMXMLNode::SetText(const CStringW& text) {
    if (QMIsNullNode(this)) return 0;
    try {
        m_strText = text;
        // The flag is worked out from the text just stored, so the two stay in step. The result 0
        // means either text that is not blank or a failure; an empty text gives 1.
        m_bBlank = m_strText.IsBlank() ? 1 : 0;
        return m_bBlank;
    } catch (...) {
        return 0;
    }
}

int CQMXMLNode::SetText(const WCHAR* psz) {
    if (QMIsNullNode(this)) return 0;
    try {
        // A null psz is stored as an empty text, so it sets the blank flag to 1.
        m_strText = psz;
        m_bBlank = m_strText.IsBlank() ? 1 : 0;
        return m_bBlank;
    } catch (...) {
        return 0;
    }
}

int CQMXMLNode::SetText(WCHAR ch) {
    if (QMIsNullNode(this)) return 0;
    try {
        m_strText = ch;
        m_bBlank = m_strText.IsBlank() ? 1 : 0;
        return m_bBlank;
    } catch (...) {
        return 0;
    }
}

void CQMXMLNode::AppendAllText(std::u16string& out) const {
    // A line break's own text is left out, but its children are still visited below.
    if (m_nType == kSheetLineBreak)
        out += u"\r\n";
    else
        out += m_strText.str();
    for (const CQMXMLNode* p : m_children) p->AppendAllText(out);
}

void CQMXMLNode::GetAllText(CStringW& out) const {
    std::u16string all;
    AppendAllText(all);
    // Passing the length keeps zero units inside the collected text, where a plain pointer would
    // stop at the first.
    out = CStringW(all.data(), (int)all.size());
}

int CQMXMLNode::GetIndexInParent() const {
    if (QMIsNullNode(this)) return -1;
    // A root answers 0, the same as a first child; test the parent link to tell them apart.
    if (!m_pParent) return 0;
    const std::vector<CQMXMLNode*>& list = m_pParent->m_children;
    // The hint is only a guess, because inserting or removing a child does not renumber its
    // siblings. After an insert at 0, the old first child still has hint 0, finds another node in
    // that slot, and the search below corrects it to 1.
    if (m_nIndexHint >= 0 && m_nIndexHint < (int)list.size() && list[m_nIndexHint] == this)
        return m_nIndexHint;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return -1;
    m_nIndexHint = (int)(it - list.begin());
    return m_nIndexHint;
}

CQMXMLNode* CQMXMLNode::GetRoot() {
    if (QMIsNullNode(this)) return nullptr;
    CQMXMLNode* p = this;
    while (p->m_pParent) p = p->m_pParent;
    return p;
}

CQMXMLNode* CQMXMLNode::FindAncestor(int nType, BOOL bIncludeSelf) {
    if (QMIsNullNode(this)) return nullptr;
    for (CQMXMLNode* p = bIncludeSelf ? this : m_pParent; p; p = p->m_pParent)
        if (p->m_nType == nType) return p;
    return nullptr;
}

CQMXMLNode* CQMXMLNode::FindAncestorByMask(int nMask, BOOL bIncludeSelf) {
    if (QMIsNullNode(this)) return nullptr;
    // One shared bit is enough for a match; a mask of 0 matches nothing.
    for (CQMXMLNode* p = bIncludeSelf ? this : m_pParent; p; p = p->m_pParent)
        if (p->m_nType & nMask) return p;
    return nullptr;
}

void CQMXMLNode::Detach() {
    if (QMIsNullNode(this) || !m_pParent) return;
    int i = GetIndexInParent();
    // When the parent's list does not hold this node, nothing is erased, but the stale parent link
    // is still cleared.
    if (i >= 0) m_pParent->m_children.erase(m_pParent->m_children.begin() + i);
    m_pParent = nullptr;
}

CQMXMLNode* CQMXMLNode::DetachAndDelete() {
    if (QMIsNullNode(this)) return nullptr;
    // Unlinking comes first, or the parent would keep a pointer to freed memory and delete it
    // again later.
    Detach();
    delete this;
    return nullptr;
}

int CQMXMLNode::HasChild(const CQMXMLNode* pNode) const {
    if (QMIsNullNode(this) || !pNode) return 0;
    // The child's parent link and the parent's list must agree; either one alone does not count.
    return pNode->m_pParent == this && IndexOfChild(pNode) >= 0 ? 1 : 0;
}

int CQMXMLNode::HasDescendant(const CQMXMLNode* pNode) const {
    if (QMIsNullNode(this) || !pNode) return 0;
    // Walk up from the node; each step is checked against the child lists, so a stale parent
    // link does not count.
    for (const CQMXMLNode* p = pNode; p->m_pParent; p = p->m_pParent) {
        if (!p->m_pParent->HasChild(p)) return 0;
        if (p->m_pParent == this) return 1;
    }
    return 0;
}

int CQMXMLNode::AppendChild(CQMXMLNode* pNode) {
    if (QMIsNullNode(this) || !pNode) return -1;
    try {
        // Room for a few at once: a load appends every child one by one.
        if (m_children.capacity() == 0) m_children.reserve(4);
        // The list grows before pNode is touched, so when memory runs out the node is unchanged
        // and still belongs to the caller.
        m_children.push_back(pNode);
    } catch (...) {
        return -1;
    }
    pNode->m_pParent = this;
    pNode->m_nIndexHint = (int)m_children.size() - 1;
    return pNode->m_nIndexHint;
}

void CQMXMLNode::InsertChild(int nIndex, CQMXMLNode* pNode) {
    if (QMIsNullNode(this) || !pNode) return;
    // With 3 children, -1 becomes 0 and 9 becomes 3, which appends.
    nIndex = std::clamp(nIndex, 0, (int)m_children.size());
    try {
        m_children.insert(m_children.begin() + nIndex, pNode);
    } catch (...) {
        return;
    }
    pNode->m_pParent = this;
    // The siblings pushed back keep their old hints; the next index lookup corrects them.
    pNode->m_nIndexHint = nIndex;
}

void CQMXMLNode::RemoveChildren(int nIndex, int nCount) {
    if (QMIsNullNode(this) || m_children.empty()) return;
    if (nIndex < 0 || nIndex >= (int)m_children.size() || nCount <= 0) return;
    // Cutting against the remaining count avoids adding two large numbers: with 5 children, nIndex
    // 3 and nCount 10 leave 2.
    nCount = std::min(nCount, (int)m_children.size() - nIndex);
    for (int i = nIndex; i < nIndex + nCount; ++i) m_children[i]->m_pParent = nullptr;
    m_children.erase(m_children.begin() + nIndex, m_children.begin() + nIndex + nCount);
}

void CQMXMLNode::RemoveChild(CQMXMLNode* pNode) {
    if (QMIsNullNode(this) || !pNode) return;
    int i = IndexOfChild(pNode);
    if (i >= 0) RemoveChildren(i, 1);
}

void CQMXMLNode::RemoveAllChildren() {
    if (QMIsNullNode(this)) return;
    for (CQMXMLNode* p : m_children) p->m_pParent = nullptr;
    m_children.clear();
}

void CQMXMLNode::DeleteAllChildren() {
    std::vector<CQMXMLNode*> old;
    // The list is emptied before the first delete, so a destructor that looks back at this node
    // finds no half-deleted siblings.
    old.swap(m_children);
    for (CQMXMLNode* p : old) {
        p->m_pParent = nullptr;
        delete p;
    }
}

void CQMXMLNode::DeleteChildAt(int nIndex) {
    if (nIndex < 0 || nIndex >= (int)m_children.size()) return;
    CQMXMLNode* p = m_children[nIndex];
    // The slot goes before the node does, so the list holds no dangling pointer while the
    // destructor runs.
    m_children.erase(m_children.begin() + nIndex);
    p->m_pParent = nullptr;
    delete p;
}

CQMXMLNode* CQMXMLNode::GetChildAt(int nIndex) const {
    return nIndex >= 0 && nIndex < (int)m_children.size() ? m_children[nIndex] : nullptr;
}

CQMXMLNode* CQMXMLNode::GetFirstChild() const {
    return m_children.empty() ? nullptr : m_children.front();
}

CQMXMLNode* CQMXMLNode::GetLastChild() const {
    return m_children.empty() ? nullptr : m_children.back();
}

int CQMXMLNode::IndexOfChild(const CQMXMLNode* pNode) const {
    if (!pNode) return -1;
    // The hint counts in the list of the node's own parent, so it is tried, and refreshed below,
    // only when that parent is this node.
    if (pNode->m_pParent == this) {
        int hint = pNode->m_nIndexHint;
        if (hint >= 0 && hint < (int)m_children.size() && m_children[hint] == pNode) return hint;
    }
    auto it = std::find(m_children.begin(), m_children.end(), pNode);
    if (it == m_children.end()) return -1;
    int i = (int)(it - m_children.begin());
    if (pNode->m_pParent == this) pNode->m_nIndexHint = i;
    return i;
}

CQMXMLNode* CQMXMLNode::GetNextSibling() const {
    if (!m_pParent) return nullptr;
    int i = GetIndexInParent();
    return i < 0 ? nullptr : m_pParent->GetChildAt(i + 1);
}

CQMXMLNode* CQMXMLNode::GetPrevSibling() const {
    if (!m_pParent) return nullptr;
    int i = GetIndexInParent();
    // Covers both the first child (0) and a node its parent does not list (-1).
    return i <= 0 ? nullptr : m_pParent->GetChildAt(i - 1);
}

CQMXMLNode* CQMXMLNode::GetNextInLevel() const {
    if (CQMXMLNode* p = GetNextSibling()) return p;
    if (!m_pParent) return nullptr;
    // Only the parent's direct neighbour is tried. With A(a1, a2) and B(b1), the node after a2 is
    // b1; if B has no children the answer is null.
    CQMXMLNode* uncle = m_pParent->GetNextSibling();
    return uncle ? uncle->GetFirstChild() : nullptr;
}

CQMXMLNode* CQMXMLNode::GetPrevInLevel() const {
    if (CQMXMLNode* p = GetPrevSibling()) return p;
    if (!m_pParent) return nullptr;
    CQMXMLNode* uncle = m_pParent->GetPrevSibling();
    return uncle ? uncle->GetLastChild() : nullptr;
}

int CQMXMLNode::InsertBefore(CQMXMLNode* pNode) {
    if (!m_pParent) return 0;
    int i = GetIndexInParent();
    // pNode takes this node's index and this node moves one place on. The return value is 0
    // whether or not anything was inserted.
    if (i >= 0) m_pParent->InsertChild(i, pNode);
    return 0;
}

CQMXMLNode* CQMXMLNode::FindDescendant(int nType) {
    // The node itself is tested first, then each child's whole subtree in order, so the first
    // match in document order wins.
    if (m_nType == nType) return this;
    for (CQMXMLNode* p : m_children)
        if (CQMXMLNode* found = p->FindDescendant(nType)) return found;
    return nullptr;
}

CQMXMLNode* CQMXMLNode::FindDescendantByMask(int nMask) {
    if (m_nType & nMask) return this;
    for (CQMXMLNode* p : m_children)
        if (CQMXMLNode* found = p->FindDescendantByMask(nMask)) return found;
    return nullptr;
}

void CQMXMLNode::PropagateMode() {
    for (CQMXMLNode* p : m_children) {
        // Overwrites the mode of every descendant; this node's own mode is the source and stays as
        // it is.
        p->m_nMode = m_nMode;
        p->PropagateMode();
    }
}

BOOL CQMXMLNode::CopyTo(CQMXMLNode* pTarget) {
    if (!pTarget) return FALSE;
    try {
        CMemFile file(4096);
        {
            CArchive ar(&file, CArchive::store, 4096);
            // The root is written without a class tag because Serialize is called directly, so
            // pTarget must already be of the right class. Children carry tags and are created by
            // the load.
            Serialize(ar);
            // Closing flushes the archive's buffer into the file; without it the load below could
            // read a cut stream.
            ar.Close();
        }
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load, 4096);
        pTarget->Serialize(ar);
        ar.Close();
        return TRUE;
    } catch (CException* e) {
        // Archive errors are thrown as pointers, so the handler has to release the object itself.
        e->Delete();
    } catch (...) {
    }
    return FALSE;
}

void CQMXMLNode::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        m_strText.Serialize(ar);
        // The load below reads the fields in exactly this order; a change on one side breaks
        // stored trees.
        ar << m_nType << m_nSpare << m_bBlank << m_nTemplateKind << m_nMode << (int)m_children.size();
        for (CQMXMLNode* p : m_children) ar << p;
        return;
    }
    // The stamp is taken before anything is read, so a node still loading is already older than
    // any child asked for later.
    m_nLoadStamp = ++t_loadClock;
    m_strText.Serialize(ar);
    int nCount = 0;
    ar >> m_nType;
    // Code tests decide how a node is cast: a code of another class would make it pass for one.
    if (!TypeAgreesWithClass(this)) AfxThrowArchiveException(CArchiveException::badClass);
    ar >> m_nSpare >> m_bBlank >> m_nTemplateKind >> m_nMode >> nCount;
    if (nCount <= 0) return;
    // The count goes down in a destructor so that an archive exception thrown in the loop also
    // restores it; otherwise the next load on this thread would start too deep.
    struct Nesting {
        Nesting() { ++t_loadNesting; }
        ~Nesting() { --t_loadNesting; }
    } nesting;
    // 512 open child loops pass and the 513th throws. Leaves returned above and do not count.
    if (t_loadNesting > kMaxLoadNesting) AfxThrowArchiveException(CArchiveException::badIndex);
    for (int i = 0; i < nCount; ++i) {
        // If the clock stands at 7, a fresh child gets stamp 8, even if its own subtree then moves
        // the clock to 12. A node stamped 7 or less existed before.
        const unsigned long long asked = t_loadClock;
        CQMXMLNode* p = static_cast<CQMXMLNode*>(ar.ReadObject(RUNTIME_CLASS(CQMXMLNode)));
        // A stored null is skipped, so the node may end up with fewer children than nCount.
        if (!p) continue;
        // A stored tree names every node once. A node read before this child was asked for is a
        // back-reference, maybe to a node still loading (an enclosing node, or one whose embedded
        // member is loading now): taking it would make a cycle or a second owner.
        if (p->m_nLoadStamp <= asked || p->m_pParent) AfxThrowArchiveException(CArchiveException::badIndex);
        if (!CanHoldLoadedChild(p)) {
            // The child was made for this place and nothing owns it yet, so it is deleted before
            // the throw.
            delete p;
            AfxThrowArchiveException(CArchiveException::badClass);
        }
        AppendChild(p);
    }
}

BOOL CQMXMLNode::CanHoldLoadedChild(const CQMXMLNode*) const {
    // The plain node takes any child; a class with stricter rules overrides this, and a refusal
    // ends the load.
    return TRUE;
}
