/*
 * Lays out and draws a double-height summation sign, either as a single character node or as the
 * sign of four containers that differ in where their limits stand. The containers embed a
 * CSigmaSign, which is a member and not a child, so they must measure, place, draw and store it
 * themselves. Layout measures the rows and the sign and combines the two; Arrange finds the line's
 * axis, sets the sign's middle on it and places the limits around it; Draw uses the resulting
 * rectangles. Widths, cuts and stretch flags are carried from Layout to the later steps in
 * members.
 */
#include "model/formula/EditSigma.h"

#include "model/edit/NodeText.h"
#include "model/edit/EditDrawRes.h"
#include "model/draw/Mapper.h"
#include "model/formula/EditUnderover.h"
#include "platform/win/CodePage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

IMPLEMENT_SERIAL(CEditSigma, CEditMathChar, 1)
IMPLEMENT_SERIAL(CEditSigmaSub, CEditMathContainer, 1)
IMPLEMENT_SERIAL(CEditSigmaSubsup, CEditMathContainer, 1)
IMPLEMENT_SERIAL(CEditSigmaUnder, CEditMathContainer, 1)
IMPLEMENT_SERIAL(CEditSigmaUnderover, CEditMathContainer, 1)

static const WCHAR kSigma = 0x03A3;

// ---------------------------------------------------------------- shared helpers

void CopyFaceItems(LOGFONTA* pTo, const LOGFONTA& from) {
    // Height, width, weight, slant and rotation of the target stay, so a caller can change the
    // face without losing the size.
    pTo->lfCharSet = from.lfCharSet;
    pTo->lfOutPrecision = from.lfOutPrecision;
    pTo->lfClipPrecision = from.lfClipPrecision;
    pTo->lfQuality = from.lfQuality;
    pTo->lfPitchAndFamily = from.lfPitchAndFamily;
    std::memcpy(pTo->lfFaceName, from.lfFaceName, LF_FACESIZE);
}

LOGFONTA FontWithFace(const LOGFONTA& base, const char16_t* face) {
    LOGFONTA lf = base;
    char name[LF_FACESIZE] = {};
    // The array is zeroed and one byte is held back, so the name ends in a zero.
    WideCharToMultiByte(CP_932, 0, face, -1, name, LF_FACESIZE - 1, nullptr, nullptr);
    EditApplyFontFace(&lf, name);
    // A face missing from the font list still goes by its name.
    if (std::strncmp(lf.lfFaceName, name, LF_FACESIZE) != 0) {
        std::memcpy(lf.lfFaceName, name, LF_FACESIZE);
        // A first byte of 0x80 or above means that the name is not plain ASCII; 128 is the
        // Shift-JIS character set, which matches the code page used above.
        if ((unsigned char)name[0] >= 0x80) lf.lfCharSet = 128;
    }
    return lf;
}

BOOL IsMetafileDC(CDC* pDC) {
    // GDI tells a recording context by its object type, for old and enhanced metafiles alike.
    const DWORD t = GetObjectType(pDC->GetSafeHdc());
    return t == OBJ_METADC || t == OBJ_ENHMETADC || t == OBJ_METAFILE || t == OBJ_ENHMETAFILE;
}

void DrawSignText(CDC* pDC, CEditMapper* pMapper, CEditNode* pOwner, CEditMathChar* pSign,
                  const LOGFONTA& displayFont, COLORREF color, POINT origin, POINT metaOrigin) {
    pDC->SetBkMode(TRANSPARENT);
    // Inside an inline answer red replaces the colour passed in. The search starts at pOwner,
    // because an embedded sign is not in the tree itself.
    if (pOwner->FindAncestorByMask(NodeBits::InlineAnswer, TRUE)) color = RGB(0xFF, 0, 0);
    pDC->SetTextColor(color);
    const CStringW& text = pSign->GetText();
    if (text.IsEmpty()) return;
    CFont font;
    if (!font.CreateFontIndirect(&displayFont)) return;
    CFont* pOld = pDC->SelectObject(&font);
    // The figure editor places the sign alike on every device.
    const BOOL meta = !QM_MODEL_FIGURE && IsMetafileDC(pDC);
    POINT p = meta ? metaOrigin : origin;
    pMapper->DocToDevice(&p);
    // In a metafile the point is the sign's top right corner and the text is aligned to it, so the
    // right edge holds even if the font comes out with another width. Elsewhere the point is the
    // top left corner.
    UINT oldAlign = pDC->SetTextAlign(meta ? (TA_TOP | TA_RIGHT) : (TA_TOP | TA_LEFT));
    if (meta) {
        // Metafile coordinates are held at zero or above, after the conversion to device units.
        p.x = std::max<LONG>(p.x, 0);
        p.y = std::max<LONG>(p.y, 0);
    }
    NodeTextOut(pDC->m_hDC, p.x, p.y, text);
    if (meta) pDC->SetTextAlign(oldAlign);
    // The font must be deselected before the local CFont is destroyed.
    pDC->SelectObject(pOld);
}

