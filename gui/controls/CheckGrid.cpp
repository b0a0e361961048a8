#include "gui/controls/CheckGrid.h"

IMPLEMENT_DYNAMIC(CCheckGrid, CWnd)

BEGIN_MESSAGE_MAP(CCheckGrid, CWnd)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_KEYDOWN()
ON_WM_VSCROLL()
ON_WM_MOUSEWHEEL()
ON_WM_SIZE()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

namespace {

const COLORREF kHeading = RGB(0xE4, 0xE4, 0xE4);
const COLORREF kLines = RGB(0xA0, 0xA0, 0xA0);
const int kBox = 13; // the check box's side in pixels

} // namespace

CCheckGrid::CCheckGrid() = default;
CCheckGrid::~CCheckGrid() = default;

BOOL CCheckGrid::CreateGrid(const RECT& rect, CWnd* pParent, UINT nID) {
    if (!CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_BORDER, rect, pParent,
                  nID))
        return FALSE;
    OnSetup();
    UpdateScrollBar();
    return TRUE;
}

BOOL CCheckGrid::CreateOverPlaceholder(CWnd* pDialog, UINT nPlaceholderID) {
    CWnd* frame = pDialog ? pDialog->GetDlgItem(nPlaceholderID) : nullptr;
    if (!frame) return FALSE;
    CRect r;
    frame->GetWindowRect(&r);
    pDialog->ScreenToClient(&r);
    r.DeflateRect(1, 1);
    if (!CreateGrid(r, pDialog, 1)) return FALSE;
    SetFocus();
    return TRUE;
}

void CCheckGrid::Resize() {
    const int rows = GetNumberRows(), cols = GetNumberCols();
    std::vector<Cell> cells((size_t)(rows + 1) * (size_t)(cols + 1));
    m_cells.swap(cells);
    m_Checks.Resize(rows, cols);
    m_nTopRow = 0;
}

void CCheckGrid::SetNumberRows(int rows) {
    m_rowHeights.assign((size_t)(rows > 0 ? rows : 0), m_nDefRowHeight);
    Resize();
}

void CCheckGrid::SetNumberCols(int cols) {
    m_colWidths.assign((size_t)(cols > 0 ? cols : 0), m_nDefColWidth);
    Resize();
}

void CCheckGrid::SetColWidth(int col, int width) {
    if (col == -1)
        m_nSideWidth = width;
    else if (col >= 0 && col < GetNumberCols())
        m_colWidths[(size_t)col] = width;
}

void CCheckGrid::SetRowHeight(int row, int height) {
    if (row >= 0 && row < GetNumberRows()) m_rowHeights[(size_t)row] = height;
}

CCheckGrid::Cell* CCheckGrid::At(int col, int row) {
    if (col < -1 || col >= GetNumberCols() || row < -1 || row >= GetNumberRows()) return nullptr;
    return &m_cells[(size_t)(row + 1) * (size_t)(GetNumberCols() + 1) + (size_t)(col + 1)];
}

const CCheckGrid::Cell* CCheckGrid::At(int col, int row) const {
    return const_cast<CCheckGrid*>(this)->At(col, row);
}

void CCheckGrid::QuickSetText(int col, int row, const CString& text) {
    if (Cell* c = At(col, row)) c->text = text;
}

CString CCheckGrid::QuickGetText(int col, int row) const {
    const Cell* c = At(col, row);
    if (!c) return CString();
    if (c->type == CELL_CHECK) return m_Checks.Get(row, col) ? "1" : "0";
    return c->text;
}

void CCheckGrid::QuickSetAlignment(int col, int row, int align) {
    if (Cell* c = At(col, row)) c->align = align;
}

void CCheckGrid::QuickSetCellType(int col, int row, int type) {
    if (Cell* c = At(col, row)) c->type = type;
}

void CCheckGrid::QuickSetBitmap(int col, int row, CBitmap* pBitmap) {
    if (Cell* c = At(col, row)) {
        c->type = CELL_PICTURE;
        c->bitmap = pBitmap;
    }
}

void CCheckGrid::QuickSetBackColor(int col, int row, COLORREF color) {
    if (Cell* c = At(col, row)) {
        c->hasBack = true;
        c->back = color;
    }
}

int CCheckGrid::HeadingHeight() const {
    return 22;
}

CRect CCheckGrid::GetCellRect(int col, int row) const {
    int x = 0;
    if (col >= 0) {
        x = m_nSideWidth;
        for (int c = 0; c < col; ++c) x += m_colWidths[(size_t)c];
    }
    const int w = col < 0 ? m_nSideWidth : col < GetNumberCols() ? m_colWidths[(size_t)col] : 0;
    if (row == -1) return CRect(x, 0, x + w, HeadingHeight());
    if (row < m_nTopRow || row >= GetNumberRows()) return CRect(0, 0, 0, 0);
    int y = HeadingHeight();
    for (int r = m_nTopRow; r < row; ++r) y += m_rowHeights[(size_t)r];
    return CRect(x, y, x + w, y + m_rowHeights[(size_t)row]);
}

