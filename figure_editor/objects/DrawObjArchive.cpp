// The figure archive: one binary form for the clipboard, copies and the undo ring, without a
// version or field tags. The fixed part is 14470 bytes for every kind (the graph records travel
// with every figure); texts, vertices and spring values follow. Also the copy through that form
// and the field-by-field comparison that lets the undo ring skip unchanged figures.
#include "figure_editor/objects/DrawObj.h"

#include "figure_editor/app/GorvanDoc.h"
#include "figure_editor/graphs/GraphArchive.h"
#include "figure_editor/objects/ShapeCodes.h"

#include <cstring>
#include <memory>

namespace {

// Both the growth step of the memory file and the buffer size of the two archives in Clone, not a
// limit: the fixed part of 14470 bytes alone takes four steps (16384 bytes).
const int kCloneBufferBytes = 4096;

void WritePoint(CArchive& ar, const POINT& p) {
    ar << (int32_t)p.x << (int32_t)p.y;
}
void ReadPoint(CArchive& ar, POINT& p) {
    ar >> p.x >> p.y;
}
void WriteSize(CArchive& ar, const SIZE& s) {
    ar << (int32_t)s.cx << (int32_t)s.cy;
}
void ReadSize(CArchive& ar, SIZE& s) {
    ar >> s.cx >> s.cy;
}

// Tests the same eight font fields that Serialize writes. A field added to the font has to enter
// the storing branch, the loading branch and this test, or a change to it goes unnoticed when
// figures are compared.
bool SameFont(const CCharFont& a, const CCharFont& b) {
    return a.point == b.point && a.face == b.face && a.rgb == b.rgb && a.weight == b.weight &&
           a.strikeout == b.strikeout && a.underline == b.underline && a.bold == b.bold &&
           a.italic == b.italic;
}

} // namespace

