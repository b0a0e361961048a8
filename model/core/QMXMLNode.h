// The tree node under every object of the document model: a type code, a text, a few
// integers, a parent link and ordered owned children, stored in the object archive.
//
// Null-node convention: the operations marked "null-safe" may be called through a null
// pointer; they then do nothing and return their failure value. They also trap every failure
// inside themselves. The other operations require a real node.
#pragma once
#include "model/core/StringW.h"

// The model is built twice, for the sheet editor and for the figure editor, with classes laid out
// differently: code that uses it must say which build it is compiled against (linking model or
// model_figure does).
#ifndef QM_MODEL_FIGURE
#error "QM_MODEL_FIGURE is not defined: link model or model_figure"
#endif

#include <vector>

class CQMXMLNode : public CObject {
    DECLARE_SERIAL(CQMXMLNode)
public:
    CQMXMLNode();
    explicit CQMXMLNode(int nType);
    // Deletes the whole subtree.
    ~CQMXMLNode() override;
    CQMXMLNode(const CQMXMLNode&) = delete;
    CQMXMLNode& operator=(const CQMXMLNode&) = delete;

    // Replace the text and set the blank flag (1 when empty or only U+0020), returning it.
    int SetText(const CStringW& text); // null-safe: 0
    int SetText(const WCHAR* psz);     // null-safe: 0
    int SetText(WCHAR ch);             // null-safe: 0
    // This node's text and, depth first, every descendant's; a sheet line break (type
    // 0x11001002) gives CR LF instead.
    void GetAllText(CStringW& out) const;

    int GetIndexInParent() const;                                 // null-safe: -1; 0 without a parent
    CQMXMLNode* GetRoot();                                        // null-safe: null
    CQMXMLNode* FindAncestor(int nType, BOOL bIncludeSelf);       // null-safe: null
    CQMXMLNode* FindAncestorByMask(int nMask, BOOL bIncludeSelf); // null-safe: null
    void Detach();                                                // null-safe
    CQMXMLNode* DetachAndDelete();                                // null-safe; always null
    int HasChild(const CQMXMLNode* pNode) const;                  // null-safe: 0
    int HasDescendant(const CQMXMLNode* pNode) const;             // null-safe: 0
    // Take ownership of pNode. AppendChild returns its index; InsertChild clamps the index
    // into 0..count.
    int AppendChild(CQMXMLNode* pNode);              // null-safe: -1
    void InsertChild(int nIndex, CQMXMLNode* pNode); // null-safe
    // Hand children back to the caller (parents cleared, nothing deleted). The range is cut
    // to the existing children.
    void RemoveChildren(int nIndex, int nCount); // null-safe
    void RemoveChild(CQMXMLNode* pNode);         // null-safe
    void RemoveAllChildren();                    // null-safe
    void DeleteAllChildren();
    void DeleteChildAt(int nIndex); // nothing for an index out of range

    int GetChildCount() const { return (int)m_children.size(); }
    // Null for an index out of range.
    CQMXMLNode* GetChildAt(int nIndex) const;
    const std::vector<CQMXMLNode*>& GetChildren() const { return m_children; }
    CQMXMLNode* GetFirstChild() const;
    CQMXMLNode* GetLastChild() const;
    int IndexOfChild(const CQMXMLNode* pNode) const;
    CQMXMLNode* GetParent() const { return m_pParent; }
    CQMXMLNode* GetNextSibling() const;
    CQMXMLNode* GetPrevSibling() const;
    CQMXMLNode* GetNextInLevel() const;
    CQMXMLNode* GetPrevInLevel() const;
    // Inserts pNode into this node's parent just before this node; nothing without a parent.
    int InsertBefore(CQMXMLNode* pNode);
    CQMXMLNode* FindDescendant(int nType);
    CQMXMLNode* FindDescendantByMask(int nMask);
    void PropagateMode();
    // Makes pTarget (a node of the same class, best without children: loaded children are
    // appended) a copy of this subtree through an in-memory archive. Traps every failure and
    // returns FALSE; the target is then left as far as loading got.
    BOOL CopyTo(CQMXMLNode* pTarget);

    // Text, type code, spare flag, blank flag, template kind, mode, child count, then each
    // child as a tagged object. Archive failures reach the caller (the text traps its own).
    // Loading refuses, as archive errors: a type code that is not its class's, a child that the
    // archive did not make for this place (a back-reference: a cycle or a second owner), a child
    // this node may not hold, and nesting deeper than kMaxLoadNesting.
    void Serialize(CArchive& ar) override;
    // Whether a child of this class may stand below this node when a stored tree is read.
    virtual BOOL CanHoldLoadedChild(const CQMXMLNode* pChild) const;

    enum { kMaxLoadNesting = 512 };

    // Parses one XML attribute of an element node into the element's typed members; names
    // the element does not know are dropped (model/xml/AttributeReader.cpp).
    static void SetAttribute(CQMXMLNode* pNode, const CStringW& name, const CStringW& value);

    int GetType() const { return m_nType; }
    const CStringW& GetText() const { return m_strText; }

    int m_nType = 0;
    CQMXMLNode* m_pParent = nullptr; // not owned, not stored
    int m_nSpare = 1;
    int m_bBlank = 0;
    int m_nTemplateKind = 0;
    int m_nMode = 0;
    CStringW m_strText;

protected:
    std::vector<CQMXMLNode*> m_children; // owned

private:
    void AppendAllText(std::u16string& out) const;
    mutable int m_nIndexHint = -1;       // last known index in the parent's list
    unsigned long long m_nLoadStamp = 0; // when its node part was last read (a load counter)
};

// A pointer test that the compiler may not fold away for `this`.
bool QMIsNullNode(const void* p);
