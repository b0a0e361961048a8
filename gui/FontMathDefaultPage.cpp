#include "gui/FontMathDefaultPage.h"

IMPLEMENT_DYNAMIC(CFontMathDefaultPage, CFontPageBase)

namespace {

const FONT_PAGE_IDS kMathPage = {{1212, 1256, 1213}, {1317, 1318, 1319}, {1214, 1200, 1215}, 1320, 1};

} // namespace

CFontMathDefaultPage::CFontMathDefaultPage(UINT nIDTemplate) : CFontPageBase(nIDTemplate, kMathPage, FALSE) {}
