// The figure XML writer: the document's settings and every figure, one element a line, each
// line formatted by the C run-time in the C numeric locale. An element that holds only its
// defaults for the figure's kind is left out; the reader restores the defaults.
#include "figure_editor/app/GorvanDoc.h"

#include "figure_editor/app/xml/FigureXmlValues.h"
#include "figure_editor/objects/DrawObj.h"
#include "figure_editor/objects/ShapeCodes.h"
#include "platform/afx/ScopedCLocale.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

// Eight tabs, the most that WriteLine puts out in one piece; deeper indents repeat them.
const char kTabs[] = "\t\t\t\t\t\t\t\t";
const char kCrLf[] = "\r\n";
// The size a text figure is written with when it has none of its own.
const int kAutomaticPoint = 100;

// The attribute lets the compiler check the arguments from the second on against the format, so a
// wrong type after a change shows up as a warning.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Formats into a stack buffer first and goes to the heap only for a longer line. vsnprintf returns
// the full length even when it cuts the text, so a line of 600 characters gives n = 600, a string
// of 601 is filled in a second pass and then cut back to 600.
std::string Format(const char* format, ...) {
    char buf[512];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    // A negative result is a formatting error; the caller then gets an empty string.
    if (n < 0) return std::string();
    // The terminator needs a byte too: 511 characters fit in the buffer, 512 do not.
    if ((size_t)n < sizeof buf) return std::string(buf, (size_t)n);
    std::string out((size_t)n + 1, '\0');
    // The first pass used up the argument list, so it has to be started again before the second.
    va_start(args, format);
    std::vsnprintf(&out[0], out.size(), format, args);
    va_end(args);
    out.resize((size_t)n);
    return out;
}

// The reserve is only a first guess: escaping can make the text longer than its source, and the
// string then grows.
std::string Escaped(const char* text, size_t length) {
    std::string out;
    out.reserve(length);
    figure_xml::AppendEscaped(out, text, length);
    return out;
}

std::string Escaped(const CString& text) {
    return Escaped(text.GetString(), (size_t)text.GetLength());
}

// Takes the array by reference so that N is its real size; a plain pointer does not compile here,
// which keeps the bound passed to CharFieldText right.
template <size_t N> std::string FieldEscaped(const char (&field)[N]) {
    const std::string text = figure_xml::CharFieldText(field, N);
    return Escaped(text.data(), text.size());
}

// A COLORREF holds red in its lowest byte, so '%06x' prints blue, green, red: pure red, 0x0000ff,
// is written as '#0000ff', not in the order of HTML. Anything that reads these attributes has to
// use the same order.
unsigned Rgb(COLORREF rgb) {
    return (unsigned)rgb;
}

bool IsGraph(const CDrawObj* p) {
    return p->m_nGroup == kGroupGraph;
}

// Used twice for each figure: it selects the scale element and, further down, keeps the figure's
// text out of the file.
bool IsNumberLine(const CDrawObj* p) {
    return p->m_nGroup == kGroupLattice && p->m_nSubkind == 2;
}

// The corner count is shared by one subkind of the polygons group and subkinds 2 to 5 of the
// tangents group, so the test spans two groups.
bool HasRegularPolygon(const CDrawObj* p) {
    return (p->m_nGroup == kGroupPolygons && p->m_nSubkind == 7) ||
           (p->m_nGroup == kGroupTangents && p->m_nSubkind >= 2 && p->m_nSubkind <= 5);
}

} // namespace

// Writes the indent in blocks of up to eight tabs, then the text, then CR LF. An indent of 10
// gives 8 tabs, then 2, and the loop ends at -6. The length is passed in, so the text needs no
// terminator.
void CGorvanDoc::WriteLine(CArchive& ar, int nIndent, const char* pszText, int nLength) {
    for (; nIndent > 0; nIndent -= (int)sizeof kTabs - 1)
        ar.Write(kTabs, (UINT)(nIndent < (int)sizeof kTabs - 1 ? nIndent : (int)sizeof kTabs - 1));
    if (nLength > 0) ar.Write(pszText, (UINT)nLength);
    ar.Write(kCrLf, 2);
}

