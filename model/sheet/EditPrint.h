// The root of a question sheet: the paragraphs as children, and everything that belongs to the
// sheet as a whole (paper, margins, columns, pages and their name fields, the layout mode of
// the question parts, the question-ID list, the part index and the document's file lists).
// Its passes turn the paragraphs into columns and pages.
#pragma once

#include "model/core/FormatAttr.h"
#include "model/edit/EditContainer.h"
#include "model/sheet/EditKimeiran.h"
#include "model/sheet/MondaiIdData.h"
#include "platform/afx/String.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CEditSentence;
class CFont;
struct SheetPageState;
struct SheetLayoutInputs;

enum { SHEET_PAGE_RECORDS = 1024 };

class CEditPrint : public CEditContainer {
    DECLARE_SERIAL(CEditPrint)
public:
    CEditPrint();
    ~CEditPrint() override;

    CEditNode* HitTest(int x, int y, int* pAfter) override;
    void Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    int Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) override;
    void Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;

    // --- relayout after an edit ---
    // The same result as Layout and Arrange, doing only what the edit changed. The paragraphs
    // noted as edited, and those whose own fields or list of children changed, are measured
    // again; a paragraph pushed to another place keeps its lines and is only placed again,
    // unless its lines would now split into boxes elsewhere; the others keep their measure and
    // places. Any change to the sheet's own settings, and a sheet not laid out and arranged
    // before, take the whole layout. Arrange follows it as after Layout.
    void LayoutEdited(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx);
    // Notes the paragraph of a node as edited since the last layout; nodes outside the sheet's
    // paragraphs are ignored.
    void NoteEdited(CEditNode* pNode);
    // Notes the paragraphs of every node an undo group names.
    void NoteEdits(CEditUndoList* pGroup);
    // Children measured by the last layout pass (all of them after a whole layout).
    int GetLastMeasuredCount() const { return m_nLastMeasured; }
    // The next relayout is a whole one.
    void ForgetLayout();
    // After the last layout and arrangement: child index kept its measure and its place from
    // the layout before (so it draws as it did).
    bool IsKeptInPlace(int index) const;
    // Moves the lines and children of every box a relayout moved as it stood (each paragraph
    // does it for itself when drawn, hit or laid out): for readers of node places from outside.
    void SettleMoves();

    // --- page geometry ---
    SIZE GetPageSize(SIZE* pOut);
    void SetPageSize(const SIZE& size);
    void GetMargins(RECT* pOut);
    void SetMargins(const RECT& margins);
    void GetTextAreaSize(SIZE* pOut);
    void GetDocumentExtent(SIZE* pOut);
    // 1 to kMaxColumns.
    int GetColumnCount() const {
        return m_PageSize.m_columns < 1             ? 1
               : m_PageSize.m_columns > kMaxColumns ? kMaxColumns
                                                    : m_PageSize.m_columns;
    }
    enum { kMaxColumns = 64 };
    // Name-field flag of page k (1-based); 0 beyond the page table.
    int GetPageNameField(int page) const;
    void SetPageNameField(int page, int flag);
    void SetLayoutDirty(BOOL dirty);

    // --- hit tests ---
    CEditNode* HitTestField(int x, int y, BOOL* pAfter);
    CEditNode* HitTestFloating(int x, int y, int* pAfter);

    // --- printing ---
    void ArrangePrintPage(EDIT_LAYOUT_CONTEXT* pCtx, int vertical);
    void DrawPrintPage(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx);

    BOOL HasOverflowingTable(int columns);
    CEditNode* FindEmptyFloat();

    // --- file lists ---
    void SetFilePath(const char* path);
    void AddLoadedFile(const char* path);
    void DeleteTempFiles();
    void AddWrittenFile(const char* path);
    void ClearWrittenFiles();
    void DeleteWrittenFiles();

    // --- question structure ---
    int CountBigQuestions();
    int CountSmallQuestions(int big);
    CEditSentence* FindBigQuestionPart(int big, int kind);
    CEditSentence* FindSmallQuestionPart(int big, int small, int kind);
    int CollectQuestionParts(CEditSentence* pPart, std::vector<CEditNode*>& list);
    void ArrangeQuestionParts(int mode);
    // The storage layer's name for the rearrangement.
    void InsertQuestions(int mode, int) { ArrangeQuestionParts(mode); }
    void InsertBigQuestion(CEditCaret* pCaret, CEditUndoList* pUndo);
    void InsertSmallQuestion(int big, CEditCaret* pCaret, CEditUndoList* pUndo);
    int DeleteBigQuestion(int big, CEditCaret* pCaret, CEditUndoList* pUndo);
    int DeleteSmallQuestion(int big, int small, CEditCaret* pCaret, CEditUndoList* pUndo);
    void SwapBigQuestions(int first, int second);
    void SwapSmallQuestions(int big, int first, int second);
    void RenumberBigQuestions();
    void RenumberSmallQuestions(int big);

    // --- question IDs and part paths ---
    int BuildQuestionIdList();
    int ApplyQuestionIdList();
    CEditSentence* FindPartById(const MONDAI_ID_DATA* pId, int kind);
    int BuildPartPathList();
    int ApplyPartPathList();
    void SetPartIndex(CQMXMLNode* pIndex); // takes ownership
    void ClearIdList();

    // --- nodes taken out of the tree by the sheet itself ---
    // Page breaks dropped by a rearrangement and paragraphs deleted without an undo list may
    // still be named by the document's undo history or the caret, so the sheet never frees
    // them while it lives. With a sink installed (the document's list of removed nodes) each
    // goes there at once and the document owns it; without one it waits in the sheet's own
    // list until the document takes the list over (TakeRetiredNodes) or the sheet is destroyed.
    typedef void (*RetiredNodeSink)(void* pContext, CEditNode* pNode);
    void SetRetiredNodeSink(RetiredNodeSink sink, void* pContext);
    void RetireNode(CEditNode* pNode);
    std::vector<CEditNode*> TakeRetiredNodes();
    const std::vector<CEditNode*>& GetRetiredNodes() const { return m_Retired; }

    // While the sheet lays itself out: a measuring font for the node's format, shared by every
    // paragraph (null at other times, or when the font cannot be made).
    HFONT CachedLayoutFont(CEditNode* pNode);

    // Gives every part of the paragraph's question the hanging indent of its text (layout).
    void ShareIndent(CEditSentence* pText, int indent);

