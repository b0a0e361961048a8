// The figure record: construction with the defaults of a new figure, the property setters and
// their refresh, the text font and the corner order.
#include "figure_editor/objects/DrawObj.h"

#include "figure_editor/app/GorvanDoc.h"
#include "figure_editor/app/GorvanGlobals.h"
#include "platform/win/CodePage.h"
#include "platform/win/MulDiv.h"

#include <cstring>
#include <utility>

// Serialization creates a loaded figure through the default constructor, so that constructor must
// stay available. The last argument is the schema number stored with the class.
IMPLEMENT_SERIAL(CDrawObj, CObject, 0)

namespace {

// The face of a new figure's text, "ＭＳ Ｐ明朝" in cp932.
const char kDefaultFace[] = "\x82\x6c\x82\x72\x20\x82\x6f\x96\xbe\x92\xa9";

} // namespace

CDrawObj::CDrawObj() {}

// Fields not set here keep the initial values from the class definition, so the group is 0 and the
// document null until the caller assigns them.
CDrawObj::CDrawObj(const CRect& position, const CPoint& topLeft, const CPoint& topRight,
                   const CPoint& bottomLeft, const CPoint& bottomRight)
    : m_nSubkind(1), m_nHowto(1), m_position(position), m_ptTopLeft(topLeft), m_ptTopRight(topRight),
      m_ptBottomLeft(bottomLeft), m_ptBottomRight(bottomRight) {
    // Only the rectangle is put in order; the four corners stay as passed, and NormalizeCorners is
    // the separate step for them.
    m_position.NormalizeRect();
    m_bPen = TRUE;
    // Style 0 is the solid pen, and the 0 in lbStyle below is the solid brush.
    m_logpen.lopnStyle = 0;
    m_logpen.lopnWidth = {2, 2};
    m_logpen.lopnColor = 0;
    m_bBrush = TRUE;
    m_logbrush.lbStyle = 0;
    m_logbrush.lbColor = 0xFFFFFF;
    m_logbrush.lbHatch = 0;
    m_nPattern = -1;
    m_nLatticeX = 5;
    m_nLatticeY = 3;
    m_nScaleMain = 1;
    m_nScaleLabel = 2;
    m_nScaleSub = 1;
    m_nScaleMin = -10;
    m_nScaleMax = 10;
    m_nScaleSpanMain = 5;
    m_nScaleSpanSub = 1;
    for (BOOL& arm : m_bArm) arm = TRUE;
    InitGraphData();
    // Zero stands for the program's default size, which GetLogFont fills in.
    m_charFont.point = 0;
    m_charFont.face = kDefaultFace;
    m_charFont.rgb = 0;
    m_charFont.weight = 400;
    m_nHPos = 1;
    m_nVPos = 1;
    m_dispMath.Clear();
}

CDrawObj::~CDrawObj() {
    // The figure owns its vertex array; copying is disabled in the class, so two figures cannot
    // delete the same one.
    delete[] m_points;
    m_points = nullptr;
}

void CDrawObj::Draw(CDC*, int) {}

void CDrawObj::Remove() {
    // The figure must have been created with new, and the caller must not use it after this call.
    delete this;
}

void CDrawObj::UpdateAllViews() {
    // The null sender means that no view is left out of the update.
    if (m_pDocument) m_pDocument->UpdateAllViews(nullptr, 1, this);
}

void CDrawObj::Changed() {
    if (!m_pDocument) return;
    UpdateAllViews();
    m_pDocument->SetModifiedFlag(TRUE);
}

void CDrawObj::FontChanged() {
    if (m_pDocument) m_pDocument->SetModifiedFlag(TRUE);
}

// ---------------------------------------------------------------- fonts and corners

