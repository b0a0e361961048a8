// A small grid of our own for the name-field, answer-display and field-layout grids: a corner, column and
// row headings, and cells that hold a text, a check box or a picture. Rows scroll; a click
// toggles a check box; double clicks on the headings, clicks and keys are handed to the
// subclass. Column -1 is the row headings, row -1 the column headings.
#pragma once

#include "platform/afxwin/Wnd.h"
#include "platform/gdi/GdiObject.h"
#include "gui/controls/CheckCells.h"

#include <vector>

class CCheckGrid : public CWnd {
    DECLARE_DYNAMIC(CCheckGrid)
public:
    enum { CELL_TEXT = 0, CELL_CHECK = 1, CELL_PICTURE = 2 };
    // Texts stand centred in the cell's height, on the left or in the middle.
    enum { ALIGN_LEFT = 0, ALIGN_CENTER = 1 };

    CCheckGrid();
    ~CCheckGrid() override;

    // Creates the grid as a visible child with a tab stop, then runs OnSetup.
    BOOL CreateGrid(const RECT& rect, CWnd* pParent, UINT nID);
    // Creates the grid inside the dialog's placeholder frame (one pixel in from each side) as
    // control 1, and gives it the focus.
    BOOL CreateOverPlaceholder(CWnd* pDialog, UINT nPlaceholderID);

    void SetDefFont(CFont* pFont) { m_pFont = pFont; }
    void SetSH_Width(int width) { m_nSideWidth = width; }
    void SetDefRowHeight(int height) { m_nDefRowHeight = height; }
    void SetDefColWidth(int width) { m_nDefColWidth = width; }
    void SetNumberRows(int rows);
    void SetNumberCols(int cols);
    int GetNumberRows() const { return (int)m_rowHeights.size(); }
    int GetNumberCols() const { return (int)m_colWidths.size(); }
    void SetColWidth(int col, int width);
    void SetRowHeight(int row, int height);

    void QuickSetText(int col, int row, const CString& text);
    CString QuickGetText(int col, int row) const;
    void QuickSetAlignment(int col, int row, int align);
    void QuickSetCellType(int col, int row, int type);
    void QuickSetBitmap(int col, int row, CBitmap* pBitmap);
    // A data cell's ground instead of white.
    void QuickSetBackColor(int col, int row, COLORREF color);

    // The check boxes of the cells.
    CCheckCells m_Checks;
    void RedrawCell(int col, int row);
    void RedrawAll();

    // Where a cell stands in the client area now (empty when scrolled away); the hit test gives
    // the cell under a point, FALSE outside every cell and heading.
    CRect GetCellRect(int col, int row) const;
    BOOL HitTest(CPoint point, int* col, int* row) const;
    int GetTopRow() const { return m_nTopRow; }

protected:
    // The grid's notifications.
    virtual void OnSetup() {}
    virtual void OnLClicked(int /*col*/, int /*row*/) {}
    virtual void OnTH_DClicked(int /*col*/) {}
    virtual void OnSH_DClicked(int /*row*/) {}

    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    DECLARE_MESSAGE_MAP()

private:
    struct Cell {
        CString text;
        int align = ALIGN_LEFT;
        int type = CELL_TEXT;
        CBitmap* bitmap = nullptr;
        bool hasBack = false;
        COLORREF back = 0;
    };
    Cell* At(int col, int row);
    const Cell* At(int col, int row) const;
    void Resize();
    int HeadingHeight() const;
    int VisibleRows(int fromRow) const;
    void UpdateScrollBar();
    void ScrollTo(int topRow);
    void Click(int col, int row);
    void DrawCell(CDC& dc, const CRect& r, int col, int row);

    CFont* m_pFont = nullptr;
    int m_nSideWidth = 40;
    int m_nDefRowHeight = 20;
    int m_nDefColWidth = 60;
    std::vector<int> m_rowHeights;
    std::vector<int> m_colWidths;
    std::vector<Cell> m_cells; // (rows + 1) x (cols + 1), headings first
    int m_nTopRow = 0;
    int m_nCurCol = 0, m_nCurRow = 0; // the cell the keys work on
    BOOL m_bFocus = FALSE;
};
