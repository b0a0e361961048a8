// Tables in Ichitaro: a one-cell table of one line is framed text; any other is drawn with ruled
// lines over empty lines made for it, then each cell is typed inside its rectangle.
#include "sheet_editor/export/taro/TaroWriter.h"

#include "model/edit/EditBox.h"
#include "model/edit/EditContainer.h"
#include "model/sheet/EditTable.h"
#include "sheet_editor/export/ExportNodes.h"
#include "sheet_editor/export/taro/TaroCalls.h"
#include "storage/SaveSupport.h"

#include <algorithm>
#include <vector>

namespace {

// CharacterAttribute's arguments that frame the selected text (1-based).
const int kFrameArgument = 9, kFrameKindArgument = 20;

// The cell's first layout box; null when it has none.
CEditBox* FirstBox(CEditNode* pCell) {
    auto* container = dynamic_cast<CEditContainer*>(pCell);
    return container && container->GetBoxCount() > 0 ? container->GetBox(0) : nullptr;
}

int LaidOutLines(CEditNode* pCell) {
    CEditBox* box = FirstBox(pCell);
    return box ? box->GetLineCount() : 1;
}

void JumpTo(CTaroLibrary& lib, long page, long row, long column) {
    Discard(lib.Jump(TaroLong(page), TaroLong(row), TaroLong(column)));
}

void JumpTo(CTaroLibrary& lib, const TARO_POSITION& at) {
    JumpTo(lib, at.page, at.row, at.column);
}

} // namespace

void CTaroWriter::WriteIchitaroInlineTable(CEditTable* pTable, CTaroLibrary& lib, CWriteContext* pCtx,
                                           TARO_WRITE_STATE state) {
    TrapFailures([&] {
        CEditNode* cell = pTable->m_nRows == 1 && pTable->m_nColumns == 1 ? pTable->GetCell(0, 0) : nullptr;
        CEditBox* box = cell ? FirstBox(cell) : nullptr;
        if (!cell || (box && box->GetLineCount() > 1))
            WriteIchitaroRuledTable(pTable, lib, pCtx, state);
        else
            WriteFramedText(cell, lib, pCtx, state);
    });
}

void CTaroWriter::WriteFramedText(CEditNode* pCell, CTaroLibrary& lib, CWriteContext* pCtx,
                                  const TARO_WRITE_STATE& state) {
    TrapFailures([&] {
        Discard(lib.Indent(TaroLong(1), TaroLong(state.indent >= 1 ? state.indent / 100 : 0), TaroLong(0),
                           TaroLong(0), TaroLong(0), TaroLong(1)));
    });
    const TARO_POSITION start = ReadPosition(lib, 0);
    WriteIchitaroContainer(pCell, lib, pCtx, TARO_WRITE_STATE{0, state.hideAnswers, 0, 1});
    const TARO_POSITION end = ReadPosition(lib, 0);
    JumpTo(lib, start);
    Discard(lib.SelectRangeStart(TaroLong(1)));
    JumpTo(lib, end);
    _variant_t args[27];
    for (_variant_t& a : args) a = TaroOmit();
    args[kFrameArgument - 1] = TaroLong(1);
    args[kFrameKindArgument - 1] = TaroLong(1);
    Discard(lib.CharacterAttribute(args[0], args[1], args[2], args[3], args[4], args[5], args[6], args[7],
                                   args[8], args[9], args[10], args[11], args[12], args[13], args[14],
                                   args[15], args[16], args[17], args[18], args[19], args[20], args[21],
                                   args[22], args[23], args[24], args[25], args[26]));
    Discard(lib.CancelSelectRange());
}

