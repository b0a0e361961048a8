/*
 * Paints the current category's cells, frames the one under the mouse and sends a clicked cell's
 * characters to the target window. Painting, hovering and clicking all take their positions from
 * the same geometry functions and the current client size, so they stay in step when the window is
 * resized. m_rcHighlight is the state shared between hovering and painting: it holds the framed
 * cell, and empty means there is no frame to remove.
 */
#include "gui/PaletteGrid.h"

#include "gui/PaletteFont.h"
#include "gui/PaletteGeometry.h"
#include "platform/afxwin/WinApp.h"

BEGIN_MESSAGE_MAP(CPaletteGrid, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

namespace {

void PointFont(CFont& font, WCHAR faceFlag) {
    const CString face(PaletteFaceName(faceFlag));
    // The size is in tenths of a point, so 140 is 14 points.
    font.CreatePointFont(140, face);
}

} // namespace

CPaletteGrid::CPaletteGrid() : m_rcHighlight(0, 0, 0, 0) {
    PointFont(m_fontMincho, u'3');
    // No table entry has the flag '0', so this gets the fallback face, as the default case of
    // FontOf does.
    PointFont(m_fontPMincho, u'0');
    PointFont(m_fontGaiji, u'1');
    PointFont(m_fontTimes, u'2');
    m_whiteBrush.CreateSolidBrush(RGB(255, 255, 255));
    m_greyBrush.CreateSolidBrush(RGB(128, 128, 128));
}

CPaletteGrid::~CPaletteGrid() {}

BOOL CPaletteGrid::Create(const RECT& rect, CWnd* pParent, UINT nID) {
    return CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, rect, pParent, nID);
}

int CPaletteGrid::AddTextResource(UINT id) {
    return m_categories.AddTextResource(id);
}

// The frame belongs to the old category's cells, so it is forgotten along with them. The category
// can be set before the window exists; only the repaint needs a handle.
void CPaletteGrid::SetCategory(int index) {
    m_categories.SetCurrent(index);
    m_rcHighlight.SetRectEmpty();
    if (GetSafeHwnd()) Invalidate();
}

int CPaletteGrid::HitTest(POINT point) {
    CRect client;
    GetClientRect(&client);
    return PaletteHitTest(point.x, point.y, client.Width(), client.Height(),
                          m_categories.GetCurrentCellCount());
}

// These cases must match the face table behind PaletteFaceName, or a cell would be drawn in
// another face than the one its click sends.
CFont* CPaletteGrid::FontOf(WCHAR faceFlag) {
    switch (faceFlag) {
    case u'1':
        return &m_fontGaiji;
    case u'2':
        return &m_fontTimes;
    case u'3':
        return &m_fontMincho;
    default:
        return &m_fontPMincho;
    }
}

BOOL CPaletteGrid::OnEraseBkgnd(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    pDC->FillRect(&client, &m_whiteBrush);
    return TRUE;
}

void CPaletteGrid::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillRect(&client, &m_whiteBrush);
    const int w = client.Width(), h = client.Height();
    dc.SetTextAlign(TA_CENTER | TA_BASELINE);
    dc.SetBkMode(TRANSPARENT);
    CFont* pOld = dc.SelectObject(&m_fontPMincho);
    // The metrics are read once, from the proportional Mincho font, and serve every cell, so
    // characters of different faces stand on one baseline within a row.
    TEXTMETRICA tm{};
    dc.GetTextMetrics(&tm);
    const int count = m_categories.GetCurrentCellCount();
    for (int i = 0; i < count; ++i) {
        const PaletteCell* cell = m_categories.GetCurrentCell(i);
        if (!cell) continue;
        dc.SelectObject(FontOf(cell->FaceFlag()));
        // Cells drawn in green are inert: a click on one sends nothing.
        dc.SetTextColor(cell->IsActive() ? RGB(0, 0, 0) : RGB(0, 128, 0));
        const PaletteTextOrigin o = PaletteCellTextOrigin(i, cell->count, w, h, tm.tmHeight, tm.tmDescent);
        for (int k = 0; k < cell->count; ++k) dc.TextOut(o.x[k], o.y, &cell->chars[k], 1);
    }
    // The grid's own font must not stay selected in the context when it is released.
    dc.SelectObject(pOld);
    m_rcHighlight.SetRectEmpty();
}

// The old frame is painted over in white before the new cell is looked up, so moving to an empty
// part of the grid leaves no frame behind.
void CPaletteGrid::OnMouseMove(UINT nFlags, CPoint point) {
    CClientDC dc(this);
    if (!m_rcHighlight.IsRectEmpty()) dc.FrameRect(&m_rcHighlight, &m_whiteBrush);
    m_rcHighlight.SetRectEmpty();
    const int cell = HitTest(point);
    if (cell > 0) {
        CRect client;
        GetClientRect(&client);
        m_rcHighlight = PaletteCellRect(cell - 1, client.Width(), client.Height());
        dc.FrameRect(&m_rcHighlight, &m_greyBrush);
    }
    CWnd::OnMouseMove(nFlags, point);
}

void CPaletteGrid::OnLButtonDown(UINT nFlags, CPoint point) {
    const int cell = HitTest(point);
    if (cell > 0) {
        PaletteInsert inserts[2];
        const int n = PaletteClickInserts(m_categories.GetCurrentCell(cell - 1), m_bVertical, inserts);
        CWnd* pTarget = m_pTarget ? m_pTarget : AfxGetMainWnd();
        // SendMessage returns only after the target has handled the message, which keeps the
        // pointer into the local array valid. A posted message would outlive it, and a target that
        // needs the font later must copy it.
        for (int i = 0; i < n && pTarget; ++i)
            pTarget->SendMessage(WM_PALETTE_INSERT, (WPARAM)inserts[i].ch, (LPARAM)&inserts[i].font);
    }
    CWnd::OnLButtonDown(nFlags, point);
}
