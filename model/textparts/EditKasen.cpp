/*
 * Lays out and draws a run of text with a line along it and a small circled number beyond the
 * line. The run is handled by the RowRun helpers, while the label is a separate CEditChar outside
 * the child list. Layout rebuilds the label and adds its height to the run's, Arrange places both,
 * and Draw takes the line's position from the arranged label, so the three must run in that order.
 */
#include "model/textparts/EditKasen.h"

#include "model/core/Numbering.h"
#include "model/core/Units.h"
#include "model/draw/Mapper.h"
#include "model/textparts/EditCyukai.h"
#include "model/textparts/TextPartsDrawing.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/CodePage.h"
#include "platform/win/MulDiv.h"

#include <string>

IMPLEMENT_SERIAL(CEditKasen, CEditContainer, 1)

namespace {

// The length -1 makes the conversion count the terminator too; building the result from c_str
// drops it again. A failed conversion gives an empty string.
std::string Ansi(const char16_t* text) {
    int n = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string s((size_t)(n > 0 ? n : 1), '\0');
    if (n > 0) WideCharToMultiByte(CP_ACP, 0, text, -1, s.data(), n, nullptr, nullptr);
    return std::string(s.c_str());
}

} // namespace

CEditKasen::CEditKasen() : CEditContainer(NodeCode::EditKasen), m_nNumber(1) {}

CEditKasen::~CEditKasen() {}

CEditNode* CEditKasen::HitTest(int x, int y, int* pAfter) {
    return RowRun::HitTest(this, x, y, pAfter);
}

void CEditKasen::Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    try {
        m_Layout.nWidth = m_Layout.nHeight = 0;
        BOOL vertical = pMapper && pMapper->m_bVertical;
        CStringW text;
        // The names are converted once, at the first layout. The "@" prefix selects the vertical
        // variant of a Windows font.
        static const std::string faceH = Ansi(u"ＭＳ Ｐ明朝");
        static const std::string faceV = "@" + faceH;
        if (vertical)
            FormatCircledKanjiNumber(m_nNumber, text);
        else
            FormatCircledNumber(m_nNumber, text);
        m_Label.SetFaceFromName(vertical ? faceV.c_str() : faceH.c_str(), nullptr);
        m_Label.SetTextString(text);
        // Five points in units of 2540 to the inch: 5 * 2540 / 72 is 176.4, rounded to 176. The
        // field is written directly, so the relayout flag is set by hand below.
        m_Label.m_Layout.lf.lfHeight = -MulDiv(5, 2540, 72);
        m_Label.m_Layout.lf.lfItalic = 0;
        m_Label.m_Layout.bRelayout = 1;
        // The label gets a copy, so clearing the spacing and font handle does not change the
        // context the run is laid out with.
        EDIT_LAYOUT_CONTEXT lc = *pCtx;
        lc.nLineSpacing = 0;
        lc.hFont = nullptr;
        m_Label.Layout(pDC, pMapper, &lc);

        RowRun::LayoutRow(this, pDC, pMapper, pCtx);
        // With no line to measure, width and height stay zero.
        if (GetBoxCount() == 0 || GetBox(0)->GetLineCount() == 0) return;
        const EDIT_LINE_INFO& line = GetBox(0)->Line(0);
        int lh = m_Label.m_Layout.nHeight;
        m_Layout.nWidth = line.info.nWidth;
        m_Layout.nHeight = lh + line.info.nHeight;
        // In vertical writing the label comes before the run, which pushes baseline and axis down
        // by its height. With a label of 200 and a run of height 400 and ascent 350, the height is
        // 600 and the ascent 550, or 350 in horizontal writing.
        m_Layout.nAscent = line.info.nAscent + (vertical ? lh : 0);
        m_Layout.nAxis = line.info.nAxis + (vertical ? lh : 0);
    } catch (...) {
    }
}

int CEditKasen::Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) {
    int X = pCtx->x;
    int T = pCtx->y + pCtx->nLineAxis - m_Layout.nAxis;
    try {
        int lh = m_Label.m_Layout.nHeight;
        int ly = vertical ? pCtx->y : pCtx->y + m_Layout.nHeight - lh;
        EDIT_LAYOUT_CONTEXT c = ZeroLayoutContext();
        c.x = X;
        c.y = ly;
        c.nLineAscent = m_Label.m_Layout.nAscent;
        c.nLineAxis = m_Label.m_Layout.nAxis;
        m_Label.Arrange(&c, vertical);
        m_Label.m_Layout.rcCell = RECT{X, ly, X + m_Label.m_Layout.nWidth, ly + lh};
        m_Label.m_Layout.nLine = m_Label.m_Layout.nIndexInLine = 0;
        // The label is already placed at this point; only the run and the node's rectangle are
        // skipped.
        if (GetChildCount() == 0 || GetBoxCount() == 0 || GetBox(0)->GetLineCount() == 0) return T;
        m_Layout.rcNode = RECT{X, T, X + m_Layout.nWidth, T + m_Layout.nHeight};
        RowRun::ArrangeRow(this, X, vertical ? T + lh : T, pCtx, vertical);
    } catch (...) {
    }
    return T;
}

void CEditKasen::Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    try {
        CEditContainer::Draw(pDC, pMapper, pCtx);
        if (GetChildCount() == 0) return;
        EDIT_LAYOUT_CONTEXT z = ZeroLayoutContext();
        m_Label.Draw(pDC, pMapper, &z);
        const RECT& lr = m_Label.m_Layout.rcNode;
        // The line follows the label edge that faces the run: its bottom in vertical writing, its
        // top otherwise.
        int y = pMapper->m_bVertical ? lr.bottom : lr.top;
        POINT a{m_Layout.rcNode.left, y}, b{m_Layout.rcNode.right, y};
        pMapper->DocToDevice(&a);
        pMapper->DocToDevice(&b);
        DrawHalfPointLine(pDC, pMapper, a, b);
    } catch (...) {
    }
}
