// The figure objects. One record, CDrawObj, carries every kind of figure: its shape group and
// subkind (ShapeCodes.h) choose which of its fields a kind reads. Coordinates are object units
// (ScaleBy5.h); the box is four corner points beside the bounding rectangle, so that skewed
// and turned figures keep their shape. The classes over it archive the record unchanged
// (CDrawOleObj adds its embedded item).
#pragma once
#include "figure_editor/app/InPlaceEdit.h"
#include "figure_editor/graphs/GraphRecords.h"
#include "figure_editor/labels/FormulaLabelCtrl.h"
#include "model/formula/EditMath.h"
#include "platform/afx/Afx.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObject.h"
#include "platform/win/Rect.h"

#include <memory>

class CGorvanDoc;
struct CGraphFillCache;

// The colour that stands for none: as a line or fill colour it switches the outline or the
// interior off.
constexpr COLORREF kNoColor = 0xF0F0F0;
// The angles of the stored figures' geometry, to their own precision rather than the library's.
constexpr double kFigureHalfPi = 1.5707963267949;
constexpr double kFigurePi = 3.1415926535898;
constexpr double kFigureTwoPi = 6.2831853071796;
constexpr int kOverHandleCount = 5;
constexpr int kAngleMarkCount = 4;
constexpr int kArmCount = 9;

class CDrawObj : public CObject {
    DECLARE_SERIAL(CDrawObj)
public:
    // The archive or the figure XML fills the fields; until then they are zero, but for the
    // spring values.
    CDrawObj();
    // A new figure of the box and its corners, every other field at its default.
    CDrawObj(const CRect& position, const CPoint& topLeft, const CPoint& topRight, const CPoint& bottomLeft,
             const CPoint& bottomRight);
    ~CDrawObj() override;
    CDrawObj(const CDrawObj&) = delete;
    CDrawObj& operator=(const CDrawObj&) = delete;

    // The figure archive (fixed part of 14470 bytes, then texts, vertices and spring values).
    // Loading takes the archive's document; a vertex count above the slot count is a damaged
    // archive.
    void Serialize(CArchive& ar) override;

    virtual int GetHandleCount() { return 8; }
    virtual void Draw(CDC* pDC, int nWidthFactor);
    // A plain CDrawObj with the same archived fields, appended to pDoc when given.
    virtual CDrawObj* Clone(CGorvanDoc* pDoc);
    // Deletes the figure.
    virtual void Remove();
    // Every compared field equal; the unused spring radius, the vertices of figures that are
    // not free polygons and the bytes after a NUL in a graph text do not count.
    virtual BOOL IsEqual(const CDrawObj* pOther) const;
    BOOL IsNotEqual(const CDrawObj* pOther) const { return !IsEqual(pOther); }

    // Repaints every view of the document (hint 1, this figure).
    void UpdateAllViews();
    // The text font: the figure's size or the program's default, heights in object units.
    void GetLogFont(LOGFONTA* pLogFont, CDC* pDC);
    // Orders each pair of corner coordinates (left before right, top before bottom).
    void NormalizeCorners();

    void InitGraphData();
    void InitGraphAxis();
    // Graph n (0..9), or all ten when n < 0.
    void InitGraphItem(int n);
    // Fill request n (0..98), or all 99 when n < 0.
    void InitGraphPaint(int n);