void CTaroWriter::WriteIchitaroRuledTable(CEditTable* pTable, CTaroLibrary& lib, CWriteContext* pCtx,
                                          TARO_WRITE_STATE state) {
    TrapFailures([&] {
        const int rows = pTable->m_nRows, columns = pTable->m_nColumns;
        if (rows < 1 || columns < 1) return;
        // 1. Measure: columns of the text grid per column, lines per row.
        const size_t n = (size_t)std::max(rows, columns);
        std::vector<long> width(n, 0), height(n, 0);
        std::vector<TARO_POSITION> inside((size_t)rows * (size_t)columns, TARO_POSITION{});
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < columns; ++j) {
                CEditNode* cell = pTable->GetCell(i, j);
                if (!cell) AfxThrowOleException(E_POINTER);
                if (CEditBox* box = FirstBox(cell)) {
                    const int lines = box->GetLineCount();
                    height[(size_t)i] = std::max<long>(height[(size_t)i], lines);
                    for (int k = 0; k < lines; ++k) {
                        EDIT_LINE_INFO line;
                        box->GetLine(&line, k);
                        // The last line holds the cell's closing line break.
                        const long nodes = line.nCount - (k == lines - 1 ? 1 : 0);
                        width[(size_t)j] = std::max<long>(width[(size_t)j], std::max<long>(nodes, 1) * 2);
                    }
                } else {
                    height[(size_t)i] = std::max<long>(height[(size_t)i], 1);
                    const int children = cell->GetChildCount();
                    width[(size_t)j] =
                        std::max<long>(width[(size_t)j], (children < 2 ? 1 : children - 1) * 2);
                }
            }
        long total = 0;
        for (int i = 0; i < rows; ++i) total += height[(size_t)i];
        // 2. Make room; a table on a page's first line gets one more line above it.
        const TARO_POSITION p0 = ReadPosition(lib, state.indent);
        Discard(lib.InsertReturn(TaroLong(total), TaroLong(1)));
        if (p0.row <= 1) Discard(lib.InsertReturn(TaroLong(1), TaroLong(1)));
        JumpTo(lib, p0);
        const TARO_POSITION p1 = ReadPosition(lib, 0);
        // 3. Draw one black rectangle a cell, each starting where the last ended.
        Discard(lib.KeisenMode(TaroLong(2), TaroLong(2), TaroLong(3)));
        const TARO_POSITION p2 = ReadPosition(lib, 0);
        TrapFailures([&] {
            long row = p2.row;
            for (int i = 0; i < rows; ++i) {
                long column = p2.column;
                for (int j = 0; j < columns; ++j) {
                    JumpTo(lib, p2.page, row, column);
                    Discard(lib.KeisenStart());
                    inside[(size_t)(i * columns + j)] = TARO_POSITION{p2.page, row + 1, column + 1};
                    column += width[(size_t)j] + 1;
                    JumpTo(lib, p2.page, row + height[(size_t)i], column);
                    Discard(lib.KeisenEnd());
                    Discard(lib.Keisen(TaroLong(1), TaroLong(1), TaroText(u"R0G0B0")));
                }
                row += height[(size_t)i];
            }
        });
        Discard(lib.CancelMode());
        // 4. Fill each cell from the row's first inside column, moved right cell by cell.
        long filled = p1.row;
        for (int i = 0; i < rows; ++i) {
            int tallest = 0;
            for (int j = 0; j < columns; ++j) {
                const TARO_POSITION& at = inside[(size_t)(i * columns + j)];
                JumpTo(lib, at.page, at.row, inside[(size_t)(i * columns)].column);
                if (j > 0) Discard(lib.RightCell(TaroLong(j)));
                CEditNode* cell = pTable->GetCell(i, j);
                WriteIchitaroContainer(
                    cell, lib, pCtx, TARO_WRITE_STATE{0, state.hideAnswers, state.topLevel, state.noBorder});
                tallest = std::max(tallest, LaidOutLines(cell));
            }
            filled += tallest;
        }
        // 5. Out below the table, down to a line of plain text: never further than the table is
        // high, and two lines more, whatever Ichitaro answers.
        JumpTo(lib, p1.page, filled + 1, p1.column);
        for (long step = 0; step < total + 2 && !IsTaroLineTypeOne(lib); ++step)
            Discard(lib.CursorDown(TaroOmit()));
    });
}
