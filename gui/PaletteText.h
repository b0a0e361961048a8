// Palette cells as the "TEXT" resources hold them, and the category table of a palette grid:
// one entry per tab, each the cells of one resource.
#pragma once
#include "platform/win/WinTypes.h"

#include <cstddef>
#include <vector>

// A resource is the byte-order mark FF FE and then cells of 14 UTF-16LE units: three flag
// digits, nine units of text padded with U+3000, CR LF.
const size_t kPaletteCellBytes = 28;
const int kPaletteMaxCells = 80; // one page of the 10 x 8 grid

struct PaletteCell {
    WCHAR flags[3]; // active, face, character count: digits as stored
    WCHAR chars[2];
    int count; // 1, or 2 when the count flag is '2'

    // '0' marks an inert cell (a heading or a gap), drawn green, that sends nothing.
    bool IsActive() const { return flags[0] != u'0'; }
    WCHAR FaceFlag() const { return flags[1]; }
};

// The cells of a palette resource; false (and no cells) when it lacks the byte-order mark, is
// not a whole number of cells, holds more than a page, or a cell is damaged (flags that are not
// digits, no CR LF, control characters in its text).
bool ParsePaletteText(const void* data, size_t size, std::vector<PaletteCell>& cells);

// The categories of one grid and the current one.
class CPaletteCategories {
public:
    enum { kMaxCategories = 32 };

    // Appends the "TEXT" resource as the next category; 1, or 0 when it is missing or damaged.
    // A failed resource still takes its place, empty, so the tabs after it keep their own cells.
    // 0 and nothing appended when the table is full.
    int AddTextResource(UINT id);
    int AddText(const void* data, size_t size);

    int GetCount() const { return (int)m_categories.size(); }
    int GetCellCount(int category) const;
    const PaletteCell* GetCell(int category, int index) const; // null outside the category

    int GetCurrent() const { return m_current; }
    void SetCurrent(int category) { m_current = category; }
    int GetCurrentCellCount() const { return GetCellCount(m_current); }
    const PaletteCell* GetCurrentCell(int index) const { return GetCell(m_current, index); }

private:
    std::vector<std::vector<PaletteCell>> m_categories;
    int m_current = 0;
};
