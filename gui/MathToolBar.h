// The math toolbar (bar 131): math mode and the dropdown buttons of the formula-template
// groups, each showing a template of its group as the formula model draws it.
#pragma once
#include "platform/afxwin/AfxWin.h"

class CMathToolBar : public CToolBar {
public:
    // FALSE when the window, the button list or the pictures cannot be made.
    BOOL Create(CFrameWnd* pParent);
};
