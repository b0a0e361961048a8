/*
 * Lays out, positions and draws formula nodes made of a base with small rows at its corners. Rows
 * hold the base and its scripts in a fixed order per class, and that order ties the role lists to
 * the row indexes used later. Layout first lets the container measure its rows, then sets the
 * box's width, height, ascent and axis from them. Arrange turns those measures into row origins,
 * so it depends on an earlier Layout and must repeat the same case choices. The last class
 * differs: its base is a single letter held as a member, and its rows are scripts only. Exceptions
 * in the measuring, placing and drawing steps written here are swallowed.
 */
#include "model/formula/EditSub.h"

#include "model/formula/EditFenced.h"
#include "model/formula/EditMatrix.h"
#include "model/draw/Mapper.h"

#include <algorithm>
#include <cctype>

// MFC stores the class name and this schema number with objects written through the archive's
// object operators, so renaming a class or changing its number affects reading of saved data.
IMPLEMENT_SERIAL(CEditSub, CEditMathContainer, 1)
IMPLEMENT_SERIAL(CEditSuper, CEditMathContainer, 1)
IMPLEMENT_SERIAL(CEditSubsup, CEditMathContainer, 1)
IMPLEMENT_SERIAL(CEditPresub, CEditMathContainer, 1)
IMPLEMENT_SERIAL(CEditPresuper, CEditMathContainer, 1)
IMPLEMENT_SERIAL(CEditPresubPresup, CEditMathContainer, 1)
IMPLEMENT_SERIAL(CEditPresubSub, CEditMathContainer, 1)
IMPLEMENT_SERIAL(CEditOPresubSub, CEditMathContainer, 1)

namespace {

enum { F = 0, S = 1 }; // full or script size

// Row sizes by role; the heights follow the container's font.
void RowHeights(CEditMathContainer* p, const int* roles, int n, LONG* out) {
    // Sizes are asked of the container on each call, so the same role list gives new heights after
    // the container's font has changed.
    for (int i = 0; i < n; i++) out[i] = roles[i] == F ? p->FullHeight() : p->ScriptHeight();
}

// The local array bounds a role list at five rows; the longest list used here has three.
void Append(CEditMathContainer* p, const int* roles, int n) {
    LONG h[5];
    RowHeights(p, roles, n, h);
    p->AppendRows(h, n);
}

// Works from the same roles as Append, so a resized formula keeps the proportions it had when its
// empty rows were created.
void Apply(CEditMathContainer* p, const int* roles, int n, CEditUndoList* pUndo) {
    LONG h[5];
    RowHeights(p, roles, n, h);
    p->ApplyRowHeights(h, n, pUndo);
}

// The superscript's rise over the base.
int SuperRaise(const EDIT_LAYOUT_INFO& base, const EDIT_LAYOUT_INFO& sup) {
    // A superscript shorter than the base's ascent rises by a tenth of its height: height 60 over
    // ascent 80 gives 6. A taller one rises by its axis less that tenth: height 100 and axis 50
    // over ascent 80 give 40.
    return base.nAscent < sup.nHeight ? sup.nAxis - sup.nHeight / 10 : sup.nHeight / 10;
}

// Guards the Arrange methods, which index rows directly: a node without children or with too few
// rows is left unplaced.
bool Ready(CEditMathContainer* p, int rows) {
    return p->GetChildCount() > 0 && p->RowCount() >= rows;
}

// The qualified call is essential. Each Draw that uses this helper is itself the override, so a
// plain virtual call would come straight back here without end. Markers for empty rows follow the
// content.
void Finish(CEditMathContainer* p, CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    p->CEditMathContainer::Draw(pDC, pMapper, pCtx);
    p->DrawEmptyRowMarkers(pDC, pMapper);
}

} // namespace

