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
#include "platform/ole/OleClientItem.h"
#include "platform/win/Rect.h"

#include <memory>
#include <vector>

class CDrawItem;
class CGorvanDoc;
class CGorvanView;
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
    // Handles 1 to 8 go round the box from the top-left corner; 9 to 13 are over-handles 1 to 5;
    // any other number is the top-left corner.
    virtual CPoint GetHandle(int nHandle);
    virtual HCURSOR GetHandleCursor(int nHandle);
    virtual void Draw(CDC* pDC, int nWidthFactor);
    // Every geometry change ends here: the corners put in order, the position rectangle kept for
    // an upright box, two repaints and the document marked changed. Unchanged corners do nothing.
    virtual void MoveTo(const CPoint& tl, const CPoint& tr, const CPoint& bl, const CPoint& br,
                        CGorvanView* pView);
    // FALSE only for a box smaller than a formula label's formula.
    virtual BOOL CanMoveTo(const CPoint& tl, const CPoint& tr, const CPoint& bl, const CPoint& br,
                           CGorvanView* pView);
    // A formula label's formula size in object units (at 100 % with a window, else at the zoom).
    virtual BOOL GetMinSize(CSize* pSize, CWnd* pWnd);
    // Whether the body, the quadrilateral of the corners, meets the rectangle.
    virtual BOOL HitTest(const CRect& rect, CGorvanView* pView);
    // Drags a box handle: freely, or keeping the fixed aspect (or the box's, while Shift is held).
    virtual void MoveHandleTo(int nHandle, CPoint point, CGorvanView* pView);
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

    // Handles and hit tests. A null view repaints through the document.
    CRect GetHandleRect(int nHandle, CGorvanView* pView, int nHalf);
    // Over-handle n (1..5; another n is 1), its offset scaled by the box's size over the size it
    // was stored at.
    CPoint GetOverHandlePoint(int n, CGorvanView* pUnused = nullptr);
    // A line's handle 1 or another as one of its two end handles.
    int GetLineEndHandle(int nHandle);
    // nState 1 or 2: inverted squares on the box handles, green ones on the over-handles.
    void DrawHandles(CDC* pDC, int nState);
    void DrawCenterMark(CDC* pDC, COLORREF color);
    // The handle under the point (later handles win ties), or without bSelected 1 in the body.
    int HitTestHandles(CPoint point, CGorvanView* pView, BOOL bSelected);
    // The handle a drag of nDragHandle passes to: in general, for parallel lines, perpendiculars
    // and bisectors under construction (their reference lines given).
    int HitTestNear(CPoint point, CGorvanView* pView, BOOL bSelected, int nDragHandle);
    int HitTestNear0102(CPoint point, CGorvanView* pView, BOOL bSelected, int nDragHandle, int x1, int y1,
                        int x2, int y2);
    int HitTestNear0104(CPoint point, int x1, int y1, int x2, int y2);
    int HitTestNear0105(CPoint point, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int vx,
                        int vy);
    // Makes nHandle the line end it is nearer to, the other end opposite it.
    void SetNearerEndHandle(int nHandle);
    // Clears the over-handles; the first stage of two kinds is a figure of another kind.
    void InitKind(int nGroup, int nSubkind, int nHowto, int nStep);

    // Moving and resizing. A drag that crosses the opposite side passes to nNewHandle: the line
    // ends are renumbered and the caller's corners rearranged, then applied.
    void ChangeHandle(const CPoint& local, int nOldHandle, int nNewHandle, CPoint* tl, CPoint* tr, CPoint* bl,
                      CPoint* br, CGorvanView* pView);
    void Nudge(int left, int up, int right, int down, CGorvanView* pView);
    // Drags defining point nDragHandle (9 and up) by the rule of the figure's kind; box handles
    // go to MoveHandleTo.
    void MovePointTo(int nDragHandle, CPoint local, CGorvanView* pView);
    // A corner of a line under construction, kept parallel or perpendicular to a reference line.
    void MovePointTo0102(int x1, int y1, int x2, int y2, int nHandle, int x, int y, CGorvanView* pView);
    void MovePointTo0104(int x1, int y1, int x2, int y2, int nHandle, int x, int y, CGorvanView* pView);
    // A line from the crossing point (vx, vy) along the bisector of two reference lines.
    void MovePointTo0105(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int vx, int vy,
                         int x, int y, CGorvanView* pView);
    // Turns n points about the box's centre, positive degrees counter-clockwise on the screen.
    void RotatePoints(CPoint* pts, int n, int nDegrees);

    // Ends in-place editing: the text's first line, or the formula, which the box grows to hold.
    void CommitInPlaceEdit(CGorvanView* pView);

    // Drawing that the figure classes share. The pen of the line's style and stored width (the
    // width factor applied, then in drawing units), and the brush of the fill or the pattern:
    // FALSE when it cannot be made.
    BOOL CreateFigurePen(CPen& pen, int nWidthFactor) const;
    BOOL CreateFigureBrush(CBrush& brush) const;
    // The text placed by the placement fields against the corners tl, tr and bl (object
    // units), clipped at the box; the device context's state is restored afterwards.
    void DrawFigureText(CDC* pDC, const CPoint& tl, const CPoint& tr, const CPoint& bl, const CRect& box);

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

    // By kind and method; a line's two handles are 1 and 2, and its handle 2 is the box's 5.
    int GetHandleCount() override;
    CPoint GetHandle(int nHandle) override;
    HCURSOR GetHandleCursor(int nHandle) override;
    // A line's band, a curve's ellipse or the quadrilateral of the corners.
    BOOL HitTest(const CRect& rect, CGorvanView* pView) override;
    void MoveHandleTo(int nHandle, CPoint point, CGorvanView* pView) override;
    // As the base's copy, but a CDrawRect.
    CDrawObj* Clone(CGorvanDoc* pDoc) override;

    // A graph figure's fill requests, painted over its plane's background (box in object units).
    void FillGraphRegions(CDC* pDC, const CRect& box, int nWidthFactor);

    // The figure's pen and brush, the shape of its group, then its text and formula label; the
    // device context is left as it was found.
    void Draw(CDC* pDC, int nWidthFactor) override;
    // A closed list whose last point repeats the first: filled with the selected brush when
    // bFill, then outlined. Unturned points are multiplied by 5 in place; turned ones in a copy.
    void DrawPolygon(CDC* pDC, BOOL bFill, CBrush* pBrush, CPoint* pts, int n, int nRotate);
    // An ellipse of half axes a and b about (cx, cy), turned by nRotate degrees, as a polygon.
    void DrawRotatedEllipse(CDC* pDC, int a, int b, int nRotate, int cx, int cy);
    // The angle mark at corner nCorner (1..3) of a triangle given in object units.
    void DrawAngleSign(CDC* pDC, int nCorner, int nType, int nRadius, CPoint* pts, int n, int nRotate);
    // nCount (1..3) equal-length marks across the middle of the line.
    void DrawLineMarks(CDC* pDC, int nCount);
    // The arrowhead with its tip at (x, y), object units, at the start (nEnd 0) or the end (1).
    void DrawArrow(CDC* pDC, int nEnd, int nStyle, int nSize, int x, int y);
    // The right-angle mark at a line's end, on one side or the other.
    void DrawRightAngleEnd(CDC* pDC, int nEnd, int nSize, int x, int y, BOOL bOtherSide);

