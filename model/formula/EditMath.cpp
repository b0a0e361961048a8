/*
 * Holds the containers at the top of a formula: one that stacks its rows, one that wraps a formula
 * for editing, and one that keeps a formula to a single row. Layout measures the rows and Arrange
 * turns those measures into positions, so it must come second. The editing wrapper keeps the
 * formula as its first child and a closing CEditCR after it, and its caret, emptiness and reset
 * methods all rely on that arrangement.
 */
#include "model/formula/EditMath.h"

#include "model/core/Switches.h"
#include "model/draw/DefaultFonts.h"
#include "model/draw/Caret.h"
#include "model/formula/EditMathChar.h"

#include <cstdlib>

IMPLEMENT_SERIAL(CEditMath, CEditMathContainer, 1)
IMPLEMENT_SERIAL(CEditEditMath, CEditMathContainer, 1)
IMPLEMENT_SERIAL(CEditMathCyukai, CEditMathContainer, 1)

// ---------------------------------------------------------------- CEditMath

CEditMath::CEditMath() : CEditMathContainer(NodeCode::EditMath) {}
CEditMath::~CEditMath() {}

CEditNode* CEditMath::HitTest(int x, int y, int* pAfter) {
    return HitTestChildren(x, y, pAfter);
}

void CEditMath::Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    try {
        // The size is zeroed and the old row boxes are dropped first, so an emptied formula does
        // not keep stale measures.
        m_Layout.nWidth = m_Layout.nHeight = 0;
        RemoveAllBoxes();
        if (GetChildCount() > 0) MeasureRows(pDC, pMapper, pCtx);
    } catch (...) {
    }
    m_Layout.bRelayout = 0;
}

int CEditMath::Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) {
    try {
        const int left = pCtx->x;
        const int top = PlaceBox(m_Layout, pCtx, FALSE);
        if (GetChildCount() == 0 || GetBoxCount() == 0) return 0;
        int y = top;
        for (int k = 0; k < RowCount(); k++) {
            PlaceRow(k, left, y, vertical);
            // Rows are stacked without a gap: with the top at 100 and rows 400 and 500 high, they
            // start at 100 and 500.
            y += Row(k)->info.nHeight;
        }
    } catch (...) {
    }
    return 0;
}

void CEditMath::Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    try {
        CEditMathContainer::Draw(pDC, pMapper, pCtx);
        if (GetChildCount() == 0) return;
        DrawEmptyRowMarkers(pDC, pMapper);
    } catch (...) {
    }
}

// An empty formula consists of a lone CEditMathCR, whose font gives the row its height. With
// useDefaults it takes the formula font, and -abs makes the height negative whichever sign the
// size setting has; otherwise only the height is set, to -371.
void CEditMath::AppendEmptyArgs(BOOL useDefaults) {
    try {
        CEditMathCR* pCR = new CEditMathCR;
        if (useDefaults) {
            LOGFONTA lf;
            GetMathFont(&lf);
            lf.lfHeight = -std::abs(GetMathFontSize());
            lf.lfWidth = 0;
            pCR->SetLogFont(&lf, nullptr);
        } else {
            pCR->m_Layout.lf.lfHeight = -371;
        }
        AppendChild(pCR);
    } catch (...) {
    }
}

// ---------------------------------------------------------------- CEditEditMath

CEditEditMath::CEditEditMath() : CEditMathContainer(NodeCode::EditEditMath) {
    m_Layout.bCaretStop = 0;
}
CEditEditMath::~CEditEditMath() {}

CEditNode* CEditEditMath::HitTest(int x, int y, int* pAfter) {
    try {
        const int n = GetChildCount();
        for (int i = 0; i < n; i++) {
            CEditNode* pChild = GetEditChild(i);
            if (!pChild) return nullptr;
            if (CEditNode* pHit = pChild->HitTest(x, y, pAfter)) return pHit;
        }
        // Tested before the edges are compared, since that needs a first and a last child. A point
        // that hit no child goes to the first caret stop on the left side and to the last on the
        // right, without regard to y; a point between the edges gives null.
        if (n == 0) return nullptr;
        if (x <= GetEditChild(0)->m_Layout.rcNode.left) return GetFirstLeafStop();
        if (x >= GetEditChild(n - 1)->m_Layout.rcNode.right) return GetLastLeafStop();
    } catch (...) {
    }
    return nullptr;
}

CEditNode* CEditEditMath::GetFirstLeafStop() {
    try {
        if (GetChildCount() == 0 || !GetEditChild(0)) return nullptr;
        return GetEditChild(0)->GetFirstCaretStop();
    } catch (...) {
        return nullptr;
    }
}

CEditNode* CEditEditMath::GetLastLeafStop() {
    try {
        if (GetChildCount() == 0 || !GetEditChild(0)) return nullptr;
        // The last stop is also taken from child 0, because the child after it is the closing
        // CEditCR and not part of the formula.
        return GetEditChild(0)->GetLastCaretStop();
    } catch (...) {
        return nullptr;
    }
}

