// The line spacing of the sheet (the document passes twice the stored value).
#pragma once

#include "sheet_editor/shell/SpacingDlg.h"

class CLineSpacingDlg : public CSpacingDlg {
    DECLARE_DYNAMIC(CLineSpacingDlg)
public:
    enum { IDD = 320 };
    explicit CLineSpacingDlg(CWnd* pParent = nullptr);
};
