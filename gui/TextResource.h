// The program's built-in resources of type "TEXT" (the palette texts), compiled in from
// resources/palettes.
#pragma once
#include "platform/win/WinTypes.h"

#include <cstddef>

struct TextResource {
    UINT id;
    const unsigned char* data;
    size_t size;
};

// The resource with this id, or null when the program has none.
const TextResource* FindTextResource(UINT id);