BOOL CCheckGrid::HitTest(CPoint point, int* col, int* row) const {
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(point)) return FALSE;
    int c = -2;
    if (point.x < m_nSideWidth) {
        c = -1;
    } else {
        int x = m_nSideWidth;
        for (int i = 0; i < GetNumberCols() && c == -2; ++i) {
            x += m_colWidths[(size_t)i];
            if (point.x < x) c = i;
        }
    }
    int r = -2;
    if (point.y < HeadingHeight()) {
        r = -1;
    } else {
        int y = HeadingHeight();
        for (int i = m_nTopRow; i < GetNumberRows() && r == -2; ++i) {
            y += m_rowHeights[(size_t)i];
            if (point.y < y) r = i;
        }
    }
    if (c == -2 || r == -2) return FALSE;
    *col = c;
    *row = r;
    return TRUE;
}

int CCheckGrid::VisibleRows(int fromRow) const {
    CRect client;
    GetClientRect(&client);
    int y = HeadingHeight(), n = 0;
    for (int r = fromRow; r < GetNumberRows(); ++r) {
        y += m_rowHeights[(size_t)r];
        if (y > client.bottom && n > 0) break;
        ++n;
    }
    return n;
}

void CCheckGrid::UpdateScrollBar() {
    if (!GetSafeHwnd()) return;
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = GetNumberRows() > 0 ? GetNumberRows() - 1 : 0;
    si.nPage = (UINT)VisibleRows(m_nTopRow);
    si.nPos = m_nTopRow;
    SetScrollInfo(SB_VERT, &si, TRUE);
}

void CCheckGrid::ScrollTo(int topRow) {
    // The last rows fill the window: never scroll past the point where they show.
    const int rows = GetNumberRows();
    int last = rows > 0 ? rows - 1 : 0;
    while (last > 0 && VisibleRows(last - 1) == rows - (last - 1)) --last;
    if (topRow > last) topRow = last;
    if (topRow < 0) topRow = 0;
    if (topRow == m_nTopRow) return;
    m_nTopRow = topRow;
    UpdateScrollBar();
    Invalidate(FALSE);
}

void CCheckGrid::RedrawCell(int col, int row) {
    if (!GetSafeHwnd()) return;
    CRect r = GetCellRect(col, row);
    if (!r.IsRectEmpty()) InvalidateRect(&r, FALSE);
}

void CCheckGrid::RedrawAll() {
    if (GetSafeHwnd()) Invalidate(FALSE);
}

void CCheckGrid::DrawCell(CDC& dc, const CRect& r, int col, int row) {
    const Cell* c = At(col, row);
    const bool heading = col < 0 || row < 0;
    dc.FillSolidRect(&r, heading ? kHeading : c && c->hasBack ? c->back : RGB(255, 255, 255));
    CPen lines(PS_SOLID, 1, kLines);
    CPen* old = dc.SelectObject(&lines);
    dc.MoveTo(r.right - 1, r.top);
    dc.LineTo(r.right - 1, r.bottom - 1);
    dc.LineTo(r.left - 1, r.bottom - 1);
    dc.SelectObject(old);
    if (!c) return;
    if (c->type == CELL_CHECK && !heading) {
        const int x = r.left + (r.Width() - kBox) / 2, y = r.top + (r.Height() - kBox) / 2;
        CRect box(x, y, x + kBox, y + kBox);
        dc.FillSolidRect(&box, RGB(255, 255, 255));
        dc.FrameRect(&box, CBrush::FromHandle((HBRUSH)::GetStockObject(BLACK_BRUSH)));
        if (m_Checks.Get(row, col)) {
            CPen tick(PS_SOLID, 2, RGB(0, 0, 0));
            CPen* o = dc.SelectObject(&tick);
            dc.MoveTo(x + 3, y + 6);
            dc.LineTo(x + 5, y + 9);
            dc.LineTo(x + 10, y + 3);
            dc.SelectObject(o);
        }
    } else if (c->type == CELL_PICTURE && c->bitmap && c->bitmap->GetSafeHandle()) {
        BITMAP bm{};
        c->bitmap->GetBitmap(&bm);
        CDC mem;
        mem.CreateCompatibleDC(&dc);
        CBitmap* oldBitmap = mem.SelectObject(c->bitmap);
        dc.BitBlt(r.left + (r.Width() - bm.bmWidth) / 2, r.top + (r.Height() - bm.bmHeight) / 2, bm.bmWidth,
                  bm.bmHeight, &mem, 0, 0, SRCCOPY);
        mem.SelectObject(oldBitmap);
    } else if (!c->text.IsEmpty()) {
        const CSize size = dc.GetTextExtent(c->text, c->text.GetLength());
        const int x = c->align == ALIGN_CENTER ? r.left + (r.Width() - size.cx) / 2 : r.left + 3;
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(0, 0, 0));
        dc.TextOut(x, r.top + (r.Height() - size.cy) / 2, c->text, c->text.GetLength());
    }
}

