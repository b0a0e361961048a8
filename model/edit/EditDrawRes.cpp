/*
 * Fetches fonts, pens and brushes from the shared resource set for node drawing, passing pens and
 * brushes on as raw GDI handles.
 */
#include "model/edit/EditDrawRes.h"

#include "model/draw/DefaultFonts.h"
#include "model/draw/FontList.h"
#include "model/draw/GdiResourceSet.h"

void EditDefaultTextFont(LOGFONTA* lf, BOOL vertical) {
    GetDefaultFont(lf, vertical ? 1 : 0);
}

// A null face counts as not installed; the short-circuit then leaves pOut untouched.
BOOL EditFindInstalledFont(LPCSTR face, LOGFONTA* pOut) {
    return face && FindInstalledFont(face, pOut);
}

void EditApplyFontFace(LOGFONTA* lf, LPCSTR face) {
    if (face) ApplyFontFace(lf, face);
}

HPEN EditCachedPen(int style, COLORREF color) {
    CPen* pen = nullptr;
    switch (style) {
    case PS_DOT:
        pen = GetDotPen(color);
        break;
    case PS_DASH:
        pen = GetDashPen(color);
        break;
    case PS_DASHDOT:
        pen = GetDashDotPen(color);
        break;
    case PS_DASHDOTDOT:
        pen = GetDashDotDotPen(color);
        break;
    // PS_SOLID lands here, and so does any style not listed above.
    default:
        pen = GetSolidPen(color);
        break;
    }
    // Null when the set returns no pen, so check before selecting it.
    return pen ? (HPEN)pen->GetSafeHandle() : nullptr;
}

HBRUSH EditSolidBrush(COLORREF color) {
    CBrush* b = GetSolidBrush(color);
    return b ? (HBRUSH)b->GetSafeHandle() : nullptr;
}

HBRUSH EditPatternBrush(int kind) {
    CBrush* b = GetPatternBrush(kind);
    return b ? (HBRUSH)b->GetSafeHandle() : nullptr;
}
