/*
 * Lays out, draws and hit-tests a grid of cells kept as the table's children in row-major order,
 * and moves the caret between those cells. Layout measures the cells, then stores the shared
 * column width in each cell's rcRef.right and the row height in rcRef.bottom. Arrange, the cell's
 * border drawing and its hit test read those two values back, so Layout has to run first. The
 * layout, placing and drawing of the table do nothing while its row and column counts disagree
 * with the number of children.
 */
#include "model/sheet/EditTable.h"

#include "model/core/Units.h"
#include "model/draw/Caret.h"
#include "model/draw/Mapper.h"
#include "model/edit/EditChar.h"
#include "platform/gdi/Gdi.h"

#include <algorithm>
#include <vector>

IMPLEMENT_SERIAL(CEditTable, CEditNode, 1)
IMPLEMENT_SERIAL(CEditCell, CEditContainer, 1)

CEditTable::CEditTable() : CEditContainer(NodeCode::EditTable), m_nRows(0), m_nColumns(0) {}
CEditTable::~CEditTable() {}

// The two counts go ahead of the node's own data, in the same order both ways, as fixed 32-bit
// values.
void CEditTable::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << (int32_t)m_nRows << (int32_t)m_nColumns;
    } else {
        int32_t r = 0, c = 0;
        ar >> r >> c;
        m_nRows = r;
        m_nColumns = c;
    }
    CEditNode::Serialize(ar);
}

// A 2 by 3 table needs exactly 6 children, and a 0 by 0 table needs none. The product is taken in
// 64 bits so that large counts cannot wrap round to a matching number.
BOOL CEditTable::IsGridValid() {
    return m_nRows >= 0 && m_nColumns >= 0 && (long long)m_nRows * m_nColumns == GetChildCount();
}

// Cell (1, 2) of a table with 3 columns is child 1 * 3 + 2 = 5. The result is null outside the
// grid or while the grid is invalid.
CEditNode* CEditTable::GetCell(int r, int c) {
    if (!IsGridValid() || r < 0 || c < 0 || r >= m_nRows || c >= m_nColumns) return nullptr;
    return GetEditChild(r * m_nColumns + c);
}

// Appends to the children already there, so the grid comes out valid only when the table starts
// empty. A count of zero or less sets the border and leaves the counts alone. An exception part
// way leaves fewer children than the counts ask for, which IsGridValid reports.
void CEditTable::CreateCells(int rows, int columns) {
    try {
        m_ShadingAttr.m_borderKind = 1;
        m_ShadingAttr.m_borderWidth = PointsToUnits(0, 5);
        if (rows <= 0 || columns <= 0) return;
        m_nRows = rows;
        m_nColumns = columns;
        for (int i = 0; i < rows * columns; ++i) {
            CEditCell* pCell = new CEditCell;
            pCell->InitContent();
            AppendChild(pCell);
        }
    } catch (...) {
    }
}

// Looks only at the first child of the first cell; an empty table or an empty first cell gives
// null.
CEditNode* CEditTable::GetFirstLeafStop() {
    if (GetChildCount() == 0) return nullptr;
    CEditNode* pCell = GetEditChild(0);
    return pCell->GetChildCount() ? pCell->GetEditChild(0) : nullptr;
}

CEditNode* CEditTable::HitTest(int x, int y, int* pAfter) {
    try {
        for (int i = 0; i < GetChildCount(); ++i)
            if (CEditNode* hit = GetEditChild(i)->HitTest(x, y, pAfter)) return hit;
    } catch (...) {
    }
    return nullptr;
}

