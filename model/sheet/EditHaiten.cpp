/*
 * Shows a question's points as the text of a character node. Layout turns the score record into
 * text, stores it only when it differs and lets the character base class measure it; Draw then
 * paints that text in a colour of its own. Both hand the base class a copy of the context without
 * a shared font, so the mark uses the font that ResetFormat gives it.
 */
#include "model/sheet/EditHaiten.h"

#include "model/core/Numbering.h"
#include "model/core/Switches.h"
#include "model/core/TextScan.h"
#include "model/core/Units.h"
#include "platform/gdi/Gdi.h"

#include <cstdio>
#include <cstring>

IMPLEMENT_SERIAL(CEditHaiten, CEditChar, 1)

namespace {

void AppendNumber(CStringW& s, int n, bool vertical) {
    if (vertical) {
        CStringW d;
        FormatFullWidthNumber(n, d, 0);
        s += d;
    } else {
        char buf[16];
        snprintf(buf, sizeof buf, "%d", n);
        AppendAscii(s, buf);
    }
}

} // namespace

CEditHaiten::CEditHaiten() : CEditChar(NodeCode::EditHaiten, 0) {
    ResetFormat();
}
CEditHaiten::~CEditHaiten() {}

void CEditHaiten::ResetFormat() {
    Reset();
    m_Haiten.Reset();
    m_Layout.lf.lfHeight = -PointsToUnits(10, 5);
    // On Windows a face name with a leading @ selects the glyphs turned for vertical text.
    CString face(SheetIsVertical ? u"@ＭＳ Ｐゴシック" : u"ＭＳ Ｐゴシック");
    if (!SetFaceFromName(face, nullptr)) {
        strncpy(m_Layout.lf.lfFaceName, face, LF_FACESIZE - 1);
        // strncpy writes no terminator when the name fills the buffer, so one is set here.
        m_Layout.lf.lfFaceName[LF_FACESIZE - 1] = 0;
    }
    SyncFormatFromLogFont();
}

// The total is taken from m_p3 as stored and never worked out here. Type 3 with m_p1 = 2 and m_p3
// = 10 gives （各2点：計10点） in horizontal text.
CStringW CEditHaiten::BuildScoreText(const CHaitenAttr& a, BOOL small, BOOL vertical) {
    const bool square = a.m_fence == CStringW(u"［");
    CStringW s(square ? u"［" : u"（");
    const bool v = vertical != 0;
    switch (a.m_type) {
    case 1:
        AppendNumber(s, a.m_p3, v);
        s += CStringW(u"点");
        break;
    case 2:
        s += CStringW(u"各");
        AppendNumber(s, a.m_p1, v);
        s += CStringW(u"点×");
        AppendNumber(s, a.m_p2, v);
        s += CStringW(u"＝");
        AppendNumber(s, a.m_p3, v);
        s += CStringW(u"点");
        break;
    case 3:
        s += CStringW(u"各");
        AppendNumber(s, a.m_p1, v);
        s += CStringW(u"点：計");
        AppendNumber(s, a.m_p3, v);
        s += CStringW(u"点");
        break;
    case 4:
        // For 10 points a small mark reads （10点） and any other （計10点）.
        if (!small) s += CStringW(u"計");
        AppendNumber(s, a.m_p3, v);
        s += CStringW(u"点");
        break;
    default:
        s += CStringW(u" --- 点");
        break;
    }
    s += CStringW(square ? u"］" : u"）");
    return s;
}

void CEditHaiten::Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    try {
        const BOOL small = GetSmallQuestionIndex() != 0;
        const CStringW text = BuildScoreText(m_Haiten, small, SheetIsVertical != 0);
        // A mark that was hidden (one unit wide) is measured again when it shows.
        if (text != GetText() || m_Layout.nWidth <= 1) {
            SetText(text.GetString());
            m_Layout.bRelayout = 1;
        }
        m_nContentKind = 2;
        // Changing a copy leaves the caller's font in place for the nodes after this one.
        EDIT_LAYOUT_CONTEXT c = *pCtx;
        c.hFont = nullptr;
        CEditChar::Layout(pDC, pMapper, &c);
        // A hidden mark still takes one unit of width, which is also the value the test above
        // looks for.
        if (m_Layout.nHidden) m_Layout.nWidth = 1;
    } catch (...) {
    }
}

void CEditHaiten::Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) {
    try {
        if (m_Layout.nHidden) return;
        const COLORREF own = m_ColorAttr.m_color;
        // Black on paper, magenta on screen; the node's own colour is put back after drawing, so
        // it is not changed by a paint.
        m_ColorAttr.m_color = pDC->IsPrinting() ? 0 : 0xFF00FF;
        EDIT_LAYOUT_CONTEXT c = *pCtx;
        c.hFont = nullptr;
        CEditChar::Draw(pDC, pMapper, &c);
        m_ColorAttr.m_color = own;
    } catch (...) {
    }
}
