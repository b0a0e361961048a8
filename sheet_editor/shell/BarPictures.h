// Which pictures a toolbar's bitmap holds: the commands of its button list, the vertical bitmaps
// with the vertical commands' pictures in the places of the horizontal ones.
#pragma once
#include "gui/ToolBarBitmaps.h"
#include "platform/afxwin/AfxWin.h"

#include <utility>
#include <vector>

// The commands whose pictures a bitmap shows in place of others (first: command, second: the
// picture): 450 the standard bar for vertical writing, 375 the format bar for vertical writing;
// none for the others (128, 451, 130, 374, 303, 131).
std::vector<std::pair<UINT, UINT>> BarBitmapSwaps(UINT bitmapId);
// Gives the bar the pictures of bitmap `bitmapId` for the buttons of toolbar resource
// `toolbarId`, in the resource's button sizes; FALSE when the resource or the bitmap fails.
BOOL LoadBarPictures(CToolBar& bar, UINT toolbarId, UINT bitmapId);
