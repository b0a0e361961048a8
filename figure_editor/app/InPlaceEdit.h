// The edit control in which a text figure's text is typed in place. Keys with Control stay in
// it: the view and the frame's accelerators never see them.
#pragma once
#include "platform/afxwin/Edit.h"

class CInPlaceEdit : public CEdit {
    DECLARE_DYNAMIC(CInPlaceEdit)
public:
    BOOL PreTranslateMessage(MSG* pMsg) override;
};
