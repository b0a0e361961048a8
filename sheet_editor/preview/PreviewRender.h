// What the preview library does, as a library of its own so that the tests and the fuzz target
// call it without loading the shared object.
#pragma once
#include <cstddef>

// Page 1 of the print file at the path (system code page) as a packed 32-bit DIB from malloc,
// or null. Nothing is shown to the user: a damaged file only gives null.
void* RenderPreviewDib(const char* printFile);
// The same from print XML in UTF-16 (a leading U+FEFF skipped), its linked files looked for
// beside the path given.
void* RenderPreviewDibFromText(const char16_t* text, size_t length, const char* path);
