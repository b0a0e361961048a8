// Print files in and out of a sheet. The sheet editor's document derives from this class (the
// formula editor and the exports use it alone); what it needs of its owner comes through the
// storage context.
//
// Loading: the print XML goes into a DOM, its header elements into the sheet, its embedded
// stylesheet turns the data half into XSL-FO, the XSL-FO becomes an element tree of the model,
// and the FO reader builds the node tree from that tree. Every step catches its own failures:
// a load either fills the sheet or returns FALSE, and the owner discards the sheet then.
#pragma once

#include "model/core/StringW.h"
#include "platform/xml/XmlDom.h"
#include "storage/StorageContext.h"

class CQMXMLNode;
class CEditNode;
class CEditContainer;
class CEditPrint;
class CEditTable;
class CEditRuby;
class CEditKan;
class CObjectNode;

// At most so many elements in the XSL-FO element tree of one load.
enum : size_t { kFoElementLimit = 1000000 };

// How many nodes one load may still build: a stylesheet can turn a small file into any amount
// of XSL-FO, and the sheet's nodes are large. Past the bound the load fails.
class CNodeBudget {
public:
    enum : size_t { kSheetNodes = 1000000 }; // some 1000 pages
    struct Exceeded {};
    void Reset(size_t nodes = kSheetNodes) { m_left = nodes, m_bExceeded = false; }
    // Throws Exceeded when fewer than n are left.
    void Take(size_t n) {
        if (n > m_left) {
            m_bExceeded = true;
            throw Exceeded();
        }
        m_left -= n;
    }
    bool IsExceeded() const { return m_bExceeded; }

private:
    size_t m_left = kSheetNodes;
    bool m_bExceeded = false;
};

class CPrintStorage {
public:
    CPrintStorage() = default;
    virtual ~CPrintStorage() = default;
    CPrintStorage(const CPrintStorage&) = delete;
    CPrintStorage& operator=(const CPrintStorage&) = delete;

    CStorageContext& GetStorageContext() { return m_Storage; }
    // At most this many nodes of the sheet and elements of its XSL-FO per load (tests lower them).
    void SetLoadLimits(size_t nodes, size_t elements) { m_nNodeLimit = nodes, m_nElementLimit = elements; }

    // --- load pipeline ---
    // Fills an empty sheet from the new-sheet template (its vertical form on request).
    BOOL LoadTemplate(CEditPrint* pSheet, BOOL vertical = FALSE);
    // Loads the print file at the path (system code page) into an empty sheet.
    BOOL LoadXml(CEditPrint* pSheet, const char* path);
    // Loads print XML from UTF-16 text (a leading U+FEFF skipped); the sheet's path is the
    // context's current path.
    BOOL LoadXmlText(CEditPrint* pSheet, const CStringW& text);
    // Everything after the print XML is in the DOM: header, stylesheet, transformation, the
    // FO reader and the completion of the sheet.
    BOOL TransformToFo(CEditPrint* pSheet, const IXMLDOMDocument2Ptr& pDom);

    // --- FO reader ---
    // Block-level content of an element into the target; a failure abandons the rest of the
    // element and keeps what was built.
    void ReadFoNode(CQMXMLNode* pElement, CEditNode* pTarget);
    // The children of one fo:block into the target, then the line break that ends the line.
    void ReadFoInline(CQMXMLNode* pBlock, CEditNode* pTarget);
    void ReadFoTable(CQMXMLNode* pElement, CEditTable* pTable);
    void ReadFoRuby(CQMXMLNode* pElement, CEditRuby* pRuby);
    void ReadFoKanbun(CQMXMLNode* pElement, CEditKan* pKan);
    void ReadFoKanbunPart(CQMXMLNode* pElement, CEditContainer* pPart);

protected:
    // The text of a built-in XML template (resource type "XML").
    virtual BOOL LoadTemplateText(int id, CStringW* pText);

    CStorageContext m_Storage;

private:
    BOOL BuildSheet(CEditPrint* pSheet, const IXMLDOMDocument2Ptr& pDom);
    // What a failed load had put into the sheet goes again.
    static void EmptySheet(CEditPrint* pSheet);
    void ReadFoBlockChild(CQMXMLNode* pChild, CEditNode* pTarget);
    void ReadPageSequenceMaster(CQMXMLNode* pElement, CEditPrint* pSheet);
    void ReadNameFieldContent(CQMXMLNode* pElement, CEditPrint* pSheet);
    void ReadFlow(CQMXMLNode* pElement, CEditPrint* pSheet);
    void ReadInlineContainer(CQMXMLNode* pElement, CEditNode* pTarget);
    void ReadScoreScope(CQMXMLNode* pElement, CEditNode* pTarget);
    void ReadForeignObject(CQMXMLNode* pElement, CEditNode* pTarget);
    void ReadObject(CObjectNode* pItem, CEditNode* pTarget);
    void ReadExternalGraphic(CQMXMLNode* pElement, CEditNode* pTarget);
    // In the context and in the sheet's own list.
    void RecordLoadedFile(const CString& path);

    size_t m_nNodeLimit = CNodeBudget::kSheetNodes;
    size_t m_nElementLimit = kFoElementLimit;
    CNodeBudget m_Budget;
    // Score marks met so far in the part (or in-text answer, or numbered underline) being read:
    // the k-th mark takes the k-th score item of its select.
    int m_nScoreMarks = 0;
};

// The element tree of an XSLT or XSL-FO DOM element and its descendants; null for any other
// node and for a tree of more than maxElements elements. The caller owns the tree.
CQMXMLNode* CreateFoElementTree(const IXMLDOMNodePtr& pDom, size_t maxElements = kFoElementLimit);
// Copies the DOM node's attributes into the element node and appends a child element node per
// child element whose name the model knows (others are dropped with their subtrees); text and
// CDATA children become the node's text.
void ReadFoDomTree(CQMXMLNode* pElement, const IXMLDOMNodePtr& pDom);
// Only the attributes, each through CQMXMLNode::SetAttribute.
void CopyFoAttributes(CQMXMLNode* pElement, const IXMLDOMNodePtr& pDom);
