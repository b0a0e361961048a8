// Print files in and out of a sheet. The sheet editor's document derives from this class (the
// formula editor and the exports use it alone); what it needs of its owner comes through the
// storage context.
//
// Loading: the print XML goes into a DOM, its header elements into the sheet, its embedded
// stylesheet turns the data half into XSL-FO, the XSL-FO becomes an element tree of the model,
// and the FO reader builds the node tree from that tree. Every step catches its own failures:
// a load either fills the sheet or returns FALSE, and the owner discards the sheet then.
//
// Saving: the element writer turns the node tree into XSL-FO element trees (writing the
// linked files on the way), and the stylesheet writer fills the save skeleton's data half and
// stylesheet from them. A save either replaces the file with a complete one or leaves the
// disk as it was.
#pragma once

#include "model/core/StringW.h"
#include "platform/xml/XmlDom.h"
#include "storage/StorageContext.h"

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class CQMXMLNode;
class CEditNode;
class CEditContainer;
class CEditPrint;
class CEditTable;
class CEditRuby;
class CEditKan;
struct CWriteContext;
class CEditGraphic;
class CEditObject;
class CObjectNode;
class CFoExternalGraphicNode;
struct CFoStages;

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
    // Deletes linked files still staged by an unfinished save.
    virtual ~CPrintStorage();
    CPrintStorage(const CPrintStorage&) = delete;
    CPrintStorage& operator=(const CPrintStorage&) = delete;

    CStorageContext& GetStorageContext() { return m_Storage; }
    // At most this many nodes of the sheet and elements of its XSL-FO per load (tests lower them).
    void SetLoadLimits(size_t nodes, size_t elements) { m_nNodeLimit = nodes, m_nElementLimit = elements; }
    // The budget of the load under way, for readers of other documents that build beside these.
    CNodeBudget& GetNodeBudget() { return m_Budget; }

    // --- load pipeline ---
    // Fills an empty sheet from the new-sheet template (its vertical form on request).
    BOOL LoadTemplate(CEditPrint* pSheet, BOOL vertical = FALSE);
    // Loads the print file at the path (system code page) into an empty sheet.
    BOOL LoadXml(CEditPrint* pSheet, const char* path);
    // Loads print XML from UTF-16 text (a leading U+FEFF skipped); the sheet's path is the
    // context's current path.
    BOOL LoadXmlText(CEditPrint* pSheet, const CStringW& text);
    // Everything after the print XML is in the DOM: header, stylesheet, transformation, the
    // FO reader and the completion of the sheet. The DOM is freed as soon as what it holds has
    // been taken from it.
    BOOL TransformToFo(CEditPrint* pSheet, IXMLDOMDocument2Ptr pDom);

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

    // --- element writer ---
    // Writes the content of one container (paragraph, text box, name field, floating frame,
    // cell, furigana text or base, in-text answer, numbered underline, kunten part) below the
    // parent element; a table goes to BuildTableElements, the sheet to BuildSheetElements.
    // Pictures and objects are written as linked files beside the sheet's path, staged under
    // temporary names until CommitLinkedFiles. FALSE when something could not be written
    // (shown to the user where it is a file); the save that follows then fails.
    BOOL BuildElements(CEditNode* pContainer, CQMXMLNode* pParent, CWriteContext* pCtx);
    // One fo:block-container per paragraph, text box and page break of the sheet.
    BOOL BuildSheetElements(CEditPrint* pSheet, CQMXMLNode* pParent, CWriteContext* pCtx);
    BOOL BuildTableElements(CEditTable* pTable, CQMXMLNode* pTableAndCaption, CWriteContext* pCtx);
    BOOL BuildRubyElements(CEditRuby* pRuby, CQMXMLNode* pContainer, CWriteContext* pCtx);
    BOOL BuildKanbunElements(CEditKan* pKan, CQMXMLNode* pContainer, CWriteContext* pCtx);
    // Export only: characters of formula elements that the export substitution table knows
    // become their substitutes in the gaiji face.
    static void MapMathElementText(CQMXMLNode* pElement);
    // The linked files staged since the last commit or discard take their names (and are
    // recorded as the sheet's written files), or are deleted.
    BOOL CommitLinkedFiles();
    void DiscardLinkedFiles();
    BOOL HasWriteFailed() const { return m_bWriteFailed; }

    // --- stylesheet writer and saves ---
    // The print file at the path from the two element trees of the sheet (context's sheet).
    // The file on disk is replaced only by a complete file.
    BOOL WritePrintXml(CQMXMLNode* pFlow, const char* path, CQMXMLNode* pNameField);
    // The whole save of the sheet as plain print XML at the path, with its linked files:
    // either all of it is written or nothing changes on disk.
    BOOL SaveXml(CEditPrint* pSheet, const char* path);
    // The formula (.qmi) and kunten (.qmh) document forms of an element tree built by
    // BuildElements into a CFoBlockContainerNode.
    BOOL SaveMathFile(CQMXMLNode* pTree, const char* path);
    BOOL SaveKanbunFile(CQMXMLNode* pTree, const char* path);

protected:
    // The text of a built-in XML template (resource type "XML").
    virtual BOOL LoadTemplateText(int id, CStringW* pText);

    CStorageContext m_Storage;

private:
    BOOL BuildSheet(CEditPrint* pSheet, IXMLDOMDocument2Ptr pDom);
    // The sheet from what the DOM half of its load took from the print DOM.
    BOOL BuildSheetFrom(CEditPrint* pSheet, CFoStages& stages);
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

    // Element writer state: the numbers of the last picture and object file, the linked
    // files waiting for their commit (temporary path, final path) and the failure flag of
    // the save under way.
    void FailWrite(const CStringW& message);
    // Runs one step of the element writer; a failure is recorded for the save and gives FALSE.
    BOOL Step(const std::function<void()>& step);
    // After a save: commits or discards the staged linked files and clears the failure flag.
    BOOL FinishSave(BOOL ok);
    void ReplaceWithCheckedFile(const std::u16string& written, const std::u16string& target);
    CString NextLinkedName(int& counter, const char* extension);
    void WriteLinkedPicture(CEditGraphic* pGraphic, CQMXMLNode* pBlock);
    void KeepUnreadPicture(CEditGraphic* pGraphic, CFoExternalGraphicNode* pElement, const CString& folder);
    void WriteLinkedObject(CEditObject* pObject, CQMXMLNode* pBlock);
    void BuildFormulaElement(CEditNode* pFormula, CQMXMLNode* pBlock);
    void BuildContainerElements(CEditNode* pContainer, CQMXMLNode* pParent, CWriteContext& ctx);
    CEditPrint* SheetOf(CEditNode* pNode);
    BOOL SaveDocumentForm(CQMXMLNode* pTree, const char* path, BOOL bKanbun);
    int m_nPictureFiles = 0;
    int m_nObjectFiles = 0;
    std::vector<std::pair<CString, CString>> m_StagedFiles;
    std::set<CString> m_StagedNames;
    BOOL m_bWriteFailed = FALSE;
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