// Defines what the script classes share. The trailing arguments list row roles in row order, and
// that order must match the Row indexes in the class's Layout and Arrange. A drawing failure ends
// that node's drawing without passing the exception on.
#define QM_SCRIPT_COMMON(class_name, code, ...)                                                              \
    class_name::class_name() : CEditMathContainer(NodeCode::code) {}                                         \
    class_name::~class_name() {}                                                                             \
    static const int k##class_name##Roles[] = {__VA_ARGS__};                                                 \
    void class_name::ApplyFontSize(CEditUndoList* pUndo) {                                                   \
        Apply(this, k##class_name##Roles, (int)std::size(k##class_name##Roles), pUndo);                      \
    }                                                                                                        \
    void class_name::Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {                       \
        try {                                                                                                \
            Finish(this, pDC, pMapper, pCtx);                                                                \
        } catch (...) {                                                                                      \
        }                                                                                                    \
    }

// Uses the role array that QM_SCRIPT_COMMON defines, so it has to come after that macro for the
// same class.
#define QM_SCRIPT_APPEND(class_name)                                                                         \
    void class_name::AppendEmptyArgs() {                                                                     \
        Append(this, k##class_name##Roles, (int)std::size(k##class_name##Roles));                            \
    }

// Roles follow reading order, not importance: the base comes first with trailing scripts, last
// with leading ones, and in the middle when there is one on each side.
QM_SCRIPT_COMMON(CEditSub, EditSub, F, S)
QM_SCRIPT_APPEND(CEditSub)
QM_SCRIPT_COMMON(CEditSuper, EditSuper, F, S)
QM_SCRIPT_APPEND(CEditSuper)
QM_SCRIPT_COMMON(CEditSubsup, EditSubsup, F, S, S)
QM_SCRIPT_APPEND(CEditSubsup)
QM_SCRIPT_COMMON(CEditPresub, EditPresub, S, F)
QM_SCRIPT_APPEND(CEditPresub)
QM_SCRIPT_COMMON(CEditPresuper, EditPresuper, S, F)
QM_SCRIPT_APPEND(CEditPresuper)
QM_SCRIPT_COMMON(CEditPresubPresup, EditPresubPresup, S, S, F)
QM_SCRIPT_APPEND(CEditPresubPresup)
QM_SCRIPT_COMMON(CEditPresubSub, EditPresubSub, S, F, S)
QM_SCRIPT_APPEND(CEditPresubSub)

// ---------------------------------------------------------------- CEditSub

void CEditSub::Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    // The container must measure its rows first, because everything below reads their widths,
    // heights and ascents. This call stands outside the try block, so its exceptions do reach the
    // caller.
    CEditMathContainer::Layout(pDC, pMapper, pCtx);
    try {
        if (RowCount() < 2) return;
        const EDIT_LAYOUT_INFO &b = Row(0)->info, &s = Row(1)->info;
        // A low subscript fits beside the base and adds no depth. One taller than the base's
        // ascent hangs its part below the ascent line under the base. With base height 100 and
        // ascent 80, a script of height 90 and ascent 70 adds 20, making the box 120 high.
        const int depth = b.nAscent < s.nHeight ? s.nHeight - s.nAscent : 0;
        SetMeasures(m_Layout, b.nWidth + s.nWidth, b.nHeight + depth, b.nAscent, b.nAxis);
    } catch (...) {
    }
}

int CEditSub::Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) {
    try {
        if (!Ready(this, 2)) return 0;
        const int x = pCtx->x;
        int yA = 0;
        // With TRUE the value handed back serves as the axis line, so the base's top is that line
        // less the base's own axis.
        PlaceBox(m_Layout, pCtx, TRUE, &yA);
        const EDIT_LAYOUT_INFO b = Row(0)->info, s = Row(1)->info;
        // Mirrors the depth test in Layout. With the 100-high base, a script of height 60 starts
        // 40 down and ends level with the base; the 90-high one starts 30 down and ends at 120,
        // the box's bottom.
        const int lift = b.nAscent < s.nHeight ? s.nAscent : s.nHeight;
        const POINT o[2] = {{x, yA - b.nAxis}, {x + b.nWidth, yA - b.nAxis + b.nHeight - lift}};
        WalkRows(o, 2, vertical);
    } catch (...) {
    }
    return 0;
}

// ---------------------------------------------------------------- CEditSuper

