/*
 * Lays out one paragraph of a sheet: its children are measured and broken into lines, the lines
 * are gathered into boxes that fit the column, and the boxes are then placed, moved, drawn and
 * searched by point. Layout builds the boxes and writes box, line and index numbers into the
 * children; Arrange reads those numbers back and gives one box its positions per call. When only
 * the place of a paragraph changes, SplitLinesAgain deals the finished lines into new boxes and
 * ArrangeMoved shifts them, mostly by noting a debt in m_Owed instead of touching the children.
 * SettleMoves pays that debt, so code that reads positions or line numbers of children has to call
 * it first.
 */
#include "model/sheet/EditSentence.h"

#include "model/core/Switches.h"
#include "model/core/Units.h"
#include "model/draw/Mapper.h"
#include "model/draw/Caret.h"
#include "model/draw/DefaultFonts.h"
#include "model/draw/GdiResourceSet.h"
#include "model/edit/EditDrawRes.h"
#include "model/edit/EditHooks.h"
#include "model/sheet/EditPrint.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/MulDiv.h"
#include "platform/gdi/GdiApi.h"

#include <cstdlib>
#include <cstring>
#include <typeinfo>

IMPLEMENT_SERIAL(CEditSentence, CEditContainer, 1)

namespace {

// The lookup table is filled from this string up to its terminating null, one UTF-16 unit at a
// time, so the rule is changed by editing the string alone.
const WCHAR kNoLineStart[] = u"、。，々〉》」』】〕゛゜ゝゞ・ヽヾ！％）°’”‰′″℃!%),.:;]}";

// One bit per UTF-16 unit: may the unit not begin a line.
struct NoStartTable {
    // Unit c sits in byte c >> 3 at bit c & 7, which takes 8192 bytes for all 65536 units. The
    // mark '!' (0x21) lands in byte 4, bit 1.
    unsigned char bits[0x10000 / 8] = {};
    NoStartTable() {
        for (const WCHAR* p = kNoLineStart; *p; ++p) bits[*p >> 3] |= (unsigned char)(1u << (*p & 7));
    }
};

BOOL IsNoStartUnit(WCHAR c) {
    // Built at the first call and kept from then on, so that the test made for the characters of a
    // layout costs one shift and one mask.
    static const NoStartTable table;
    return (table.bits[c >> 3] >> (c & 7)) & 1;
}

BOOL IsSpaceChar(CEditNode* p) {
    if (!(NodeTypeOf(p) & NodeBits::Character)) return FALSE;
    const CStringW& t = p->GetText();
    // Both the ASCII space and the ideographic space U+3000 count, since the justified alignment
    // widens either of them. A longer text that merely contains a space does not.
    return t.GetLength() == 1 && (t.GetAt(0) == 0x0020 || t.GetAt(0) == 0x3000);
}

BOOL IsLineBreak(CEditNode* p) {
    return p && (NodeTypeOf(p) & NodeBits::LineBreak) != 0;
}

// Accumulates a child's metrics into the line maxima and the line height rule.
void AddToMaxima(EDIT_LINE_INFO* line, CEditNode* c) {
    const EDIT_LAYOUT_INFO& m = c->m_Layout;
    if (m.nAscent > line->info.nAscent) line->info.nAscent = m.nAscent;
    if (m.nAxis > line->info.nAxis) line->info.nAxis = m.nAxis;
    // Ascent and depth are kept as separate maxima because they may come from different children.
    // One child 500 high with ascent 400 and another 450 high with ascent 300 give ascent 400 and
    // depth 150, which together are taller than either child.
    if (m.nHeight - m.nAscent > line->nDepthBelowBase) line->nDepthBelowBase = m.nHeight - m.nAscent;
    if (m.nHeight - m.nAxis > line->nDepthBelowAxis) line->nDepthBelowAxis = m.nHeight - m.nAxis;
    const int font = std::abs((int)m.lf.lfHeight);
    if (font > line->nLargestFont) line->nLargestFont = font;
    // The height is set afresh from the maxima after each child, which discards any line spacing
    // added earlier. That is why ComputeLineMetrics adds the spacing after its loop.
    line->info.nHeight = LineHeightOf(line);
}

// The part index cache of the sheet, or null when the paragraph is not a sheet child.
CEditPrint* SheetOf(CEditNode* p) {
    CEditNode* parent = p->GetEditParent();
    // The cast is not checked at run time; the comparison of the type code just before it is what
    // makes it valid.
    return parent && NodeTypeOf(parent) == NodeCode::EditPrint ? static_cast<CEditPrint*>(parent) : nullptr;
}

} // namespace

// Question indexes of a paragraph for the edit core.
int GetSentenceIndex(CEditNode* pSentence, int which) {
    // The answer is -1 for null and for a node of another type. Any selector other than 0 and 1
    // gives the part kind.
    if (!pSentence || NodeTypeOf(pSentence) != NodeCode::EditSentence) return -1;
    CEditSentence* s = static_cast<CEditSentence*>(pSentence);
    return which == 0 ? s->m_nBigIndex : which == 1 ? s->m_nSmallIndex : s->m_nPartKind;
}

CEditSentence::CEditSentence() : CEditContainer(NodeCode::EditSentence), m_MondaiId(1) {
    Init();
}

CEditSentence::CEditSentence(DWORD type) : CEditContainer(type), m_MondaiId(1) {
    Init();
}

void CEditSentence::Init() {
    m_nBigIndex = 0;
    m_nSmallIndex = 0;
    m_nPartKind = 0;
    m_nSharedIndent = 0;
    m_bCollapseHidden = false;
    // Layout reckons its label state as the part kind times 2, plus 1 for vertical writing, which
    // is not negative for the kinds 0 to 4. Starting from -1 therefore forces the label to be
    // prepared at the first layout.
    m_nLabelState = -1;
    m_Layout.bCaretStop = 0;
}

CEditSentence::~CEditSentence() {}

const WCHAR* CEditSentence::LabelText(int partKind) {
    switch (partKind) {
    case 1:
        return u"問題";
    case 2:
        return u"解答欄";
    case 3:
        return u"解答";
    case 4:
        return u"解説";
    default:
        return u"";
    }
}

COLORREF CEditSentence::LabelColor(int partKind) {
    // A COLORREF holds blue in its high byte and red in its low one, so kind 1 is blue, kind 3 is
    // red and the others are grey.
    return partKind == 1 ? 0xFF0000 : partKind == 3 ? 0x0000FF : 0x808080;
}

BOOL CEditSentence::IsNoLineStartChar(CEditNode* p) {
    // A line break is turned away first even if its node also carries the character bit, because
    // Layout has a separate rule for breaks.
    if (!p || !(NodeTypeOf(p) & NodeBits::Character) || (NodeTypeOf(p) & NodeBits::LineBreak)) return FALSE;
    const CStringW& t = p->GetText();
    for (int i = 0; i < t.GetLength(); ++i)
        if (!IsNoStartUnit(t.GetAt(i))) return FALSE;
    return TRUE;
}

BOOL CEditSentence::IsHalfWidthWordChar(CEditNode* p) {
    if (!p) return FALSE;
    const CStringW& t = p->GetText();
    if (t.GetLength() != 1) return FALSE;
    const WCHAR c = t.GetAt(0);
    // ASCII punctuation and digits count as parts of a word, so "a-1" is kept together at a wrap.
    // The space and the controls from tab to carriage return end a word.
    return c < 128 && !(c >= 0x09 && c <= 0x0D) && c != 0x20;
}

