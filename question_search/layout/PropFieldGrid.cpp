/*
 * Shows which parts of each question are printed as a grid of check cells, and reads the ticks
 * back. CPropFieldGrid keeps the caller's rows and turns them into records for CVisibleGrid, which
 * builds its cells from them in OnSetup. Ticks then live in the cells: presets and heading
 * double-clicks change only those, and ReadRecords merges them with the question numbers. SetRows
 * has to come before CreateGrid, because new records alone do not rebuild a grid that is already
 * there.
 */
#include "question_search/layout/PropFieldGrid.h"

#include <cstdlib>

IMPLEMENT_DYNAMIC(CVisibleGrid, CCheckGrid)
IMPLEMENT_DYNAMIC(CPropFieldGrid, CStatic)

namespace {

const int kSideWidth = 72;
const int kColumnWidth = 48;
const int kFontHeight = 12;

// A cell's check value as the grid kit reads its text.
bool CheckValue(const CString& text) {
    // An empty cell counts as unticked; "TRUE" and "1" count as ticked, "0" and other words do
    // not.
    if (text.IsEmpty()) return false;
    const char c = text[0];
    if (c == 'T' || c == 't') return true;
    return std::atoi(text.GetString()) != 0;
}

// Shown by the rule: a small question, or a big question not directly followed by a small one.
bool ShownByRule(const std::vector<VisibleGridRecord>& records, size_t i) {
    if (records[i].nSmall >= 1) return true;
    // The last row has no follower, so a big question there is shown. Example: big 1, its small 1
    // and 2, then big 2 gives false, true, true, true.
    return i + 1 >= records.size() || records[i + 1].nSmall < 1;
}

} // namespace

void CVisibleGrid::OnSetup() {
    // The font is a member and is made once, since CreateGrid can run this setup again for a new
    // window.
    if (!m_Font.GetSafeHandle()) {
        LOGFONTA lf{};
        CWnd* parent = GetParent();
        CFont* dialogFont = parent ? parent->GetFont() : nullptr;
        if (dialogFont) dialogFont->GetLogFont(&lf);
        // Only the face and style of the dialog font are kept; a width of 0 lets the system choose
        // one that suits the height.
        lf.lfHeight = kFontHeight;
        lf.lfWidth = 0;
        m_Font.CreateFontIndirect(&lf);
    }
    SetDefFont(&m_Font);
    SetSH_Width(kSideWidth);
    SetDefColWidth(kColumnWidth);
    // Rows are counted from the records held at this moment.
    SetNumberRows((int)m_Records.size());
    SetNumberCols(kColumns);
    // Column -1 is the side heading and row -1 the top heading, so (-1, -1) is the corner. The
    // Quick calls take column before row, while m_Checks.Set takes row before column.
    QuickSetText(-1, -1, CString(u"問題"));
    const char16_t* headings[kColumns] = {u"解答欄", u"解答", u"解説"};
    for (int c = 0; c < kColumns; ++c) {
        QuickSetText(c, -1, CString(headings[c]));
        QuickSetAlignment(c, -1, ALIGN_CENTER);
        SetColWidth(c, kColumnWidth);
    }
    ShowRecords();
}

void CVisibleGrid::ShowRecords() {
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    for (int r = 0; r < (int)m_Records.size() && r < GetNumberRows(); ++r) {
        const VisibleGridRecord& rec = m_Records[(size_t)r];
        CString heading;
        if (rec.nSmall < 1)
            heading.Format("  %s %d", CString(u"大問").GetString(), rec.nBig);
        else
            heading.Format("    %s %d", CString(u"小問").GetString(), rec.nSmall);
        QuickSetText(-1, r, heading);
        QuickSetAlignment(-1, r, ALIGN_LEFT); // left and vertically centred
        const int values[kColumns] = {rec.nField, rec.nAnswer, rec.nExplanation};
        for (int c = 0; c < kColumns; ++c) {
            QuickSetCellType(c, r, CELL_CHECK);
            QuickSetBackColor(c, r, face);
            // Only -1 means unticked here; 0 would show a tick. SetRows hands over nothing but 1
            // and -1.
            m_Checks.Set(r, c, values[c] != -1);
        }
    }
}

