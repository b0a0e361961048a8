/*
 * A handle points to a small header that refers to separately allocated data, so GlobalReAlloc can
 * move the data while the handle stays valid. Pointers obtained from GlobalLock must be fetched
 * again after that.
 */
#include "platform/win/GlobalMemory.h"

#include <cstdlib>
#include <cstring>

struct GlobalBlock {
    size_t size;
    int locks;
    unsigned char* data;
};

HGLOBAL GlobalAlloc(UINT flags, size_t bytes) {
    auto* b = static_cast<GlobalBlock*>(std::malloc(sizeof(GlobalBlock)));
    if (!b) return nullptr;
    b->size = bytes;
    b->locks = 0;
    b->data = static_cast<unsigned char*>(bytes ? std::malloc(bytes) : nullptr);
    if (bytes && !b->data) {
        std::free(b);
        return nullptr;
    }
    if (bytes && (flags & GMEM_ZEROINIT)) std::memset(b->data, 0, bytes);
    return b;
}

HGLOBAL GlobalReAlloc(HGLOBAL h, size_t bytes, UINT flags) {
    if (!h) return nullptr;
    // Asks for at least one byte, since realloc with size 0 may free the data. On failure the old
    // block stays intact.
    auto* p = static_cast<unsigned char*>(std::realloc(h->data, bytes ? bytes : 1));
    if (!p) return nullptr;
    // Only the added tail is zeroed; existing bytes are kept.
    if ((flags & GMEM_ZEROINIT) && bytes > h->size) std::memset(p + h->size, 0, bytes - h->size);
    h->data = p;
    h->size = bytes;
    return h;
}

LPVOID GlobalLock(HGLOBAL h) {
    if (!h) return nullptr;
    ++h->locks;
    return h->data;
}

BOOL GlobalUnlock(HGLOBAL h) {
    if (!h || h->locks == 0) return FALSE;
    return --h->locks > 0;
}

size_t GlobalSize(HGLOBAL h) { return h ? h->size : 0; }

HGLOBAL GlobalFree(HGLOBAL h) {
    if (!h) return nullptr;
    std::free(h->data);
    std::free(h);
    return nullptr;
}
