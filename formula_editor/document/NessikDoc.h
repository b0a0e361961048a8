// The formula editor's document: one formula under a CEditMathSentence, the undo history of the
// view's edits and the nodes those edits took out of the tree. Its native data is the formula
// document text (XSL-FO with MathML, cp932), the form of the sheet editor's ".qmi" files.
#pragma once

#include "formula_editor/document/EditMathSentence.h"
#include "platform/afxwin/Document.h"
#include "platform/ole/OleServerItem.h"
#include "storage/PrintStorage.h"
#include "storage/history/UndoHistory.h"

#include <functional>
#include <memory>

class CEditUndoList;
class CNessikSrvrItem;
struct CWriteContext;

// The class id of "Nessik.Document".
extern const CLSID CLSID_NessikDocument;

// Why the native data could not be taken or made; the text is cp932.
class CFormulaDataException : public CException {
    DECLARE_DYNAMIC(CFormulaDataException)
public:
    explicit CFormulaDataException(const CString& text) : m_strText(text) {}
    BOOL GetErrorMessage(char* lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;
    CString m_strText;
};

class CNessikDoc : public COleDocument, public COleEmbeddedDocument {
    DECLARE_DYNCREATE(CNessikDoc)
public:
    // The size a formula is laid out in when the document fixes none (0.01 mm).
    enum { kLineWidth = 29700, kPageHeight = 21000, kExtentMargin = 50 };

    CNessikDoc();
    ~CNessikDoc() override;

    // --- the server document ---
    // Loads or stores the native data. A load that cannot use the data, and a store that
    // cannot make it, throw CFormulaDataException: the container then keeps what it had.
    void NessikSerialize(CArchive& ar);
    void Serialize(CArchive& ar) override { NessikSerialize(ar); }
    BOOL IsModified() override;
    void SetModifiedFlag(BOOL bModified = TRUE) override;
    void DeleteContents() override;
    BOOL OnNewDocument() override;
    COleServerItem* GetEmbeddedItem() override;
    void OnCloseDocument() override;
    // The view and the item are told; the container gets a new presentation.
    void OnDeactivateUI(BOOL bUndoable);
    // Every show opens the window (the program's, through the opener), the hide verb hides it.
    // The verbs that would activate in place (primary, show) let the formula take its content's
    // size from then on.
    void OnDoVerb(LONG iVerb) override;
    void OnShowDocument(BOOL bShow) override;
    // The item tells the container that the formula changed.
    void UpdateAllItems(CObject* pSender, LPARAM lHint = 0, CObject* pHint = nullptr,
                        DVASPECT nDrawAspect = DVASPECT_CONTENT);
    // Shows (TRUE) or hides the document's window; set by the program.
    std::function<void(CNessikDoc*, BOOL)> m_pfnShowWindow;
    // The container's zoom while active in place (numerator and denominator widths).
    void OnResizeBorder(int zoomNum, int zoomDen);

    // --- the formula ---
    CEditMathSentence* GetFormulaRoot() const { return m_pRoot; }
    void CreateFormulaRoot(BOOL bUseDefaults);
    void DeleteFormulaRoot();
    // Lays the root out and arranges it on a memory context at 96 dots per inch (or on the
    // given context): 29,700 x 21,000 raised to the document's size, or exactly that size when
    // it is fixed. Clears the changed mark.
    void LayoutFormula(CDC* pDC = nullptr);
    // The tree changed since the last layout: the item lays it out before it is measured.
    void MarkFormulaChanged() { m_bLayoutStale = TRUE; }
    BOOL IsLayoutStale() const { return m_bLayoutStale; }

    // --- the native data's steps ---
    BOOL ParseFormulaText(CEditMathSentence* pRoot, const CStringW& text);
    BOOL ReadFormulaDom(CEditMathSentence* pRoot, const IXMLDOMDocument2Ptr& pDom);
    int ReadFoNode(CQMXMLNode* pElement, CEditNode* pTarget);
    int ReadFoInline(CQMXMLNode* pBlock, CEditNode* pTarget);
    BOOL BuildElements(CEditNode* pContainer, CQMXMLNode* pParent, CWriteContext* pCtx);
    BOOL WriteFormulaText(CQMXMLNode* pBlockContainer, CStringW* pText);
    // What the last failed parse or write said (cp932), for the container's error answer.
    const CString& GetLastErrorText() const { return m_strLastError; }
    // At most so many nodes per load (tests lower it).
    void SetNodeLimit(size_t nodes) { m_nNodeLimit = nodes; }

    // --- undo history ---
    int PushUndoGroup(CEditUndoList* pGroup);
    CEditUndoList* GetUndoGroup();
    CEditUndoList* GetRedoGroup();
    void ClearUndo();
    void TrackRemovedNode(CQMXMLNode* pNode);
    void CollectRemovedNodes(CEditUndoList* pGroup);
    void PurgeRemovedNodes();
    CUndoHistory& GetHistory() { return m_History; }
    int GetUndoPosition() const { return m_History.GetPosition(); }

public:
    BOOL m_bSizeFixed;
    int m_nWidth;
    int m_nHeight;
    int m_nZoom;

private:
    CEditMathSentence* m_pRoot;
    CUndoHistory m_History;
    CPrintStorage m_Storage;
    std::unique_ptr<CNessikSrvrItem> m_pItem;
    BOOL m_bModifiedFlag;
    BOOL m_bLayoutStale;
    CString m_strLastError;
    size_t m_nNodeLimit;

    void LoadNative(CArchive& ar);
    void StoreNative(CArchive& ar);
    void BuildContainer(CEditNode* pContainer, CQMXMLNode* pParent, CWriteContext& ctx);
    void ReadFoChild(CQMXMLNode* pChild, CEditNode* pTarget);
};
