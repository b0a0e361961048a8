/*
 * Arranges the children of a formula node in rows, finds the node under a point, passes font sizes
 * down, and offers drawing and placing helpers for formula nodes. Layout rebuilds a single box
 * whose lines are the rows, Arrange gives rows and children their rectangles from those measures,
 * and hit testing and drawing rely on the rectangles, so a change to the children needs Layout and
 * Arrange again first. Rows refer to children by first index and count. Children line up either on
 * the row's baseline or on its axis, a second reference line above or below which boxes are
 * balanced.
 */
#include "model/formula/EditMathContainer.h"

#include "model/core/Switches.h"
#include "model/edit/EditDrawRes.h"
#include "model/draw/Mapper.h"
#include "model/edit/EditHooks.h"
#include "model/formula/EditMathChar.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_SERIAL(CEditMathContainer, CEditContainer, 1)

CEditMathContainer::CEditMathContainer() {}
CEditMathContainer::CEditMathContainer(DWORD type) : CEditContainer(type) {}
CEditMathContainer::~CEditMathContainer() {}

void CEditMathContainer::Serialize(CArchive& ar) {
    CEditContainer::Serialize(ar);
}

WCHAR FirstCharOf(CEditNode* pNode) {
    if (!pNode) return 0;
    const CStringW& text = pNode->GetText();
    return text.IsEmpty() ? 0 : text.GetAt(0);
}

BOOL HasText(CEditNode* pNode) {
    return pNode && !pNode->GetText().IsEmpty();
}

RECT DeviceRectOf(CEditNode* pNode, CEditMapper* pMapper) {
    RECT r = pNode->m_Layout.rcNode;
    pMapper->DocToDeviceRect(&r);
    return r;
}

int DeviceLength(CEditMapper* pMapper, int units) {
    SIZE s = {units, units};
    pMapper->DocToDeviceSize(&s);
    return pMapper->m_bVertical ? s.cy : s.cx;
}

// This is 0 before the first layout and for a hidden container, whose boxes Layout removes; loops
// over the rows then do nothing.
int CEditMathContainer::RowCount() {
    if (GetBoxCount() < 1 || !GetBox(0)) return 0;
    return GetBox(0)->GetLineCount();
}

EDIT_LINE_INFO* CEditMathContainer::Row(int k) {
    if (k < 0 || k >= RowCount()) return nullptr;
    return &GetBox(0)->Line(k);
}

