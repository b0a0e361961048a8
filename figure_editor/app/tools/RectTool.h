// The creation tool: every figure kind but the free polygon, one object per shape code. A figure
// is built by a sequence of presses; between presses one of its points follows the pointer
// through the select tool's move handling. The press handling is a small machine written as
// tables: which presses wait for an existing figure, what each of the five picks accepts, and what
// a press does per shape, drawing method and click count.
#pragma once
#include "figure_editor/app/tools/DrawTool.h"
#include "platform/gdi/GdiTypes.h"

class CDrawObj;
class CGorvanDoc;

// The kinds of existing figure a construction can start from.
enum PickKind { kPickNone, kPickLine, kPickCircle, kPickEllipse, kPickTriangle, kPickParallelogram };

// A row of the pick table: the shapes and drawing methods (bit n for method n) that wait for a
// figure of the kind at the click count.
struct CPickRule {
    int nShape;
    unsigned methods;
    int nClickCount;
    PickKind kind;
};

// What a press without the capture does, by shape, method and click count (first row wins).
enum Completion {
    kCompletionThrough,       // a new figure at the press
    kCompletionEnd,           // the press ends
    kCompletionNext,          // the click count goes up and the press ends
    kCompletionDone,          // the construction is finished
    kCompletionCopy,          // a same-length parallel copy through the press
    kCompletionAskAngle,      // the angle of two lines is asked
    kCompletionSecondLine,    // the second of two lines at an angle
    kCompletionPerpendicular, // a perpendicular from the press
    kCompletionTypedTriangle, // the triangle of the typed values
    kCompletionTangents,      // the tangent lines
    kCompletionSolidStep,     // the apex or slant of a solid
};
struct CCompletionRule {
    int nFirstShape, nLastShape;
    unsigned methods;
    int nMinClicks, nMaxClicks;
    Completion action;
};

constexpr unsigned kAnyMethod = ~0u;
constexpr unsigned Method(int n) {
    return 1u << n;
}

class CRectTool : public CDrawTool {
public:
    explicit CRectTool(int nShape);

    void OnLButtonDown(CGorvanView* pView, UINT nFlags, const CPoint& point) override;
    void OnLButtonUp(CGorvanView* pView, UINT nFlags, const CPoint& point) override;
    void OnMouseMove(CGorvanView* pView, UINT nFlags, const CPoint& point) override;
    void OnRButtonDown(CGorvanView* pView, UINT nFlags, const CPoint& point) override;

    // The tables, for tests to walk.
    static const CPickRule* PickRules(int* pCount);
    static const CCompletionRule* CompletionRules(int* pCount);
    // The pick the shape waits for at the click count with the method; kPickNone when none.
    static PickKind PickFor(int nShape, int nMethod, int nClickCount);
    static Completion CompletionFor(int nShape, int nMethod, int nClickCount);
    // The message and the figure a pick accepts.
    static const char16_t* PickMessage(PickKind kind);
    static BOOL PickAccepts(PickKind kind, const CDrawObj* pObj);
    // The size a new figure starts at, (0, 0) or (5, 5).
    static CSize InitialSize(int nShape, int nMethod);

    // A plain line of the rectangle from its start handle, with the pen and brush given; the
    // construction ends and the line is the only selected figure.
    static CDrawObj* CreateLine(CGorvanView* pView, const CRect& rect, int nStartHandle, BOOL bPen,
                                const LOGPEN& pen, BOOL bBrush, const LOGBRUSH& brush);

private:
    // Step 2 and 3 of a press without the capture; FALSE when the press ended there.
    BOOL Pick(CGorvanView* pView, CPoint p);
    BOOL Complete(CGorvanView* pView, UINT nFlags, CPoint p, CPoint raw);
    // Step 4: the new figure at the press, after the base press handler.
    void NewFigure(CGorvanView* pView, UINT nFlags, CPoint p);
    // Reset, then the press once more (with the current shape 0 it does nothing more).
    void Done(CGorvanView* pView, UINT nFlags, CPoint p);

    void ParallelCopy(CGorvanView* pView, CPoint raw);
    void Perpendicular(CGorvanView* pView, CPoint raw);
    void AskAngle(CGorvanView* pView);
    void SecondLine(CGorvanView* pView);
    void Tangents(CGorvanView* pView);
    void TypedTriangle(CGorvanView* pView);

    // The figure made as a copy of m_pRef1, in the list and selected.
    CDrawObj* CopyOfReference(CGorvanView* pView);
    int MethodOf(CGorvanView* pView) const;
    void ApplyCursor(CGorvanView* pView) const;
};

// The pointer onto a point in object units, clipped to the square of the half size there and set
// free again; the tool state takes the point as the pointer's, whether it moved or not.
void WarpPointer(CGorvanView* pView, CPoint point, int nHalf);
