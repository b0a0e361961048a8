/*
 * Breaks a node's children into lines, places them, draws them with their decorations, and stores
 * the boxes. Layout measures the children and fills one box with line records; Arrange walks the
 * same children against those records and gives each its rectangle; Draw reads the rectangles,
 * which stay in document units until the mapper turns them at the drawing call. Layout discards
 * the old boxes, so Arrange has to run after it and before drawing. Both walks must count lines
 * alike: a floating frame is no member of a line, yet it takes part in the line breaking. The
 * class at the end, in the sheet build alone, is a root that forwards to this one.
 */
#include "model/edit/EditContainer.h"
#include "model/edit/NodeText.h"

#include "model/core/Numbering.h"
#include "model/core/Units.h"
#include "model/draw/Caret.h"
#include "model/draw/Mapper.h"
#include "model/edit/EditChar.h"
#include "model/edit/EditDrawRes.h"
#include "model/edit/EditHooks.h"
#include "platform/afx/Archive.h"
#include "platform/gdi/Gdi.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <typeinfo>

IMPLEMENT_SERIAL(CEditContainer, CEditNode, 1)

namespace {

// A null node has type 0, which fails the bit tests below, so they can be asked about a missing
// child.
DWORD TypeOf(CQMXMLNode* n) {
    return n ? (DWORD)n->GetType() : 0;
}
BOOL HasBits(CQMXMLNode* n, DWORD mask) {
    return (TypeOf(n) & mask) != 0;
}
BOOL IsFloat(CQMXMLNode* n) {
    return TypeOf(n) == NodeCode::EditFloat;
}
// A character that the run passes decorate: not a line break.
BOOL IsRunChar(CQMXMLNode* n) {
    return HasBits(n, NodeBits::Character) && !HasBits(n, NodeBits::LineBreak);
}

// An inch is 2540 units or 72 points, so a point is 35.28 units and half a point 17.64.
const int kPoint = 35;     // 1 pt in 0.01 mm
const int kHalfPoint = 18; // half a point
// Half a millimetre: the distance between the lines of a double line, and the length of one step
// of a wave.
const int kStep = 50;
const int kHalfStep = 25;
const COLORREF kScreenPatternColor = 0xC0C0C0; // the shading patterns' lines on a screen
const int kFineDeviceDpi = 300;                // from here on a device draws them black

} // namespace

CEditContainer::CEditContainer() : CEditNode() {}

CEditContainer::CEditContainer(DWORD type) : CEditNode(type) {}

CEditContainer::~CEditContainer() {
    RemoveAllBoxes();
}

void CEditContainer::RemoveAllBoxes() {
    for (CEditBox* b : m_Boxes) delete b;
    m_Boxes.clear();
}

// Takes ownership of pBox and deletes the box it replaces, unless that is the same one. Slots
// skipped while growing stay null, so readers have to expect null. A negative index does nothing,
// and the box stays the caller's.
void CEditContainer::SetBoxAtGrow(int i, CEditBox* pBox) {
    if (i < 0) return;
    if ((size_t)i >= m_Boxes.size()) m_Boxes.resize((size_t)i + 1, nullptr);
    if (m_Boxes[(size_t)i] && m_Boxes[(size_t)i] != pBox) delete m_Boxes[(size_t)i];
    m_Boxes[(size_t)i] = pBox;
}

void CEditContainer::Serialize(CArchive& ar) {
    // The figure editor's containers store no margin and spacing blocks.
#if !QM_MODEL_FIGURE
    BYTE b[16];
#endif
    if (ar.IsStoring()) {
#if !QM_MODEL_FIGURE
        m_MarginAttr.ToBytes(b);
        WriteRawBlock(ar, b, 16);
        m_LineSpacingAttr.ToBytes(b);
        WriteRawBlock(ar, b, 16);
#endif
        ar << (int)m_Boxes.size();
        for (CEditBox* box : m_Boxes) {
            // A null slot is stored as an empty box, so that the boxes in the stream match the
            // count; after loading it is a real box without lines.
            if (box)
                box->Serialize(ar);
            else
                CEditBox().Serialize(ar);
        }
    } else {
        RemoveAllBoxes();
#if !QM_MODEL_FIGURE
        // A record is always 16 bytes; any other length means the stream is damaged.
        int len = 0;
        ar >> len;
        if (len != 16) AfxThrowArchiveException(CArchiveException::genericException);
        ar.Read(b, 16);
        m_MarginAttr.FromBytes(b);
        ar >> len;
        if (len != 16) AfxThrowArchiveException(CArchiveException::genericException);
        ar.Read(b, 16);
        m_LineSpacingAttr.FromBytes(b);
        // Margins and spacing enter the layout's sums and doubles.
        const int values[] = {m_MarginAttr.m_left,       m_MarginAttr.m_top,
                              m_MarginAttr.m_right,      m_MarginAttr.m_bottom,
                              m_LineSpacingAttr.m_first, m_LineSpacingAttr.m_spacing,
                              m_LineSpacingAttr.m_third, m_LineSpacingAttr.m_align};
        for (int v : values)
            if (!IsSaneLength(v)) AfxThrowArchiveException(CArchiveException::genericException);
#endif
        int n = 0;
        ar >> n;
        if (n < 0) AfxThrowArchiveException(CArchiveException::genericException);
        for (int i = 0; i < n; i++) {
            CEditBox* box = new CEditBox;
            // The box belongs to this loop until SetBoxAtGrow takes it, so a read that throws must
            // delete it here. Boxes added earlier stay with the container.
            try {
                box->Serialize(ar);
            } catch (...) {
                delete box;
                throw;
            }
            SetBoxAtGrow(i, box);
        }
    }
    CEditNode::Serialize(ar);
}

// The first visible child that reports a hit wins, in child order. The container never answers
// with itself, so a point between its children gives null.
CEditNode* CEditContainer::HitTest(int x, int y, int* pAfter) {
    try {
        for (int i = 0, n = GetChildCount(); i < n; i++) {
            CEditNode* c = GetEditChild(i);
            if (!c || !c->IsVisible()) continue;
            if (CEditNode* hit = c->HitTest(x, y, pAfter)) return hit;
        }
    } catch (...) {
    }
    return nullptr;
}