// Lays the children out in order and closes a row when the child before was a line break. The
// depths below the axis and below the baseline are collected apart, because a child may hang from
// either line and the row's height has to cover both.
void CEditMathContainer::MeasureRows(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    CEditBox* pBox = new CEditBox;
    SetBoxAtGrow(0, pBox);
    pBox->m_Layout.nWidth = pCtx->nAvailWidth;
    EDIT_LINE_INFO line;
    InitLineInfo(&line);
    int nLine = 0, nIndex = 0;
    LONG maxHA = 0, maxDesc = 0, maxAA = 0; // height - axis, height - ascent, ascent - axis
    CEditNode* pPrev = nullptr;             // previous child in the line
    auto storeLine = [&]() {
        line.nDepthBelowAxis = maxHA;
        line.nDepthBelowBase = maxDesc;
        line.nAscentOverAxis = maxAA;
        pBox->SetLineAtGrow(nLine++, &line);
        ResetLineInfo(&line);
        maxHA = maxDesc = maxAA = 0;
        nIndex = 0;
        pPrev = nullptr;
    };
    const int count = GetChildCount();
    for (int i = 0; i < count; i++) {
        CEditNode* pChild = GetEditChild(i);
        if (!pChild) throw 0;
        EDIT_LAYOUT_INFO& c = pChild->m_Layout;
        if ((pChild->GetType() & NodeBits::LargeOperator) && i + 1 < count && GetEditChild(i + 1)) {
            // A sum or integral takes the size of what follows it.
            c.lf.lfHeight = GetEditChild(i + 1)->m_Layout.lf.lfHeight;
            // Without the flag, a Layout that tests it would return early with the measures of the
            // old size. A sign that is the last child keeps its own size.
            c.bRelayout = 1;
        }
        EDIT_LAYOUT_CONTEXT ctx = ZeroLayoutContext();
        ctx.nAvailWidth = ctx.nFullWidth = pCtx->nAvailWidth;
        ctx.nAvailHeight = pCtx->nAvailHeight;
        ctx.nLineSpacing = pCtx->nLineSpacing;
        ctx.nLetterSpacing = pCtx->nLetterSpacing;
        pChild->Layout(pDC, pMapper, &ctx);

        // Rows never wrap by width: only a line break ends one, so row k stays line k.
        if (pPrev && (pPrev->GetType() & NodeBits::LineBreak)) storeLine();

        if (pChild->GetType() & NodeBits::LineBreak) {
            // With no node before it, the break is a row of its own and gets an average
            // character's width, so that the empty row can be marked. The second of two adjacent
            // breaks lands here too, as the first has just closed its row.
            if (!pPrev) {
                c.nWidth = c.tm.tmAveCharWidth;
            } else {
                // After other nodes the break takes no width, and it copies the measures of the
                // node before it, if that has an ascent, so as not to make the row taller than its
                // contents.
                c.nWidth = 0;
                EDIT_LAYOUT_INFO& p = pPrev->m_Layout;
                if (p.nAscent > 0) {
                    c.nHeight = p.nHeight;
                    c.nAscent = p.nAscent;
                    c.nAxis = p.nAxis;
                    if (pPrev->GetType() & NodeBits::Character) {
                        c.tm = p.tm;
                    } else {
                        c.tm.tmHeight = p.nHeight;
                        c.tm.tmAscent = p.nAscent;
                        c.tm.tmDescent = p.nHeight - p.nAscent;
                    }
                }
            }
        }
        if (line.nFirst < 0) line.nFirst = i;
        line.nCount++;
        line.info.nWidth += c.nWidth;
        line.info.nAxis = std::max(line.info.nAxis, c.nAxis);
        maxHA = std::max(maxHA, c.nHeight - c.nAxis);
        line.nLargestFont = std::max<LONG>(line.nLargestFont, std::abs(c.lf.lfHeight));
        line.info.nHeight = std::max(line.info.nHeight, c.nHeight);
        if (c.nAscent > 0) {
            LONG a = c.nAscent;
            // The first node, or one after a node without ascent, has its ascent counted from the
            // row's axis. Ascent 30, axis 20 and a row axis of 50 give 30 - 20 + 50 = 60, a
            // baseline 10 below the axis.
            if (!pPrev || pPrev->m_Layout.nAscent <= 0) a = c.nAscent - c.nAxis + line.info.nAxis;
            line.info.nAscent = std::max(line.info.nAscent, a);
            maxDesc = std::max(maxDesc, c.nHeight - c.nAscent);
            maxAA = std::max(maxAA, c.nAscent - c.nAxis);
        }
        c.nBox = 0;
        c.nLine = nLine;
        c.nIndexInLine = nIndex++;
        pPrev = pChild;
    }
    if (line.nCount > 0) storeLine();

    LONG width = 0, height = 0;
    for (int k = 0; k < pBox->GetLineCount(); k++) {
        EDIT_LINE_INFO& l = pBox->Line(k);
        // A later node can push the axis past the ascent found so far. Ascent 40, axis 50 and 12
        // over the axis then give 62, which puts the baseline below the axis again.
        if (l.info.nAscent <= l.info.nAxis) l.info.nAscent = l.info.nAxis + l.nAscentOverAxis;
        // With axis 50 and 40 below it, ascent 60 and 12 below that, the height is the larger of
        // 90 and 72.
        l.info.nHeight = std::max(l.info.nAxis + l.nDepthBelowAxis, l.info.nAscent + l.nDepthBelowBase);
        width = std::max(width, l.info.nWidth);
        height += l.info.nHeight;
        // The container lines up with its surroundings by its first row, however many rows follow.
        if (k == 0) {
            m_Layout.nAxis = l.info.nAxis;
            m_Layout.nAscent = l.info.nAscent;
        }
    }
    pBox->m_Layout.nHeight = height;
    m_Layout.nWidth = width;
    m_Layout.nHeight = std::max<LONG>(height, 0);
}

