/*
 * Stacks formula rows over and under a base and stretches arrows, bars, arcs and braces to fit.
 * Three classes keep their accents in rows, three keep them as member characters around a single
 * base row, and the last keeps a member operator between two script rows. Layout measures the
 * parts, overrides the sizes of stretching characters and, where these sit in rows, records flags
 * for Draw. Arrange centres the parts from those measures, so it has to follow Layout. Draw
 * replaces the flagged characters and the members by drawn shapes where one exists and by the
 * ordinary glyph otherwise.
 */
#include "model/formula/EditUnderover.h"

#include "model/formula/MathDrawing.h"

#include <algorithm>

IMPLEMENT_SERIAL(CEditOver, CEditMathContainer, 1)
IMPLEMENT_SERIAL(CEditUnder, CEditMathContainer, 1)
IMPLEMENT_SERIAL(CEditUnderover, CEditMathContainer, 1)
IMPLEMENT_SERIAL(CEditOver2, CEditMathContainer, 1)
IMPLEMENT_SERIAL(CEditUnder2, CEditMathContainer, 1)
IMPLEMENT_SERIAL(CEditUnderover2, CEditMathContainer, 1)
IMPLEMENT_SERIAL(CEditOUnderover, CEditMathContainer, 1)

// ---------------------------------------------------------------- shared helpers

BOOL IsQuarterStretch(WCHAR c) {
    // These characters are laid out at a quarter of their measured height, so that a thin arrow or
    // bar does not hold a full text line open.
    return c == kChLeftArrow || c == kChRightArrow || c == kChBothArrow || c == kChOverline;
}

// These take the base's width but keep their measured height, which the curve or brace is drawn
// into.
static BOOL IsFullStretch(WCHAR c) {
    return c == kChArc || c == kChArcV || c == kChOverBrace || c == kChUnderBrace;
}

// StretchScriptRow does not widen these. They stretch only as the base of CEditUnderover or the
// operator of CEditOUnderover, where the scripts set their length.
static BOOL IsLongArrow(WCHAR c) {
    return c == kChLongLeft || c == kChLongRight || c == kChLongBoth;
}

// A single character closed by its row's line break.
static BOOL IsLoneChar(CEditNode* pChar) {
    // Text followed by more text in the same row is ordinary content and must not stretch. A
    // character with no sibling after it does not count either, as the test demands the closing
    // break.
    if (!pChar || !HasText(pChar)) return FALSE;
    CQMXMLNode* pNext = pChar->GetNextSibling();
    return pNext && (pNext->GetType() & NodeBits::LineBreak);
}

// Changes the character and its row together, because Arrange reads the row's size while drawing
// uses the character's box. The result is what callers store as their flag, so a character that no
// longer qualifies clears an earlier 1.
int StretchScriptRow(CEditNode* pChar, EDIT_LINE_INFO* pRow, BOOL allowPair, int width) {
    if (!IsLoneChar(pChar) || !pRow) return 0;
    const WCHAR c = FirstCharOf(pChar);
    int flag = 0;
    if (IsQuarterStretch(c)) {
        flag = 1;
        // Row and character shrink alike, for example from 120 to 30; the ascent and axis are left
        // as measured.
        pRow->info.nHeight /= 4;
        pChar->m_Layout.nHeight /= 4;
    } else if (IsFullStretch(c) || (allowPair && c == kChPairArrows)) {
        flag = 1;
    }
    // With the row exactly as wide as the base, centring puts the shape's ends on the base's
    // edges.
    if (flag) pChar->m_Layout.nWidth = pRow->info.nWidth = width;
    return flag;
}