void CEditSentence::AppendEmptyLine() {
    try {
        AppendChild(new CEditCR);
        LOGFONTA lf;
        GetDefaultFont(&lf, SheetIsVertical);
        // A negative height asks GDI for a character height rather than a cell height; taking the
        // absolute value first gives the same sign whichever sign the default size has.
        lf.lfHeight = -std::abs(GetDefaultFontSize());
        m_Layout.lf = lf;
    } catch (...) {
    }
}

int CEditSentence::HasContent() {
    const int n = GetChildCount();
    // With fewer than two children the answer is 0 at once, whatever the child is. Otherwise one
    // child that is neither a break nor a question number is enough, and so are two breaks: a
    // number and one break give 0, a number and two breaks give 1.
    if (n < 2) return 0;
    int breaks = 0;
    for (int i = 0; i < n; ++i) {
        const DWORD t = NodeTypeOf(GetEditChild(i));
        if (t & NodeBits::LineBreak)
            ++breaks;
        else if (!(t & NodeBits::QuestionNumber))
            return 1;
    }
    return breaks > 1 ? 1 : 0;
}

void CEditSentence::PrepareLabel(CEditMapper* pMapper) {
    LOGFONTA lf;
    memset(&lf, 0, sizeof lf);
    GetGuiFont(&lf);
    // Before the drawing resources exist the set holds no GUI font yet: ask the stock object.
    if (!lf.lfFaceName[0]) GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
    // Eight points at 2540 units to the inch: 8 * 2540 / 72 is 282.2, which MulDiv rounds to 282.
    // The minus sign makes it a character height.
    lf.lfHeight = -MulDiv(8, 2540, 72);
    lf.lfWidth = 0;
    char face[LF_FACESIZE];
    const char* src = lf.lfFaceName;
    // On Windows a face name with a leading '@' selects the glyphs turned for vertical writing.
    // The mark is dropped here and put back only for vertical text, so a GUI font that already has
    // it does not get two.
    if (src[0] == '@') ++src;
    const bool vertical = pMapper && pMapper->m_bVertical;
    if (vertical) {
        face[0] = '@';
        // One place goes to the '@' and one to the ending null. strncpy writes no null when the
        // name fills the room it is given, hence the explicit one after both branches.
        strncpy(face + 1, src, LF_FACESIZE - 2);
    } else {
        strncpy(face, src, LF_FACESIZE - 1);
    }
    face[LF_FACESIZE - 1] = 0;
    m_Label.m_Layout.lf = lf;
    m_Label.SetFaceFromName(face, nullptr);
    m_Label.SetTextString(CStringW(LabelText(m_nPartKind)));
    // Layout also tests this flag, so the label is measured anew even where the part kind and the
    // writing direction are those of the last time.
    m_Label.m_Layout.bRelayout = 1;
}

namespace {

// Which serial styles occur below a node; numbering walks only for those.
void CollectSerialStyles(CEditNode* p, unsigned* styles) {
    for (int i = 0; i < p->GetChildCount(); ++i) {
        CEditNode* c = p->GetEditChild(i);
        const int style = c->m_BangoAttr.m_type;
        // Bit number style stands for the style, so styles 2 and 5 give the mask 36. Values
        // outside 1 to 6 are left out because the numbering loop does not go beyond them.
        if (style >= 1 && style <= 6) *styles |= 1u << style;
        if (c->GetChildCount()) CollectSerialStyles(c, styles);
    }
}

} // namespace

// One scan of the subtree gathers the styles in use, and then only those are numbered. Each style
// costs eight calls of RenumberSerials, so the scan spares up to 48 of them for a paragraph
// without serials.
void CEditSentence::RenumberSerialRuns() {
    unsigned styles = 0;
    CollectSerialStyles(this, &styles);
    for (int style = 1; style <= 6; ++style) {
        if (!(styles & (1u << style))) continue; // nothing would match
        RenumberSerials(1, style, 1, 1);
        RenumberSerials(1, style, 1, 3);
        for (int kind = 2; kind <= 7; ++kind) RenumberSerials(1, style, kind, 1);
    }
}

// Measures the children from nFirst to nLast again and stamps them with box, line and index. It is
// run when a line closes, because a wrap in front of a word may have taken children off the line's
// end since they were counted. The width it leaves is that of the children alone, without the
// indent. A negative range gives 0 and changes nothing.
int CEditSentence::ComputeLineMetrics(EDIT_LINE_INFO* pLine, int availWidth, int lineSpacing, int box,
                                      int lineIndex) {
    if (pLine->nFirst < 0 || pLine->nLast < 0) return 0;
    pLine->info.nWidth = 0;
    pLine->nSpaceCount = 0;
    int index = 0;
    for (int i = pLine->nFirst; i <= pLine->nLast && i < GetChildCount(); ++i) {
        CEditNode* c = GetEditChild(i);
        // Frames stand outside the line's width and index. Arrange counts a line's children in the
        // same way against nCount, so both have to skip them.
        if (NodeTypeOf(c) == NodeCode::EditFloat) continue;
        // A space at the line's end is not counted, as stretching it would move no text toward the
        // right edge.
        if (IsSpaceChar(c) && i != pLine->nLast) ++pLine->nSpaceCount;
        pLine->info.nWidth += c->m_Layout.nWidth;
        AddToMaxima(pLine, c);
        c->m_Layout.nBox = box;
        c->m_Layout.nLine = lineIndex;
        c->m_Layout.nIndexInLine = index++;
    }
    // The slack is reckoned against the full width and without regard to the indent;
    // AlignLineStart takes off the indent and the part covered by a frame.
    pLine->nSlack = availWidth - pLine->info.nWidth;
    // The spacing goes once above and once below the text. Arrange starts the text one spacing
    // below the line's top to match.
    if (lineSpacing > 0) pLine->info.nHeight += 2 * lineSpacing;
    return 1;
}