#if QM_MODEL_FIGURE
namespace {

// The figure editor's characters keep no overhangs: a superscript measures how far its base's
// last italic letter reaches past its advance, at least half a millimetre for "d" and "f".
int MeasureBaseOverhang(CEditSuper* pSuper, CDC* pDC, CEditMapper* pMapper) {
    // The first line break closes the base row, so the node just before it is the base's last
    // character.
    CEditNode* pBreak = pSuper->GetFirstLineBreak();
    CEditNode* pLast = pBreak ? static_cast<CEditNode*>(pBreak->GetPrevSibling()) : nullptr;
    if (!pLast || !pDC || !pMapper || !pLast->m_Layout.lf.lfItalic || pLast->GetText().IsEmpty()) return 0;
    // Only ASCII letters go further; other characters report no overhang, and the ABC query below
    // takes a single-byte character.
    const CString ansi(pLast->GetText().GetString());
    const unsigned char first = ansi.IsEmpty() ? 0 : (unsigned char)ansi.GetString()[0];
    if (first >= 0x80 || !std::isalpha(first)) return 0;
    // MFC keeps a separate attribute context for queries, which may differ from the output one, so
    // measuring prefers it.
    HDC hdc = pDC->m_hAttribDC ? pDC->m_hAttribDC : pDC->m_hDC;
    CFont font;
    if (!hdc || !pLast->CreateLayoutFont(&font, pMapper)) return 0;
    // The previous font is put back before either return below, since the local CFont is destroyed
    // on leaving and must not still be selected.
    HGDIOBJ old = ::SelectObject(hdc, font.GetSafeHandle());
    ABC abc = {0, 0, 0};
    // This query works for TrueType fonts only; on failure the base simply gets no extra width.
    const BOOL measured = GetCharABCWidthsA(hdc, first, first, &abc);
    ::SelectObject(hdc, old);
    if (!measured) return 0;
    // The layout font measures in document units, as the characters' own layout does.
    const int reach = abc.abcA + (int)abc.abcB + std::max(abc.abcC, 0);
    // A negative C width means ink passing the advance, so it is counted as zero to keep the whole
    // glyph in the reach. With A 10, B 200, C -30 and a laid-out width of 180, the reach is 210
    // and the overhang 30, which "d" or "f" raises to 50.
    int overhang = std::max(0, reach - (int)pLast->m_Layout.nWidth);
    if (overhang < 50 && (first == 'd' || first == 'f')) overhang = 50;
    return overhang;
}

} // namespace
#endif

// The base row itself is widened by the overhang, so the script starts clear of a slanted last
// letter both in the box width and in Arrange, which reads the same row width. The raise is added
// to height, ascent and axis alike, which keeps the base on the surrounding line.
void CEditSuper::Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    CEditMathContainer::Layout(pDC, pMapper, pCtx);
    try {
        if (GetChildCount() == 0) return;
#if QM_MODEL_FIGURE
        m_nOverhangRight = MeasureBaseOverhang(this, pDC, pMapper);
#else
        TakeRowOverhangs(this, GetFirstLineBreak());
#endif
        if (RowCount() < 2) return;
        if (m_nOverhangRight > 0) Row(0)->info.nWidth += m_nOverhangRight;
        const EDIT_LAYOUT_INFO &b = Row(0)->info, &s = Row(1)->info;
        const int r = SuperRaise(b, s);
        SetMeasures(m_Layout, b.nWidth + s.nWidth, b.nHeight + r, b.nAscent + r, b.nAxis + r);
    } catch (...) {
    }
}

int CEditSuper::Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) {
    try {
        if (!Ready(this, 2)) return 0;
        const int x = pCtx->x;
        int yA = 0;
        const int top = PlaceBox(m_Layout, pCtx, TRUE, &yA);
        const EDIT_LAYOUT_INFO b = Row(0)->info;
        // The script takes the top of the box while the base hangs from the axis line, leaving the
        // base lower by the raise computed in Layout.
        const POINT o[2] = {{x, yA - b.nAxis}, {x + b.nWidth, top}};
        WalkRows(o, 2, vertical);
    } catch (...) {
    }
    return 0;
}

// ---------------------------------------------------------------- CEditSubsup