// Draws into the box found by Layout and Arrange, converted to device units. FALSE means that
// nothing was drawn and the caller has to draw the glyph itself.
BOOL DrawStretchChar(CDC* pDC, CEditMapper* pMapper, CEditNode* pChar) {
    const WCHAR c = FirstCharOf(pChar);
    const RECT box = DeviceRectOf(pChar, pMapper);
    const COLORREF black = RGB(0, 0, 0);
    const int thin = DeviceLength(pMapper, kMathPoint / 4);
    // Lengths are given in layout units and converted here, so strokes and arrowheads scale with
    // the mapper. The short and the long arrows use the same two head lengths in opposite order.
    const int half = DeviceLength(pMapper, kMathPoint / 2);
    const int len110 = DeviceLength(pMapper, 110), len75 = DeviceLength(pMapper, 75);
    switch (c) {
    // The direction codes used below are 1 for right, 2 for left and 3 for both ends.
    case kChLeftArrow:
        DrawStretchArrow(pDC, thin, box, len110, len75, 2, black);
        return TRUE;
    case kChRightArrow:
        DrawStretchArrow(pDC, thin, box, len110, len75, 1, black);
        return TRUE;
    case kChBothArrow:
        DrawStretchArrow(pDC, thin, box, len110, len75, 3, black);
        return TRUE;
    case kChLongLeft:
        DrawStretchArrow(pDC, thin, box, len75, len110, 2, black);
        return TRUE;
    case kChLongRight:
        DrawStretchArrow(pDC, thin, box, len75, len110, 1, black);
        return TRUE;
    case kChLongBoth:
        DrawStretchArrow(pDC, thin, box, len75, len110, 3, black);
        return TRUE;
    case kChPairArrows: {
        // Each arrow gets half the box, counted from opposite edges. With an odd height such as 41
        // the halves are 20 each and one unit stays free between them.
        const int hh = (box.bottom - box.top) / 2;
        RECT upper = box, lower = box;
        upper.bottom = box.top + hh;
        lower.top = box.bottom - hh;
        DrawStretchArrow(pDC, thin, upper, len75, len110, 1, black);
        DrawStretchArrow(pDC, thin, lower, len75, len110, 2, black);
        return TRUE;
    }
    case kChArc:
    case kChArcV:
        DrawStretchArc(pDC, half, box, DeviceLength(pMapper, pChar->m_Layout.nAscent), black);
        return TRUE;
    case kChOverBrace:
        DrawStretchBrace(pDC, thin, box, 1, black);
        return TRUE;
    case kChUnderBrace:
        DrawStretchBrace(pDC, thin, box, 2, black);
        return TRUE;
    // The bar runs along the bottom of its box, which is the edge facing the base when it stands
    // above one.
    case kChOverline: {
        CPen pen(PS_SOLID, half, black);
        CPen* pOld = pDC->SelectObject(&pen);
        pDC->MoveTo(box.left, box.bottom);
        pDC->LineTo(box.right, box.bottom);
        // The old pen must be back before the local one is destroyed, since GDI does not delete a
        // pen still selected.
        pDC->SelectObject(pOld);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

void DrawMemberChar(CDC* pDC, CEditMapper* pMapper, CEditMathChar* pChar) {
    // Members are not covered by the row flags, so the character alone decides whether a shape is
    // drawn. An empty member draws nothing.
    if (!HasText(pChar)) return;
    // An accent without a shape of its own still shows as its glyph.
    if (!DrawStretchChar(pDC, pMapper, pChar)) {
        EDIT_LAYOUT_CONTEXT ctx = ZeroLayoutContext();
        pChar->Draw(pDC, pMapper, &ctx);
    }
}

// The first child is governed by firstFlag alone and later children by the flag of their line. A
// null lineFlags is valid with a lineCount of 0, because the range test then fails before the
// array is read.
void DrawRowsStretched(CEditMathContainer* pSelf, CDC* pDC, CEditMapper* pMapper, BOOL firstFlag,
                       const int* lineFlags, int lineCount) {
    for (int i = 0; i < pSelf->GetChildCount(); i++) {
        CEditNode* pChild = pSelf->GetEditChild(i);
        // A missing child ends the whole loop, not just this step.
        if (!pChild) return;
        const int line = pChild->m_Layout.nLine;
        const BOOL flagged =
            (firstFlag && i == 0) || (line >= 0 && line < lineCount && lineFlags[line] && i > 0);
        BOOL drawn = FALSE;
        // Line breaks and empty nodes keep their normal drawing even in a flagged line.
        if (flagged && !(pChild->GetType() & NodeBits::LineBreak) && HasText(pChild))
            drawn = DrawStretchChar(pDC, pMapper, pChild);
        // Reached for unflagged children and also for flagged ones whose character has no shape,
        // so nothing is lost when DrawStretchChar declines.
        if (!drawn) {
            EDIT_LAYOUT_CONTEXT ctx = ZeroLayoutContext();
            pChild->Draw(pDC, pMapper, &ctx);
        }
        CEditMathContainer::DrawEmptyRowMarker(pDC, pMapper, pChild);
    }
}

namespace {

// The child that opens the row after the given line break.
CEditNode* AfterBreak(CEditNode* pBreak) {
    // Passes a null break through as null, which StretchScriptRow and IsLoneChar accept.
    return pBreak ? static_cast<CEditNode*>(pBreak->GetNextSibling()) : nullptr;
}

// An accent measured on its own: as wide as the base, arrows and bars a quarter tall.
void MeasureAccent(CEditMathChar* pAccent, CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx,
                   int baseWidth) {
    // Asks for a fresh measure, because the size is overwritten below. Starting from the previous
    // result would quarter the height again, from 120 to 30 to 7.
    pAccent->m_Layout.bRelayout = 1;
    pAccent->Layout(pDC, pMapper, pCtx);
    // An empty accent keeps its own measured size instead of taking the base's width.
    if (!HasText(pAccent)) return;
    pAccent->m_Layout.nWidth = baseWidth;
    if (IsQuarterStretch(FirstCharOf(pAccent))) pAccent->m_Layout.nHeight /= 4;
}

// The accent forms: one full-size base row, accents at script size.
void AppendAccentedRow(CEditMathContainer* pSelf, CEditMathChar* const* accents, int count) {
    // The accents belong to no row, so their script height is written straight into their fonts.
    const LONG h = pSelf->FullHeight();
    pSelf->AppendRows(&h, 1);
    for (int i = 0; i < count; i++) accents[i]->m_Layout.lf.lfHeight = pSelf->ScriptHeight();
}

void ApplyAccentSizes(CEditMathContainer* pSelf, CEditMathChar* const* accents, int count,
                      CEditUndoList* pUndo) {
    // The qualified call reaches the container's version; a virtual call would return to the
    // override that called this helper and never end.
    pSelf->CEditMathContainer::ApplyFontSize(pUndo);
    for (int i = 0; i < count; i++) accents[i]->SetFontSize(SIZE{0, pSelf->ScriptHeight()}, pUndo);
}

void SerializeAccents(CEditMathContainer* pSelf, CArchive& ar, CEditMathChar* const* accents, int count) {
    // Accents come before the rows in the archive, in the order of the array. Changing that order
    // would change the stored format. The container call is qualified for the same reason as in
    // ApplyAccentSizes.
    for (int i = 0; i < count; i++) accents[i]->Serialize(ar);
    pSelf->CEditMathContainer::Serialize(ar);
}

} // namespace

// ---------------------------------------------------------------- CEditOver

CEditOver::CEditOver() : CEditMathContainer(NodeCode::EditOver) {}
CEditOver::~CEditOver() {}

// The flag precedes the container's data, and this order is the stored format.
void CEditOver::Serialize(CArchive& ar) {
    int* const f[] = {&m_bOverStretched};
    SerializeInts(ar, f, 1);
    CEditMathContainer::Serialize(ar);
}

void CEditOver::AppendEmptyArgs() {
    // Heights go from top to bottom, so here the script row is first and the base second.
    // ApplyFontSize must list them in the same order.
    const LONG h[2] = {ScriptHeight(), FullHeight()};
    AppendRows(h, 2);
}

void CEditOver::ApplyFontSize(CEditUndoList* pUndo) {
    const LONG h[2] = {ScriptHeight(), FullHeight()};
    ApplyRowHeights(h, 2, pUndo);
}

void CEditOver::Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    CEditMathContainer::Layout(pDC, pMapper, pCtx);
    try {
        if (RowCount() < 2) return;
        EDIT_LAYOUT_INFO& O = Row(0)->info;
        const EDIT_LAYOUT_INFO& B = Row(1)->info;
        // Has to run before the box is measured, since it may change the upper row's size. An
        // arrow 60 high over a base 300 wide, 100 high with ascent 80 becomes 300 by 15, and the
        // box 300 by 115 with ascent 95.
        m_bOverStretched = StretchScriptRow(GetFirstLeafStop(), Row(0), FALSE, B.nWidth);
        SetMeasures(m_Layout, std::max(O.nWidth, B.nWidth), O.nHeight + B.nHeight, O.nHeight + B.nAscent,
                    O.nHeight + B.nAxis);
    } catch (...) {
    }
}

int CEditOver::Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) {
    try {
        if (RowCount() < 2) return 0;
        const int x = pCtx->x, W = m_Layout.nWidth;
        int ref = 0;
        const int top = PlaceBox(m_Layout, pCtx, FALSE, &ref);
        const EDIT_LAYOUT_INFO O = Row(0)->info, B = Row(1)->info;
        // Both rows are centred in the wider one's width. The base hangs from the ascent line, and
        // as the box's ascent includes the upper row, that row ends where the base begins.
        PlaceRow(0, x + (W - O.nWidth) / 2, top, vertical);
        PlaceRow(1, x + (W - B.nWidth) / 2, ref - B.nAscent, vertical);
    } catch (...) {
    }
    return 0;
}

void CEditOver::Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT*) {
    try {
        if (GetChildCount() < 1) return;
        // The upper character is the first child, so its flag goes in as firstFlag and no line
        // flags are needed.
        DrawRowsStretched(this, pDC, pMapper, m_bOverStretched, nullptr, 0);
    } catch (...) {
    }
}