    // Property setters: store, repaint all views and mark the document changed. The font
    // setters only mark it changed. A figure outside a document only stores.
    void SetFillColor(COLORREF rgb);
    void SetHatch(int n);
    void SetBrushStyle(int n);
    void SetPattern(int n);
    void SetLineColor(COLORREF rgb);
    void SetLineWidth(int n);
    // A broken style also makes both widths 0.
    void SetLineStyle(int n);
    void SetMarkStyle(int n);
    void SetStartArrowStyle(int n);
    void SetStartArrowSize(int n);
    void SetEndArrowStyle(int n);
    void SetEndArrowSize(int n);
    void SetAspect(double d);
    void SetRotate(int n);
    void SetCornerCount(int n);
    void SetLatticeX(int n);
    void SetLatticeY(int n);
    void SetScaleMain(int n);
    void SetScaleLabel(int n);
    void SetScaleSub(int n);
    void SetScaleMin(int n);
    void SetScaleMax(int n);
    void SetScaleSpanMain(int n);
    void SetScaleSpanSub(int n);
    void SetScaleTurn(int n);
    void SetFontPoint(int n);
    void SetFontFace(LPCSTR face);
    void SetFontColor(int rgb);
    void SetFontWeight(int n);
    void SetFontStrikeOut(int n);
    void SetFontUnderline(int n);
    void SetFontBold(int n);
    void SetFontItalic(int n);
    // Arm n (1..9); another n changes nothing but still repaints.
    void SetSignArm(int n, BOOL on);
    void SetSignReverse(BOOL on);
    void SetGraphAxisColor(COLORREF rgb);
    void SetGraphAxisWidth(int n);
    void SetGraphStartArrowStyle(int n);
    void SetGraphStartArrowSize(int n);
    void SetGraphEndArrowStyle(int n);
    void SetGraphEndArrowSize(int n);

    // Construction geometry. TL, TR, BL, BR are the corners; results are truncated toward
    // zero. A result that no int can hold gives the first point of the arguments instead.
    // The mean of the corners, rounded half up for non-negative values.
    CPoint GetCenter() const;
    double GetCenterX() const;
    double GetCenterY() const;
    static double GetRectCenterX(const CRect& rc);
    static double GetRectCenterY(const CRect& rc);
    CSize GetHalfSize() const;
    double GetHalfWidth() const;
    double GetHalfHeight() const;
    // The point of the ellipse with half axes rx, ry about (cx, cy) toward (px, py), relative
    // to the top-left corner of the ellipse's box; the rightmost point when (px, py) is the
    // centre.
    static CPoint GetEllipsePoint(int cx, int cy, int rx, int ry, int px, int py);
    // The same on a circle, relative to its box.
    static double GetCirclePointX(double cx, double cy, double r, int px, int py);
    static double GetCirclePointY(double cx, double cy, double r, int px, int py);
    // The tangent points from (px, py) to the circle of centre (cx, cy) and radius rx; FALSE
    // with both points (0, 0) when the point is on or inside the circle.
    static BOOL GetTangentPoints(int cx, int cy, int rx, int ry, int px, int py, CPoint* t1, CPoint* t2);
    // The point of the bisector at vertex (vx, vy) between the lines a1-b1 and a2-b2 that
    // follows the mouse at (px, py), in the angle the mouse is in.
    static CPoint* GetBisectorPoint(CPoint* out, const CPoint& a1, const CPoint& b1, const CPoint& a2,
                                    const CPoint& b2, int vx, int vy, int px, int py);
    static double GetDistance(int x1, int y1, int x2, int y2);
    // The radius of the inscribed circle, 0.0 for coincident or collinear points (the centre
    // is then left as it was).
    static double GetIncircle(const CPoint& p1, const CPoint& p2, const CPoint& p3, CPoint* centre);
    // The radius of the circle through the points; two coincident points make the others'
    // distance a diameter, collinear points their outer extent.
    static double GetCircumcircle(const CPoint& p1, const CPoint& p2, const CPoint& p3, CPoint* centre);
    // 1 on the line, 2 below it (right of a vertical one), 0 on the other side.
    static int GetLineSide(int x1, int y1, int x2, int y2, int px, int py);
    static CPoint GetPerpendicularFoot(int x1, int y1, int x2, int y2, int px, int py);
    // The smallest rectangle holding the n points (n >= 1; empty for none).
    static CRect GetPointsBounds(const CPoint* pts, int n);