public:
    CPageSizeAttr m_PageSize;
    CString m_strPath;
    CString m_strDrive;
    CString m_strDir;
    CString m_strFileName;
    CString m_strExt;
    CQMXMLNode* m_pPartIndex;
    CStringW m_strSearchProgId;
    CStringW m_strSearchInfo;
    std::vector<MONDAI_ID_DATA*> m_IdList;
    int m_nPageGapX;
    int m_nPageGapY;
    int m_nPageCount;
    int m_PageRecords[SHEET_PAGE_RECORDS][3];
    CEditNode m_NameLayer;
    CEditKimeiran m_NameTemplate;
    int m_nLayoutMode;
    int m_nIdListForm;
    std::vector<CString> m_LoadedFiles;
    std::vector<CString> m_WrittenFiles;

private:
    struct PartKey {
        int big, small;
        bool operator==(const PartKey& o) const { return big == o.big && small == o.small; }
    };
    struct PartKeyHash {
        size_t operator()(const PartKey& k) const { return (size_t)k.big * 1000003u ^ (size_t)k.small; }
    };
    // Paragraphs by question while the sheet lays itself out, so that sharing the indent of
    // a question stays linear in the sheet.
    std::unordered_map<PartKey, std::vector<CEditSentence*>, PartKeyHash>* m_pPartCache;
    std::unordered_map<std::string, std::unique_ptr<CFont>>* m_pFontCache;
    struct LayoutMemo;
    struct RelayoutPass;
    // What the last layout was made of and where its children started (LayoutEdited).
    std::unique_ptr<LayoutMemo> m_pMemo;
    RelayoutPass* m_pPass; // while a pass records what paragraphs hand on
    int m_nLastMeasured;
    std::vector<CEditNode*> m_Retired;
    RetiredNodeSink m_pfnRetiredSink;
    void* m_pRetiredContext;
    int m_nLayoutDepth;
    bool m_bMovesOwed = false; // an arrangement after a relayout moved boxes as they stood

    // The sheet's measures as its passes use them, each held to the sheet's bounds, so that
    // values from a hostile file cannot overflow the pagination's sums.
    struct Geometry {
        int W, H;       // text area
        int C, gap, Wc; // columns, their gap and width
        int spacing, letter;
        int left, top; // margins
        int paperHeight, gapX, gapY;
        // Top of the text area of page p in the scrolled document.
        int PageTop(int p) const;
        // A column's width for a column count, as the passes compute it.
        static int ColumnWidth(int W, int columns, int gap);
    };
    void GetGeometry(Geometry* pOut) const;
    void Paginate(bool place, int* pPages, CDC* pDC, CEditMapper* pMapper, int vertical,
                  RelayoutPass* pPass = nullptr);
    void LayoutPass(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx, RelayoutPass* pPass);
    bool ShowNameFields(int pages);
    void MeasureChild(RelayoutPass* pPass, int index, CEditNode* pChild, const SheetPageState& state,
                      CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx);
    void GetLayoutInputs(SheetLayoutInputs* pOut, CEditMapper* pMapper);
    CEditSentence* NewPart(int kind, int big, int small);
    void InsertPart(CEditSentence* pPart, int index, CEditCaret* pCaret, CEditUndoList* pUndo);
    int DeleteParts(int big, int small, bool bySmall, CEditCaret* pCaret, CEditUndoList* pUndo);
};
