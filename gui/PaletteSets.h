// The two palette sets: the character palette of the main frame's bar and the gaiji palette of
// the kunten settings dialog, each a caption and its tabs in order.
#pragma once
#include "platform/win/WinTypes.h"

struct PaletteTab {
    const char16_t* caption;
    UINT resourceId;
};

struct PaletteSet {
    const char16_t* caption;
    const PaletteTab* tabs;
    int tabCount;
};

enum PaletteSetId { kCharacterPalette = 0, kGaijiPalette = 1 };

const PaletteSet& GetPaletteSet(PaletteSetId set);
