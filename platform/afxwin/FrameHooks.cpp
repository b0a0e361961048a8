// The frame's menu, accelerators, message pane and bar updates until those parts exist.
#include "platform/afxwin/FrameWnd.h"
#include "platform/afxwin/WndState.h"

BOOL AfxFrameLoadMenuAndAccelerators(CFrameWnd*, UINT) {
    return TRUE;
}

BOOL AfxFrameTranslateAccelerator(CFrameWnd*, MSG*) {
    return FALSE;
}

void AfxFrameSetMessageText(CFrameWnd*, LPCTSTR) {}

void AfxFrameIdleUpdate(CFrameWnd*) {}

BOOL AfxImeDefWindowProc(CWnd*, UINT, WPARAM, LPARAM, LRESULT*) {
    return FALSE;
}
