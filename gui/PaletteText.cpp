/*
 * Turns the bytes of a palette resource into cells and keeps one list of them per tab. Parsing is
 * all or nothing: the cells go into a local vector that is swapped in once each of them has
 * passed, so a damaged resource leaves an empty list. CPaletteCategories appends the list before
 * it parses, which keeps category numbers equal to tab numbers after a failure.
 */
#include "gui/PaletteText.h"

#include "gui/TextResource.h"

namespace {

WCHAR UnitAt(const unsigned char* p, size_t unit) {
    // Low byte first: the bytes 42 30 give 0x3042.
    return (WCHAR)(p[2 * unit] | p[2 * unit + 1] << 8);
}

bool IsDigit(WCHAR c) {
    return c >= u'0' && c <= u'9';
}

} // namespace

bool ParsePaletteText(const void* data, size_t size, std::vector<PaletteCell>& cells) {
    cells.clear();
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (!bytes || size < 2 || bytes[0] != 0xFF || bytes[1] != 0xFE) return false;
    // 86 bytes are the mark and 3 cells; the mark alone passes with no cells.
    if ((size - 2) % kPaletteCellBytes != 0 || (size - 2) / kPaletteCellBytes > (size_t)kPaletteMaxCells)
        return false;
    std::vector<PaletteCell> out((size - 2) / kPaletteCellBytes);
    for (size_t i = 0; i < out.size(); ++i) {
        const unsigned char* p = bytes + 2 + i * kPaletteCellBytes;
        PaletteCell& c = out[i];
        for (int f = 0; f < 3; ++f) {
            c.flags[f] = UnitAt(p, (size_t)f);
            if (!IsDigit(c.flags[f])) return false;
        }
        if (UnitAt(p, 12) != u'\r' || UnitAt(p, 13) != u'\n') return false;
        c.count = c.flags[2] == u'2' ? 2 : 1;
        c.chars[0] = UnitAt(p, 3);
        c.chars[1] = c.count == 2 ? UnitAt(p, 4) : 0;
        for (int k = 0; k < c.count; ++k)
            if (c.chars[k] < 0x20 || c.chars[k] == 0x7F) return false;
    }
    cells.swap(out);
    return true;
}

int CPaletteCategories::AddTextResource(UINT id) {
    const TextResource* r = FindTextResource(id);
    // Null data fails the parse but still takes the category's place.
    return r ? AddText(r->data, r->size) : AddText(nullptr, 0);
}

int CPaletteCategories::AddText(const void* data, size_t size) {
    if (GetCount() >= kMaxCategories) return 0;
    m_categories.emplace_back();
    return ParsePaletteText(data, size, m_categories.back()) ? 1 : 0;
}

int CPaletteCategories::GetCellCount(int category) const {
    if (category < 0 || category >= GetCount()) return 0;
    return (int)m_categories[(size_t)category].size();
}

const PaletteCell* CPaletteCategories::GetCell(int category, int index) const {
    if (index < 0 || index >= GetCellCount(category)) return nullptr;
    return &m_categories[(size_t)category][(size_t)index];
}