void CEditTable::Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    try {
        if (!IsGridValid()) return;
        const int n = GetChildCount();
        // The loops below use the cells without checking them, so one null child stops the layout
        // before anything is changed.
        for (int i = 0; i < n; ++i)
            if (!GetEditChild(i)) return;
        auto layCell = [&](CEditNode* pCell, int avail) {
            EDIT_LAYOUT_CONTEXT c = ZeroLayoutContext();
            c.nAvailWidth = avail;
            c.nFullWidth = pCtx->nFullWidth;
            c.nAvailHeight = pCtx->nAvailHeight;
            c.nLineSpacing = pCtx->nLineSpacing;
            c.nLetterSpacing = pCtx->nLetterSpacing;
            pCell->Layout(pDC, pMapper, &c);
        };
        // First pass: every cell is offered the table's whole width, to learn how wide each column
        // would be by itself.
        for (int i = 0; i < n; ++i) layCell(GetEditChild(i), pCtx->nAvailWidth);
        // A table wider than its room would run past the page: its widest columns are narrowed
        // to the largest common width that lets the whole table fit, and their text wraps.
        const int room = pCtx->nAvailWidth;
        std::vector<int> widths((size_t)m_nColumns, 0);
        for (int c = 0; c < m_nColumns; ++c)
            for (int r = 0; r < m_nRows; ++r)
                widths[c] = std::max(widths[c], (int)GetCell(r, c)->m_Layout.nWidth);
        // Going from the narrowest column up, each one that fits an equal share of what is left
        // keeps its width, and the rest share the remainder. With room 100 and widths 20, 50 and
        // 60, the 20 stays and leaves 80; 50 * 2 exceeds 80, so cap becomes 40 and the table is 20
        // + 40 + 40 = 100. cap stays 0 when everything fits or there is no room, and then nothing
        // is narrowed.
        std::vector<int> sorted = widths;
        std::sort(sorted.begin(), sorted.end());
        int rest = room, cap = 0;
        for (int i = 0; i < m_nColumns && room > 0; ++i) {
            const int left = m_nColumns - i;
            if ((long long)sorted[i] * left > rest) {
                cap = rest / left;
                break;
            }
            rest -= sorted[i];
        }
        // Only cells of columns wider than cap are laid out a second time; the others keep their
        // first measure.
        if (cap > 0)
            for (int c = 0; c < m_nColumns; ++c)
                if (widths[c] > cap)
                    for (int r = 0; r < m_nRows; ++r) layCell(GetCell(r, c), cap);
        m_Layout.nHeight = m_Layout.nAscent = m_Layout.nAxis = 0;
        int rowAxisMax = 0;
        for (int r = 0; r < m_nRows; ++r) {
            int h = 0, asc = 0, axis = 0;
            for (int c = 0; c < m_nColumns; ++c) {
                const EDIT_LAYOUT_INFO& m = GetCell(r, c)->m_Layout;
                if (m.nHeight > h) h = m.nHeight;
                if (m.nAscent > asc) asc = m.nAscent;
                if (m.nAxis > axis) axis = m.nAxis;
            }
            // Every cell of the row takes the row's greatest ascent and axis. Arrange later hands
            // these back to the cell as its line's values, which lines up the text across the row.
            for (int c = 0; c < m_nColumns; ++c) {
                EDIT_LAYOUT_INFO& m = GetCell(r, c)->m_Layout;
                m.rcRef.bottom = h;
                m.nAscent = asc;
                m.nAxis = axis;
            }
            m_Layout.nHeight += h;
            if (asc > m_Layout.nAscent) m_Layout.nAscent = asc;
            if (axis > m_Layout.nAxis) m_Layout.nAxis = axis;
            if (axis > rowAxisMax) rowAxisMax = axis;
        }
        // The axis is the table's mid-height unless some row's axis is greater: height 40 with a
        // greatest row axis of 8 gives 20.
        m_Layout.nAxis = m_Layout.nHeight / 2 > rowAxisMax ? m_Layout.nHeight / 2 : rowAxisMax;
        m_Layout.nWidth = 0;
        // Widths are read again here because narrowed cells have changed since the first pass. The
        // column width goes into rcRef.right, while nWidth keeps the cell's own measure.
        for (int c = 0; c < m_nColumns; ++c) {
            int w = 0;
            for (int r = 0; r < m_nRows; ++r)
                if (GetCell(r, c)->m_Layout.nWidth > w) w = GetCell(r, c)->m_Layout.nWidth;
            for (int r = 0; r < m_nRows; ++r) GetCell(r, c)->m_Layout.rcRef.right = w;
            m_Layout.nWidth += w;
        }
        m_Layout.bRelayout = 0;
    } catch (...) {
    }
}

