#include "model/edit/EditDrawRes.h"

#include "platform/gdi/GdiApi.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

void EditDefaultTextFont(LOGFONTA* lf, BOOL vertical) {
    std::memset(lf, 0, sizeof(*lf));
    lf->lfHeight = -371;
    lf->lfWeight = 400;
    lf->lfCharSet = 128;
    lf->lfOutPrecision = 3;
    lf->lfClipPrecision = 2;
    lf->lfQuality = 1;
    lf->lfPitchAndFamily = 18;
    if (vertical) {
        lf->lfEscapement = lf->lfOrientation = 2700;
        std::strcpy(lf->lfFaceName, "@\x82\x6c\x82\x72 \x96\xbe\x92\xa9"); // "@ＭＳ 明朝"
    } else {
        std::strcpy(lf->lfFaceName, "\x82\x6c\x82\x72 \x82\x6f\x96\xbe\x92\xa9"); // "ＭＳ Ｐ明朝"
    }
}

namespace {

// Installed faces, Shift-JIS families first, so a face in both charsets is listed with 128.
const std::vector<LOGFONTA>& InstalledFonts() {
    static std::vector<LOGFONTA> fonts;
    static bool filled = false;
    if (filled) return fonts;
    filled = true;
    HDC screen = GetDC(nullptr);
    if (!screen) return fonts;
    for (BYTE charset : {(BYTE)128, (BYTE)0}) {
        LOGFONTA want{};
        want.lfCharSet = charset;
        EnumFontFamiliesExA(
            screen, &want,
            [](const LOGFONTA* lf, const TEXTMETRICA*, DWORD, LPARAM) -> int {
                for (const LOGFONTA& f : fonts)
                    if (std::strncmp(f.lfFaceName, lf->lfFaceName, LF_FACESIZE) == 0) return 1;
                fonts.push_back(*lf);
                return 1;
            },
            0, 0);
    }
    ReleaseDC(nullptr, screen);
    return fonts;
}

} // namespace

BOOL EditFindInstalledFont(LPCSTR face, LOGFONTA* pOut) {
    if (!face) return FALSE;
    for (const LOGFONTA& f : InstalledFonts())
        if (std::strncmp(f.lfFaceName, face, LF_FACESIZE) == 0) {
            *pOut = f;
            return TRUE;
        }
    return FALSE;
}

void EditApplyFontFace(LOGFONTA* lf, LPCSTR face) {
    LOGFONTA f;
    if (!EditFindInstalledFont(face, &f)) return;
    lf->lfCharSet = f.lfCharSet;
    lf->lfOutPrecision = f.lfOutPrecision;
    lf->lfClipPrecision = f.lfClipPrecision;
    lf->lfQuality = f.lfQuality;
    lf->lfPitchAndFamily = f.lfPitchAndFamily;
    std::memcpy(lf->lfFaceName, f.lfFaceName, LF_FACESIZE);
}

namespace {

const COLORREF kStandard[16] = {0x000000, 0xC0C0C0, 0x808080, 0xFFFFFF, 0x000080, 0x0000FF,
                                0x800080, 0xFF00FF, 0x008000, 0x00FF00, 0x008080, 0x00FFFF,
                                0x800000, 0xFF0000, 0x808000, 0xFFFF00};

COLORREF Standard(COLORREF c) {
    for (COLORREF s : kStandard)
        if (s == c) return s;
    return 0;
}

} // namespace

HPEN EditCachedPen(int style, COLORREF color) {
    static std::map<std::pair<int, COLORREF>, HPEN> pens;
    COLORREF c = Standard(color);
    HPEN& p = pens[{style, c}];
    if (!p) p = CreatePen(style, 1, c);
    return p;
}

HBRUSH EditSolidBrush(COLORREF color) {
    static std::map<COLORREF, HBRUSH> brushes;
    COLORREF c = Standard(color);
    HBRUSH& b = brushes[c];
    if (!b) b = CreateSolidBrush(c);
    return b;
}

HBRUSH EditPatternBrush(int kind) {
    // Rows top first; a set bit is a pixel of colour index 1 (background), so the ink rows are 0.
    static const BYTE rows[6][8] = {
        {0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0x00}, // horizontal lines
        {0xBB, 0xBB, 0xBB, 0xBB, 0xBB, 0xBB, 0xBB, 0xBB}, // vertical lines
        {0xBB, 0x77, 0xEE, 0xDD, 0xBB, 0x77, 0xEE, 0xDD}, // rising diagonals
        {0xDD, 0xEE, 0x77, 0xBB, 0xDD, 0xEE, 0x77, 0xBB}, // falling diagonals
        {0xBB, 0xBB, 0xBB, 0x00, 0xBB, 0xBB, 0xBB, 0x00}, // grid
        {0x55, 0xEE, 0x55, 0xBB, 0x55, 0xEE, 0x55, 0xBB}, // dense cross-hatch
    };
    static HBRUSH brushes[6] = {};
    if (kind < 0 || kind > 5) return nullptr;
    if (!brushes[kind]) {
        WORD bits[8];
        for (int i = 0; i < 8; i++) bits[i] = rows[kind][i];
        HBITMAP bmp = CreateBitmap(8, 8, 1, 1, bits);
        brushes[kind] = CreatePatternBrush(bmp);
    }
    return brushes[kind];
}
