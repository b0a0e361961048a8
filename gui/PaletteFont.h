// The faces of palette cells and the fonts a click sends with its characters.
#pragma once
#include "platform/win/WinTypes.h"

// The face of a cell's face flag: '1' "Orvane Gaiji", '2' "Times New Roman", '3' "ＭＳ 明朝",
// any other "ＭＳ Ｐ明朝".
LPCWSTR PaletteFaceName(WCHAR faceFlag);

// The font sent with a character of that face: height 14, weight 400, the face's charset and
// pitch-and-family.
LOGFONTA PaletteFontTemplate(WCHAR faceFlag);

// Turns a font for a vertical line: escapement and orientation 2700 and the "@" face.
void MakeVerticalFont(LOGFONTA& lf);

// The template of the face, made vertical when the palette is.
LOGFONTA PaletteClickFont(WCHAR faceFlag, BOOL vertical);

struct PaletteCell;

// What a click on a cell sends: one message per character, first character first, each with
// its font. The number of entries filled: 0 for an inert cell or none.
struct PaletteInsert {
    WCHAR ch;
    LOGFONTA font;
};
int PaletteClickInserts(const PaletteCell* cell, BOOL vertical, PaletteInsert out[2]);
