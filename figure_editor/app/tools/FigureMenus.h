// The floating menus that the tools open through the frames.
#pragma once
#include "platform/win/WinTypes.h"

class CWnd;

constexpr UINT kMenuFigure = 133;
constexpr UINT kMenuDrawing = 158;
constexpr UINT kMenuPlainFigure = 160;
constexpr UINT kMenuGraph = 161;

// 160 for lines, marks, lattices and science signs (no text entries), 161 for graphs, 133 for
// every other group and for the empty paper (0).
UINT ObjectMenuFor(int nGroup);
// Tracks the first popup of the menu resource at the screen point with the right button. With
// bReturn the chosen command is the result; else it goes to the owner as a command and the
// result is nonzero when one was chosen.
UINT TrackFirstPopup(UINT nMenu, int x, int y, CWnd* pOwner, BOOL bReturn);