// The two branches mirror each other, and nothing in the stream says what a value is. A value
// added, dropped, reordered or given another width on one side shifts everything read after it, so
// each edit has to be made in both, and archives written earlier no longer match.
void CDrawObj::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << (int32_t)m_position.left << (int32_t)m_position.top << (int32_t)m_position.right
           << (int32_t)m_position.bottom;
        WritePoint(ar, m_ptTopLeft);
        WritePoint(ar, m_ptTopRight);
        WritePoint(ar, m_ptBottomLeft);
        WritePoint(ar, m_ptBottomRight);
        ar << m_dAspect << m_dDragAspect;
        WriteWordValue(ar, m_bPen);
        WriteLogPen(ar, m_logpen);
        WriteWordValue(ar, m_bBrush);
        WriteLogBrush(ar, m_logbrush);
        ar << m_nPattern << m_nMarkStyle << m_nStArrowStyle << m_nStArrowSize << m_nEdArrowStyle
           << m_nEdArrowSize;
        WriteWordValue(ar, m_nGroup);
        ar << m_nSubkind << m_nHowto << m_nStHandle << m_nEdHandle << m_nRotate;
        WritePoint(ar, m_ptRound);
        for (const CSize& s : m_overSrc) WriteSize(ar, s);
        for (const CSize& s : m_overLen) WriteSize(ar, s);
        for (int v : m_nAngleType) ar << v;
        for (int v : m_nAngleRadius) ar << v;
        ar << m_nCorners << m_nLatticeX << m_nLatticeY << m_nScaleMain << m_nScaleLabel << m_nScaleSub
           << m_nScaleMin << m_nScaleMax << m_nScaleSpanMain << m_nScaleSpanSub;
        WriteWordValue(ar, m_bScaleTurn);
        for (BOOL arm : m_bArm) WriteWordValue(ar, arm);
        WriteWordValue(ar, m_bReverse);
        WriteGraphAxis(ar, m_graphAxis);
        for (const GraphItem& item : m_graphItem) WriteGraphItem(ar, item);
        for (const GraphPaint& paint : m_graphPaint) WriteGraphPaint(ar, paint);

        ar << m_strText;
        ar << m_charFont.point << m_charFont.face << (int32_t)m_charFont.rgb << m_charFont.weight;
        WriteWordValue(ar, m_charFont.strikeout);
        WriteWordValue(ar, m_charFont.underline);
        WriteWordValue(ar, m_charFont.bold);
        WriteWordValue(ar, m_charFont.italic);
        ar << m_nHPos << m_nVPos;
        ar << m_strMath;
        // As many vertices as the count that goes out says.
        const int nPoints = m_points ? m_nPoints & 0xFFFF : 0;
        // The mask keeps the loop and the stored count in step when the count needs more than
        // sixteen bits: 65537 goes out as 1 and one vertex follows. Without an array the count is
        // 0, whatever m_nPoints holds.
        WriteWordValue(ar, nPoints);
        WriteWordValue(ar, m_nAllocPoints);
        for (int i = 0; i < nPoints; ++i) WritePoint(ar, m_points[i]);
        ar << m_nSpringRadiusX << m_nSpringRadiusY << m_nSpringRoll << m_nSpringHidden;
        ar << m_dSpringRatio << m_dSpringPadding;
        return;
    }

    // The document is not stored but taken from the archive, so the caller sets ar.m_pDocument
    // first. When that is null or of another class, the cast yields null and the figure has no
    // document.
    m_pDocument = dynamic_cast<CGorvanDoc*>(ar.m_pDocument);
    ar >> m_position.left >> m_position.top >> m_position.right >> m_position.bottom;
    ReadPoint(ar, m_ptTopLeft);
    ReadPoint(ar, m_ptTopRight);
    ReadPoint(ar, m_ptBottomLeft);
    ReadPoint(ar, m_ptBottomRight);
    ar >> m_dAspect >> m_dDragAspect;
    m_bPen = ReadWordValue(ar);
    ReadLogPen(ar, m_logpen);
    m_bBrush = ReadWordValue(ar);
    ReadLogBrush(ar, m_logbrush);
    ar >> m_nPattern >> m_nMarkStyle >> m_nStArrowStyle >> m_nStArrowSize >> m_nEdArrowStyle >>
        m_nEdArrowSize;
    m_nGroup = ReadWordValue(ar);
    ar >> m_nSubkind >> m_nHowto >> m_nStHandle >> m_nEdHandle >> m_nRotate;
    ReadPoint(ar, m_ptRound);
    for (CSize& s : m_overSrc) ReadSize(ar, s);
    for (CSize& s : m_overLen) ReadSize(ar, s);
    for (int& v : m_nAngleType) ar >> v;
    for (int& v : m_nAngleRadius) ar >> v;
    ar >> m_nCorners >> m_nLatticeX >> m_nLatticeY >> m_nScaleMain >> m_nScaleLabel >> m_nScaleSub >>
        m_nScaleMin >> m_nScaleMax >> m_nScaleSpanMain >> m_nScaleSpanSub;
    m_bScaleTurn = ReadWordValue(ar);
    for (BOOL& arm : m_bArm) arm = ReadWordValue(ar);
    m_bReverse = ReadWordValue(ar);
    ReadGraphAxis(ar, m_graphAxis);
    for (GraphItem& item : m_graphItem) ReadGraphItem(ar, item);
    for (GraphPaint& paint : m_graphPaint) ReadGraphPaint(ar, paint);

    ar >> m_strText;
    ar >> m_charFont.point >> m_charFont.face;
    int32_t rgb;
    ar >> rgb;
    m_charFont.rgb = (COLORREF)rgb;
    ar >> m_charFont.weight;
    m_charFont.strikeout = ReadWordValue(ar);
    m_charFont.underline = ReadWordValue(ar);
    m_charFont.bold = ReadWordValue(ar);
    m_charFont.italic = ReadWordValue(ar);
    ar >> m_nHPos >> m_nVPos;
    ar >> m_strMath;
    // m_dispMath is not in the archive; it is set up again from the text just read. It is cleared
    // first because the figure may be a used one that still holds an earlier formula.
    m_dispMath.Clear();
    m_dispMath.SetMathXml(m_strMath);

    const int nPoints = ReadWordValue(ar);
    const int nAllocPoints = ReadWordValue(ar);
    // The writer never has more vertices than slots; such an archive is damaged, and reading
    // it on would overrun the array.
    if (nPoints > nAllocPoints) AfxThrowArchiveException(CArchiveException::genericException);
    // A used figure (the undo ring loads into them) gives its old array up.
    CPoint* pPoints = nAllocPoints > 0 ? new CPoint[nAllocPoints] : nullptr;
    // The new array was allocated before the old one goes, so a failed allocation leaves the old
    // vertices and their count in place. The figure holds the new array before the vertex loop, so
    // an exception there does not lose it. With no slots the pointer is null, and the test above
    // leaves no vertex to read.
    delete[] m_points;
    m_points = pPoints;
    m_nAllocPoints = nAllocPoints;
    m_nPoints = nPoints;
    for (int i = 0; i < nPoints; ++i) ReadPoint(ar, m_points[i]);
    ar >> m_nSpringRadiusX >> m_nSpringRadiusY >> m_nSpringRoll >> m_nSpringHidden;
    ar >> m_dSpringRatio >> m_dSpringPadding;
}

// Writes this figure to memory and loads the result into a new one, so the copy has its own vertex
// array. The geometry passed to the constructor is overwritten by the load.
CDrawObj* CDrawObj::Clone(CGorvanDoc* pDoc) {
    std::unique_ptr<CDrawObj> copy(
        new CDrawObj(m_position, m_ptTopLeft, m_ptTopRight, m_ptBottomLeft, m_ptBottomRight));
    CSharedFile file(GMEM_MOVEABLE | GMEM_SHARE, kCloneBufferBytes);
    {
        CArchive ar(&file, CArchive::store, kCloneBufferBytes);
        Serialize(ar);
        // Close flushes the archive's buffer into the file; until then the tail of the figure may
        // be missing there. It has to happen before the file is rewound for reading.
        ar.Close();
    }
    file.SeekToBegin();
    {
        CArchive ar(&file, CArchive::load, kCloneBufferBytes);
        // Serialize picks the document up from here; a fresh archive has none, and the copy would
        // end up without one. It is the source's document, even when pDoc names another.
        ar.m_pDocument = m_pDocument;
        copy->CDrawObj::Serialize(ar);
        ar.Close();
    }
    // The unique_ptr keeps the copy until Add has returned, so an exception while loading or
    // adding deletes it. With a null pDoc the copy joins no document and the caller alone holds
    // it.
    if (pDoc) pDoc->Add(copy.get());
    return copy.release();
}

