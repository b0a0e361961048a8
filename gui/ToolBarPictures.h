// The picture strips of the toolbars: one picture per button (separators take none), in the
// order of the buttons, each the command's picture (CommandIcons.h).
#pragma once
#include "platform/gdi/GdiTypes.h"

#include <QColor>
#include <QImage>

#include <vector>

// The strip of the commands' pictures, each cx by cy, on the ground colour (transparent by
// default); ids of 0 are skipped. `swaps` replaces the picture of a command by another's (first:
// command, second: the id whose picture it shows).
QImage ToolBarStripImage(const std::vector<UINT>& ids, int cx, int cy,
                         const std::vector<std::pair<UINT, UINT>>& swaps = {},
                         QColor ground = Qt::transparent);
// The same as a bitmap on the ground colour (bitmaps hold no transparency, so the pictures sit on
// the button face as system-colour mapped bitmaps do); the caller owns it.
HBITMAP CreateToolBarStrip(const std::vector<UINT>& ids, int cx, int cy,
                           const std::vector<std::pair<UINT, UINT>>& swaps, QColor ground);