void SerializeSignFont(CArchive& ar, LOGFONTA* pFont) {
    // The font is stored as the raw structure, so the size and field order of LOGFONTA are part of
    // the archive format.
    if (ar.IsStoring())
        WriteRawBlock(ar, pFont, sizeof(LOGFONTA));
    else
        ReadRawBlock(ar, pFont, sizeof(LOGFONTA));
}

static void SerializeInt(CArchive& ar, int* p) {
    int* const f[] = {p};
    SerializeInts(ar, f, 1);
}

// ---------------------------------------------------------------- CEditSigma

CEditSigma::CEditSigma() : CEditMathChar(NodeCode::EditSigma, kSigma) {
    // The face is kept apart from the node's own font, so Layout can put it back after the node's
    // font has changed.
    m_SignFont = FontWithFace(m_Layout.lf, u"ＭＳ Ｐ明朝");
}
CEditSigma::~CEditSigma() {}

void CEditSigma::Serialize(CArchive& ar) {
    SerializeSignFont(ar, &m_SignFont);
    SerializeInt(ar, &m_nWidthCut);
    CEditMathChar::Serialize(ar);
}

void CEditSigma::Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    try {
        if (!m_Layout.bRelayout) return;
        // The sign stays upright in the Mincho face for good.
        CopyFaceItems(&m_Layout.lf, m_SignFont);
        m_Layout.lf.lfItalic = 0;
        const LONG height = m_Layout.lf.lfHeight;
        // The height is doubled for measuring and then put back. Left doubled, it would grow again
        // on the next pass.
        m_Layout.lf.lfHeight = height * 2;
        CEditMathChar::Layout(pDC, pMapper, pCtx);
        m_Layout.lf.lfHeight = height;
        m_Layout.nAscent = 0;
        m_Layout.nAxis = m_Layout.nHeight / 2;
        // About a third of the width beyond the average character is cut. A width of 700 with an
        // average of 100 gives 2 * 300 / 3 = 200, leaving 500. Draw starts the text 200 further
        // left, so the cut falls on the left side and the right edge meets the node's.
        m_nWidthCut = (2 * ((m_Layout.nWidth - m_Layout.tm.tmAveCharWidth) / 2)) / 3;
        m_Layout.nWidth -= m_nWidthCut;
    } catch (...) {
    }
    m_Layout.bRelayout = 0;
}

int CEditSigma::ArrangeSign(CEditNode* pNode, EDIT_LAYOUT_CONTEXT* pCtx) {
    EDIT_LAYOUT_INFO& l = pNode->m_Layout;
    // Puts the node's axis on the line's: with y at 1000, a line axis of 300 and a node axis of
    // 250, the top is 1050.
    const int left = pCtx->x, top = pCtx->y + pCtx->nLineAxis - l.nAxis;
    l.rcNode = {left, top, left + l.nWidth, top + l.nHeight};
    return top;
}

int CEditSigma::Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int) {
    try {
        return ArrangeSign(this, pCtx);
    } catch (...) {
        return 0;
    }
}

