/*
 * Translates command ids and list positions into lines, colours and hatching patterns through
 * fixed tables. The tables are indexed by offset, so their order must match the order of the ids
 * or list entries.
 */
#include "sheet_editor/view/FormatChoices.h"

#include "model/core/FormatAttr.h"
#include "sheet_editor/view/EditCommandIds.h"

namespace {

// Every line picker offers its lines in this order after "none".
const LINE_CHOICE kPickerLines[] = {
    {ATTR_LINE_SOLID, ATTR_WIDTH_THIN},        {ATTR_LINE_DOUBLE, ATTR_WIDTH_THIN},
    {ATTR_LINE_SOLID, ATTR_WIDTH_THICK},       {ATTR_LINE_DOTTED, ATTR_WIDTH_THIN},
    {ATTR_LINE_DASHED, ATTR_WIDTH_THIN},       {ATTR_LINE_DOT_DASH, ATTR_WIDTH_THIN},
    {ATTR_LINE_DOT_DOT_DASH, ATTR_WIDTH_THIN}, {ATTR_LINE_WAVE, ATTR_WIDTH_THIN},
};
// Eight lines plus the leading "none" make up the nine ids of a picker.
const int kPickerLineCount = sizeof kPickerLines / sizeof kPickerLines[0];

// The order of both colour pickers.
const COLORREF kColors[16] = {0x000000, 0xC0C0C0, 0x808080, 0xFFFFFF, 0x000080, 0x0000FF, 0x800080, 0xFF00FF,
                              0x008000, 0x00FF00, 0x008080, 0x00FFFF, 0x800000, 0xFF0000, 0x808000, 0xFFFF00};

// "なし", "４５度右下がり", "水平と垂直のクロス", "４５度のクロス", "４５度右上がり", "水平", "垂直".
const int kShadingPatterns[] = {-1, 4, 5, 6, 3, 1, 2};

// The numbering dialog lists single, double, thick, dashed, dotted, dash-dot, dash-dot-dot, wavy.
const LINE_CHOICE kListLines[] = {
    {ATTR_LINE_SOLID, ATTR_WIDTH_THIN},        {ATTR_LINE_DOUBLE, ATTR_WIDTH_THIN},
    {ATTR_LINE_SOLID, ATTR_WIDTH_THICK},       {ATTR_LINE_DASHED, ATTR_WIDTH_THIN},
    {ATTR_LINE_DOTTED, ATTR_WIDTH_THIN},       {ATTR_LINE_DOT_DASH, ATTR_WIDTH_THIN},
    {ATTR_LINE_DOT_DOT_DASH, ATTR_WIDTH_THIN}, {ATTR_LINE_WAVE, ATTR_WIDTH_THIN},
};
const int kListLineCount = sizeof kListLines / sizeof kListLines[0];

} // namespace

LINE_CHOICE LinePickerChoice(UINT nID, UINT nFirst, LINE_CHOICE none) {
    // With nFirst 32937, id 32937 gives none, 32940 gives index 2, the thick line, and 32945 gives
    // index 7, the wavy one.
    if (nID <= nFirst || nID > nFirst + kPickerLineCount) return none;
    return kPickerLines[nID - nFirst - 1];
}

// A COLORREF keeps red in its low byte: id 32823 in the range from 32818 gives index 5, 0x0000FF,
// which is red.
COLORREF PickerColor(UINT nID, UINT nFirst) {
    if (nID < nFirst || nID >= nFirst + 16) return 0;
    return kColors[nID - nFirst];
}

int ShadingPickerPattern(UINT nID) {
    if (nID < ID_SHADING_FIRST || nID > ID_SHADING_LAST) return -1;
    // Id 32864 gives index 1, pattern 4; the table needs one entry for each id of the range.
    return kShadingPatterns[nID - ID_SHADING_FIRST];
}

int LineListPosition(LINE_CHOICE line) {
    switch (line.nKind) {
    case ATTR_LINE_DOUBLE:
        return 1;
    case ATTR_LINE_DASHED:
        return 3;
    case ATTR_LINE_DOTTED:
        return 4;
    // For these three the kind value, 5 to 7, equals the list position; dotted and dashed stand
    // the other way round in the list.
    case ATTR_LINE_DOT_DASH:
    case ATTR_LINE_DOT_DOT_DASH:
    case ATTR_LINE_WAVE:
        return line.nKind;
    default:
        // Kind 0 lands here too, so a thin "none" takes position 0 and comes back from
        // LineFromListPosition as a single line.
        return line.nWidth == ATTR_WIDTH_THICK ? 2 : 0;
    }
}

LINE_CHOICE LineFromListPosition(int nPosition) {
    // A position outside the list, such as -1 for no selection, counts as the thin single line.
    if (nPosition < 0 || nPosition >= kListLineCount) nPosition = 0;
    return kListLines[nPosition];
}
