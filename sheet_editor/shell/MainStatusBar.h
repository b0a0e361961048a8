// The status bar of the main frame: the message pane, the page pane and the key panes.
#pragma once
#include "platform/afxwin/AfxWin.h"

#define ID_INDICATOR_PAGE 59143

class CMainStatusBar : public CStatusBar {
public:
    BOOL Create(CFrameWnd* pParent);
    void SetPageText(const char* text);
};