void CEditMathContainer::Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    try {
        // Zeroed first, so that a hidden container, or one with a missing child, takes up no room.
        m_Layout.nWidth = m_Layout.nHeight = m_Layout.nAscent = m_Layout.nAxis = 0;
        RemoveAllBoxes();
        if (!IsVisible()) return;
        MeasureRows(pDC, pMapper, pCtx);
    } catch (...) {
    }
    m_Layout.bRelayout = 0;
}

// Puts row k with its top-left corner at (x, y). Children are told the row's ascent and axis, and
// x moves on by their measured widths: 20 and 30 from x = 10 give cells at 10 and 30. A child
// missing since Layout makes this throw.
void CEditMathContainer::PlaceRow(int k, int x, int y, int vertical, int lineSpacing, int letterSpacing) {
    EDIT_LINE_INFO* pRow = Row(k);
    if (!pRow || pRow->nFirst < 0) return;
    const int x0 = x;
    for (int j = 0; j < pRow->nCount; j++) {
        CEditNode* pChild = GetEditChild(pRow->nFirst + j);
        if (!pChild) throw 0;
        EDIT_LAYOUT_CONTEXT ctx = ZeroLayoutContext();
        ctx.x = x;
        ctx.y = y;
        ctx.nLineAscent = pRow->info.nAscent;
        ctx.nLineAxis = pRow->info.nAxis;
        ctx.nLineSpacing = lineSpacing;
        ctx.nLetterSpacing = letterSpacing;
        pChild->Arrange(&ctx, vertical);
        EDIT_LAYOUT_INFO& c = pChild->m_Layout;
        c.rcCell = {x, y, x + c.nWidth, y + pRow->info.nHeight};
        c.nLine = k;
        c.nIndexInLine = j;
        if (j == 0) pRow->info.rcNode = {x0, y, x0 + pRow->info.nWidth, y + pRow->info.nHeight};
        x += c.nWidth;
    }
}

void CEditMathContainer::WalkRows(const POINT* origins, int count, int vertical) {
    const int rows = RowCount();
    int x = 0, y = 0;
    for (int k = 0; k < rows; k++) {
        if (k < count) {
            x = origins[k].x;
            y = origins[k].y;
        }
        PlaceRow(k, x, y, vertical);
        // Rows without an origin of their own go to the right of the one before: with the single
        // origin (10, 5) and a first row 30 wide, the second starts at (40, 5).
        x += Row(k)->info.nWidth;
    }
}

int CEditMathContainer::Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) {
    try {
        const int x0 = pCtx->x, y0 = pCtx->y;
        m_Layout.rcNode = m_Layout.rcCell = {x0, y0, x0 + m_Layout.nWidth, y0 + m_Layout.nHeight};
        if (GetChildCount() == 0 || GetBoxCount() == 0) return 0;
        // Lines are left-aligned, one below the other.
        int y = y0;
        for (int k = 0; k < RowCount(); k++) {
            PlaceRow(k, x0, y, vertical, pCtx->nLineSpacing, pCtx->nLetterSpacing);
            y += Row(k)->info.nHeight;
        }
    } catch (...) {
    }
    return 0;
}

void CEditMathContainer::Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    try {
        if (!IsVisible()) return;
        CEditContainer::Draw(pDC, pMapper, pCtx);
        if (m_ShadingAttr.m_afterKind != 0) DrawBlockUnderline(pDC, pMapper);
    } catch (...) {
    }
}

void CEditMathContainer::ApplyDefaultSize(CDefaultFonts* pFonts, CEditUndoList* pUndo) {
    try {
        CEditContainer::ApplyDefaultSize(pFonts, pUndo);
    } catch (...) {
    }
}

CEditNode* CEditMathContainer::GetFirstMathLineBreak() {
    try {
        for (int i = 0; i < GetChildCount(); i++) {
            CEditNode* pChild = GetEditChild(i);
            if (!pChild) return nullptr;
            if (pChild->GetType() & NodeBits::LineBreak) return pChild;
        }
    } catch (...) {
    }
    return nullptr;
}