void CEditSigma::Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT*) {
    try {
        LOGFONTA lf;
        // The stored height is the single one, as Layout put it back; the 2 goes with the doubling
        // used there.
        PrepareMathDisplayFont(&lf, pMapper, 2);
        const RECT& r = m_Layout.rcNode;
        DrawSignText(pDC, pMapper, this, this, lf, m_ColorAttr.m_color, POINT{r.left - m_nWidthCut, r.top},
                     POINT{r.right, r.top});
    } catch (...) {
    }
}

// ---------------------------------------------------------------- CSigmaSign

CSigmaSign::CSigmaSign(CEditMathContainer* pOwner) : m_pOwner(pOwner) {
    m_Sign.SetCharCode(kSigma);
    m_Sign.m_nContentKind = 2;
    m_SignFont = FontWithFace(pOwner->m_Layout.lf, u"ＭＳ Ｐ明朝");
}

void CSigmaSign::Measure(CDC* pDC, CEditMapper* pMapper) {
    LOGFONTA& lf = m_Sign.m_Layout.lf;
    CopyFaceItems(&lf, m_SignFont);
    lf.lfItalic = 0;
    // The height is taken from the owner on each call and not from the sign, so repeated calls do
    // not multiply it.
    lf.lfHeight = m_pOwner->m_Layout.lf.lfHeight * 2;
    CEditMathContainer::LayoutMember(&m_Sign, pDC, pMapper);
    const TEXTMETRICA& tm = m_Sign.m_Layout.tm;
    // The box is trimmed to the sign by taking off the leadings and the descent. With height 1000,
    // ascent 860, descent 140, internal leading 200 and no external leading, L is 340, sh 660, sa
    // 690 and sc 330.
    const int L = tm.tmExternalLeading + tm.tmInternalLeading + tm.tmDescent;
    sh = tm.tmHeight - L;
    sa = tm.tmAscent - L / 2;
    sc = sh / 2;
    sw = m_Sign.m_Layout.nWidth - tm.tmAveCharWidth;
    // The same cut as in CEditSigma, but sw keeps its full value here; the layouts with limits
    // above or below add the cut to their own width.
    m_nWidthCut = (2 * (sw / 2)) / 3;
}

void CSigmaSign::Place(int x, int boxTop, int vertical) {
    EDIT_LAYOUT_CONTEXT ctx = ZeroLayoutContext();
    ctx.x = x;
    ctx.y = boxTop;
    // With these values the sign's axis falls sc below boxTop, in the middle of the trimmed box.
    ctx.nLineAscent = sa;
    ctx.nLineAxis = sc;
    m_Sign.Arrange(&ctx, vertical);
    // The cell is the trimmed box, set after Arrange, while rcNode from Arrange remains the
    // rectangle that Draw starts from.
    m_Sign.m_Layout.rcCell = {x, boxTop, x + sw, boxTop + sh};
    m_Sign.m_Layout.nLine = 0;
    m_Sign.m_Layout.nIndexInLine = 0;
}

void CSigmaSign::Draw(CDC* pDC, CEditMapper* pMapper) {
    // Measure left the doubled height in this font, so no further factor is needed.
    LOGFONTA lf = m_Sign.m_Layout.lf;
    // Angles are in tenths of a degree: 2700 turns the text by 270 degrees counterclockwise, so it
    // runs downwards.
    if (pMapper->m_bVertical) lf.lfEscapement = lf.lfOrientation = 2700;
    {
        // Height travels in cx and width in cy, and they are read back in the same order, so the
        // conversion must not exchange them.
        SIZE s = {lf.lfHeight, lf.lfWidth};
        pMapper->DocToDeviceSizeNoSwap(&s);
        lf.lfHeight = s.cx;
        lf.lfWidth = s.cy;
    }
    const RECT& r = m_Sign.m_Layout.rcNode;
    DrawSignText(pDC, pMapper, m_pOwner, &m_Sign, lf, m_Sign.m_ColorAttr.m_color,
                 POINT{r.left - m_nWidthCut, r.top}, POINT{r.right + m_nWidthCut, r.top});
}

