/*
 * Builds the answer display's check grid from its rows and redraws it after a button or a heading
 * double click. The check states live in m_Checks, row for row beside m_Rows, so a change edits
 * those values first and then repaints.
 */
#include "sheet_editor/shell/AnswerDisplayPreview.h"

#include "sheet_editor/shell/NameFieldPreview.h"

IMPLEMENT_DYNAMIC(CAnswerDisplayPreview, CCheckGrid)

void CAnswerDisplayPreview::OnSetup() {
    const CCheckCells checks = m_Checks; // laying the grid out empties its cells
    MakeGridFont(&m_Font);
    SetDefFont(&m_Font);
    SetSH_Width(72);
    SetDefColWidth(48);
    SetNumberRows((int)m_Rows.size());
    SetNumberCols(3);
    // Index -1 is the heading row or column, so (-1, -1) is the corner. The QuickSet calls take
    // the column first, m_Checks the row first.
    QuickSetText(-1, -1, CString(u"問題"));
    QuickSetAlignment(-1, -1, ALIGN_CENTER);
    const char16_t* const headings[] = {u"解答欄", u"解答", u"解説"};
    for (int c = 0; c < 3; ++c) {
        QuickSetText(c, -1, CString(headings[c]));
        QuickSetAlignment(c, -1, ALIGN_CENTER);
        SetColWidth(c, 48);
    }
    for (int r = 0; r < (int)m_Rows.size(); ++r) {
        const AnswerDisplayRow& row = m_Rows[(size_t)r];
        CString heading;
        // A row with big 2 and small 3 shows only the 3; its big number stands on the row above
        // the group.
        if (row.small == 0)
            heading.Format("%s %d", CString(u"  大問").GetString(), row.big);
        else
            heading.Format("%s %d", CString(u"    小問").GetString(), row.small);
        QuickSetText(-1, r, heading);
        QuickSetAlignment(-1, r, ALIGN_LEFT);
        for (int c = 0; c < 3; ++c) {
            QuickSetCellType(c, r, CELL_CHECK);
            QuickSetAlignment(c, r, ALIGN_CENTER);
        }
    }
    // Restored last, once sizes and cell types are set, or the loaded states would be lost.
    m_Checks = checks;
}

void CAnswerDisplayPreview::OnTH_DClicked(int col) {
    m_Checks.ToggleColumn(col);
    RedrawAll();
}

void CAnswerDisplayPreview::OnSH_DClicked(int row) {
    m_Checks.ToggleRow(row);
    RedrawAll();
}

void CAnswerDisplayPreview::ApplyButton(int id) {
    ApplyAnswerButton(id, m_Rows, &m_Checks);
    RedrawAll();
}