void CDrawObj::GetLogFont(LOGFONTA* pLogFont, CDC* pDC) {
    if (!pLogFont) return;
    // Sizes are in tenths of a point, the unit CreatePointFont expects.
    const int size = m_charFont.point != 0 ? m_charFont.point : DefaultTextSize;
    CFont font;
    // A temporary font is created so that GDI fills in the record; the style fields and the height
    // are then replaced from the figure's own settings.
    font.CreatePointFont(size, m_charFont.face, pDC);
    std::memset(pLogFont, 0, sizeof *pLogFont);
    font.GetLogFont(pLogFont);
    // The record is a plain copy and stays valid after the font is gone.
    font.DeleteObject();
    pLogFont->lfWeight = m_charFont.bold ? 700 : 400;
    pLogFont->lfUnderline = (BYTE)m_charFont.underline;
    pLogFont->lfStrikeOut = (BYTE)m_charFont.strikeout;
    pLogFont->lfItalic = (BYTE)m_charFont.italic;
    // A cell height in object units (96 dots to the inch).
    pLogFont->lfHeight = MulDiv(size, 96, 720);
}

void CDrawObj::NormalizeCorners() {
    // Single coordinates are swapped, not whole points: top corners (30, 0) and (10, 5) become
    // (10, 0) and (30, 5). Each y stays on its side, so a skewed box is not squared up.
    if (m_ptTopLeft.x > m_ptTopRight.x) std::swap(m_ptTopLeft.x, m_ptTopRight.x);
    if (m_ptBottomLeft.x > m_ptBottomRight.x) std::swap(m_ptBottomLeft.x, m_ptBottomRight.x);
    if (m_ptTopLeft.y > m_ptBottomLeft.y) std::swap(m_ptTopLeft.y, m_ptBottomLeft.y);
    if (m_ptTopRight.y > m_ptBottomRight.y) std::swap(m_ptTopRight.y, m_ptBottomRight.y);
}

// ---------------------------------------------------------------- graph data

void CDrawObj::InitGraphData() {
    InitGraphAxis();
    InitGraphItem(-1);
    InitGraphPaint(-1);
}

// The scope operator reaches the free function, which the member of the same name would otherwise
// hide.
void CDrawObj::InitGraphAxis() {
    ::InitGraphAxis(m_graphAxis);
}

void CDrawObj::InitGraphItem(int n) {
    // A negative index resets the whole array; an index past the end is ignored.
    if (n < 0) {
        for (GraphItem& item : m_graphItem) ::InitGraphItem(item);
    } else if (n < kGraphItemCount) {
        ::InitGraphItem(m_graphItem[n]);
    }
}

void CDrawObj::InitGraphPaint(int n) {
    if (n < 0) {
        for (GraphPaint& paint : m_graphPaint) ::InitGraphPaint(paint);
    } else if (n < kGraphPaintCount) {
        ::InitGraphPaint(m_graphPaint[n]);
    }
}

// ---------------------------------------------------------------- property setters

void CDrawObj::SetFillColor(COLORREF rgb) {
    // The colour is stored even when it is kNoColor, so that one value cannot be used as a visible
    // fill; any other colour switches the interior on again.
    m_logbrush.lbColor = rgb;
    m_bBrush = rgb != kNoColor;
    Changed();
}

void CDrawObj::SetLineColor(COLORREF rgb) {
    m_logpen.lopnColor = rgb;
    // The outline follows the same rule, so choosing a real colour also brings back a hidden line.
    m_bPen = rgb != kNoColor;
    Changed();
}

void CDrawObj::SetLineWidth(int n) {
    m_logpen.lopnWidth = {n, n};
    Changed();
}

void CDrawObj::SetLineStyle(int n) {
    m_logpen.lopnStyle = (UINT)n;
    // GDI draws broken pen styles only for the thinnest lines, so the width is dropped. Going back
    // to style 0 does not restore it; SetLineWidth must be called again.
    if (n != 0) m_logpen.lopnWidth = {0, 0};
    Changed();
}

void CDrawObj::SetSignArm(int n, BOOL on) {
    // Arms are numbered from 1, so arm 9 is element 8.
    if (n >= 1 && n <= kArmCount) m_bArm[n - 1] = on;
    Changed();
}

void CDrawObj::SetGraphAxisColor(COLORREF rgb) {
    // The axes have a pen of their own, separate from the figure's outline, and no colour here
    // switches them off.
    m_graphAxis.logpen.lopnColor = rgb;
    Changed();
}

