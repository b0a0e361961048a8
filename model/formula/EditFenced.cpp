/*
 * Lays out one row between two fence characters that are embedded members of the node instead of
 * child nodes. Layout lets the container measure the row, then sizes both fences to the row's
 * height, so the fence widths depend on the finished row. Arrange splits the box from left to
 * right into opening fence, row and closing fence, and Draw strokes each fence inside the
 * rectangle it was given there. The order is therefore Layout, Arrange, Draw.
 */
#include "model/formula/EditFenced.h"

#include "model/core/Units.h"
#include "model/formula/MathDrawing.h"
#include "platform/win/CodePage.h"

#include <cstring>

IMPLEMENT_SERIAL(CEditFenced, CEditMathContainer, 1)

void SetMinchoFace(LOGFONTA* pFont) {
    // The buffer starts zeroed and the conversion may fill at most LF_FACESIZE - 1 bytes, so the
    // face name stays terminated even if the conversion fails.
    char face[LF_FACESIZE] = {};
    WideCharToMultiByte(CP_932, 0, u"ＭＳ Ｐ明朝", -1, face, LF_FACESIZE - 1, nullptr, nullptr);
    std::memcpy(pFont->lfFaceName, face, LF_FACESIZE);
    pFont->lfCharSet = 128;
}

CEditFenced::CEditFenced() : CEditMathContainer(NodeCode::EditFenced) {
    m_Open.SetText(u"(");
    m_Close.SetText(u")");
}
CEditFenced::~CEditFenced() {}

// The order is the stored format: extra height as 32 bits, opening fence, closing fence, then the
// container's part. Loading has to read in the same order.
void CEditFenced::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << (int32_t)m_nExtraHeight;
    } else {
        int32_t v = 0;
        ar >> v;
        m_nExtraHeight = v;
    }
    m_Open.Serialize(ar);
    m_Close.Serialize(ar);
    CEditMathContainer::Serialize(ar);
}

void CEditFenced::AppendEmptyArgs() {
    const LONG h = FullHeight();
    AppendRows(&h, 1);
}

void CEditFenced::ApplyFontSize(CEditUndoList* pUndo) {
    CEditMathContainer::ApplyFontSize(pUndo);
}

namespace {

BOOL IsBar(CEditNode* pFence) {
    return pFence->GetText().GetLength() == 1 && FirstCharOf(pFence) == u'|';
}

void LayoutFence(CEditMathChar* pFence, int rowHeight, CDC* pDC, CEditMapper* pMapper) {
    LOGFONTA& lf = pFence->m_Layout.lf;
    // A negative height asks GDI for the character height without internal leading; width 0 lets
    // it pick the matching width.
    lf.lfHeight = -rowHeight;
    lf.lfWidth = 0;
    lf.lfItalic = 0;
    SetMinchoFace(&lf);
    CEditMathContainer::LayoutMember(pFence, pDC, pMapper);
    // A bar gets a fixed width in place of the measured one, so it does not grow wider as the row
    // grows taller.
    if (IsBar(pFence)) pFence->m_Layout.nWidth = PointsToUnits(10, 5) / 2;
}

// The stroke routine of a fence on its side, or null when it is drawn as text.
typedef int (*FenceRoutine)(CDC*, int, const RECT&, int, COLORREF);

// Each side searches only its own column: ")" used as the opening fence finds no entry, gives null
// and is drawn as text. So is a fence of several characters.
FenceRoutine RoutineOf(CEditNode* pFence, int side) {
    if (pFence->GetText().GetLength() != 1) return nullptr;
    static const struct {
        WCHAR open, close;
        FenceRoutine fn;
    } table[] = {{u'(', u')', DrawFenceParen},
                 {u'{', u'}', DrawFenceBrace},
                 {u'[', u']', DrawFenceBracket},
                 {u'〈', u'〉', DrawFenceAngle},
                 {u'〔', u'〕', DrawFenceShell}};
    const WCHAR c = FirstCharOf(pFence);
    for (const auto& e : table)
        if (c == (side == 1 ? e.open : e.close)) return e.fn;
    return nullptr;
}

void DrawFence(CDC* pDC, CEditMapper* pMapper, CEditMathChar* pFence, int side) {
    if (!HasText(pFence)) return;
    const RECT box = DeviceRectOf(pFence, pMapper);
    const int pen = DeviceLength(pMapper, kMathStroke);
    if (IsBar(pFence)) {
        CPen p(PS_SOLID, pen, RGB(0, 0, 0));
        CPen* pOld = pDC->SelectObject(&p);
        const int x = box.left + (box.right - box.left) / 2;
        pDC->MoveTo(x, box.top);
        pDC->LineTo(x, box.bottom);
        // The old pen goes back before p is destroyed, as GDI does not delete a pen that is still
        // selected.
        pDC->SelectObject(pOld);
    } else if (FenceRoutine fn = RoutineOf(pFence, side)) {
        fn(pDC, pen, box, side, RGB(0, 0, 0));
    } else {
        EDIT_LAYOUT_CONTEXT ctx = ZeroLayoutContext();
        pFence->Draw(pDC, pMapper, &ctx);
    }
}

} // namespace

void CEditFenced::Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    CEditMathContainer::Layout(pDC, pMapper, pCtx);
    try {
        EDIT_LINE_INFO* pRow = Row(0);
        if (!pRow) return;
        if (m_nExtraHeight > 0) {
            // With an extra height of 101 the row's height grows by 101 and its ascent, axis and
            // depths by 50 each. The field is cleared below so that the next layout does not add
            // it again.
            const int half = m_nExtraHeight / 2;
            pRow->info.nHeight += m_nExtraHeight;
            pRow->info.nAscent += half;
            pRow->info.nAxis += half;
            pRow->nAscentOverAxis += half;
            pRow->nDepthBelowAxis += half;
            pRow->nDepthBelowBase += half;
            m_nExtraHeight = 0;
        }
        const int h = pRow->info.nHeight;
        LayoutFence(&m_Open, h, pDC, pMapper);
        LayoutFence(&m_Close, h, pDC, pMapper);
        // The box's axis is half its height, whatever the row's own axis is. Fences 100 wide
        // around a row of 500 give a width of 700.
        SetMeasures(m_Layout, m_Open.m_Layout.nWidth + pRow->info.nWidth + m_Close.m_Layout.nWidth, h, 0,
                    h / 2);
    } catch (...) {
    }
}

int CEditFenced::Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) {
    try {
        const int x = pCtx->x;
        const int top = PlaceBox(m_Layout, pCtx, TRUE);
        EDIT_LINE_INFO* pRow = Row(0);
        if (!pRow) return 0;
        const int ow = m_Open.m_Layout.nWidth;
        PlaceRow(0, x + ow, top, vertical);
        ArrangeMember(&m_Open, x, top, vertical);
        ArrangeMember(&m_Close, x + ow + pRow->info.nWidth, top, vertical);
    } catch (...) {
    }
    return 0;
}

void CEditFenced::Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    try {
        CEditMathContainer::Draw(pDC, pMapper, pCtx);
        if (GetChildCount() == 0) return;
        DrawEmptyRowMarkers(pDC, pMapper);
        DrawFence(pDC, pMapper, &m_Open, 1);
        DrawFence(pDC, pMapper, &m_Close, 2);
    } catch (...) {
    }
}
