// A three-state check box that the teacher can only check and uncheck: the indeterminate state
// ("the big questions differ") is the program's alone. Its click ends here; the parent does not
// see it.
#pragma once
#include "platform/afxwin/Button.h"

class CThreeStateCheckButton : public CButton {
    DECLARE_DYNAMIC(CThreeStateCheckButton)
protected:
    afx_msg void OnClicked();
    DECLARE_MESSAGE_MAP()
};
