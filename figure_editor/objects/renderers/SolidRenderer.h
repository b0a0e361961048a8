// The solids of group 6: pyramids, prisms, cone, cylinder, cuboid and cube, drawn upright in
// the figure's box in an oblique parallel projection, with the edges the solid hides dotted.
// The figure drawing makes one renderer for one paint of one solid, hands it the over-handles,
// draws, asks for the extent and throws it away.
#pragma once
#include "figure_editor/objects/renderers/SolidCases.h"
#include "platform/afx/Afx.h"
#include "platform/gdi/DC.h"

#include <initializer_list>

// The subkinds of group 6.
enum SolidKind {
    kSolidTriangularPyramid = 1,
    kSolidSquarePyramid = 2,
    kSolidCone = 3,
    kSolidTriangularPrism = 4,
    kSolidQuadPrism = 5,
    kSolidCylinder = 6,
    kSolidCuboid = 7,
    kSolidCube = 8,
};
constexpr int kSolidKindCount = 8;

class CSolidRenderer : public CObject {
public:
    CSolidRenderer();

    // Over-handle n (1..5) in object units; another n is ignored.
    void SetOverHandle(int n, int x, int y);
    // Subkind 1..8 in box (object units). The caller selected the figure's pen or the null
    // pen, its brush or the hollow brush; pPen gives the hidden edges their colour and draws
    // the cuboid's and the quadrangular prism's inner edges even with the outline off. pBrush
    // and bPen are not read. Another subkind fills the box black, unscaled.
    void Draw(CDC* pDC, CRect box, int nSubkind, BOOL bBrush, CBrush* pBrush, BOOL bPen, CPen* pPen);
    // Whether the last drawing recorded an extent, and the extent when it did. Its unit is the
    // solid's own: object units for the cuboid and the quadrangular prism, drawing units for
    // the square pyramid, the triangular prism and the cylinder.
    BOOL GetExtent(CRect* pRect) const;

    // The tangent points from (px, py) to the ellipse inscribed in the rectangle of corners
    // (x1, y1) and (x2, y2); FALSE, the points untouched, when the point is inside or on it.
    // For a point above, T1 is the left and T2 the right one.
    static BOOL GetEllipseTangents(int x1, int y1, int x2, int y2, int px, int py, CPoint* pT1, CPoint* pT2);
    // Where (x3, y3) lies from the line through the first two points: 2 below it (right of a
    // vertical one), 1 on it, 0 on the other side.
    static int SideOfLine(int x1, int y1, int x2, int y2, int x3, int y3);
    // Whether point p of pts lies in the polygon of the named points, at the layer's winding
    // rule (object units).
    static BOOL IsInside(const CPoint* pts, SolidVertex p, std::initializer_list<SolidVertex> polygon);

    // The row each case-drawn solid takes for its points (indexed by SolidVertex) and box.
    static int CuboidCaseOf(const CPoint* pts, const CRect& box);
    static int TriangularPyramidCaseOf(const CPoint* pts, const CRect& box);
    static int TriangularPrismCaseOf(const CPoint* pts, const CRect& box);
    static int SquarePyramidCaseOf(const CPoint* pts, const CRect& box);
    static int QuadPrismCaseOf(const CPoint* pts, const CRect& box);
    // The named points of subkinds 1, 2, 4, 5 and 7 in box with the over-handles A and B.
    static void SolidPoints(int nSubkind, const CRect& box, CPoint a, CPoint b, CPoint* pts);

private:
    enum ExtentUnit { kNoExtent, kObjectUnits, kDrawingUnits };
    // The pens of a row's two edge groups: null keeps the pen the caller selected.
    struct CasePens {
        CPen* first;
        CPen* second;
    };

    void DrawTriangularPyramid(CDC* pDC, const CRect& box, BOOL bBrush, CPen* pDotted);
    void DrawSquarePyramid(CDC* pDC, const CRect& box, BOOL bBrush, CPen* pDotted);
    void DrawCone(CDC* pDC, const CRect& box, BOOL bBrush, CPen* pDotted);
    void DrawTriangularPrism(CDC* pDC, const CRect& box, BOOL bBrush, CPen* pDotted);
    void DrawQuadPrism(CDC* pDC, const CRect& box, BOOL bBrush, CPen* pPen, CPen* pDotted);
    void DrawCylinder(CDC* pDC, const CRect& box, BOOL bBrush, CPen* pDotted);
    void DrawCuboid(CDC* pDC, const CRect& box, BOOL bBrush, CPen* pPen, CPen* pDotted);
    void DrawCube(CDC* pDC, const CRect& box, BOOL bBrush, CPen* pDotted);
    // The outline of a row (filled with bBrush), then its edge groups when bEdges.
    void DrawCase(CDC* pDC, const SolidCase& row, const CPoint* pts, BOOL bBrush, CasePens pens, BOOL bEdges,
                  ExtentUnit unit);
    void SetExtent(const CPoint* pts, int n, ExtentUnit unit);

    BOOL m_bExtent = FALSE;
    CRect m_rcExtent;
    CPoint m_overHandle[5];
};
