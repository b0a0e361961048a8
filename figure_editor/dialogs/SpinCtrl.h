// A plain up-down control of the figure editor's dialogs, with no behaviour of its own beyond the
// class library's: the matrix size and the zoom dialogs attach their spins to it.
#pragma once
#include "platform/afxwin/CommonControls.h"

class CSpinCtrl : public CSpinButtonCtrl {};
