#include "gui/TextResource.h"

// Generated from the palette texts; ends with an entry of id 0.
extern const TextResource kTextResources[];

const TextResource* FindTextResource(UINT id) {
    if (id == 0) return nullptr;
    for (const TextResource* r = kTextResources; r->data; ++r)
        if (r->id == id) return r;
    return nullptr;
}
