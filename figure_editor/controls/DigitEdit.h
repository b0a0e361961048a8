// An edit that takes only a decimal number: digits, one full stop and control characters.
#pragma once

#include "platform/afxwin/Edit.h"

class CDigitEdit : public CEdit {
    DECLARE_DYNAMIC(CDigitEdit)
protected:
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()
};
