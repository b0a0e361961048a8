/*
 * Keeps the score rows and computes from them what each slot shows, how an edit or a new type
 * spreads between a big question and its small ones, and how far a scroll step may go. A slot is
 * mapped to a row through m_first, so that value must be current before any slot call. A big row
 * is followed directly by its small rows, as many as its children field says, and the loops rely
 * on that order while checking the end of the list.
 */
#include "sheet_editor/shell/ScoringGridRows.h"

namespace {

CString Number(int value) {
    CString s;
    s.Format("%d", value);
    return s;
}

// Edits and statics by their 1-based names in the slot (E1 is edit 0).
enum { E1, E2, E3, E4, E5, E6, E7 };
enum { S1, S2, S3, S4, S5, S6, S7, S8, S9, S10, S11 };

} // namespace

void CScoringGridRows::SetRows(const ScoreRow* rows, int count) {
    if (count <= 0 || !rows) return;
    m_rows.assign(rows, rows + count);
}

BOOL CScoringGridRows::GetRows(ScoreRow* rows, int count) const {
    if (count <= 0 || m_rows.empty() || !rows) return FALSE;
    // The caller's array has count rows; never read past our own.
    for (int i = 0; i < count && i < GetCount(); ++i) rows[i] = m_rows[(size_t)i];
    return TRUE;
}

void CScoringGridRows::ApplyVisibility(int v) {
    m_visibility = v;
    for (ScoreRow& r : m_rows) r.visibility = v;
}

int CScoringGridRows::Sum() const {
    int sum = 0;
    // Small rows hold parts of their big question's points, so adding them as well would count
    // those points twice.
    for (const ScoreRow& r : m_rows)
        if (r.small == 0) sum += r.total;
    return sum;
}

void CScoringGridRows::OpenClose(CString* open, CString* close) const {
    *open = m_bracketStyle == 1 ? "[" : "(";
    *close = m_bracketStyle == 1 ? "]" : ")";
}

CScoreSlotView CScoringGridRows::FillSlot(int slot) const {
    CScoreSlotView v;
    const int index = RowOfSlot(slot);
    if (slot < 1 || slot > SCORE_SLOTS || !ValidRow(index)) return v; // every control hidden
    const ScoreRow& r = m_rows[(size_t)index];
    v.hasRow = true;
    v.bigRow = r.small == 0;
    CString open, close;
    OpenClose(&open, &close);
    const CString points = CString(u"点") + close;
    if (v.bigRow) {
        v.staticText[S1] = open;
        v.staticText[S2] = v.staticText[S6] = v.staticText[S9] = v.staticText[S11] = points;
        v.staticText[S3] = v.staticText[S7] = open + CString(u"各");
        v.staticText[S10] = open + CString(u"計");
        for (bool& s : v.radioShown) s = true;
        for (int e = E1; e <= E7; ++e) v.editShown[e] = true;
        for (bool& s : v.staticShown) s = true;
    } else {
        // A small row shows just E7 and its two texts. The type switch below may enable other
        // controls, but they stay hidden.
        v.staticText[S10] = open;
        v.staticText[S11] = points;
        v.editShown[E7] = true;
        v.staticShown[S10] = v.staticShown[S11] = true;
    }
    // A type outside 1 to 4 counts as none: no radio is checked and no edit is enabled.
    v.checked = r.type >= 1 && r.type <= 4 ? r.type : 0;
    switch (v.checked) {
    case 1:
        v.editEnabled[E1] = v.staticEnabled[S1] = v.staticEnabled[S2] = true;
        v.editText[E1] = Number(r.total);
        break;
    case 2:
        v.editEnabled[E2] = v.editEnabled[E3] = v.editEnabled[E4] = true;
        for (int s = S3; s <= S6; ++s) v.staticEnabled[s] = true;
        v.editText[E2] = Number(r.unit);
        v.editText[E3] = Number(r.count);
        v.editText[E4] = Number(r.total);
        break;
    case 3:
        v.editEnabled[E5] = v.editEnabled[E6] = true;
        v.staticEnabled[S7] = v.staticEnabled[S8] = v.staticEnabled[S9] = true;
        v.editText[E5] = Number(r.unit);
        v.editText[E6] = Number(r.total);
        break;
    case 4:
        v.editEnabled[E7] = v.staticEnabled[S10] = v.staticEnabled[S11] = true;
        v.editText[E7] = Number(r.total);
        break;
    default:
        break;
    }
    // Unless scores are printed, radios and edits are disabled, but the numbers stay visible.
    for (int i = 0; i < SCORE_RADIOS; ++i) v.radioEnabled[i] = m_visibility == 1;
    if (m_visibility != 1)
        for (bool& e : v.editEnabled) e = false;
    return v;
}

BOOL CScoringGridRows::ChooseType(int slot, int c) {
    const int d = RowOfSlot(slot);
    if (!ValidRow(d)) return FALSE;
    ScoreRow& big = m_rows[(size_t)d];
    if (big.type == c) return FALSE;
    big.type = c;
    // Whole points only: 20 points over 3 small questions give 6 each. Without small questions the
    // share is the full total, which also avoids a division by zero.
    const int share = big.children != 0 ? big.total / big.children : big.total;
    if (c == 2) {
        big.count = big.children;
        big.unit = share;
    } else if (c == 3) {
        big.unit = share;
    }
    for (int i = d + 1; i <= d + big.children && ValidRow(i); ++i) {
        ScoreRow& r = m_rows[(size_t)i];
        if (r.small == 0) continue;
        r.type = c;
        // Types 1 to 3 are scored on the big row, so the small rows are cleared. With type 4 or
        // none, each small row gets an equal whole share of the total.
        if (c >= 1 && c <= 3) {
            r.visibility = r.unit = r.count = r.total = 0;
        } else {
            r.visibility = big.visibility;
            if (big.children > 0) r.total = big.total / big.children;
        }
    }
    return TRUE;
}

