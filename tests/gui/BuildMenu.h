// The menu bar of this build item by item: "id text", "—" for a separator, "[text]" for a popup,
// nested by two spaces.
#pragma once

extern const char* const kBuildMenu;
