// The modifier keys that figure operations read: Shift fixes the aspect of a resize and Ctrl
// opens an embedded object in its own window. They are read here and nowhere else, through
// the layer's GetKeyState unless a test puts its own keyboard in.
#pragma once
#include "platform/win/WinTypes.h"

typedef SHORT (*FIGURE_KEY_STATE)(int nVirtKey);

// Null puts the layer's GetKeyState back.
void SetFigureKeyState(FIGURE_KEY_STATE pfnKeyState);
BOOL IsFigureKeyDown(int nVirtKey);