// Answers with the child itself and does not look inside it, even when that child has children of
// its own.
CEditNode* CEditContainer::GetFirstLeafStop() {
    for (int i = 0, n = GetChildCount(); i < n; i++)
        if (HasBits(GetChildAt(i), NodeBits::DocumentNode)) return GetEditChild(i);
    return nullptr;
}

// The search starts with pChild, so a line break passed in is its own answer. Null, or a node that
// is not a child, gives null.
CEditNode* CEditContainer::GetLineBreakFrom(CEditNode* pChild) {
    int i = pChild ? IndexOfChild(pChild) : -1;
    if (i < 0) return nullptr;
    for (int n = GetChildCount(); i < n; i++)
        if (HasBits(GetChildAt(i), NodeBits::LineBreak)) return GetEditChild(i);
    return nullptr;
}

CEditNode* CEditContainer::GetFirstLineBreak() {
    for (int i = 0, n = GetChildCount(); i < n; i++)
        if (HasBits(GetChildAt(i), NodeBits::LineBreak)) return GetEditChild(i);
    return nullptr;
}

// A node that is no CEditCR, or null, counts as alignment 0, which AlignmentOffset places at the
// start of the line.
int CEditContainer::LineBreakAlignment(CEditNode* pBreak) {
    CEditCR* cr = dynamic_cast<CEditCR*>(pBreak);
    return cr ? cr->m_LineFormat.m_align : 0;
}

// In a container 10000 wide a line of 6000 starts at 2000 with alignment 1 and at 4000 with
// alignment 2. Other values start at 0.
int CEditContainer::AlignmentOffset(int alignment, int lineWidth) {
    if (alignment == 1) return (m_Layout.nWidth - lineWidth) / 2;
    if (alignment == 2) return m_Layout.nWidth - lineWidth;
    return 0;
}

// ---------------------------------------------------------------------------------------
// Layout

void CEditContainer::Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    try {
        // Sizes and boxes are cleared before the visibility test, so a hidden container takes no
        // room and keeps no old lines.
        m_Layout.nWidth = m_Layout.nHeight = m_Layout.nAscent = m_Layout.nAxis = 0;
        RemoveAllBoxes();
        if (!IsVisible()) return;
        const int avail = pCtx ? ClampLength(pCtx->nAvailWidth) : 0;
        const int spacing = pCtx ? ClampLength(pCtx->nLineSpacing) : 0;
        const int count = GetChildCount();
        // Plain characters of one format share one measuring font: the one each would make.
        std::vector<std::pair<LOGFONTA, CFont*>> fonts;
        // Frees the shared fonts on each way out, the early returns and exceptions included.
        struct FontsGuard {
            std::vector<std::pair<LOGFONTA, CFont*>>& f;
            ~FontsGuard() {
                for (auto& e : f) delete e.second;
            }
        } guard{fonts};
        for (int i = 0; i < count; i++) {
            CEditNode* c = GetEditChild(i);
            if (!c) return;
            EDIT_LAYOUT_CONTEXT cc = ZeroLayoutContext();
            cc.nAvailWidth = cc.nFullWidth = avail;
            cc.nAvailHeight = pCtx ? pCtx->nAvailHeight : 0;
            cc.nLineSpacing = spacing;
            cc.nLetterSpacing = pCtx ? pCtx->nLetterSpacing : 0;
            const CRuntimeClass* rc = c->GetRuntimeClass();
            // The exact class is compared, since a derived class may measure in its own way.
            // Without bRelayout the character's Layout returns at once, so a font would be made
            // for nothing.
            if (c->m_Layout.bRelayout && (rc == RUNTIME_CLASS(CEditChar) || rc == RUNTIME_CLASS(CEditCR))) {
                LOGFONTA lf;
                c->PrepareLayoutLogFont(&lf);
                CFont* font = nullptr;
                // The whole record is compared, bytes after the end of the face name included. A
                // difference there only costs another font and never lends a character the wrong
                // one.
                for (auto& e : fonts)
                    if (std::memcmp(&e.first, &lf, sizeof(lf)) == 0) font = e.second;
                // The limit bounds the number of font handles held at a time. Beyond it, or when
                // creation fails, hFont stays null and the character makes its own font.
                if (!font && fonts.size() < 64) {
                    font = new CFont;
                    if (font->CreateFontIndirect(&lf)) {
                        fonts.emplace_back(lf, font);
                    } else {
                        delete font;
                        font = nullptr;
                    }
                }
                if (font) cc.hFont = (HFONT)font->GetSafeHandle();
            }
            c->Layout(pDC, pMapper, &cc);
        }

        // All lines go into box 0, and each child's nBox is set to 0 to match, because Arrange and
        // Draw choose children by that number. The container owns the box from the start, so an
        // exception further down does not lose it.
        CEditBox* box = new CEditBox;
        box->m_Layout.nWidth = avail;
        SetBoxAtGrow(0, box);
        EDIT_LINE_INFO line;
        InitLineInfo(&line);
        int y = 0, floatWidth = 0, floatBottom = 0, lineNo = 0, index = 0;
        CEditNode* prev = nullptr;
        auto storeLine = [&]() {
            if (spacing > 0) line.info.nHeight += 2 * spacing;
            y += line.info.nHeight;
            box->SetLineAtGrow(lineNo++, &line);
            ResetLineInfo(&line);
            index = 0;
            // Without this, a break at the head of the new line would take its height from the
            // character that ended the line before.
            prev = nullptr;
        };

        for (int i = 0; i < count; i++) {
            CEditNode* c = GetEditChild(i);
            if (!c) return;
            BOOL floating = IsFloat(c);
            int w = c->m_Layout.nWidth;
            // Frames take the fit test too, so that every line the arrangement starts at a frame
            // has its own record.
            BOOL breakBefore = prev && HasBits(prev, NodeBits::LineBreak);
            if (!breakBefore) {
                // The line's top decides whether it stands beside a frame. With 10000 available
                // and a frame 3000 wide reaching down to 2500, a line starting at 2000 has room
                // for 7000, and one starting at 2600 has the full width again.
                int room = y < floatBottom ? avail - floatWidth : avail;
                // A child wider than the room breaks even an empty line, which is then stored with
                // a count of 0. Arrange passes over such a record, since its index has reached the
                // count already.
                breakBefore = line.info.nWidth + w > room;
            }
            if (breakBefore) storeLine();

            if (HasBits(c, NodeBits::LineBreak)) {
                // A break alone in its line gets an average character's width; after other members
                // it gets 0, so that it does not widen the line and upset centring or right
                // alignment.
                c->m_Layout.nWidth = line.nCount == 0 ? c->m_Layout.tm.tmAveCharWidth : 0;
                // The break takes over the measures of the character before it, so a break in a
                // larger font does not make the line higher than its text.
                if (prev && HasBits(prev, NodeBits::Character)) {
                    c->m_Layout.tm = prev->m_Layout.tm;
                    c->m_Layout.nHeight = prev->m_Layout.nHeight;
                    c->m_Layout.nAscent = prev->m_Layout.nAscent;
                    c->m_Layout.nAxis = prev->m_Layout.nAxis;
                }
                w = c->m_Layout.nWidth;
            }

            if (floating) {
                int side = GetFloatWrapSide(c);
                // Side 1 is the left edge and side 2 the right one. Such a frame makes the
                // container take the full width and narrows the lines down to its bottom; a frame
                // with another side reserves no room here.
                if (side == 1 || side == 2) {
                    m_Layout.nWidth = std::max(m_Layout.nWidth, (LONG)avail);
                    floatWidth = c->m_Layout.nWidth;
                    floatBottom = std::max(floatBottom, y + (int)c->m_Layout.nHeight);
                }
                c->m_Layout.nBox = 0;
            } else {
                if (line.nFirst < 0) line.nFirst = i;
                line.nCount++;
                line.info.nWidth += w;
                const EDIT_LAYOUT_INFO& ci = c->m_Layout;
                // A LOGFONT height may be negative, which gives the character height instead of
                // the cell height, so only its size is compared.
                line.nLargestFont = std::max(line.nLargestFont, (LONG)std::abs(ci.lf.lfHeight));
                line.info.nAscent = std::max(line.info.nAscent, ci.nAscent);
                line.info.nAxis = std::max(line.info.nAxis, ci.nAxis);
                // Ascent and depth are gathered apart, because the largest of each may come from
                // different children. One child 400 high with ascent 340 and another 500 high with
                // ascent 300 need 340 + 200 = 540 on a common baseline, more than either has.
                line.nDepthBelowBase = std::max(line.nDepthBelowBase, ci.nHeight - ci.nAscent);
                line.nDepthBelowAxis = std::max(line.nDepthBelowAxis, ci.nHeight - ci.nAxis);
                line.info.nHeight = LineHeightOf(&line);
                c->m_Layout.nBox = 0;
                c->m_Layout.nLine = lineNo;
                c->m_Layout.nIndexInLine = index++;
            }
            prev = c;
        }
        // Stores a last line that no later child closed. Frames do not count as members, so frames
        // alone leave no record here.
        if (line.nCount > 0) storeLine();
        box->m_Layout.nHeight = std::max(y, floatBottom);

        int height = 0;
        for (int k = 0, n = box->GetLineCount(); k < n; k++) {
            const EDIT_LINE_INFO& l = box->Line(k);
            m_Layout.nWidth = std::max(m_Layout.nWidth, l.info.nWidth);
            height += l.info.nHeight;
            m_Layout.nAscent = std::max(m_Layout.nAscent, l.info.nAscent);
            m_Layout.nAxis = std::max(m_Layout.nAxis, l.info.nAxis);
        }
        // A frame may reach below the last line: lines ending at 1200 beside a frame ending at
        // 2500 make the container 2500 high.
        m_Layout.nHeight = std::max(height, floatBottom);
        m_Layout.nAxis = std::max(m_Layout.nAxis, m_Layout.nHeight / 2);
        // Arrange places the children of a line this far below its top, so the container's own
        // ascent and axis move down with them.
        if (spacing > 0) {
            m_Layout.nAscent += spacing;
            m_Layout.nAxis += spacing;
        }
    } catch (...) {
    }
}

