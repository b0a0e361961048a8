// The edit control in which a text figure's text is edited in place.
#pragma once
#include "platform/afxwin/Edit.h"

class CInPlaceEdit : public CEdit {
    DECLARE_DYNAMIC(CInPlaceEdit)
};