void CEditSentence::Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    // Owed moves are reckoned from the present boxes, which are removed a few lines below; after
    // that they could no longer be worked out.
    SettleMoves();
    CFont* pFont = nullptr;
    try {
        m_Layout.nWidth = m_Layout.nHeight = m_Layout.nAscent = m_Layout.nAxis = 0;
        RemoveAllBoxes();
        // A hidden paragraph ends with zero size and no boxes, so the methods that take a box must
        // check the count before they call GetBox.
        if (!IsVisible()) return;

        // The label depends only on the part kind and the writing direction.
        const int labelState = m_nPartKind * 2 + (pMapper && pMapper->m_bVertical ? 1 : 0);
        if (labelState != m_nLabelState || m_Label.m_Layout.bRelayout) {
            PrepareLabel(pMapper);
            EDIT_LAYOUT_CONTEXT c = ZeroLayoutContext();
            m_Label.Layout(pDC, pMapper, &c);
            m_nLabelState = labelState;
        }
        RenumberSerialRuns();

        // The context's measures come from the sheet's settings: held to the sheet's bounds, so
        // that doubling the spacing and summing the lines stay within int.
        int avail = ClampLength(pCtx->nAvailWidth);
        // A fixed width of the paragraph takes the place of the width the context offers; zero or
        // less means that none is set.
        if (m_FixedSize.m_first > 0) avail = ClampLength(m_FixedSize.m_first);
        m_Layout.nWidth = avail;
        const int columnHeight = ClampLength(pCtx->nColumnHeight);
        // Only the first box has to make do with the rest of the column. With a column of 20000
        // and a start at 15000 it gets 5000, and later boxes get the full 20000.
        int heightLeft = ClampLength((long long)columnHeight - pCtx->y);
        const int spacing = ClampLength(pCtx->nLineSpacing);
        const int n = GetChildCount();

        // First pass: show or hide the numbers, mark the serial runs, measure the children.
        CEditPrint* pSheet = SheetOf(this);
        // Parts other than kind 1 hide their question numbers when the sheet's layout mode is 0.
        // Outside a sheet the numbers stay visible.
        const bool hideNumbers = m_nPartKind != 1 && pSheet && pSheet->m_nLayoutMode == 0;
        CEditNode* fontOwner = nullptr;
        HFONT runFont = nullptr;
        for (int i = 0; i < n; ++i) {
            CEditNode* c = GetEditChild(i);
            CEditNode* prev = i > 0 ? GetEditChild(i - 1) : nullptr;
            if (NodeTypeOf(c) & NodeBits::QuestionNumber) c->m_Layout.nHidden = hideNumbers ? 2 : 0;

            // Bit 1 marks the start of a serial run and bit 2 its end. For children of styles 1,
            // 1, 2 and 0 with equal underlines the marks come out as 1, 2, 3 and 0. The end is
            // written into the previous child, which was already cleared in its own turn.
            c->m_nSerialRun = 0;
            const int style = c->m_BangoAttr.m_type;
            if (style) {
                if (prev && prev->m_BangoAttr.m_type) {
                    int pk, pw, ck, cw;
                    // Two neighbours of the same style still form separate runs if their line kind
                    // or width differs. For an EditKan node the comparison takes the leading
                    // shading attributes, for the others the underline.
                    auto effective = [](CEditNode* p, int* kind, int* width) {
                        if (NodeTypeOf(p) == NodeCode::EditKan) {
                            *kind = p->m_ShadingAttr.m_beforeKind;
                            *width = p->m_ShadingAttr.m_beforeWidth;
                        } else {
                            *kind = p->m_DecorationAttr.m_underlineKind;
                            *width = p->m_DecorationAttr.m_underlineWidth;
                        }
                    };
                    effective(prev, &pk, &pw);
                    effective(c, &ck, &cw);
                    if (prev->m_BangoAttr.m_type != style || pk != ck || pw != cw) {
                        prev->m_nSerialRun |= 2;
                        c->m_nSerialRun |= 1;
                    }
                } else {
                    c->m_nSerialRun |= 1;
                }
            } else if (prev && prev->m_BangoAttr.m_type) {
                prev->m_nSerialRun |= 2;
            }

            // Characters of one run format share a measuring font; it is made only when a
            // character actually needs measuring.
            const bool isChar = (NodeTypeOf(c) & NodeBits::Character) != 0;
            if (isChar && c->m_Layout.bRelayout &&
                !(runFont && fontOwner && c->HasSameRunFormat(fontOwner))) {
                // The sheet's cached font is borrowed and must not be deleted here. pFont holds
                // only a font made in this loop, which is why the two are kept apart.
                HFONT f = pSheet ? pSheet->CachedLayoutFont(c) : nullptr;
                if (!f) {
                    CFont* pNew = new CFont;
                    if (c->CreateLayoutFont(pNew, pMapper)) {
                        // The previous font goes only once its successor has been created. If
                        // creation fails, runFont and fontOwner keep pointing to a font that still
                        // exists.
                        delete pFont;
                        pFont = pNew;
                        f = (HFONT)pFont->GetSafeHandle();
                    } else {
                        delete pNew;
                    }
                }
                if (f) {
                    runFont = f;
                    fontOwner = c;
                }
            }
            EDIT_LAYOUT_CONTEXT cc = ZeroLayoutContext();
            cc.nAvailWidth = cc.nFullWidth = avail;
            cc.nAvailHeight = heightLeft;
            cc.nLineSpacing = spacing;
            cc.nLetterSpacing = pCtx->nLetterSpacing;
            cc.hFont = isChar ? runFont : nullptr;
            c->Layout(pDC, pMapper, &cc);
            // Collapsing has to follow the child's own layout, which fills in the metrics. The
            // zeros then make the child take no room in the line breaking below.
            if (m_bCollapseHidden && c->m_Layout.nHidden)
                c->m_Layout.nWidth = c->m_Layout.nHeight = c->m_Layout.nAscent = c->m_Layout.nAxis = 0;
        }
        delete pFont;
        // Cleared because the handler at the end deletes pFont too; an exception from the line
        // breaking would otherwise free it twice.
        pFont = nullptr;

        // The hanging indent lives in the margin record, where the arrangement of left frames
        // finds it.
        int& hanging = m_MarginAttr.m_left;
        // Kind 1 starts without an indent and learns it from the width of its question number
        // during the second pass. The other parts start with the indent shared with them, so they
        // must be laid out after their question.
        if (m_nPartKind == 1) {
            hanging = 0;
            m_nSharedIndent = 0;
        } else {
            hanging = m_nSharedIndent;
        }

        // Second pass: line breaking.
        int boxIndex = 0;
        CEditBox* pBox = new CEditBox;
        pBox->m_Layout.nWidth = avail;
        SetBoxAtGrow(0, pBox);
        EDIT_LINE_INFO line;
        InitLineInfo(&line);
        int lineWidth = 0; // running width, the indent included
        int y = 0, floatWidth = 0, floatBottom = 0, lineIndex = 0, indexInLine = 0;
        CEditNode* prev = nullptr;
        bool firstLine = true;

        // Closes the current line: it is measured, put into the box or into a new one if the room
        // is used up, and then reset for the line that starts at firstOfNext. The running values
        // y, lineIndex and heightLeft are relative to the current box.
        auto storeLine = [&](int firstOfNext) {
            ComputeLineMetrics(&line, avail, spacing, boxIndex, lineIndex);
            // A box without lines takes its first line however tall it is, or an oversized line
            // would open boxes for ever. With 1000 left and lines of 400, the third line would
            // reach 1200 and opens the next box.
            if (y + line.info.nHeight > heightLeft && pBox->GetLineCount() > 0) {
                if (floatBottom > pBox->m_Layout.nHeight) pBox->m_Layout.nHeight = floatBottom;
                ++boxIndex;
                pBox = new CEditBox;
                pBox->m_Layout.nWidth = avail;
                SetBoxAtGrow(boxIndex, pBox);
                heightLeft = columnHeight;
                y = 0;
                lineIndex = 0;
                floatBottom = 0;
                // The children were just stamped with the old box and line by ComputeLineMetrics,
                // so the line that moved over has to be stamped again.
                for (int k = line.nFirst; k <= line.nLast && k < n; ++k) {
                    GetEditChild(k)->m_Layout.nBox = boxIndex;
                    GetEditChild(k)->m_Layout.nLine = 0;
                }
            }
            pBox->SetLineAtGrow(lineIndex, &line);
            y += line.info.nHeight;
            ++lineIndex;
            // A frame may reach below the last line beside it, and the box must cover both.
            pBox->m_Layout.nHeight = y > floatBottom ? y : floatBottom;
            ResetLineInfo(&line);
            line.nFirst = firstOfNext;
            lineWidth = 0;
            indexInLine = 0;
            prev = nullptr;
        };

        for (int i = 0; i < n; ++i) {
            CEditNode* c = GetEditChild(i);
            const DWORD type = NodeTypeOf(c);
            const bool isFloat = type == NodeCode::EditFloat;

            bool endLine = false, wrapped = false;
            // The tests go in a fixed order. The child after a break opens a new line, and the
            // break itself stays on the line it ends even past the edge. A character that may not
            // begin a line also stays past the edge, but only the first of a row: in "A。」" the
            // second mark is tested for width again.
            if (prev && IsLineBreak(prev)) {
                endLine = true;
            } else if (IsLineBreak(c)) {
            } else if (IsNoLineStartChar(c) && !(prev && IsNoLineStartChar(prev))) {
            } else if (line.nCount > 0) {
                // Lines are shorter while their top is beside a frame. With a width of 10000 and a
                // frame 3000 wide that ends at 2000, a line at 1600 gets 7000 and a line at 2000
                // gets all of it.
                const int limit = avail - (y < floatBottom ? floatWidth : 0);
                if (lineWidth + c->m_Layout.nWidth > limit) endLine = wrapped = true;
            }

            if (endLine) {
                if (wrapped && prev && IsHalfWidthWordChar(prev) && IsHalfWidthWordChar(c)) {
                    // Walks back to the last child before the half-width word. In "字字abcd" with d
                    // too wide, i is 5 and j goes from 3 to 1, so the line keeps children 0 and 1
                    // and the next one starts at a.
                    int j = i - 2;
                    while (j > line.nFirst && IsHalfWidthWordChar(GetEditChild(j))) --j;
                    // If the walk reaches the line's first child, the word is broken where it
                    // overflows. Going back that far could leave a nearly empty line or, for a
                    // word wider than the column, no progress at all.
                    if (j > line.nFirst) {
                        line.nLast = j;
                        line.nCount = j - line.nFirst + 1;
                        line.nNonBreakCount = 0;
                        for (int k = line.nFirst; k <= j; ++k)
                            if (!IsLineBreak(GetEditChild(k))) ++line.nNonBreakCount;
                        line.bWordWrapped = 1;
                        // The loop index goes back to the start of the word, so its children are
                        // added a second time, now to the new line.
                        i = j + 1;
                        c = GetEditChild(i);
                    }
                }
                // Tells a line broken for width from one ended by a line break; alignment 3
                // stretches only the former, which leaves a paragraph's last line unstretched.
                line.bWrapped = wrapped ? 1 : 0;
                storeLine(i);
            }

            // Add the child.
            line.nLast = i;
            if (IsLineBreak(c)) {
                // A break alone on its line gets an average character width, so that an empty line
                // has some extent. After other children it takes no width.
                c->m_Layout.nWidth = indexInLine == 0 ? c->m_Layout.tm.tmAveCharWidth : 0;
                if (prev && (NodeTypeOf(prev) & NodeBits::Character) && !IsLineBreak(prev)) {
                    // The break takes the metrics of the character before it, so its own font does
                    // not make the line taller.
                    c->m_Layout.tm = prev->m_Layout.tm;
                    c->m_Layout.nHeight = prev->m_Layout.nHeight;
                    c->m_Layout.nAscent = prev->m_Layout.nAscent;
                    c->m_Layout.nAxis = prev->m_Layout.nAxis;
                }
            }
            if (isFloat) {
                const int side = GetFloatWrapSide(c);
                // Only the wrap sides 1 and 2 take room from the lines. Any other frame just gets
                // its box number here.
                if (side == 1 || side == 2) {
                    if (m_Layout.nWidth < avail) m_Layout.nWidth = avail;
                    floatWidth = c->m_Layout.nWidth;
                    const int bottom = y + c->m_Layout.nHeight;
                    if (bottom > floatBottom) floatBottom = bottom;
                    // A wrapping frame is not split. With 5000 left, a line top at 3000 and a
                    // frame 2500 high, the bottom would be at 5500, so the frame opens the next
                    // box and its bottom there is 2500. The line in progress is stored in the old
                    // box first.
                    if (floatBottom > heightLeft) {
                        if (line.nCount > 0) {
                            line.nLast = i - 1;
                            ComputeLineMetrics(&line, avail, spacing, boxIndex, lineIndex);
                            pBox->SetLineAtGrow(lineIndex, &line);
                        }
                        // A box that has no lines yet is used again for the frame instead of being
                        // left empty in front of it.
                        if (pBox->GetLineCount() > 0) {
                            ++boxIndex;
                            pBox = new CEditBox;
                            SetBoxAtGrow(boxIndex, pBox);
                        }
                        pBox->m_Layout.nWidth = avail;
                        heightLeft = columnHeight;
                        floatBottom = c->m_Layout.nHeight;
                        y = 0;
                        lineIndex = 0;
                        pBox->m_Layout.nHeight = c->m_Layout.nHeight;
                        ResetLineInfo(&line);
                        lineWidth = 0;
                        indexInLine = 0;
                    }
                }
                c->m_Layout.nBox = boxIndex;
                prev = c;
                continue;
            }

            // From here on the following lines hang at the number's width. As hanging refers to
            // the margin record, the value also outlives this call.
            if (type & NodeBits::QuestionNumber) hanging = c->m_Layout.nWidth;
            if (indexInLine == 0) {
                bool skip = false;
                if (firstLine) {
                    firstLine = false;
                    // The question's opening line starts at the left edge, and so does a line that
                    // begins with a number. With a number 800 wide and a width of 10000, the
                    // second line is indented by 800 and has 9200 for its text.
                    skip = m_nPartKind == 1 && boxIndex == 0;
                }
                if (!skip && !(type & NodeBits::QuestionNumber)) {
                    line.nIndent = hanging;
                    lineWidth += hanging;
                }
            }
            if (line.nFirst < 0) line.nFirst = i;
            ++line.nCount;
            if (!IsLineBreak(c)) ++line.nNonBreakCount;
            if (IsSpaceChar(c)) ++line.nSpaceCount;
            lineWidth += c->m_Layout.nWidth;
            line.info.nWidth = lineWidth;
            AddToMaxima(&line, c);
            c->m_Layout.nBox = boxIndex;
            c->m_Layout.nLine = lineIndex;
            c->m_Layout.nIndexInLine = indexInLine++;
            prev = c;
        }

        if (line.nCount > 0) {
            line.nLast = n - 1;
            storeLine(-1);
        } else if (n > 0 && NodeTypeOf(GetEditChild(n - 1)) == NodeCode::EditFloat) {
            // A paragraph that ends in a frame with no line open gets a line without children.
            // Arrange leaves early when a box has no lines, so without it a box holding just a
            // frame would not have the frame placed.
            line.info.nHeight = 2 * spacing;
            line.nSlack = avail - line.info.nWidth;
            pBox->SetLineAtGrow(lineIndex, &line);
        }

        // The paragraph's height is that of its first box alone; PlaceBox builds the paragraph's
        // rectangle from it when it places box 0.
        m_Layout.nHeight = GetBox(0)->m_Layout.nHeight;

        if (m_nPartKind == 1) {
            // The indent is known only after the question's lines are broken; it is then handed on
            // for the parts that hang at it.
            m_nSharedIndent = hanging;
            if (pSheet) pSheet->ShareIndent(this, hanging);
        }
    } catch (...) {
        delete pFont;
    }
}

