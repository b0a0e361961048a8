// The figure view: a scrolling view of the paper with its grid and figures, painted in one
// off-screen bitmap. One object unit is ZoomPer / 100 device pixels on screen; figures draw at
// five times their object units, so the mapping takes 480 drawing units to 96 * ZoomPer / 100
// pixels. It also keeps the selection: figures of the document, in the order they were chosen.
#pragma once
#include "platform/afx/List.h"
#include "platform/afxwin/ScrollView.h"

class CDrawObj;
class CFormulaLabelCtrl;
class CGorvanDoc;
class CFrameWnd;
class CCmdUI;

// Update hints of the figure document.
enum GorvanHint {
    kHintAll = 0,
    kHintFigure = 1,
    kHintList = 2,
    kHintRemoved = 3,
    kHintNothing = 4,
    kHintZoom = 5,
};

class CGorvanView : public CScrollView {
    DECLARE_DYNCREATE(CGorvanView)
public:
    CGorvanView();
    ~CGorvanView() override;

    CGorvanDoc* GetDocument() const;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL IsSelected(const CObject* pDocItem) const override;
    BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll = TRUE) override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    void OnInitialUpdate() override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    // The screen's paint through the off-screen bitmap, or the figures alone on a printer.
    void OnDraw(CDC* pDC) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

    // The screen's paint of the client rectangle: rebuilt in a bitmap, copied in one block.
    void DrawBuffered(CDC* pDC, const CRect& client);
    // Steps of the screen's paint on a context the size of the client area: the paper colour,
    // the paper, the grid, the figures with their marks and handles, the triangle preview.
    void PaintScene(CDC* pDC, const CRect& client);
    // The figures at their size on a 100 % screen, on a printer.
    void PrintFigures(CDC* pDC);

    // In place: each coordinate * ZoomPer / 100; back: * 100 / ZoomPer (both rounded).
    static void DocToDevice(CPoint* pPoint);
    static void DocToDevice(CRect* pRect);
    static void DeviceToDoc(CPoint* pPoint);
    static void DeviceToDoc(CRect* pRect);
    // Millimetres as screen pixels (through 0.1 mm units on the screen).
    static int MmToPixels(int nMillimetres);

    void DrawPaper(CDC* pDC);
    void DrawGrid(CDC* pDC);
    void DrawTrianglePreview(CDC* pDC, CPoint ptLast);

    // Repaints after a figure changed: the whole client area, without erasing, since a figure
    // may have painted outside its box.
    virtual void InvalidateObject(CDrawObj* pObj);
    // Repaints the whole client area without erasing, after a figure took its new place.
    virtual void InvalidateClient();
    // After the paper changed: the scroll extent, a full repaint and the document modified.
    void ResetScrollSizes();
    // Figures are edited in the server's own window; never in the container.
    BOOL IsInPlaceActive() const { return FALSE; }

    void SelectFigure(CDrawObj* pObj, BOOL bAdd = FALSE);
    void SelectInRect(const CRect& rect, BOOL bAdd = FALSE);
    void DeselectFigure(CDrawObj* pObj);
    void DropFromSelection(CDrawObj* pObj);
    void DuplicateSelection();
    CObList& GetSelection() { return m_selection; }

    // The pointer position for the frame's position field: millimetres while the grid has a
    // span in 0.1 mm, else dots.
    void ShowPointerPosition(CPoint point);

    CObList m_selection;
    BOOL m_bGrid = TRUE;
    BOOL m_bSnap = TRUE;
    BOOL m_bActive = FALSE;
    CPoint m_ptLast{0, 0};
    int m_nShapeOnBars = -1;

    // --- formula labels (GorvanViewMath.cpp) ---
    // The formula bar's commands go to the edit window of the selected figure, and only while
    // exactly one figure is selected: null otherwise.
    CFormulaLabelCtrl* GetSelectedMathCtrl();
    // The template of a group (1 to 14) and item (1 to n) of the formula bar.
    void InsertMathTemplate(int nGroup, int nItem);
    // The font dialog for the formula being edited.
    void MathFontChange();
    // The size dialog of matrices and equations, started at the given size; FALSE on cancel.
    virtual BOOL AskMatrixSize(int* pRows, int* pColumns);
    // --- editing commands and the clipboard (GorvanViewCommands.cpp, GorvanClipboard.cpp) ---
    // The undo and redo rules of the document's ring, which the handlers apply themselves too.
    BOOL CanUndoNow() const;
    BOOL CanRedoNow() const;
    // One selected figure, or null.
    CDrawObj* GetSingleSelection() const;
    // Copies the selection as the private clipboard format; FALSE when the clipboard refused.
    BOOL CopySelection();
    // The figures of the private format, appended topmost and selected; FALSE (and the
    // document unchanged) when the data is missing or damaged.
    BOOL PasteFromData(const BYTE* pData, size_t nSize);
    // The angle asked for by the rotate command; FALSE when cancelled.
    virtual BOOL AskRotation(int* pDegrees);
    // A triangle turned by the angle becomes a three-point triangle; others keep the angle.
    static void RotateFigure(CDrawObj* pObj, int nDegrees);
    // In-place text entry, the font dialog, the graph editor or the format sheet, by the tool
    // of the current shape.
    void RunToolOperation(UINT nCommand);
    // The frame that holds the bars: the in-place frame while in place, else the main frame.
    CFrameWnd* GetBarFrame() const;

    afx_msg void OnEditCut();
    afx_msg void OnEditCopy();
    afx_msg void OnEditPaste();
    afx_msg void OnUpdateEditPaste(CCmdUI* pCmdUI);
    afx_msg void OnUpdateAnySelected(CCmdUI* pCmdUI);
    afx_msg void OnEditClear();
    afx_msg void OnEditUndo();
    afx_msg void OnUpdateEditUndo(CCmdUI* pCmdUI);
    afx_msg void OnEditRedo();
    afx_msg void OnUpdateEditRedo(CCmdUI* pCmdUI);
    afx_msg void OnEditSelectAll();
    afx_msg void OnUpdateEditSelectAll(CCmdUI* pCmdUI);
    afx_msg void OnObjectRotate();
    afx_msg void OnUpdateObjectRotate(CCmdUI* pCmdUI);
    afx_msg void OnObjectOrder(UINT nID);
    afx_msg void OnUpdateOneSelected(CCmdUI* pCmdUI);
    afx_msg void OnTextAdd();
    afx_msg void OnUpdateTextAdd(CCmdUI* pCmdUI);
    afx_msg void OnUpdateTextEdit(CCmdUI* pCmdUI);
    afx_msg void OnTextFont();
    afx_msg void OnUpdateTextFont(CCmdUI* pCmdUI);
    afx_msg void OnTextPosition(UINT nID);
    afx_msg void OnUpdateTextPosition(CCmdUI* pCmdUI);
    afx_msg void OnObjectEdit();
    afx_msg void OnUpdateObjectEdit(CCmdUI* pCmdUI);
    afx_msg void OnObjectProperties();
    afx_msg void OnViewGrid();
    afx_msg void OnUpdateViewGrid(CCmdUI* pCmdUI);
    afx_msg void OnGridSnap();
    afx_msg void OnUpdateGridSnap(CCmdUI* pCmdUI);
    afx_msg void OnGridSettings();
    afx_msg void OnPaperSize();
    afx_msg void OnViewZoom();
    afx_msg void OnSaveScreenImage();
    afx_msg void OnViewFigureBar();
    afx_msg void OnUpdateViewFigureBar(CCmdUI* pCmdUI);
    afx_msg void OnViewMethodBar();
    afx_msg void OnUpdateViewMethodBar(CCmdUI* pCmdUI);
    afx_msg void OnShapeCommand(UINT nID);
    // --- end of the editing commands ---
    // --- pointer and key input, the tools (GorvanViewInput.cpp) ---
    // Makes the shape (low 16 bits) current and restarts the construction; some shapes ask for
    // their values first.
    void SetTool(UINT nShape);
    // The frame's bars show the shape's group and kind; nothing when they already do.
    void SyncToolBars(int nShape);
    // Command 32795: the selection tool with an empty selection.
    void OnSelectTool();
    // The floating menu for a figure of the group (0: the empty paper), at a point in object
    // units.
    void TrackObjectMenu(int x, int y, int nGroup, int nSubkind);
    // The drawing menu while a figure is drawn: 1 commit, 2 cancel, 0 continue.
    int TrackDrawingMenu(int x, int y, UINT nFlags);
    // The figure's format sheet, opened at the point (GorvanViewFormat.cpp).
    void OpenFormatSheet(CDrawObj* pObj, CPoint point = CPoint(0, 0));
    // Shows or hides the frame's formula-template bar (GorvanViewFormulaBar.cpp).
    void ShowFormulaBar(BOOL bShow);
    // The select tool's band from the press to the pointer, painted with the scene.
    void DrawRubberBand(CDC* pDC);
    // The point of a pointer message in object units: scrolled, then unzoomed.
    CPoint ClientToDoc(CPoint point) const;
    // The popup of a group's shapes under its toolbar button (1 to 11), and of a formula
    // template group under its button on the formula bar (1 to 14).
    void ShowToolPopup(int nGroup);
    void ShowMathPopup(int nGroup);
    afx_msg void OnToolGroup(UINT nID);
    afx_msg void OnMathGroup(UINT nID);
    afx_msg void OnUpdateToolGroup(CCmdUI* pCmdUI);
    // The drawing-method bar's kind list and method list changed.
    afx_msg void OnKindChosen();
    afx_msg void OnMethodChosen();
    afx_msg void OnDrawingMenuEntry();
    // Command 32769 (Escape while edited in place): the document ends the in-place activation.
    afx_msg void OnEndInPlace();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    // Arrow-key nudges since the last snapshot; the release of the key ends the run.
    BOOL m_bNudging = FALSE;
    // --- end of pointer and key input ---

protected:
    afx_msg void OnMathTemplate(UINT nID);
    afx_msg void OnMathFont();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    void SetZoomedScrollSizes();
};