void CScoringGridRows::EditSlot(int slot, int c, const unsigned edits[SCORE_EDITS],
                                std::vector<CScoreEditUpdate>* updates) {
    const int i = RowOfSlot(slot);
    if (!ValidRow(i) || !edits) return;
    ScoreRow& r = m_rows[(size_t)i];
    // Queues a new number for an edit, dropping slots that are scrolled out of view; their rows
    // have changed all the same and show it once refilled.
    auto show = [&](int s, int edit, int value) {
        if (updates && s >= 1 && s <= SCORE_SLOTS) updates->push_back({s, edit, value});
    };
    switch (c) {
    case 1:
        r.total = (int)edits[E1];
        r.count = r.children;
        r.unit = r.children != 0 ? r.total / r.children : r.total;
        break;
    case 2:
        r.unit = (int)edits[E2];
        r.count = (int)edits[E3];
        // An empty or zero count falls back on the number of small questions: unit 4 with 5 small
        // questions makes a total of 20.
        if (r.count <= 0) r.count = r.children;
        r.total = r.count * r.unit;
        show(slot, E4 + 1, r.total);
        break;
    case 3:
        r.unit = (int)edits[E5];
        r.count = r.children;
        // A big question without small ones counts as a single item, so its total equals the unit.
        r.total = r.count > 0 ? r.count * r.unit : r.unit;
        show(slot, E6 + 1, r.total);
        break;
    case 4:
        r.unit = r.count = 0;
        r.total = (int)edits[E7];
        if (r.small != 0) {
            // Walks up to the nearest big row, whose total is then added up anew from its small
            // rows.
            int b = i - 1;
            while (b >= 0 && m_rows[(size_t)b].small != 0) --b;
            if (b < 0) break;
            ScoreRow& big = m_rows[(size_t)b];
            int total = 0;
            for (int k = b + 1; k <= b + big.children && ValidRow(k); ++k)
                if (m_rows[(size_t)k].small != 0) total += m_rows[(size_t)k].total;
            big.total = total;
            // The big row lies r.small slots higher, given small questions numbered from 1 without
            // gaps: small question 3 in slot 5 has it in slot 2. A result below 1 is off screen
            // and is dropped by show.
            show(slot - r.small, E7 + 1, big.total);
        } else if (r.children > 0) {
            // Integer division again; a remainder is not handed to any small row.
            const int share = r.total / r.children;
            for (int k = 1; k <= r.children && ValidRow(i + k); ++k) {
                m_rows[(size_t)(i + k)].total = share;
                if (slot + k <= SCORE_SLOTS) show(slot + k, E7 + 1, share);
            }
        }
        break;
    default:
        break;
    }
}

int CScoringGridRows::ScrollShift(int step, int thumb, int position, int h) const {
    // The steps never take the position outside the rows, whatever the step asks for.
    const int shift = RawScrollShift(step, thumb, position, h);
    // The furthest position puts the last row in slot 7: ten rows of 42 pixels give 126, seven or
    // fewer give 0.
    const int bottom = GetCount() > SCORE_SLOTS ? h * (GetCount() - SCORE_SLOTS) : 0;
    int next = position - shift;
    if (next > bottom) next = bottom;
    if (next < 0) next = 0;
    // Returns the step that is really left after clamping. With 5 rows, a page down from the top
    // asks for +2 rows, which would lead to a negative position; it is clamped to 0 and the shift
    // becomes 0.
    return position - next;
}

int CScoringGridRows::RawScrollShift(int step, int thumb, int position, int h) const {
    const int count = GetCount();
    const int rangeMax = h * count;
    const int page = h * SCORE_SLOTS;
    switch (step) {
    case SCORE_LINE_UP:
        return position > 0 ? h : 0;
    case SCORE_LINE_DOWN:
        return position < rangeMax - page ? -h : 0;
    case SCORE_PAGE_UP:
        // A page is seven rows, cut short near the top: from first row 5 it goes back 4, to row 1.
        return m_first < 8 ? h * (m_first - 1) : h * 7;
    case SCORE_PAGE_DOWN:
        // count - 6 is the last possible first row. With 20 rows that is 14: from 5 a full page
        // leads to 12, while from 8 the step shrinks to 6 rows and ends at 14.
        return m_first + 7 < count - 6 ? h * -7 : h * (m_first - count + 6);
    case SCORE_TOP:
        return h * (m_first - 1);
    case SCORE_BOTTOM:
        return count > 7 ? h * (m_first - count + 6) : 0;
    case SCORE_THUMB_POSITION:
    case SCORE_THUMB_TRACK: {
        if (h <= 0) return 0;
        // Snaps the thumb to a whole row: 100 pixels at 42 a row give row 3, so from row 1 the
        // shift is -84.
        const int b = thumb / h + 1;
        return m_first == b ? 0 : h * (m_first - b);
    }
    default:
        return 0;
    }
}
