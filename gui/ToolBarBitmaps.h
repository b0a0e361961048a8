// Gives a toolbar the pictures of its commands, made from its button list.
#pragma once
#include "platform/afxwin/AfxWin.h"

#include <utility>
#include <vector>

// The pictures of the buttons of toolbar resource `toolbarId` at the resource's button size,
// `swaps` showing some commands with other pictures; FALSE when the resource or the bitmap fails.
BOOL LoadToolBarPictures(CToolBar& bar, UINT toolbarId, const std::vector<std::pair<UINT, UINT>>& swaps = {});
// The toolbar resource's buttons and sizes with the pictures above: what loading the toolbar
// resource does, the bitmap being made from the commands' pictures.
BOOL LoadToolBarWithPictures(CToolBar& bar, UINT toolbarId,
                             const std::vector<std::pair<UINT, UINT>>& swaps = {});
// Turns the button of `id` into a separator `width` pixels wide, the place of a box; its
// rectangle, empty when the bar has no such button.
CRect MakeSeparator(CToolBar& bar, UINT id, int width);
