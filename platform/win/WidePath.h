// Paths as the DOM and Qt take them.
#pragma once
#include <string>

// A path in the system's own bytes (UTF-8, or cp932 where it is not UTF-8) as UTF-16; empty for
// none, or for bytes that are neither.
std::u16string PathToWide(const char* path);