// Needs at least one height; rows past the end take the last. With {105, 60} and the children a,
// break, b, break, c, the first two get 105 and the rest 60, as a break belongs to the row it
// ends.
void CEditMathContainer::ApplyRowHeights(const LONG* heights, int count, CEditUndoList* pUndo) {
    try {
        int row = 0;
        for (int i = 0; i < GetChildCount(); i++) {
            CEditNode* pChild = GetEditChild(i);
            if (!pChild) return;
            const LONG h = heights[std::min(row, count - 1)];
            pChild->SetFontSize(SIZE{0, h}, pUndo);
            const DWORD t = pChild->GetType();
            // The cast relies on nodes with both bits being CEditMathContainer. The nested
            // container got its size just above and now passes its own height down.
            if ((t & NodeBits::Formula) && (t & NodeBits::Container))
                static_cast<CEditMathContainer*>(pChild)->ApplyFontSize(pUndo);
            if (t & NodeBits::LineBreak) row++;
        }
    } catch (...) {
    }
}

void CEditMathContainer::ApplyFontSize(CEditUndoList* pUndo) {
    const LONG h = FullHeight();
    ApplyRowHeights(&h, 1, pUndo);
}

void CEditMathContainer::AppendRows(const LONG* heights, int count) {
    try {
        for (int k = 0; k < count; k++) {
            CEditNode* pCR = new CEditMathCR;
            pCR->m_Layout.lf.lfHeight = heights[k];
            pCR->m_Layout.lf.lfWidth = 0;
            AppendChild(pCR);
        }
    } catch (...) {
    }
}

CEditNode* CEditMathContainer::HitTestChildren(int x, int y, int* pAfter) {
    try {
        for (int i = 0; i < GetChildCount(); i++) {
            CEditNode* pChild = GetEditChild(i);
            if (!pChild) return nullptr;
            if (CEditNode* pHit = pChild->HitTest(x, y, pAfter)) return pHit;
        }
    } catch (...) {
    }
    return nullptr;
}

// Children are asked first; what remains are the gaps at a row's two ends. In a row from 0 to 100
// whose last node ends at 90, x = 95 gives that node with *pAfter 1.
CEditNode* CEditMathContainer::HitTestRows(int x, int y, int* pAfter) {
    try {
        for (int i = 0; i < GetChildCount(); i++) {
            CEditNode* pChild = GetEditChild(i);
            if (!pChild) return nullptr;
            if (CEditNode* pHit = pChild->HitTest(x, y, pAfter)) return pHit;
        }
        for (int b = 0; b < GetBoxCount(); b++) {
            CEditBox* pBox = GetBox(b);
            if (!pBox) continue;
            for (int k = 0; k < pBox->GetLineCount(); k++) {
                const EDIT_LINE_INFO& l = pBox->Line(k);
                const RECT& r = l.info.rcNode;
                if (l.nFirst < 0 || l.nCount <= 0 || y < r.top || y > r.bottom) continue;
                CEditNode* pFirst = GetEditChild(l.nFirst);
                CEditNode* pLast = GetEditChild(l.nFirst + l.nCount - 1);
                if (!pFirst || !pLast) return nullptr;
                if (r.left <= x && x <= pFirst->m_Layout.rcNode.left) {
                    if (pAfter) *pAfter = 0;
                    return pFirst;
                }
                if (pLast->m_Layout.rcNode.right <= x && x <= r.right) {
                    if (pAfter) *pAfter = 1;
                    return pLast;
                }
            }
        }
    } catch (...) {
    }
    return nullptr;
}

void CEditMathContainer::DrawEmptyRowMarker(CDC* pDC, CEditMapper* pMapper, CEditNode* pChild) {
    if (!pChild || pDC->IsPrinting()) return;
    // Index 0 means the break stands alone in its row, the case in which MeasureRows gave it a
    // width.
    if ((DWORD)pChild->GetType() != NodeCode::EditMathCR || pChild->m_Layout.nIndexInLine != 0) return;
    RECT r = DeviceRectOf(pChild, pMapper);
    // With a null pen GDI draws a rectangle one pixel smaller each way; this makes up for it.
    r.right += 1;
    r.bottom += 1;
    HGDIOBJ pOldBrush = pDC->SelectObject((HGDIOBJ)EditSolidBrush(RGB(0, 0xFF, 0)));
    HGDIOBJ pOldPen = pDC->SelectObject(GetStockObject(NULL_PEN));
    pDC->Rectangle(&r);
    pDC->SelectObject(pOldPen);
    pDC->SelectObject(pOldBrush);
}

