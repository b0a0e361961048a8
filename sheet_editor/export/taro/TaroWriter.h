// The Ichitaro document writer: Ichitaro offers no document to fill, so the writer types the
// sheet into its new document through the command library as a typist would, setting input
// attributes before each run, moving the cursor and selecting to format, and reading the cursor's
// page, line and column back where a piece needs its place. Formulas and kanbun blocks travel as
// formula and kunten files, pictures as JPEG files, objects through the clipboard; tables are
// drawn with ruled lines or framed.
#pragma once

#include "model/core/FormatAttr.h"
#include "model/core/StringW.h"
#include "sheet_editor/export/ExportHost.h"
#include "sheet_editor/export/taro/TaroWrappers.h"

class CEditNode;
class CEditPrint;
class CEditRuby;
class CEditTable;
class CPrintStorage;

// Handed down the walk by value: each callee works on its own copy.
struct TARO_WRITE_STATE {
    int indent;      // the paragraph's left indent (0.01 mm); after a question number, its width
    int hideAnswers; // characters go out as blanks of their width
    int topLevel;    // 1 when made by the document writer, 0 by the one-cell table writer
    int noBorder;    // inside framed text: characters pass no frame line of their own
};

// A place in Ichitaro's text grid.
struct TARO_POSITION {
    long page, row, column;
};

// The sixteen colours by name ("R128G0B0"); any other colour is "R0G0B0".
void GetTaroColorName(COLORREF color, CStringW* pName);
// Underline and strike-out codes from a line kind and width.
int TaroDecorationCode(int kind, int width);
// Ichitaro's paper name for a page (0.01 mm, as the sheet keeps it); null when none fits.
const WCHAR* TaroPaperName(int pageWidth, int pageHeight, BOOL vertical);
// Ichitaro's input attributes from a node's character format; failures are ignored.
void SetTaroInputAttributes(CTaroLibrary& lib, CEditNode* pNode, const TARO_WRITE_STATE& state,
                            BOOL forceBlack);
// The line at the cursor is plain text (line type 1), not inside ruled lines.
bool IsTaroLineTypeOne(CTaroLibrary& lib);
// The cursor's column for an indent (0.01 mm) in the document's 10.5-point text grid.
long TaroIndentColumn(int indent);

class CTaroWriter {
public:
    // The storage builds and saves the formula and kunten files of the objects.
    explicit CTaroWriter(CPrintStorage& storage) : m_Storage(storage) {}

    // The screen resolution pictures are scaled by; 0 (the default) asks the screen.
    void SetScreenDpi(int dpi) { m_nScreenDpi = dpi; }

    // The document style, every top-level item, then the name fields. A formula, kanbun block,
    // picture, object or table that fails is lost alone; a top-level item that fails loses its
    // rest; any other failure ends the writing. FALSE unless the whole sheet was written; what
    // was written stays in the document.
    BOOL WriteIchitaroDocument(CEditPrint* pSheet, CTaroLibrary& lib, CWriteContext* pCtx,
                               IExportProgress* pProgress);
    // The children of one container (a table: its ruled lines); FALSE when a failure ended it.
    BOOL WriteIchitaroContainer(CEditNode* pNode, CTaroLibrary& lib, CWriteContext* pCtx,
                                TARO_WRITE_STATE state);
    // The base, then the reading as ruby over it.
    void WriteIchitaroRuby(CEditRuby* pRuby, CTaroLibrary& lib, CWriteContext* pCtx, TARO_WRITE_STATE state);
    // A one-cell table of one line becomes framed text, any other a ruled table.
    void WriteIchitaroInlineTable(CEditTable* pTable, CTaroLibrary& lib, CWriteContext* pCtx,
                                  TARO_WRITE_STATE state);
    void WriteIchitaroRuledTable(CEditTable* pTable, CTaroLibrary& lib, CWriteContext* pCtx,
                                 TARO_WRITE_STATE state);

private:
    void WriteDocumentStyle(CEditPrint* pSheet, CTaroLibrary& lib);
    void WriteChildren(CEditNode* pNode, CTaroLibrary& lib, CWriteContext* pCtx, TARO_WRITE_STATE state);
    // A question number; the indent becomes the number's width.
    void WriteNumber(CEditNode* pNumber, CTaroLibrary& lib, TARO_WRITE_STATE& state);
    void WriteSerialLabel(CEditNode* pChar, CTaroLibrary& lib);
    void WriteFormula(CEditNode* pContainer, CEditNode* pFormula, CTaroLibrary& lib,
                      const TARO_WRITE_STATE& state);
    // The kanbun blocks from child `first` on that share its layout box; the last child taken.
    int WriteKanbun(CEditNode* pContainer, int first, CTaroLibrary& lib, const TARO_WRITE_STATE& state);
    void WritePicture(CEditNode* pPicture, CTaroLibrary& lib, const TARO_WRITE_STATE& state);
    void WriteObject(CEditNode* pObject, CTaroLibrary& lib);
    void WriteFramedText(CEditNode* pCell, CTaroLibrary& lib, CWriteContext* pCtx,
                         const TARO_WRITE_STATE& state);
    // The cursor's place; the column comes from the indent when there is one.
    TARO_POSITION ReadPosition(CTaroLibrary& lib, int indent);
    int ScreenDpi() const;

    CPrintStorage& m_Storage;
    int m_nScreenDpi = 0;
};