// Returns the table's top, or 0 when the grid is invalid or an exception occurs.
int CEditTable::Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) {
    try {
        if (!IsGridValid()) return 0;
        const int X = pCtx->x;
        // Puts the table's ascent on the line's: with y 100, a line ascent of 30 and a table
        // ascent of 12, the top is 118.
        const int T = pCtx->y + pCtx->nLineAscent - m_Layout.nAscent;
        m_Layout.rcNode = RECT{X, T, X + m_Layout.nWidth, T + m_Layout.nHeight};
        int rowTop = T;
        for (int r = 0; r < m_nRows; ++r) {
            int x = X;
            CEditNode* pLast = nullptr;
            for (int c = 0; c < m_nColumns; ++c) {
                CEditNode* pCell = GetCell(r, c);
                EDIT_LAYOUT_CONTEXT cc = ZeroLayoutContext();
                cc.x = x;
                cc.y = rowTop;
                cc.nLineAscent = pCell->m_Layout.nAscent;
                cc.nLineAxis = pCell->m_Layout.nAxis;
                cc.nLineSpacing = pCtx->nLineSpacing;
                cc.nLetterSpacing = pCtx->nLetterSpacing;
                cc.nPage = pCtx->nPage;
                pCell->Arrange(&cc, vertical);
                pCell->m_Layout.nPage = pCtx->nPage;
                x += pCell->m_Layout.rcRef.right;
                pLast = pCell;
            }
            // Layout gave every cell of the row the same rcRef.bottom, so the last cell's value
            // serves as the row height.
            if (pLast) rowTop += pLast->m_Layout.rcRef.bottom;
        }
        return T;
    } catch (...) {
        return 0;
    }
}

void CEditTable::Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT*) {
    try {
        if (!IsGridValid()) return;
        for (int i = 0; i < GetChildCount(); ++i) {
            EDIT_LAYOUT_CONTEXT c = ZeroLayoutContext();
            GetEditChild(i)->Draw(pDC, pMapper, &c);
        }
    } catch (...) {
    }
}

CEditCell::CEditCell() : CEditContainer(NodeCode::EditCell) {
    m_Layout.bCaretStop = 0;
}
CEditCell::~CEditCell() {}

// Gives the new cell one CEditCR child, so that it has a node for the caret to stand on. The
// constructor leaves the cell empty.
void CEditCell::InitContent() {
    m_ShadingAttr.m_borderKind = 1;
    m_ShadingAttr.m_borderWidth = PointsToUnits(0, 5);
    try {
        AppendChild(new CEditCR);
    } catch (...) {
    }
}

void CEditCell::Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    try {
        // Cleared before the visibility test so that a hidden cell adds nothing to its row or
        // column. The boxes must go too, since the table may lay out the same cell twice in one
        // pass.
        m_Layout.nWidth = m_Layout.nHeight = m_Layout.nAscent = m_Layout.nAxis = 0;
        RemoveAllBoxes();
        if (!IsVisible()) return;
        EDIT_LAYOUT_CONTEXT c = *pCtx;
        CEditContainer::Layout(pDC, pMapper, &c);
    } catch (...) {
    }
}

void CEditCell::Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    try {
        CEditContainer::Draw(pDC, pMapper, pCtx);
        if (m_ShadingAttr.m_borderKind != 1 || !pDC) return;
        SIZE pen = {m_ShadingAttr.m_borderWidth, m_ShadingAttr.m_borderWidth};
        pMapper->DocToDeviceSize(&pen);
        HDC hdc = pDC->m_hDC;
        HPEN hPen = CreatePen(PS_SOLID, pen.cx, 0);
        HGDIOBJ oldPen = SelectObject(hdc, hPen);
        HGDIOBJ oldBrush = SelectObject(hdc, GetStockObject(NULL_BRUSH));
        // The frame uses the shared column width and row height, not the cell's own measure, so
        // that neighbours meet: a cell at 10 in a column 30 wide has its right edge at 40, where
        // the next cell begins.
        RECT rc = {m_Layout.rcNode.left, m_Layout.rcNode.top, m_Layout.rcNode.left + m_Layout.rcRef.right,
                   m_Layout.rcNode.top + m_Layout.rcRef.bottom};
        pMapper->DocToDeviceRect(&rc);
        // Rectangle leaves out its right and bottom edges, hence the + 1. The null brush keeps the
        // content drawn just before from being painted over.
        Rectangle(hdc, rc.left, rc.top, rc.right + 1, rc.bottom + 1);
        // The pen has to be out of the device context before it is deleted.
        SelectObject(hdc, oldBrush);
        SelectObject(hdc, oldPen);
        DeleteObject(hPen);
    } catch (...) {
    }
}