// ---------------------------------------------------------------- CEditUnder

CEditUnder::CEditUnder() : CEditMathContainer(NodeCode::EditUnder) {}
CEditUnder::~CEditUnder() {}

void CEditUnder::Serialize(CArchive& ar) {
    int* const f[] = {&m_bUnderStretched};
    SerializeInts(ar, f, 1);
    CEditMathContainer::Serialize(ar);
}

void CEditUnder::AppendEmptyArgs() {
    const LONG h[2] = {FullHeight(), ScriptHeight()};
    AppendRows(h, 2);
}

void CEditUnder::ApplyFontSize(CEditUndoList* pUndo) {
    const LONG h[2] = {FullHeight(), ScriptHeight()};
    ApplyRowHeights(h, 2, pUndo);
}

void CEditUnder::Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    CEditMathContainer::Layout(pDC, pMapper, pCtx);
    try {
        if (RowCount() < 2) return;
        const EDIT_LAYOUT_INFO& B = Row(0)->info;
        EDIT_LAYOUT_INFO& U = Row(1)->info;
        // The node after the first line break opens the lower row, and only that node can be the
        // stretching character.
        m_bUnderStretched = StretchScriptRow(AfterBreak(GetFirstLineBreak()), Row(1), FALSE, B.nWidth);
        // Ascent and axis stay those of the base, so adding something below does not move the base
        // off the surrounding line.
        SetMeasures(m_Layout, std::max(B.nWidth, U.nWidth), B.nHeight + U.nHeight, B.nAscent, B.nAxis);
    } catch (...) {
    }
}