// ---------------------------------------------------------------------------------------
// Arrange

int CEditContainer::Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) {
    try {
        if (!pCtx || !IsVisible()) return 0;
        const int x0 = pCtx->x, y0 = pCtx->y;
        // Set before the tests below, so that a container without children, or without a box for
        // this call, still has its rectangle.
        m_Layout.rcNode = m_Layout.rcCell = RECT{x0, y0, x0 + m_Layout.nWidth, y0 + m_Layout.nHeight};
        const int count = GetChildCount();
        if (count == 0 || pCtx->nBox < 0 || pCtx->nBox >= GetBoxCount()) return m_Layout.rcNode.bottom;
        CEditBox* box = GetBox(pCtx->nBox);
        if (!box || box->GetLineCount() == 0) return m_Layout.rcNode.bottom;
        const int spacing = ClampLength(pCtx->nLineSpacing);
        int lineNo = 0;
        EDIT_LINE_INFO line;
        box->GetLine(&line, 0);
        // A line is aligned as the break that ends its paragraph says, so the break is looked up
        // ahead of the characters before it. Without a break among the children nothing is placed.
        CEditNode* brk = GetFirstLineBreak();
        if (!brk) return m_Layout.rcNode.bottom;
        int x = x0 + AlignmentOffset(LineBreakAlignment(brk), line.info.nWidth);
        int y = y0;
        int index = 0;
        // Moves y by the height of the line being left, so this must happen before its record is
        // replaced. FALSE means that the box has no further line, and the callers then stop
        // placing.
        auto nextLine = [&]() -> BOOL {
            y += line.info.nHeight;
            if (++lineNo >= box->GetLineCount()) return FALSE;
            box->GetLine(&line, lineNo);
            index = 0;
            return TRUE;
        };
        auto childContext = [&](int cx, int cy) {
            EDIT_LAYOUT_CONTEXT cc = ZeroLayoutContext();
            cc.x = cx;
            cc.y = cy;
            cc.nPage = pCtx->nPage;
            cc.nLineAscent = line.info.nAscent;
            cc.nLineAxis = line.info.nAxis;
            cc.nLineSpacing = spacing;
            cc.nLetterSpacing = pCtx->nLetterSpacing;
            return cc;
        };

        for (int i = 0; i < count; i++) {
            CEditNode* c = GetEditChild(i);
            if (!c) break;
            // Children are taken to be in box order: those of earlier boxes are passed over, and
            // the first one of a later box ends the walk.
            if (c->m_Layout.nBox < pCtx->nBox) continue;
            if (c->m_Layout.nBox > pCtx->nBox) break;
            if (IsFloat(c)) {
                // A frame opens the next line only where the measured line ended before it; one
                // that fitted stands in its line, which goes on after it.
                if (c->GetPrevSibling() && index >= line.nCount) {
                    if (!nextLine()) break;
                    x = x0 + AlignmentOffset(LineBreakAlignment(brk), line.info.nWidth);
                }
                int side = GetFloatWrapSide(c);
                // With the container at 1000 and 10000 wide, a frame 3000 wide stands at 1000 on
                // side 1 and at 8000 on side 2. With another side it stands where the text has got
                // to.
                int fx = side == 1 ? x0 : (side == 2 ? x0 + m_Layout.nWidth - c->m_Layout.nWidth : x);
                EDIT_LAYOUT_CONTEXT cc = childContext(fx, y);
                c->Arrange(&cc, vertical);
                c->m_Layout.nPage = pCtx->nPage;
                // Neither x nor index has moved, because Layout did not count the frame as a
                // member of the line.
                continue;
            }
            // The line has all the members Layout counted. The break is searched again from this
            // child, since the new line may belong to the next paragraph with another alignment.
            if (index >= line.nCount) {
                if (!nextLine()) break;
                brk = GetLineBreakFrom(c);
                if (!brk) break;
                x = x0 + AlignmentOffset(LineBreakAlignment(brk), line.info.nWidth);
            }
            // Layout added the spacing on both sides of the line, so with y 1000 and a spacing of
            // 20 the child starts at 1020.
            EDIT_LAYOUT_CONTEXT cc = childContext(x, spacing > 0 ? y + spacing : y);
            c->Arrange(&cc, vertical);
            int w = c->m_Layout.nWidth;
            c->m_Layout.nPage = pCtx->nPage;
            // The cell covers the full height of the line, spacing included, so neighbours of
            // different sizes have cells of one height. This follows the child's own Arrange so
            // that it is the value that remains.
            c->m_Layout.rcCell = RECT{x, y, x + w, y + line.info.nHeight};
            c->m_Layout.nLine = lineNo;
            c->m_Layout.nIndexInLine = index;
            // The line's rectangle is known once its first member has a place. The local record is
            // a copy, so it has to be put back into the box.
            if (index == 0) {
                line.info.rcNode = RECT{x, y, x + line.info.nWidth, y + line.info.nHeight};
                box->SetLine(lineNo, &line);
            }
            x += w;
            index++;
        }
    } catch (...) {
    }
    return m_Layout.rcNode.bottom;
}