namespace {

// What line l of a box owes its children, placed from the left edge fromX: the move to where the
// box stands, below its lines above (yIn high).
POINT OwedOffset(CEditBox* pBox, int l, int yIn, int lead, int fromX) {
    // The horizontal part compares box edges, not line edges, so the shift caused by indent and
    // alignment is left as it is. With a box at left 2000 and top 3000, fromX 1500, yIn 800, lead
    // 50 and a recorded line top of 3350, the offset is 500 both ways.
    return POINT{pBox->m_Layout.rcNode.left - fromX,
                 pBox->m_Layout.rcNode.top + yIn + lead - pBox->Line(l).info.rcNode.top};
}

} // namespace

// Deals the existing lines into boxes for a new height without measuring a child. It returns false
// with nothing changed if the paragraph is hidden, has no boxes or holds a frame, because frames
// alter the lines beside them; the caller then needs a full Layout. With bNoFloats set the caller
// vouches for the absence of frames and the scan is skipped.
bool CEditSentence::SplitLinesAgain(int heightLeft, int columnHeight, bool bNoFloats) {
    if (!IsVisible() || GetBoxCount() == 0) return false;
    const int n = GetChildCount();
    if (!bNoFloats)
        for (int i = 0; i < n; ++i)
            if (NodeTypeOf(GetEditChild(i)) == NodeCode::EditFloat) return false;
    std::vector<EDIT_LINE_INFO> lines;
    lines.reserve((size_t)CountLines());
    std::vector<int> firsts;
    // Keeps the left edge of the old box for each line in paragraph order. The new boxes have not
    // been placed yet, so ArrangeMoved and DeferMove take a split line's starting edge from here.
    m_SplitLineX.clear();
    const int lead = m_Owed.spacing > 0 ? m_Owed.spacing : 0;
    for (int b = 0; b < GetBoxCount(); ++b) {
        CEditBox* pBox = GetBox(b);
        firsts.push_back((int)lines.size());
        for (int l = 0, yIn = 0; l < pBox->GetLineCount(); yIn += pBox->Line(l).info.nHeight, ++l) {
            const size_t g = lines.size();
            // What a moved line owes is reckoned from its box, which goes now.
            if (m_Owed.any && g < m_Owed.lines.size() && m_Owed.lines[g].on && !m_Owed.lines[g].frozen) {
                LineMove& m = m_Owed.lines[g];
                m.offset = OwedOffset(pBox, l, yIn, lead, m.fromX);
                m.page = pBox->m_Layout.nPage;
                // A frozen line keeps this offset and page until DeferMove places it again from
                // its new box; SettleMoves uses them unchanged if that does not happen.
                m.frozen = true;
            }
            lines.push_back(pBox->Line(l));
            m_SplitLineX.push_back(pBox->m_Layout.rcNode.left);
        }
    }
    // The children keep the box and line numbers they were placed with until they are read;
    // an earlier split still owed keeps the numbering they have.
    if (!m_Owed.any) m_Owed.lines.assign(lines.size(), LineMove());
    if (m_Owed.stampFirst.empty()) m_Owed.stampFirst.swap(firsts);
    // Set even when no line has moved, because the children's box and line numbers are out of date
    // from here on and SettleMoves has to run.
    m_Owed.any = true;
    // Read before the boxes are removed; the lines were broken for this width and the new boxes
    // must keep it.
    const int avail = GetBox(0)->m_Layout.nWidth;
    RemoveAllBoxes();
    int boxIndex = 0, y = 0, lineIndex = 0;
    CEditBox* pBox = new CEditBox;
    pBox->m_Layout.nWidth = avail;
    SetBoxAtGrow(0, pBox);
    // Each box takes its lines last first, so that its array grows once.
    size_t boxFirst = 0;
    auto fill = [&](size_t end) {
        for (size_t k = end; k-- > boxFirst;) pBox->SetLineAtGrow((int)(k - boxFirst), &lines[k]);
        pBox->m_Layout.nHeight = y > 0 ? y : 0;
    };
    for (size_t k = 0; k < lines.size(); ++k) {
        const EDIT_LINE_INFO& line = lines[k];
        // This has to stay the same rule as in Layout, where a box takes at least one line, so
        // that a split gives the boxes a full layout would.
        if (y + line.info.nHeight > heightLeft && lineIndex > 0) {
            fill(k);
            boxFirst = k;
            ++boxIndex;
            pBox = new CEditBox;
            pBox->m_Layout.nWidth = avail;
            SetBoxAtGrow(boxIndex, pBox);
            heightLeft = columnHeight;
            y = 0;
            lineIndex = 0;
        }
        y += line.info.nHeight;
        ++lineIndex;
    }
    fill(lines.size());
    m_Layout.nHeight = GetBox(0)->m_Layout.nHeight;
    return true;
}

