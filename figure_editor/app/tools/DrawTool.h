// The drawing tools. Every shape code (0 the selection, 1 to 66 the figure kinds) has exactly
// one tool object; the view hands each pointer message to the tool of the current shape code.
// The base handlers here do what every tool shares: the capture, the click count and the
// reference points of constructions of several clicks, and the undo snapshot at the release.
#pragma once
#include "figure_editor/app/tools/ToolState.h"
#include "platform/win/Rect.h"
#include "platform/win/WinTypes.h"

class CDrawObj;
class CDrawPoly;
class CGorvanView;

constexpr int kShapeSelect = 0;
constexpr int kShapeCount = 67;
constexpr int kShapeBisector = 5;
constexpr int kShapeCircle = 8;
constexpr int kShapeEllipse = 9;
constexpr int kShapeTriangle = 26;
constexpr int kShapeRegularPolygon = 27;
constexpr int kShapePolygon = 28;
constexpr int kShapeTangent = 29;
constexpr int kShapeInscribedRegular = 32;
constexpr int kShapeCircumscribedRegular = 33;
constexpr int kShapeGraph = 64;
constexpr int kShapeText = 65;
constexpr int kShapeFormula = 66;
constexpr int kShapeGroupCount = 11;

// The group (1 to 11) of a shape code; 0 for the selection and any code outside 1 to 66.
int GetShapeGroup(int nShape);
// The shape's place in its group, from 1; 1 for any code outside 1 to 66.
int GetShapeSubkind(int nShape);
// The first shape code of a group (1 to 11); 0 for another group.
int GetGroupFirstShape(int nGroup);

class CDrawTool {
public:
    // Stores the shape code and appends the tool to the tool list.
    explicit CDrawTool(int nShape);
    virtual ~CDrawTool();
    CDrawTool(const CDrawTool&) = delete;
    CDrawTool& operator=(const CDrawTool&) = delete;

    virtual void OnLButtonDblClk(CGorvanView* pView, UINT nFlags, const CPoint& point);
    virtual void OnLButtonUp(CGorvanView* pView, UINT nFlags, const CPoint& point);
    virtual void OnMouseMove(CGorvanView* pView, UINT nFlags, const CPoint& point);
    virtual void OnRButtonDown(CGorvanView* pView, UINT nFlags, const CPoint& point);
    virtual void OnCancel(CGorvanView* pView, UINT nFlags, const CPoint& point);
    virtual void OnLButtonDown(CGorvanView* pView, UINT nFlags, const CPoint& point);

    // The first tool of the list serving the shape; null outside 0 to 66.
    static CDrawTool* FindTool(int nShape);
    // The point on the document's grid while snapping is on; else the point itself.
    static CPoint SnapToGrid(CGorvanView* pView, CPoint point);

    // The editing operations on the sole selected figure, also reached from view commands.
    static void StartInPlaceEdit(CGorvanView* pView);
    static void ChangeFont(CGorvanView* pView);
    static void EditGraph(CGorvanView* pView);
    // The format sheet on the sole selected figure (the view's hook opens it).
    static void OpenFormatSheet(CGorvanView* pView, const CPoint& point);

    // The creation tool's geometry: whether the lines (x1,y1)-(x2,y2) and (x3,y3)-(x4,y4) count
    // as parallel, and where they cross.
    static BOOL AreLinesParallel(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    static CPoint IntersectLines(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    static BOOL AreLinesParallel(const CPoint& a1, const CPoint& b1, const CPoint& a2, const CPoint& b2) {
        return AreLinesParallel(a1.x, a1.y, b1.x, b1.y, a2.x, a2.y, b2.x, b2.y);
    }
    static CPoint IntersectLines(const CPoint& a1, const CPoint& b1, const CPoint& a2, const CPoint& b2) {
        return IntersectLines(a1.x, a1.y, b1.x, b1.y, a2.x, a2.y, b2.x, b2.y);
    }

    // The construction starts over with the selection tool: this tool's figures forgotten,
    // the click count 0. The capture stays as it is.
    void Reset();
    // Ends whatever construction is under way: every tool reset, the capture released.
    static void Abandon();
    // The document says a figure left its list (null: every figure did). No tool keeps a
    // pointer to it; a construction that needed it is abandoned.
    static void FigureLeaving(CDrawObj* pObj);

    // Takes and ends the pointer grab of a tool (bToolCapture follows).
    static void Capture(CGorvanView* pView);
    static void Release(CGorvanView* pView);

    // The head of the tool list.
    static CDrawTool* First();
    CDrawTool* Next() const { return m_pNext; }

    int m_nShape;
    CDrawObj* m_pRef1 = nullptr;
    CDrawObj* m_pRef2 = nullptr;
    CDrawPoly* m_pPoly = nullptr;

protected:
    // The in-place text or formula editing of the sole selected figure ends; for a new press.
    static void CommitSoleSelection(CGorvanView* pView);
    // The press that completes a step of a construction: continue it or finish it.
    void CompleteStep(CGorvanView* pView);
    // The graph and text steps end the construction and open their editor.
    void FinishGraphStep(CGorvanView* pView);
    void FinishTextStep(CGorvanView* pView);

private:
    CDrawTool* m_pNext = nullptr;
};