// ---------------------------------------------------------------------------------------
// Draw

namespace {

enum RunPass { PassUnderline, PassStrike, PassBorder, PassSerial };

// Kind or type 0 stands for no decoration in all four passes.
BOOL Qualifies(CEditNode* c, RunPass pass) {
    switch (pass) {
    case PassUnderline:
        return c->m_DecorationAttr.m_underlineKind != 0;
    case PassStrike:
        return c->m_DecorationAttr.m_lineThroughKind != 0;
    case PassBorder:
        return c->m_ShadingAttr.m_borderKind != 0;
    default:
        return c->m_BangoAttr.m_type != 0;
    }
}

// Tells whether c prolongs the run begun by first. For lines and borders a child at the head of a
// line starts a new run, as one stroke cannot cover two lines. A serial run may pass over line
// ends, because it gets a single label, but it ends where the underline changes.
BOOL Continues(CEditNode* c, CEditNode* first, RunPass pass) {
    const CDecorationAttr& a = c->m_DecorationAttr;
    const CDecorationAttr& b = first->m_DecorationAttr;
    switch (pass) {
    case PassUnderline:
        return a.m_underlineKind == b.m_underlineKind && a.m_underlineWidth == b.m_underlineWidth &&
               c->m_Layout.nIndexInLine > 0;
    case PassStrike:
        return a.m_lineThroughKind == b.m_lineThroughKind && a.m_lineThroughWidth == b.m_lineThroughWidth &&
               c->m_Layout.nIndexInLine > 0;
    case PassBorder:
        return c->m_ShadingAttr.m_borderKind == first->m_ShadingAttr.m_borderKind &&
               c->m_ShadingAttr.m_borderWidth == first->m_ShadingAttr.m_borderWidth &&
               c->m_Layout.nIndexInLine > 0;
    default:
        return c->m_BangoAttr.m_type == first->m_BangoAttr.m_type && a.m_underlineKind == b.m_underlineKind &&
               a.m_underlineWidth == b.m_underlineWidth;
    }
}

// The face names are compared up to their end only, so leftover bytes behind them do not force
// another font.
BOOL SameLogFont(const LOGFONTA& a, const LOGFONTA& b) {
    return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
           a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
           a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
           a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision &&
           a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily &&
           std::strncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}

} // namespace

