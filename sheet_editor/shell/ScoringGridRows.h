// The rows of the scoring grid and the rules that keep a big question's points and those of its
// small questions consistent while the teacher types. The grid window shows seven slots of
// these rows and hands every click, keystroke and scroll step to this class.
#pragma once

#include "platform/afx/String.h"

#include <cstdint>
#include <vector>

// One row exchanged with the caller: a big question, then its small questions.
struct ScoreRow {
    int32_t big;        // big-question number, 1-based
    int32_t small;      // small-question number, 1-based; 0 on the big question's own row
    int32_t type;       // 1 to 4; 0 when none is chosen
    int32_t visibility; // 1 when the score is printed
    int32_t unit;       // points per item
    int32_t count;      // number of items
    int32_t total;      // points of the row
    int32_t children;   // small questions of a big question; 0 on small rows
};
static_assert(sizeof(ScoreRow) == 32, "eight 32-bit ints");

enum {
    SCORE_SLOTS = 7,
    SCORE_RADIOS = 4,
    SCORE_EDITS = 7,
    SCORE_STATICS = 11,
};

// What one slot shows: for each control whether it is shown and enabled, and the texts.
struct CScoreSlotView {
    bool hasRow = false;
    bool bigRow = false;
    int checked = 0; // radio 1 to 4, 0 for none
    bool radioShown[SCORE_RADIOS] = {};
    bool radioEnabled[SCORE_RADIOS] = {};
    bool editShown[SCORE_EDITS] = {};
    bool editEnabled[SCORE_EDITS] = {};
    CString editText[SCORE_EDITS];
    bool staticShown[SCORE_STATICS] = {};
    bool staticEnabled[SCORE_STATICS] = {};
    CString staticText[SCORE_STATICS]; // empty: the template's own text stays
};

// An edit of a slot that must show a new number after a keystroke elsewhere.
struct CScoreEditUpdate {
    int slot; // 1 to 7
    int edit; // 1 to 7 (E1 .. E7)
    int value;
};

// Steps of a vertical scroll, numbered as the scroll-bar messages number them.
enum ScoreScrollStep {
    SCORE_LINE_UP = 0,
    SCORE_LINE_DOWN = 1,
    SCORE_PAGE_UP = 2,
    SCORE_PAGE_DOWN = 3,
    SCORE_THUMB_POSITION = 4,
    SCORE_THUMB_TRACK = 5,
    SCORE_TOP = 6,
    SCORE_BOTTOM = 7,
    SCORE_END_SCROLL = 8,
};

class CScoringGridRows {
public:
    // Takes a copy of count rows; nothing changes when count <= 0.
    void SetRows(const ScoreRow* rows, int count);
    // Copies count rows back; FALSE when count <= 0 or there are no rows.
    BOOL GetRows(ScoreRow* rows, int count) const;
    int GetCount() const { return (int)m_rows.size(); }
    const ScoreRow& Row(int index) const { return m_rows[(size_t)index]; }

    // The first shown row, 1-based.
    int m_first = 1;
    int m_bracketStyle = 0; // 0 "( )", 1 "[ ]"
    int m_visibility = 0;

    // Gives every row the visibility v.
    void ApplyVisibility(int v);
    // The totals of all big-question rows.
    int Sum() const;

    // What slot s (1 to 7) shows for the row it holds now.
    CScoreSlotView FillSlot(int slot) const;
    // The radio c (1 to 4, 0 for none) of slot s was chosen; FALSE when nothing changed.
    BOOL ChooseType(int slot, int c);
    // The teacher typed into an edit of slot s whose checked radio is c; edits holds the
    // numbers of E1 to E7 as read. The edits of other slots that must follow go to updates.
    void EditSlot(int slot, int c, const unsigned edits[SCORE_EDITS], std::vector<CScoreEditUpdate>* updates);
    // The shift in pixels of a scroll step at the given position with rows h pixels high:
    // the position decreases by it. thumb is the position of a thumb step.
    int ScrollShift(int step, int thumb, int position, int h) const;

private:
    int RowOfSlot(int slot) const { return m_first + slot - 2; } // 0-based
    bool ValidRow(int index) const { return index >= 0 && index < GetCount(); }
    void OpenClose(CString* open, CString* close) const;
    int RawScrollShift(int step, int thumb, int position, int h) const;

    std::vector<ScoreRow> m_rows;
};
