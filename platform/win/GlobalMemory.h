// Movable global memory blocks, as the clipboard and the DIB routines hand them around.
#pragma once
#include "platform/win/WinTypes.h"

typedef struct GlobalBlock* HGLOBAL;

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE 0x2000
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

HGLOBAL GlobalAlloc(UINT flags, size_t bytes);
HGLOBAL GlobalReAlloc(HGLOBAL h, size_t bytes, UINT flags);
LPVOID GlobalLock(HGLOBAL h);
BOOL GlobalUnlock(HGLOBAL h); // TRUE while the block stays locked
size_t GlobalSize(HGLOBAL h); // 0 for a null handle
HGLOBAL GlobalFree(HGLOBAL h); // null on success