// Paints in layers: shading, patterns, text, then the lines, borders and labels over it. With a
// filter only the children of box filter[1] take part, and pCtx->pLastDrawn carries the last of
// them from one call to the next, so one context should serve the boxes of a container in order.
void CEditContainer::Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    HFONT current = nullptr;
    HGDIOBJ original = nullptr;
    HDC hdc = pDC ? pDC->m_hDC : nullptr;
    // Plain characters in a row go to the platform together: a call per character costs more
    // than its glyph.
    CNodeTextRun run(hdc);
    try {
        if (!pDC || !pMapper || !IsVisible()) return;
        SetBkMode(hdc, TRANSPARENT);
        // TextPlace answers with a point on the baseline, so the text has to be aligned to it. Set
        // once here for the children's text.
        SetTextAlign(hdc, TA_BASELINE | TA_LEFT);
        const LONG* filter = pCtx ? pCtx->pFilter : nullptr;
        const RECT* area = pCtx ? pCtx->pDrawArea : nullptr;
        const int count = GetChildCount();
        auto inFilter = [&](CEditNode* c) { return !filter || c->m_Layout.nBox == filter[1]; };

        // Shading colour, then shading patterns, under the text.
        for (int i = 0; i < count; i++) {
            CEditNode* c = GetEditChild(i);
            if (!c || !inFilter(c) || !HasBits(c, NodeBits::Character)) continue;
            COLORREF sc = c->m_ShadingAttr.m_shadingColor;
            // White stands for no shading and is not painted.
            if (sc == 0xFFFFFF) continue;
            RECT r = c->m_Layout.rcNode;
            pMapper->DocToDeviceRect(&r);
            // The pen has the colour of the brush, because Rectangle also draws an outline.
            HGDIOBJ oldPen = SelectObject(hdc, EditCachedPen(PS_SOLID, sc));
            HGDIOBJ oldBrush = SelectObject(hdc, EditSolidBrush(sc));
            int oldRop = SetROP2(hdc, R2_COPYPEN);
            Rectangle(hdc, r.left, r.top, r.right, r.bottom);
            SetROP2(hdc, oldRop);
            SelectObject(hdc, oldBrush);
            SelectObject(hdc, oldPen);
        }
        // The pattern's lines are black on a printer, whose fine dots leave the text under them
        // readable; a screen's coarse pixels (the preview's too) would hide it, so they are grey.
        ::SetTextColor(hdc, ::GetDeviceCaps(hdc, LOGPIXELSY) >= kFineDeviceDpi ? 0 : kScreenPatternColor);
        for (int i = 0; i < count; i++) {
            CEditNode* c = GetEditChild(i);
            if (!c || !inFilter(c) || !HasBits(c, NodeBits::Character)) continue;
            int p = c->m_ShadingAttr.m_shadingPattern;
            // Patterns 1 to 6 use brushes 0 to 5; other values have no pattern.
            if (p < 1 || p > 6) continue;
            RECT r = c->m_Layout.rcNode;
            pMapper->DocToDeviceRect(&r);
            if (HBRUSH b = EditPatternBrush(p - 1)) FillRect(hdc, &r, b);
        }

        // Children; characters share a display font while their run format stays the same.
        CEditNode* prevChar = nullptr;
        // The loop owns this font, and current is its handle while it is selected. What the
        // context held before goes into original at the first change.
        CFont* font = nullptr;
        LOGFONTA currentLf{}; // current's
        for (int i = 0; i < count; i++) {
            CEditNode* c = GetEditChild(i);
            if (!c) break;
            if (!inFilter(c)) continue;
            // A run format that differs only in what is drawn beside the text (underlines,
            // colour) keeps the font.
            if (HasBits(c, NodeBits::Character) && (!prevChar || !c->HasSameRunFormat(prevChar))) {
                const LOGFONTA lf = c->DisplayLogFont(pMapper);
                if (!current || !SameLogFont(lf, currentLf)) {
                    // The characters still waiting belong to the font selected now, so they must
                    // go out before it changes.
                    run.Flush();
                    CFont* fresh = new CFont;
                    if (fresh->CreateFontIndirect(&lf)) {
                        HGDIOBJ old = SelectObject(hdc, (HFONT)fresh->GetSafeHandle());
                        if (!original) original = old;
                        // The new font is selected by now, so the old one is out of the context
                        // and can be deleted.
                        delete font;
                        font = fresh;
                        current = (HFONT)fresh->GetSafeHandle();
                        currentLf = lf;
                    } else {
                        // When the font cannot be made, the one in use stays selected and serves
                        // these characters too.
                        delete fresh;
                    }
                }
            }
            // Set ahead of the area test, because a character outside the area may still be the
            // one whose format chose the font.
            if (HasBits(c, NodeBits::Character)) prevChar = c;
            // The exact classes are asked for, as a derived class may draw beyond its rectangle.
            if (area && (typeid(*c) == typeid(CEditChar) || typeid(*c) == typeid(CEditCR))) {
                // Its ink stays within its cell grown by its own size, whichever way it is turned.
                const RECT& r = c->m_Layout.rcNode;
                const LONG room = std::max(std::abs(c->m_Layout.nHeight), std::abs(c->m_Layout.nWidth));
                if (r.right + room < area->left || r.left - room > area->right || r.bottom + room < area->top ||
                    r.top - room > area->bottom)
                    continue;
            }
            // A plain character is not drawn by its own Draw but joins the waiting run. Line
            // breaks stay out, because they may have a mark to draw.
            if (current && typeid(*c) == typeid(CEditChar)) {
                CEditChar* ch = static_cast<CEditChar*>(c);
                POINT at;
                COLORREF color;
                if (!ch->TextPlace(pMapper, &at, &color)) continue; // nothing to draw
                if (run.Add(at.x, at.y, ch->GetText(), color)) continue;
            }
            // A child that draws itself comes after the characters waiting before it, which keeps
            // the painting in child order.
            run.Flush();
            EDIT_LAYOUT_CONTEXT cc = ZeroLayoutContext();
            // This font is selected already, and CEditChar relies on that when it is handed one.
            cc.hFont = current;
            c->Draw(pDC, pMapper, &cc);
        }
        run.Flush();
        if (original) SelectObject(hdc, original);
        // Cleared so that an exception in the passes below does not select it a second time.
        original = nullptr;
        delete font;
        font = nullptr;
        current = nullptr;

        // Run decorations.
        CEditNode* lastDrawn = pCtx ? pCtx->pLastDrawn : nullptr;
        // Each pass walks the children again and joins neighbours of equal decoration, so that a
        // run gets one unbroken stroke or frame, or one label, instead of one per character.
        for (RunPass pass : {PassUnderline, PassStrike, PassBorder, PassSerial}) {
            CEditNode* first = nullptr;
            CEditNode* last = nullptr;
            BOOL skipLabel = pass == PassSerial && filter && lastDrawn && lastDrawn->m_BangoAttr.m_type != 0;
            auto close = [&]() {
                if (!first) return;
                switch (pass) {
                case PassUnderline:
                    DrawRunUnderline(pDC, pMapper, first, last);
                    break;
                case PassStrike:
                    DrawRunStrike(pDC, pMapper, first, last);
                    break;
                case PassBorder:
                    DrawRunBorder(pDC, pMapper, first, last);
                    break;
                case PassSerial:
                    // A run carried over from the previous box was labelled there.
                    if (skipLabel)
                        skipLabel = FALSE;
                    else
                        DrawRunSerial(pDC, pMapper, first, last);
                    break;
                }
                first = last = nullptr;
            };
            for (int i = 0; i < count; i++) {
                CEditNode* c = GetEditChild(i);
                if (!c) break;
                // A line break is no run character, so the break at the end of a paragraph closes
                // the run before it. Children of other boxes close it too.
                if (!inFilter(c) || !IsRunChar(c) || !Qualifies(c, pass)) {
                    close();
                    continue;
                }
                if (first && Continues(c, first, pass)) {
                    last = c;
                } else {
                    close();
                    first = last = c;
                }
            }
        }

        if (filter && pCtx) {
            CEditNode* lastIn = nullptr;
            for (int i = 0; i < count; i++)
                if (CEditNode* c = GetEditChild(i))
                    if (inFilter(c)) lastIn = c;
            // The next box's call reads this to see whether a labelled run was still going on.
            pCtx->pLastDrawn = lastIn;
        }
    } catch (...) {
        run.Flush();
        if (original && hdc) SelectObject(hdc, original);
    }
}