private:
    // The local copy of the box that one paint works on.
    struct DrawBox {
        CRect pos;
        CPoint tl, tr, bl, br;
    };
    void DrawLineKind(CDC* pDC, CPen& pen, DrawBox& box);
    void DrawCurveKind(CDC* pDC, const DrawBox& box);
    void DrawMarkKind(CDC* pDC, CBrush& brush, const DrawBox& box);
    void DrawPolygonKind(CDC* pDC, CBrush& brush, const DrawBox& box);
    void DrawConstructionKind(CDC* pDC, CBrush& brush, const DrawBox& box);
    void DrawSolidKind(CDC* pDC, CBrush& brush, CPen& pen, const DrawBox& box);
    void DrawGraphKind(CDC* pDC, int nWidthFactor, const DrawBox& box);
    // The corners V0 … Vn of the regular polygon (n + 1 points); FALSE for fewer than 3 corners.
    BOOL GetRegularPolygon(std::vector<CPoint>& pts);
    // The corner at which a line's start (nEnd 0) or end (1) arrowhead sits.
    int ArrowCorner(int nEnd) const;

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

    // Appends a vertex unless it repeats the last one; the slots grow by 10.
    void AddPoint(const CPoint& point, CGorvanView* pView);
    // The box becomes the vertices' bounding box: TRUE when it changed.
    BOOL RecalcBounds(CGorvanView* pView);

    // One handle per vertex, numbered from 1.
    int GetHandleCount() override;
    CPoint GetHandle(int nHandle) override;
    HCURSOR GetHandleCursor(int nHandle) override;
    // The closed polygon through the vertices, then its text in the box.
    void Draw(CDC* pDC, int nWidthFactor) override;
    // Translates the vertices with the box's top-left corner; they are never scaled.
    void MoveTo(const CPoint& tl, const CPoint& tr, const CPoint& bl, const CPoint& br,
                CGorvanView* pView) override;
    // Whether the rectangle meets the even-odd region of the vertices.
    BOOL HitTest(const CRect& rect, CGorvanView* pView) override;
    void MoveHandleTo(int nHandle, CPoint point, CGorvanView* pView) override;
    // Every archived field, the text with it, and no drag aspect.
    CDrawObj* Clone(CGorvanDoc* pDoc) override;

    // The polygon tool's settings before the polygon is in a document: stored as the figure's
    // own setters store them, without a repaint or the modified flag.
    void SetFillColor(COLORREF rgb);
    void SetHatch(int n);
    void SetBrushStyle(int n);
    void SetPattern(int n);
    void SetLineColor(COLORREF rgb);
    void SetLineWidth(int n);
    void SetLineStyle(int n);
};

