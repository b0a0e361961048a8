// The base of every formula node that holds other formula nodes: argument rows closed by a
// formula line break, measured and stacked as the lines of one layout box, children aligned
// on a common axis, script sizes, the on-screen marker of empty rows and the row hit test.
#pragma once

#include "model/edit/EditContainer.h"
#include "platform/gdi/Gdi.h"

class CEditMathChar;

// The declarations every formula layout class shares: construction, the row hit test,
// layout, arrangement, drawing and row sizes.
#define QM_MATH_LAYOUT(class_name)                                                                           \
    DECLARE_SERIAL(class_name)                                                                               \
public:                                                                                                      \
    class_name();                                                                                            \
    ~class_name() override;                                                                                  \
    CEditNode* HitTest(int x, int y, int* pAfter) override {                                                 \
        return HitTestRows(x, y, pAfter);                                                                    \
    }                                                                                                        \
    void Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;                         \
    int Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) override;                                           \
    void Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;                           \
    void ApplyFontSize(CEditUndoList* pUndo) override;

class CEditMathContainer : public CEditContainer {
    DECLARE_SERIAL(CEditMathContainer)
public:
    CEditMathContainer();
    explicit CEditMathContainer(DWORD type);
    ~CEditMathContainer() override;

    void Serialize(CArchive& ar) override;
    void Layout(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    int Arrange(EDIT_LAYOUT_CONTEXT* pCtx, int vertical) override;
    void Draw(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx) override;
    void ApplyDefaultSize(CDefaultFonts* pFonts, CEditUndoList* pUndo) override;

    // --- added virtual operations, in slot order ---
    virtual CEditNode* GetFirstMathLineBreak();
    virtual void ApplyFontSize(CEditUndoList* pUndo);

    // The hit test every layout class installs: a child that takes the point, else the first
    // or last child of the row whose line spans y.
    CEditNode* HitTestRows(int x, int y, int* pAfter);
    // The hit test of the first child that takes the point; null when none does.
    CEditNode* HitTestChildren(int x, int y, int* pAfter);
    // Takes the font, colour, shading and border, decoration and serial-number records of a
    // MathML element; the LOGFONTA stays as it is (model/mathml).
    void ApplyElementFormat(CQMXMLNode* pElement);

    // --- helpers of the layout classes ---
    // Height of the container's font (negative, as stored) and of its script rows.
    LONG FullHeight() const { return m_Layout.lf.lfHeight; }
    LONG ScriptHeight() const { return m_Layout.lf.lfHeight * 60 / 105; }
    // Number of rows (line records of box 0), 0 without a box.
    int RowCount();
    // Row k, or null when there is no such row.
    EDIT_LINE_INFO* Row(int k);
    // Appends one empty row per height.
    void AppendRows(const LONG* heights, int count);
    // Gives each child the height of its row (rows counted by the line breaks passed);
    // nested formula containers size themselves after.
    void ApplyRowHeights(const LONG* heights, int count, CEditUndoList* pUndo);
    // Places the rows' children from the row origins; lines past the last origin continue
    // where the previous line ended.
    void WalkRows(const POINT* origins, int count, int vertical);
    // Places one row's children from (x, y), recording cells, indexes and the row rectangle.
    void PlaceRow(int k, int x, int y, int vertical, int lineSpacing = 0, int letterSpacing = 0);
    // The green marker of each direct child that is an empty row (screen only).
    void DrawEmptyRowMarkers(CDC* pDC, CEditMapper* pMapper);
    static void DrawEmptyRowMarker(CDC* pDC, CEditMapper* pMapper, CEditNode* pChild);
    // Inside an in-text answer while answers are hidden.
    BOOL IsInHiddenAnswer();
    // Measures the rows of this container; wrap is never done by width (rows must stay rows).
    void MeasureRows(CDC* pDC, CEditMapper* pMapper, EDIT_LAYOUT_CONTEXT* pCtx);
    // Lays an embedded character out on its own.
    static void LayoutMember(CEditMathChar* pChar, CDC* pDC, CEditMapper* pMapper);
    // Places an embedded character with its top-left at (x, top); its cell is its box.
    static void ArrangeMember(CEditMathChar* pChar, int x, int top, int vertical);
};

// The first character of a node's text, 0 when it has none.
WCHAR FirstCharOf(CEditNode* pNode);
BOOL HasText(CEditNode* pNode);
// The node's own cell in device units.
RECT DeviceRectOf(CEditNode* pNode, CEditMapper* pMapper);
// A length in document units as device units (x scale).
int DeviceLength(CEditMapper* pMapper, int units);
// A black polyline through document points, the pen given in document units.
void DrawDocPolyline(CDC* pDC, CEditMapper* pMapper, const POINT* pts, int count, int penUnits);

// Sets a layout's width, height, ascent and axis.
void SetMeasures(EDIT_LAYOUT_INFO& l, int w, int h, int a, int c);
// Sets the node's rectangle at the context's pen, its ascent (or, on the axis, its axis) on
// the line's; gives back the box top and, when asked, the line's reference y.
int PlaceBox(EDIT_LAYOUT_INFO& l, EDIT_LAYOUT_CONTEXT* pCtx, BOOL onAxis, int* pRef = nullptr);
// Reads or writes int32 fields of a layout's own archive form.
void SerializeInts(CArchive& ar, int* const* fields, int count);

// Lengths of the layouts (0.01 mm): 1.5 pt gap, 0.5 pt margin, the half-point stroke.
enum : int { kMathGap = 53, kMathMargin = 18, kMathStroke = 17, kMathPoint = 35 };
