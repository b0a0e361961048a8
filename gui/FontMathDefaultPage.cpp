/*
 * Supplies CFontPageBase with the formula page's control ids, of which just the three face boxes
 * vary.
 */
#include "gui/FontMathDefaultPage.h"

IMPLEMENT_DYNAMIC(CFontMathDefaultPage, CFontPageBase)

const UINT CFontMathDefaultPage::kSheetFaceIds[3] = {1212, 1256, 1213};

namespace {

// The array reference makes a wrong number of ids a compile error.
FONT_PAGE_IDS MathPageIds(const UINT (&faceIds)[3]) {
    return FONT_PAGE_IDS{
        {faceIds[0], faceIds[1], faceIds[2]}, {1317, 1318, 1319}, {1214, 1200, 1215}, 1320, 1};
}

} // namespace

CFontMathDefaultPage::CFontMathDefaultPage(UINT nIDTemplate, const UINT (&faceIds)[3])
    : CFontPageBase(nIDTemplate, MathPageIds(faceIds), FALSE) {}