// Gives the x at which a line starts and, for alignments 3 and 4, the extra room per space or per
// character. The line's width is without its indent, and floatPart is the width a frame takes from
// the slack.
int CEditSentence::AlignLineStart(const EDIT_LINE_INFO& line, int alignment, int x0, int avail, int floatPart,
                                  int* pExtraSpace, int* pExtraChar) {
    const int indent = line.nIndent;
    *pExtraSpace = *pExtraChar = 0;
    switch (alignment) {
    case 1:
        // Centres the text in the room right of the indent. With a width of 10000, text of 4000
        // and an indent of 1000 the start is 3500, which leaves 2500 on either side.
        return x0 + (avail - line.info.nWidth + indent) / 2;
    case 2:
        return x0 + avail - line.info.nWidth;
    case 3: {
        const int rest = line.nSlack - indent - floatPart;
        // Only the spaces of a wrapped line are widened: 900 left over and 3 spaces give 300 each.
        // A remainder of the division stays at the right end.
        if (line.bWrapped && rest > 0) *pExtraSpace = line.nSpaceCount < 1 ? 0 : rest / line.nSpaceCount;
        return x0 + indent;
    }
    case 4: {
        const int rest = line.nSlack - indent - floatPart;
        if (line.nSlack > 0 && rest > 0) {
            // The room is shared among the gaps between characters, one fewer than the characters:
            // 900 over 4 characters gives 300 per gap. A single character has no gap and gets
            // nothing.
            const int nb = line.nNonBreakCount;
            int e = nb < 1 ? rest : nb == 1 ? 0 : rest / (nb - 1);
            *pExtraChar = e < 0 ? 0 : e;
        }
        return x0 + indent;
    }
    default:
        return x0 + indent;
    }
}