void CEditMathContainer::DrawEmptyRowMarkers(CDC* pDC, CEditMapper* pMapper) {
    if (pDC->IsPrinting()) return;
    for (int i = 0; i < GetChildCount(); i++) DrawEmptyRowMarker(pDC, pMapper, GetEditChild(i));
}

BOOL CEditMathContainer::IsInHiddenAnswer() {
    // The figure editor always draws its bars, roots and brackets.
    if (QM_MODEL_FIGURE) return FALSE;
    return ShowInlineAnswers == 0 && FindAncestorByMask(NodeBits::InlineAnswer, TRUE) != nullptr;
}

void CEditMathContainer::LayoutMember(CEditMathChar* pChar, CDC* pDC, CEditMapper* pMapper) {
    EDIT_LAYOUT_CONTEXT ctx = ZeroLayoutContext();
    pChar->m_Layout.bRelayout = 1;
    pChar->Layout(pDC, pMapper, &ctx);
}

void CEditMathContainer::ArrangeMember(CEditMathChar* pChar, int x, int top, int vertical) {
    EDIT_LAYOUT_CONTEXT ctx = ZeroLayoutContext();
    ctx.x = x;
    ctx.y = top;
    // With the member's own ascent as the row's, the baseline of a member without script position
    // falls at top + nAscent, 140 for top 100 and ascent 40.
    ctx.nLineAscent = pChar->m_Layout.nAscent;
    ctx.nLineAxis = pChar->m_Layout.nAxis;
    pChar->Arrange(&ctx, vertical);
    EDIT_LAYOUT_INFO& c = pChar->m_Layout;
    c.rcCell = {x, top, x + c.nWidth, top + c.nHeight};
    // A member drawn as strokes fills the box it was given, even when its ascent was cut
    // down with its height; its text origin stays on its baseline.
    c.rcNode = c.rcCell;
    c.nLine = 0;
    c.nIndexInLine = 0;
}

// At most 8 points are drawn and the rest dropped; count must be at least 1. A pen width that
// scales to 0 still gives a line one pixel wide.
void DrawDocPolyline(CDC* pDC, CEditMapper* pMapper, const POINT* pts, int count, int penUnits) {
    POINT dev[8];
    if (count > 8) count = 8;
    for (int i = 0; i < count; i++) {
        dev[i] = pts[i];
        pMapper->DocToDevice(&dev[i]);
    }
    CPen pen(PS_SOLID, DeviceLength(pMapper, penUnits), RGB(0, 0, 0));
    CPen* pOld = pDC->SelectObject(&pen);
    pDC->MoveTo(dev[0].x, dev[0].y);
    pDC->Polyline(dev, count);
    pDC->SelectObject(pOld);
}

// The edit core sizes formula containers through this.
void ApplyMathContainerFontSize(CEditNode* pMath, SIZE, CEditUndoList* pUndo) {
    // The size passed in is ignored; ApplyFontSize takes the height from the container itself.
    if (auto* p = dynamic_cast<CEditMathContainer*>(pMath)) p->ApplyFontSize(pUndo);
}

void SetMeasures(EDIT_LAYOUT_INFO& l, int w, int h, int a, int c) {
    l.nWidth = w;
    l.nHeight = h;
    l.nAscent = a;
    l.nAxis = c;
}

// Places a box so that its axis or its baseline meets the row's, and returns its top. On the axis,
// y = 100, a row axis of 50 and a box axis of 30 give a reference of 150 and a top of 120.
int PlaceBox(EDIT_LAYOUT_INFO& l, EDIT_LAYOUT_CONTEXT* pCtx, BOOL onAxis, int* pRef) {
    const int x = pCtx->x;
    const int ref = pCtx->y + (onAxis ? pCtx->nLineAxis : pCtx->nLineAscent);
    const int top = ref - (onAxis ? l.nAxis : l.nAscent);
    l.rcNode = {x, top, x + l.nWidth, top + l.nHeight};
    if (pRef) *pRef = ref;
    return top;
}

// Values go as 32 bits in the order of the list, so storing and loading need the same list, or
// numbers end up in the wrong fields.
void SerializeInts(CArchive& ar, int* const* fields, int count) {
    for (int i = 0; i < count; i++) {
        if (ar.IsStoring()) {
            ar << (int32_t)*fields[i];
        } else {
            int32_t v = 0;
            ar >> v;
            *fields[i] = v;
        }
    }
}