// ---------------------------------------------------------------------------------------
// Decorations

namespace {

struct DecoLevels {
    int doubleA, doubleB; // offsets of the two lines of a double line
    int waveA, waveB;     // the two levels of a wave, the first where it starts
    int thickShift;       // a thick solid line moves this far
};

const DecoLevels kUnderlineH{0, kStep, 0, kStep, 17};
// In vertical writing the underline follows the rectangle's top edge, which is the right side on
// the device. The second level therefore goes to smaller y, away from the text.
const DecoLevels kUnderlineV{0, -kStep, 0, -kStep, 17};
// The two levels lie 25 units to either side of the middle, so a double or wavy strike stays
// centred on the text.
const DecoLevels kStrike{-kHalfStep, kHalfStep, -kHalfStep, kHalfStep, 0};
const DecoLevels kKan{-kHalfStep, kHalfStep, 0, -kStep, 0};

void Line(HDC hdc, CEditMapper* m, POINT a, POINT b) {
    m->DocToDevice(&a);
    m->DocToDevice(&b);
    MoveToEx(hdc, a.x, a.y, nullptr);
    LineTo(hdc, b.x, b.y);
}

// Vertical writing swaps the two extents, so both are given the same value and cx is right either
// way. At 600 dpi and 100 percent 35 units come to 8 dots.
int DevicePenWidth(CEditMapper* m, int units) {
    SIZE s{units, units};
    m->DocToDeviceSize(&s);
    return s.cx;
}

// Draws a decoration line of a kind from a to b (document units, y offsets applied to both).
void DrawKindLine(HDC hdc, CEditMapper* m, int kind, int width, POINT a, POINT b, const DecoLevels& lv) {
    switch (kind) {
    case 1: {
        BOOL thick = width == 3;
        int w = DevicePenWidth(m, thick ? kPoint : kHalfPoint);
        // On a 96 dpi screen a point is little more than one dot, so the thick line is kept at 2
        // or more to differ from the thin one. A thin width that comes to 0 still gives a line of
        // one dot.
        if (thick && w < 2) w = 2;
        HPEN pen = CreatePen(PS_SOLID, w, 0);
        HGDIOBJ old = SelectObject(hdc, pen);
        // GDI centres the pen on its path. In horizontal writing the shift of 17, half of 35,
        // keeps the upper edge of a thick underline near the given level, so it grows downwards; a
        // strike has shift 0 and stays centred.
        if (thick) {
            a.y += lv.thickShift;
            b.y += lv.thickShift;
        }
        Line(hdc, m, a, b);
        SelectObject(hdc, old);
        DeleteObject(pen);
        break;
    }
    case 2: {
        // The pen comes from a cache, so it is only deselected here and not deleted, unlike the
        // pen made for kind 1.
        HGDIOBJ old = SelectObject(hdc, EditCachedPen(PS_SOLID, 0));
        Line(hdc, m, POINT{a.x, a.y + lv.doubleA}, POINT{b.x, b.y + lv.doubleA});
        Line(hdc, m, POINT{a.x, a.y + lv.doubleB}, POINT{b.x, b.y + lv.doubleB});
        SelectObject(hdc, old);
        break;
    }
    case 3:
    case 4:
    case 5:
    case 6: {
        // Kind minus 3 picks the style, so the order of this table is part of what the kinds mean.
        // The width plays no part for these kinds.
        static const int styles[] = {PS_DOT, PS_DASH, PS_DASHDOT, PS_DASHDOTDOT};
        HGDIOBJ old = SelectObject(hdc, EditCachedPen(styles[kind - 3], 0));
        Line(hdc, m, a, b);
        SelectObject(hdc, old);
        break;
    }
    case 7: {
        int x1 = a.x;
        // Only whole steps are drawn: a line shorter than 50 units gets no wave, and 120 units
        // give 2 steps. The steps run towards larger x whatever the sign of the distance, so a has
        // to be the left end.
        int n = std::abs(b.x - a.x) / kStep;
        if (n <= 0) break;
        int levels[2] = {a.y + lv.waveA, a.y + lv.waveB};
        std::vector<POINT> pts;
        pts.reserve((size_t)(3 * n + 1));
        pts.push_back(POINT{x1, levels[0]});
        for (int i = 0; i < n; i++) {
            // Each step is one curve that leaves its level flat and reaches the other one flat,
            // with both control points at half the step. From x 1000 with two steps, the first
            // runs to 1050 and the second, being the last, to 1125, half a step further.
            int here = levels[i % 2], there = levels[(i + 1) % 2];
            int sx = x1 + kStep * i;
            int ex = i == n - 1 ? x1 + kStep * n + kHalfStep : sx + kStep;
            pts.push_back(POINT{sx + kHalfStep, here});
            pts.push_back(POINT{sx + kHalfStep, there});
            pts.push_back(POINT{ex, there});
        }
        // The wave is built in document units and mapped point by point, so it turns with vertical
        // writing and grows with the zoom. PolyBezier needs one starting point and three for each
        // curve, hence 3 * n + 1.
        for (POINT& p : pts) m->DocToDevice(&p);
        HGDIOBJ old = SelectObject(hdc, EditCachedPen(PS_SOLID, 0));
        PolyBezier(hdc, pts.data(), (DWORD)pts.size());
        SelectObject(hdc, old);
        break;
    }
    default:
        break;
    }
}

void DrawBorderRect(HDC hdc, CEditMapper* m, int kind, int width, RECT r) {
    auto rect = [&](RECT q) {
        m->DocToDeviceRect(&q);
        Rectangle(hdc, q.left, q.top, q.right, q.bottom);
    };
    // A hollow brush, because the frame is drawn after the text and a filled one would cover it.
    HGDIOBJ oldBrush = SelectObject(hdc, GetStockObject(NULL_BRUSH));
    switch (kind) {
    case 1: {
        int w = DevicePenWidth(m, width == 3 ? kPoint : kHalfPoint);
        if (width == 3 && w < 2) w = 2;
        HPEN pen = CreatePen(PS_SOLID, w, 0);
        HGDIOBJ old = SelectObject(hdc, pen);
        rect(r);
        SelectObject(hdc, old);
        DeleteObject(pen);
        break;
    }
    case 2: {
        HGDIOBJ old = SelectObject(hdc, EditCachedPen(PS_SOLID, 0));
        // One frame lies 25 units outside the rectangle and one 25 units inside, so the two lines
        // are 50 apart with the run's edge midway between them.
        rect(RECT{r.left - kHalfStep, r.top - kHalfStep, r.right + kHalfStep, r.bottom + kHalfStep});
        rect(RECT{r.left + kHalfStep, r.top + kHalfStep, r.right - kHalfStep, r.bottom - kHalfStep});
        SelectObject(hdc, old);
        break;
    }
    case 3:
    case 4:
    case 5:
    case 6: {
        static const int styles[] = {PS_DOT, PS_DASH, PS_DASHDOT, PS_DASHDOTDOT};
        HGDIOBJ old = SelectObject(hdc, EditCachedPen(styles[kind - 3], 0));
        rect(r);
        SelectObject(hdc, old);
        break;
    }
    // Kind 7, a wave in DrawKindLine, has no form as a frame and draws nothing.
    default:
        break;
    }
    SelectObject(hdc, oldBrush);
}

// The boxes of a run's first and last nodes; a run without a last node is its first alone.
// False when there is nothing to draw on.
bool RunBoxes(CDC* pDC, CEditMapper* pMapper, CEditNode* f, CEditNode*& l, RECT* a, RECT* b) {
    if (!pDC || !pMapper || !f) return false;
    // The pointer is passed by reference, so the caller can use its last node afterwards without
    // testing for null.
    if (!l) l = f;
    *a = f->m_Layout.rcNode;
    *b = l->m_Layout.rcNode;
    return true;
}

} // namespace

