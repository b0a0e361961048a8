// The pictures of the commands on the toolbars and in the menus. Ordinary commands (new, open,
// save, print, cut, copy, paste, undo, redo, help, bold, alignment, ...) take the desktop's icon
// theme when it has the icon; every command also has a drawing of our own, used without a theme.
// Formula templates are drawn by the formula model (FormulaTemplates.h).
#pragma once
#include "platform/win/WinTypes.h"

class QImage;

// The icon-theme name of a command, or null.
const char* CommandIconThemeName(UINT id);

// Our own drawing of a command (or of an icon resource of the same number) at the size, on a
// transparent ground; an empty image for an id we draw nothing for.
QImage DrawCommandIcon(UINT id, int width, int height);

// The picture a toolbar or menu shows: the theme's icon when `useTheme` and the theme has it,
// else our drawing; a formula template's picture for a template id or a template group's
// toolbar command. Our drawings come from the pictures kept between runs (CommandIconCache.h).
QImage CommandIconImage(UINT id, int width, int height, bool useTheme = true);

// The pictures of the two large buttons with a hover state: the further-formats button
// (33006: normal 453, pressed 452, hover 454, disabled 455) and the add-and-research button
// (32884: normal 365, pressed 366, hover 364, disabled 363). Empty for other ids.
QImage DrawHoverButtonBitmap(UINT bitmapId, int width, int height);
// The same, as the button shows it: kept between runs as the command pictures are.
QImage HoverButtonPicture(UINT bitmapId, int width, int height);