// Sets the C locale once for the whole document; it stays in force until the return, so
// WriteFigureXml also prints its decimals with a full stop. The result is TRUE in every case and
// tells nothing about the archive.
BOOL CGorvanDoc::WriteXml(CArchive& ar) {
    CScopedCLocale cLocale;
    auto line = [&](int indent, const std::string& text) {
        WriteLine(ar, indent, text.data(), (int)text.size());
    };
    line(0, std::string());
    line(0, "<?xml version='1.0' encoding='Shift-Jis'?>");
    line(0, "<gorvan>");
    line(1, "<form>");
    line(2, Format("<paper sizex='%d' sizey='%d' rgb='#%06x' />", (int)m_paperSize.cx, (int)m_paperSize.cy,
                   Rgb(m_paperColor)));
    line(2, Format("<grid span='%d' spandot='%d' rgb='#%06x' />", m_nGridSpan, m_nGridSpanDot,
                   Rgb(m_gridColor)));
    line(2, Format("<item count='%d' />", (int)m_objects.GetCount()));
    line(1, "</form>");
    // GetNext hands back the current figure and moves pos on, so the figures are written in list
    // order and an empty list writes none.
    for (POSITION pos = m_objects.GetHeadPosition(); pos;)
        WriteFigureXml(ar, static_cast<const CDrawObj*>(m_objects.GetNext(pos)));
    line(0, "</gorvan>");
    return TRUE;
}

