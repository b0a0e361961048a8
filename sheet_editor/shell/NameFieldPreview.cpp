/*
 * Shows one row per page with a check box and a picture that follows it. Setup loads the caller's
 * flags into the check boxes, which hold the state while the grid is open; StoreFlags copies them
 * back. Each handler that reacts to a box ends in ShowPicture, which picks the bitmap from the
 * box's current state.
 */
#include "sheet_editor/shell/NameFieldPreview.h"

#include "gui/ResourceBitmap.h"
#include "model/draw/FontList.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CNameFieldPreview, CCheckGrid)

void MakeGridFont(CFont* font) {
    LOGFONTA lf{};
    if (!FindInstalledFont(CString(u"ＭＳ Ｐゴシック"), &lf)) lf.lfCharSet = 128;
    // A negative height asks for the character height, without the internal leading, in pixels
    // under the default mapping.
    lf.lfHeight = -12;
    lf.lfWidth = 0;
    font->DeleteObject();
    font->CreateFontIndirect(&lf);
}

CNameFieldPreview::CNameFieldPreview() {
    std::memset(m_nFlags, 0, sizeof m_nFlags);
}

void CNameFieldPreview::OnSetup() {
    MakeGridFont(&m_Font);
    SetDefFont(&m_Font);
    LoadResourceBitmap(&m_WithField, 336);
    LoadResourceBitmap(&m_WithoutField, 337);
    // Keeps every row inside m_nFlags: a count of -1 gives 0 rows, 2000 gives 1024.
    const int pages = m_nPageCount < 0 ? 0 : m_nPageCount > MAX_PAGES ? MAX_PAGES : m_nPageCount;
    SetSH_Width(48);
    SetDefRowHeight(113);
    SetDefColWidth(48);
    SetNumberRows(pages);
    SetNumberCols(2);
    QuickSetText(-1, -1, CString(u"ページ"));
    QuickSetAlignment(-1, -1, ALIGN_CENTER);
    QuickSetText(0, -1, CString(u"記名欄"));
    QuickSetAlignment(0, -1, ALIGN_CENTER);
    SetColWidth(0, 48);
    SetColWidth(1, 99);
    for (int i = 0; i < pages; ++i) {
        CString heading;
        heading.Format("%d", i + 1);
        QuickSetText(-1, i, heading);
        QuickSetAlignment(-1, i, ALIGN_CENTER);
        SetRowHeight(i, 113);
        QuickSetCellType(0, i, CELL_CHECK);
        // The box is set before ShowPicture reads it. m_Checks takes row then column, the grid
        // calls column then row.
        m_Checks.Set(i, 0, m_nFlags[i] != 0);
        ShowPicture(i);
    }
}

void CNameFieldPreview::ShowPicture(int page) {
    QuickSetBitmap(1, page, m_Checks.Get(page, 0) ? &m_WithField : &m_WithoutField);
    RedrawCell(1, page);
}

void CNameFieldPreview::OnLClicked(int col, int row) {
    if (col == 0 && row >= 0) ShowPicture(row);
}

void CNameFieldPreview::OnTH_DClicked(int col) {
    if (col != 0) return;
    m_Checks.ToggleColumn(0);
    for (int i = 0; i < GetNumberRows(); ++i) ShowPicture(i);
    RedrawAll();
}

void CNameFieldPreview::OnSH_DClicked(int row) {
    if (row < 0 || row >= GetNumberRows()) return;
    // The click lands on the row heading, so the box is flipped here and its cell redrawn
    // explicitly.
    m_Checks.Set(row, 0, !m_Checks.Get(row, 0));
    RedrawCell(0, row);
    ShowPicture(row);
}

void CNameFieldPreview::StoreFlags() {
    for (int i = 0; i < GetNumberRows() && i < MAX_PAGES; ++i) m_nFlags[i] = m_Checks.Get(i, 0) ? 1 : 0;
}
