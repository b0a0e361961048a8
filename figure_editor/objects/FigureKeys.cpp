/*
 * Answers whether a key is down by the sign of its state, from a replaceable reader or
 * GetKeyState.
 */
#include "figure_editor/objects/FigureKeys.h"

#include "platform/afxwin/Wnd.h"

namespace {

FIGURE_KEY_STATE g_pfnKeyState = nullptr;

} // namespace

void SetFigureKeyState(FIGURE_KEY_STATE pfnKeyState) {
    g_pfnKeyState = pfnKeyState;
}

BOOL IsFigureKeyDown(int nVirtKey) {
    const SHORT state = g_pfnKeyState ? g_pfnKeyState(nVirtKey) : ::GetKeyState(nVirtKey);
    return state < 0;
}
