// A window that is its picture and nothing else, as the start-up pictures are.
#pragma once
#include "platform/afxwin/Static.h"

// Gives the window the size of the picture control's bitmap, keeping its top-left corner, and
// puts the picture at its origin. Without a readable bitmap the window keeps its size.
void FitWindowToPicture(CWnd& wnd, CStatic& picture);
