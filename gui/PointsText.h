// The point texts that the size, spacing and line-width boxes of the dialogs read: each box has
// its own rule of what it accepts (the font sizes are those of every size box). Values are in
// 0.01 mm.
#pragma once

#include "gui/FontSizeText.h"
#include "platform/afx/String.h"

// A spacing: whole points 0..10 (a text that is no number reads 0), then the first digit after
// a "." as tenths; the rest is ignored. FALSE when the whole part is outside 0..10.
BOOL ParseSpacingText(const CString& text, int* value);

// A spin step on a spacing text that holds a ".": the whole value it steps to ("3.5" goes to 4
// up and to 3 down). FALSE when the text has no "." (or is one character) or the result leaves
// lo..hi: then the spin steps by itself.
BOOL StepSpacingText(const CString& text, int step, int lo, int hi, int* whole);

// A table's frame width: 0..10 points, optionally ".5"; the result must be 1..1000.
enum FrameWidthResult {
    FRAME_WIDTH_OK = 0,
    FRAME_WIDTH_BAD_FRACTION = 1, // refused without a message
    FRAME_WIDTH_BAD_NUMBER = 2,   // refused with the message
};
FrameWidthResult ParseFrameWidthText(const CString& text, int* width);
