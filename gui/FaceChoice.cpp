#include "gui/FaceChoice.h"

#include "model/core/Units.h"
#include "model/draw/FontList.h"

#include <cstring>

int FindInstalledFontIndex(const char* face) {
    if (!face) return -1;
    const int n = GetInstalledFontCount();
    for (int i = 0; i < n; ++i) {
        LOGFONTA lf{};
        if (GetInstalledFont(i, &lf) == i && std::strncmp(lf.lfFaceName, face, LF_FACESIZE) == 0) return i;
    }
    return -1;
}

int CFaceChoice::Begin(const char* face) {
    const int index = FindInstalledFontIndex(face);
    m_bStandIn = index < 0;
    if (index >= 0) return index;
    return GetInstalledFontCount() > 0 ? 0 : -1;
}

int CFaceChoice::Chosen(int nCurSel) const {
    if (nCurSel < 0 || nCurSel >= GetInstalledFontCount()) return -1;
    // Once Picked has cleared the flag, the same selection 0 passes through as a real choice.
    if (m_bStandIn && nCurSel == 0) return -1;
    return nCurSel;
}

BOOL MakeChosenFont(int index, LOGFONTA* lf) {
    LOGFONTA entry{};
    if (!lf || index < 0 || GetInstalledFont(index, &entry) != index) return FALSE;
    LOGFONTA out{};
    out.lfHeight = -PointsToUnits(10, 5);
    out.lfWeight = 400;
    out.lfCharSet = entry.lfCharSet;
    out.lfOutPrecision = entry.lfOutPrecision;
    out.lfClipPrecision = entry.lfClipPrecision;
    out.lfQuality = entry.lfQuality;
    out.lfPitchAndFamily = entry.lfPitchAndFamily;
    std::memcpy(out.lfFaceName, entry.lfFaceName, LF_FACESIZE);
    // The copy takes all LF_FACESIZE bytes, so the last one is forced to end the name.
    out.lfFaceName[LF_FACESIZE - 1] = 0;
    *lf = out;
    return TRUE;
}