int CEditSentence::Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) {
    // The walk picks children by their box number and rewrites their positions, so an earlier
    // split or move has to be settled before it.
    SettleMoves();
    try {
        if (!IsVisible()) return 0;
        const int boxIndex = pCtx->nBox;
        if (boxIndex < 0 || boxIndex >= GetBoxCount()) return 0;
        const int spacing = ClampLength(pCtx->nLineSpacing);
        // The box is placed before the test for an empty one, so a box without lines still gets
        // its rectangle.
        PlaceBox(pCtx, vertical);
        CEditBox* pBox = GetBox(boxIndex);
        const int boxWidth = pBox->m_Layout.nWidth;
        const int n = GetChildCount();
        if (n == 0 || pBox->GetLineCount() == 0) return 0;

        int x = pCtx->x, y = pCtx->y, yIn = 0;
        int floatWidth = 0, floatBottom = 0, floatSide = 0;
        int lineIdx = 0, indexInLine = 0, extraSpace = 0, extraChar = 0;
        bool newLine = true;
        EDIT_LINE_INFO* pLine = &pBox->Line(0);
        int alignment = 0;
        // Has to be called again whenever the line, the alignment or the room beside a frame
        // changes, since x and both extra widths follow from them.
        auto lineStart = [&]() {
            const int avail = yIn < floatBottom ? boxWidth - floatWidth : boxWidth;
            x = AlignLineStart(*pLine, alignment, pCtx->x, avail, boxWidth - avail, &extraSpace, &extraChar);
        };

        for (int i = 0; i < n; ++i) {
            CEditNode* c = GetEditChild(i);
            if (c->m_Layout.nBox < boxIndex) continue;
            // Box numbers do not fall from one child to the next, so the first child of a later
            // box ends the walk.
            if (c->m_Layout.nBox > boxIndex) break;
            if (newLine) {
                pLine = &pBox->Line(0);
                CEditNode* br = IsLineBreak(c) ? c : c->GetNextLineBreak();
                // The alignment is read from the line break that ends the text; without one the
                // walk stops here and places nothing further.
                if (!br) break;
                alignment = LineBreakAlignment(br);
                lineStart();
            }
            if (NodeTypeOf(c) == NodeCode::EditFloat) {
                // A frame opens the next line only where the measured line ended before it; one
                // that fitted stands in its line, and the line goes on after it from the pen.
                const bool opensLine = !newLine && indexInLine >= pLine->nCount;
                const bool inLine = !newLine && !opensLine;
                if (opensLine) {
                    lineStart();
                    y += pLine->info.nHeight;
                    yIn += pLine->info.nHeight;
                    if (lineIdx + 1 < pBox->GetLineCount()) pLine = &pBox->Line(++lineIdx);
                    indexInLine = 0;
                }
                newLine = false;
                const int side = GetFloatWrapSide(c);
                int fx = x;
                if (side == 1 || side == 2) {
                    floatWidth = c->m_Layout.nWidth;
                    floatSide = side;
                    // A left frame stands to the right of the hanging indent, a right frame flush
                    // with the box's right edge.
                    fx = side == 1 ? pCtx->x + m_MarginAttr.m_left : pCtx->x + boxWidth - floatWidth;
                    if (yIn + c->m_Layout.nHeight > floatBottom) floatBottom = yIn + c->m_Layout.nHeight;
                }
                EDIT_LAYOUT_CONTEXT fc = ZeroLayoutContext();
                fc.x = fx;
                fc.y = y;
                fc.nLineAscent = pLine->info.nAscent;
                fc.nLineAxis = pLine->info.nAxis;
                fc.nPage = pCtx->nPage;
                fc.nLineSpacing = spacing;
                fc.nLetterSpacing = pCtx->nLetterSpacing;
                c->Arrange(&fc, vertical);
                c->m_Layout.nPage = pCtx->nPage;
                // A frame that opened a line or the box may have narrowed it, so its start is
                // reckoned again. Within a line the pen has already moved past placed children and
                // must not be reset.
                if (!inLine) lineStart();
                continue;
            }
            // nCount leaves out frames, and so does indexInLine; the line changes exactly when its
            // counted children have been placed.
            if (indexInLine >= pLine->nCount) {
                y += pLine->info.nHeight;
                yIn += pLine->info.nHeight;
                if (lineIdx + 1 >= pBox->GetLineCount()) break;
                pLine = &pBox->Line(++lineIdx);
                indexInLine = 0;
                CEditNode* br = GetLineBreakFrom(c);
                if (!br) break;
                alignment = LineBreakAlignment(br);
                lineStart();
            }
            newLine = false;
            int cx = x;
            // The line start was reckoned within the narrowed width, so beside a left frame the
            // text must also be shifted past it. A right frame needs no shift.
            if (yIn < floatBottom && floatSide != 2) cx += floatWidth;
            const int cy = y + (spacing > 0 ? spacing : 0);
            EDIT_LAYOUT_CONTEXT cc = ZeroLayoutContext();
            cc.x = cx;
            cc.y = cy;
            cc.nPage = pCtx->nPage;
            cc.nLineAscent = pLine->info.nAscent;
            cc.nLineAxis = pLine->info.nAxis;
            cc.nLineSpacing = spacing;
            cc.nLetterSpacing = pCtx->nLetterSpacing;
            c->Arrange(&cc, vertical);
            c->m_Layout.nPage = pCtx->nPage;
            // The cell's corner records the place handed to the child. MoveChild starts from it
            // later, so it must be written for each child placed here.
            c->m_Layout.rcCell = RECT{cx, cy, cx + c->m_Layout.nWidth, cy + pLine->info.nHeight};
            if (indexInLine == 0)
                pLine->info.rcNode = RECT{cx, cy, cx + pLine->info.nWidth, cy + pLine->info.nHeight};
            if (NodeTypeOf(c) & NodeBits::QuestionNumber) m_MarginAttr.m_left = c->m_Layout.nWidth;
            x += c->m_Layout.nWidth;
            // No extra room is added in front of a line break, which matches the count of gaps in
            // AlignLineStart and keeps the break right behind the last character.
            if (i + 1 < n && !IsLineBreak(GetEditChild(i + 1))) {
                if (extraChar > 0)
                    x += extraChar;
                else if (extraSpace > 0 && pLine->bWrapped && IsSpaceChar(c))
                    x += extraSpace;
            }
            ++indexInLine;
        }
    } catch (...) {
    }
    return 0;
}

namespace {

// One child of a moved line, from the cell its last arrangement gave it, by the line's offset.
void MoveChild(CEditSentence* self, CEditNode* c, EDIT_LINE_INFO& info, int dx, int dy, int page,
               int vertical, int spacing, int letter) {
    const int cx = c->m_Layout.rcCell.left + dx, cy = c->m_Layout.rcCell.top + dy;
    // The exact type is compared because a derived class may arrange itself differently. Such
    // nodes, and those with children of their own, go through Arrange again.
    const std::type_info& type = typeid(*c);
    if (type == typeid(CEditChar) || type == typeid(CEditCR)) {
        // Its arrangement is a translation of the place it is given.
        EDIT_LAYOUT_INFO& L = c->m_Layout;
        L.rcRef.left += dx;
        L.rcRef.top += dy;
        L.rcNode = RECT{L.rcNode.left + dx, L.rcNode.top + dy, L.rcNode.right + dx, L.rcNode.bottom + dy};
    } else {
        EDIT_LAYOUT_CONTEXT cc = ZeroLayoutContext();
        cc.x = cx;
        cc.y = cy;
        cc.nPage = page;
        cc.nLineAscent = info.info.nAscent;
        cc.nLineAxis = info.info.nAxis;
        cc.nLineSpacing = spacing;
        cc.nLetterSpacing = letter;
        c->Arrange(&cc, vertical);
    }
    c->m_Layout.nPage = page;
    c->m_Layout.rcCell = RECT{cx, cy, cx + c->m_Layout.nWidth, cy + info.info.nHeight};
    if (c->m_Layout.nIndexInLine == 0)
        info.info.rcNode = RECT{cx, cy, cx + info.info.nWidth, cy + info.info.nHeight};
    if (NodeTypeOf(c) & NodeBits::QuestionNumber) self->m_MarginAttr.m_left = c->m_Layout.nWidth;
}

// The walk of a moved box over its children, as its last arrangement placed them: each line's
// children move by the offset lineOffset gives at the line's first child (the line's index and
// the height of the box's lines above it).
template <class LineOffset>
void MoveBoxChildren(CEditSentence* self, CEditBox* pBox, int boxIndex, int page, int vertical, int spacing,
                     int letter, LineOffset lineOffset) {
    const int n = self->GetChildCount();
    const int lines = pBox->GetLineCount();
    int line = -1, yIn = 0, dx = 0, dy = 0;
    for (int i = 0; i < n; ++i) {
        CEditNode* c = self->GetEditChild(i);
        if (c->m_Layout.nBox < boxIndex) continue;
        if (c->m_Layout.nBox > boxIndex) break;
        const int lineIdx = c->m_Layout.nLine;
        // Stops if a line number falls or lies outside the box, which also keeps the calls of Line
        // below within range.
        if (lineIdx < line || lineIdx >= lines) break;
        for (; line < lineIdx; ++line)
            if (line >= 0) yIn += pBox->Line(line).info.nHeight;
        // The offset is taken at the line's first child, before MoveChild overwrites the line's
        // rectangle from which it is reckoned. The line's other children then move by the same dx
        // and dy.
        if (c->m_Layout.nIndexInLine == 0) lineOffset(lineIdx, yIn, &dx, &dy);
        MoveChild(self, c, pBox->Line(lineIdx), dx, dy, page, vertical, spacing, letter);
    }
}

} // namespace