CEditNode* CEditEditMath::GetPrevLineNodeInBox(CEditNode*, CEditCaret*) {
    return nullptr;
}
CEditNode* CEditEditMath::GetNextLineNodeInBox(CEditNode*, CEditCaret*) {
    return nullptr;
}
int CEditEditMath::GetInputLimit(int) {
    return 0;
}

BOOL CEditEditMath::IsEmpty() {
    if (GetChildCount() == 0) return TRUE;
    CEditNode* pFormula = GetEditChild(0);
    // A fresh formula already holds its CEditMathCR, so one child still counts as empty.
    return !pFormula || pFormula->GetChildCount() < 2;
}

// Leaves an empty formula behind instead of no children, so the caret still has a place to go.
void CEditEditMath::Clear() {
    DeleteAllChildren();
    AppendEmptyFormula();
}

// The order matters: GetMathXml and the caret methods look for the formula at index 0.
void CEditEditMath::AppendEmptyFormula() {
    try {
        CEditMath* pMath = new CEditMath;
        pMath->AppendEmptyArgs(FALSE);
        AppendChild(pMath);
        AppendChild(new CEditCR);
    } catch (...) {
    }
}

// ---------------------------------------------------------------- CEditMathCyukai

CEditMathCyukai::CEditMathCyukai() : CEditMathContainer(NodeCode::EditMathCyukai) {}
CEditMathCyukai::~CEditMathCyukai() {}

CEditNode* CEditMathCyukai::HitTest(int x, int y, int* pAfter) {
    return HitTestRows(x, y, pAfter);
}

void CEditMathCyukai::Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    try {
        // The line spacing is cleared in a copy, so the caller's context keeps its value for the
        // nodes that follow.
        EDIT_LAYOUT_CONTEXT ctx = *pCtx;
        ctx.nLineSpacing = 0;
        CEditMathContainer::Layout(pDC, pMapper, &ctx);
        // The box is exactly the first row, which matches Arrange, where only row 0 is placed.
        if (EDIT_LINE_INFO* pRow = Row(0)) {
            SetMeasures(m_Layout, pRow->info.nWidth, pRow->info.nHeight, pRow->info.nAscent,
                        pRow->info.nAxis);
        }
    } catch (...) {
    }
}

int CEditMathCyukai::Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) {
    try {
        const int left = pCtx->x;
        const int top = PlaceBox(m_Layout, pCtx, TRUE);
        // One row: whatever lies past the first line is not placed.
        PlaceRow(0, left, top, vertical, pCtx->nLineSpacing, pCtx->nLetterSpacing);
    } catch (...) {
    }
    return 0;
}

void CEditMathCyukai::Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    try {
        // Hidden answers keep their space and draw nothing; the figure editor hides none.
        if (ShowInlineAnswers == 0 && !QM_MODEL_FIGURE) return;
        CEditMathContainer::Draw(pDC, pMapper, pCtx);
        DrawEmptyRowMarkers(pDC, pMapper);
    } catch (...) {
    }
}

CEditNode* CEditMathCyukai::CaretBackward(CEditCaret* pCaret, BOOL extend) {
    try {
        if (!pCaret || !pCaret->m_pNode) return nullptr;
        // The normal step comes first; only when it finds nothing does the caret leave this
        // formula backwards.
        if (CEditNode* pFound = CEditNode::CaretBackward(pCaret, extend)) return pFound;
        CEditNode* pTarget = nullptr;
        // Stops at the nearest visible sibling. If that is a container with children, the caret
        // goes to its last child, one level down and no deeper.
        for (CQMXMLNode* p = GetPrevSibling(); p; p = p->GetPrevSibling()) {
            CEditNode* pNode = static_cast<CEditNode*>(p);
            if (!pNode->IsVisible()) continue;
            pTarget = pNode;
            if ((pNode->GetType() & NodeBits::Container) && pNode->GetChildCount() > 0)
                pTarget = static_cast<CEditNode*>(pNode->GetLastChild());
            break;
        }
        if (!pTarget) return nullptr;
        // When a selection is extended, an anchor under another parent is moved to the target too,
        // so that both ends share one parent.
        pCaret->m_pNode = pTarget;
        // Without an anchor there is no selection to carry along.
        if (extend && pCaret->m_pAnchor && pCaret->m_pAnchor->GetParent() != pTarget->GetParent())
            pCaret->m_pAnchor = pTarget;
        return pTarget;
    } catch (...) {
        return nullptr;
    }
}

int CEditMathCyukai::GetInputLimit(int) {
    return 0;
}

void CEditMathCyukai::AppendEmptyArgs() {
    const LONG h = FullHeight();
    AppendRows(&h, 1);
}