    // --- the figure record ---
    int m_nGroup = 0;
    int m_nSubkind = 0;
    int m_nHowto = 0;
    CRect m_position;
    CPoint m_ptTopLeft;
    CPoint m_ptTopRight;
    CPoint m_ptBottomLeft;
    CPoint m_ptBottomRight;
    double m_dAspect = 0.0;
    double m_dDragAspect = 0.0;
    int m_nStHandle = 0;
    int m_nEdHandle = 0;
    int m_nRotate = 0;
    BOOL m_bPen = FALSE;
    LOGPEN m_logpen{};
    BOOL m_bBrush = FALSE;
    LOGBRUSH m_logbrush{};
    int m_nPattern = 0;
    int m_nMarkStyle = 0;
    int m_nStArrowStyle = 0;
    int m_nStArrowSize = 0;
    int m_nEdArrowStyle = 0;
    int m_nEdArrowSize = 0;
    CPoint m_ptRound;
    CSize m_overSrc[kOverHandleCount];
    CSize m_overLen[kOverHandleCount];
    int m_nAngleType[kAngleMarkCount]{};
    int m_nAngleRadius[kAngleMarkCount]{};
    int m_nCorners = 0;
    int m_nLatticeX = 0;
    int m_nLatticeY = 0;
    int m_nScaleMain = 0;
    int m_nScaleLabel = 0;
    int m_nScaleSub = 0;
    int m_nScaleMin = 0;
    int m_nScaleMax = 0;
    int m_nScaleSpanMain = 0;
    int m_nScaleSpanSub = 0;
    BOOL m_bScaleTurn = FALSE;
    BOOL m_bArm[kArmCount]{};
    BOOL m_bReverse = FALSE;
    GraphAxis m_graphAxis{};
    GraphItem m_graphItem[kGraphItemCount]{};
    GraphPaint m_graphPaint[kGraphPaintCount]{};
    CInPlaceEdit m_editText;
    CFont m_font;
    CString m_strText;
    CCharFont m_charFont;
    int m_nHPos = 0;
    int m_nVPos = 0;
    CString m_strMath;
    CFormulaLabelCtrl m_mathCtrl;
    CEditEditMath m_dispMath;
    int m_nSpringRadiusX = 2;
    int m_nSpringRadiusY = 4;
    int m_nSpringRoll = 10;
    int m_nSpringHidden = 0;
    double m_dSpringRatio = 50.0;
    double m_dSpringPadding = 1.0;
    int m_nPoints = 0;
    int m_nAllocPoints = 0;
    CPoint* m_points = nullptr;
    BOOL m_bDrawExtent = FALSE;
    CRect m_rcDrawExtent;
    CGorvanDoc* m_pDocument = nullptr;

private:
    // The refresh that ends every property setter, and the font setters' mark.
    void Changed();
    void FontChanged();
};

// Every figure kind but the free polygon.
class CDrawRect : public CDrawObj {
    DECLARE_SERIAL(CDrawRect)
public:
    CDrawRect();
    CDrawRect(const CRect& position, const CPoint& topLeft, const CPoint& topRight, const CPoint& bottomLeft,
              const CPoint& bottomRight);

    // A graph figure's fill requests, painted over its plane's background (box in object units).
    void FillGraphRegions(CDC* pDC, const CRect& box, int nWidthFactor);

private:
    // The outlines traced at the last fill, kept while the box's size and the graph records
    // stay as they were.
    std::shared_ptr<CGraphFillCache> m_graphFillCache;
};

// The free polygon (shape code 28).
class CDrawPoly : public CDrawObj {
    DECLARE_SERIAL(CDrawPoly)
public:
    CDrawPoly();
    // A polygon with no vertices yet.
    CDrawPoly(const CRect& position, const CPoint& topLeft, const CPoint& topRight, const CPoint& bottomLeft,
              const CPoint& bottomRight);
};

// An embedded object shown as a figure.
class CDrawOleObj : public CDrawObj {
    DECLARE_SERIAL(CDrawOleObj)
public:
    CDrawOleObj();
};

// A group of figures.
class CDrawGroup : public CDrawObj {
    DECLARE_SERIAL(CDrawGroup)
public:
    CDrawGroup();
};
