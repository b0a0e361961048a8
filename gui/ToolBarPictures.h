// The picture strips of the toolbars: one picture per button (separators take none), in the
// order of the buttons, each the command's picture (CommandIcons.h).
#pragma once
#include "platform/gdi/GdiTypes.h"

#include <QImage>

#include <vector>

// The strip of the commands' pictures, each cx by cy, on a transparent ground; ids of 0 are
// skipped. `swaps` replaces the picture of a command by another's (first: command, second: the
// id whose picture it shows).
QImage ToolBarStripImage(const std::vector<UINT>& ids, int cx, int cy,
                         const std::vector<std::pair<UINT, UINT>>& swaps = {});
// The same as a bitmap; the caller owns it.
HBITMAP CreateToolBarStrip(const std::vector<UINT>& ids, int cx, int cy,
                           const std::vector<std::pair<UINT, UINT>>& swaps = {});