// Brings a box to a new place with its lines unchanged. It first tries to put the move off with
// DeferMove, then moves the children at once, and takes the full Arrange where the conditions for
// a plain shift do not hold.
int CEditSentence::ArrangeMoved(EDIT_LAYOUT_CONTEXT* pCtx, int vertical, bool bSplit) {
    const int n = GetChildCount();
    const int boxIndex = pCtx->nBox;
    // Where every line has its break, the arrangement reaches each child of the box; the other
    // paragraphs take the whole walk.
    if (!IsVisible() || boxIndex < 0 || boxIndex >= GetBoxCount() || n == 0 ||
        !IsLineBreak(GetEditChild(n - 1)))
        return Arrange(pCtx, vertical);
    // The first line of the box in the paragraph's order, for the boxes the lines came from.
    int firstLine = 0;
    for (int b = 0; b < boxIndex; ++b) firstLine += GetBox(b)->GetLineCount();
    CEditBox* pBox = GetBox(boxIndex);
    const int lines = pBox->GetLineCount();
    if (bSplit && (size_t)(firstLine + lines) > m_SplitLineX.size()) return Arrange(pCtx, vertical);
    if (DeferMove(pCtx, vertical, bSplit, firstLine)) return 0;
    // DeferMove refused, so what is owed under the earlier settings is paid first; the walk below
    // needs current cells and box numbers to start from.
    SettleMoves();
    try {
        // Read before PlaceBox, which overwrites the box's rectangle with the new place.
        const int wasX = pBox->m_Layout.rcNode.left;
        PlaceBox(pCtx, vertical);
        if (lines == 0) return 0;
        const int spacing = ClampLength(pCtx->nLineSpacing);
        // Each line moves by the offset between where its first child stood and where the walk
        // would now start it: below the box's earlier lines, from the box's left edge.
        MoveBoxChildren(this, pBox, boxIndex, pCtx->nPage, vertical, spacing, pCtx->nLetterSpacing,
                        [&](int lineIdx, int yIn, int* dx, int* dy) {
                            *dx = pCtx->x - (bSplit ? m_SplitLineX[(size_t)(firstLine + lineIdx)] : wasX);
                            *dy = pCtx->y + yIn + (spacing > 0 ? spacing : 0) -
                                  pBox->Line(lineIdx).info.rcNode.top;
                        });
    } catch (...) {
    }
    return 0;
}

void CEditSentence::PlaceBox(const EDIT_LAYOUT_CONTEXT* pCtx, int vertical) {
    // The label and the paragraph's own rectangle belong to the first box; later boxes leave them
    // alone. The label stands 1000 units left of the text. The caller must have checked that the
    // box exists.
    if (pCtx->nBox == 0) {
        EDIT_LAYOUT_CONTEXT lc = ZeroLayoutContext();
        lc.x = pCtx->x - 1000;
        lc.y = pCtx->y;
        lc.nLineAscent = m_Label.m_Layout.nAscent;
        m_Label.Arrange(&lc, vertical);
        m_Layout.rcNode = RECT{pCtx->x, pCtx->y, pCtx->x + m_Layout.nWidth, pCtx->y + m_Layout.nHeight};
        m_Layout.rcCell = m_Layout.rcNode;
    }
    CEditBox* pBox = GetBox(pCtx->nBox);
    pBox->m_Layout.rcNode =
        RECT{pCtx->x, pCtx->y, pCtx->x + pBox->m_Layout.nWidth, pCtx->y + pBox->m_Layout.nHeight};
    pBox->m_Layout.rcCell = pBox->m_Layout.rcNode;
}

int CEditSentence::CountLines() {
    int lines = 0;
    for (int b = 0; b < GetBoxCount(); ++b) lines += GetBox(b)->GetLineCount();
    return lines;
}

// The box moves at once; its lines and children owe the move from where they were placed to
// where the box now stands, reckoned when they are read.
bool CEditSentence::DeferMove(const EDIT_LAYOUT_CONTEXT* pCtx, int vertical, bool bSplit, int firstLine) {
    const int boxIndex = pCtx->nBox;
    CEditBox* pBox = GetBox(boxIndex);
    const int lines = pBox->GetLineCount();
    if (lines == 0) return false;
    const int spacing = ClampLength(pCtx->nLineSpacing);
    // The direction, spacing and letter spacing are stored once for the whole paragraph. A move
    // that differs in any of them cannot join the debt, and the refusal makes ArrangeMoved settle
    // it.
    if (m_Owed.moves &&
        (m_Owed.vertical != vertical || m_Owed.spacing != spacing || m_Owed.letter != pCtx->nLetterSpacing))
        return false;
    const size_t total = (size_t)CountLines();
    // The record has one entry per line of the paragraph, not of the box, so that the moves of
    // several boxes add up in one list.
    if (!m_Owed.any) m_Owed.lines.assign(total, LineMove());
    if (m_Owed.lines.size() != total || (size_t)(firstLine + lines) > total) return false;
    // A line not owing yet was placed from the box's (or, split again, its old box's) left edge.
    const int wasX = pBox->m_Layout.rcNode.left;
    for (int l = 0; l < lines; ++l) {
        LineMove& m = m_Owed.lines[(size_t)(firstLine + l)];
        // Split away and placed again, it still owes the move from where it was placed.
        if (!m.on) m.fromX = bSplit ? m_SplitLineX[(size_t)(firstLine + l)] : wasX;
        // A line that already owes keeps its first fromX. Moved from 1000 to 1500 and on to 2000
        // before anyone reads it, it is shifted once, by 1000.
        m.on = true;
        // The line has a placed box again, so its offset is reckoned from that box and no longer
        // from the value saved at the split.
        m.frozen = false;
    }
    PlaceBox(pCtx, vertical);
    m_Owed.any = m_Owed.moves = true;
    m_Owed.vertical = vertical;
    m_Owed.spacing = spacing;
    m_Owed.letter = pCtx->nLetterSpacing;
    return true;
}

void CEditSentence::SettleMoves() {
    if (!m_Owed.any) return;
    Owed owed;
    // The debt is taken out of the member first, so a call that comes back here while children are
    // being moved finds nothing owed and returns.
    std::swap(owed, m_Owed);
    try {
        // Each line in the paragraph's order: its box and place in the box now, and what its
        // children owe, as the walk of a moved box would give it.
        std::vector<std::pair<int, int>> at;
        std::vector<int> nowFirst;
        std::vector<POINT> offsets;
        std::vector<int> pages;
        const int lead = owed.spacing > 0 ? owed.spacing : 0;
        for (int b = 0; b < GetBoxCount(); ++b) {
            CEditBox* pBox = GetBox(b);
            nowFirst.push_back((int)at.size());
            for (int l = 0, yIn = 0; l < pBox->GetLineCount(); yIn += pBox->Line(l).info.nHeight, ++l) {
                const size_t g = at.size();
                at.emplace_back(b, l);
                const LineMove m = g < owed.lines.size() ? owed.lines[g] : LineMove();
                if (m.frozen) {
                    offsets.push_back(m.offset);
                    pages.push_back(m.page);
                } else {
                    // All offsets are collected before any child moves, because MoveChild rewrites
                    // the line rectangles that OwedOffset reads.
                    offsets.push_back(OwedOffset(pBox, l, yIn, lead, m.fromX));
                    pages.push_back(pBox->m_Layout.nPage);
                }
            }
        }
        const bool renumber = !owed.stampFirst.empty();
        // After a split the children still carry the numbers of the old boxes, so their line is
        // looked up through the old first lines; otherwise through the present ones.
        const std::vector<int>& first = renumber ? owed.stampFirst : nowFirst;
        const size_t lines = at.size() < owed.lines.size() ? at.size() : owed.lines.size();
        int last = -1;
        for (int i = 0, n = GetChildCount(); i < n; ++i) {
            CEditNode* c = GetEditChild(i);
            const int box = c->m_Layout.nBox;
            if (box < 0 || (size_t)box >= first.size()) break;
            const int g = first[(size_t)box] + c->m_Layout.nLine;
            // The line order must not fall and must stay within the records; where the numbers do
            // not fit, the walk stops rather than index beyond them.
            if (g < last || g < 0 || (size_t)g >= lines) break;
            last = g;
            const std::pair<int, int> now = at[(size_t)g];
            if (renumber) {
                c->m_Layout.nBox = now.first;
                c->m_Layout.nLine = now.second;
            }
            // Comes after the renumbering, since a line that did not move may still have changed
            // its box.
            if (!owed.lines[(size_t)g].on) continue;
            MoveChild(this, c, GetBox(now.first)->Line(now.second), offsets[(size_t)g].x,
                      offsets[(size_t)g].y, pages[(size_t)g], owed.vertical, owed.spacing, owed.letter);
        }
    } catch (...) {
    }
}

