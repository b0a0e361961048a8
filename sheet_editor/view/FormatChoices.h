// What the format pickers and the numbering dialog's line list stand for: line kinds with their
// widths, the sixteen colours and the hatching patterns, by command id or list position.
#pragma once
#include "platform/win/WinTypes.h"

// A line of an underline, a strike-through or a frame: kind 0 none, 1 single, 2 double, 3 dotted,
// 4 dashed, 5 dash-dot, 6 dash-dot-dot, 7 wavy; width 1, or 3 for the thick single line.
struct LINE_CHOICE {
    int nKind;
    int nWidth;
};

// The picker item at nID of a range that starts at nFirst with "none": none, single, double,
// thick, dotted, dashed, dash-dot, dash-dot-dot, wavy. Ids outside the nine give nNone.
LINE_CHOICE LinePickerChoice(UINT nID, UINT nFirst, LINE_CHOICE none);

// The colour at nID of a sixteen-colour range that starts at nFirst; black outside it.
COLORREF PickerColor(UINT nID, UINT nFirst);

// The hatching pattern of a "ハッチ" item: -1 for "なし" and for ids outside the range.
int ShadingPickerPattern(UINT nID);

// Position in the numbering dialog's line-style list for an underline, and back.
int LineListPosition(LINE_CHOICE line);
LINE_CHOICE LineFromListPosition(int nPosition);
