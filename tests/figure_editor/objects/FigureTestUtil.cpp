/*
 * Gives a figure recognisable contents and carries figures to and from their archive bytes in
 * memory. FillEveryField draws its numbers from one running counter, StoreFigure serializes a
 * figure into a growing memory file, and Contents copies that file out. Tests can cut or alter the
 * bytes before LoadFigure reads them into another figure and turns an archive exception into a
 * return value. No state is kept between calls.
 */
#include "tests/figure_editor/objects/FigureTestUtil.h"

#include <string>

namespace figure_test {

// The same seed gives the same fields, starting at seed + 1, and an extra next() shifts every
// value drawn after it. Group and subkind stay as the caller set them.
void FillEveryField(CDrawObj& o, int seed) {
    int n = seed;
    auto next = [&n]() { return ++n; };
    o.m_nHowto = next();
    // The 500 keeps right and bottom beyond left and top: seed 5 draws 7 to 10 here, so left is at
    // most 10 and right at least 507.
    o.m_position = CRect(next(), next(), 500 + next(), 500 + next());
    o.m_ptTopLeft = CPoint(next(), next());
    o.m_ptTopRight = CPoint(next(), next());
    o.m_ptBottomLeft = CPoint(next(), next());
    o.m_ptBottomRight = CPoint(next(), next());
    o.m_dAspect = next() / 4.0;
    o.m_dDragAspect = next() / 8.0;
    o.m_nStHandle = next();
    o.m_nEdHandle = next();
    o.m_nRotate = next();
    o.m_bPen = next() & 1;
    o.m_logpen.lopnStyle = (UINT)next();
    // A braced list draws left to right; constructor parentheses leave the order to the compiler,
    // so a CPoint pair may come out either way round.
    o.m_logpen.lopnWidth = {next(), next()};
    o.m_logpen.lopnColor = (COLORREF)next();
    o.m_bBrush = next() & 1;
    o.m_logbrush.lbStyle = (UINT)next();
    o.m_logbrush.lbColor = (COLORREF)next();
    o.m_logbrush.lbHatch = (ULONG)next();
    o.m_nPattern = next();
    o.m_nMarkStyle = next();
    o.m_nStArrowStyle = next();
    o.m_nStArrowSize = next();
    o.m_nEdArrowStyle = next();
    o.m_nEdArrowSize = next();
    o.m_ptRound = CPoint(next(), next());
    for (CSize& s : o.m_overSrc) s = CSize(next(), next());
    for (CSize& s : o.m_overLen) s = CSize(next(), -next());
    for (int& v : o.m_nAngleType) v = next();
    for (int& v : o.m_nAngleRadius) v = next();
    o.m_nCorners = next();
    o.m_nLatticeX = next();
    o.m_nLatticeY = next();
    o.m_nScaleMain = next();
    o.m_nScaleLabel = next();
    o.m_nScaleSub = next();
    o.m_nScaleMin = -next();
    o.m_nScaleMax = next();
    o.m_nScaleSpanMain = next();
    o.m_nScaleSpanSub = next();
    o.m_bScaleTurn = next() & 1;
    for (BOOL& b : o.m_bArm) b = next() & 1;
    o.m_bReverse = next() & 1;

    GraphAxis& a = o.m_graphAxis;
    a.minx = -next();
    a.maxx = next();
    a.miny = -next();
    a.maxy = next();
    a.axisdisp = next() & 1;
    a.scaledisp = next() & 1;
    a.mainx = next();
    a.spanmainx = next() / 2.0;
    a.labelx = next();
    a.subx = next();
    a.spansubx = next() / 4.0;
    a.mainy = next();
    a.spanmainy = next() / 2.0;
    a.labely = next();
    a.suby = next();
    a.spansuby = next() / 4.0;
    a.pitch = next() / 10.0;
    a.griddisp = next() & 1;
    a.logpen.lopnStyle = (UINT)next();
    a.logpen.lopnWidth = {next(), next()};
    a.logpen.lopnColor = (COLORREF)next();
    a.arrowststyle = next();
    a.arrowstsize = next();
    a.arrowedstyle = next();
    a.arrowedsize = next();
    for (int i = 0; i < kGraphItemCount; ++i) {
        GraphItem& g = o.m_graphItem[i];
        // The first three graphs get modes 0, 1 and 2, and only the third has a second formula;
        // unused ones still carry values.
        g.mode = i < 3 ? i : kGraphUnused;
        g.grpdisp = next() & 1;
        SetBoundText(g.defmin, CString(std::to_string(-next()).c_str()));
        SetBoundText(g.defmax, i == 0 ? "Inf" : "2PI");
        g.rgnlinetype = next() % 7;
        g.accuracy = 50 + next();
        g.outsidedisp = next() & 1;
        SetTypedFormula(g.formula1, "sin( x ) + 1");
        SetTypedFormula(g.formula2, i == 2 ? "cos(s)" : "");
        SetNormalFormula(g.formuladst1, "(sin(x)+1)");
        SetNormalFormula(g.formuladst2, i == 2 ? "(cos(s))" : "");
    }
    for (int i = 0; i < kGraphPaintCount; ++i) {
        GraphPaint& p = o.m_graphPaint[i];
        p.grppaint = i < 4 ? 1 : kGraphPaintEnd;
        p.posx = next() / 3.0;
        p.posy = -next() / 3.0;
        // Style is 0 or 1, solid or null, and the hatch stays within GDI's six styles, 0 to 5.
        p.logbrush.lbStyle = (UINT)(next() & 1);
        p.logbrush.lbColor = (COLORREF)next();
        p.logbrush.lbHatch = (ULONG)(next() % 6);
    }

    o.m_strText = CString(u"図形のテキスト");
    o.m_charFont.point = 100 + next();
    o.m_charFont.face = CString(u"ＭＳ ゴシック");
    o.m_charFont.rgb = (COLORREF)next();
    o.m_charFont.weight = 700;
    o.m_charFont.strikeout = next() & 1;
    o.m_charFont.underline = next() & 1;
    o.m_charFont.bold = 1;
    o.m_charFont.italic = next() & 1;
    o.m_nHPos = next() % 3;
    o.m_nVPos = next() % 3;
    o.m_strMath = kSampleMath;
    o.m_dispMath.Clear();
    o.m_dispMath.SetMathXml(o.m_strMath);
    // Takes the seed itself for the count: seed 5 gives 3 + 1 = 4 vertices in 12 slots, so the
    // archive holds two different counts.
    SetVertices(o, 3 + seed % 4, 12, next());
    o.m_nSpringRadiusX = next();
    o.m_nSpringRadiusY = next();
    o.m_nSpringRoll = next();
    o.m_nSpringHidden = next() % 3;
    o.m_dSpringRatio = next() * 1.5;
    o.m_dSpringPadding = next() / 16.0;
}

Bytes Contents(CFile& f) {
    Bytes b((size_t)f.GetLength());
    // Writing leaves the position at the end, where a read would return nothing.
    f.SeekToBegin();
    if (!b.empty()) f.Read(b.data(), (UINT)b.size());
    return b;
}

Bytes StoreFigure(CDrawObj& obj) {
    CMemFile f(4096);
    CArchive ar(&f, CArchive::store);
    obj.Serialize(ar);
    // Closing flushes the archive's buffer; before that the file may lack the last bytes.
    ar.Close();
    return Contents(f);
}

int LoadFigure(CDrawObj& obj, const Bytes& bytes, CDocument* pDoc) {
    // The memory file works directly on a writable buffer it does not own, so the copy is declared
    // first and outlives it.
    Bytes copy = bytes;
    CMemFile f(copy.data(), (UINT)copy.size());
    CArchive ar(&f, CArchive::load);
    ar.m_pDocument = pDoc;
    try {
        obj.Serialize(ar);
    } catch (CArchiveException* e) {
        // The cause must be read before Delete, which may free the exception.
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

// One archive serves all objects, so a class or object that recurs is written as a reference to
// its first appearance.
Bytes StoreObjects(const std::vector<CObject*>& objects) {
    CMemFile f(4096);
    CArchive ar(&f, CArchive::store);
    for (CObject* o : objects) ar.WriteObject(o);
    ar.Close();
    return Contents(f);
}

} // namespace figure_test