void CEditSubsup::Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    CEditMathContainer::Layout(pDC, pMapper, pCtx);
    try {
        if (GetChildCount() == 0) return;
        TakeRowOverhangs(this, GetFirstLineBreak());
        if (RowCount() < 3) return;
        if (m_nOverhangRight > 0) Row(0)->info.nWidth += m_nOverhangRight;
        // A bracketed base grows to span both scripts.
        CEditNode* pFirst = GetEditChild(0);
        // The type test is what makes the cast below valid. Only the first child of the base is
        // looked at.
        if (pFirst && (DWORD)pFirst->GetType() == NodeCode::EditFenced) {
            // The growth is what both scripts need beyond the base's height: scripts of 60 each
            // beside a base of 100 give 20, while a base of 150 gives -30 and stays as it is.
            const int e = Row(2)->info.nHeight - Row(0)->info.nHeight + Row(1)->info.nHeight;
            if (e > 0) {
                static_cast<CEditFenced*>(pFirst)->m_nExtraHeight = e;
                // The rows were measured before the extra height was set, so they are measured
                // again. The row count is checked afresh, and the references below are taken only
                // after this pass.
                CEditMathContainer::Layout(pDC, pMapper, pCtx);
                if (RowCount() < 3) return;
            }
        }
        const EDIT_LAYOUT_INFO &b = Row(0)->info, &sup = Row(1)->info, &sub = Row(2)->info;
        const int r = SuperRaise(b, sup);
        // The two scripts are handled independently: the raise extends the box upward and this
        // depth downward. Base height 100 and ascent 80 with scripts of height 60 give raise 6 and
        // depth 0, so height 106 and ascent 86.
        const int d = b.nAscent < sub.nHeight ? sub.nHeight - sub.nAscent : 0;
        SetMeasures(m_Layout, b.nWidth + std::max(sup.nWidth, sub.nWidth), b.nHeight + r + d, b.nAscent + r,
                    b.nAxis + r);
    } catch (...) {
    }
}

int CEditSubsup::Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) {
    try {
        if (!Ready(this, 3)) return 0;
        const int x = pCtx->x, yB = pCtx->y + pCtx->nLineAscent, yA = pCtx->y + pCtx->nLineAxis;
        const int top = yB - m_Layout.nAscent;
        m_Layout.rcNode = {x, top, x + m_Layout.nWidth, top + m_Layout.nHeight};
        const EDIT_LAYOUT_INFO b = Row(0)->info, sub = Row(2)->info;
        // Follows the depth case in Layout: a tall subscript puts its ascent line on the base's
        // bottom edge, a lower one ends level with that edge.
        const int subTop = b.nAscent < sub.nHeight ? yA - b.nAxis + b.nHeight - sub.nAscent
                                                   : yB - b.nAscent + b.nHeight - sub.nHeight;
        const POINT o[3] = {{x, yB - b.nAscent}, {x + b.nWidth, top}, {x + b.nWidth, subTop}};
        WalkRows(o, 3, vertical);
    } catch (...) {
    }
    return 0;
}

// ---------------------------------------------------------------- CEditPresub

void CEditPresub::Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    CEditMathContainer::Layout(pDC, pMapper, pCtx);
    try {
        if (RowCount() < 2) return;
        const EDIT_LAYOUT_INFO &s = Row(0)->info, &b = Row(1)->info;
        // The box keeps the base's height and ascent, because the script is aligned to the base's
        // bottom edge and adds only width.
        SetMeasures(m_Layout, s.nWidth + b.nWidth, b.nHeight, b.nAscent, b.nAxis);
    } catch (...) {
    }
}

int CEditPresub::Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) {
    try {
        if (!Ready(this, 2)) return 0;
        const int x = pCtx->x;
        int yB = 0;
        PlaceBox(m_Layout, pCtx, FALSE, &yB);
        const EDIT_LAYOUT_INFO s = Row(0)->info, b = Row(1)->info;
        // Bottom edges meet: a script of 60 before a base of 100 starts 40 below the base's top.
        const POINT o[2] = {{x, yB - b.nAscent + b.nHeight - s.nHeight}, {x + s.nWidth, yB - b.nAscent}};
        WalkRows(o, 2, vertical);
    } catch (...) {
    }
    return 0;
}