void CEditSentence::Serialize(CArchive& ar) {
    // Stored positions and line numbers must be the settled ones. When loading, there is nothing
    // to bring up to date for the archive.
    if (ar.IsStoring()) SettleMoves();
    CEditContainer::Serialize(ar);
}

void CEditSentence::Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    SettleMoves();
    try {
        if (!IsVisible() || !pDC) return;
        HDC hdc = pDC->m_hDC;
        SetBkMode(hdc, TRANSPARENT);
        SetTextAlign(hdc, TA_BASELINE);
        const bool printing = pDC->IsPrinting() != 0;
        // The label and its frame are for the screen, and only for paragraphs whose small index is
        // below 1.
        if (!printing && m_nSmallIndex < 1) {
            const COLORREF color = LabelColor(m_nPartKind);
            RECT rc = m_Label.m_Layout.rcNode;
            pMapper->DocToDeviceRect(&rc);
            HGDIOBJ old = SelectObject(hdc, EditCachedPen(PS_SOLID, color));
            Rectangle(hdc, rc.left - 1, rc.top - 1, rc.right, rc.bottom);
            // The former pen is selected again because the coloured one comes from the shared
            // cache and should not stay in the device context.
            SelectObject(hdc, old);
            m_Label.m_ColorAttr.m_color = color;
            EDIT_LAYOUT_CONTEXT lc = ZeroLayoutContext();
            m_Label.Draw(pDC, pMapper, &lc);
        }
        CEditContainer::Draw(pDC, pMapper, pCtx);
        if (!printing) {
            HGDIOBJ oldPen = SelectObject(hdc, EditCachedPen(PS_SOLID, 0xC0C0C0));
            // The outlines are drawn after the content, so they need the null brush; a filled
            // rectangle would cover the text.
            HGDIOBJ oldBrush = SelectObject(hdc, GetStockObject(NULL_BRUSH));
            for (int b = 0; b < GetBoxCount(); ++b) {
                RECT rc = GetBox(b)->m_Layout.rcNode;
                pMapper->DocToDeviceRect(&rc);
                // GDI leaves out the right and bottom edge of a rectangle, hence the added pixel.
                Rectangle(hdc, rc.left, rc.top, rc.right + 1, rc.bottom + 1);
            }
            SelectObject(hdc, oldBrush);
            SelectObject(hdc, oldPen);
        }
    } catch (...) {
    }
}

CEditNode* CEditSentence::HitTest(int x, int y, int* pAfter) {
    SettleMoves();
    try {
        if (!IsVisible()) return nullptr;
        CEditNode* hit = CEditContainer::HitTest(x, y, pAfter);
        if (hit) {
            // A hit inside an EditKan node is reported as that node, the innermost one on the way
            // up to the paragraph, and not as the part within it.
            for (CEditNode* p = hit; p && p != this; p = p->GetEditParent())
                if (NodeTypeOf(p) == NodeCode::EditKan) return p;
            return hit;
        }
        // No child was hit, so a point beside a line's text is given to the line's first or last
        // child, with pAfter telling the side. A point between the two ends leaves the result
        // null.
        CEditNode* result = nullptr;
        const int n = GetChildCount();
        for (int b = 0; b < GetBoxCount(); ++b) {
            CEditBox* pBox = GetBox(b);
            const RECT& br = pBox->m_Layout.rcNode;
            if (x < br.left || x > br.right) continue;
            for (int l = 0; l < pBox->GetLineCount(); ++l) {
                EDIT_LINE_INFO& line = pBox->Line(l);
                if (y < line.info.rcNode.top || y > line.info.rcNode.bottom) continue;
                if (line.nFirst < 0 || line.nFirst >= n) continue;
                CEditNode* first = GetEditChild(line.nFirst);
                const int lastIdx = line.nFirst + line.nCount - 1;
                if (x <= first->m_Layout.rcNode.left) {
                    if (pAfter) *pAfter = 0;
                    result = first;
                    break;
                }
                if (lastIdx >= 0 && lastIdx < n && GetEditChild(lastIdx)->m_Layout.rcNode.right <= x) {
                    if (pAfter) *pAfter = 1;
                    result = GetEditChild(lastIdx);
                    break;
                }
            }
        }
        return result;
    } catch (...) {
        return nullptr;
    }
}

namespace {

// The node of the line that spans refX, else the line's last node, else the fallback.
CEditNode* LineNodeAt(CEditNode* pSelf, const EDIT_LINE_INFO& line, int refX, CEditNode* pFallback) {
    // The node's right edge is exclusive, so a shared edge belongs to the node on the right. A
    // negative nFirst ends the loop at once and yields the fallback.
    CEditNode* last = nullptr;
    for (int i = line.nFirst; i >= 0 && i < line.nFirst + line.nCount && i < pSelf->GetChildCount(); ++i) {
        CEditNode* c = pSelf->GetEditChild(i);
        if (c->m_Layout.rcNode.left <= refX && refX < c->m_Layout.rcNode.right) return c;
        last = c;
    }
    return last ? last : pFallback;
}

} // namespace

CEditNode* CEditSentence::GetPrevLineNodeInBox(CEditNode* pNode, CEditCaret* pCaret) {
    SettleMoves();
    try {
        if (!pNode || GetBoxCount() == 0 || pNode->m_Layout.nLine <= 0) return pNode;
        // Without a node side the reference is -1; if no node of the target line spans that
        // position, LineNodeAt answers with the line's last node.
        const int refX = pCaret && pCaret->m_nNodeSide ? pNode->m_Layout.rcNode.left : -1;
        CEditBox* pBox = GetBox(0);
        const int l = pNode->m_Layout.nLine - 1;
        if (l >= pBox->GetLineCount()) return pNode;
        return LineNodeAt(this, pBox->Line(l), refX, pNode);
    } catch (...) {
        return pNode;
    }
}

CEditNode* CEditSentence::GetNextLineNodeInBox(CEditNode* pNode, CEditCaret* pCaret) {
    SettleMoves();
    try {
        if (!pNode || GetBoxCount() == 0) return pNode;
        CEditBox* pBox = GetBox(0);
        const int l = pNode->m_Layout.nLine + 1;
        // The lines come from box 0 alone, so the caret's step down ends at that box's last line
        // and the node is returned unchanged.
        if (l >= pBox->GetLineCount()) return pNode;
        const int refX = pCaret && pCaret->m_nNodeSide ? pNode->m_Layout.rcNode.left : -1;
        return LineNodeAt(this, pBox->Line(l), refX, pNode);
    } catch (...) {
        return pNode;
    }
}
