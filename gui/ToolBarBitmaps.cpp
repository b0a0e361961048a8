#include "gui/ToolBarBitmaps.h"

#include "gui/ToolBarPictures.h"
#include "platform/afxwin/Resources.h"

BOOL LoadToolBarPictures(CToolBar& bar, UINT toolbarId, const std::vector<std::pair<UINT, UINT>>& swaps) {
    const CToolBarTemplate* pTemplate = AfxFindToolBarTemplate(toolbarId);
    if (!pTemplate) return FALSE;
    HBITMAP h = CreateToolBarStrip(pTemplate->buttons, pTemplate->cx, pTemplate->cy, swaps);
    return h && bar.SetBitmap(h);
}