void CSigmaSign::Serialize(CArchive& ar, BOOL withContentWidth) {
    // Storing and loading must pass the same withContentWidth: Sub and Subsup pass FALSE, Under
    // and Underover TRUE. A mismatch would shift the data that follows.
    SerializeSignFont(ar, &m_SignFont);
    SerializeInt(ar, &m_nWidthCut);
    if (withContentWidth) SerializeInt(ar, &m_nContentWidth);
    m_Sign.Serialize(ar);
}

// ---------------------------------------------------------------- the layouts

namespace {

void SigmaAppend(CEditMathContainer* p, int rows) {
    // The array holds two heights, so rows may be 1 or 2. A font height of -420 gives script rows
    // of -420 * 60 / 105 = -240.
    const LONG h[2] = {p->ScriptHeight(), p->ScriptHeight()};
    p->AppendRows(h, rows);
}

void SigmaApply(CEditMathContainer* p, CEditUndoList* pUndo) {
    const LONG h = p->ScriptHeight();
    p->ApplyRowHeights(&h, 1, pUndo);
}

// A limit of one stretch character takes the sign's width; arrows and bars a quarter
// of the row's height.
int StretchLimit(CEditNode* pChar, EDIT_LINE_INFO* pRow, BOOL allowPair, int width) {
    const int flag = StretchScriptRow(pChar, pRow, allowPair, width);
    // The row's height is read after StretchScriptRow has run. The flag is handed back because
    // Draw needs it to draw the limit.
    if (flag && IsQuarterStretch(FirstCharOf(pChar))) pChar->m_Layout.nHeight = pRow->info.nHeight;
    return flag;
}

void SetAxisMeasures(EDIT_LAYOUT_INFO& l, int w, int h, int axis) {
    l.nWidth = w;
    l.nHeight = h;
    // These layouts are placed by their axis, so the ascent stays zero.
    l.nAscent = 0;
    l.nAxis = axis;
}

} // namespace

#define QM_SIGMA_COMMON(class_name, code)                                                                    \
    class_name::class_name() : CEditMathContainer(NodeCode::code), m_Sign(this) {}                           \
    class_name::~class_name() {}                                                                             \
    void class_name::ApplyFontSize(CEditUndoList* pUndo) {                                                   \
        SigmaApply(this, pUndo);                                                                             \
    }

// The base part of the container is already built when m_Sign receives this, so CSigmaSign can
// read the owner's font in its constructor.
QM_SIGMA_COMMON(CEditSigmaSub, EditSigmaSub)
QM_SIGMA_COMMON(CEditSigmaSubsup, EditSigmaSubsup)
QM_SIGMA_COMMON(CEditSigmaUnder, EditSigmaUnder)
QM_SIGMA_COMMON(CEditSigmaUnderover, EditSigmaUnderover)

void CEditSigmaSub::AppendEmptyArgs() {
    SigmaAppend(this, 1);
}
void CEditSigmaSubsup::AppendEmptyArgs() {
    SigmaAppend(this, 2);
}
void CEditSigmaUnder::AppendEmptyArgs() {
    SigmaAppend(this, 1);
}
void CEditSigmaUnderover::AppendEmptyArgs() {
    SigmaAppend(this, 2);
}

void CEditSigmaSub::Serialize(CArchive& ar) {
    m_Sign.Serialize(ar, FALSE);
    CEditMathContainer::Serialize(ar);
}

void CEditSigmaSubsup::Serialize(CArchive& ar) {
    m_Sign.Serialize(ar, FALSE);
    CEditMathContainer::Serialize(ar);
}

void CEditSigmaUnder::Serialize(CArchive& ar) {
    // The stretch flags come before the sign and the rows; this order is the archive format.
    SerializeInt(ar, &m_bStretched);
    m_Sign.Serialize(ar, TRUE);
    CEditMathContainer::Serialize(ar);
}

void CEditSigmaUnderover::Serialize(CArchive& ar) {
    SerializeInt(ar, &m_bOverStretched);
    SerializeInt(ar, &m_bUnderStretched);
    m_Sign.Serialize(ar, TRUE);
    CEditMathContainer::Serialize(ar);
}

// ---- CEditSigmaSub