int CEditUnder::Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) {
    try {
        if (RowCount() < 2) return 0;
        const int x = pCtx->x, W = m_Layout.nWidth;
        int ref = 0;
        PlaceBox(m_Layout, pCtx, TRUE, &ref);
        const EDIT_LAYOUT_INFO B = Row(0)->info, U = Row(1)->info;
        // Placed from the axis line here, as TRUE was passed, whereas the forms with something
        // above work from the ascent line.
        const int baseTop = ref - B.nAxis;
        PlaceRow(0, x + (W - B.nWidth) / 2, baseTop, vertical);
        PlaceRow(1, x + (W - U.nWidth) / 2, baseTop + B.nHeight, vertical);
    } catch (...) {
    }
    return 0;
}

void CEditUnder::Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT*) {
    try {
        if (GetChildCount() < 1) return;
        const int flags[2] = {0, m_bUnderStretched};
        DrawRowsStretched(this, pDC, pMapper, FALSE, flags, 2);
    } catch (...) {
    }
}

// ---------------------------------------------------------------- CEditUnderover

CEditUnderover::CEditUnderover() : CEditMathContainer(NodeCode::EditUnderover) {}
CEditUnderover::~CEditUnderover() {}

void CEditUnderover::Serialize(CArchive& ar) {
    // Three flags in the order over, base, under, then the container. Reading and writing both go
    // through this one list.
    int* const f[] = {&m_bOverStretched, &m_bBaseStretched, &m_bUnderStretched};
    SerializeInts(ar, f, 3);
    CEditMathContainer::Serialize(ar);
}

