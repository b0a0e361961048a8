// The character spacing of the sheet.
#pragma once

#include "sheet_editor/shell/SpacingDlg.h"

class CCharSpacingDlg : public CSpacingDlg {
    DECLARE_DYNAMIC(CCharSpacingDlg)
public:
    enum { IDD = 321 };
    explicit CCharSpacingDlg(CWnd* pParent = nullptr);
};
