// The preview library libtolvapv.so: page 1 of a print file as a picture. The question search's
// viewer loads it at run time by its absolute path and takes its one entry by name; both sides
// include this header.
//
// The picture crosses the library boundary as a packed DIB in memory from malloc: a
// BITMAPINFOHEADER (32 bits a pixel, rows bottom-up, no colour table) followed by the rows.
// The caller frees it with free. A handle of one library's drawing layer would mean nothing in
// the other's, which has a drawing layer of its own.
#pragma once

#define TOLVAPV_FILE_NAME "libtolvapv.so"
#define TOLVAPV_ENTRY_NAME "MakePreviewBitmap"

extern "C" {
// Null when the file cannot be read, laid out or drawn (a damaged file, no page, no display).
typedef void* (*MAKE_PREVIEW_BITMAP)(const char* printFile);
void* MakePreviewBitmap(const char* printFile);
}
