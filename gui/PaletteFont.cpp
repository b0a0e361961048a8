/*
 * Turns a cell's face flag into a display face name or a LOGFONT, and a click on a cell into its
 * characters paired with fonts. Both go through one table, so the name a cell is drawn with and
 * the font sent for it agree.
 */
#include "gui/PaletteFont.h"

#include "gui/PaletteText.h"
#include "platform/win/CodePage.h"

#include <cstring>

namespace {

struct Face {
    WCHAR flag;
    const char16_t* name;
    BYTE charSet;
    BYTE pitchAndFamily;
};

// The last entry serves every other flag.
const Face kFaces[] = {
    {u'1', u"Orvane Gaiji", SHIFTJIS_CHARSET, FIXED_PITCH},
    {u'2', u"Times New Roman", ANSI_CHARSET, VARIABLE_PITCH | FF_ROMAN},
    {u'3', u"ＭＳ 明朝", SHIFTJIS_CHARSET, FIXED_PITCH | FF_ROMAN},
    {0, u"ＭＳ Ｐ明朝", SHIFTJIS_CHARSET, FIXED_PITCH | FF_ROMAN},
};

const Face& FaceOf(WCHAR flag) {
    for (const Face& f : kFaces)
        if (f.flag == flag) return f;
    return kFaces[sizeof kFaces / sizeof kFaces[0] - 1];
}

} // namespace

LPCWSTR PaletteFaceName(WCHAR faceFlag) {
    return FaceOf(faceFlag).name;
}

LOGFONTA PaletteFontTemplate(WCHAR faceFlag) {
    const Face& f = FaceOf(faceFlag);
    LOGFONTA lf{};
    lf.lfHeight = 14;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = f.charSet;
    lf.lfOutPrecision = 3;
    lf.lfClipPrecision = 2;
    lf.lfQuality = 1;
    lf.lfPitchAndFamily = f.pitchAndFamily;
    WideCharToMultiByte(CP_ACP, 0, f.name, -1, lf.lfFaceName, LF_FACESIZE, nullptr, nullptr);
    // WideCharToMultiByte writes no terminator when the name does not fit.
    lf.lfFaceName[LF_FACESIZE - 1] = 0;
    return lf;
}

// Angles are in tenths of a degree, so 2700 is 270 degrees. A name that already has its "@", or
// one of 31 bytes that leaves no room for it, keeps its spelling but is still turned.
void MakeVerticalFont(LOGFONTA& lf) {
    lf.lfEscapement = lf.lfOrientation = 2700;
    const size_t n = strnlen(lf.lfFaceName, LF_FACESIZE);
    if (lf.lfFaceName[0] == '@' || n + 1 >= LF_FACESIZE) return;
    // The n + 1 bytes include the terminator: "Times New Roman" moves 16.
    std::memmove(lf.lfFaceName + 1, lf.lfFaceName, n + 1);
    lf.lfFaceName[0] = '@';
}

LOGFONTA PaletteClickFont(WCHAR faceFlag, BOOL vertical) {
    LOGFONTA lf = PaletteFontTemplate(faceFlag);
    if (vertical) MakeVerticalFont(lf);
    return lf;
}

// The cell's count must not exceed 2, the size of out.
int PaletteClickInserts(const PaletteCell* cell, BOOL vertical, PaletteInsert out[2]) {
    if (!cell || !cell->IsActive()) return 0;
    for (int i = 0; i < cell->count; ++i) {
        out[i].ch = cell->chars[i];
        out[i].font = PaletteClickFont(cell->FaceFlag(), vertical);
    }
    return cell->count;
}