void CCheckGrid::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, ::GetSysColor(COLOR_WINDOW));
    CFont* oldFont = m_pFont ? dc.SelectObject(m_pFont) : nullptr;
    for (int col = -1; col < GetNumberCols(); ++col) DrawCell(dc, GetCellRect(col, -1), col, -1);
    for (int row = m_nTopRow; row < GetNumberRows(); ++row) {
        const CRect rowRect = GetCellRect(-1, row);
        if (rowRect.top >= client.bottom) break;
        for (int col = -1; col < GetNumberCols(); ++col) DrawCell(dc, GetCellRect(col, row), col, row);
    }
    if (m_bFocus) {
        CRect cur = GetCellRect(m_nCurCol, m_nCurRow);
        if (!cur.IsRectEmpty()) {
            cur.DeflateRect(2, 2);
            dc.DrawFocusRect(&cur);
        }
    }
    if (oldFont) dc.SelectObject(oldFont);
}

void CCheckGrid::Click(int col, int row) {
    const Cell* c = At(col, row);
    if (!c || col < 0 || row < 0) return;
    m_nCurCol = col;
    m_nCurRow = row;
    if (c->type == CELL_CHECK) m_Checks.Set(row, col, !m_Checks.Get(row, col));
    RedrawAll();
    OnLClicked(col, row);
}

void CCheckGrid::OnLButtonDown(UINT, CPoint point) {
    SetFocus();
    int col = 0, row = 0;
    if (HitTest(point, &col, &row)) Click(col, row);
}

void CCheckGrid::OnLButtonDblClk(UINT, CPoint point) {
    int col = 0, row = 0;
    if (!HitTest(point, &col, &row)) return;
    if (row == -1 && col >= 0)
        OnTH_DClicked(col);
    else if (col == -1 && row >= 0)
        OnSH_DClicked(row);
    else
        Click(col, row); // the second click of a double click counts as a click
}

void CCheckGrid::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    const int rows = GetNumberRows(), cols = GetNumberCols();
    if (rows <= 0 || cols <= 0) return CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
    switch (nChar) {
    case VK_SPACE:
        Click(m_nCurCol, m_nCurRow);
        return;
    case VK_LEFT:
        m_nCurCol = m_nCurCol > 0 ? m_nCurCol - 1 : 0;
        break;
    case VK_RIGHT:
        m_nCurCol = m_nCurCol + 1 < cols ? m_nCurCol + 1 : cols - 1;
        break;
    case VK_UP:
        m_nCurRow = m_nCurRow > 0 ? m_nCurRow - 1 : 0;
        break;
    case VK_DOWN:
        m_nCurRow = m_nCurRow + 1 < rows ? m_nCurRow + 1 : rows - 1;
        break;
    default:
        CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    if (m_nCurRow < m_nTopRow) ScrollTo(m_nCurRow);
    while (m_nCurRow >= m_nTopRow + VisibleRows(m_nTopRow) && m_nTopRow < m_nCurRow) ScrollTo(m_nTopRow + 1);
    RedrawAll();
}

void CCheckGrid::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
    const int page = VisibleRows(m_nTopRow) > 1 ? VisibleRows(m_nTopRow) : 1;
    switch (nSBCode) {
    case SB_LINEUP:
        ScrollTo(m_nTopRow - 1);
        break;
    case SB_LINEDOWN:
        ScrollTo(m_nTopRow + 1);
        break;
    case SB_PAGEUP:
        ScrollTo(m_nTopRow - page);
        break;
    case SB_PAGEDOWN:
        ScrollTo(m_nTopRow + page);
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        ScrollTo((int)nPos);
        break;
    case SB_TOP:
        ScrollTo(0);
        break;
    case SB_BOTTOM:
        ScrollTo(GetNumberRows());
        break;
    default:
        break;
    }
}

BOOL CCheckGrid::OnMouseWheel(UINT, short zDelta, CPoint) {
    ScrollTo(m_nTopRow + (zDelta < 0 ? 1 : zDelta > 0 ? -1 : 0));
    return TRUE;
}

void CCheckGrid::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    UpdateScrollBar();
}

void CCheckGrid::OnSetFocus(CWnd* pOldWnd) {
    CWnd::OnSetFocus(pOldWnd);
    m_bFocus = TRUE;
    RedrawAll();
}

void CCheckGrid::OnKillFocus(CWnd* pNewWnd) {
    CWnd::OnKillFocus(pNewWnd);
    m_bFocus = FALSE;
    RedrawAll();
}