void CDrawObj::SetGraphAxisWidth(int n) {
    m_graphAxis.logpen.lopnWidth = {n, n};
    Changed();
}

void CDrawObj::SetFontFace(LPCSTR face) {
    m_charFont.face = face;
    FontChanged();
}

// The setters that store one value as it is.
#define QM_FIGURE_SETTER(name, type, field)                                                                  \
    void CDrawObj::name(type v) {                                                                            \
        field = v;                                                                                           \
        Changed();                                                                                           \
    }
// The field argument names a member of m_charFont, and the setter ends in FontChanged, so it does
// not repaint the views.
#define QM_FIGURE_FONT_SETTER(name, field)                                                                   \
    void CDrawObj::name(int v) {                                                                             \
        m_charFont.field = v;                                                                                \
        FontChanged();                                                                                       \
    }

// Each line expands to a complete member definition whose name and parameter type must match the
// class declaration. Values are stored without a range check, so callers must pass usable ones.
QM_FIGURE_SETTER(SetHatch, int, m_logbrush.lbHatch)
QM_FIGURE_SETTER(SetBrushStyle, int, m_logbrush.lbStyle)
QM_FIGURE_SETTER(SetPattern, int, m_nPattern)
QM_FIGURE_SETTER(SetMarkStyle, int, m_nMarkStyle)
QM_FIGURE_SETTER(SetStartArrowStyle, int, m_nStArrowStyle)
QM_FIGURE_SETTER(SetStartArrowSize, int, m_nStArrowSize)
QM_FIGURE_SETTER(SetEndArrowStyle, int, m_nEdArrowStyle)
QM_FIGURE_SETTER(SetEndArrowSize, int, m_nEdArrowSize)
QM_FIGURE_SETTER(SetAspect, double, m_dAspect)
QM_FIGURE_SETTER(SetRotate, int, m_nRotate)
QM_FIGURE_SETTER(SetCornerCount, int, m_nCorners)
QM_FIGURE_SETTER(SetLatticeX, int, m_nLatticeX)
QM_FIGURE_SETTER(SetLatticeY, int, m_nLatticeY)
QM_FIGURE_SETTER(SetScaleMain, int, m_nScaleMain)
QM_FIGURE_SETTER(SetScaleLabel, int, m_nScaleLabel)
QM_FIGURE_SETTER(SetScaleSub, int, m_nScaleSub)
QM_FIGURE_SETTER(SetScaleMin, int, m_nScaleMin)
QM_FIGURE_SETTER(SetScaleMax, int, m_nScaleMax)
QM_FIGURE_SETTER(SetScaleSpanMain, int, m_nScaleSpanMain)
QM_FIGURE_SETTER(SetScaleSpanSub, int, m_nScaleSpanSub)
QM_FIGURE_SETTER(SetScaleTurn, int, m_bScaleTurn)
QM_FIGURE_SETTER(SetSignReverse, BOOL, m_bReverse)
QM_FIGURE_SETTER(SetGraphStartArrowStyle, int, m_graphAxis.arrowststyle)
QM_FIGURE_SETTER(SetGraphStartArrowSize, int, m_graphAxis.arrowstsize)
QM_FIGURE_SETTER(SetGraphEndArrowStyle, int, m_graphAxis.arrowedstyle)
QM_FIGURE_SETTER(SetGraphEndArrowSize, int, m_graphAxis.arrowedsize)
QM_FIGURE_FONT_SETTER(SetFontPoint, point)
QM_FIGURE_FONT_SETTER(SetFontColor, rgb)
QM_FIGURE_FONT_SETTER(SetFontWeight, weight)
QM_FIGURE_FONT_SETTER(SetFontStrikeOut, strikeout)
QM_FIGURE_FONT_SETTER(SetFontUnderline, underline)
QM_FIGURE_FONT_SETTER(SetFontBold, bold)
QM_FIGURE_FONT_SETTER(SetFontItalic, italic)

#undef QM_FIGURE_SETTER
#undef QM_FIGURE_FONT_SETTER
