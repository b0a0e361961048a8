/*
 * Supplies one fixed italic font; its height of -371 and the size returned separately are the same
 * measure and must change together.
 */
#include "model/formula/MathFonts.h"

#include <cstring>

void GetFormulaFont(LOGFONTA* lf) {
    std::memset(lf, 0, sizeof(*lf));
    lf->lfHeight = -371;
    lf->lfWeight = 400;
    lf->lfItalic = 1;
    lf->lfCharSet = 0;
    lf->lfOutPrecision = 3;
    lf->lfClipPrecision = 2;
    lf->lfQuality = 1;
    lf->lfPitchAndFamily = 18;
    std::strcpy(lf->lfFaceName, "Times New Roman");
}

int GetFormulaFontSize() {
    return 371;
}