std::vector<VisibleGridRecord> CVisibleGrid::ReadRecords() const {
    // Starting from a copy keeps the question numbers; only the three part values are replaced.
    std::vector<VisibleGridRecord> out = m_Records;
    if (out.empty()) return out;
    for (int r = 0; r < (int)out.size(); ++r) {
        int* values[kColumns] = {&out[(size_t)r].nField, &out[(size_t)r].nAnswer,
                                 &out[(size_t)r].nExplanation};
        for (int c = 0; c < kColumns; ++c) {
            *values[c] = 1;
            // A record beyond the grid's rows has no cell to read and keeps the 1 set above.
            if (r < GetNumberRows() && !CheckValue(QuickGetText(c, r))) *values[c] = -1;
        }
    }
    return out;
}

// Writes the cells and leaves m_Records alone; ReadRecords picks the new ticks up later. With
// preset 2, a big question followed by small ones loses all its ticks, while each small one gets
// answer and explanation ticked and the answer field unticked.
void CVisibleGrid::ApplyPreset(int nPreset) {
    // Which of the three parts the preset shows by the rule; the others it unticks.
    static const bool kByRule[3][kColumns] = {
        {true, false, false}, {false, true, false}, {false, true, true}};
    if (nPreset < 0 || nPreset > 2) return;
    for (size_t r = 0; r < m_Records.size(); ++r) {
        const bool shown = ShownByRule(m_Records, r);
        for (int c = 0; c < kColumns; ++c) m_Checks.Set((int)r, c, kByRule[nPreset][c] && shown);
    }
    // Without a window there is nothing to redraw.
    if (GetSafeHwnd()) RedrawAll();
}

void CVisibleGrid::OnTH_DClicked(int col) {
    m_Checks.ToggleColumn(col);
    RedrawAll();
}

void CVisibleGrid::OnSH_DClicked(int row) {
    m_Checks.ToggleRow(row);
    RedrawAll();
}

void CPropFieldGrid::SetRows(const QmpQuestionLayout* rows, int count) {
    // A null pointer or a count of 0 or less empties the rows.
    m_Rows.assign(rows, rows + (rows && count > 0 ? count : 0));
    std::vector<VisibleGridRecord> records;
    for (const QmpQuestionLayout& q : m_Rows) {
        // Anything above 0 becomes a tick, so 0 and negative flags both turn into -1.
        auto tick = [](int v) { return v > 0 ? 1 : -1; };
        records.push_back({q.nBig, q.nSequence, tick(q.nShown[kPartRan]), tick(q.nShown[kPartKai]),
                           tick(q.nShown[kPartSetsu])});
    }
    m_Grid.SetRecords(records);
}

// The caller's array needs room for as many rows as SetRows received. The first of the four flags
// is written as 1 in each row, whatever came in; a row ticked only for its answer gives {1, 0, 1,
// 0}.
void CPropFieldGrid::GetRows(QmpQuestionLayout* out) {
    if (!m_bCreated || !out) return;
    const std::vector<VisibleGridRecord> records = m_Grid.ReadRecords();
    for (size_t i = 0; i < records.size() && i < m_Rows.size(); ++i) {
        const VisibleGridRecord& r = records[i];
        out[i] = QmpQuestionLayout{
            r.nBig,
            r.nSmall,
            {1, r.nField != -1 ? 1 : 0, r.nAnswer != -1 ? 1 : 0, r.nExplanation != -1 ? 1 : 0}};
    }
}

int CPropFieldGrid::GetRowCount() {
    return (int)m_Rows.size();
}

void CPropFieldGrid::ApplyPreset(int nPreset) {
    m_Grid.ApplyPreset(nPreset);
}

BOOL CPropFieldGrid::CreateGrid() {
    CWnd* parent = GetParent();
    if (!GetSafeHwnd() || !parent) return FALSE;
    // A second call replaces the earlier grid window rather than adding another.
    if (m_Grid.GetSafeHwnd()) m_Grid.DestroyWindow();
    CRect r;
    // The grid becomes a child of the page, beside the placeholder and not inside it, so the
    // rectangle goes through screen coordinates into the page's own.
    GetWindowRect(&r);
    parent->ScreenToClient(&r);
    r.DeflateRect(1, 1);
    if (!m_Grid.CreateGrid(r, parent, 1)) return FALSE;
    m_Grid.SetFocus();
    // From here on GetRows writes its output.
    m_bCreated = TRUE;
    return TRUE;
}
