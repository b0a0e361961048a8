#include "sheet_editor/shell/FontDefaultPage.h"

IMPLEMENT_DYNAMIC(CFontDefaultPage, CFontPageBase)

namespace {

const FONT_PAGE_IDS kTextPage = {{1000, 1209, 1258}, {1316, 1210, 1315}, {1201, 1211, 1202}, 1001, 0};

} // namespace

// Half-width letters are italic by default.
CFontDefaultPage::CFontDefaultPage() : CFontPageBase(IDD, kTextPage, TRUE) {}