void CEditContainer::DrawDecorationLine(CDC* pDC, CEditMapper* pMapper, int kind, int width, POINT from,
                                        POINT to, int awayDir, BOOL strike, BOOL) {
    if (!pDC || !pMapper) return;
    // A negative awayDir chooses the levels of vertical writing. A strike uses its own levels in
    // both directions.
    const DecoLevels& lv = strike ? kStrike : (awayDir < 0 ? kUnderlineV : kUnderlineH);
    DrawKindLine(pDC->m_hDC, pMapper, kind, width, from, to, lv);
}

void CEditContainer::DrawRunUnderline(CDC* pDC, CEditMapper* pMapper, CEditNode* f, CEditNode* l) {
    try {
        RECT a, b;
        if (!RunBoxes(pDC, pMapper, f, l, &a, &b)) return;
        int kind = f->m_DecorationAttr.m_underlineKind, width = f->m_DecorationAttr.m_underlineWidth;
        if (pMapper->m_bVertical) {
            // The line runs from the top left corner of the first rectangle to the top right
            // corner of the last; the ascents do not matter here.
            DrawKindLine(pDC->m_hDC, pMapper, kind, width, POINT{a.left, a.top}, POINT{b.right, b.top},
                         kUnderlineV);
        } else {
            // The line lies 18 + 35 = 53 units below the lower baseline of the two end nodes: top
            // 1000 and ascent 340 give 1393. Taking the lower one keeps it clear of a lowered
            // character at either end.
            int y =
                std::max(a.top + f->m_Layout.nAscent + kHalfPoint, b.top + l->m_Layout.nAscent + kHalfPoint) +
                kPoint;
            DrawKindLine(pDC->m_hDC, pMapper, kind, width, POINT{a.left, y}, POINT{b.right, y}, kUnderlineH);
        }
    } catch (...) {
    }
}

void CEditContainer::DrawRunStrike(CDC* pDC, CEditMapper* pMapper, CEditNode* f, CEditNode* l) {
    try {
        RECT a, b;
        if (!RunBoxes(pDC, pMapper, f, l, &a, &b)) return;
        // The line goes through the middle of the end nodes, and through the lower middle if they
        // differ: a first node from 1000 to 1400 and a last one from 1100 to 1400 give 1200 and
        // 1250, so 1250.
        int y = std::max(a.bottom - f->m_Layout.nHeight / 2, b.bottom - l->m_Layout.nHeight / 2);
        DrawKindLine(pDC->m_hDC, pMapper, f->m_DecorationAttr.m_lineThroughKind,
                     f->m_DecorationAttr.m_lineThroughWidth, POINT{a.left, y}, POINT{b.right, y}, kStrike);
    } catch (...) {
    }
}

void CEditContainer::DrawRunBorder(CDC* pDC, CEditMapper* pMapper, CEditNode* f, CEditNode* l) {
    try {
        RECT a, b;
        if (!RunBoxes(pDC, pMapper, f, l, &a, &b)) return;
        // Top and bottom come from the first node, and the last gives only the right edge.
        // Continues ends a border run at each new line, so both stand in the same line.
        DrawBorderRect(pDC->m_hDC, pMapper, f->m_ShadingAttr.m_borderKind, f->m_ShadingAttr.m_borderWidth,
                       RECT{a.left, a.top, b.right, a.bottom});
    } catch (...) {
    }
}

