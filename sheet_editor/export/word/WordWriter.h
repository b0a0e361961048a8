// The Word document writer: the sheet's node tree typed into an empty Word document at its
// selection, run by run with Word's character formatting; furigana as phonetic guides, tables
// as Word tables, pictures and objects pasted through the clipboard, formulas and kanbun blocks
// embedded as objects of their editors' classes from temporary document-form files.
#pragma once

#include "model/core/FormatAttr.h"
#include "sheet_editor/export/word/WordWrappers.h"

class CEditNode;
class CEditPrint;
class CEditRuby;
class CEditTable;
class CPrintStorage;

// Handed down the walk by value: each call works on its own copy.
struct WORD_RUN_CONTEXT {
    int nIndent;         // left indent (0.01 mm) set after each paragraph mark
    int bHideAnswers;    // characters go out as blanks of their width
    int bCellParagraphs; // a line break in a table cell is a paragraph mark
    int bKeepBorders;    // the character formatter leaves the character border alone
};

// The progress the writer reports between the sheet's top-level items.
class IExportProgress {
public:
    virtual ~IExportProgress() = default;
    virtual void SetRange(int nLower, int nUpper) = 0;
    // Shown at once.
    virtual void SetPos(int nPos) = 0;
};

// The sheet's 16 colours as Word's colour indexes; 0 for any other colour.
int WordColorIndex(COLORREF color);

// The document's selection (its active window's active pane's).
LPDISPATCH GetWordSelection(CWordDocument& doc);

// The selection's font from a character's format.
void ApplyWordFont(CWordSelection& sel, CEditNode* pChar, const WORD_RUN_CONTEXT& run, BOOL bForceBlack);

class CWordWriter {
public:
    // The storage builds and saves the formula and kunten files of the objects.
    explicit CWordWriter(CPrintStorage& storage) : m_Storage(storage) {}

    // Page setup, every top-level item, then the name fields. Failures are caught here: one that
    // loses a single formula, kanbun block, table, picture or object leaves the rest; any other
    // cuts the document short, and the result is FALSE. What was written stays in the document.
    BOOL WriteWordDocument(CEditPrint* pSheet, CWordDocument& doc, CWriteContext* pCtx,
                           IExportProgress* pProgress);
    // One container or table; whether the node was visible. Failures reach the caller.
    BOOL WriteWordContainer(CEditNode* pNode, CWordDocument& doc, CWriteContext* pCtx, WORD_RUN_CONTEXT run);
    // A one-cell table of one line becomes bordered text, any other a Word table.
    void WriteWordTable(CEditTable* pTable, CWordDocument& doc, CWriteContext* pCtx, WORD_RUN_CONTEXT run);
    void WriteWordGrid(CEditTable* pTable, CWordDocument& doc, CWriteContext* pCtx, WORD_RUN_CONTEXT run);
    // The base, then the reading as its phonetic guide.
    void WriteWordRuby(CEditRuby* pRuby, CWordDocument& doc, CWriteContext* pCtx, WORD_RUN_CONTEXT run);

private:
    // The children of a container, in order.
    void WriteChildren(CEditNode* pNode, CWordDocument& doc, CWordSelection& sel, CWriteContext* pCtx,
                       WORD_RUN_CONTEXT run);
    void WriteFormula(CEditNode* pContainer, CEditNode* pFormula, CWordSelection& sel, CWriteContext* pCtx,
                      const WORD_RUN_CONTEXT& run);
    // The kanbun blocks from child index `first` on that share its layout box, with the line
    // breaks between them; the index of the last child taken.
    int WriteKanbun(CEditNode* pContainer, int first, CWordSelection& sel, CWriteContext* pCtx,
                    const WORD_RUN_CONTEXT& run);
    void WritePicture(CEditNode* pPicture, CWordDocument& doc, CWordSelection& sel,
                      const WORD_RUN_CONTEXT& run);
    void WriteObject(CEditNode* pObject, CWordSelection& sel, const WORD_RUN_CONTEXT& run);
    // A question number; the indent becomes the number's width.
    void WriteNumber(CEditNode* pNumber, CWordSelection& sel, WORD_RUN_CONTEXT& run);
    void TypeLabel(CEditNode* pChar, CWordSelection& sel);
    // The nodes as a formula or kunten document form inserted as an object of the class.
    void EmbedDocumentForm(CEditNode* pContainer, const std::vector<CEditNode*>& nodes, BOOL bKanbun,
                           CWordSelection& sel, CWriteContext* pCtx, const WORD_RUN_CONTEXT& run);
    BOOL IsVerticalSheet() const;

    CPrintStorage& m_Storage;
    CEditPrint* m_pSheet = nullptr;
};