void CEditUnderover::AppendEmptyArgs() {
    const LONG h[3] = {ScriptHeight(), FullHeight(), ScriptHeight()};
    AppendRows(h, 3);
}

void CEditUnderover::ApplyFontSize(CEditUndoList* pUndo) {
    const LONG h[3] = {ScriptHeight(), FullHeight(), ScriptHeight()};
    ApplyRowHeights(h, 3, pUndo);
}

void CEditUnderover::Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    CEditMathContainer::Layout(pDC, pMapper, pCtx);
    try {
        if (RowCount() < 3) return;
        EDIT_LAYOUT_INFO& O = Row(0)->info;
        EDIT_LAYOUT_INFO& B = Row(1)->info;
        EDIT_LAYOUT_INFO& U = Row(2)->info;
        // The base's size serves as a fallback, because the missing-break exits below leave before
        // the full measures are set.
        m_Layout.nWidth = B.nWidth;
        m_Layout.nHeight = B.nHeight;
        m_bOverStretched = StretchScriptRow(GetFirstLeafStop(), Row(0), TRUE, B.nWidth);
        // Cleared before the early exits, so flags from a previous layout cannot survive them.
        m_bBaseStretched = m_bUnderStretched = 0;
        CEditNode* pBreak = GetFirstLineBreak();
        if (!pBreak) return;
        CEditNode* pBase = AfterBreak(pBreak);
        if (IsLoneChar(pBase)) {
            const WCHAR c = FirstCharOf(pBase);
            if (c == kChPairArrows || IsLongArrow(c)) {
                m_bBaseStretched = 1;
                // Here the base adapts to its scripts instead of the reverse. With scripts of 800
                // and 1200 the arrow becomes 1700 wide, reaching 250 past the wider script on each
                // side once centred.
                pBase->m_Layout.nWidth = B.nWidth = std::max(O.nWidth, U.nWidth) + 500;
            }
        }
        CEditNode* pBreak2 = pBreak->GetNextLineBreak();
        if (!pBreak2) return;
        // Comes after the base may have been widened, so a stretching character below spans the
        // base's final width.
        m_bUnderStretched = StretchScriptRow(AfterBreak(pBreak2), Row(2), TRUE, B.nWidth);
        SetMeasures(m_Layout, std::max({O.nWidth, B.nWidth, U.nWidth}), O.nHeight + B.nHeight + U.nHeight,
                    O.nHeight + B.nAscent, O.nHeight + B.nAxis);
    } catch (...) {
    }
}

int CEditUnderover::Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) {
    try {
        if (RowCount() < 3) return 0;
        const int x = pCtx->x, W = m_Layout.nWidth;
        int ref = 0;
        const int top = PlaceBox(m_Layout, pCtx, FALSE, &ref);
        const EDIT_LAYOUT_INFO O = Row(0)->info, B = Row(1)->info, U = Row(2)->info;
        PlaceRow(0, x + (W - O.nWidth) / 2, top, vertical);
        // The three rows touch without a gap: the box's ascent counts the upper row's height, and
        // the lower row starts at the base's bottom.
        const int baseTop = ref - B.nAscent;
        PlaceRow(1, x + (W - B.nWidth) / 2, baseTop, vertical);
        PlaceRow(2, x + (W - U.nWidth) / 2, baseTop + B.nHeight, vertical);
    } catch (...) {
    }
    return 0;
}

void CEditUnderover::Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT*) {
    try {
        if (GetChildCount() < 1) return;
        // Entry 0 stays 0 because the upper character is the first child and is handled by
        // firstFlag.
        const int flags[3] = {0, m_bBaseStretched, m_bUnderStretched};
        DrawRowsStretched(this, pDC, pMapper, m_bOverStretched, flags, 3);
    } catch (...) {
    }
}

// ---------------------------------------------------------------- CEditOver2