// Compares in groups, plain numbers first, and leaves at the first difference. Doubles are
// compared exactly, with no tolerance; that suits copies made through the archive, which keeps
// their bits.
BOOL CDrawObj::IsEqual(const CDrawObj* p) const {
    if (!p) return FALSE;
    if (m_nGroup != p->m_nGroup || m_nSubkind != p->m_nSubkind || m_nHowto != p->m_nHowto ||
        !m_position.EqualRect(&p->m_position) || m_ptTopLeft != p->m_ptTopLeft ||
        m_ptTopRight != p->m_ptTopRight || m_ptBottomLeft != p->m_ptBottomLeft ||
        m_ptBottomRight != p->m_ptBottomRight)
        return FALSE;
    if (m_dAspect != p->m_dAspect || m_dDragAspect != p->m_dDragAspect || m_nStHandle != p->m_nStHandle ||
        m_nEdHandle != p->m_nEdHandle || m_nRotate != p->m_nRotate || m_bPen != p->m_bPen ||
        m_bBrush != p->m_bBrush)
        return FALSE;
    if (!IsSameLogPen(m_logpen, p->m_logpen) || !IsSameLogBrush(m_logbrush, p->m_logbrush) ||
        m_nPattern != p->m_nPattern || m_nMarkStyle != p->m_nMarkStyle ||
        m_nStArrowStyle != p->m_nStArrowStyle || m_nStArrowSize != p->m_nStArrowSize ||
        m_nEdArrowStyle != p->m_nEdArrowStyle || m_nEdArrowSize != p->m_nEdArrowSize)
        return FALSE;
    if (m_ptRound != p->m_ptRound) return FALSE;
    for (int i = 0; i < kOverHandleCount; ++i)
        if (m_overSrc[i] != p->m_overSrc[i] || m_overLen[i] != p->m_overLen[i]) return FALSE;
    for (int i = 0; i < kAngleMarkCount; ++i)
        if (m_nAngleType[i] != p->m_nAngleType[i] || m_nAngleRadius[i] != p->m_nAngleRadius[i]) return FALSE;
    if (m_nCorners != p->m_nCorners || m_nLatticeX != p->m_nLatticeX || m_nLatticeY != p->m_nLatticeY ||
        m_nScaleMain != p->m_nScaleMain || m_nScaleLabel != p->m_nScaleLabel ||
        m_nScaleSub != p->m_nScaleSub || m_nScaleMin != p->m_nScaleMin || m_nScaleMax != p->m_nScaleMax ||
        m_nScaleSpanMain != p->m_nScaleSpanMain || m_nScaleSpanSub != p->m_nScaleSpanSub ||
        m_bScaleTurn != p->m_bScaleTurn || m_bReverse != p->m_bReverse)
        return FALSE;
    for (int i = 0; i < kArmCount; ++i)
        if (m_bArm[i] != p->m_bArm[i]) return FALSE;
    if (!IsSameGraphAxis(m_graphAxis, p->m_graphAxis)) return FALSE;
    for (int i = 0; i < kGraphItemCount; ++i)
        if (!IsSameGraphItem(m_graphItem[i], p->m_graphItem[i])) return FALSE;
    for (int i = 0; i < kGraphPaintCount; ++i)
        if (!IsSameGraphPaint(m_graphPaint[i], p->m_graphPaint[i])) return FALSE;
    if (m_strText != p->m_strText || !SameFont(m_charFont, p->m_charFont) || m_nHPos != p->m_nHPos ||
        m_nVPos != p->m_nVPos || m_strMath != p->m_strMath)
        return FALSE;
    // Only a free polygon's vertices are its shape.
    if (m_nGroup == kGroupPolygons && m_nSubkind == 8) {
        // The counts are settled before the loop because p's array is indexed with this figure's
        // count. The slots matter too: two polygons with the same vertices but 8 and 16 slots are
        // unequal.
        if (m_nPoints != p->m_nPoints || m_nAllocPoints != p->m_nAllocPoints) return FALSE;
        for (int i = 0; i < m_nPoints; ++i)
            if (m_points[i] != p->m_points[i]) return FALSE;
    }
    return m_nSpringRadiusY == p->m_nSpringRadiusY && m_nSpringRoll == p->m_nSpringRoll &&
           m_nSpringHidden == p->m_nSpringHidden && m_dSpringRatio == p->m_dSpringRatio &&
           m_dSpringPadding == p->m_dSpringPadding;
}