// ---------------------------------------------------------------- CEditPresuper

void CEditPresuper::Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    CEditMathContainer::Layout(pDC, pMapper, pCtx);
    try {
        if (RowCount() < 2) return;
        const EDIT_LAYOUT_INFO &s = Row(0)->info, &b = Row(1)->info;
        // Unlike CEditSuper, the raise has a single case, a tenth of the script's height however
        // tall the script is.
        const int r = s.nHeight / 10;
        SetMeasures(m_Layout, s.nWidth + b.nWidth, b.nHeight + r, b.nAscent + r, b.nAxis + r);
    } catch (...) {
    }
}

int CEditPresuper::Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) {
    try {
        if (!Ready(this, 2)) return 0;
        const int x = pCtx->x;
        int yB = 0;
        const int top = PlaceBox(m_Layout, pCtx, FALSE, &yB);
        const EDIT_LAYOUT_INFO s = Row(0)->info, b = Row(1)->info;
        const POINT o[2] = {{x, top}, {x + s.nWidth, yB - b.nAscent}};
        WalkRows(o, 2, vertical);
    } catch (...) {
    }
    return 0;
}

// ---------------------------------------------------------------- CEditPresubPresup

void CEditPresubPresup::Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    CEditMathContainer::Layout(pDC, pMapper, pCtx);
    try {
        if (RowCount() < 3) return;
        CEditNode* pBreak = GetFirstLineBreak();
        // Two scripts come first, so the break that closes the base row is the third one.
        if (pBreak) pBreak = pBreak->GetNextLineBreak();
        if (pBreak) pBreak = pBreak->GetNextLineBreak();
        TakeRowOverhangs(this, pBreak);
        // The scripts form the box's left edge, so a left overhang of the base is not passed on.
        m_nOverhangLeft = 0;
        const EDIT_LAYOUT_INFO &s0 = Row(0)->info, &s1 = Row(1)->info, &b = Row(2)->info;
        const int r = s0.nHeight / 10;
        const int W = std::max(s0.nWidth, s1.nWidth);
        SetMeasures(m_Layout, b.nWidth + W, b.nHeight + r, b.nAscent + r, b.nAxis + r);
    } catch (...) {
    }
}

int CEditPresubPresup::Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) {
    try {
        if (!Ready(this, 3)) return 0;
        const int x = pCtx->x;
        int yB = 0;
        const int top = PlaceBox(m_Layout, pCtx, FALSE, &yB);
        const EDIT_LAYOUT_INFO s0 = Row(0)->info, s1 = Row(1)->info, b = Row(2)->info;
        const int W = std::max(s0.nWidth, s1.nWidth);
        // Both scripts end at the base's left edge. With widths 30 and 50 the column is 50 wide:
        // the upper script starts 20 in, the lower one at the left, and the base at 50.
        const POINT o[3] = {{x + W - s0.nWidth, top},
                            {x + W - s1.nWidth, yB - b.nAscent + b.nHeight - s1.nHeight},
                            {x + W, yB - b.nAscent}};
        WalkRows(o, 3, vertical);
    } catch (...) {
    }
    return 0;
}

// ---------------------------------------------------------------- CEditPresubSub

void CEditPresubSub::Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    CEditMathContainer::Layout(pDC, pMapper, pCtx);
    try {
        if (RowCount() < 3) return;
        const EDIT_LAYOUT_INFO &s0 = Row(0)->info, &b = Row(1)->info, &s2 = Row(2)->info;
        SetMeasures(m_Layout, s0.nWidth + b.nWidth + s2.nWidth, b.nHeight, b.nAscent, b.nAxis);
    } catch (...) {
    }
}

int CEditPresubSub::Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) {
    try {
        if (!Ready(this, 3)) return 0;
        const int x = pCtx->x;
        int yB = 0;
        PlaceBox(m_Layout, pCtx, FALSE, &yB);
        const EDIT_LAYOUT_INFO s0 = Row(0)->info, b = Row(1)->info, s2 = Row(2)->info;
        // Both scripts stand on the base's bottom edge, so the box needs no height beyond the
        // base's.
        const int bottom = yB - b.nAscent + b.nHeight;
        const POINT o[3] = {{x, bottom - s0.nHeight},
                            {x + s0.nWidth, yB - b.nAscent},
                            {x + s0.nWidth + b.nWidth, bottom - s2.nHeight}};
        WalkRows(o, 3, vertical);
    } catch (...) {
    }
    return 0;
}