CEditOver2::CEditOver2() : CEditMathContainer(NodeCode::EditOver2) {}
CEditOver2::~CEditOver2() {}

void CEditOver2::Serialize(CArchive& ar) {
    CEditMathChar* const a[] = {&m_Accent};
    SerializeAccents(this, ar, a, 1);
}

void CEditOver2::AppendEmptyArgs() {
    CEditMathChar* const a[] = {&m_Accent};
    AppendAccentedRow(this, a, 1);
}

void CEditOver2::ApplyFontSize(CEditUndoList* pUndo) {
    CEditMathChar* const a[] = {&m_Accent};
    ApplyAccentSizes(this, a, 1, pUndo);
}

void CEditOver2::Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    CEditMathContainer::Layout(pDC, pMapper, pCtx);
    try {
        if (RowCount() < 1) return;
        const EDIT_LAYOUT_INFO& B = Row(0)->info;
        // The base must be measured already, as its width becomes the accent's. The accent is then
        // ready for the sums below.
        MeasureAccent(&m_Accent, pDC, pMapper, pCtx, B.nWidth);
        const EDIT_LAYOUT_INFO& a = m_Accent.m_Layout;
        SetMeasures(m_Layout, std::max(a.nWidth, B.nWidth), a.nHeight + B.nHeight, a.nHeight + B.nAscent,
                    a.nHeight + B.nAxis);
    } catch (...) {
    }
}

int CEditOver2::Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) {
    try {
        if (RowCount() < 1) return 0;
        const int x = pCtx->x, W = m_Layout.nWidth;
        int ref = 0;
        const int top = PlaceBox(m_Layout, pCtx, FALSE, &ref);
        // An accent with text is as wide as the base, so this equals x and the two share their
        // left edge.
        const int ax = x + (W - m_Accent.m_Layout.nWidth) / 2;
        ArrangeMember(&m_Accent, ax, top, vertical);
        PlaceRow(0, ax, ref - Row(0)->info.nAscent, vertical);
    } catch (...) {
    }
    return 0;
}

void CEditOver2::Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT*) {
    try {
        if (GetChildCount() < 1) return;
        DrawMemberChar(pDC, pMapper, &m_Accent);
        // The rows hold only the base here, so no stretch flags are passed; the accent has been
        // drawn separately.
        DrawRowsStretched(this, pDC, pMapper, FALSE, nullptr, 0);
    } catch (...) {
    }
}

// ---------------------------------------------------------------- CEditUnder2

CEditUnder2::CEditUnder2() : CEditMathContainer(NodeCode::EditUnder2) {}
CEditUnder2::~CEditUnder2() {}

void CEditUnder2::Serialize(CArchive& ar) {
    CEditMathChar* const a[] = {&m_Accent};
    SerializeAccents(this, ar, a, 1);
}

void CEditUnder2::AppendEmptyArgs() {
    CEditMathChar* const a[] = {&m_Accent};
    AppendAccentedRow(this, a, 1);
}

void CEditUnder2::ApplyFontSize(CEditUndoList* pUndo) {
    CEditMathChar* const a[] = {&m_Accent};
    ApplyAccentSizes(this, a, 1, pUndo);
}

void CEditUnder2::Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    CEditMathContainer::Layout(pDC, pMapper, pCtx);
    try {
        if (RowCount() < 1) return;
        const EDIT_LAYOUT_INFO& B = Row(0)->info;
        MeasureAccent(&m_Accent, pDC, pMapper, pCtx, B.nWidth);
        // The width is the base's alone, which an accent with text shares, and the accent adds
        // only to the height.
        SetMeasures(m_Layout, B.nWidth, B.nHeight + m_Accent.m_Layout.nHeight, B.nAscent, B.nAxis);
    } catch (...) {
    }
}

int CEditUnder2::Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) {
    try {
        if (RowCount() < 1) return 0;
        const int x = pCtx->x, W = m_Layout.nWidth;
        int ref = 0;
        PlaceBox(m_Layout, pCtx, TRUE, &ref);
        const EDIT_LAYOUT_INFO B = Row(0)->info;
        const int baseTop = ref - B.nAxis;
        PlaceRow(0, x + (W - B.nWidth) / 2, baseTop, vertical);
        // Placed at the left without centring, since an accent with text was given the base's full
        // width.
        ArrangeMember(&m_Accent, x, baseTop + B.nHeight, vertical);
    } catch (...) {
    }
    return 0;
}