// Writes one figure between its item tags. It relies on the locale that WriteXml has set, so a new
// caller must set it as well. Elements common to all kinds come first, then those chosen by group
// and subkind, then font, text and formula.
void CGorvanDoc::WriteFigureXml(CArchive& ar, const CDrawObj* p) {
    auto line = [&](const std::string& text) { WriteLine(ar, 2, text.data(), (int)text.size()); };
    WriteLine(ar, 1, "<item>", 6);
    if (p->m_nRotate != 0)
        line(Format("<seltool no='%d' subno='%d' howto='%d' rotate='%d' />", p->m_nGroup, p->m_nSubkind,
                    p->m_nHowto, p->m_nRotate));
    else
        line(Format("<seltool no='%d' subno='%d' howto='%d' />", p->m_nGroup, p->m_nSubkind, p->m_nHowto));
    const CRect& box = p->m_position;
    line(Format("<position top='%d' bottom='%d' left='%d' right='%d' />", (int)box.top, (int)box.bottom,
                (int)box.left, (int)box.right));
    // Pairs each stored corner with the same corner of the bounding box; only corners that differ
    // are written. With left 10 and top 20, a top left corner at (10,20) is left out, while one at
    // (12,20) gives x='12' y='20'.
    const struct {
        const char* name;
        CPoint corner, onBox;
    } corners[4] = {{"topleft", p->m_ptTopLeft, CPoint(box.left, box.top)},
                    {"topright", p->m_ptTopRight, CPoint(box.right, box.top)},
                    {"bottomleft", p->m_ptBottomLeft, CPoint(box.left, box.bottom)},
                    {"bottomright", p->m_ptBottomRight, CPoint(box.right, box.bottom)}};
    for (const auto& c : corners)
        if (c.corner != c.onBox)
            line(Format("<%s x='%d' y='%d' />", c.name, (int)c.corner.x, (int)c.corner.y));
    if (p->m_dAspect != 0.0) line(Format("<aspect frame='%5.5f' />", p->m_dAspect));

    const LOGPEN& pen = p->m_logpen;
    // Widths are written only for a solid pen (style 0) that is not 1 by 1; pens of other styles
    // go out without them.
    if (pen.lopnStyle == 0 && (pen.lopnWidth.x != 1 || pen.lopnWidth.y != 1))
        line(Format("<pen bool='%d' style='%d' rgb='#%06x' widthx='%d' widthy='%d' />", p->m_bPen,
                    (int)pen.lopnStyle, Rgb(pen.lopnColor), (int)pen.lopnWidth.x, (int)pen.lopnWidth.y));
    else
        line(Format("<pen bool='%d' style='%d' rgb='#%06x' />", p->m_bPen, (int)pen.lopnStyle,
                    Rgb(pen.lopnColor)));
    const LOGBRUSH& brush = p->m_logbrush;
    // The hatch attribute appears only when it is not 0; the pattern is written in both forms.
    if (brush.lbHatch != 0)
        line(Format("<brush bool='%d' style='%d' rgb='#%06x' hatch='%d' pattern='%d' />", p->m_bBrush,
                    (int)brush.lbStyle, Rgb(brush.lbColor), (int)brush.lbHatch, p->m_nPattern));
    else
        line(Format("<brush bool='%d' style='%d' rgb='#%06x' pattern='%d' />", p->m_bBrush,
                    (int)brush.lbStyle, Rgb(brush.lbColor), p->m_nPattern));

    if (p->m_nGroup == kGroupLines) {
        if (p->m_nMarkStyle > 0) line(Format("<mark style='%d' />", p->m_nMarkStyle));
        // One value other than 0 is enough to write all four, so the element is either complete or
        // absent.
        if (p->m_nStArrowSize || p->m_nStArrowStyle || p->m_nEdArrowSize || p->m_nEdArrowStyle)
            line(Format("<arrow stsize='%d' ststyle='%d' edsize='%d' edstyle='%d' />", p->m_nStArrowSize,
                        p->m_nStArrowStyle, p->m_nEdArrowSize, p->m_nEdArrowStyle));
        // Ratio and padding keep one decimal: 2.36 is written as 2.4.
        if (p->m_nSubkind == 7)
            line(Format("<spring radius_y='%d' roll='%d' hidden='%d' ratio='%.1f' padding='%.1f' />",
                        p->m_nSpringRadiusY, p->m_nSpringRoll, p->m_nSpringHidden, p->m_dSpringRatio,
                        p->m_dSpringPadding));
    }
    line(Format("<handle start='%d' end='%d' />", p->m_nStHandle, p->m_nEdHandle));
    // Elements are numbered from 1, so entry 0 becomes overhandle1. The length alone decides: an
    // entry whose length is zero is left out whatever its source length.
    for (int i = 0; i < kOverHandleCount; ++i)
        if (p->m_overLen[i] != CSize())
            line(Format("<overhandle%d srclenx='%d' srcleny='%d' lenx='%d' leny='%d' />", i + 1,
                        (int)p->m_overSrc[i].cx, (int)p->m_overSrc[i].cy, (int)p->m_overLen[i].cx,
                        (int)p->m_overLen[i].cy));
    // The number in the name is the index plus 1 and skipped marks leave gaps, so anglesign3 can
    // stand without anglesign2.
    if (p->m_nGroup == kGroupPolygons)
        for (int i = 0; i < kAngleMarkCount; ++i)
            if (p->m_nAngleType[i] != 0)
                line(Format("<anglesign%d type='%d' radius='%d' />", i + 1, p->m_nAngleType[i],
                            p->m_nAngleRadius[i]));
    if (HasRegularPolygon(p)) line(Format("<rightpolygon angles='%d' />", p->m_nCorners));
    // The path joins the vertices with a hyphen: (10,20) and (30,40) give '10,20-30,40'. A
    // negative x after the separator gives two hyphens, as in '1,2--3,4' for (1,2) and (-3,4), so
    // a parser cannot simply split at each hyphen.
    if (p->m_nGroup == kGroupPolygons && p->m_nSubkind == 8) {
        std::string text = Format("<polygon count='%d' alloc='%d' path='", p->m_nPoints, p->m_nAllocPoints);
        // Reads no further than the smaller of the point count and the allocated count, and
        // nothing when there is no array; the path is then empty though both counts are still
        // written.
        const int n = p->m_points ? (p->m_nPoints < p->m_nAllocPoints ? p->m_nPoints : p->m_nAllocPoints) : 0;
        for (int i = 0; i < n; ++i) {
            // The longest vertex is a hyphen, two numbers of 11 characters and a comma, 24 in all,
            // so the text is never cut and len stays within the buffer.
            char vertex[32];
            const int len = std::snprintf(vertex, sizeof vertex, i ? "-%d,%d" : "%d,%d",
                                          (int)p->m_points[i].x, (int)p->m_points[i].y);
            text.append(vertex, (size_t)len);
        }
        text += "' />";
        line(text);
    }
    if (p->m_nGroup == kGroupLattice && p->m_nSubkind == 1)
        line(Format("<lattice x='%d' y='%d' />", p->m_nLatticeX, p->m_nLatticeY));
    if (IsNumberLine(p))
        line(Format(
            "<scale main='%d' label='%d' sub='%d' min='%d' max='%d' spanmain='%d' spansub='%d' turn='%d' />",
            p->m_nScaleMain, p->m_nScaleLabel, p->m_nScaleSub, p->m_nScaleMin, p->m_nScaleMax,
            p->m_nScaleSpanMain, p->m_nScaleSpanSub, p->m_bScaleTurn));
    // Subkinds 1 to 3 write four arms; subkinds 4 and 5 write the same element name with nine arms
    // and the reverse flag.
    if (p->m_nGroup == kGroupScience && p->m_nSubkind >= 1 && p->m_nSubkind <= 3)
        line(Format("<signarm arm1='%d' arm2='%d' arm3='%d' arm4='%d' />", p->m_bArm[0], p->m_bArm[1],
                    p->m_bArm[2], p->m_bArm[3]));
    if (p->m_nGroup == kGroupScience && (p->m_nSubkind == 4 || p->m_nSubkind == 5))
        line(
            Format("<signarm arm1='%d' arm2='%d' arm3='%d' arm4='%d' arm5='%d' arm6='%d' arm7='%d' arm8='%d' "
                   "arm9='%d' reverse='%d' />",
                   p->m_bArm[0], p->m_bArm[1], p->m_bArm[2], p->m_bArm[3], p->m_bArm[4], p->m_bArm[5],
                   p->m_bArm[6], p->m_bArm[7], p->m_bArm[8], p->m_bReverse));
    // A graph writes its axis, scale and grid first, then its items and its painted areas, each
    // list numbered from 1.
    if (IsGraph(p)) {
        const GraphAxis& a = p->m_graphAxis;
        line(Format("<graphaxis bool='%d' minx='%d' maxx='%d' miny='%d' maxy='%d' rgb='#%06x' widthx='%d' "
                    "widthy='%d' />",
                    a.axisdisp, a.minx, a.maxx, a.miny, a.maxy, Rgb(a.logpen.lopnColor),
                    (int)a.logpen.lopnWidth.x, (int)a.logpen.lopnWidth.y));
        if (a.arrowstsize || a.arrowststyle || a.arrowedsize || a.arrowedstyle)
            line(Format("<graphscale bool='%d' arrowstsize='%d' arrowststyle='%d' arrowedsize='%d' "
                        "arrowedstyle='%d' />",
                        a.scaledisp, a.arrowstsize, a.arrowststyle, a.arrowedsize, a.arrowedstyle));
        else
            line(Format("<graphscale bool='%d' />", a.scaledisp));
        // The two scale lines depend on the scale being shown; for a hidden scale its divisions
        // and spans are not written.
        if (a.scaledisp) {
            line(Format("<graphscalex main='%d' label='%d' sub='%d' spanmain='%3.2f' spansub='%3.2f' />",
                        a.mainx, a.labelx, a.subx, a.spanmainx, a.spansubx));
            line(Format("<graphscaley main='%d' label='%d' sub='%d' spanmain='%3.2f' spansub='%3.2f' />",
                        a.mainy, a.labely, a.suby, a.spanmainy, a.spansuby));
        }
        line(Format("<graphgrid bool='%d' pitch='%5.5f' />", a.griddisp, a.pitch));
        // The list ends at the first unused item, so used items must stand together from the
        // start: anything behind a gap is not written.
        for (int n = 0; n < kGraphItemCount && p->m_graphItem[n].mode != kGraphUnused; ++n) {
            const GraphItem& g = p->m_graphItem[n];
            // The strings made by FieldEscaped live until the end of the whole statement, so the
            // pointers from c_str stay valid while Format runs.
            line(Format("<graphitem%02d mode='%d' grpdisp='%d' defmin='%s' defmax='%s' rgnlinetype='%d' "
                        "accuracy='%d' outsidedisp='%d' />",
                        n + 1, g.mode, g.grpdisp, FieldEscaped(g.defmin).c_str(),
                        FieldEscaped(g.defmax).c_str(), g.rgnlinetype, g.accuracy, g.outsidedisp));
            line(Format("<graphsrc%02d formula1='%s' formula2='%s' />", n + 1,
                        FieldEscaped(g.formula1).c_str(), FieldEscaped(g.formula2).c_str()));
            line(Format("<graphdst%02d formuladst1='%s' formuladst2='%s' />", n + 1,
                        FieldEscaped(g.formuladst1).c_str(), FieldEscaped(g.formuladst2).c_str()));
        }
        // Ends at the first entry marked kGraphPaintEnd, or when the array is full. Positions are
        // padded to five characters, so 1.5 is written with a leading blank, as ' 1.50'.
        for (int n = 0; n < kGraphPaintCount && p->m_graphPaint[n].grppaint != kGraphPaintEnd; ++n) {
            const GraphPaint& f = p->m_graphPaint[n];
            line(Format("<graphpaint%02d grppaint='%d' posx='%5.2f' posy='%5.2f' style='%d' rgb='#%06x' "
                        "hatch='%d' />",
                        n + 1, f.grppaint, f.posx, f.posy, (int)f.logbrush.lbStyle, Rgb(f.logbrush.lbColor),
                        (int)f.logbrush.lbHatch));
        }
    }

    const CCharFont& font = p->m_charFont;
    // The size is a parameter because text can need a replacement for a stored 0; everything else
    // comes from the figure itself.
    auto fontLine = [&](int point) {
        line(Format(
            "<charfont point='%d' face='%s' rgb='#%06x' weight='%d' strikeout='%d' underline='%d' bold='%d' "
            "italic='%d' hpos='%d' vpos='%d' />",
            point, Escaped(font.face).c_str(), Rgb(font.rgb), font.weight, font.strikeout, font.underline,
            font.bold, font.italic, p->m_nHPos, p->m_nVPos));
    };
    // Number lines and graphs write no strings element, even when text is stored, and a font only
    // when it has a size.
    if (IsNumberLine(p) || IsGraph(p)) {
        if (font.point != 0) fontLine(font.point);
    } else if (p->m_nGroup == kGroupText || !p->m_strText.IsEmpty()) {
        // A text figure writes this element even when its text is empty; other kinds reach this
        // point only with some text.
        line("<strings character='" + Escaped(p->m_strText) + "' />");
        // A size of 0 means none was set, and 100 is written in its place; the figure itself is
        // not changed.
        fontLine(font.point != 0 ? font.point : kAutomaticPoint);
    }
    // The formula goes out as it stands, without escaping, so it must already be markup that fits
    // inside the item. A text figure without a formula leaves a line of two tabs here.
    if (p->m_nGroup == kGroupText || !p->m_strMath.IsEmpty())
        WriteLine(ar, 2, p->m_strMath.GetString(), p->m_strMath.GetLength());
    WriteLine(ar, 1, "</item>", 7);
}
