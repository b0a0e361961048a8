#include "figure_editor/app/InPlaceEdit.h"

#include "platform/afxwin/WinUser.h"

IMPLEMENT_DYNAMIC(CInPlaceEdit, CEdit)

BOOL CInPlaceEdit::PreTranslateMessage(MSG* pMsg) {
    const bool control = ::GetKeyState(VK_LCONTROL) < 0 || ::GetKeyState(VK_RCONTROL) < 0;
    if (pMsg->message != WM_KEYDOWN || !control) return CEdit::PreTranslateMessage(pMsg);
    switch (pMsg->wParam) {
    case 'A':
        SetSel(0, -1);
        break; // the line edit keeps its caret in view by itself
    case 'C':
        Copy();
        break;
    case 'V':
        Paste();
        break;
    case 'X':
        Cut();
        break;
    case 'Z':
        Undo();
        break;
    default:
        break;
    }
    // Whatever else comes with Control, handled or not, stops here.
    return TRUE;
}