// ---------------------------------------------------------------- CEditOPresubSub

CEditOPresubSub::CEditOPresubSub() : CEditMathContainer(NodeCode::EditOPresubSub) {}
CEditOPresubSub::~CEditOPresubSub() {}

// The letter precedes the rows in the archive; this order is the stored format and serves reading
// and writing alike.
void CEditOPresubSub::Serialize(CArchive& ar) {
    m_Letter.Serialize(ar);
    CEditMathContainer::Serialize(ar);
}

// Takes the font from the container's layout, so that font must be set before the call. Both rows
// are scripts, since the full-size part is the letter member.
void CEditOPresubSub::SetupLetter(WCHAR letter) {
    LOGFONTA lf = m_Layout.lf;
    lf.lfItalic = 0;
    m_Letter.SetLogFont(&lf, nullptr);
    m_Letter.SetCharCode(letter);
    m_Letter.m_nContentKind = 2;
    const LONG h[2] = {ScriptHeight(), ScriptHeight()};
    AppendRows(h, 2);
}

// The letter belongs to no row, so it is resized separately, with the same undo list as the rows.
void CEditOPresubSub::ApplyFontSize(CEditUndoList* pUndo) {
    m_Letter.SetFontSize(SIZE{0, FullHeight()}, pUndo);
    const LONG h = ScriptHeight();
    ApplyRowHeights(&h, 1, pUndo);
}

// In the figure build the letter's height is set from the taller script before it is measured: 120
// * 105 / 60 gives 210, stored negative because GDI reads a negative height as character height.
// The box then takes its vertical measures from the letter alone.
void CEditOPresubSub::Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    CEditMathContainer::Layout(pDC, pMapper, pCtx);
    try {
        if (!IsVisible() || RowCount() < 2) return;
#if QM_MODEL_FIGURE
        // The letter grows and shrinks with its scripts.
        m_Letter.m_Layout.lf.lfHeight = -(std::max(Row(0)->info.nHeight, Row(1)->info.nHeight) * 105 / 60);
#endif
        LayoutMember(&m_Letter, pDC, pMapper);
        const EDIT_LAYOUT_INFO &l = m_Letter.m_Layout, &s0 = Row(0)->info, &s1 = Row(1)->info;
        SetMeasures(m_Layout, l.nWidth + s0.nWidth + s1.nWidth, l.nHeight, l.nAscent, l.nAxis);
    } catch (...) {
    }
}

int CEditOPresubSub::Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) {
    try {
        if (!Ready(this, 2)) return 0;
        const int x = pCtx->x, yB = pCtx->y + pCtx->nLineAscent;
        const EDIT_LAYOUT_INFO l = m_Letter.m_Layout;
        const int top = yB - l.nAscent;
        m_Layout.rcNode = {x, top, x + m_Layout.nWidth, top + m_Layout.nHeight};
        const EDIT_LAYOUT_INFO s0 = Row(0)->info, s1 = Row(1)->info;
        PlaceRow(0, x, top + l.nHeight - s0.nHeight, vertical);
        ArrangeMember(&m_Letter, x + s0.nWidth, top, vertical);
        // The letter is outside the rows, so its cell is set here to its own rectangle.
        m_Letter.m_Layout.rcCell = m_Letter.m_Layout.rcNode;
        PlaceRow(1, x + s0.nWidth + l.nWidth, top + l.nHeight - s1.nHeight, vertical);
    } catch (...) {
    }
    return 0;
}

void CEditOPresubSub::Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    try {
        // The letter is drawn with a zeroed context of its own, while the rows get the caller's.
        EDIT_LAYOUT_CONTEXT ctx = ZeroLayoutContext();
        m_Letter.Draw(pDC, pMapper, &ctx);
        Finish(this, pDC, pMapper, pCtx);
    } catch (...) {
    }
}