void CEditSigmaSub::Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    CEditMathContainer::Layout(pDC, pMapper, pCtx);
    try {
        m_Sign.Measure(pDC, pMapper);
        if (RowCount() < 1) return;
        const EDIT_LINE_INFO& r0 = *Row(0);
        // The limit's baseline lies on the bottom of the sign, so only its depth adds height. A
        // sign of 600 by 660 with a row 250 wide and 60 deep gives 850 by 720, with the axis still
        // at 330.
        SetAxisMeasures(m_Layout, m_Sign.sw + r0.info.nWidth, m_Sign.sh + r0.nDepthBelowBase, m_Sign.sc);
    } catch (...) {
    }
}

int CEditSigmaSub::Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) {
    try {
        if (RowCount() < 1) return 0;
        const int x = pCtx->x;
        int yA = 0;
        PlaceBox(m_Layout, pCtx, TRUE, &yA);
        // yA is the line's axis on the page; going up by sc gives the top of the sign.
        const int box = yA - m_Sign.sc;
        m_Sign.Place(x, box, vertical);
        const POINT o[1] = {{x + m_Sign.sw, box + m_Sign.sh - Row(0)->info.nAscent}};
        WalkRows(o, 1, vertical);
    } catch (...) {
    }
    return 0;
}

void CEditSigmaSub::Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    try {
        CEditMathContainer::Draw(pDC, pMapper, pCtx);
        m_Sign.Draw(pDC, pMapper);
        DrawEmptyRowMarkers(pDC, pMapper);
    } catch (...) {
    }
}

// ---- CEditSigmaSubsup

void CEditSigmaSubsup::Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    CEditMathContainer::Layout(pDC, pMapper, pCtx);
    try {
        m_Sign.Measure(pDC, pMapper);
        if (RowCount() < 2) return;
        const EDIT_LINE_INFO &r0 = *Row(0), &r1 = *Row(1);
        // The upper limit rises above the sign by half its axis, and this moves the node's axis
        // down by as much. With sh 660, sc 330, an upper axis of 120 and a lower depth of 60, the
        // height is 780 and the axis 390.
        SetAxisMeasures(m_Layout, m_Sign.sw + std::max(r0.info.nWidth, r1.info.nWidth),
                        m_Sign.sh + r1.nDepthBelowBase + r0.info.nAxis / 2, m_Sign.sc + r0.info.nAxis / 2);
    } catch (...) {
    }
}

int CEditSigmaSubsup::Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) {
    try {
        if (RowCount() < 2) return 0;
        const int x = pCtx->x;
        int yA = 0;
        const int top = PlaceBox(m_Layout, pCtx, TRUE, &yA);
        const int box = yA - m_Sign.sc;
        m_Sign.Place(x, box, vertical);
        // The upper row starts at the node's top, half its axis above the sign; the lower row has
        // its baseline on the sign's bottom.
        const POINT o[2] = {{x + m_Sign.sw, top}, {x + m_Sign.sw, box + m_Sign.sh - Row(1)->info.nAscent}};
        WalkRows(o, 2, vertical);
    } catch (...) {
    }
    return 0;
}

void CEditSigmaSubsup::Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    try {
        CEditMathContainer::Draw(pDC, pMapper, pCtx);
        m_Sign.Draw(pDC, pMapper);
        DrawEmptyRowMarkers(pDC, pMapper);
    } catch (...) {
    }
}

// ---- CEditSigmaUnder

void CEditSigmaUnder::Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    CEditMathContainer::Layout(pDC, pMapper, pCtx);
    try {
        m_Sign.Measure(pDC, pMapper);
        if (RowCount() < 1) return;
        // Measures of the sign alone, which stand if the stretching below throws.
        SetAxisMeasures(m_Layout, m_Sign.sw, m_Sign.sh, m_Sign.sc);
        m_bStretched = StretchLimit(GetFirstLeafStop(), Row(0), FALSE, m_Sign.sw);
        const EDIT_LAYOUT_INFO& r0 = Row(0)->info;
        // The row's width is read after the stretching, which may have changed it. With sw 600 and
        // a row of 750, the content is 750 wide, and a cut of 200 makes the node 950.
        m_Sign.m_nContentWidth = std::max(m_Sign.sw, (int)r0.nWidth);
        SetAxisMeasures(m_Layout, m_Sign.m_nContentWidth + m_Sign.m_nWidthCut, m_Sign.sh + r0.nHeight,
                        m_Sign.sc);
    } catch (...) {
    }
}

