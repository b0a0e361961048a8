// The choices of the dropdown pickers of the format bar and the math toolbar: text and
// background colours, shadings, line styles and the formula-template groups. The frame asks
// these before it makes a menu item owner-drawn, so that picker items keep their own drawing.
#pragma once
#include "platform/win/WinTypes.h"

enum { kColorPickerText = 0, kColorPickerBackground = 1 };
enum { kLinePickerUnderline = 0, kLinePickerStrike = 1, kLinePickerFrame = 2 };

const int kColorPickerCount = 16;
const int kShadingPickerCount = 7;
const int kTemplateGroupCount = 15;

// The ids of a kind in menu order; the count is returned.
int GetColorPickerIds(int kind, const UINT** ids);
int GetShadingPickerIds(const UINT** ids);
int GetLinePickerIds(int kind, const UINT** ids); // the frame line has no wave
int GetTemplateGroupIds(int group, const UINT** ids);

// Each gives the position of the id in its table (either kind of colour, any line kind, any
// template group), or -1.
int FindColorPickerId(UINT id);
int FindShadingPickerId(UINT id);
int FindLinePickerId(UINT id);
int FindTemplatePickerId(UINT id);
// Any of the four.
bool IsPickerCommand(UINT id);

// What an item draws: the swatch colour (the window-text colour for any other id), the hatch
// kind 1..6 or 0 for none, the line style 1..8 or 0 for "なし".
COLORREF GetPickerColor(UINT id, COLORREF fallback);
int GetPickerShadingKind(UINT id);
int GetPickerLineStyle(UINT id);

// The toolbar command that opens a template group, and back: the group of a math-toolbar
// dropdown, -1 for any other command; 0 for group 0, which no button opens.
int TemplateGroupOfCommand(UINT command);
UINT TemplateGroupCommand(int group);