void CEditUnder2::Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT*) {
    try {
        if (GetChildCount() < 1) return;
        DrawRowsStretched(this, pDC, pMapper, FALSE, nullptr, 0);
        DrawMemberChar(pDC, pMapper, &m_Accent);
    } catch (...) {
    }
}

// ---------------------------------------------------------------- CEditUnderover2

CEditUnderover2::CEditUnderover2() : CEditMathContainer(NodeCode::EditUnderover2) {}
CEditUnderover2::~CEditUnderover2() {}

void CEditUnderover2::Serialize(CArchive& ar) {
    // The upper accent comes first. This order decides what is read back into which member.
    CEditMathChar* const a[] = {&m_OverAccent, &m_UnderAccent};
    SerializeAccents(this, ar, a, 2);
}

void CEditUnderover2::AppendEmptyArgs() {
    CEditMathChar* const a[] = {&m_OverAccent, &m_UnderAccent};
    AppendAccentedRow(this, a, 2);
}

void CEditUnderover2::ApplyFontSize(CEditUndoList* pUndo) {
    CEditMathChar* const a[] = {&m_OverAccent, &m_UnderAccent};
    ApplyAccentSizes(this, a, 2, pUndo);
}

void CEditUnderover2::Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    CEditMathContainer::Layout(pDC, pMapper, pCtx);
    try {
        if (RowCount() < 1) return;
        const EDIT_LAYOUT_INFO& B = Row(0)->info;
        // Both accents are measured against the same base width, so neither affects the other's
        // size.
        MeasureAccent(&m_OverAccent, pDC, pMapper, pCtx, B.nWidth);
        MeasureAccent(&m_UnderAccent, pDC, pMapper, pCtx, B.nWidth);
        const EDIT_LAYOUT_INFO& o = m_OverAccent.m_Layout;
        const EDIT_LAYOUT_INFO& u = m_UnderAccent.m_Layout;
        SetMeasures(m_Layout, std::max({B.nWidth, o.nWidth, u.nWidth}), o.nHeight + B.nHeight + u.nHeight,
                    o.nHeight + B.nAscent, o.nHeight + B.nAxis);
    } catch (...) {
    }
}

int CEditUnderover2::Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) {
    try {
        if (RowCount() < 1) return 0;
        const int x = pCtx->x, W = m_Layout.nWidth;
        int ref = 0;
        const int top = PlaceBox(m_Layout, pCtx, FALSE, &ref);
        const EDIT_LAYOUT_INFO B = Row(0)->info;
        // The upper accent fills the top of the box and the base follows at its ascent line, which
        // lies lower by the accent's height.
        ArrangeMember(&m_OverAccent, x, top, vertical);
        const int baseTop = ref - B.nAscent;
        PlaceRow(0, x + (W - B.nWidth) / 2, baseTop, vertical);
        ArrangeMember(&m_UnderAccent, x, baseTop + B.nHeight, vertical);
    } catch (...) {
    }
    return 0;
}

void CEditUnderover2::Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT*) {
    try {
        if (GetChildCount() < 1) return;
        DrawMemberChar(pDC, pMapper, &m_OverAccent);
        DrawMemberChar(pDC, pMapper, &m_UnderAccent);
        DrawRowsStretched(this, pDC, pMapper, FALSE, nullptr, 0);
    } catch (...) {
    }
}

// ---------------------------------------------------------------- CEditOUnderover

CEditOUnderover::CEditOUnderover() : CEditMathContainer(NodeCode::EditOUnderover) {}
CEditOUnderover::~CEditOUnderover() {}

void CEditOUnderover::Serialize(CArchive& ar) {
    // The archive holds the three flags, then the operator, then the rows; the order must stay as
    // it is for stored data to be read back.
    int* const f[] = {&m_bOperatorStretched, &m_bOverStretched, &m_bUnderStretched};
    SerializeInts(ar, f, 3);
    m_Operator.Serialize(ar);
    CEditMathContainer::Serialize(ar);
}