// An embedded object shown as a figure, through its client item.
class CDrawOleObj : public CDrawObj {
    DECLARE_SERIAL(CDrawOleObj)
public:
    CDrawOleObj();
    CDrawOleObj(const CRect& position, const CPoint& topLeft, const CPoint& topRight,
                const CPoint& bottomLeft, const CPoint& bottomRight);
    // Releases the item's object without saving; the item stays with the document.
    ~CDrawOleObj() override;

    // The figure, then the extent and the item.
    void Serialize(CArchive& ar) override;
    // The item's picture in the box, and a tracker around it unless printing.
    void Draw(CDC* pDC, int nWidthFactor) override;
    void MoveTo(const CPoint& tl, const CPoint& tr, const CPoint& bl, const CPoint& br,
                CGorvanView* pView) override;
    // Every archived field and an item of its own with a copy of the object; an item that cannot
    // be copied throws a memory exception, nothing left behind.
    CDrawObj* Clone(CGorvanDoc* pDoc) override;
    // Deletes the item, then the figure.
    void Remove() override;
    // The open verb with Ctrl held, else the primary verb.
    virtual void OnOpen(CGorvanView* pView);

    CDrawItem* m_pClientItem = nullptr;
    CSize m_extent; // 0.01 mm, as the item last reported it; (0, 0) until known
};

// The client item of an embedded-object figure; the two point at each other.
class CDrawItem : public COleClientItem {
    DECLARE_SERIAL(CDrawItem)
public:
    CDrawItem(CGorvanDoc* pContainer = nullptr, CDrawOleObj* pDrawObj = nullptr);
    ~CDrawItem() override;

    void Serialize(CArchive& ar) override;
    void OnChange(OLE_NOTIFICATION nCode, DWORD dwParam) override;
    void OnGetItemPosition(CRect& rPosition) override;
    void OnDeactivateUI(BOOL bUndoable) override;
    void OnActivate() override;
    BOOL OnChangeItemPosition(const CRect& rectPos) override;

    // The figure's box follows a new extent: TRUE when it changed.
    BOOL UpdateExtent();
    CGorvanDoc* GetDocument() const;

    CDrawOleObj* m_pDrawObj;
};

// A group of figures, which it owns. It archives, hits, moves and copies as a plain figure and
// draws nothing.
class CDrawGroup : public CDrawObj {
    DECLARE_SERIAL(CDrawGroup)
public:
    CDrawGroup();
    // Deletes the members, the last first.
    ~CDrawGroup() override;

    CObList m_members;
};