int CEditSigmaUnder::Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) {
    try {
        if (RowCount() < 1) return 0;
        const int x = pCtx->x, W = m_Sign.m_nContentWidth;
        int yA = 0;
        PlaceBox(m_Layout, pCtx, TRUE, &yA);
        const int box = yA - m_Sign.sc;
        // Sign and limit are centred on each other within the content width: in 750, a sign of 600
        // starts 75 to the right. The cut added by Layout stays outside this centring.
        m_Sign.Place(x + (W - m_Sign.sw) / 2, box, vertical);
        const POINT o[1] = {{x + (W - Row(0)->info.nWidth) / 2, box + m_Sign.sh}};
        WalkRows(o, 1, vertical);
    } catch (...) {
    }
    return 0;
}

void CEditSigmaUnder::Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT*) {
    try {
        m_Sign.Draw(pDC, pMapper);
        // The rows are drawn here instead of by the base Draw, with the flag that Layout set.
        DrawRowsStretched(this, pDC, pMapper, m_bStretched, nullptr, 0);
    } catch (...) {
    }
}

// ---- CEditSigmaUnderover

void CEditSigmaUnderover::Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    CEditMathContainer::Layout(pDC, pMapper, pCtx);
    try {
        m_Sign.Measure(pDC, pMapper);
        if (RowCount() < 2) return;
        SetAxisMeasures(m_Layout, m_Sign.sw, m_Sign.sh, m_Sign.sc);
        m_bOverStretched = StretchLimit(GetFirstLeafStop(), Row(0), TRUE, m_Sign.sw);
        // Cleared before the return below, so a flag of an earlier pass does not survive when
        // there is no line break. In that case the node keeps the measures of the sign alone.
        m_bUnderStretched = 0;
        CEditNode* pBreak = GetFirstLineBreak();
        if (!pBreak) return;
        // The lower limit begins right after the break that closes the upper one.
        m_bUnderStretched =
            StretchLimit(static_cast<CEditNode*>(pBreak->GetNextSibling()), Row(1), TRUE, m_Sign.sw);
        const EDIT_LAYOUT_INFO &r0 = Row(0)->info, &r1 = Row(1)->info;
        const int W = std::max({(int)r0.nWidth, (int)r1.nWidth, m_Sign.sw});
        m_Sign.m_nContentWidth = W;
        // The upper limit pushes the axis down by its full height. Limits 240 and 300 high around
        // a sign of 660 with sc 330 give a height of 1200 and an axis of 570.
        SetAxisMeasures(m_Layout, W + m_Sign.m_nWidthCut, r0.nHeight + m_Sign.sh + r1.nHeight,
                        m_Sign.sc + r0.nHeight);
    } catch (...) {
    }
}

int CEditSigmaUnderover::Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) {
    try {
        if (RowCount() < 2) return 0;
        const int x = pCtx->x, W = m_Sign.m_nContentWidth;
        int yA = 0;
        const int top = PlaceBox(m_Layout, pCtx, TRUE, &yA);
        const int box = yA - m_Sign.sc;
        // The upper row ends where the sign begins, since Layout put its height above the sign;
        // the lower row starts at the sign's bottom.
        const POINT o[2] = {{x + (W - Row(0)->info.nWidth) / 2, top},
                            {x + (W - Row(1)->info.nWidth) / 2, box + m_Sign.sh}};
        WalkRows(o, 2, vertical);
        m_Sign.Place(x + (W - m_Sign.sw) / 2, box, vertical);
    } catch (...) {
    }
    return 0;
}

void CEditSigmaUnderover::Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT*) {
    try {
        m_Sign.Draw(pDC, pMapper);
        // The upper flag goes in as an argument of its own, and the lower one stands at index 1,
        // the index of its row.
        const int flags[2] = {0, m_bUnderStretched};
        DrawRowsStretched(this, pDC, pMapper, m_bOverStretched, flags, 2);
    } catch (...) {
    }
}