void CEditOUnderover::AppendEmptyArgs() {
    m_Operator.m_Layout.lf.lfHeight = FullHeight();
    // Script size is derived from the operator's height by 60/105, so 1050 gives 600 for both
    // rows.
    const LONG s = m_Operator.m_Layout.lf.lfHeight * 60 / 105;
    const LONG h[2] = {s, s};
    AppendRows(h, 2);
}

void CEditOUnderover::ApplyFontSize(CEditUndoList* pUndo) {
    // The operator is not a row, so it needs its own size change, recorded in the same undo list.
    m_Operator.SetFontSize(SIZE{0, FullHeight()}, pUndo);
    const LONG h = ScriptHeight();
    ApplyRowHeights(&h, 1, pUndo);
}

void CEditOUnderover::Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    CEditMathContainer::Layout(pDC, pMapper, pCtx);
    try {
        if (RowCount() < 2) return;
        EDIT_LAYOUT_INFO& O = Row(0)->info;
        EDIT_LAYOUT_INFO& U = Row(1)->info;
        EDIT_LAYOUT_INFO& op = m_Operator.m_Layout;
        // The operator's height, ascent and axis may be divided below, so it is measured afresh
        // first; otherwise repeated layouts could keep shrinking it.
        m_Operator.m_Layout.bRelayout = 1;
        m_Operator.Layout(pDC, pMapper, pCtx);
        // The scripts stretch to the operator's measured width, so both calls need its Layout to
        // be finished.
        m_bOverStretched = StretchScriptRow(GetFirstLeafStop(), Row(0), TRUE, op.nWidth);
        m_bUnderStretched = StretchScriptRow(AfterBreak(GetFirstLineBreak()), Row(1), TRUE, op.nWidth);
        m_bOperatorStretched = 0;
        const WCHAR c = FirstCharOf(&m_Operator);
        if (IsQuarterStretch(c)) {
            // Ascent and axis shrink too, unlike in StretchScriptRow, because the box's measures
            // and the operator's top are computed from them. Values of 120, 90 and 60 become 30,
            // 22 and 15.
            op.nHeight /= 4;
            op.nAscent /= 4;
            op.nAxis /= 4;
        } else if (c == kChPairArrows || IsLongArrow(c)) {
            m_bOperatorStretched = 1;
            // A long or paired arrow grows to 500 more than the wider script: scripts of 300 and
            // 700 give 1200.
            op.nWidth = std::max(O.nWidth, U.nWidth) + 500;
        }
        SetMeasures(m_Layout, std::max({O.nWidth, U.nWidth, op.nWidth}), O.nHeight + op.nHeight + U.nHeight,
                    O.nHeight + op.nAscent, O.nHeight + op.nAxis);
    } catch (...) {
    }
}

int CEditOUnderover::Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) {
    try {
        if (RowCount() < 2) return 0;
        const int x = pCtx->x, W = m_Layout.nWidth;
        int ref = 0;
        PlaceBox(m_Layout, pCtx, FALSE, &ref);
        const EDIT_LAYOUT_INFO O = Row(0)->info, U = Row(1)->info;
        const EDIT_LAYOUT_INFO& op = m_Operator.m_Layout;
        // Everything is placed around the operator: the upper row ends at its top and the lower
        // row starts at its bottom, which agrees with the box's ascent of upper height plus
        // operator ascent.
        const int opTop = ref - op.nAscent;
        ArrangeMember(&m_Operator, x + (W - op.nWidth) / 2, opTop, vertical);
        PlaceRow(0, x + (W - O.nWidth) / 2, opTop - O.nHeight, vertical);
        PlaceRow(1, x + (W - U.nWidth) / 2, opTop + op.nHeight, vertical);
    } catch (...) {
    }
    return 0;
}

void CEditOUnderover::Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT*) {
    try {
        if (GetChildCount() < 1) return;
        const int flags[2] = {0, m_bUnderStretched};
        DrawRowsStretched(this, pDC, pMapper, m_bOverStretched, flags, 2);
        // The operator needs no flag, as DrawMemberChar chooses between shape and glyph from the
        // character itself.
        DrawMemberChar(pDC, pMapper, &m_Operator);
    } catch (...) {
    }
}