void CEditContainer::DrawRunSerial(CDC* pDC, CEditMapper* pMapper, CEditNode* f, CEditNode*) {
    HDC hdc = pDC ? pDC->m_hDC : nullptr;
    // These are declared ahead of the try, so that the lines after it can undo whatever had been
    // set up when an exception came.
    HFONT font = nullptr;
    HGDIOBJ oldFont = nullptr;
    UINT oldAlign = 0;
    BOOL aligned = FALSE;
    try {
        if (!hdc || !pMapper || !f) return;
        // Start from a whole font, so that a face that is not installed still leaves every
        // field defined.
        LOGFONTA lf;
        EditDefaultTextFont(&lf, 0);
        EditApplyFontFace(&lf, f->m_BangoAttr.m_face);
        SIZE s{f->m_BangoAttr.m_size, f->m_BangoAttr.m_size};
        pMapper->DocToDeviceSize(&s);
        lf.lfHeight = s.cy;
        // A width of 0 lets GDI choose the one that suits the height.
        lf.lfWidth = 0;
        lf.lfWeight = FW_NORMAL;
        lf.lfItalic = 0;
        BOOL vertical = pMapper->m_bVertical;
        // Given in tenths of a degree counterclockwise, so 2700 is a quarter turn clockwise, as
        // the mapper turns the page.
        lf.lfEscapement = lf.lfOrientation = vertical ? 2700 : 0;
        CStringW text;
        int n = f->m_nSerial;
        switch (f->m_BangoAttr.m_type) {
        case 2:
            FormatParenNumber(n, text);
            break;
        case 3:
            FormatParenKatakana(n, text);
            break;
        case 4:
            FormatParenLowerAlpha(n, text);
            break;
        case 5:
            FormatParenUpperAlpha(n, text);
            break;
        case 6:
            // Type 6 shows the stored text instead of the serial number.
            text = f->m_BangoAttr.m_text;
            break;
        default:
            FormatCircledNumber(n, text);
            break;
        }
        font = CreateFontIndirectA(&lf);
        if (!font) return;
        oldFont = SelectObject(hdc, font);
        // In horizontal writing the label stands on the node's bottom edge, inside the extra
        // height CEditChar::Layout added for it.
        oldAlign = SetTextAlign(hdc, TA_BOTTOM | TA_LEFT);
        aligned = TRUE;
        const RECT& r = f->m_Layout.rcNode;
        POINT p{r.left, vertical ? r.top : r.bottom};
        pMapper->DocToDevice(&p);
#if QM_MODEL_FIGURE
        // The figure editor draws the label in the current colour, always on the wide path.
        TextOutW(hdc, p.x, p.y, text.GetString(), text.GetLength());
#else
        ::SetTextColor(hdc, 0);
        NodeTextOut(hdc, p.x, p.y, text);
#endif
    } catch (...) {
    }
    // Each step is undone only if it was reached, and the font leaves the context before it is
    // deleted.
    if (aligned) SetTextAlign(hdc, oldAlign);
    if (oldFont) SelectObject(hdc, oldFont);
    if (font) DeleteObject(font);
}

void CEditContainer::DrawBlockUnderline(CDC* pDC, CEditMapper* pMapper) {
    try {
        if (!pDC || !pMapper) return;
        const RECT& r = m_Layout.rcNode;
        int y = r.bottom;
        // A formula reaching less than 100 units below its baseline is underlined at the height of
        // ordinary text, so its line meets that of its neighbours. Height 420 with ascent 340
        // gives top + 393; height 600 with the same ascent gives the bottom edge, top + 600.
        if (TypeOf(this) == NodeCode::EditMath && m_Layout.nHeight - m_Layout.nAscent < 100) {
            y = pMapper->m_bVertical ? r.top : r.top + m_Layout.nAscent + kHalfPoint + kPoint;
        }
        DrawKindLine(pDC->m_hDC, pMapper, m_ShadingAttr.m_afterKind, m_ShadingAttr.m_afterWidth,
                     POINT{r.left, y}, POINT{r.right, y}, kUnderlineH);
    } catch (...) {
    }
}

void CEditContainer::DrawKanUnderline(CDC* pDC, CEditMapper* pMapper) {
    try {
        if (!pDC || !pMapper) return;
        const RECT& r = m_Layout.rcNode;
        // The line lies a third of the way down the rectangle: 1100 for one reaching from 1000 to
        // 1300.
        int y = r.top + (r.bottom - r.top) / 3;
        int x1 = r.left, x2 = r.right;
        int w = r.right - r.left;
        // Bit 1 shortens the line at its left end and bit 2 at its right, by a sixth of the width
        // each. A rectangle from 1000 to 1600 with both bits set gives a line from 1100 to 1500.
        if (m_nSerialRun & 1) x1 += w / 6;
        if (m_nSerialRun & 2) x2 -= w / 6;
        DrawKindLine(pDC->m_hDC, pMapper, m_ShadingAttr.m_beforeKind, m_ShadingAttr.m_beforeWidth,
                     POINT{x1, y}, POINT{x2, y}, kKan);
    } catch (...) {
    }
}

#if !QM_MODEL_FIGURE
// ---------------------------------------------------------------------------------------
// Edit root

IMPLEMENT_SERIAL(CEditEdit, CEditContainer, 1)

CEditEdit::CEditEdit() : CEditContainer(NodeCode::EditEdit) {
    m_Layout.bCaretStop = 0;
}

CEditEdit::CEditEdit(DWORD type) : CEditContainer(type) {
    m_Layout.bCaretStop = 0;
}

CEditEdit::~CEditEdit() {}

CEditNode* CEditEdit::HitTest(int x, int y, int* pAfter) {
    return CEditContainer::HitTest(x, y, pAfter);
}

void CEditEdit::Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    CEditContainer::Layout(pDC, pMapper, pCtx);
}

// The children get 0 for the vertical argument whatever the caller passes. An empty or hidden root
// returns 0 instead of a bottom edge.
int CEditEdit::Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int) {
    if (!IsVisible() || GetChildCount() == 0) return 0;
    return CEditContainer::Arrange(pCtx, 0);
}

void CEditEdit::Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    if (!IsVisible() || GetChildCount() == 0) return;
    CEditContainer::Draw(pDC, pMapper, pCtx);
}

// Unlike the container's version this one asks the first child for its own first stop, so the
// answer may lie deeper. An empty root gives null.
CEditNode* CEditEdit::GetFirstLeafStop() {
    CEditNode* first = GetChildCount() ? GetEditChild(0) : nullptr;
    return first ? first->GetFirstLeafStop() : nullptr;
}

CEditNode* CEditEdit::GetPrevLineNodeInBox(CEditNode*, CEditCaret*) {
    return nullptr;
}

CEditNode* CEditEdit::GetNextLineNodeInBox(CEditNode*, CEditCaret*) {
    return nullptr;
}

int CEditEdit::GetInputLimit(int) {
    return 0;
}
#endif