// Children are asked first. A point that misses them but lies level with a line, within the
// column's width, goes to the line's first child when left of it (pAfter 0) or to its last child
// when right of it (pAfter 1). Points above or below the lines give null.
CEditNode* CEditCell::HitTest(int x, int y, int* pAfter) {
    try {
        for (int i = 0; i < GetChildCount(); ++i)
            if (CEditNode* hit = GetEditChild(i)->HitTest(x, y, pAfter)) return hit;
        const RECT& frame = m_Layout.rcNode;
        const int right = frame.left + m_Layout.rcRef.right;
        for (int b = 0; b < GetBoxCount(); ++b) {
            CEditBox* pBox = GetBox(b);
            for (int l = 0; l < pBox->GetLineCount(); ++l) {
                EDIT_LINE_INFO& line = pBox->Line(l);
                if (y < line.info.rcNode.top || y > line.info.rcNode.bottom) continue;
                if (x < frame.left || x > right) continue;
                if (line.nFirst < 0 || line.nFirst >= GetChildCount()) continue;
                CEditNode* first = GetEditChild(line.nFirst);
                if (first->m_Layout.rcNode.left >= x) {
                    if (pAfter) *pAfter = 0;
                    return first;
                }
                const int lastIdx = line.nFirst + line.nCount - 1;
                if (lastIdx >= 0 && lastIdx < GetChildCount()) {
                    CEditNode* last = GetEditChild(lastIdx);
                    if (x >= last->m_Layout.rcNode.right) {
                        if (pAfter) *pAfter = 1;
                        return last;
                    }
                }
            }
        }
    } catch (...) {
    }
    return nullptr;
}

namespace {

// A null target leaves the caret where it was. When extending, the anchor is kept only if it has
// the same parent as the new node; otherwise the selection starts again at that node, so it does
// not span two parents.
CEditNode* PlaceCaret(CEditCaret* pCaret, CEditNode* pFound, BOOL extend) {
    if (!pFound) return nullptr;
    pCaret->m_pNode = pFound;
    if (extend && (!pCaret->m_pAnchor || pFound->GetParent() != pCaret->m_pAnchor->GetParent()))
        pCaret->m_pAnchor = pFound;
    return pFound;
}

} // namespace

// Tries the ordinary move first. When that finds nothing, the first cell hands the caret to the
// table itself, and a later cell to the last child of the cell before it.
CEditNode* CEditCell::CaretBackward(CEditCaret* pCaret, BOOL extend) {
    try {
        if (!pCaret || !pCaret->m_pNode) return nullptr;
        if (CEditNode* found = CEditNode::CaretBackward(pCaret, extend)) return found;
        CEditNode* pFound = nullptr;
        CEditNode* pParent = GetEditParent();
        if (pParent && pParent->GetFirstChild() == this)
            pFound = pParent;
        else if (CQMXMLNode* prev = GetPrevSibling())
            pFound = static_cast<CEditNode*>(prev)->GetChildCount()
                         ? static_cast<CEditNode*>(static_cast<CEditNode*>(prev)->GetLastChild())
                         : nullptr;
        return PlaceCaret(pCaret, pFound, extend);
    } catch (...) {
        return nullptr;
    }
}

CEditNode* CEditCell::CaretForward(CEditCaret* pCaret, BOOL extend) {
    try {
        if (!pCaret || !pCaret->m_pNode) return nullptr;
        if (CEditNode* found = CEditNode::CaretForward(pCaret, extend)) return found;
        CEditNode* pFound = nullptr;
        // Sibling order is row-major, so leaving the last cell of a row leads to the first cell of
        // the next. Hidden cells are passed over.
        for (CQMXMLNode* s = GetNextSibling(); s; s = s->GetNextSibling()) {
            CEditNode* e = static_cast<CEditNode*>(s);
            if (!e->IsVisible()) continue;
            pFound = (NodeTypeOf(e) & NodeBits::Container) ? e->GetFirstLeafStop() : e;
            break;
        }
        // With no cell to go to, the caret leaves for the node after the table. If there is none,
        // PlaceCaret gets null and the caret stays.
        if (!pFound) {
            CEditNode* pParent = GetEditParent();
            if (pParent && NodeTypeOf(pParent) == NodeCode::EditTable)
                pFound = static_cast<CEditNode*>(pParent->GetNextSibling());
        }
        return PlaceCaret(pCaret, pFound, extend);
    } catch (...) {
        return nullptr;
    }
}
