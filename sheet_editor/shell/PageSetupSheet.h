// The page setup: paper and spacing, margins, separate answer sheets. DoModal gives IDOK,
// IDCANCEL, or the print and preview results of the two pages' buttons; for every result but
// IDCANCEL the caller takes the members of all three pages back.
#pragma once

#include "sheet_editor/shell/PageFieldPage.h"
#include "sheet_editor/shell/PageMarginPage.h"
#include "sheet_editor/shell/PageSizePage.h"

enum {
    IDC_PAGE_PRINT = 1207,   // print after applying
    IDC_PAGE_PREVIEW = 1208, // print preview after applying
};

class CPageSetupSheet : public CPropertySheet {
    DECLARE_DYNAMIC(CPageSetupSheet)
public:
    // iSelectPage 0 opens on the paper, 2 on the separate answer sheets.
    explicit CPageSetupSheet(CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);

    CPageSizePage m_SizePage;
    CPageMarginPage m_MarginPage;
    CPageFieldPage m_FieldPage;

protected:
    // The paper page reads its spacings before the sheet takes every page.
    afx_msg void OnOK();
    DECLARE_MESSAGE_MAP()
};
